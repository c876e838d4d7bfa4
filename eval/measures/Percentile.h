#pragma once

#include <span>

// The percentile of finite values sorted ascending, by linear interpolation between order
// statistics (numpy's default, "linear"): with m values x[0..m-1] and a fraction q from 0
// to 1, h = (m - 1) q, i = floor(h), and the percentile is x[i] + (h - i) (x[i+1] - x[i]),
// x[m-1] itself at q = 1. NaN for no values.
double percentile(std::span<const double> sorted, double q);
