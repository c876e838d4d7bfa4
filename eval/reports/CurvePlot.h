#pragma once

#include <QByteArray>
#include <QString>

#include "Measures.h"

enum class PlotFormat { svg, png };

// The platform the plot is drawn on, whatever the environment names: off screen, so no
// display is needed. Call before the QApplication is made.
void usePlotPlatform();

// The pooled ROC, FRR against FAR over the factor k, with the keypad's operating point
// (k = 1), the loose policy's and the equal-error point marked, as the bytes of an SVG or PNG
// picture. Needs a QApplication.
QByteArray drawCurvePlot(const Summary& summary, const QString& title, PlotFormat format);
