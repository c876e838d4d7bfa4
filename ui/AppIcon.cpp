#include "AppIcon.h"

#include <QtGlobal>

// The images are compiled into a static library; naming their initialiser here keeps them
// (the icon and the splash picture) in every program that uses the icon.
static void registerImages() {
    Q_INIT_RESOURCE(tallowen);
}

QIcon appIcon() {
    registerImages();
    return QIcon(QStringLiteral(":/tallowen/icon.png"));
}
