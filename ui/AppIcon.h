#pragma once

#include <QIcon>
#include <QPixmap>

// The 32 x 32 icon that all of the program's windows carry.
QIcon appIcon();

// The splash window's picture, 200 x 136.
QPixmap splashPicture();
