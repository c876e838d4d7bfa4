// The template file's text: read back exactly as written, and every kind of fault refused.

#include <gtest/gtest.h>

#include "TemplateFile.h"

namespace {

const std::array<std::uint32_t, 3> kEnrolment{7, 0, 4294967295U};

std::deque<EntryTimes> twoEntries() {
    EntryTimes withHolds{};
    withHolds.pressToPress = {0.1, 1.0 / 3.0, 0.2, 1e-9, 0.0, 12.5, 0.30000000000000004};
    withHolds.holds.emplace();
    withHolds.holds->fill(0.0795);
    EntryTimes without{};
    without.pressToPress.fill(0.25);
    return {withHolds, without};
}

TEST(TemplateFile, ReadsBackEveryTimeExactly) {
    const std::deque<EntryTimes> entries = twoEntries();
    const std::string text = encodeTemplate(kEnrolment, entries);
    EXPECT_TRUE(text.starts_with("tallowen rhythm template 1\nenrolment 7 0 4294967295\nentry "));
    const ReadTemplate read = decodeTemplate(text, kEnrolment);
    ASSERT_EQ(read.fault, "");
    ASSERT_EQ(read.entries.size(), 2U);
    for (std::size_t e = 0; e < 2; ++e) {
        EXPECT_EQ(read.entries[e].pressToPress, entries[e].pressToPress);
        EXPECT_EQ(read.entries[e].holds, entries[e].holds);
    }
}

struct FaultCase {
    const char* name;
    std::string text;
    const char* fault;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class TemplateFault : public testing::TestWithParam<FaultCase> {};

TEST_P(TemplateFault, IsRefusedWithItsReason) {
    EXPECT_EQ(decodeTemplate(GetParam().text, kEnrolment).fault, GetParam().fault);
}

const std::string kHead = "tallowen rhythm template 1\nenrolment 7 0 4294967295\n";
const std::string kEntry = "entry 0.1 0.1 0.1 0.1 0.1 0.1 0.1 -\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, TemplateFault,
    testing::Values(
        FaultCase{"Empty", "", "is damaged"},
        FaultCase{"NoTemplate", "subject,session,entry\n", "is damaged"},
        FaultCase{"AnotherVersion", "tallowen rhythm template 2\n" + kEntry,
                  "is of another version"},
        FaultCase{"AnotherEnrolment",
                  "tallowen rhythm template 1\nenrolment 7 0 1\n" + kEntry + kEntry,
                  "belongs to another enrolment"},
        FaultCase{"NoEnrolment", "tallowen rhythm template 1\n" + kEntry + kEntry, "is damaged"},
        FaultCase{"OneEntry", kHead + kEntry, "is damaged"},
        FaultCase{"CutShort", kHead + kEntry + kEntry.substr(0, 20), "is damaged"},
        FaultCase{"NoNewlineAtTheEnd", kHead + kEntry + kEntry.substr(0, kEntry.size() - 1),
                  "is damaged"},
        FaultCase{"NegativeTime", kHead + kEntry + "entry -0.1 0.1 0.1 0.1 0.1 0.1 0.1 -\n",
                  "is damaged"},
        FaultCase{"NotANumber", kHead + kEntry + "entry nan 0.1 0.1 0.1 0.1 0.1 0.1 -\n",
                  "is damaged"},
        FaultCase{"SevenHolds",
                  kHead + kEntry + "entry 0.1 0.1 0.1 0.1 0.1 0.1 0.1 1 1 1 1 1 1 1\n",
                  "is damaged"},
        FaultCase{"AFieldTooMany", kHead + kEntry + "entry 0.1 0.1 0.1 0.1 0.1 0.1 0.1 - 3\n",
                  "is damaged"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST(TemplateFile, NoFileIsNoTemplateAndAFolderCannotBeRead) {
    EXPECT_FALSE(readTemplateFile("/nonexistent/Profile.bin.rhythm", kEnrolment));
    const std::optional<ReadTemplate> folder = readTemplateFile("/", kEnrolment);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->fault, "cannot be read");
}

}  // namespace
