#pragma once

#include <filesystem>
#include <optional>

#include "VerifierDetectors.h"

class NumLock;
class TimerService;
class UserDialogs;

// What the main window needs from its surroundings: the timer service of its two timers,
// the modal questions, the Num Lock state, when not the default one the profile file, and the
// rhythm check's settings where it is on.
// The program passes the real ones, tests virtual time and scripted answers.
struct FormServices {
    TimerService& timers;
    UserDialogs& dialogs;
    const NumLock& numLock;
    std::filesystem::path profileFile = {};  // empty: Temp/Profile.bin in the profile folder
    // The rhythm check that learns its owner; off without.
    std::optional<VerifierSettings> verifier = {};
};
