#include "UserDialogs.h"

#include <QMessageBox>

#include "ClassicFonts.h"

namespace {

// A message box in the windows' own face, so that a question reads like the window that asks
// it; caption, text, icon and buttons are the standard box's.
QMessageBox::StandardButton showBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    box.setFont(classicFont(QStringLiteral("MS Sans Serif"), 11));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

bool MessageBoxDialogs::askYesNo(QWidget* parent, const QString& caption, const QString& text) {
    return showBox(parent, QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes) == QMessageBox::Yes;
}

void MessageBoxDialogs::warn(QWidget* parent, const QString& caption, const QString& text) {
    showBox(parent, QMessageBox::Warning, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}
