#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One thing a user or the passing of time does to the main window.
struct SoakEvent {
    enum class Kind {
        Type,         // a key with this character, to whichever control holds the focus
        Click,        // a click on the keypad key of digit `number`
        Paste,        // `text` on the clipboard, then Ctrl+V
        Compose,      // an input method commits `text`
        NewPin,       // "New PIN"
        Button12,     // "Start", "Stop" or "ReStart"
        StatusClick,  // a click on the status line
        ResultOk,     // "OK" on the Result window
        SliderTo,     // slider `slider` (0 = S, 1 = N) dragged to `number`
        SliderStep,   // slider `slider` given the QAbstractSlider::SliderAction `number`
        Repaint,      // the main window hidden and shown again
        Settle,       // the event loop runs what is posted
        NumLock,      // Num Lock switched on (`number` 1) or off
        Answer,       // the next question is answered yes (`number` 1) or no, after `openUs`
        Save,         // the save question, answered yes (`number` 1) or no, after `openUs`
        Relaunch,     // the program ends without saving and starts again
        Advance,      // virtual time moves on by `number` microseconds
    };
    Kind kind;
    std::int64_t number = 0;
    int slider = 0;
    QString text;
    // How long a question stays open before its answer; the timers tick meanwhile.
    std::int64_t openUs = 0;
};

// A whole run: the profile file found at start (if any) and the events that follow.
struct SoakScenario {
    std::optional<std::vector<std::uint8_t>> profile;
    std::vector<SoakEvent> events;
};

// The same seed always gives the same scenario.
SoakScenario generateSoak(std::uint64_t seed, std::size_t eventCount);

std::string describe(const SoakEvent& event);
std::string describeProfile(const std::optional<std::vector<std::uint8_t>>& profile);
