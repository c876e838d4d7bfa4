#pragma once

#include <QChart>
#include <QGraphicsScene>

// The legend of a chart, drawn beside the chart rather than by Qt Charts, whose own legend
// cuts a name short ("man...") when its entries do not fit on one line. Here every name is
// whole, in as many columns below the plot as the width holds, each entry's sample drawn as
// its series is (pen, or marker shape and colour).

// The height below the plot that the legend of the chart's series takes at `width`.
qreal legendHeight(const QChart& chart, qreal width);

// Draws the legend of the chart's series in the bottom `legendHeight` of its geometry.
void drawLegend(QGraphicsScene& scene, const QChart& chart);
