// The upper bound of a rate with no error seen.

#include "RuleOfThree.h"

#include <algorithm>

std::optional<double> ruleOfThreeBound(double rate, std::size_t tests) {
    if (rate != 0.0 || tests == 0) {
        return std::nullopt;
    }
    return std::min(1.0, 3.0 / static_cast<double>(tests));
}
