#pragma once

// A two-sided interval of a rate, as fractions; NaN at both ends where it is undefined.
struct Interval {
    double lo;
    double hi;
};
