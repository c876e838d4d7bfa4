#pragma once

#include <QByteArray>
#include <QString>

#include "PlotContent.h"
#include "PlotRequest.h"

// The platform the plot is drawn on, whatever the environment names: off screen, so no
// display is needed. Call before the QApplication is made.
void usePlotPlatform();

// FRR against FAR: each curve of `content`, its marked points and the line FAR = FRR, as
// the bytes of an SVG or PNG picture. Needs a QApplication.
QByteArray drawCurvePlot(const PlotContent& content, const QString& title, PlotFormat format,
                         PlotAxes axes);
