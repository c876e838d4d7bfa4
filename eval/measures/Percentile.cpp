// Percentiles of the bootstrap's resampled values.

#include "Percentile.h"

#include <cmath>
#include <cstddef>
#include <limits>

double percentile(std::span<const double> sorted, double q) {
    if (sorted.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double h = static_cast<double>(sorted.size() - 1) * q;
    const auto i = static_cast<std::size_t>(std::floor(h));
    if (i + 1 >= sorted.size()) {
        return sorted.back();
    }
    return sorted[i] + (h - static_cast<double>(i)) * (sorted[i + 1] - sorted[i]);
}
