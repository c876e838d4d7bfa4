// The plot's two kinds of axis: linear per cent, and the DET chart's probit scale, a value
// axis over normal deviates that carries the per-cent labels at its ticks.

#include "RateAxes.h"

#include <QCategoryAxis>
#include <cmath>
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

class DetAxis final : public RateAxis {
  public:
    double place(double rate) const override { return probit(rate); }

    // A category axis is a value axis whose labels sit at chosen values: each tick's label
    // at the probit of its rate.
    QValueAxis* make(const QString& title, double low, double high) const override {
        auto* axis = new QCategoryAxis;
        axis->setRange(low, high);
        axis->setStartValue(low);
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        for (const Tick& tick : detTickList()) {
            const double at = probit(tick.rate);
            if (at > low && at < high) {
                axis->append(tick.label, at);
            }
        }
        axis->setTitleText(title + " (%, normal-deviate scale)");
        return axis;
    }

    double least() const override { return probit(detTicks().front().rate); }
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
