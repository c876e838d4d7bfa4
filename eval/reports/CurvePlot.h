#pragma once

#include <QByteArray>
#include <QString>

#include "Measures.h"

enum class PlotFormat { svg, png };

// FRR against FAR over the factor k, with the keypad's operating point (k = 1) and the
// equal-error point marked, as the bytes of an SVG or PNG picture. Needs a QApplication.
QByteArray drawCurvePlot(const Summary& summary, const QString& title, PlotFormat format);
