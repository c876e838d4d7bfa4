#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "MainWindowFixture.h"
#include "StatusTexts.h"

namespace {

// Whatever file of the profile's name exists counts as a profile: the window shows the
// levels that were read, not the defaults 7 and 10, and any non-zero enrolled byte counts
// as enrolled.
struct LoadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool enrolled;
    std::int32_t styleLevel;
    std::int32_t numericLevel;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<std::uint8_t> firstBytes(std::vector<std::uint8_t> bytes, std::size_t count) {
    bytes.resize(count);
    return bytes;
}

std::vector<std::uint8_t> withEnrolledByte(std::uint8_t value) {
    std::vector<std::uint8_t> bytes = MainWindowFixture::enrolledProfile("12345678", 28, 11);
    bytes[0] = value;
    return bytes;
}

class ProfileLoadTest : public MainWindowFixture, public testing::WithParamInterface<LoadCase> {};

TEST_P(ProfileLoadTest, TheWindowShowsWhatWasRead) {
    const LoadCase& c = GetParam();
    writeProfile(c.bytes);
    start();
    EXPECT_EQ(status(), c.enrolled ? kStartTest : kNoPin);
    EXPECT_EQ(form1->Button12->text(), c.enrolled ? "Start" : "Stop");
    EXPECT_EQ(form1->Edit1->text(), QString::number(c.styleLevel) + "%  +/- ");
    EXPECT_EQ(form1->Edit2->text(), QString::number(c.numericLevel) + "%  +/- ");
    EXPECT_EQ(form1->profileData().getStyleLevel(), c.styleLevel);
    EXPECT_EQ(form1->profileData().getNumericLevel(), c.numericLevel);
}

const std::vector<std::uint8_t> kWhole = MainWindowFixture::enrolledProfile("12345678", 28, 11);

INSTANTIATE_TEST_SUITE_P(
    Files, ProfileLoadTest,
    testing::Values(LoadCase{"Empty", {}, false, 0, 0},
                    LoadCase{"OnlyTheEnrolledByte", {1}, true, 0, 0},
                    LoadCase{"CutBeforeTheLevels", firstBytes(kWhole, 92), true, 0, 0},
                    LoadCase{"CutAfterTheStyleLevel", firstBytes(kWhole, 96), true, 28, 0},
                    LoadCase{"Whole", kWhole, true, 28, 11},
                    LoadCase{"EnrolledByteTwo", withEnrolledByte(2), true, 28, 11},
                    LoadCase{"EnrolledByteHigh", withEnrolledByte(0x80), true, 28, 11},
                    LoadCase{"EnrolledByteZero", withEnrolledByte(0), false, 28, 11}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

}  // namespace
