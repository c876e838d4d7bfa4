#include "ExposeWatcher.h"

#include <QEvent>
#include <QExposeEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

ExposeWatcher::ExposeWatcher(QWidget* window, std::function<void()> onExposed)
    : QObject(window), onExposed_(std::move(onExposed)) {
    window->winId();  // creates the native window whose exposures are watched
    window->windowHandle()->installEventFilter(this);
}

bool ExposeWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() &&
        !queued_) {
        queued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                queued_ = false;
                onExposed_();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
