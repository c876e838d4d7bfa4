#include "CurvePlot.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <cmath>

namespace {

constexpr QSize kPlotSize(900, 680);

QString percentText(double fraction) {
    return QString::number(fraction * 100.0, 'f', 1) + " %";
}

QScatterSeries* marker(const QString& name, double far, double frr, QColor colour,
                       QScatterSeries::MarkerShape shape) {
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setMarkerShape(shape);
    series->setMarkerSize(13.0);
    series->setColor(colour);
    series->setBorderColor(Qt::black);
    series->append(far * 100.0, frr * 100.0);
    return series;
}

QChart* chartOf(const Summary& summary, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setBackgroundBrush(Qt::white);

    auto* curve = new QLineSeries;
    curve->setName("k from 0.01 to 100");
    for (const CurvePoint& point : summary.curve) {
        if (!std::isnan(point.far) && !std::isnan(point.frr)) {
            curve->append(point.far * 100.0, point.frr * 100.0);
        }
    }
    QPen pen(QColor(31, 90, 160));
    pen.setWidthF(2.0);
    curve->setPen(pen);

    auto* diagonal = new QLineSeries;
    diagonal->setName("FAR = FRR");
    diagonal->append(0.0, 0.0);
    diagonal->append(100.0, 100.0);
    QPen dashed(Qt::gray);
    dashed.setStyle(Qt::DashLine);
    diagonal->setPen(dashed);

    chart->addSeries(diagonal);
    chart->addSeries(curve);
    // Without impostor tests (a single subject) there is no FAR, and no point to mark.
    if (!std::isnan(summary.far) && !std::isnan(summary.frr)) {
        chart->addSeries(marker(
            "keypad, k = 1: FAR " + percentText(summary.far) + ", FRR " + percentText(summary.frr),
            summary.far, summary.frr, QColor(220, 60, 40), QScatterSeries::MarkerShapeCircle));
    }
    if (!std::isnan(summary.eer)) {
        chart->addSeries(marker("EER " + percentText(summary.eer), summary.eer, summary.eer,
                                QColor(250, 200, 40), QScatterSeries::MarkerShapeRectangle));
    }

    auto* x = new QValueAxis;
    x->setRange(0.0, 100.0);
    x->setTickCount(11);
    x->setLabelFormat("%d");
    x->setTitleText("FAR: impostor tests accepted (%)");
    auto* y = new QValueAxis;
    y->setRange(0.0, 100.0);
    y->setTickCount(11);
    y->setLabelFormat("%d");
    y->setTitleText("FRR: genuine tests turned away (%)");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

}  // namespace

QByteArray drawCurvePlot(const Summary& summary, const QString& title, PlotFormat format) {
    // A scene without a view: nothing is shown, so no window is made on the platform.
    QGraphicsScene scene;
    QChart* chart = chartOf(summary, title);
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), kPlotSize));
    // The chart lays out its axes and series on the events that the geometry posts.
    QApplication::processEvents();

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(QPointF(0, 0), kPlotSize);
    if (format == PlotFormat::svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(kPlotSize);
        generator.setViewBox(QRect(QPoint(0, 0), kPlotSize));
        generator.setTitle(title);
        QPainter painter(&generator);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, area, area);
    } else {
        QImage image(kPlotSize, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            scene.render(&painter, area, area);
        }
        image.save(&buffer, "PNG");
    }
    return buffer.data();
}
