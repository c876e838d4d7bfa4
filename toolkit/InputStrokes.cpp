#include "InputStrokes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <cstdint>

#include "TimeBase.h"

namespace {

// A key without an X keycode is told apart from every keycode (at most 255) by its Qt key.
constexpr std::uint64_t kQtKeyOffset = 1 << 16;

}  // namespace

std::optional<InputStroke> inputStrokeOf(const QObject* receiver, const QEvent* event,
                                         const TimeBase& timeBase) {
    // A window passes its input on to a control: only the control's delivery counts, once.
    if (!receiver->isWidgetType()) {
        return std::nullopt;
    }
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const std::uint64_t id = key->nativeScanCode() != 0
                                     ? key->nativeScanCode()
                                     : kQtKeyOffset + static_cast<std::uint32_t>(key->key());
        return InputStroke{InputStroke::Device::key, id, type == QEvent::KeyPress,
                           key->isAutoRepeat(), timeBase.inputTimeUs(key->timestamp())};
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) {
            return std::nullopt;
        }
        // The control that took the press receives its release too.
        return InputStroke{InputStroke::Device::button, reinterpret_cast<std::uintptr_t>(receiver),
                           type == QEvent::MouseButtonPress, false,
                           timeBase.inputTimeUs(mouse->timestamp())};
    }
    return std::nullopt;
}
