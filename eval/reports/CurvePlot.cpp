// The plot of the pooled ROC, drawn off screen into SVG or PNG bytes.

#include "CurvePlot.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr QSize kPlotSize(900, 680);

QtMessageHandler inheritedHandler = nullptr;

// Without a runtime folder the standard paths say so on stderr, though the plot never
// uses that folder; every other message goes where it went before.
void dropRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) {
        return;
    }
    if (inheritedHandler != nullptr) {
        inheritedHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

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

// 0 to 100 %, ticks every 10, with a margin so that a marker on an edge or in a corner
// (k = 1 at FAR 0, say) is drawn whole.
QValueAxis* percentAxis(const QString& title) {
    constexpr double kMargin = 3.0;
    auto* axis = new QValueAxis;
    axis->setRange(-kMargin, 100.0 + kMargin);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0.0);
    axis->setTickInterval(10.0);
    axis->setLabelFormat("%d");
    axis->setTitleText(title);
    return axis;
}

// A point needs both rates; without impostor tests (a single subject) no point has a FAR.
bool drawable(const CurvePoint& point) {
    return !std::isnan(point.far) && !std::isnan(point.frr);
}

bool hasCurve(const Summary& summary) {
    return std::any_of(summary.curve.begin(), summary.curve.end(), drawable);
}

QChart* chartOf(const Summary& summary, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setBackgroundBrush(Qt::white);

    auto* curve = new QLineSeries;
    curve->setName("ROC over k");
    for (const CurvePoint& point : summary.curve) {
        if (drawable(point)) {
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
    if (hasCurve(summary)) {
        chart->addSeries(curve);
    } else {
        delete curve;
    }
    if (!std::isnan(summary.far) && !std::isnan(summary.frr)) {
        chart->addSeries(marker(
            "keypad k = 1: FAR " + percentText(summary.far) + ", FRR " + percentText(summary.frr),
            summary.far, summary.frr, QColor(220, 60, 40), QScatterSeries::MarkerShapeCircle));
    }
    if (!std::isnan(summary.looseFar) && !std::isnan(summary.looseFrr)) {
        chart->addSeries(marker("loose: FAR " + percentText(summary.looseFar) + ", FRR " +
                                    percentText(summary.looseFrr),
                                summary.looseFar, summary.looseFrr, QColor(60, 170, 90),
                                QScatterSeries::MarkerShapeTriangle));
    }
    if (!std::isnan(summary.eer)) {
        chart->addSeries(marker("EER " + percentText(summary.eer), summary.eer, summary.eer,
                                QColor(250, 200, 40), QScatterSeries::MarkerShapeRectangle));
    }

    auto* x = percentAxis("FAR: impostor tests accepted (%)");
    auto* y = percentAxis("FRR: genuine tests turned away (%)");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Each legend entry looks like what it names on the chart.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    return chart;
}

// Why the chart has no curve, in its middle.
void explainMissingCurve(QGraphicsScene& scene, const QChart& chart) {
    auto* note = new QGraphicsSimpleTextItem(
        "No curve: without a second subject there are no impostor tests, so no FAR.");
    QFont font = note->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    note->setFont(font);
    const QRectF area = chart.plotArea();
    note->setPos(area.center() - note->boundingRect().center());
    scene.addItem(note);
}

}  // namespace

void usePlotPlatform() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    inheritedHandler = qInstallMessageHandler(dropRuntimeFolderNotice);
}

QByteArray drawCurvePlot(const Summary& summary, const QString& title, PlotFormat format) {
    // A scene without a view: nothing is shown, so no window is made on the platform.
    QGraphicsScene scene;
    QChart* chart = chartOf(summary, title);
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), kPlotSize));
    // The chart lays out its axes and series on the events that the geometry posts.
    QApplication::processEvents();
    if (!hasCurve(summary)) {
        explainMissingCurve(scene, *chart);
    }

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
