#pragma once

#include <QIcon>

// The 32 x 32 icon that all of the program's windows carry.
QIcon appIcon();
