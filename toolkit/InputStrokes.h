#pragma once

#include <optional>

#include "StrokeCapture.h"

class QEvent;
class QObject;
class TimeBase;

// The stroke that an input event delivered to a control is, on the time base's clock: a key
// press or release (its key told by its X keycode, or by its Qt key where the event has none,
// as a synthetic one), or a left mouse button press or release on one control. Nothing for
// any other event, and for an event on its way to a control (a window's).
std::optional<InputStroke> inputStrokeOf(const QObject* receiver, const QEvent* event,
                                         const TimeBase& timeBase);
