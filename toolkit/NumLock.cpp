#include "NumLock.h"

#include <QGuiApplication>

// Xlib's macros clash with Qt's names, so its headers come last and stay in this file.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {
constexpr unsigned int kNumLockIndicator = 0x2;
}

bool X11NumLock::isOn() const {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr) {
        return true;
    }
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) != Success) {
        return true;
    }
    return (indicators & kNumLockIndicator) != 0;
}
