#include "Unit3.h"

#include <QLabel>
#include <QPixmap>

#include "AppIcon.h"
#include "ClassicFonts.h"
#include "WindowPlacement.h"

namespace {

constexpr int kRightMargin = 8;

QLabel* makeLabel(QWidget* window, const char* name, const char* text, int left, int top,
                  const QFont& font) {
    auto* label = new QLabel(QString::fromLatin1(text), window);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->move(left, top);
    label->adjustSize();
    // A substitute face can be wider than the classic one: narrow the text rather than let
    // the window's edge cut it off.
    const int room = window->width() - kRightMargin - left;
    if (label->width() > room) {
        QFont narrow = font;
        narrow.setStretch(QFont::Unstretched * room / label->width());
        label->setFont(narrow);
        label->adjustSize();
    }
    return label;
}

QFont sansFont(int pixelHeight, bool bold) {
    return classicFont(QStringLiteral("MS Sans Serif"), pixelHeight, bold);
}

}  // namespace

TForm3::TForm3(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Brindlemark"));
    setWindowIcon(appIcon());
    setFont(sansFont(11, false));
    setFixedSize(459, 222);
    // Closing the splash early must not end the run.
    setAttribute(Qt::WA_QuitOnClose, false);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(splashPicture());
    Image1->setScaledContents(true);
    Image1->setGeometry(16, 8, 241, 201);

    Label1 = makeLabel(this, "Label1", "Brindlemark", 272, 16,
                       classicFont(QStringLiteral("Comic Sans MS"), 24, true));
    Label6 = makeLabel(this, "Label6", "( Prototype Version )", 312, 56, font());
    Label2 = makeLabel(this, "Label2", "Numeric Input Via", 293, 88, sansFont(16, true));
    Label3 = makeLabel(this, "Label3", "Mouse or Keyboard", 288, 112, sansFont(16, true));
    Label4 = makeLabel(this, "Label4", "pin@brindlemark.example", 300, 160, sansFont(11, true));
    Label5 =
        makeLabel(this, "Label5", "( this screen will disappear in 6 seconds )", 264, 184, font());
}

void TForm3::showCentred() {
    centreOnScreen(this);
    show();
    raise();
}
