#pragma once

// Scores that other systems, or an earlier run, gave their tests: read so that the
// evaluation's measures can be taken of them without the entries.

#include <optional>
#include <string>
#include <vector>

#include "CsvReader.h"

enum class ScoreFormat {
    // tallowen-eval's own --scores CSV: its header begins subject,enrolment,test_subject,
    // test_session,test_entry,class,score,verdict,loose_score. Its systems are the keypad's
    // rule, by `score`, and each further column, by its name; a lower score is genuine. A
    // further column is empty where its detector had no features of the test's entry (no
    // holds): that system has no score for the test.
    tallowen,
    // bob.measure's 4-column text: claimed_id real_id test_label score, split by blanks, no
    // header. The test is genuine where the two ids are the same; a higher score is genuine.
    bob,
    // A CSV with the header subject,class,score; class is genuine or impostor. A lower score
    // is genuine unless --higher-is-genuine.
    plain,
};

// One subject's scores of one system, in the file's order, lower meaning genuine.
struct ClassScores {
    std::vector<double> genuine;
    std::vector<double> impostor;
};

struct ScoreFile {
    ScoreFormat format;
    // The scores were read negated, so that a lower one is genuine throughout.
    bool negated;
    std::vector<std::string> systems;   // the tallowen format's column names; else one, ""
    std::vector<std::string> subjects;  // in the order they first appear
    std::vector<std::vector<ClassScores>> scores;  // [system][subject]
};

// The format is known by the first line that is not blank. `higherIsGenuine` (the command
// line's --higher-is-genuine) gives the direction of a plain file, agrees with a bob file, and
// is refused for the tallowen format, whose scores are lower for genuine. A row is refused,
// with its line, where its fields are not the format's count, a subject's name breaks the
// rule of names, a class is neither genuine nor impostor, or a score is not a number (NaN
// included; inf and -inf are numbers). A file with no row is refused.
std::optional<InputError> readScores(const ByteSource& source, const std::string& fileName,
                                     bool higherIsGenuine, ScoreFile& file);
// The file at `path` ("-" the standard input), as readFileWith reads it.
std::optional<InputError> readScoreFile(const std::string& path, bool higherIsGenuine,
                                        ScoreFile& file);

// "tallowen-eval scores", "bob 4-column" or "subject,class,score", for the reports.
const char* scoreFormatName(ScoreFormat format);
