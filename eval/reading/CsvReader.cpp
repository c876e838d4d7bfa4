#include "CsvReader.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "ExactDecimal.h"

namespace {

constexpr std::size_t kMaxColumns = 256;

// Which columns hold what, as the header says.
struct Layout {
    std::size_t columns = 0;
    std::size_t session = 1;
    std::size_t number = 2;
    std::size_t latency[kLatencyCount]{};
    std::optional<std::size_t> kind;
    int unitExponent = kMillisecondsToPicoseconds;
};

enum class LineStatus { read, end, tooLong };

// Reads up to the next line feed, holding at most `maxLength` characters of it.
LineStatus nextLine(std::streambuf& in, std::string& line, std::size_t maxLength) {
    line.clear();
    using Traits = std::streambuf::traits_type;
    Traits::int_type c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
        return LineStatus::end;
    }
    for (; !Traits::eq_int_type(c, Traits::eof()); c = in.sbumpc()) {
        if (c == '\n') {
            break;
        }
        if (line.size() == maxLength) {
            return LineStatus::tooLong;
        }
        line += Traits::to_char_type(c);
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return LineStatus::read;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(trimmed(line.substr(start, comma - start)));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<Layout> ownLayout(const std::vector<std::string_view>& names) {
    if (names.size() != 10 && names.size() != 11) {
        return std::nullopt;
    }
    if (names[0] != "subject" || names[1] != "session" || names[2] != "entry") {
        return std::nullopt;
    }
    Layout layout;
    for (int k = 0; k < kLatencyCount; ++k) {
        if (names[3 + k] != "latency" + std::to_string(k + 1)) {
            return std::nullopt;
        }
        layout.latency[k] = 3 + k;
    }
    if (names.size() == 11) {
        if (names[10] != "kind") {
            return std::nullopt;
        }
        layout.kind = 10;
    }
    layout.columns = names.size();
    return layout;
}

std::optional<Layout> benchmarkLayout(const std::vector<std::string_view>& names) {
    if (names.size() < 3 || names[0] != "subject" || names[1] != "sessionIndex" ||
        names[2] != "rep") {
        return std::nullopt;
    }
    Layout layout;
    layout.unitExponent = kSecondsToPicoseconds;
    int found = 0;
    for (std::size_t i = 3; i < names.size(); ++i) {
        const std::string_view name = names[i];
        if (startsWith(name, "DD.")) {
            if (found < kLatencyCount) {
                layout.latency[found++] = i;
            }
        } else if (!startsWith(name, "H.") && !startsWith(name, "UD.")) {
            return std::nullopt;
        }
    }
    if (found < kLatencyCount) {
        return std::nullopt;
    }
    layout.columns = names.size();
    return layout;
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<EntryKind> kindNamed(std::string_view text) {
    if (text.empty()) {
        return EntryKind::unknown;
    }
    if (text == "set") {
        return EntryKind::set;
    }
    if (text == "verify") {
        return EntryKind::verify;
    }
    if (text == "test") {
        return EntryKind::test;
    }
    return std::nullopt;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Reads one data row; an empty result means the row is good.
std::string readRow(const Layout& layout, const std::vector<std::string_view>& header,
                    const std::vector<std::string_view>& fields, DataSet& data) {
    if (fields.size() != layout.columns) {
        return "wrong number of columns: " + std::to_string(fields.size()) + ", expected " +
               std::to_string(layout.columns);
    }
    const std::string_view name = fields[0];
    if (name.empty()) {
        return "empty subject";
    }
    RecordedEntry entry{};
    const auto session = wholeNumber(fields[layout.session]);
    const auto number = wholeNumber(fields[layout.number]);
    if (!session || !number) {
        const std::size_t bad = session ? layout.number : layout.session;
        return std::string(header[bad]) + ": not a whole number " + quoted(fields[bad]);
    }
    entry.session = *session;
    entry.number = *number;
    for (int k = 0; k < kLatencyCount; ++k) {
        const std::size_t column = layout.latency[k];
        const DecimalReading reading = readLatency(fields[column], layout.unitExponent);
        if (!reading.ok) {
            return std::string(header[column]) + ": " + reading.reason;
        }
        entry.latencyPs[k] = reading.picoseconds;
    }
    entry.kind = EntryKind::unknown;
    if (layout.kind) {
        const auto kind = kindNamed(fields[*layout.kind]);
        if (!kind) {
            return "unknown kind " + quoted(fields[*layout.kind]) +
                   " (expected set, verify, test or nothing)";
        }
        entry.kind = *kind;
    }

    const auto [where, added] =
        data.subjectIndex.try_emplace(std::string(name), data.subjects.size());
    if (added) {
        data.subjects.push_back({std::string(name), {}});
    }
    std::vector<RecordedEntry>& entries = data.subjects[where->second].entries;
    const auto before = [](const RecordedEntry& a, const RecordedEntry& b) {
        return a.session != b.session ? a.session < b.session : a.number < b.number;
    };
    // Files are usually in order, so the place is nearly always the end.
    const auto place = std::lower_bound(entries.begin(), entries.end(), entry, before);
    if (place != entries.end() && !before(entry, *place)) {
        return "duplicate entry: subject " + quoted(name) + ", session " +
               std::to_string(entry.session) + ", entry " + std::to_string(entry.number);
    }
    entries.insert(place, entry);
    return {};
}

}  // namespace

std::optional<InputError> readEntries(std::istream& in, const std::string& fileName,
                                      DataSet& data) {
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) {
        return InputError{fileName, 0, "cannot be read"};
    }
    std::string headerLine;
    switch (nextLine(*buffer, headerLine, kMaxHeaderLength)) {
        case LineStatus::end:
            return InputError{fileName, 1, "empty file: no header line"};
        case LineStatus::tooLong:
            return InputError{
                fileName, 1,
                "header longer than " + std::to_string(kMaxHeaderLength) + " characters"};
        case LineStatus::read:
            break;
    }
    if (startsWith(headerLine, "\xEF\xBB\xBF")) {
        headerLine.erase(0, 3);
    }
    const std::vector<std::string_view> header = splitFields(headerLine);
    std::optional<Layout> layout;
    if (header.size() <= kMaxColumns) {
        layout = ownLayout(header);
        if (!layout) {
            layout = benchmarkLayout(header);
        }
    }
    if (!layout) {
        return InputError{fileName, 1,
                          "unknown header: expected subject,session,entry,latency1,...,"
                          "latency7[,kind] or subject,sessionIndex,rep with H.*, DD.* and UD.* "
                          "columns"};
    }

    const std::size_t maxRowLength = layout->columns * (kMaxFieldLength + 1);
    std::string line;
    for (std::size_t lineNumber = 2;; ++lineNumber) {
        const LineStatus status = nextLine(*buffer, line, maxRowLength);
        if (status == LineStatus::end) {
            break;
        }
        if (status == LineStatus::tooLong) {
            return InputError{fileName, lineNumber,
                              "line longer than " + std::to_string(maxRowLength) + " characters"};
        }
        if (trimmed(line).empty()) {
            continue;
        }
        std::string reason = readRow(*layout, header, splitFields(line), data);
        if (!reason.empty()) {
            return InputError{fileName, lineNumber, std::move(reason)};
        }
    }
    if (in.bad()) {
        return InputError{fileName, 0, "read error"};
    }
    return std::nullopt;
}
