#pragma once

// tallowen-eval --from-scores: the measures, the comparisons and the plot of scores read from
// files, written as a replay writes its own.

#include <QCoreApplication>
#include <memory>
#include <string>

#include "EvalOptions.h"
#include "PlotRequest.h"

// How the run ended: an exit status, and what to tell where it failed.
struct RunEnd {
    int status;
    std::string message;
};

// `drawPlot` is the loaded plot module's where options.plotFile is set; the application is
// ended before it draws, as the module needs.
RunEnd evaluateScoreFiles(const EvalOptions& options, DrawPlot drawPlot,
                          std::unique_ptr<QCoreApplication>& application);
