#pragma once

#include <QByteArray>
#include <QString>

#include "PlotContent.h"

enum class PlotFormat { svg, png };

// A DET chart (both rates on the normal-deviate scale, where low rates stay legible), or
// today's linear chart from 0 to 100 %.
enum class PlotAxes { det, linear };

// The platform the plot is drawn on, whatever the environment names: off screen, so no
// display is needed. Call before the QApplication is made.
void usePlotPlatform();

// FRR against FAR: each curve of `content`, its marked points and the line FAR = FRR, as
// the bytes of an SVG or PNG picture. Needs a QApplication.
QByteArray drawCurvePlot(const PlotContent& content, const QString& title, PlotFormat format,
                         PlotAxes axes);
