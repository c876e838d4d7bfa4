#include "ExactDecimal.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// The highest place, in picoseconds, whose digits are summed: nine of each place up to
// 10^18 stay below 10^19, within an unsigned 64-bit integer, and a digit above it is far
// beyond the bound (3600 s is 3.6 x 10^15 ps).
constexpr int kMostPlaces = 18;

constexpr std::array<std::uint64_t, kMostPlaces + 1> kPowersOfTen = [] {
    std::array<std::uint64_t, kMostPlaces + 1> powers{};
    powers[0] = 1;
    for (std::size_t p = 1; p < powers.size(); ++p) {
        powers[p] = powers[p - 1] * 10;
    }
    return powers;
}();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

DecimalReading failure(std::string reason, std::string_view text) {
    return {false, 0, std::move(reason) + " '" + std::string(text) + "'"};
}

}  // namespace

DecimalReading readLatency(std::string_view text, int unitExponent) {
    std::string_view rest = text;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (equalsIgnoringCase(rest, "inf") || equalsIgnoringCase(rest, "infinity") ||
        equalsIgnoringCase(rest, "nan")) {
        return failure("non-finite latency", text);
    }

    // The digits, with the point somewhere among them, then the written exponent.
    std::size_t digits = 0;
    std::size_t beforePoint = 0;
    bool sawPoint = false;
    std::size_t i = 0;
    for (; i < rest.size() && (isDigit(rest[i]) || (rest[i] == '.' && !sawPoint)); ++i) {
        if (rest[i] == '.') {
            sawPoint = true;
            beforePoint = digits;
        } else {
            ++digits;
        }
    }
    const std::string_view mantissa = rest.substr(0, i);
    if (!sawPoint) {
        beforePoint = digits;
    }
    if (digits == 0) {
        return failure("not a number", text);
    }
    long long exponent = unitExponent;
    if (i < rest.size()) {
        if (rest[i] != 'e' && rest[i] != 'E') {
            return failure("not a number", text);
        }
        ++i;
        bool negativeExponent = false;
        if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) {
            negativeExponent = rest[i] == '-';
            ++i;
        }
        if (i == rest.size()) {
            return failure("not a number", text);
        }
        long long written = 0;
        for (; i < rest.size(); ++i) {
            if (!isDigit(rest[i])) {
                return failure("not a number", text);
            }
            // Beyond this every digit lies far above the bound or far below a picosecond.
            written = std::min(written * 10 + (rest[i] - '0'), 100000LL);
        }
        exponent += negativeExponent ? -written : written;
    }

    // Each digit's place in picoseconds: those at 1 ps and above are summed exactly, the
    // first below decides the rounding to the nearest picosecond (a half rounds up), and the
    // rest cannot change it. So 149.10000000000002 ms, as Python prints 0.1491 s in
    // milliseconds, is 149,100,000,000 ps.
    unsigned long long value = 0;
    bool anyNonZero = false;
    bool roundUp = false;
    long long place = static_cast<long long>(beforePoint) - 1 + exponent;
    for (const char c : mantissa) {
        if (c == '.') {
            continue;
        }
        const auto digit = static_cast<unsigned>(c - '0');
        anyNonZero = anyNonZero || digit != 0;
        if (digit != 0 && place > kMostPlaces) {
            return failure("latency above 3600 s", text);
        }
        if (place >= 0 && digit != 0) {
            value += digit * kPowersOfTen[static_cast<std::size_t>(place)];
        } else if (place == -1) {
            roundUp = digit >= 5;
        }
        --place;
    }
    if (!anyNonZero) {
        return {true, 0, {}};
    }
    if (negative) {
        return failure("negative latency", text);
    }
    value += roundUp ? 1 : 0;
    if (value > static_cast<unsigned long long>(kMaxLatencyPs)) {
        return failure("latency above 3600 s", text);
    }
    return {true, static_cast<std::int64_t>(value), {}};
}
