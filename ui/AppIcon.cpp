#include "AppIcon.h"

#include <QImageReader>
#include <QList>
#include <QtGlobal>
#include <iterator>

#include "WindowIconPixels.h"

// The splash picture is compiled into a static library; naming its initialiser here keeps
// it in every program that shows it. (Outside the anonymous namespace: the macro declares
// the initialiser, defined in the library.)
static void registerImages() {
    Q_INIT_RESOURCE(tallowen);
}

// Made from its pixels, with nothing to decode: the main window takes it before it is
// mapped, and reading an image first looks through the image format plugins installed.
QIcon appIcon() {
    QImage image(kWindowIconIndices, kWindowIconSize, kWindowIconSize, kWindowIconSize,
                 QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(std::begin(kWindowIconPalette), std::end(kWindowIconPalette)));
    return QIcon(QPixmap::fromImage(image));
}

// Read by Qt's own reader for its format: left to guess, the reader would load every image
// format plugin installed first.
QPixmap splashPicture() {
    registerImages();
    QImageReader reader(QStringLiteral(":/tallowen/splash.bmp"), "bmp");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
