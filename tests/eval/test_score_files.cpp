// Score files of the three formats: what is read of each, the direction, the rows refused,
// and the systems of several files paired by subject.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EvalFixtures.h"
#include "ScoreFiles.h"
#include "ScoreRuns.h"

namespace {

ByteSource sourceOf(const std::string& text) {
    return [&text, offset = std::size_t{0}](char* bytes, std::size_t size) mutable {
        const std::size_t count = std::min(size, text.size() - offset);
        std::memcpy(bytes, text.data() + offset, count);
        offset += count;
        return static_cast<long>(count);
    };
}

// One system's scores of one subject, as "genuine | impostor".
std::string scoresText(const ClassScores& scores) {
    std::string text;
    for (const auto* list : {&scores.genuine, &scores.impostor}) {
        for (const double v : *list) {
            if (!text.empty() && text.back() != '|') {
                text += ' ';
            }
            text += std::to_string(v);
        }
        if (list == &scores.genuine) {
            text += '|';
        }
    }
    return text;
}

constexpr const char* kOwnHeader =
    "subject,enrolment,test_subject,test_session,test_entry,class,score,verdict,loose_score";

struct FormatCase {
    const char* name;
    std::string text;
    bool higherIsGenuine;
    ScoreFormat format;
    bool negated;
    std::vector<std::string> systems;
    std::vector<std::string> subjects;
    std::vector<std::vector<std::string>> scores;  // [system][subject], as scoresText
};

void PrintTo(const FormatCase& c, std::ostream* out) {
    *out << c.name;
}

class ScoreFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(ScoreFormats, AreReadWithLowerScoresGenuine) {
    const FormatCase& c = GetParam();
    ScoreFile file;
    const auto error = readScores(sourceOf(c.text), "f", c.higherIsGenuine, file);
    ASSERT_FALSE(error) << error->message();
    EXPECT_EQ(file.format, c.format);
    EXPECT_EQ(file.negated, c.negated);
    EXPECT_EQ(file.systems, c.systems);
    EXPECT_EQ(file.subjects, c.subjects);
    std::vector<std::vector<std::string>> scores;
    for (const auto& system : file.scores) {
        scores.emplace_back();
        for (const ClassScores& subject : system) {
            scores.back().push_back(scoresText(subject));
        }
    }
    EXPECT_EQ(scores, c.scores);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreFormats,
    testing::Values(FormatCase{"OwnScoresWithDetectorColumns",
                               "\xEF\xBB\xBF" + std::string(kOwnHeader) +
                                   ",manhattan,\"odd, name\"\n"
                                   "s2,1:1;1:2,s2,1,3,genuine,0.5,within,0.25,2,3\n"
                                   "s2,1:1;1:2,s1,1,1,impostor,inf,outwith_all,inf,4,-5e-1\n"
                                   "s1,1:1;1:2,s1,1,3,genuine,1.5,outwith_one,1,6,7\n",
                               false,
                               ScoreFormat::tallowen,
                               false,
                               {"keypad", "manhattan", "odd, name"},
                               {"s2", "s1"},
                               {{"0.500000|inf", "1.500000|"},
                                {"2.000000|4.000000", "6.000000|"},
                                {"3.000000|-0.500000", "7.000000|"}}},
                    FormatCase{"PlainLowerIsGenuine",
                               "subject,class,score\ns1,genuine,0.1\n\ns1,impostor,0.9\n",
                               false,
                               ScoreFormat::plain,
                               false,
                               {""},
                               {"s1"},
                               {{"0.100000|0.900000"}}},
                    FormatCase{"PlainHigherIsGenuineReadNegated",
                               "subject,class,score\r\ns1,genuine,0.9\r\ns1,impostor,0.1\r\n",
                               true,
                               ScoreFormat::plain,
                               true,
                               {""},
                               {"s1"},
                               {{"-0.900000|-0.100000"}}},
                    FormatCase{"BobIsHigherGenuineByItsFormat",
                               "s1 s1 t1 0.9\n\ns1\ts2  t2 0.2\ns2 s1 t3 0.3\n",
                               false,
                               ScoreFormat::bob,
                               true,
                               {""},
                               {"s1", "s2"},
                               {{"-0.900000|-0.200000", "|-0.300000"}}},
                    FormatCase{"BobWithTheOptionThatAgrees",
                               "s1 s1 t1 2\n",
                               true,
                               ScoreFormat::bob,
                               true,
                               {""},
                               {"s1"},
                               {{"-2.000000|"}}}));

struct BadFileCase {
    const char* name;
    std::string text;
    bool higherIsGenuine;
    std::string message;
};

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class BadScoreFiles : public testing::TestWithParam<BadFileCase> {};

TEST_P(BadScoreFiles, AreRefusedWithTheirLine) {
    const BadFileCase& c = GetParam();
    ScoreFile file;
    const auto error = readScores(sourceOf(c.text), "f.csv", c.higherIsGenuine, file);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), c.message);
}

const std::string kPlain = "subject,class,score\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScoreFiles,
    testing::Values(
        BadFileCase{"TooFewFields", kPlain + "s1,genuine\n", false,
                    "f.csv:2: 2 fields where the header has 3"},
        BadFileCase{"UnknownClass", kPlain + "s1,genuine,0.1\ns1,gen,0.1\n", false,
                    "f.csv:3: class must be genuine or impostor, not 'gen'"},
        BadFileCase{"TextForAScore", kPlain + "\ns1,genuine,abc\n", false,
                    "f.csv:3: score: not a number 'abc'"},
        BadFileCase{"NotANumber", kPlain + "s1,genuine,nan\n", false,
                    "f.csv:2: score: not a number 'nan'"},
        BadFileCase{
            "ADetectorColumnLeftEmpty",
            std::string(kOwnHeader) + ",manhattan\ns1,1:1;1:2,s1,1,3,genuine,0.5,within,0.2,\n",
            false, "f.csv:2: manhattan: not a number ''"},
        BadFileCase{"AnEmptySubject", kPlain + ",genuine,0.1\n", false,
                    "f.csv:2: empty subject name"},
        BadFileCase{"AnUnclosedQuote", kPlain + "\"s1,genuine,0.1\n", false,
                    "f.csv:2: a quoted field is never closed"},
        BadFileCase{"BobWithThreeFields", "s1 s1 t1 0.5\ns1 s2 0.5\n", false,
                    "f.csv:2: 3 fields where bob's format has 4 (claimed_id real_id test_label "
                    "score)"},
        BadFileCase{"BobWithABadScore", "s1 s1 t1 0.5\ns1 s2 t2 high\n", false,
                    "f.csv:2: score: not a number 'high'"},
        BadFileCase{"OwnScoresTheOtherWayRound",
                    std::string(kOwnHeader) + "\ns1,1:1;1:2,s1,1,3,genuine,0.5,within,0.2\n", true,
                    "f.csv: a tallowen-eval scores file has its lower scores genuine: "
                    "--higher-is-genuine is for subject,class,score files"},
        BadFileCase{"AHeaderAlone", kPlain, false, "f.csv: no scores"},
        BadFileCase{"NoKnownFormat", "subject,score\ns1,0.1\n", false,
                    "f.csv: not a score file: its first line is neither tallowen-eval's scores "
                    "header, subject,class,score, nor bob's claimed_id real_id test_label "
                    "score"}));

ScoreFile fileOf(const std::string& text) {
    ScoreFile file;
    const auto error = readScores(sourceOf(text), "f", false, file);
    EXPECT_FALSE(error) << error->message();
    return file;
}

// Each system of several files is a run over the first file's subjects, in its order, named
// after its file; a file that scores other subjects cannot be paired.
TEST(ScoreRuns, PairTheSystemsOfSeveralFilesBySubject) {
    const std::vector<ScoreFile> files = {
        fileOf(std::string(kOwnHeader) + ",manhattan\n"
                                         "s2,1:1;1:2,s2,1,3,genuine,0.5,within,0.2,3\n"
                                         "s1,1:1;1:2,s1,1,3,impostor,0.5,within,0.2,1\n"
                                         "s1,1:1;1:2,s1,1,3,genuine,0.7,within,0.2,2\n"),
        fileOf(kPlain + "s1,impostor,9\ns1,impostor,8\ns2,genuine,7\n")};
    const ScoreRuns runs = scoreRunsOf(files, {"own.csv", "p.csv"});
    ASSERT_EQ(runs.fault, "");
    EXPECT_EQ(runs.subjects, (std::vector<std::string>{"s2", "s1"}));
    ASSERT_EQ(runs.runs.size(), 3u);
    EXPECT_EQ(runs.runs[0].name, "own.csv:keypad");
    EXPECT_EQ(runs.runs[1].name, "own.csv:manhattan");
    EXPECT_EQ(runs.runs[2].name, "p.csv");
    EXPECT_EQ(listOf(runs.runs[1].subjects[1].genuine), std::vector<double>{2});
    EXPECT_EQ(listOf(runs.runs[2].subjects[0].genuine), std::vector<double>{7});
    EXPECT_EQ(listOf(runs.runs[2].subjects[1].impostor), (std::vector<double>{8, 9}));  // sorted

    const std::vector<ScoreFile> one = {files[1]};
    EXPECT_EQ(scoreRunsOf(one, {"p.csv"}).runs[0].name, "p.csv");
    const std::vector<ScoreFile> apart = {files[1],
                                          fileOf(kPlain + "s1,genuine,1\ns3,genuine,1\n")};
    EXPECT_EQ(scoreRunsOf(apart, {"p.csv", "q.csv"}).fault,
              "q.csv: has subject 's3', which p.csv has not; every file must score the same "
              "subjects");
    const std::vector<ScoreFile> fewer = {files[1], fileOf(kPlain + "s1,genuine,1\n")};
    EXPECT_EQ(scoreRunsOf(fewer, {"p.csv", "q.csv"}).fault,
              "q.csv: lacks subjects that p.csv has; every file must score the same subjects");
}

}  // namespace
