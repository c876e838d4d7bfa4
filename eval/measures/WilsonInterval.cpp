// The binomial interval given beside each pooled rate's counts.

#include "WilsonInterval.h"

#include <algorithm>
#include <cmath>
#include <limits>

Interval wilsonInterval(std::size_t count, std::size_t tests) {
    if (tests == 0) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    constexpr double z = 1.959963984540054;
    const auto n = static_cast<double>(tests);
    const double p = static_cast<double>(count) / n;
    const double centre = p + z * z / (2.0 * n);
    const double halfWidth = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n));
    const double scale = 1.0 + z * z / n;
    // At 0 or all errors one end is exactly 0 or 1; rounding must not carry it past.
    return {std::max(0.0, (centre - halfWidth) / scale),
            std::min(1.0, (centre + halfWidth) / scale)};
}
