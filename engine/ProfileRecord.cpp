#include "ProfileRecord.h"

#include <algorithm>

namespace {

constexpr std::size_t kPinOffset = 1;
constexpr std::size_t kTimesOffset = 12;
constexpr std::size_t kIntervalsOffset = 52;
constexpr std::size_t kStyleLevelOffset = 92;
constexpr std::size_t kNumericLevelOffset = 96;

void putUint32(ProfileBytes& bytes, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t getUint32(const ProfileBytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    }
    return value;
}

}  // namespace

ProfileBytes encodeProfile(const ProfileRecord& record) {
    ProfileBytes bytes{};
    bytes[0] = record.pinSet;
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[kPinOffset + i] = static_cast<std::uint8_t>(record.pin[i]);
    }
    for (std::size_t i = 0; i < 10; ++i) {
        putUint32(bytes, kTimesOffset + 4 * i, record.profileTimes[i]);
        putUint32(bytes, kIntervalsOffset + 4 * i, record.profileIntervals[i]);
    }
    putUint32(bytes, kStyleLevelOffset, static_cast<std::uint32_t>(record.styleLevel));
    putUint32(bytes, kNumericLevelOffset, static_cast<std::uint32_t>(record.numericLevel));
    return bytes;
}

void decodeProfile(const std::uint8_t* bytes, std::size_t count, ProfileRecord& record) {
    // Overlaying on the record's own image keeps every byte that was not read, including
    // the high-order bytes of an integer that the data stops inside.
    ProfileBytes image = encodeProfile(record);
    std::copy_n(bytes, std::min(count, image.size()), image.begin());

    record.pinSet = image[0];
    for (std::size_t i = 0; i < 8; ++i) {
        record.pin[i] = static_cast<char>(image[kPinOffset + i]);
    }
    for (std::size_t i = 0; i < 10; ++i) {
        record.profileTimes[i] = getUint32(image, kTimesOffset + 4 * i);
        record.profileIntervals[i] = getUint32(image, kIntervalsOffset + 4 * i);
    }
    record.styleLevel = static_cast<std::int32_t>(getUint32(image, kStyleLevelOffset));
    record.numericLevel = static_cast<std::int32_t>(getUint32(image, kNumericLevelOffset));
}
