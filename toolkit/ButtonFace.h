#pragma once

class QWidget;

// Fills a window's background in the style's button-face colour, as classic dialogs are.
void useButtonFaceBackground(QWidget* window);
