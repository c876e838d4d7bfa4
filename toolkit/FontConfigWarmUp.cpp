#include "FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

// FcInit loads the configuration that Qt's font database asks for later; fontconfig keeps
// it process-wide, and a second FcInit finds it loaded.
FontConfigWarmUp::FontConfigWarmUp() : reader_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
    wait();
}

void FontConfigWarmUp::wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}
