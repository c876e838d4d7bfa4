// A plot module of another version, whose constructor says on stderr that it ran: the
// program must refuse it before loading it.

#include <cstdio>
#include <string>

#include "PlotModuleNote.h"

TALLOWEN_PLOT_MODULE_NOTE("0.9.0");

__attribute__((constructor)) static void sayItRan() {
    std::fputs("the foreign module's constructor ran\n", stderr);
}

extern "C" __attribute__((visibility("default"))) bool tallowenDrawPlot(const void*, std::string*) {
    return false;
}
