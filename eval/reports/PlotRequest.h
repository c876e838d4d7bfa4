#pragma once

// What the command line asks of the plot, in plain C++: the plot is drawn by a module of its
// own, loaded only when a plot is asked for, so that every other run of tallowen-eval starts
// without loading Qt's graphical libraries.

#include <string>

#include "EnrolmentSweep.h"
#include "PlotContent.h"

enum class PlotFormat { svg, png };

// A DET chart (both rates on the normal-deviate scale, where low rates stay legible), or
// today's linear chart from 0 to 100 %.
enum class PlotAxes { det, linear };

struct PlotRequest {
    std::string title;
    PlotFormat format;
    PlotAxes axes;
    const PlotContent* curves;  // FRR against FAR, unless
    const SweepSummary* sweep;  // the enrolment sweep's learning curve is drawn instead
};

// The module's function, by its name in it (its version is in a note, PlotModuleNote.h): the
// drawing, which puts the picture's bytes into `picture` and tells whether it could be
// drawn. It makes its own graphical application and needs none other to exist.
inline constexpr const char* kDrawPlotSymbol = "tallowenDrawPlot";
using DrawPlot = bool (*)(const PlotRequest* request, std::string* picture);
