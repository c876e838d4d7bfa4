#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "KeyStrokes.h"

// An input event that presses or releases a key or a mouse button, as the program handles it.
struct InputStroke {
    enum class Device { key, button };
    Device device;
    std::uint64_t id;  // which key or button: the same for a press and for its release
    bool down;         // a press; else a release
    bool autoRepeat;   // a key's repeated press or release while it is held down
    std::int64_t momentUs;
};

// The presses and releases of the keys whose digits the entries took. Each entry is followed
// from its first digit until its strokes are settled: every key's own release seen, or the
// entry has none. It has none when a key of it repeats, when a digit came from no input or
// from a repeat, when the keyboard was lost while a key of it was down, and when a release
// comes later than the wait after its closing. Never a guess.
class StrokeCapture {
  public:
    using Ticket = std::uint64_t;

    // Around the handling of each input event; events handled inside another's handling (a
    // nested event loop) nest.
    void inputBegins(const InputStroke& stroke);
    void inputEnds() noexcept;
    // The program lost the keyboard: the releases of keys down now go to another program.
    void keyboardLost();

    // A new entry to follow.
    Ticket open();
    // Entry `ticket` took its digit at `position` (0 to 7) from the input handled now.
    void digitTaken(Ticket ticket, std::size_t position);
    // Entry `ticket` closed at its 8th digit: releases are heard up to `deadlineUs`.
    void close(Ticket ticket, std::int64_t deadlineUs);
    // Closed entries whose releases have not all come by `nowUs` have none.
    void expireUntil(std::int64_t nowUs);
    // The earliest deadline of a closed entry that is not settled.
    std::optional<std::int64_t> nextDeadlineUs() const;
    bool settled(Ticket ticket) const;
    // The entry's strokes, when it has them all; nothing for an entry that has none or is
    // not settled.
    std::optional<KeyStrokes> strokesOf(Ticket ticket) const;
    void forget(Ticket ticket);

  private:
    struct Source {
        InputStroke::Device device;
        std::uint64_t id;
        auto operator<=>(const Source&) const = default;
    };
    struct Followed {
        KeyStrokes strokes;
        // Each digit's key, until its release is heard.
        std::array<std::optional<Source>, 8> awaited;
        int taken = 0;
        bool spoiled = false;
        std::optional<std::int64_t> deadlineUs;
        bool awaiting() const;
        bool settled() const;
    };
    // An input being handled, with the press moment of the key or button that a release
    // lifts.
    struct Handled {
        InputStroke stroke;
        std::optional<std::int64_t> pressUs;
    };

    void spoilAwaiting(const Source& source);
    void released(const Source& source, std::int64_t momentUs);
    Followed* find(Ticket ticket);
    const Followed* find(Ticket ticket) const;

    std::vector<Handled> handling_;
    std::map<Source, std::int64_t> downUs_;  // keys and buttons down now, since their press
    std::map<Ticket, Followed> entries_;
    Ticket next_ = 1;
};
