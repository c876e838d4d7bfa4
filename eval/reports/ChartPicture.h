#pragma once

#include <QByteArray>
#include <QChart>
#include <QSize>
#include <QString>

#include "CurvePlot.h"

// A chart laid out and painted off screen into the bytes of an SVG or PNG picture. Takes the
// chart. Needs a QApplication.
QByteArray chartPicture(QChart* chart, QSize size, const QString& title, PlotFormat format);
