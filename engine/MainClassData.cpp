#include "MainClassData.h"

#include <system_error>

#include "DurableFile.h"

MainClassData::MainClassData() = default;

bool MainClassData::load(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return false;
    }
    // A file that exists but cannot be opened still counts as found; it just changes nothing.
    profileStream.open(path, std::ios::in | std::ios::binary);
    if (profileStream.is_open()) {
        ProfileBytes bytes{};
        profileStream.read(reinterpret_cast<char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
        decodeProfile(bytes.data(), static_cast<std::size_t>(profileStream.gcount()), record);
        profileStream.close();
    }
    profileStream.clear();
    return true;
}

bool MainClassData::save(const std::filesystem::path& path) {
    // Not through profileStream: a file stream can neither create the file owner-only nor
    // flush it to disk, and writing in place could leave a short profile behind. The record
    // goes to a temporary file that then replaces the profile.
    const std::error_code error = replaceFileDurably(path, encodeProfile(record));
    saveError = error ? error.message() : std::string();
    return !error;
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
