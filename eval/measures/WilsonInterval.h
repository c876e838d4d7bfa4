#pragma once

#include <cstddef>

#include "Interval.h"

// The 95 % Wilson score interval of a rate of `count` errors in `tests` tests. It assumes
// the tests are independent, which tests of one subject are not: beside the subjects
// bootstrap it is a lower bound on the uncertainty, not an estimate of it. With p = count /
// tests, n = tests and z = 1.959963984540054 (the 97.5 % normal quantile):
//     (p + z^2 / 2n -+ z sqrt(p (1 - p) / n + z^2 / 4n^2)) / (1 + z^2 / n).
// NaN at both ends over no tests.
Interval wilsonInterval(std::size_t count, std::size_t tests);
