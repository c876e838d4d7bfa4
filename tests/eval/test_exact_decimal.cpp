#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ExactDecimal.h"
#include "Replay.h"

namespace {

struct ReadingCase {
    const char* text;
    int unitExponent;
    std::int64_t picoseconds;  // when read
    const char* reason;        // nullptr when read
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << "'" << c.text << "' at 10^" << c.unitExponent;
}

class LatencyReading : public testing::TestWithParam<ReadingCase> {};

TEST_P(LatencyReading, IsExactOrSaysWhy) {
    const ReadingCase& c = GetParam();
    const DecimalReading reading = readLatency(c.text, c.unitExponent);
    if (c.reason == nullptr) {
        ASSERT_TRUE(reading.ok) << reading.reason;
        EXPECT_EQ(reading.picoseconds, c.picoseconds);
    } else {
        EXPECT_FALSE(reading.ok);
        EXPECT_EQ(reading.reason, std::string(c.reason) + " '" + c.text + "'");
    }
}

constexpr int kS = kSecondsToPicoseconds;
constexpr int kMs = kMillisecondsToPicoseconds;

INSTANTIATE_TEST_SUITE_P(
    Cases, LatencyReading,
    testing::Values(ReadingCase{"0.1491", kS, 149'100'000'000, nullptr},
                    ReadingCase{"149.1", kMs, 149'100'000'000, nullptr},
                    ReadingCase{"0.0794649124", kS, 79'464'912'400, nullptr},
                    ReadingCase{"1.491e-1", kS, 149'100'000'000, nullptr},
                    ReadingCase{"1491E-4", kS, 149'100'000'000, nullptr},
                    ReadingCase{".5", kMs, 500'000'000, nullptr},
                    ReadingCase{"7.", kMs, 7'000'000'000, nullptr},
                    ReadingCase{"+12", kMs, 12'000'000'000, nullptr},
                    ReadingCase{"0", kS, 0, nullptr}, ReadingCase{"-0.000", kS, 0, nullptr},
                    // Zeros beyond a picosecond lose nothing.
                    ReadingCase{"0.375000000000000000", kS, 375'000'000'000, nullptr},
                    ReadingCase{"3600", kS, kMaxLatencyPs, nullptr},
                    // Zeros inside the digits count, and leading ones do not, however many.
                    ReadingCase{"100.0500", kMs, 100'050'000'000, nullptr},
                    ReadingCase{"0.00000000000000000000000012e26", kS, 12'000'000'000'000, nullptr},
                    ReadingCase{"1000000000000000000000e-21", kS, 1'000'000'000'000, nullptr},
                    // Digits below a picosecond round to the nearest, a half up: the full
                    // precision of binary floats as Python, pandas and numpy print them.
                    ReadingCase{"149.10000000000002", kMs, 149'100'000'000, nullptr},
                    ReadingCase{"0.5281128883999999", kS, 528'112'888'400, nullptr},
                    ReadingCase{"0.12345678901234567890", kS, 123'456'789'012, nullptr},
                    ReadingCase{"0.0000000000005", kS, 1, nullptr},
                    ReadingCase{"0.00000000000049999", kS, 0, nullptr},
                    ReadingCase{"1.4999999999999999e-12", kS, 1, nullptr},
                    ReadingCase{"1e-100000000", kS, 0, nullptr},
                    ReadingCase{"3600.0000000000004", kS, kMaxLatencyPs, nullptr},
                    ReadingCase{"3600.0000000000005", kS, 0, "latency above 3600 s"},
                    ReadingCase{"12345678901234567890", kMs, 0, "latency above 3600 s"},
                    ReadingCase{"-0.0000000000001", kS, 0, "negative latency"},
                    ReadingCase{"3600.000000000001", kS, 0, "latency above 3600 s"},
                    ReadingCase{"1e30", kMs, 0, "latency above 3600 s"},
                    ReadingCase{"1e99999999999", kMs, 0, "latency above 3600 s"},
                    ReadingCase{"-0.1", kS, 0, "negative latency"},
                    ReadingCase{"nan", kS, 0, "non-finite latency"},
                    ReadingCase{"-Infinity", kS, 0, "non-finite latency"},
                    ReadingCase{"", kS, 0, "not a number"}, ReadingCase{".", kS, 0, "not a number"},
                    ReadingCase{"1.2.3", kS, 0, "not a number"},
                    ReadingCase{"12ms", kMs, 0, "not a number"},
                    ReadingCase{"1e", kS, 0, "not a number"},
                    ReadingCase{"0x10", kS, 0, "not a number"}));

// 0.1491 s + 0.2259 s is 375 ms, 24 periods exactly; the seventh key's time, 875 ms, is 56
// periods exactly, where a sum of the same latencies in binary floating point falls a hair
// short and lands in period 55. On a boundary a key belongs to the later period.
TEST(PressTicks, ASumOnAPeriodBoundaryBelongsToTheLaterPeriod) {
    const char* latencies[kLatencyCount] = {"0.1491", "0.2259", "0.1031",        "0.2482",
                                            "0.087",  "0.0617", "0.000000000001"};
    RecordedEntry entry{};
    double binarySum = 0.0;
    for (int k = 0; k < kLatencyCount; ++k) {
        entry.latencyPs[k] = readLatency(latencies[k], kSecondsToPicoseconds).picoseconds;
        binarySum += k < 6 ? std::stod(latencies[k]) : 0.0;
    }
    ASSERT_LT(binarySum, 0.875);
    EXPECT_EQ(pressTicks(entry, kKeypadTickPs), (PressTicks{0, 9, 24, 30, 46, 52, 56, 56}));
    // On a 1 ms clock: whole milliseconds, the last key one picosecond past the 875th.
    EXPECT_EQ(pressTicks(entry, 1'000'000'000), (PressTicks{0, 149, 375, 478, 726, 813, 875, 875}));
}

}  // namespace
