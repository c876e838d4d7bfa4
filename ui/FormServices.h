#pragma once

#include <filesystem>

class NumLock;
class TimerService;
class UserDialogs;

// What the main window needs from its surroundings: the timer service of its two timers,
// the modal questions, the Num Lock state and, when not the default one, the profile file.
// The program passes the real ones, tests virtual time and scripted answers.
struct FormServices {
    TimerService& timers;
    UserDialogs& dialogs;
    const NumLock& numLock;
    std::filesystem::path profileFile = {};  // empty: Temp/Profile.bin in the profile folder
};
