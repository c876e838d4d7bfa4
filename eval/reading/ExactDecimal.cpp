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

    // The significant digits, and the power of ten by which they are scaled.
    std::string digits;
    long long exponent = unitExponent;
    bool sawDigit = false;
    bool sawPoint = false;
    std::size_t i = 0;
    for (; i < rest.size(); ++i) {
        const char c = rest[i];
        if (isDigit(c)) {
            sawDigit = true;
            if (!digits.empty() || c != '0') {
                digits += c;
            }
            if (sawPoint) {
                --exponent;
            }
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

    // Trailing zeros move into the exponent: "0.37500000000000000" is as exact as "0.375".
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty()) {
        return {true, 0, {}};
    }
    if (negative) {
        return failure("negative latency", text);
    }
    if (exponent < 0) {
        return failure("latency finer than a picosecond", text);
    }
    if (static_cast<long long>(digits.size()) + exponent > 19) {
        return failure("latency above 3600 s", text);
    }
    digits.append(static_cast<std::size_t>(exponent), '0');
    // At most 19 digits: below 10^19, within an unsigned 64-bit integer.
    unsigned long long value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<unsigned long long>(c - '0');
    }
    if (value > static_cast<unsigned long long>(kMaxLatencyPs)) {
        return failure("latency above 3600 s", text);
    }
    return {true, static_cast<std::int64_t>(value), {}};
}
