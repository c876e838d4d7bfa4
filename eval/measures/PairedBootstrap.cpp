// The paired bootstrap of a difference of per-subject means.

#include "PairedBootstrap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Percentile.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The weighted mean of the defined differences; NaN where no weight falls on one.
double weightedMean(std::span<const double> differences, std::span<const std::size_t> weights) {
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < differences.size(); ++i) {
        if (weights[i] != 0 && !std::isnan(differences[i])) {
            sum += static_cast<double>(weights[i]) * differences[i];
            count += weights[i];
        }
    }
    return count == 0 ? kNaN : sum / static_cast<double>(count);
}

}  // namespace

MeanDifference pairedMeanDifference(std::span<const double> a, std::span<const double> b,
                                    const BootstrapOptions& options) {
    std::vector<double> differences(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < differences.size(); ++i) {
        differences[i] = a[i] - b[i];  // NaN where either is
    }
    const std::vector<std::size_t> once(differences.size(), 1);
    const double mean = weightedMean(differences, once);
    if (std::isnan(mean) || options.resamples == 0) {
        return {mean, {kNaN, kNaN}};
    }
    std::vector<std::size_t> draws(differences.size());
    std::vector<double> values;
    for (std::size_t r = 0; r < options.resamples; ++r) {
        drawSubjects(options.seed, r, draws);
        if (const double value = weightedMean(differences, draws); !std::isnan(value)) {
            values.push_back(value);
        }
    }
    std::ranges::sort(values);
    return {mean,
            {percentile(values, (1.0 - options.level) / 2.0),
             percentile(values, (1.0 + options.level) / 2.0)}};
}
