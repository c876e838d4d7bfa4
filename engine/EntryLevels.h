#pragma once

#include <cstdint>

// The style (S) and numeric (N) levels of an entry: measured by a test comparison, or
// stored with the profile and judged against.
struct EntryLevels {
    std::int32_t style;
    std::int32_t numeric;
};
