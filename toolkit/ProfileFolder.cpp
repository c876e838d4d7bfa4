#include "ProfileFolder.h"

#include <QStandardPaths>

std::filesystem::path profileFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::filesystem::path(data.toStdString()) / "Tallowen";
}
