#include "ClassicFonts.h"

#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <mutex>

namespace {

struct FaceFallback {
    QStringList substitutes;
    QFont::StyleHint hint;
};

const char* const kClassicFaces[] = {"MS Sans Serif", "Courier New", "Comic Sans MS"};

FaceFallback fallbackFor(const QString& face) {
    if (face == QLatin1String("Courier New")) {
        return {{"Liberation Mono", "DejaVu Sans Mono"}, QFont::Monospace};
    }
    if (face == QLatin1String("Comic Sans MS")) {
        return {{"Comic Neue", "DejaVu Sans"}, QFont::Fantasy};
    }
    return {{"Liberation Sans", "DejaVu Sans"}, QFont::SansSerif};
}

// Whether a face of that family is installed, by the family's own name: fontconfig's
// listing applies no aliases, unlike a match, and needs no Qt font database (whose reading
// every installed face would then wait on the first window).
bool isInstalled(const QString& family) {
    const QByteArray name = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* faces = FcFontList(nullptr, pattern, wanted);
    const bool installed = faces != nullptr && faces->nfont > 0;
    if (faces != nullptr) {
        FcFontSetDestroy(faces);
    }
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return installed;
}

// The first installed face of a classic name and its substitutes. Naming that face alone
// spares each font of the name Qt's search through fontconfig's fallbacks for a face that
// is not there. Without any of them installed, the list stays for Qt to fall back from.
QStringList installedFaces(const QString& face) {
    QStringList faces = QStringList{face} + fallbackFor(face).substitutes;
    for (const QString& candidate : faces) {
        if (isInstalled(candidate)) {
            return QStringList{candidate};
        }
    }
    return faces;
}

// Written once, under the once flag, then only read: safe from any thread.
QHash<QString, QStringList>& classicFaces() {
    static QHash<QString, QStringList> found;
    return found;
}

std::once_flag classicFacesFound;

}  // namespace

void findClassicFaces() {
    std::call_once(classicFacesFound, [] {
        for (const char* face : kClassicFaces) {
            const QString name = QString::fromLatin1(face);
            classicFaces().insert(name, installedFaces(name));
        }
    });
}

QFont classicFont(const QString& face, int pixelHeight, bool bold) {
    findClassicFaces();
    const auto classic = classicFaces().constFind(face);
    QFont font;
    font.setFamilies(classic != classicFaces().cend() ? *classic : installedFaces(face));
    font.setStyleHint(fallbackFor(face).hint);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
