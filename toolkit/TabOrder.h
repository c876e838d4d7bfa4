#pragma once

#include <initializer_list>

class QWidget;

// Makes Tab visit the controls of one window in the given order, whatever order they were
// created in; Shift+Tab visits them backwards.
void setTabChain(std::initializer_list<QWidget*> controls);
