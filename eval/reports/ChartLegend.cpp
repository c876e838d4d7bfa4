// The chart's legend in columns below the plot, every name whole.

#include "ChartLegend.h"

#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kSampleWidth = 24.0;
constexpr qreal kSampleGap = 6.0;
constexpr qreal kColumnGap = 18.0;
constexpr qreal kSideMargin = 20.0;
constexpr qreal kMarkerSize = 11.0;

struct Layout {
    int columns;
    int rows;
    qreal columnWidth;
    qreal rowHeight;
};

Layout layoutOf(const QChart& chart, qreal width) {
    const QFontMetricsF metrics(chart.legend()->font());
    qreal widest = 0.0;
    for (const QAbstractSeries* series : chart.series()) {
        widest = std::max(widest, metrics.horizontalAdvance(series->name()));
    }
    const qreal columnWidth = kSampleWidth + kSampleGap + widest + kColumnGap;
    const auto count = static_cast<int>(chart.series().size());
    const int columns = std::clamp(static_cast<int>((width - 2 * kSideMargin) / columnWidth), 1,
                                   std::max(count, 1));
    return {columns, (count + columns - 1) / columns, columnWidth, metrics.height() + 4.0};
}

// The sample of a series, centred on `at`: its line, or its marker.
QGraphicsItem* sampleOf(const QAbstractSeries* series, QPointF at) {
    if (const auto* scatter = qobject_cast<const QScatterSeries*>(series)) {
        const QRectF box(at.x() - kMarkerSize / 2, at.y() - kMarkerSize / 2, kMarkerSize,
                         kMarkerSize);
        QAbstractGraphicsShapeItem* marker = nullptr;
        switch (scatter->markerShape()) {
            case QScatterSeries::MarkerShapeCircle:
                marker = new QGraphicsEllipseItem(box);
                break;
            case QScatterSeries::MarkerShapeTriangle:
                marker = new QGraphicsPolygonItem(
                    QPolygonF({box.bottomLeft(), box.bottomRight(),
                               QPointF(box.center().x(), box.top()), box.bottomLeft()}));
                break;
            default:
                marker = new QGraphicsRectItem(box);
                break;
        }
        marker->setBrush(scatter->color());
        marker->setPen(QPen(scatter->borderColor()));
        return marker;
    }
    const auto* line = qobject_cast<const QLineSeries*>(series);
    auto* sample =
        new QGraphicsLineItem(at.x() - kSampleWidth / 2, at.y(), at.x() + kSampleWidth / 2, at.y());
    sample->setPen(line != nullptr ? line->pen() : QPen());
    return sample;
}

}  // namespace

qreal legendHeight(const QChart& chart, qreal width) {
    const Layout layout = layoutOf(chart, width);
    return layout.rows * layout.rowHeight + 12.0;
}

void drawLegend(QGraphicsScene& scene, const QChart& chart) {
    const QRectF area = chart.geometry();
    const Layout layout = layoutOf(chart, area.width());
    const qreal width = layout.columns * layout.columnWidth - kColumnGap;
    const qreal left = area.left() + std::max(kSideMargin, (area.width() - width) / 2);
    const qreal top = area.bottom() - legendHeight(chart, area.width());
    const QList<QAbstractSeries*> series = chart.series();
    for (qsizetype i = 0; i < series.size(); ++i) {
        // Down each column, then across, so that a detector's curves stay together.
        const auto column = static_cast<qreal>(i / layout.rows);
        const auto row = static_cast<qreal>(i % layout.rows);
        const QPointF corner(left + column * layout.columnWidth, top + row * layout.rowHeight);
        scene.addItem(
            sampleOf(series[i], corner + QPointF(kSampleWidth / 2, layout.rowHeight / 2 - 2.0)));
        auto* label = new QGraphicsSimpleTextItem(series[i]->name());
        label->setFont(chart.legend()->font());
        label->setBrush(chart.legend()->labelColor());
        label->setPos(corner + QPointF(kSampleWidth + kSampleGap, 0.0));
        scene.addItem(label);
    }
}
