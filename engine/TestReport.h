#pragma once

#include <cstdint>

// The outcome of the last successful test entry, as the Result window reads it.
// The digit array holds exactly 8 characters and no terminator.
struct TestReport {
    char testDigits[8];
    std::uint32_t testTimes[10];
    std::uint32_t testIntervals[10];
    std::int32_t testStyleLevel;
    std::int32_t testNumericLevel;
    std::uint32_t storedTimes[10];
    std::uint32_t storedIntervals[10];
    std::int32_t storedStyleLevel;
    std::int32_t storedNumericLevel;
};
