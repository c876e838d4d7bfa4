#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "CapturedEntry.h"
#include "DurableFile.h"
#include "EntryLevels.h"
#include "ProfileRecord.h"
#include "TestReport.h"

// The keystroke profile engine: the enrolled profile and its file, the capture of the
// entry being typed, and the comparisons that close an entry. Times, intervals and levels
// are counts of tick() calls, never clock readings.
class MainClassData {
  public:
    MainClassData();

    // Reads the profile file into the record. Returns whether a regular file (links followed)
    // of that name exists; a short or unreadable file still counts and replaces only what was
    // read. A folder, named pipe, socket or device is no profile: not read, not waited on.
    bool load(const std::filesystem::path& path);
    // Writes the 100-byte record durably and atomically; true only when all of it is on disk.
    // Programs saving at once take turns, and each success was the whole profile on disk.
    // The companions are saved first, under the same lock (replaceFileDurably).
    bool save(const std::filesystem::path& path, std::span<const CompanionFile> companions = {});
    // Why the last save failed, for the user; empty after a save that succeeded.
    const std::string& lastSaveError() const { return saveError; }

    std::uint8_t isPinSet() const;
    void resetPin();
    std::int32_t getStyleLevel() const;
    void setStyleLevel(std::int32_t level);
    std::int32_t getNumericLevel() const;
    void setNumericLevel(std::int32_t level);
    const TestReport* report() const;
    // The enrolled profile's times and intervals, which tell one enrolment from another
    // without its digits.
    std::array<std::uint32_t, 20> enrolmentTimes() const;

    void tick();
    // As many tick() calls in one step; the count wraps at 2^32 just as they would.
    void advanceTicks(std::uint32_t ticks);
    void beginSetEntry();
    void beginTestEntry();
    void captureSetKey(char digit);
    void captureVerifyKey(char digit);
    void captureTestKey(char digit);

    bool compareEnrolment();
    bool compareTest();
    // The press times and intervals of the verify or test entry captured last.
    CapturedEntry capturedEntry() const;
    // The levels that compareTest measures for a captured entry against the enrolled
    // profile, by the same calculation, changing nothing: an entry captured once can be
    // compared with many profiles.
    EntryLevels measureEntry(const CapturedEntry& entry) const;
    void computeEnrolmentLevels(const std::uint32_t setTimes[10],
                                const std::uint32_t setIntervals[10],
                                const std::uint32_t verifyTimes[10],
                                const std::uint32_t verifyIntervals[10]);
    void computeTestLevels(const std::uint32_t profileTimes[10],
                           const std::uint32_t profileIntervals[10],
                           const std::uint32_t testTimes[10],
                           const std::uint32_t testIntervals[10]);

  private:
    // Records one key of the entry whose arrays are given (the set area, or the area that the
    // verify and test entries share).
    void capture(std::uint32_t times[10], std::uint32_t intervals[10], char digits[8], char c);

    // Everything starts at zero, so that a save before any load or enrolment writes zeros
    // where the record carries no meaning, and nothing is read before it has a value.
    ProfileRecord record{};
    TestReport testReport{};
    // Work area of the comparisons.
    std::int32_t computedTimes[10]{};
    std::int32_t computedIntervals[10]{};
    std::int32_t computedStyleLevel{};
    std::int32_t computedNumericLevel{};
    // Capture area of the entry being typed.
    std::uint32_t tickCount{};
    std::uint32_t setTimes[10]{};
    std::uint32_t checkTimes[10]{};
    std::uint32_t setIntervals[10]{};
    std::uint32_t checkIntervals[10]{};
    char setDigits[8]{};
    char checkDigits[8]{};
    std::int32_t keyIndex{};
    std::string saveError;
};
