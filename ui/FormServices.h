#pragma once

class NumLock;
class TimerService;
class UserDialogs;

// What the main window needs from its surroundings: the timer service of its two timers,
// the modal questions and the Num Lock state. The program passes the real ones, tests
// virtual time and scripted answers.
struct FormServices {
    TimerService& timers;
    UserDialogs& dialogs;
    const NumLock& numLock;
};
