#include "QtTestMain.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "Application.h"

int runQtTests(int argc, char** argv) {
    // Test discovery runs the binary without the test environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir runtimeDir;
    setenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit().constData(), 0);
    testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    Application::setStyle("Fusion");
    return RUN_ALL_TESTS();
}
