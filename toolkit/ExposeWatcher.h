#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Runs a window's "paint" handler when its native window is exposed: first shown, uncovered,
// restored. Exposures are coalesced into one queued call, outside painting, so the handler
// may change child controls freely. Child repaints never trigger it.
class ExposeWatcher : public QObject {
    Q_OBJECT
  public:
    ExposeWatcher(QWidget* window, std::function<void()> onExposed);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> onExposed_;
    bool queued_ = false;
};
