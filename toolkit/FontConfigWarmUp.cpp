#include "FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

#include "ClassicFonts.h"

// FcInit loads the configuration that Qt's font database asks for later; fontconfig keeps
// it process-wide, and a second FcInit finds it loaded. The classic faces are then found in
// it, which the windows' first font needs.
FontConfigWarmUp::FontConfigWarmUp()
    : reader_([] {
          FcInit();
          findClassicFaces();
      }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
    wait();
}

void FontConfigWarmUp::wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}
