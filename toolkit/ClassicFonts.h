#pragma once

#include <QFont>
#include <QString>

// A font for a classic face name at a pixel height, falling back to the closest installed
// face: a sans face for "MS Sans Serif", a monospace one for "Courier New", a rounded
// casual face for "Comic Sans MS".
QFont classicFont(const QString& face, int pixelHeight, bool bold = false);
