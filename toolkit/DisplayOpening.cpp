#include "DisplayOpening.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

// The display the application object tried, as the environment named it.
QByteArray displayTried() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb")) {
        return "the platform '" + platform + "' (QT_QPA_PLATFORM) cannot be started";
    }
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        return "no X display is named (DISPLAY is not set)";
    }
    return "the X display '" + display + "' (DISPLAY) cannot be reached";
}

// Qt's only way to report a platform that will not start is a fatal message.
void holdOrRefuse(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "tallowen: cannot open a display: %s\n", displayTried().constData());
        std::fflush(stderr);
        std::_Exit(2);
    }
    heldMessages().push_back({type, context.category, text});
}

}  // namespace

DisplayOpening::DisplayOpening() : previous_(qInstallMessageHandler(holdOrRefuse)) {
    // The key timestamps and the Num Lock state come from X11, so a Wayland session runs the
    // program on its X server too: named here, Qt neither looks for its Wayland plugin
    // first nor warns that it is missing. A platform the user names is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

DisplayOpening::~DisplayOpening() {
    qInstallMessageHandler(previous_);
    for (const HeldMessage& message : heldMessages()) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages().clear();
}
