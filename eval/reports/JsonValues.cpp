// Numbers, spreads and intervals as JSON values.

#include "JsonValues.h"

#include <cmath>

Json number(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

Json jsonSpread(const Spread& s) {
    return {{"mean", number(s.mean)},
            {"sd", number(s.sd)},
            {"min", number(s.min)},
            {"max", number(s.max)}};
}

Json jsonInterval(const Interval& interval) {
    return Json::array({number(interval.lo), number(interval.hi)});
}
