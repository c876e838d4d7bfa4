#include "Verdict.h"

#include "TestReport.h"
#include "TickArithmetic.h"

namespace {

// The test value becomes a float; the difference is exact in double and rounded once.
float excess(float testValue, std::int32_t storedLevel) {
    return static_cast<float>(static_cast<double>(testValue) - static_cast<double>(storedLevel));
}

}  // namespace

float reducedLevel(std::int32_t testLevel) {
    static const WholeTimesConstant toleranceTimes(kToleranceFactor);
    if (testLevel >= 0) {
        return toleranceTimes(static_cast<std::uint32_t>(testLevel));
    }
    return timesConstant(static_cast<float>(testLevel), kToleranceFactor);
}

SummaryQuantities summaryQuantities(EntryLevels test, EntryLevels stored) {
    return {
        excess(static_cast<float>(test.style), stored.style),
        excess(static_cast<float>(test.numeric), stored.numeric),
        excess(reducedLevel(test.style), stored.style),
        excess(reducedLevel(test.numeric), stored.numeric),
    };
}

SummaryQuantities summaryQuantities(const TestReport& report) {
    return summaryQuantities({report.testStyleLevel, report.testNumericLevel},
                             {report.storedStyleLevel, report.storedNumericLevel});
}

Verdict verdictOf(const SummaryQuantities& q) {
    const bool style = q.styleExcess > 0;
    const bool numeric = q.numericExcess > 0;
    const bool style90 = q.styleExcess90 > 0;
    const bool numeric90 = q.numericExcess90 > 0;
    if ((!style && !numeric) || (!style90 && !numeric90)) {
        return Verdict::within;
    }
    if (style && numeric && style90 && numeric90) {
        return Verdict::outwithAll;
    }
    return Verdict::outwithOne;
}

Verdict verdictOf(EntryLevels test, EntryLevels stored) {
    return verdictOf(summaryQuantities(test, stored));
}

Verdict verdictOf(const TestReport& report) {
    return verdictOf(summaryQuantities(report));
}
