#pragma once

// The plot as an output file: drawn by the loaded module and staged with the other outputs.

#include <QCoreApplication>
#include <memory>
#include <string>

#include "EvalOptions.h"
#include "PlotRequest.h"
#include "StagedFiles.h"

// Draws the curves (or the sweep, where there is one) under `title`, on options.plotAxes and
// in the format of options.plotFile's ending, with the module's `drawPlot` once the
// application is gone, and stages the picture at options.plotFile; the fault's text, empty
// where it was staged.
std::string stagePlot(StagedFiles& outputs, const EvalOptions& options, const std::string& title,
                      const PlotContent& curves, const SweepSummary* sweep, DrawPlot drawPlot,
                      std::unique_ptr<QCoreApplication>& application);
