// The learning curve of the enrolment sweep, drawn with Qt Charts off screen.

#include "SweepPlot.h"

#include <QLineSeries>
#include <QValueAxis>
#include <cmath>

#include "ChartPicture.h"

namespace {

constexpr QSize kSweepPlotSize(900, 560);

// The least of 1, 2, 5, 10, 20, 50, ... pairs that leaves at most 10 steps over `span`.
double roundPairStep(double span) {
    for (double decade = 1.0;; decade *= 10.0) {
        for (const double step : {decade, 2.0 * decade, 5.0 * decade}) {
            if (span / step <= 10.0) {
                return step;
            }
        }
    }
}

QLineSeries* lineOf(const QString& name, QColor colour) {
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(colour);
    pen.setWidthF(2.0);
    series->setPen(pen);
    return series;
}

QChart* sweepChart(const SweepSummary& sweep, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setBackgroundBrush(Qt::white);
    QLineSeries* frr = lineOf("FRR at the stored levels", QColor(220, 60, 40));
    QLineSeries* far = lineOf("FAR at the stored levels", QColor(31, 90, 160));
    for (const LearningPoint& point : sweep.curve) {
        const auto position = static_cast<double>(point.position);
        if (!std::isnan(point.frr)) {
            frr->append(position, point.frr * 100.0);
        }
        if (!std::isnan(point.far)) {
            far->append(position, point.far * 100.0);
        }
    }
    chart->addSeries(frr);
    chart->addSeries(far);

    auto* x = new QValueAxis;
    const double pairs = std::max<double>(2.0, static_cast<double>(sweep.curve.size()));
    x->setRange(1.0, pairs);
    // Ticks at whole, round pair numbers: a fixed count of ticks put 6 pairs' labels at 1,
    // 2.25, 3.5, ... (so "2" stood between pairs) and 129 pairs' at 1, 33, 65, ...
    x->setTickType(QValueAxis::TicksDynamic);
    x->setTickAnchor(0.0);
    x->setTickInterval(roundPairStep(pairs - 1.0));
    x->setLabelFormat("%d");
    x->setTitleText("enrolling pair: entries i and i+1");
    auto* y = new QValueAxis;
    y->setRange(0.0, 100.0);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0.0);
    y->setTickInterval(10.0);
    y->setLabelFormat("%d");
    y->setTitleText("mean over subjects (%)");
    placeAxes(*chart, x, y);
    return chart;
}

}  // namespace

QByteArray drawSweepPlot(const SweepSummary& sweep, const QString& title, PlotFormat format) {
    return chartPicture(sweepChart(sweep, title), kSweepPlotSize, title, format);
}
