#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The persisted profile: exactly the 100 bytes of the profile file.
struct ProfileRecord {
    std::uint8_t pinSet;
    char pin[8];
    std::uint32_t profileTimes[10];
    std::uint32_t profileIntervals[10];
    std::int32_t styleLevel;
    std::int32_t numericLevel;
};

inline constexpr std::size_t kProfileRecordSize = 100;
using ProfileBytes = std::array<std::uint8_t, kProfileRecordSize>;

// File layout, little-endian whatever the host: pinSet at 0, pin at 1..8, 3 unused bytes,
// profileTimes at 12, profileIntervals at 52, styleLevel at 92, numericLevel at 96.
ProfileBytes encodeProfile(const ProfileRecord& record);
// Overlays the first `count` bytes (at most 100) on the record's file image, as a raw read
// would: a short file replaces only the start of the record, and an integer cut short takes
// the bytes that were read in its low-order positions and keeps its other bytes.
void decodeProfile(const std::uint8_t* bytes, std::size_t count, ProfileRecord& record);
