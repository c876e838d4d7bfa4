#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "ProfileRecord.h"

namespace {

ProfileRecord sampleRecord() {
    ProfileRecord record{};
    record.pinSet = 1;
    std::copy_n("31415926", 8, record.pin);
    for (std::uint32_t i = 0; i < 10; ++i) {
        record.profileTimes[i] = 10 + i;
        record.profileIntervals[i] = 100 + i;
    }
    record.profileTimes[0] = 0x04030201u;
    record.profileIntervals[9] = 0x80000000u;
    record.styleLevel = -2;
    record.numericLevel = -2147483647 - 1;
    return record;
}

// The same record laid out by hand, byte by byte.
ProfileBytes sampleBytes() {
    ProfileBytes bytes{};
    const auto put = [&bytes](std::size_t offset, std::initializer_list<std::uint8_t> values) {
        std::copy(values.begin(), values.end(), bytes.begin() + static_cast<long>(offset));
    };
    put(0, {1});
    put(1, {'3', '1', '4', '1', '5', '9', '2', '6'});
    put(12, {0x01, 0x02, 0x03, 0x04});
    for (std::uint8_t i = 1; i < 10; ++i) {
        put(12 + 4u * i, {static_cast<std::uint8_t>(10 + i), 0, 0, 0});
        put(52 + 4u * (i - 1), {static_cast<std::uint8_t>(99 + i), 0, 0, 0});
    }
    put(88, {0x00, 0x00, 0x00, 0x80});
    put(92, {0xFE, 0xFF, 0xFF, 0xFF});
    put(96, {0x00, 0x00, 0x00, 0x80});
    return bytes;
}

void expectSameRecord(const ProfileRecord& actual, const ProfileRecord& expected) {
    EXPECT_EQ(actual.pinSet, expected.pinSet);
    EXPECT_TRUE(std::equal(actual.pin, actual.pin + 8, expected.pin));
    EXPECT_TRUE(std::equal(actual.profileTimes, actual.profileTimes + 10, expected.profileTimes));
    EXPECT_TRUE(std::equal(actual.profileIntervals, actual.profileIntervals + 10,
                           expected.profileIntervals));
    EXPECT_EQ(actual.styleLevel, expected.styleLevel);
    EXPECT_EQ(actual.numericLevel, expected.numericLevel);
}

TEST(ProfileRecord, EncodesLittleEndianAtTheFixedOffsets) {
    EXPECT_EQ(encodeProfile(sampleRecord()), sampleBytes());
}

TEST(ProfileRecord, DecodesAFullImage) {
    ProfileRecord record{};
    const ProfileBytes bytes = sampleBytes();
    decodeProfile(bytes.data(), bytes.size(), record);
    expectSameRecord(record, sampleRecord());
}

// A short read replaces only the start of the record; an integer that the data stops inside
// takes the bytes read as its low-order bytes and keeps the rest.
TEST(ProfileRecord, ShortDataOverlaysTheStartOfTheRecord) {
    ProfileRecord before{};
    std::fill_n(before.pin, 8, '9');
    std::fill_n(before.profileTimes, 10, 0xAAAAAAAAu);
    before.styleLevel = 0x11223344;
    before.numericLevel = 7;
    const ProfileRecord source = sampleRecord();
    const ProfileBytes bytes = sampleBytes();

    const struct {
        std::size_t count;
        void (*expect)(ProfileRecord&, const ProfileRecord&);
    } cases[] = {
        {0, [](ProfileRecord&, const ProfileRecord&) {}},
        {40,
         [](ProfileRecord& r, const ProfileRecord& s) {
             r.pinSet = s.pinSet;
             std::copy_n(s.pin, 8, r.pin);
             std::copy_n(s.profileTimes, 7, r.profileTimes);
         }},
        {94,
         [](ProfileRecord& r, const ProfileRecord& s) {
             r = s;
             r.styleLevel = 0x1122FFFE;  // low bytes FE FF read, high bytes 22 11 kept
             r.numericLevel = 7;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ProfileRecord expected = before;
        c.expect(expected, source);
        ProfileRecord record = before;
        decodeProfile(bytes.data(), c.count, record);
        expectSameRecord(record, expected);
    }
}

}  // namespace
