#include "UndoFreeLineEdit.h"

UndoFreeLineEdit::UndoFreeLineEdit(QWidget* parent) : QLineEdit(parent) {}

void UndoFreeLineEdit::clearWithoutUndo() {
    // clear() records the removal as an undo step: after "5" was clicked and cleared, Ctrl+Z
    // put the 5 back and raised textChanged, which the keypad took as a second key. setText
    // drops the whole history instead.
    setText(QString());
}
