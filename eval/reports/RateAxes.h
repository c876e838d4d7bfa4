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
    // Once the chart is laid out: keeps the labels of an axis that make() gave apart along its
    // `length` pixels, `orientation` telling whether a label's width or its height lies along.
    virtual void fit(QValueAxis& axis, double length, Qt::Orientation orientation) const = 0;
    // The places that the axis shows at least, whatever the data.
    virtual double least() const = 0;
    virtual double most() const = 0;
};

// Per cent from 0 to 100, ticks every 10.
const RateAxis& linearAxis();
// The normal deviate of the rate (probit), from 0.1 % at least, labelled at 0.01, 0.02, 0.05,
// 0.1, 0.2, 0.5, 1, 2, 5, 10, 20 and 40 %, at 50 %, and mirrored above it (60 % to 99.99 %),
// where the axis reaches: down to the lowest rate in the data, and where a label keeps clear
// of its neighbours.
const RateAxis& detAxis();
