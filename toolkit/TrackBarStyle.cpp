#include "TrackBarStyle.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

#include "TrackBar.h"

TrackBarStyle::TrackBarStyle(QStyle* base) : QProxyStyle(base) {}

int TrackBarStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                               const QWidget* widget) const {
    const auto* trackBar = qobject_cast<const TrackBar*>(widget);
    if (trackBar != nullptr && metric == PM_SliderControlThickness) {
        return trackBar->thumbLength();
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QRect TrackBarStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                    SubControl part, const QWidget* widget) const {
    QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    if (control != CC_Slider || part != SC_SliderHandle ||
        qobject_cast<const TrackBar*>(widget) == nullptr) {
        return rect;
    }
    // Styles size the thumb across the groove by different metrics (Fusion by the slider's
    // whole thickness); the track bar's thumb length decides it here. The thumb is centred
    // on the groove as far as the slider's own height allows.
    const int length = proxy()->pixelMetric(PM_SliderControlThickness, option, widget);
    const int grooveCentre =
        QProxyStyle::subControlRect(control, option, SC_SliderGroove, widget).center().y();
    const int top = std::clamp(grooveCentre - length / 2, option->rect.top(),
                               option->rect.bottom() + 1 - length);
    rect.setTop(top);
    rect.setHeight(length);
    return rect;
}

void TrackBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    const auto* trackBar = qobject_cast<const TrackBar*>(widget);
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || trackBar == nullptr || slider == nullptr ||
        trackBar->selectionStart() == trackBar->selectionEnd()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionSlider groove = *slider;
    groove.subControls = slider->subControls & SC_SliderGroove;
    QProxyStyle::drawComplexControl(control, &groove, painter, widget);

    // The selection runs between the thumb's centres at its two ends, inside the groove's
    // border.
    const QRect grooveRect = subControlRect(control, slider, SC_SliderGroove, widget);
    const int thumbWidth = subControlRect(control, slider, SC_SliderHandle, widget).width();
    const auto centreAt = [&](int value) {
        return grooveRect.left() + thumbWidth / 2 +
               sliderPositionFromValue(slider->minimum, slider->maximum, value,
                                       grooveRect.width() - thumbWidth, slider->upsideDown);
    };
    const int from = centreAt(trackBar->selectionStart());
    const int to = centreAt(trackBar->selectionEnd());
    const QRect band(QPoint(std::min(from, to), grooveRect.top() + 2),
                     QPoint(std::max(from, to), grooveRect.bottom() - 2));
    painter->fillRect(band, slider->palette.brush(QPalette::Highlight));

    QStyleOptionSlider rest = *slider;
    rest.subControls = slider->subControls & ~SC_SliderGroove;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}
