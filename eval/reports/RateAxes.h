#pragma once

#include <QString>
#include <QValueAxis>

// The axes of the plot, each mapping a rate (a fraction) to a value along it.

class RateAxis {
  public:
    virtual ~RateAxis() = default;
    // Where a rate lies on the axis; not finite where it lies off the scale (0 and 1 on a
    // DET axis).
    virtual double place(double rate) const = 0;
    // An axis from `low` to `high` (places, as place() gives them), titled; the chart owns it.
    virtual QValueAxis* make(const QString& title, double low, double high) const = 0;
    // The places that the axis shows at least, whatever the data.
    virtual double least() const = 0;
    virtual double most() const = 0;
};

// Per cent from 0 to 100, ticks every 10.
const RateAxis& linearAxis();
// The normal deviate of the rate (probit), labelled at 0.1, 0.2, 0.5, 1, 2, 5, 10, 20 and 40 %,
// at 50 %, and mirrored above it (60 % to 99.9 %) where the data reach that far.
const RateAxis& detAxis();
