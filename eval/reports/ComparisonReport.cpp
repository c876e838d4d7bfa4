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
    constexpr std::size_t kIndent = 11;
    constexpr std::size_t kWidth = 100;
    const std::size_t pairs = detectors.size() * (detectors.size() - 1) / 2;
    std::string text = "\nPaired comparisons: Wilcoxon signed-rank tests, Bonferroni over ";
    text += std::to_string(pairs) + (pairs == 1 ? " pair\n" : " pairs\n");
    for (const ComparedRate rate : kRates) {
        text += rate == ComparedRate::eer ? "Per-subject EER\n" : "Per-subject zero-miss FAR\n";
        text += padded("a", kName) + padded("b", kName) + rightAligned("V", 7) +
                rightAligned("n", 4) + rightAligned("p", 9) + rightAligned("p adj.", 9) +
                "   a - b [95 % interval]\n";
        for (const Comparison& c : comparisons) {
            if (c.rate != rate) {
                continue;
            }
            std::string difference = fraction(c.difference.mean);
            if (!std::isnan(c.difference.interval.lo)) {
                difference += " [" + fraction(c.difference.interval.lo) + ", " +
                              fraction(c.difference.interval.hi) + "]";
            }
            text += padded(detectors[c.a].name, kName) + padded(detectors[c.b].name, kName) +
                    rightAligned(formatted("%g", c.test.statistic), 7) +
                    rightAligned(std::to_string(c.test.pairs), 4) +
                    rightAligned(pText(c.test.p), 9) + rightAligned(pText(c.pAdjusted), 9) +
                    (c.differ ? "*  " : "   ") + difference + "\n";
        }
    }
    text += "*: the two differ at " + formatted("%.2f", kComparisonAlpha) +
            " after the correction. V: the sum of the ranks of the positive\n"
            "differences a - b, zero ones dropped (n counts the rest). p: two-sided, exact up to "
            "50\npairs without ties or zeros, else normal with tie and continuity corrections.\n";
    text += "Groups that do not differ, by rising mean:\n";
    for (const ComparedRate rate : kRates) {
        for (const std::vector<std::size_t>& group : groupsOf(detectors, comparisons, rate)) {
            // Wrapped within the table's 100 columns.
            std::string line = padded(rateName(rate), kIndent);
            for (std::size_t i = 0; i < group.size(); ++i) {
                const DetectorFigures& d = detectors[group[i]];
                const std::string member =
                    d.name + " " +
                    fraction(rate == ComparedRate::eer ? d.eer.mean : d.zeroMissFar.mean) +
                    (i + 1 < group.size() ? "," : "");
                if (line.size() > kIndent && line.size() + 1 + member.size() > kWidth) {
                    text += line + "\n";
                    line = std::string(kIndent, ' ');
                }
                line += (line.size() > kIndent ? " " : "") + member;
            }
            text += line + "\n";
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
