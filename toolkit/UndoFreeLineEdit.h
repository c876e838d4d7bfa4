#pragma once

#include <QLineEdit>

// A single-line field that is emptied after every character it takes. Its emptying leaves
// no undo or redo step behind, so that no undo or redo key can bring a character back.
class UndoFreeLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit UndoFreeLineEdit(QWidget* parent = nullptr);

    // Empties the field and forgets its edit history. Like clear(), it raises textChanged
    // at once when the field held text.
    void clearWithoutUndo();
};
