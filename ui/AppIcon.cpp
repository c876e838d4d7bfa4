#include "AppIcon.h"

#include <QImageReader>
#include <QtGlobal>

// The images are compiled into a static library; naming their initialiser here keeps them
// (the icon and the splash picture) in every program that uses the icon. (Outside the
// anonymous namespace: the macro declares the initialiser, defined in the library.)
static void registerImages() {
    Q_INIT_RESOURCE(tallowen);
}

namespace {

// An image read by Qt's own reader for its format: left to guess, the reader would load
// every image format plugin installed first, on the way to the first window.
QPixmap builtInImage(const QString& path, const char* format) {
    registerImages();
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

QIcon appIcon() {
    return QIcon(builtInImage(QStringLiteral(":/tallowen/icon.png"), "png"));
}

QPixmap splashPicture() {
    return builtInImage(QStringLiteral(":/tallowen/splash.bmp"), "bmp");
}
