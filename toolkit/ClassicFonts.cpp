#include "ClassicFonts.h"

#include <QFontDatabase>
#include <QHash>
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

// The first installed face of a classic name and its substitutes. Naming that face alone
// spares each font of the name Qt's search through fontconfig's fallbacks for a face that
// is not there. Without any of them installed, the list stays for Qt to fall back from.
QStringList installedFaces(const QString& face, const FaceFallback& fallback) {
    static QHash<QString, QStringList> found;
    const auto known = found.constFind(face);
    if (known != found.cend()) {
        return *known;
    }
    // The installed families by their own names: hasFamily would also ask fontconfig to
    // resolve each absent name as an alias, a slow query on the way to the first window.
    static const QStringList installed = QFontDatabase::families();
    QStringList faces = QStringList{face} + fallback.substitutes;
    for (const QString& candidate : faces) {
        if (installed.contains(candidate)) {
            faces = QStringList{candidate};
            break;
        }
    }
    return *found.insert(face, faces);
}

}  // namespace

QFont classicFont(const QString& face, int pixelHeight, bool bold) {
    const FaceFallback fallback = fallbackFor(face);
    QFont font;
    font.setFamilies(installedFaces(face, fallback));
    font.setStyleHint(fallback.hint);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
