// The rhythm check's columns in the record file: written where a file begun with the check on
// has them, a test's score and decision, and never added to a file of another layout.

#include <gtest/gtest.h>

#include "EntryRecorder.h"
#include "ScratchFiles.h"

namespace {

constexpr std::array<std::int64_t, 8> kMoments{0,       200'000,   400'000,   600'000,
                                               800'000, 1'000'000, 1'200'000, 1'400'000};
const std::string kLatencies = "200,200,200,200,200,200,200";

std::string textOf(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

struct RhythmFileCase {
    const char* name;
    std::string existing;  // the file's content before; empty: no file
    bool withRhythm;       // --verifier is on
    std::string expected;  // after an enrolment and a test scored 0.1 and accepted
};

void PrintTo(const RhythmFileCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordedRhythm : public testing::TestWithParam<RhythmFileCase> {};

TEST_P(RecordedRhythm, FollowsTheFilesOwnColumns) {
    ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "mine.csv";
    if (!GetParam().existing.empty()) {
        writeBytes(file, {GetParam().existing.begin(), GetParam().existing.end()});
    }
    std::string refusal;
    const auto recorder = EntryRecorder::open(
        file, "ann", refusal, EntryRecorder::IfMissing::create, GetParam().withRhythm);
    ASSERT_NE(recorder, nullptr) << refusal;
    const ClosedEntry set{EntryKind::set, kMoments};
    const ClosedEntry verify{EntryKind::verify, kMoments};
    const ClosedEntry test{EntryKind::test, kMoments, StoredLevels{5, 4}, RhythmRecord{0.1, true}};
    ASSERT_FALSE(recorder->append({set, verify}));
    ASSERT_FALSE(recorder->append({test}));
    EXPECT_EQ(textOf(file), GetParam().expected);
}

const std::string kPlain = std::string(EntryRecorder::kHeader) + "\n";
const std::string kRhythm =
    std::string(EntryRecorder::kHeader) + EntryRecorder::kRhythmColumns + "\n";
// The entries have no strokes: their 8 holds are empty.
const std::string kNoHolds = ",,,,,,,,";
const std::string kPlainRows = "ann,1,1," + kLatencies + ",set,," + kNoHolds + "\nann,1,2," +
                               kLatencies + ",verify,," + kNoHolds + "\nann,1,3," + kLatencies +
                               ",test,5,4" + kNoHolds + "\n";
const std::string kRhythmRows = "ann,1,1," + kLatencies + ",set,," + kNoHolds + ",,\nann,1,2," +
                                kLatencies + ",verify,," + kNoHolds + ",,\nann,1,3," + kLatencies +
                                ",test,5,4" + kNoHolds + ",0.1,accepted\n";

INSTANTIATE_TEST_SUITE_P(
    Files, RecordedRhythm,
    testing::Values(RhythmFileCase{"NewFileWithTheCheck", "", true, kRhythm + kRhythmRows},
                    // Without --verifier the file is the classic program's, byte for byte.
                    RhythmFileCase{"NewFileWithout", "", false, kPlain + kPlainRows},
                    RhythmFileCase{"PlainFileKeepsItsColumns", kPlain, true, kPlain + kPlainRows},
                    RhythmFileCase{"RhythmFileKeepsItsColumns", kRhythm, false,
                                   kRhythm + kRhythmRows}),
    [](const testing::TestParamInfo<RhythmFileCase>& info) { return info.param.name; });

}  // namespace
