#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <QString>
#include <QStyleOptionSlider>
#include <string>

// What the window and toolkit tests read off the pictures that widgets draw.

// Where an image's pixels differ from the background colour, as "left,top widthxheight".
inline std::string inkOf(const QImage& image, QColor background) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return QString("%1,%2 %3x%4")
        .arg(ink.left())
        .arg(ink.top())
        .arg(ink.width())
        .arg(ink.height())
        .toStdString();
}

// The ink of a text drawn by QPainter on one line inside `place` of an image of `size`.
inline std::string inkOfText(QSize size, QRect place, int alignment, const QString& text,
                             const QFont& font, QColor pen, QColor background) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(place, alignment | Qt::TextSingleLine, text);
    painter.end();
    return inkOf(image, background);
}

// The style option that a slider paints itself with.
inline QStyleOptionSlider sliderOption(const QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.subControls = QStyle::SC_All;
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.pageStep = slider->pageStep();
    option.singleStep = slider->singleStep();
    option.upsideDown =
        slider->invertedAppearance() != (slider->layoutDirection() == Qt::RightToLeft);
    return option;
}

// Where the slider's style puts one of its parts (groove, handle) for its present value.
inline QRect sliderPart(const QSlider* slider, QStyle::SubControl part) {
    const QStyleOptionSlider option = sliderOption(slider);
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, part, slider);
}
