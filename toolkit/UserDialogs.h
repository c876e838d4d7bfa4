#pragma once

#include <QString>

class QWidget;

// The program's modal questions and warnings; tests substitute scripted answers.
class UserDialogs {
  public:
    virtual ~UserDialogs() = default;
    // A yes/no question with the question-mark icon; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
    virtual void warn(QWidget* parent, const QString& caption, const QString& text) = 0;
};

// The standard message boxes: Return answers Yes, Escape and the close button No.
class MessageBoxDialogs : public UserDialogs {
  public:
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    void warn(QWidget* parent, const QString& caption, const QString& text) override;
};
