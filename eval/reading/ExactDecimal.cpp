#include "ExactDecimal.h"

#include <algorithm>
#include <cctype>

namespace {

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Below 10^19, the most that an unsigned 64-bit integer holds in whole decimal digits.
constexpr std::size_t kMostDigits = 19;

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

    // The significant digits (the first 19 of them as a number, which is all a latency can
    // have), and the power of ten by which they are scaled. Zeros after the last non-zero
    // digit are held back: trailing, they move into the exponent, so that
    // "0.37500000000000000" is as exact as "0.375".
    unsigned long long mantissa = 0;
    std::size_t significant = 0;
    std::size_t heldZeros = 0;
    const auto take = [&](unsigned digit) {
        if (++significant <= kMostDigits) {
            mantissa = mantissa * 10 + digit;
        }
    };
    long long exponent = unitExponent;
    bool sawDigit = false;
    bool sawPoint = false;
    std::size_t i = 0;
    for (; i < rest.size(); ++i) {
        const char c = rest[i];
        if (isDigit(c)) {
            sawDigit = true;
            if (sawPoint) {
                --exponent;
            }
            if (c == '0') {
                heldZeros += significant > 0 ? 1 : 0;
                continue;
            }
            for (; heldZeros > 0; --heldZeros) {
                take(0);
            }
            take(static_cast<unsigned>(c - '0'));
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            break;
        }
    }
    if (!sawDigit) {
        return failure("not a number", text);
    }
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
            // Beyond this any non-zero value is out of range either way.
            written = std::min(written * 10 + (rest[i] - '0'), 100000LL);
        }
        exponent += negativeExponent ? -written : written;
    }

    exponent += static_cast<long long>(heldZeros);
    if (significant == 0) {
        return {true, 0, {}};
    }
    if (negative) {
        return failure("negative latency", text);
    }
    if (exponent < 0) {
        return failure("latency finer than a picosecond", text);
    }
    if (static_cast<long long>(significant) + exponent > static_cast<long long>(kMostDigits)) {
        return failure("latency above 3600 s", text);
    }
    // At most 19 digits: below 10^19, within an unsigned 64-bit integer.
    unsigned long long value = mantissa;
    for (long long zero = 0; zero < exponent; ++zero) {
        value *= 10;
    }
    if (value > static_cast<unsigned long long>(kMaxLatencyPs)) {
        return failure("latency above 3600 s", text);
    }
    return {true, static_cast<std::int64_t>(value), {}};
}
