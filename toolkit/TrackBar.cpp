#include "TrackBar.h"

#include <QApplication>
#include <QStyleFactory>

#include "TrackBarStyle.h"

TrackBar::TrackBar(int thumbLength, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), thumbLength_(thumbLength) {
    // A style of its own over the application's; QWidget::setStyle does not take ownership.
    auto* style = new TrackBarStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);
}

void TrackBar::setSelection(int start, int end) {
    selectionStart_ = start;
    selectionEnd_ = end;
    update();
}
