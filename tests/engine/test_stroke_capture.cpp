#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "StrokeCapture.h"

namespace {

constexpr std::int64_t kWaitUs = 1'000'000;

// One input of a case, at `ms`: 'd' a key press that gives the entry its next digit, 'u' a
// key release, 'r' a key's repeated press that gives a digit, 'R' one that gives none, 'b' a
// mouse button press, 'c' its release, which clicks the next digit, 'n' a digit that no
// input gave, 'l' the keyboard lost, 'w' the wait's end.
struct Step {
    char what;
    std::uint64_t id;
    std::int64_t ms;
};

struct StrokeCase {
    const char* name;
    std::vector<Step> steps;
    // The press and release of each key in ms, or none.
    std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> strokes;
};

void PrintTo(const StrokeCase& c, std::ostream* out) {
    *out << c.name;
}

// Keys 1 to 8 pressed 200 ms apart from 0 ms, each held `holdMs`, one after the other.
std::vector<Step> typed(std::int64_t holdMs) {
    std::vector<Step> steps;
    for (std::uint64_t key = 0; key < 8; ++key) {
        const std::int64_t at = static_cast<std::int64_t>(key) * 200;
        steps.push_back({'d', 10 + key, at});
        steps.push_back({'u', 10 + key, at + holdMs});
    }
    return steps;
}

std::vector<std::pair<std::int64_t, std::int64_t>> typedStrokes(std::int64_t holdMs) {
    std::vector<std::pair<std::int64_t, std::int64_t>> strokes;
    for (std::int64_t key = 0; key < 8; ++key) {
        strokes.emplace_back(key * 200, key * 200 + holdMs);
    }
    return strokes;
}

std::vector<Step> with(std::vector<Step> steps, std::size_t at, const std::vector<Step>& more) {
    steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(at), more.begin(), more.end());
    return steps;
}

// Rollover: each key comes up 50 ms after the next one went down; the last 90 ms after it.
std::vector<Step> rolledOver() {
    std::vector<Step> steps{{'d', 10, 0}};
    for (std::uint64_t key = 1; key < 8; ++key) {
        const std::int64_t at = static_cast<std::int64_t>(key) * 200;
        steps.push_back({'d', 10 + key, at});
        steps.push_back({'u', 10 + key - 1, at + 50});
    }
    steps.push_back({'u', 17, 1490});
    return steps;
}

std::vector<std::pair<std::int64_t, std::int64_t>> rolledOverStrokes() {
    std::vector<std::pair<std::int64_t, std::int64_t>> strokes;
    for (std::int64_t key = 0; key < 7; ++key) {
        strokes.emplace_back(key * 200, key * 200 + 250);
    }
    strokes.emplace_back(1400, 1490);
    return strokes;
}

// The 8th key's release `afterMs` after its press, which closed the entry.
std::vector<Step> lastReleasedAfter(std::int64_t afterMs) {
    std::vector<Step> steps = typed(80);
    steps.back().ms = 1400 + afterMs;
    return steps;
}

const StrokeCase kStrokeCases[] = {
    {"Ordinary", typed(80), typedStrokes(80)},
    {"ReleasedInThePressesMillisecond", typed(0), typedStrokes(0)},
    {"Rollover", rolledOver(), rolledOverStrokes()},
    {"TheSameKeyTwice",
     {{'d', 5, 0},
      {'u', 5, 70},
      {'d', 5, 200},
      {'u', 5, 260},
      {'d', 6, 400},
      {'u', 6, 480},
      {'d', 5, 600},
      {'u', 5, 690},
      {'d', 6, 800},
      {'u', 6, 880},
      {'d', 5, 1000},
      {'u', 5, 1090},
      {'d', 6, 1200},
      {'u', 6, 1280},
      {'d', 5, 1400},
      {'u', 5, 1490}},
     std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 70},
                                                        {200, 260},
                                                        {400, 480},
                                                        {600, 690},
                                                        {800, 880},
                                                        {1000, 1090},
                                                        {1200, 1280},
                                                        {1400, 1490}}},
    {"TheLastReleaseAtTheWaitsEnd", lastReleasedAfter(1000),
     [] {
         auto strokes = typedStrokes(80);
         strokes.back().second = 2400;
         return strokes;
     }()},
    {"TheLastReleaseAfterTheWait", lastReleasedAfter(1001), std::nullopt},
    {"TheWaitRunsOutBeforeTheLastRelease", with(lastReleasedAfter(1200), 15, {{'w', 0, 2400}}),
     std::nullopt},
    {"AClickedDigit", with(typed(80), 4, {{'b', 99, 410}, {'c', 99, 530}}),
     [] {
         auto strokes = typedStrokes(80);
         strokes.insert(strokes.begin() + 2, {410, 530});
         strokes.pop_back();
         return strokes;
     }()},
    {"ARepeatThatTypesADigit",
     [] {
         // The 2nd key, held, repeats in place of the 3rd.
         std::vector<Step> steps = typed(80);
         steps[3].ms = 450;
         steps[4] = {'r', 11, 400};
         steps.erase(steps.begin() + 5);
         return steps;
     }(),
     std::nullopt},
    {"ARepeatOfTheLastKeyAfterTheClosing", with(typed(80), 15, {{'R', 17, 1900}}), std::nullopt},
    {"ARepeatOfAKeyOfAnotherEntry", with(typed(80), 15, {{'R', 42, 1450}}), typedStrokes(80)},
    {"TheKeyboardLostWhileAKeyIsDown", with(typed(80), 5, {{'l', 0, 450}}), std::nullopt},
    {"TheKeyboardLostBetweenKeys", with(typed(80), 6, {{'l', 0, 550}}), typedStrokes(80)},
    {"ADigitFromNoInput", with(typed(80), 4, {{'n', 0, 0}}), std::nullopt},
};

class StrokeCases : public testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeCases, GiveEachKeysMomentsOrNone) {
    StrokeCapture capture;
    const StrokeCapture::Ticket entry = capture.open();
    std::size_t taken = 0;
    const auto take = [&](std::int64_t ms) {
        capture.digitTaken(entry, taken++);
        if (taken == 8) {
            capture.close(entry, ms * 1000 + kWaitUs);
        }
    };
    const auto input = [&](const Step& step, InputStroke::Device device, bool down, bool autoRepeat,
                           bool digit) {
        capture.inputBegins({device, step.id, down, autoRepeat, step.ms * 1000});
        if (digit) {
            take(step.ms);
        }
        capture.inputEnds();
    };
    for (const Step& step : GetParam().steps) {
        using Device = InputStroke::Device;
        switch (step.what) {
            case 'd':
                input(step, Device::key, true, false, true);
                break;
            case 'u':
                input(step, Device::key, false, false, false);
                break;
            case 'r':
                input(step, Device::key, true, true, true);
                break;
            case 'R':
                input(step, Device::key, true, true, false);
                break;
            case 'b':
                input(step, Device::button, true, false, false);
                break;
            case 'c':
                input(step, Device::button, false, false, true);
                break;
            case 'n':
                take(step.ms);
                break;
            case 'l':
                capture.keyboardLost();
                break;
            case 'w':
                capture.expireUntil(step.ms * 1000);
                break;
        }
    }
    capture.expireUntil(INT64_C(1) << 62);
    ASSERT_TRUE(capture.settled(entry));
    const std::optional<KeyStrokes> strokes = capture.strokesOf(entry);
    ASSERT_EQ(strokes.has_value(), GetParam().strokes.has_value());
    if (!strokes) {
        return;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> moments;
    for (std::size_t key = 0; key < 8; ++key) {
        moments.emplace_back(strokes->pressUs[key] / 1000, strokes->releaseUs[key] / 1000);
    }
    EXPECT_EQ(moments, *GetParam().strokes);
}

INSTANTIATE_TEST_SUITE_P(Capture, StrokeCases, testing::ValuesIn(kStrokeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An entry is settled, and goes on, as soon as its last release is heard, not at the wait's
// end; until then the wait's end is the next deadline.
TEST(StrokeCapture, AnEntryIsSettledByItsLastReleaseOrByTheWaitsEnd) {
    StrokeCapture capture;
    const StrokeCapture::Ticket first = capture.open();
    for (std::size_t key = 0; key < 8; ++key) {
        const auto pressUs = static_cast<std::int64_t>(100'000 * (1 + key));
        capture.inputBegins({InputStroke::Device::key, key, true, false, pressUs});
        capture.digitTaken(first, key);
        capture.inputEnds();
        if (key < 7) {
            capture.inputBegins({InputStroke::Device::key, key, false, false, pressUs + 50'000});
            capture.inputEnds();
        }
    }
    capture.close(first, 800'000 + kWaitUs);
    const StrokeCapture::Ticket second = capture.open();
    capture.close(second, 900'000 + kWaitUs);  // took no digit here: it has no holds
    EXPECT_FALSE(capture.settled(first));
    EXPECT_EQ(capture.nextDeadlineUs(), 1'800'000);
    capture.inputBegins({InputStroke::Device::key, 7, false, false, 950'000});
    capture.inputEnds();
    EXPECT_TRUE(capture.settled(first));
    EXPECT_TRUE(capture.strokesOf(first));
    EXPECT_TRUE(capture.settled(second));
    EXPECT_FALSE(capture.strokesOf(second));
    EXPECT_EQ(capture.nextDeadlineUs(), std::nullopt);
}

}  // namespace
