#include "ButtonFace.h"

#include <QPalette>
#include <QWidget>

void useButtonFaceBackground(QWidget* window) {
    QPalette face = window->palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    window->setPalette(face);
    window->setAutoFillBackground(true);
}
