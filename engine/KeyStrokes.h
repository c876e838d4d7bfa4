#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The moments at which an entry's 8 keys went down and came up, in microseconds on the clock
// of the input events' own timestamps (the X server's). A typed digit's are its key's press
// and release; a clicked digit's, the mouse button's press and release on its keypad button.
// Rollover leaves a key's release after the next key's press, as it happened.
struct KeyStrokes {
    std::array<std::int64_t, 8> pressUs{};
    std::array<std::int64_t, 8> releaseUs{};

    // How long key `key` (0 to 7) was held down: its release minus its press.
    std::int64_t holdUs(std::size_t key) const { return releaseUs.at(key) - pressUs.at(key); }
};
