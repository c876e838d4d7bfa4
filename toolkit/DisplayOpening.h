#pragma once

#include <QtGlobal>

// While it lives, a display that cannot be opened ends the program with one line on stderr,
// "tallowen: cannot open a display: ..." naming the display tried, and exit status 2, in
// place of Qt's fatal message and abort. Made just before the application object, gone just
// after it: the messages Qt gives meanwhile are held back, and passed on once the display
// is open. Without a platform named in QT_QPA_PLATFORM, the platform is X11 (xcb).
class DisplayOpening {
  public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

  private:
    QtMessageHandler previous_;
};
