#pragma once

#include <QFont>
#include <QString>

// A font for a classic face name at a pixel height, falling back to the closest installed
// face: a sans face for "MS Sans Serif", a monospace one for "Courier New", a rounded
// casual face for "Comic Sans MS".
QFont classicFont(const QString& face, int pixelHeight, bool bold = false);

// Looks up, once, which installed face draws each of the three classic names. Safe on any
// thread, and before the application object exists: the font configuration's warm-up does
// it ahead of the first window; classicFont does it otherwise.
void findClassicFaces();
