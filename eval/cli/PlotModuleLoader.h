#pragma once

#include <string>
#include <variant>

#include "PlotRequest.h"

// The plot module, found beside the program (a build tree) or where it is installed relative
// to the program's folder, loaded and checked to be the program's own version; the reason
// when it cannot be.
std::variant<DrawPlot, std::string> loadPlotModule();
