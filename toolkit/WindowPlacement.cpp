#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnScreen(QWidget* window) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    window->move(available.center() - window->rect().center());
}
