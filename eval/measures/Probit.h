#pragma once

#include <array>
#include <string_view>

// The normal-deviate scale of a DET plot, where both error rates are drawn.

// The normal deviate (probit) of a rate: the x with Phi(x) = p, Phi the standard normal
// distribution function. Minus infinity at 0, infinity at 1 (a plot clips those), NaN
// outside [0, 1]. Accurate to a few units in the last place.
double probit(double p);

// A tick on a DET axis: the rate, and its label in per cent.
struct DetTick {
    double rate;
    std::string_view percent;
};

// 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20 and 40 %.
const std::array<DetTick, 12>& detTicks();
