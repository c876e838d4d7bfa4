#pragma once

#include <string>
#include <variant>

#include "PlotRequest.h"

// The plot module, found by an absolute path (see plotModulePlaces), checked as a file to be
// whole and of the program's own version, and only then loaded; the reason when it cannot be.
std::variant<DrawPlot, std::string> loadPlotModule();
