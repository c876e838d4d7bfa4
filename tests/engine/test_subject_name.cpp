#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "SubjectName.h"

namespace {

struct NameCase {
    const char* label;
    std::string name;
    // A part of the reason, or empty where the name keeps the rule.
    std::string fault;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.label;
}

class Rule : public testing::TestWithParam<NameCase> {};

TEST_P(Rule, TellsWhyANameIsRefusedOrNothing) {
    const auto fault = subjectNameFault(GetParam().name);
    if (GetParam().fault.empty()) {
        EXPECT_FALSE(fault) << *fault;
    } else {
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find(GetParam().fault), std::string::npos) << *fault;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SubjectName, Rule,
    testing::Values(
        NameCase{"Plain", "s002", ""}, NameCase{"InnerBlank", "bob smith", ""},
        NameCase{"CommaAndQuote", "a,\"b\"", ""}, NameCase{"TwoByteLetter", "J\xc3\xb8rgen", ""},
        NameCase{"FourByteSign", "\xf0\x9f\x98\x80", ""}, NameCase{"Empty", "", "empty"},
        NameCase{"OnlyABlank", " ", "blank"}, NameCase{"TrailingBlank", "bob ", "blank"},
        NameCase{"LeadingTab", "\tbob", "control character U+0009"},
        NameCase{"Nul", std::string("a\0b", 3), "control character U+0000"},
        NameCase{"Delete", "a\x7f", "control character U+007F"},
        NameCase{"C1Control", "a\xc2\x85", "control character U+0085"},
        NameCase{"LoneContinuation", "a\x80", "UTF-8 (at byte 2)"},
        NameCase{"CutSequence", "a\xc3", "UTF-8"}, NameCase{"OverlongSlash", "\xc0\xaf", "UTF-8"},
        NameCase{"Surrogate", "\xed\xa0\x80", "UTF-8"},
        NameCase{"BeyondUnicode", "\xf4\x90\x80\x80", "UTF-8"}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.label; });

}  // namespace
