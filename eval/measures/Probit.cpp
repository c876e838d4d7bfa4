// The probit: Acklam's rational approximation (relative error below 1.2e-9), then one step
// of Halley's method on the exact distribution function, which brings it to full precision.

#include "Probit.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kLowTail = 0.02425;  // below it (and above 1 minus it) the tail formula

// Acklam's approximation, for 0 < p < 1.
double approximateProbit(double p) {
    constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                            1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                            6.680131188771972e+01, -1.328068155288572e+01};
    constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                            -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                            3.754408661907416e+00};
    const auto tail = [&](double q) {
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
               ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1.0);
    };
    if (p < kLowTail) {
        return tail(std::sqrt(-2.0 * std::log(p)));
    }
    if (p > 1.0 - kLowTail) {
        return -tail(std::sqrt(-2.0 * std::log1p(-p)));
    }
    const double q = p - 0.5;
    const double r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
           (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1.0);
}

}  // namespace

double probit(double p) {
    if (!(p >= 0.0 && p <= 1.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (p == 0.0 || p == 1.0) {
        return p == 0.0 ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    const double x = approximateProbit(p);
    // Halley's step: e is the error of Phi(x), u = e / phi(x).
    const double e = 0.5 * std::erfc(-x / std::numbers::sqrt2) - p;
    const double u = e * std::sqrt(2.0 * std::numbers::pi) * std::exp(x * x / 2.0);
    return x - u / (1.0 + x * u / 2.0);
}

const std::array<DetTick, 12>& detTicks() {
    static constexpr std::array<DetTick, 12> ticks{{{0.0001, "0.01"},
                                                    {0.0002, "0.02"},
                                                    {0.0005, "0.05"},
                                                    {0.001, "0.1"},
                                                    {0.002, "0.2"},
                                                    {0.005, "0.5"},
                                                    {0.01, "1"},
                                                    {0.02, "2"},
                                                    {0.05, "5"},
                                                    {0.1, "10"},
                                                    {0.2, "20"},
                                                    {0.4, "40"}}};
    return ticks;
}
