// The comparisons' rows and groups, for the table and the JSON.

#include "ComparisonReport.h"

#include <cmath>

#include "JsonValues.h"
#include "TextColumns.h"

namespace {

constexpr ComparedRate kRates[] = {ComparedRate::eer, ComparedRate::zeroMissFar};

const char* rateKey(ComparedRate rate) {
    return rate == ComparedRate::eer ? "eer" : "zero_miss_far";
}

const char* rateName(ComparedRate rate) {
    return rate == ComparedRate::eer ? "EER" : "zero-miss";
}

std::string fraction(double value) {
    return std::isnan(value) ? "-" : formatted("%.4f", value);
}

// p to 4 significant figures, small ones in exponent form.
std::string pText(double p) {
    return p < 1e-4 ? formatted("%.3g", p) : formatted("%.4f", p);
}

}  // namespace

std::string comparisonsTable(const std::vector<DetectorFigures>& detectors,
                             const std::vector<Comparison>& comparisons) {
    if (comparisons.empty()) {
        return {};
    }
    constexpr std::size_t kName = 20;
    const std::size_t pairs = detectors.size() * (detectors.size() - 1) / 2;
    std::string text = "\nPaired comparisons: Wilcoxon signed-rank test of the per-subject rates";
    text += ", Bonferroni over " + std::to_string(pairs) + " pairs\n";
    text += padded("rate", 11) + padded("a", kName) + padded("b", kName) + rightAligned("V", 8) +
            rightAligned("n", 5) + rightAligned("p", 10) + rightAligned("adjusted", 10) +
            "  differ  a - b [95 % interval]\n";
    for (const Comparison& c : comparisons) {
        std::string difference = fraction(c.difference.mean);
        if (!std::isnan(c.difference.interval.lo)) {
            difference += " [" + fraction(c.difference.interval.lo) + ", " +
                          fraction(c.difference.interval.hi) + "]";
        }
        text += padded(rateName(c.rate), 11) + padded(detectors[c.a].name, kName) +
                padded(detectors[c.b].name, kName) +
                rightAligned(formatted("%.1f", c.test.statistic), 8) +
                rightAligned(std::to_string(c.test.pairs), 5) + rightAligned(pText(c.test.p), 10) +
                rightAligned(pText(c.pAdjusted), 10) + (c.differ ? "  yes     " : "  no      ") +
                difference + "\n";
    }
    text +=
        "p: exact up to 50 pairs without ties or zero differences, else normal with tie and\n"
        "continuity corrections; zero differences are dropped (n counts the rest).\n";
    text += "Groups that do not differ at " + formatted("%.2f", kComparisonAlpha) +
            " after correction, by rising mean:\n";
    for (const ComparedRate rate : kRates) {
        for (const std::vector<std::size_t>& group : groupsOf(detectors, comparisons, rate)) {
            text += padded(rateName(rate), 11);
            for (std::size_t i = 0; i < group.size(); ++i) {
                const DetectorFigures& d = detectors[group[i]];
                text += (i == 0 ? "" : ", ") + d.name + " " +
                        fraction(rate == ComparedRate::eer ? d.eer.mean : d.zeroMissFar.mean);
            }
            text += "\n";
        }
    }
    return text;
}

Json comparisonsJson(const std::vector<DetectorFigures>& detectors,
                     const std::vector<Comparison>& comparisons) {
    Json list = Json::array();
    for (const Comparison& c : comparisons) {
        list.push_back({{"a", detectors[c.a].name},
                        {"b", detectors[c.b].name},
                        {"rate", rateKey(c.rate)},
                        {"statistic", c.test.statistic},
                        {"pairs", c.test.pairs},
                        {"exact", c.test.exact},
                        {"p", number(c.test.p)},
                        {"p_adjusted", number(c.pAdjusted)},
                        {"differ", c.differ},
                        {"mean_difference", number(c.difference.mean)},
                        {"ci", jsonInterval(c.difference.interval)}});
    }
    Json groups = {{"alpha", kComparisonAlpha}};
    for (const ComparedRate rate : kRates) {
        Json named = Json::array();
        for (const std::vector<std::size_t>& group : groupsOf(detectors, comparisons, rate)) {
            Json names = Json::array();
            for (const std::size_t i : group) {
                names.push_back(detectors[i].name);
            }
            named.push_back(std::move(names));
        }
        groups[rateKey(rate)] = std::move(named);
    }
    return {{"comparisons", std::move(list)}, {"comparison_groups", std::move(groups)}};
}
