#pragma once

#include <QSlider>

// A horizontal slider drawn as a classic track bar: a thumb of a given length across the
// groove, and a selection range highlighted in the groove.
class TrackBar : public QSlider {
    Q_OBJECT
  public:
    // The thumb length is its extent across the groove, in pixels; its extent along the
    // groove is the style's.
    explicit TrackBar(int thumbLength, QWidget* parent = nullptr);

    int thumbLength() const { return thumbLength_; }

    // The values between which the groove is highlighted; none while start equals end.
    void setSelection(int start, int end);
    int selectionStart() const { return selectionStart_; }
    int selectionEnd() const { return selectionEnd_; }

  private:
    int thumbLength_;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
};
