#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "MemorySize.h"

// Sizes of memory as --max-memory reads them and the messages print them.

namespace {

constexpr std::uint64_t kKiB = 1024;

struct SizeCase {
    const char* name;
    const char* text;
    std::optional<std::uint64_t> bytes;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class MemorySizes : public testing::TestWithParam<SizeCase> {};

TEST_P(MemorySizes, AreReadInBinaryUnits) {
    EXPECT_EQ(memorySize(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemorySizes,
    testing::Values(SizeCase{"bytes", "100", 100}, SizeCase{"bytes with B", "100B", 100},
                    SizeCase{"kibibytes", "2K", 2 * kKiB}, SizeCase{"KB", "2KB", 2 * kKiB},
                    SizeCase{"mebibytes in lower case", "512m", 512 * kKiB* kKiB},
                    SizeCase{"GiB after a space", " 4 GiB ", 4 * kKiB* kKiB* kKiB},
                    SizeCase{"a fraction of a unit", "1.5T", 3 * kKiB* kKiB* kKiB* kKiB / 2},
                    SizeCase{"a fraction below one", ".5K", 512},
                    SizeCase{"a fraction of a byte rounded down", "1.9", 1},
                    SizeCase{"empty", "", std::nullopt},
                    SizeCase{"an unknown unit", "4X", std::nullopt},
                    SizeCase{"a unit alone", "G", std::nullopt},
                    SizeCase{"a unit with more after it", "4GX", std::nullopt},
                    SizeCase{"negative", "-1G", std::nullopt},
                    SizeCase{"an exponent", "1e3", std::nullopt},
                    SizeCase{"beyond 2^64 - 1", "16777216T", std::nullopt}));

TEST(MemorySizeText, GivesOneDecimalInTheLargestUnitFilled) {
    EXPECT_EQ(memorySizeText(900), "900 bytes");
    EXPECT_EQ(memorySizeText(1536), "1.5 KiB");
    EXPECT_EQ(memorySizeText(32 * kKiB * kKiB), "32.0 MiB");
    EXPECT_EQ(memorySizeText(7'838'315'315), "7.3 GiB");
    EXPECT_EQ(memorySizeText(5 * kKiB * kKiB * kKiB * kKiB * kKiB), "5120.0 TiB");
}

}  // namespace
