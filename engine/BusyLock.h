#pragma once

#include <chrono>
#include <system_error>

// How long the engine's writers wait for a lock that another program holds, and the errors
// they give when it is still held: each tells the user what holds it up, in its own words.

// A save waits this long for another copy's save of the same profile to finish.
inline constexpr std::chrono::milliseconds kSaveLockPatience{5000};
// The recorder waits this long for its turn on the record file, at start and for each row.
inline constexpr std::chrono::milliseconds kRecordLockPatience{2000};

enum class BusyLock {
    profileBeingSaved = 1,  // the profile's lock, held past kSaveLockPatience
    recordFileHeld,         // the record file's lock, held past kRecordLockPatience
};

const std::error_category& busyLockCategory();

inline std::error_code make_error_code(BusyLock error) {
    return {static_cast<int>(error), busyLockCategory()};
}

template <>
struct std::is_error_code_enum<BusyLock> : std::true_type {};
