#pragma once

#include <QAbstractAxis>
#include <QByteArray>
#include <QChart>
#include <QGraphicsScene>
#include <QSize>
#include <QString>
#include <functional>

#include "CurvePlot.h"

// What is drawn over a chart once it is laid out, such as a note placed by its plot area.
using ChartOverlay = std::function<void(QGraphicsScene& scene, const QChart& chart)>;

// The chart's axes, x below and y on the left, each series plotted on both.
void placeAxes(QChart& chart, QAbstractAxis* x, QAbstractAxis* y);

// A chart laid out and painted off screen into the bytes of an SVG or PNG picture, with its
// legend below the plot (ChartLegend.h). Takes the chart. Needs a QApplication.
QByteArray chartPicture(QChart* chart, QSize size, const QString& title, PlotFormat format,
                        const ChartOverlay& overlay = {});
