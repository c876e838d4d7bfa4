#pragma once

class QWidget;

// Gives a control the keyboard focus and activates its window, as a classic focus request
// does; a focus set on a control of an inactive window would otherwise only be recorded.
void requestFocus(QWidget* control);
