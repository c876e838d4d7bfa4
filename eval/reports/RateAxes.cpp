// The plot's two kinds of axis: linear per cent, and the DET chart's probit scale, a value
// axis over normal deviates that carries the per-cent labels at its ticks.

#include "RateAxes.h"

#include <QCategoryAxis>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Probit.h"

namespace {

class LinearAxis final : public RateAxis {
  public:
    double place(double rate) const override { return rate * 100.0; }

    QValueAxis* make(const QString& title, double low, double high) const override {
        auto* axis = new QValueAxis;
        axis->setRange(low, high);
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0.0);
        axis->setTickInterval(10.0);
        axis->setLabelFormat("%d");
        axis->setTitleText(title + " (%)");
        return axis;
    }

    // Labels every 10 % are short enough for any axis of the plot.
    void fit(QValueAxis&, double, Qt::Orientation) const override {}

    double least() const override { return 0.0; }
    double most() const override { return 100.0; }
};

struct Tick {
    double rate;
    QString label;
};

// The ticks in rising order: the listed ones, 50 %, and their mirror images above 50 %,
// since the keypad's rates are often high.
std::vector<Tick> detTickList() {
    std::vector<Tick> ticks;
    for (const DetTick& tick : detTicks()) {
        ticks.push_back(
            {tick.rate,
             QString::fromUtf8(tick.percent.data(), static_cast<qsizetype>(tick.percent.size()))});
    }
    ticks.push_back({0.5, "50"});
    for (auto tick = detTicks().rbegin(); tick != detTicks().rend(); ++tick) {
        ticks.push_back({1.0 - tick->rate, QString::number(100.0 - tick->rate * 100.0, 'g', 4)});
    }
    return ticks;
}

// How far up the list of labels a tick comes: 1, 10 and 50 % and their like first, then
// 5 %, then 2, 4 and 20 %; the mirrored ticks as their mirror images.
int rankOf(const Tick& tick) {
    const double percent = std::min(tick.rate, 1.0 - tick.rate) * 100.0;
    const double digit = std::round(percent / std::pow(10.0, std::floor(std::log10(percent))));
    return percent == 50.0 || digit == 1.0 ? 0 : digit == 5.0 ? 1 : 2;
}

// The ticks within (low, high), in rising order.
std::vector<Tick> ticksWithin(double low, double high) {
    std::vector<Tick> ticks;
    for (const Tick& tick : detTickList()) {
        const double at = probit(tick.rate);
        if (at > low && at < high) {
            ticks.push_back(tick);
        }
    }
    return ticks;
}

// The room between two labels, in pixels, beyond their half extents.
constexpr double kLabelGap = 4.0;

// The ticks within (low, high), in rising order, whose labels keep apart on an axis of
// `length` pixels: Qt elides every label of an axis whose labels collide, and 99.8 beside
// 99.9 touch (0.21 apart in probit, 25 pixels on IIITBh's plot, each label 28 wide). A
// tick is kept, by rank, where its distance from each one already kept is at least their
// labels' half extents along the axis (as the axis's font measures them) and a gap.
std::vector<Tick> legibleTicks(double low, double high, double length,
                               const std::function<double(const QString&)>& extent) {
    std::vector<Tick> candidates = ticksWithin(low, high);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Tick& a, const Tick& b) { return rankOf(a) < rankOf(b); });
    const double pixels = length / (high - low);
    std::vector<Tick> kept;
    for (const Tick& tick : candidates) {
        if (std::none_of(kept.begin(), kept.end(), [&](const Tick& other) {
                return std::abs(probit(other.rate) - probit(tick.rate)) * pixels <
                       (extent(other.label) + extent(tick.label)) / 2.0 + kLabelGap;
            })) {
            kept.push_back(tick);
        }
    }
    std::sort(kept.begin(), kept.end(),
              [](const Tick& a, const Tick& b) { return a.rate < b.rate; });
    return kept;
}

// Each tick's label at the probit of its rate, in place of the axis's labels.
void label(QCategoryAxis& axis, const std::vector<Tick>& ticks) {
    for (const QString& old : axis.categoriesLabels()) {
        axis.remove(old);
    }
    for (const Tick& tick : ticks) {
        axis.append(tick.label, probit(tick.rate));
    }
}

class DetAxis final : public RateAxis {
  public:
    double place(double rate) const override { return probit(rate); }

    // A category axis is a value axis whose labels sit at chosen values: each tick's label
    // at the probit of its rate. Until fit() knows the axis's length, every tick within the
    // range is labelled.
    QValueAxis* make(const QString& title, double low, double high) const override {
        auto* axis = new QCategoryAxis;
        axis->setRange(low, high);
        axis->setStartValue(low);
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        label(*axis, ticksWithin(low, high));
        axis->setTitleText(title + " (%, normal-deviate scale)");
        return axis;
    }

    void fit(QValueAxis& axis, double length, Qt::Orientation orientation) const override {
        const QFontMetricsF metrics(axis.labelsFont());
        const auto extent = [&](const QString& label) {
            return orientation == Qt::Horizontal ? metrics.horizontalAdvance(label)
                                                 : metrics.height();
        };
        label(static_cast<QCategoryAxis&>(axis),
              legibleTicks(axis.min(), axis.max(), length, extent));
    }

    // 0.1 % at least; the ticks below it show where the data reach them.
    double least() const override { return probit(0.001); }
    double most() const override { return 0.0; }  // 50 %
};

}  // namespace

const RateAxis& linearAxis() {
    static const LinearAxis axis;
    return axis;
}

const RateAxis& detAxis() {
    static const DetAxis axis;
    return axis;
}
