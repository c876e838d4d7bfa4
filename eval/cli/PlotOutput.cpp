// The plot's picture staged as an output file.

#include "PlotOutput.h"

#include <QString>

std::string stagePlot(StagedFiles& outputs, const EvalOptions& options, const std::string& title,
                      const PlotContent& curves, const SweepSummary* sweep, DrawPlot drawPlot,
                      std::unique_ptr<QCoreApplication>& application) {
    const PlotRequest request{
        title,
        QString::fromStdString(options.plotFile).endsWith(".png", Qt::CaseInsensitive)
            ? PlotFormat::png
            : PlotFormat::svg,
        options.plotAxes, &curves, sweep};
    // The module makes a graphical application of its own.
    application.reset();
    std::string picture;
    return drawPlot(&request, &picture) ? outputs.stage(options.plotFile, picture)
                                        : options.plotFile + ": the plot could not be drawn";
}
