// The template file's text, written and read back exactly, and its faults.

#include "TemplateFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kMagic = "tallowen rhythm template";

// The first line, naming the version, as written and as a file must have it.
std::string versionLine() {
    return std::string(kMagic) + ' ' + std::to_string(kTemplateFileVersion);
}

// The second line, naming the enrolment, as written and as a file must have it.
std::string enrolmentLine(std::span<const std::uint32_t> enrolment) {
    std::string line = "enrolment";
    for (const std::uint32_t number : enrolment) {
        line += ' ' + std::to_string(number);
    }
    return line;
}

void appendNumber(std::string& text, double value) {
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text += ' ';
    text.append(digits.data(), end);
}

// A time that a capture can give: finite and not negative.
bool readTime(const std::string& word, double& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(value) &&
           value >= 0.0;
}

ReadTemplate damaged() {
    return {{}, "is damaged"};
}

ReadTemplate unreadable() {
    return {{}, "cannot be read"};
}

std::optional<EntryTimes> readEntry(std::istringstream& words) {
    EntryTimes entry{};
    std::string word;
    for (double& time : entry.pressToPress) {
        if (!(words >> word) || !readTime(word, time)) {
            return std::nullopt;
        }
    }
    if (!(words >> word)) {
        return std::nullopt;
    }
    if (word != "-") {
        entry.holds.emplace();
        for (std::size_t k = 0; k < kHoldsPerEntry; ++k) {
            if ((k > 0 && !(words >> word)) || !readTime(word, entry.holds->at(k))) {
                return std::nullopt;
            }
        }
    }
    return words >> word ? std::nullopt : std::optional(entry);
}

}  // namespace

std::string encodeTemplate(std::span<const std::uint32_t> enrolment,
                           const std::deque<EntryTimes>& entries) {
    std::string text = versionLine() + '\n' + enrolmentLine(enrolment) + '\n';
    for (const EntryTimes& entry : entries) {
        text += "entry";
        for (const double time : entry.pressToPress) {
            appendNumber(text, time);
        }
        if (entry.holds) {
            for (const double hold : *entry.holds) {
                appendNumber(text, hold);
            }
        } else {
            text += " -";
        }
        text += '\n';
    }
    return text;
}

ReadTemplate decodeTemplate(const std::string& text, std::span<const std::uint32_t> enrolment) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || !line.starts_with(std::string(kMagic) + ' ')) {
        return damaged();
    }
    if (line != versionLine()) {
        return {{}, "is of another version"};
    }
    if (!std::getline(lines, line) || !line.starts_with("enrolment")) {
        return damaged();
    }
    if (line != enrolmentLine(enrolment)) {
        return {{}, "belongs to another enrolment"};
    }
    ReadTemplate read;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        std::optional<EntryTimes> entry;
        if (!(words >> word) || word != "entry" || !(entry = readEntry(words))) {
            return damaged();
        }
        read.entries.push_back(*entry);
    }
    // Every line ends with its newline: a file cut short is damaged.
    if (read.entries.size() < 2 || text.back() != '\n') {
        return damaged();
    }
    return read;
}

std::optional<ReadTemplate> readTemplateFile(const std::filesystem::path& path,
                                             std::span<const std::uint32_t> enrolment) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    // Neither a pipe that would keep the start waiting nor a file too large to be one.
    if (error || status.type() != std::filesystem::file_type::regular) {
        return unreadable();
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxTemplateFileSize) {
        return unreadable();
    }
    std::ifstream file(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!file.read(text.data(), static_cast<std::streamsize>(size))) {
        return unreadable();
    }
    return decodeTemplate(text, enrolment);
}

std::filesystem::path templatePathOf(const std::filesystem::path& profile) {
    return profile.string() + ".rhythm";
}
