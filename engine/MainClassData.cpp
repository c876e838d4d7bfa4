#include "MainClassData.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "DurableFile.h"
#include "RegularFile.h"

MainClassData::MainClassData() = default;

bool MainClassData::load(const std::filesystem::path& path) {
    // Read through the descriptor that was checked to be a regular file: a file stream can
    // only open the path again, and in between a named pipe could take the file's place.
    ProfileBytes bytes{};
    const std::optional<std::size_t> count = readRegularFile(path, bytes.data(), bytes.size());
    if (!count) {
        return false;
    }
    // A file that exists but cannot be read still counts as found; it just changes nothing.
    decodeProfile(bytes.data(), *count, record);
    return true;
}

bool MainClassData::save(const std::filesystem::path& path,
                         std::span<const CompanionFile> companions) {
    // Not through a file stream: it can neither create the file owner-only nor flush it to
    // disk, and writing in place could leave a short profile behind. The record goes to a
    // temporary file that then replaces the profile.
    const std::error_code error = replaceFileDurably(path, encodeProfile(record), companions);
    saveError = error ? error.message() : std::string();
    return !error;
}

std::array<std::uint32_t, 20> MainClassData::enrolmentTimes() const {
    std::array<std::uint32_t, 20> times{};
    std::copy_n(record.profileTimes, 10, times.begin());
    std::copy_n(record.profileIntervals, 10, times.begin() + 10);
    return times;
}

std::uint8_t MainClassData::isPinSet() const {
    return record.pinSet;
}

void MainClassData::resetPin() {
    record.pinSet = 0;
    record.pin[0] = '\0';
}

std::int32_t MainClassData::getStyleLevel() const {
    return record.styleLevel;
}

void MainClassData::setStyleLevel(std::int32_t level) {
    record.styleLevel = level;
}

std::int32_t MainClassData::getNumericLevel() const {
    return record.numericLevel;
}

void MainClassData::setNumericLevel(std::int32_t level) {
    record.numericLevel = level;
}

const TestReport* MainClassData::report() const {
    return &testReport;
}
