#include "Focus.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

void requestFocus(QWidget* control) {
    QWidget* window = control->window();
    if (window->isVisible() && QApplication::activeWindow() != window) {
        // Activation only: a raise would lift the window above the stays-on-top splash and
        // Result windows where no window manager keeps them on top.
        window->activateWindow();
        // A native window that the platform already counts as focused (activated while it
        // was being shown) gets no second activation, and the widgets would never hear of it.
        if (QGuiApplication::focusWindow() == window->windowHandle() &&
            QApplication::activeWindow() != window) {
            QApplication::setActiveWindow(window);
        }
    }
    control->setFocus(Qt::OtherFocusReason);
}
