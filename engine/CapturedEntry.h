#pragma once

#include <cstdint>

// A verify or test entry as the capture leaves it, kept apart from the engine so that one
// capture can be compared against many enrolled profiles.
struct CapturedEntry {
    std::uint32_t times[10];
    std::uint32_t intervals[10];
};
