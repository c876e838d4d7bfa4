#include "FontDatabaseWarmUp.h"

#include <QFontDatabase>
#include <QStringList>

// Any query fills the whole database first; the list itself is not needed.
FontDatabaseWarmUp::FontDatabaseWarmUp() : reader_([] { QFontDatabase::families(); }) {}

FontDatabaseWarmUp::~FontDatabaseWarmUp() {
    reader_.join();
}
