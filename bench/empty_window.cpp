// The start-up benchmark's yardstick: an empty Qt Widgets window of the main window's size,
// shown as soon as the application exists.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty window"));
    window.setFixedSize(496, 286);
    window.show();
    return QApplication::exec();
}
