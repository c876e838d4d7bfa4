// Paints a chart on a scene without a view, so that no window is ever made.

#include "ChartPicture.h"

#include "ChartLegend.h"

#include <QApplication>
#include <QBuffer>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The picture with a palette of its own 256 most frequent colours, each pixel the nearest of
// them: a chart's white, grid greys, texts and curves are those colours, exact, and the file
// stays about a quarter of a truecolour one. A fixed colour cube, as before, lost most grid
// lines to white and shifted the curves' colours (#1f5aa0 became #336699).
QImage ownPalette(const QImage& image) {
    QHash<QRgb, qsizetype> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            ++counts[line[x]];
        }
    }
    std::vector<std::pair<qsizetype, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        byCount.emplace_back(it.value(), it.key());
    }
    const std::size_t kept = std::min<std::size_t>(byCount.size(), 256);
    std::partial_sort(byCount.begin(), byCount.begin() + static_cast<std::ptrdiff_t>(kept),
                      byCount.end(), std::greater<>());
    QList<QRgb> palette;
    for (std::size_t i = 0; i < kept; ++i) {
        palette.append(byCount[i].second);
    }
    return image.convertToFormat(QImage::Format_Indexed8, palette,
                                 Qt::ThresholdDither | Qt::AvoidDither);
}

}  // namespace

void placeAxes(QChart& chart, QAbstractAxis* x, QAbstractAxis* y) {
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

QByteArray chartPicture(QChart* chart, QSize size, const QString& title, PlotFormat format,
                        const ChartOverlay& overlay) {
    QGraphicsScene scene;
    scene.addItem(chart);
    // The legend takes the room below the plot that its names need.
    chart->legend()->hide();
    QMargins margins = chart->margins();
    margins.setBottom(margins.bottom() + qRound(legendHeight(*chart, size.width())));
    chart->setMargins(margins);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    // The chart lays out its axes and series on the events that the geometry posts.
    QApplication::processEvents();
    drawLegend(scene, *chart);
    if (overlay) {
        overlay(scene, *chart);
    }
    const QRectF area(QPointF(0, 0), size);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (format == PlotFormat::svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(area);
        generator.setTitle(title);
        QPainter painter(&generator);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, area, area);
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            scene.render(&painter, area, area);
        }
        ownPalette(image).save(&buffer, "PNG");
    }
    return buffer.data();
}
