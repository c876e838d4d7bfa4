#include "ClassicFonts.h"

#include <QStringList>

namespace {

struct FaceFallback {
    QStringList substitutes;
    QFont::StyleHint hint;
};

FaceFallback fallbackFor(const QString& face) {
    if (face == QLatin1String("Courier New")) {
        return {{"Liberation Mono", "DejaVu Sans Mono"}, QFont::Monospace};
    }
    if (face == QLatin1String("Comic Sans MS")) {
        return {{"Comic Neue", "DejaVu Sans"}, QFont::Fantasy};
    }
    return {{"Liberation Sans", "DejaVu Sans"}, QFont::SansSerif};
}

}  // namespace

QFont classicFont(const QString& face, int pixelHeight, bool bold) {
    const FaceFallback fallback = fallbackFor(face);
    QFont font;
    font.setFamilies(QStringList{face} + fallback.substitutes);
    font.setStyleHint(fallback.hint);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
