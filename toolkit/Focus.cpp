#include "Focus.h"

#include <QWidget>

void requestFocus(QWidget* control) {
    QWidget* window = control->window();
    if (window->isVisible() && !window->isActiveWindow()) {
        window->raise();
        window->activateWindow();
    }
    control->setFocus(Qt::OtherFocusReason);
}
