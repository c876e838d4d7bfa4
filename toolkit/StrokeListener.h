#pragma once

#include "StrokeCapture.h"

// Hears every key press and release, and every left mouse button press and release, that
// reaches a control: told before the control handles it and again once it has, so that what
// the handler does can be tied to the input.
class StrokeListener {
  public:
    virtual ~StrokeListener() = default;
    virtual void inputBegins(const InputStroke& stroke) = 0;
    // The handling has ended, also by an exception, which is still unwinding: nothing here
    // may throw.
    virtual void inputEnds() noexcept = 0;
    // After inputEnds, once the handler returned: the work that the input's end allows.
    virtual void inputHandled() = 0;
    // The program lost the keyboard to another one.
    virtual void keyboardLost() = 0;
};
