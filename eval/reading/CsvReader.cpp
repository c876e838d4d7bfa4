#include "CsvReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string_view>
#include <vector>

#include "EntryBlocks.h"
#include "ExactDecimal.h"
#include "SubjectName.h"

namespace {

constexpr double kMaxFeatureSeconds =
    static_cast<double>(kMaxLatencyPs) / static_cast<double>(1'000'000'000'000);

// Which columns hold what, as the header says.
struct Layout {
    std::size_t columns = 0;
    std::size_t session = 1;
    std::size_t number = 2;
    std::size_t latency[kLatencyCount]{};
    std::optional<std::size_t> kind;
    // The stored style and numeric levels that a test row was typed against.
    std::optional<std::array<std::size_t, 2>> levels;
    // The keypad's hold times of the 8 keys.
    std::optional<std::array<std::size_t, kHoldCount>> holds;
    // The rhythm check's score and decision of a test, which the replay recomputes.
    std::optional<std::array<std::size_t, 2>> rhythm;
    int unitExponent = kMillisecondsToPicoseconds;
    // The benchmark's H.*, DD.* and UD.* columns, in file order.
    std::vector<std::size_t> features;
};

using Names = std::vector<std::string_view>;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<Layout> ownLayout(const Names& names) {
    if (names.size() != 10 && names.size() != 11 && names.size() != 13 &&
        names.size() != 13 + kHoldCount) {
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
    if (names.size() >= 11) {
        if (names[10] != "kind") {
            return std::nullopt;
        }
        layout.kind = 10;
    }
    if (names.size() >= 13) {
        if (names[11] != "style_level" || names[12] != "numeric_level") {
            return std::nullopt;
        }
        layout.levels = std::array<std::size_t, 2>{11, 12};
    }
    if (names.size() > 13) {
        std::array<std::size_t, kHoldCount> holds{};
        for (int k = 0; k < kHoldCount; ++k) {
            if (names[13 + k] != "hold" + std::to_string(k + 1)) {
                return std::nullopt;
            }
            holds[k] = 13 + k;
        }
        layout.holds = holds;
    }
    layout.columns = names.size();
    return layout;
}

// Tallowen's own layout, also with the rhythm check's two columns after its others.
std::optional<Layout> ownLayoutWithRhythm(const Names& names) {
    if (std::optional<Layout> layout = ownLayout(names)) {
        return layout;
    }
    const std::size_t count = names.size();
    if (count < 2 || names[count - 2] != "verifier_score" ||
        names[count - 1] != "verifier_decision") {
        return std::nullopt;
    }
    std::optional<Layout> layout = ownLayout(Names(names.begin(), names.end() - 2));
    if (layout) {
        layout->rhythm = std::array<std::size_t, 2>{count - 2, count - 1};
        layout->columns = count;
    }
    return layout;
}

// The benchmark's layout, or nothing with `fault` saying why not where it is nearly one.
std::optional<Layout> benchmarkLayout(const Names& names, std::string& fault) {
    if (names.size() < 3 || names[0] != "subject" || names[1] != "sessionIndex" ||
        names[2] != "rep") {
        return std::nullopt;
    }
    Layout layout;
    layout.unitExponent = kSecondsToPicoseconds;
    int found = 0;
    for (std::size_t i = 3; i < names.size(); ++i) {
        const std::string_view name = names[i];
        const bool keyDown = startsWith(name, "DD.");
        if (!keyDown && !startsWith(name, "H.") && !startsWith(name, "UD.")) {
            return std::nullopt;
        }
        if (keyDown && found < kLatencyCount) {
            layout.latency[found] = i;
        }
        found += keyDown ? 1 : 0;
        layout.features.push_back(i);
    }
    if (found < kLatencyCount) {
        fault = "benchmark header with " + std::to_string(found) +
                " DD.* columns, expected at least " + std::to_string(kLatencyCount);
        return std::nullopt;
    }
    layout.columns = names.size();
    return layout;
}

std::optional<std::int64_t> wholeNumber(std::string_view text, std::size_t maxDigits = 18) {
    if (text.empty() || text.size() > maxDigits ||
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
    std::string result;
    result.reserve(text.size() + 2);
    result += '\'';
    result += text;
    result += '\'';
    return result;
}

// The rhythm check's fields of a row, which only a test gives: a finite score and accepted or
// refused, or both empty. An empty result means they are good.
std::string rhythmFault(std::string_view score, std::string_view decision, EntryKind kind) {
    if (score.empty() && decision.empty()) {
        return {};
    }
    if (kind != EntryKind::test) {
        return "a verifier score on a row that is not a test: only tests are scored";
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(score.data(), score.data() + score.size(), value);
    if (error != std::errc() || end != score.data() + score.size() || !std::isfinite(value)) {
        return "verifier_score: not a number " + quoted(score);
    }
    if (decision != "accepted" && decision != "refused") {
        return "verifier_decision: " + quoted(decision) + " (expected accepted or refused)";
    }
    return {};
}

// The names of the features that the keypad's holds and latencies give, in the benchmark
// layout's order: H.1, DD.1.2, UD.1.2, H.2, ..., UD.7.8, H.8.
std::vector<std::string> keypadFeatureNames() {
    std::vector<std::string> names;
    for (int key = 1; key <= kHoldCount; ++key) {
        names.push_back("H." + std::to_string(key));
        if (key < kHoldCount) {
            const std::string pair = std::to_string(key) + '.' + std::to_string(key + 1);
            names.push_back("DD." + pair);
            names.push_back("UD." + pair);
        }
    }
    return names;
}

// The same features' values in seconds: each hold, each latency, and each latency less the
// earlier key's hold (the up-down time, negative where the keys overlapped). An entry without
// holds has none of them: its row is NaN, a row no detector trains on or scores.
void appendKeypadFeatures(const RecordedEntry& entry, std::vector<double>& features) {
    if (!entry.holdPs) {
        features.insert(features.end(), keypadFeatureNames().size(),
                        std::numeric_limits<double>::quiet_NaN());
        return;
    }
    constexpr double kPicosecondsPerSecond = 1e12;
    const auto seconds = [](std::int64_t ps) {
        return static_cast<double>(ps) / kPicosecondsPerSecond;
    };
    const std::array<std::int64_t, kHoldCount>& holds = *entry.holdPs;
    for (int key = 0; key < kHoldCount; ++key) {
        features.push_back(seconds(holds[key]));
        if (key < kLatencyCount) {
            features.push_back(seconds(entry.latencyPs[key]));
            features.push_back(seconds(entry.latencyPs[key] - holds[key]));
        }
    }
}

bool before(const RecordedEntry& a, const RecordedEntry& b) {
    return a.session != b.session ? a.session < b.session : a.number < b.number;
}

bool sameEntry(const RecordedEntry& a, const RecordedEntry& b) {
    return a.session == b.session && a.number == b.number;
}

// One subject's rows of the file being read.
struct SubjectRows {
    EntryBlocks entries;
    // The last entry in order so far, of this file and the ones before.
    std::optional<RecordedEntry> last;
    // Rows that came before an entry of a later place: only they can repeat an entry that
    // was not the last so far. Their lines name them once the entries are sorted.
    std::vector<std::pair<RecordedEntry, std::size_t>> outOfOrder;
};

class FileReader {
  public:
    FileReader(const std::string& fileName, DataSet& data, const ReadOptions& options)
        : fileName(fileName), data(data), options(options) {}

    std::optional<InputError> read(const ByteSource& source);

  private:
    std::optional<InputError> fault(std::size_t line, std::string reason) const {
        return InputError{fileName, line, std::move(reason)};
    }
    std::optional<InputError> recordFault(const CsvRecords& records, CsvRecords::Status status,
                                          const char* what, std::size_t maxLength) const;
    std::optional<InputError> readHeader(CsvRecords& records);
    std::string readRow(const CsvRecords& records);
    std::string readFeatures(const CsvRecords& records, std::vector<double>& features) const;
    std::string readHolds(const CsvRecords& records, RecordedEntry& entry) const;
    std::optional<InputError> finish();

    const std::string& fileName;
    DataSet& data;
    const ReadOptions& options;
    Layout layout;
    // Whether this file's rows give feature vectors (ReadOptions).
    bool featuresKept = false;
    std::vector<std::string> header;
    // By subject index.
    std::vector<SubjectRows> rows;
};

std::optional<InputError> FileReader::recordFault(const CsvRecords& records,
                                                  CsvRecords::Status status, const char* what,
                                                  std::size_t maxLength) const {
    return csvRecordFault(records, status, fileName, what, maxLength);
}

std::optional<InputError> FileReader::readHeader(CsvRecords& records) {
    while (true) {
        const CsvRecords::Status status = records.next(kMaxHeaderLength);
        if (status == CsvRecords::Status::end) {
            return fault(0, "no entries");
        }
        if (auto error = recordFault(records, status, "header", kMaxHeaderLength)) {
            return error;
        }
        if (!records.blank()) {
            break;
        }
    }
    Names names;
    for (std::size_t i = 0; i < records.fieldCount(); ++i) {
        header.emplace_back(records.field(i));
    }
    names.assign(header.begin(), header.end());
    std::string nearly;
    // However many columns: the header's length is their bound, and each row's.
    std::optional<Layout> found = ownLayoutWithRhythm(names);
    if (!found) {
        found = benchmarkLayout(names, nearly);
    }
    if (!found) {
        return fault(records.line(),
                     !nearly.empty()
                         ? nearly
                         : "unknown header: expected subject,session,entry,latency1,...,latency7"
                           "[,kind[,style_level,numeric_level[,hold1,...,hold8]]] or "
                           "subject,sessionIndex,rep with H.*, DD.* and UD.* columns");
    }
    layout = std::move(*found);
    // Under --protocol sequential a file of the keypad's layout is read without feature
    // vectors: the verifier takes its holds as they are, and keeps the entries without them.
    featuresKept = options.keepFeatures && !(options.featuresWhereGiven &&
                                             layout.features.empty() && data.featureNames.empty());
    if (featuresKept) {
        if (layout.features.empty() && !layout.holds) {
            return fault(records.line(),
                         "feature vectors need the benchmark layout (H.*, DD.* and UD.* columns) "
                         "or the keypad's holds (hold1,...,hold8)");
        }
        std::vector<std::string> featureNames =
            layout.holds ? keypadFeatureNames() : std::vector<std::string>();
        for (const std::size_t column : layout.features) {
            featureNames.push_back(header[column]);
        }
        if (data.featureNames.empty() && data.subjects.empty()) {
            data.featureNames = std::move(featureNames);
        } else if (featureNames != data.featureNames) {
            return fault(records.line(), "feature columns differ from those of the files before");
        }
    }
    return std::nullopt;
}

std::string FileReader::readFeatures(const CsvRecords& records,
                                     std::vector<double>& features) const {
    for (const std::size_t column : layout.features) {
        const std::string_view text = records.field(column);
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
            return header[column] + ": not a number " + quoted(text);
        }
        // The latencies' bound, either way: an up-down time is negative where keys overlap.
        if (std::abs(value) > kMaxFeatureSeconds) {
            return header[column] + ": a time beyond 3600 s either way " + quoted(text);
        }
        features.push_back(value);
    }
    return {};
}

// The 8 holds, all given or all empty; an empty result means they are good.
std::string FileReader::readHolds(const CsvRecords& records, RecordedEntry& entry) const {
    const std::array<std::size_t, kHoldCount>& columns = *layout.holds;
    const auto given = std::count_if(columns.begin(), columns.end(), [&](std::size_t column) {
        return !records.field(column).empty();
    });
    if (given == 0) {
        return {};
    }
    std::array<std::int64_t, kHoldCount> holds{};
    for (int key = 0; key < kHoldCount; ++key) {
        const std::size_t column = columns[key];
        if (records.field(column).empty()) {
            return header[column] + ": empty, while the entry's other holds are given";
        }
        const DecimalReading reading = readLatency(records.field(column), layout.unitExponent);
        if (!reading.ok) {
            return header[column] + ": " + reading.reason;
        }
        holds[key] = reading.picoseconds;
    }
    entry.holdPs = holds;
    return {};
}

// Reads one data row; an empty result means the row is good.
std::string FileReader::readRow(const CsvRecords& records) {
    if (records.fieldCount() != layout.columns) {
        return "wrong number of columns: " + std::to_string(records.fieldCount()) + ", expected " +
               std::to_string(layout.columns);
    }
    const std::string_view name = records.field(0);
    RecordedEntry entry{};
    const auto session = wholeNumber(records.field(layout.session));
    const auto number = wholeNumber(records.field(layout.number));
    if (!session || !number) {
        const std::size_t bad = session ? layout.number : layout.session;
        return header[bad] + ": not a whole number " + quoted(records.field(bad));
    }
    entry.session = *session;
    entry.number = *number;
    for (int k = 0; k < kLatencyCount; ++k) {
        const std::size_t column = layout.latency[k];
        const DecimalReading reading = readLatency(records.field(column), layout.unitExponent);
        if (!reading.ok) {
            return header[column] + ": " + reading.reason;
        }
        entry.latencyPs[k] = reading.picoseconds;
    }
    entry.kind = EntryKind::unknown;
    if (layout.kind) {
        const auto kind = kindNamed(records.field(*layout.kind));
        if (!kind) {
            return "unknown kind " + quoted(records.field(*layout.kind)) +
                   " (expected set, verify, test or nothing)";
        }
        entry.kind = *kind;
    }
    if (layout.levels) {
        const auto [style, numeric] = *layout.levels;
        const std::string_view styleText = records.field(style);
        const std::string_view numericText = records.field(numeric);
        if (!styleText.empty() || !numericText.empty()) {
            if (entry.kind != EntryKind::test) {
                return "levels on a row that is not a test: only test rows are typed against "
                       "stored levels";
            }
            const auto styleLevel = wholeNumber(styleText, 9);
            const auto numericLevel = wholeNumber(numericText, 9);
            if (!styleLevel || !numericLevel) {
                const std::size_t bad = styleLevel ? numeric : style;
                return header[bad] + ": not a whole number " + quoted(records.field(bad));
            }
            entry.levelsAsTyped = std::array<std::int32_t, 2>{
                static_cast<std::int32_t>(*styleLevel), static_cast<std::int32_t>(*numericLevel)};
        }
    }
    if (layout.rhythm) {
        if (std::string fault = rhythmFault(records.field((*layout.rhythm)[0]),
                                            records.field((*layout.rhythm)[1]), entry.kind);
            !fault.empty()) {
            return fault;
        }
    }

    if (layout.holds) {
        if (std::string reason = readHolds(records, entry); !reason.empty()) {
            return reason;
        }
    }

    auto where = data.subjectIndex.find(std::string(name));
    // A known name has been checked already.
    if (where == data.subjectIndex.end()) {
        if (const auto nameFault = subjectNameFault(name)) {
            return *nameFault;
        }
    }
    if (featuresKept && layout.holds && !entry.holdPs) {
        // Kept for the keypad's rule, with no features for the detectors; told as a count.
        ++data.entriesWithoutHolds;
    }
    if (where == data.subjectIndex.end()) {
        where = data.subjectIndex.emplace(std::string(name), data.subjects.size()).first;
        data.subjects.push_back({std::string(name), {}});
    }
    const std::size_t index = where->second;
    if (featuresKept && layout.holds) {
        appendKeypadFeatures(entry, data.subjects[index].features);
    } else if (featuresKept) {
        if (std::string reason = readFeatures(records, data.subjects[index].features);
            !reason.empty()) {
            return reason;
        }
    }
    if (rows.size() <= index) {
        rows.resize(index + 1);
    }
    SubjectRows& subject = rows[index];
    if (!subject.last && !data.subjects[index].entries.empty()) {
        subject.last = data.subjects[index].entries.back();
    }
    if (subject.last && !before(*subject.last, entry)) {
        if (sameEntry(*subject.last, entry)) {
            return "duplicate entry: subject " + quoted(name) + ", session " +
                   std::to_string(entry.session) + ", entry " + std::to_string(entry.number);
        }
        subject.outOfOrder.emplace_back(entry, records.line());
    } else {
        subject.last = entry;
    }
    subject.entries.push_back(entry);
    return {};
}

// The entries in place: in each subject's order, where no entry comes twice.
std::optional<InputError> FileReader::finish() {
    std::optional<InputError> firstFault;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        SubjectRows& subjectRows = rows[index];
        Subject& subject = data.subjects[index];
        subjectRows.entries.moveInto(subject.entries);
        if (subjectRows.outOfOrder.empty()) {
            continue;
        }
        std::vector<RecordedEntry>& entries = subject.entries;
        if (!data.featureNames.empty()) {
            // The feature vectors follow their entries.
            std::vector<std::size_t> order(entries.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return before(entries[a], entries[b]);
            });
            const std::size_t width = data.featureNames.size();
            std::vector<RecordedEntry> sorted;
            std::vector<double> features;
            sorted.reserve(entries.size());
            features.reserve(subject.features.size());
            for (const std::size_t from : order) {
                sorted.push_back(entries[from]);
                features.insert(features.end(), subject.features.begin() + from * width,
                                subject.features.begin() + (from + 1) * width);
            }
            entries = std::move(sorted);
            subject.features = std::move(features);
        } else {
            std::sort(entries.begin(), entries.end(), before);
        }
        const auto twice = std::adjacent_find(entries.begin(), entries.end(), sameEntry);
        if (twice == entries.end()) {
            continue;
        }
        // The later of the two rows came out of order.
        std::size_t line = 0;
        for (const auto& [entry, at] : subjectRows.outOfOrder) {
            if (sameEntry(entry, *twice)) {
                line = std::max(line, at);
            }
        }
        if (!firstFault || line < firstFault->line) {
            firstFault = fault(line, "duplicate entry: subject " + quoted(subject.name) +
                                         ", session " + std::to_string(twice->session) +
                                         ", entry " + std::to_string(twice->number));
        }
    }
    return firstFault;
}

std::optional<InputError> FileReader::read(const ByteSource& source) {
    CsvRecords records(source);
    if (auto error = readHeader(records)) {
        return error;
    }
    const std::size_t maxRowLength = layout.columns * (kMaxFieldLength + 1);
    bool anyEntry = false;
    while (true) {
        const CsvRecords::Status status = records.next(maxRowLength);
        if (status == CsvRecords::Status::end) {
            return anyEntry ? finish() : fault(0, "no entries");
        }
        if (auto error = recordFault(records, status, "line", maxRowLength)) {
            return error;
        }
        if (records.blank()) {
            continue;
        }
        if (std::string reason = readRow(records); !reason.empty()) {
            return fault(records.line(), std::move(reason));
        }
        anyEntry = true;
    }
}

}  // namespace

std::optional<InputError> csvRecordFault(const CsvRecords& records, CsvRecords::Status status,
                                         const std::string& fileName, const char* what,
                                         std::size_t maxLength) {
    const auto fault = [&](std::size_t line, std::string reason) {
        return InputError{fileName, line, std::move(reason)};
    };
    switch (status) {
        case CsvRecords::Status::tooLong:
            return fault(records.line(), std::string(what) + " longer than " +
                                             std::to_string(maxLength) + " characters");
        case CsvRecords::Status::unclosedQuote:
            return fault(records.line(), "a quoted field is never closed");
        case CsvRecords::Status::textAfterQuote:
            return fault(records.line(), "text after the closing quote of a field");
        case CsvRecords::Status::readError:
            return fault(0, std::string("read error: ") + std::strerror(records.readErrno()));
        case CsvRecords::Status::record:
        case CsvRecords::Status::end:
            break;
    }
    return std::nullopt;
}

std::optional<InputError> readEntries(const ByteSource& source, const std::string& fileName,
                                      DataSet& data, const ReadOptions& options) {
    return FileReader(fileName, data, options).read(source);
}

std::optional<InputError> readEntries(std::istream& in, const std::string& fileName, DataSet& data,
                                      const ReadOptions& options) {
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) {
        return InputError{fileName, 0, "cannot be read"};
    }
    return readEntries(
        [buffer](char* bytes, std::size_t size) {
            return static_cast<long>(buffer->sgetn(bytes, static_cast<std::streamsize>(size)));
        },
        fileName, data, options);
}

std::optional<InputError> readFileWith(const std::string& path, const FileSourceReader& reader) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    const int descriptor =
        standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return InputError{name, 0, std::string("cannot open: ") + std::strerror(errno)};
    }
    struct stat status {};
    std::optional<InputError> error;
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        // A folder would otherwise fail with a read error that does not say so.
        error = InputError{name, 0, "is a folder, not a data file"};
    } else {
        error = reader(
            [descriptor](char* bytes, std::size_t size) {
                return static_cast<long>(::read(descriptor, bytes, size));
            },
            name);
    }
    if (!standardInput) {
        ::close(descriptor);
    }
    return error;
}

std::optional<InputError> readEntryFile(const std::string& path, DataSet& data,
                                        const ReadOptions& options) {
    return readFileWith(path, [&](const ByteSource& source, const std::string& name) {
        return readEntries(source, name, data, options);
    });
}
