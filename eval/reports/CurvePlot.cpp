// The plot of FRR against FAR, on DET or linear axes, drawn off screen into SVG or PNG bytes.

#include "CurvePlot.h"

#include <QApplication>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "ChartPicture.h"
#include "RateAxes.h"

namespace {

constexpr QSize kPlotSize(1000, 760);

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

// The keypad's strict and loose curves first, then a colour for each further curve: 17
// colours, none of them the marks' nor the diagonal's grey, solid for the first 17 curves (the
// keypad's two and the 15 detectors of --detectors all) and in further line styles beyond.
QPen curvePen(std::size_t index) {
    static const std::array<QColor, 17> colours = {
        QColor(31, 90, 160),  QColor(40, 140, 70),   QColor(200, 110, 20), QColor(150, 60, 160),
        QColor(20, 150, 160), QColor(170, 40, 60),   QColor(110, 110, 30), QColor(60, 60, 60),
        QColor(140, 80, 40),  QColor(220, 100, 160), QColor(30, 40, 110),  QColor(120, 170, 20),
        QColor(90, 160, 230), QColor(110, 20, 40),   QColor(60, 120, 120), QColor(120, 80, 220),
        QColor(190, 160, 0)};
    static const std::array<Qt::PenStyle, 4> styles = {Qt::SolidLine, Qt::DashLine, Qt::DashDotLine,
                                                       Qt::DotLine};
    QPen pen(colours[index % colours.size()]);
    pen.setWidthF(2.0);
    pen.setStyle(styles[index / colours.size() % styles.size()]);
    return pen;
}

QScatterSeries::MarkerShape markerShape(MarkShape shape) {
    switch (shape) {
        case MarkShape::circle:
            return QScatterSeries::MarkerShapeCircle;
        case MarkShape::triangle:
            return QScatterSeries::MarkerShapeTriangle;
        case MarkShape::square:
            break;
    }
    return QScatterSeries::MarkerShapeRectangle;
}

QColor markColour(MarkShape shape) {
    switch (shape) {
        case MarkShape::circle:
            return QColor(220, 60, 40);
        case MarkShape::triangle:
            return QColor(60, 170, 90);
        case MarkShape::square:
            break;
    }
    return QColor(250, 200, 40);
}

// The chart's places of a point; nothing where either lies off the scale or is unknown.
std::optional<QPointF> placed(const RateAxis& axis, double far, double frr) {
    const double x = axis.place(far);
    const double y = axis.place(frr);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    return QPointF(x, y);
}

// Why no curve can be drawn, or nothing when one can.
std::optional<QString> missingCurve(const PlotContent& content, const RateAxis& axis) {
    bool anyFar = false;
    for (const PlotCurve& curve : content.curves) {
        for (const CurvePoint& p : curve.points) {
            if (placed(axis, p.far, p.frr)) {
                return std::nullopt;
            }
            anyFar = anyFar || !std::isnan(p.far);
        }
    }
    if (!anyFar) {
        return "No curve: without a second subject there are no impostor tests, so no FAR.";
    }
    return "No curve on these axes: every point has a rate of 0 or 100 %.";
}

// Both axes over one range, so that FAR = FRR is the diagonal: what the axis shows at least,
// widened to every point drawn, with a margin so that a marker on an edge is drawn whole.
std::pair<double, double> rangeOf(const PlotContent& content, const RateAxis& axis) {
    double low = axis.least();
    double high = axis.most();
    const auto widen = [&](double far, double frr) {
        if (const auto at = placed(axis, far, frr)) {
            low = std::min({low, at->x(), at->y()});
            high = std::max({high, at->x(), at->y()});
        }
    };
    for (const PlotCurve& curve : content.curves) {
        for (const CurvePoint& p : curve.points) {
            widen(p.far, p.frr);
        }
    }
    for (const PlotMark& mark : content.marks) {
        widen(mark.far, mark.frr);
    }
    const double margin = (high - low) * 0.03;
    return {low - margin, high + margin};
}

QChart* chartOf(const PlotContent& content, const QString& title, const RateAxis& axis) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setBackgroundBrush(Qt::white);
    const auto [low, high] = rangeOf(content, axis);

    auto* diagonal = new QLineSeries;
    diagonal->setName("FAR = FRR");
    diagonal->append(low, low);
    diagonal->append(high, high);
    QPen dashed(Qt::gray);
    dashed.setStyle(Qt::DashLine);
    diagonal->setPen(dashed);
    chart->addSeries(diagonal);

    for (std::size_t i = 0; i < content.curves.size(); ++i) {
        auto* series = new QLineSeries;
        series->setName(QString::fromStdString(content.curves[i].name));
        for (const CurvePoint& p : content.curves[i].points) {
            if (const auto at = placed(axis, p.far, p.frr)) {
                series->append(*at);
            }
        }
        if (series->count() == 0) {
            delete series;
            continue;
        }
        series->setPen(curvePen(i));
        chart->addSeries(series);
    }
    for (const PlotMark& mark : content.marks) {
        auto* series = new QScatterSeries;
        const auto at = placed(axis, mark.far, mark.frr);
        // A point at a rate of 0 or 1 lies off a DET chart; its legend entry says so.
        series->setName(QString::fromStdString(mark.name) + (at ? "" : " (off the scale)"));
        series->setMarkerShape(markerShape(mark.shape));
        series->setMarkerSize(13.0);
        series->setColor(markColour(mark.shape));
        series->setBorderColor(Qt::black);
        if (at) {
            series->append(*at);
        }
        chart->addSeries(series);
    }

    QValueAxis* x = axis.make("FAR: impostor tests accepted", low, high);
    QValueAxis* y = axis.make("FRR: genuine tests turned away", low, high);
    placeAxes(*chart, x, y);
    return chart;
}

// The axes' labels kept apart at the plot area's size, known once the chart is laid out, and
// the chart laid out again on them.
void fitAxes(const QChart& chart, const RateAxis& axis) {
    const QRectF area = chart.plotArea();
    for (QAbstractAxis* each : chart.axes()) {
        if (auto* values = qobject_cast<QValueAxis*>(each)) {
            const Qt::Orientation along = values->orientation();
            axis.fit(*values, along == Qt::Horizontal ? area.width() : area.height(), along);
        }
    }
    QApplication::processEvents();
}

// Why the chart has no curve, in its middle.
void explainMissingCurve(QGraphicsScene& scene, const QChart& chart, const QString& why) {
    auto* note = new QGraphicsSimpleTextItem(why);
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

QByteArray drawCurvePlot(const PlotContent& content, const QString& title, PlotFormat format,
                         PlotAxes axes) {
    const RateAxis& axis = axes == PlotAxes::det ? detAxis() : linearAxis();
    const auto why = missingCurve(content, axis);
    return chartPicture(chartOf(content, title, axis), kPlotSize, title, format,
                        [&](QGraphicsScene& scene, const QChart& chart) {
                            // Before anything is placed by the plot area.
                            fitAxes(chart, axis);
                            if (why) {
                                explainMissingCurve(scene, chart, *why);
                            }
                        });
}
