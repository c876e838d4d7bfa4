// Memory sizes read from the command line and written in messages, in binary units.

#include "MemorySize.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::array<char, 4> kUnits = {'K', 'M', 'G', 'T'};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The unit's factor for a suffix "", "B", "K", "KB", "KiB" and so on; 0 when it is none.
double factorOf(std::string_view unit) {
    std::string upper;
    for (const char c : unit) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (upper.empty() || upper == "B") {
        return 1.0;
    }
    double factor = 1.0;
    for (const char prefix : kUnits) {
        factor *= 1024.0;
        if (upper.front() == prefix) {
            const std::string_view rest = std::string_view(upper).substr(1);
            return rest.empty() || rest == "B" || rest == "IB" ? factor : 0.0;
        }
    }
    return 0.0;
}

}  // namespace

std::optional<std::uint64_t> memorySize(std::string_view text) {
    text = trimmed(text);
    double number = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed);
    if (error != std::errc() || end == text.data() || text.front() == '-') {
        return std::nullopt;
    }
    const double factor = factorOf(trimmed(std::string_view(end, text.data() + text.size())));
    const double bytes = std::floor(number * factor);
    // 2^64 itself is the first double beyond the range.
    if (factor == 0.0 || !(bytes < 18446744073709551616.0)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(bytes);
}

std::string memorySizeText(std::uint64_t bytes) {
    if (bytes < 1024) {
        return std::to_string(bytes) + " bytes";
    }
    double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (unit + 1 < kUnits.size() && value >= 1024.0 * 1024.0) {
        value /= 1024.0;
        ++unit;
    }
    value /= 1024.0;
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.1f %ciB", value, kUnits[unit]);
    return text.data();
}
