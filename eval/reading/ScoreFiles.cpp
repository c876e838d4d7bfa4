// Score files of three formats, told apart by their first line, read into each system's
// genuine and impostor scores by subject.

#include "ScoreFiles.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "SubjectName.h"

namespace {

constexpr std::string_view kTallowenHeader =
    "subject,enrolment,test_subject,test_session,test_entry,class,score,verdict,loose_score";
constexpr std::size_t kTallowenScore = 6;
constexpr std::size_t kTallowenFirstExtra = 9;
constexpr std::string_view kPlainHeader = "subject,class,score";
constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Appended piece by piece: a literal before a string draws a false GCC 12 warning in Release.
std::string quoted(std::string_view text) {
    std::string result(1, '\'');
    result += text;
    result += '\'';
    return result;
}

// The whitespace-separated fields of one line of a bob file.
std::vector<std::string_view> blankSeparated(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = line.find_first_not_of(kBlanks);
    while (at != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
        fields.push_back(line.substr(at, end - at));
        at = line.find_first_not_of(kBlanks, end);
    }
    return fields;
}

std::optional<double> scoreOf(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || std::isnan(value)) {
        return std::nullopt;
    }
    return value;
}

// The first line of `text` that is not blank, without its trailing blanks.
std::string_view firstLine(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        if (const std::size_t last = line.find_last_not_of(kBlanks); last != line.npos) {
            return line.substr(0, last + 1);
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return {};
}

class ScoreReader {
  public:
    ScoreReader(const std::string& fileName, bool higherIsGenuine, ScoreFile& file)
        : fileName(fileName), higherIsGenuine(higherIsGenuine), file(file) {}

    std::optional<InputError> read(const ByteSource& source);

  private:
    std::optional<InputError> fault(std::size_t line, std::string reason) const {
        return InputError{fileName, line, std::move(reason)};
    }
    std::optional<InputError> start(ScoreFormat format, std::vector<std::string> systems);
    // The header names the columns; the tallowen format's further ones are systems.
    std::optional<InputError> readCsv(const std::string& text, ScoreFormat format);
    std::optional<InputError> readBob(std::string_view text);
    // One test's scores, a system each; a reason where a field is wrong.
    std::string add(std::string_view subject, std::string_view testClass,
                    const std::vector<std::string_view>& scores);

    const std::string& fileName;
    bool higherIsGenuine;
    ScoreFile& file;
    std::unordered_map<std::string, std::size_t> subjectIndex;
};

std::optional<InputError> ScoreReader::start(ScoreFormat format, std::vector<std::string> systems) {
    if (format == ScoreFormat::tallowen && higherIsGenuine) {
        return fault(0,
                     "a tallowen-eval scores file has its lower scores genuine: "
                     "--higher-is-genuine is for subject,class,score files");
    }
    file.format = format;
    file.negated = format == ScoreFormat::bob || (format == ScoreFormat::plain && higherIsGenuine);
    file.systems = std::move(systems);
    file.scores.assign(file.systems.size(), {});
    return std::nullopt;
}

std::string ScoreReader::add(std::string_view subject, std::string_view testClass,
                             const std::vector<std::string_view>& scores) {
    if (const auto reason = subjectNameFault(subject)) {
        return *reason;
    }
    if (testClass != "genuine" && testClass != "impostor") {
        return "class must be genuine or impostor, not " + quoted(testClass);
    }
    // A detector's column of the tallowen format is empty where the entry had no features:
    // that system has no score for the test.
    std::vector<std::optional<double>> values;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (file.format == ScoreFormat::tallowen && i > 0 && scores[i].empty()) {
            values.emplace_back();
            continue;
        }
        const auto value = scoreOf(scores[i]);
        if (!value) {
            const std::string column = file.systems[i].empty() ? "score" : file.systems[i];
            return column + ": not a number " + quoted(scores[i]);
        }
        values.push_back(file.negated ? -*value : *value);
    }
    const auto [at, added] = subjectIndex.try_emplace(std::string(subject), file.subjects.size());
    if (added) {
        file.subjects.emplace_back(subject);
        for (std::vector<ClassScores>& system : file.scores) {
            system.emplace_back();
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i]) {
            ClassScores& c = file.scores[i][at->second];
            (testClass == "genuine" ? c.genuine : c.impostor).push_back(*values[i]);
        }
    }
    return {};
}

std::optional<InputError> ScoreReader::readCsv(const std::string& text, ScoreFormat format) {
    std::size_t offset = 0;
    CsvRecords records([&](char* bytes, std::size_t size) {
        const std::size_t count = std::min(size, text.size() - offset);
        std::memcpy(bytes, text.data() + offset, count);
        offset += count;
        return static_cast<long>(count);
    });
    CsvRecords::Status status = CsvRecords::Status::record;
    do {
        status = records.next(kMaxHeaderLength);
        if (auto error = csvRecordFault(records, status, fileName, "header", kMaxHeaderLength)) {
            return error;
        }
    } while (records.blank());
    const std::size_t columns = records.fieldCount();
    std::vector<std::string> systems;
    if (format == ScoreFormat::tallowen) {
        systems.emplace_back("keypad");
        for (std::size_t i = kTallowenFirstExtra; i < columns; ++i) {
            systems.emplace_back(records.field(i));
        }
    } else {
        systems.emplace_back();
    }
    if (auto error = start(format, std::move(systems))) {
        return error;
    }
    const std::size_t maxRowLength = columns * (kMaxFieldLength + 1);
    const bool tallowen = format == ScoreFormat::tallowen;
    std::vector<std::string_view> scores;
    while (true) {
        status = records.next(maxRowLength);
        if (status == CsvRecords::Status::end) {
            return std::nullopt;
        }
        if (auto error = csvRecordFault(records, status, fileName, "line", maxRowLength)) {
            return error;
        }
        if (records.blank()) {
            continue;
        }
        if (records.fieldCount() != columns) {
            return fault(records.line(), std::to_string(records.fieldCount()) +
                                             " fields where the header has " +
                                             std::to_string(columns));
        }
        scores.clear();
        if (tallowen) {
            scores.push_back(records.field(kTallowenScore));
            for (std::size_t i = kTallowenFirstExtra; i < columns; ++i) {
                scores.push_back(records.field(i));
            }
        } else {
            scores.push_back(records.field(2));
        }
        if (std::string reason = add(records.field(0), records.field(tallowen ? 5 : 1), scores);
            !reason.empty()) {
            return fault(records.line(), std::move(reason));
        }
    }
}

std::optional<InputError> ScoreReader::readBob(std::string_view text) {
    std::size_t line = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::vector<std::string_view> fields = blankSeparated(text.substr(at, end - at));
        at = end + 1;
        ++line;
        if (fields.empty()) {
            continue;
        }
        if (fields.size() != 4) {
            return fault(line, std::to_string(fields.size()) +
                                   " fields where bob's format has 4 (claimed_id real_id "
                                   "test_label score)");
        }
        const char* testClass = fields[0] == fields[1] ? "genuine" : "impostor";
        if (std::string reason = add(fields[0], testClass, {fields[3]}); !reason.empty()) {
            return fault(line, std::move(reason));
        }
    }
    return std::nullopt;
}

std::optional<InputError> ScoreReader::read(const ByteSource& source) {
    std::string text;
    char buffer[65536];
    while (true) {
        const long count = source(buffer, sizeof buffer);
        if (count < 0) {
            return fault(0, std::string("read error: ") + std::strerror(errno));
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    std::string_view body(text);
    if (body.starts_with(kByteOrderMark)) {
        body.remove_prefix(kByteOrderMark.size());
    }
    const std::string_view first = firstLine(body);
    std::optional<InputError> error;
    if (first.starts_with(kTallowenHeader) &&
        (first.size() == kTallowenHeader.size() || first[kTallowenHeader.size()] == ',')) {
        error = readCsv(text, ScoreFormat::tallowen);
    } else if (first == kPlainHeader) {
        error = readCsv(text, ScoreFormat::plain);
    } else if (blankSeparated(first).size() == 4) {
        error = start(ScoreFormat::bob, {""});
        if (!error) {
            error = readBob(body);
        }
    } else {
        return fault(0,
                     "not a score file: its first line is neither tallowen-eval's scores header, "
                     "subject,class,score, nor bob's claimed_id real_id test_label score");
    }
    if (!error && file.subjects.empty()) {
        return fault(0, "no scores");
    }
    return error;
}

}  // namespace

std::optional<InputError> readScores(const ByteSource& source, const std::string& fileName,
                                     bool higherIsGenuine, ScoreFile& file) {
    return ScoreReader(fileName, higherIsGenuine, file).read(source);
}

std::optional<InputError> readScoreFile(const std::string& path, bool higherIsGenuine,
                                        ScoreFile& file) {
    return readFileWith(path, [&](const ByteSource& source, const std::string& name) {
        return readScores(source, name, higherIsGenuine, file);
    });
}

const char* scoreFormatName(ScoreFormat format) {
    switch (format) {
        case ScoreFormat::tallowen:
            return "tallowen-eval scores";
        case ScoreFormat::bob:
            return "bob 4-column";
        case ScoreFormat::plain:
            break;
    }
    return "subject,class,score";
}
