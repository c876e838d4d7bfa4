// The plot module: the drawing of tallowen-eval's plots, loaded by the program only when a
// plot is asked for.

#include <QApplication>

#include "CurvePlot.h"
#include "PlotModuleNote.h"
#include "PlotRequest.h"
#include "SweepPlot.h"

TALLOWEN_PLOT_MODULE_NOTE(TALLOWEN_VERSION);

extern "C" {

__attribute__((visibility("default"))) bool tallowenDrawPlot(const PlotRequest* request,
                                                             std::string* picture) {
    // The plot is drawn off screen, so it needs no display, whatever platform the
    // environment names.
    usePlotPlatform();
    int argc = 1;
    char name[] = "tallowen-eval";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    const QString title = QString::fromStdString(request->title);
    const QByteArray bytes =
        request->sweep ? drawSweepPlot(*request->sweep, title, request->format)
                       : drawCurvePlot(*request->curves, title, request->format, request->axes);
    picture->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return !bytes.isEmpty();
}
}
