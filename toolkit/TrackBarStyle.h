#pragma once

#include <QProxyStyle>

// Draws a TrackBar over another style: the thumb sized across the groove by the track bar's
// thumb length, and its selection highlighted in the groove beneath the thumb. Other
// widgets are drawn by the other style unchanged.
class TrackBarStyle : public QProxyStyle {
    Q_OBJECT
  public:
    explicit TrackBarStyle(QStyle* base);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};
