#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Gives a control that has no click event of its own (an edit field) a click handler: a
// left-button release inside the control.
class ClickWatcher : public QObject {
    Q_OBJECT
  public:
    ClickWatcher(QWidget* control, std::function<void()> onClick);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> onClick_;
};
