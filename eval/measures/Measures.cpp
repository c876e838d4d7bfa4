#include "Measures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Scores.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<CurvePoint> curveOf(const std::vector<std::size_t>& genuineAccepted,
                                std::size_t genuineTests,
                                const std::vector<std::size_t>& impostorAccepted,
                                std::size_t impostorTests) {
    const std::vector<double>& factors = curveFactors();
    std::vector<CurvePoint> curve;
    curve.reserve(factors.size());
    for (std::size_t i = 0; i < factors.size(); ++i) {
        curve.push_back({factors[i], rate(impostorAccepted[i], impostorTests),
                         rate(genuineTests - genuineAccepted[i], genuineTests)});
    }
    return curve;
}

double frrOf(const VerdictCounts& genuine) {
    return rate(genuine.tests - genuine.within, genuine.tests);
}

double farOf(const VerdictCounts& impostor) {
    return rate(impostor.within, impostor.tests);
}

double looseFrrOf(const VerdictCounts& genuine) {
    return rate(genuine.outwithAll, genuine.tests);
}

double looseFarOf(const VerdictCounts& impostor) {
    return rate(impostor.tests - impostor.outwithAll, impostor.tests);
}

template <typename Field>
Spread spreadOver(const std::vector<SubjectMeasures>& subjects, Field field) {
    std::vector<double> values;
    for (const SubjectMeasures& subject : subjects) {
        values.push_back(subject.*field);
    }
    return spreadOf(values);
}

}  // namespace

double rate(std::size_t count, std::size_t tests) {
    return tests == 0 ? kNaN : static_cast<double>(count) / static_cast<double>(tests);
}

double equalErrorRate(const std::vector<CurvePoint>& curve) {
    const auto gap = [](const CurvePoint& p) { return p.far - p.frr; };
    const auto crossing = std::find_if(curve.begin(), curve.end(),
                                       [&](const CurvePoint& p) { return gap(p) >= 0.0; });
    if (curve.empty() || std::isnan(gap(curve.front()))) {
        return kNaN;
    }
    if (crossing == curve.begin() || crossing == curve.end()) {
        const CurvePoint& end = crossing == curve.begin() ? curve.front() : curve.back();
        return (end.far + end.frr) / 2.0;
    }
    const CurvePoint& before = *(crossing - 1);
    const CurvePoint& after = *crossing;
    const double t = -gap(before) / (gap(after) - gap(before));
    return before.far + t * (after.far - before.far);
}

Spread spreadOf(const std::vector<double>& values) {
    std::vector<double> present;
    std::copy_if(values.begin(), values.end(), std::back_inserter(present),
                 [](double v) { return !std::isnan(v); });
    if (present.empty()) {
        return {kNaN, kNaN, kNaN, kNaN};
    }
    double sum = 0.0;
    for (const double v : present) {
        sum += v;
    }
    const double mean = sum / static_cast<double>(present.size());
    double squares = 0.0;
    for (const double v : present) {
        squares += (v - mean) * (v - mean);
    }
    const double sd =
        present.size() > 1 ? std::sqrt(squares / static_cast<double>(present.size() - 1)) : 0.0;
    const auto [min, max] = std::minmax_element(present.begin(), present.end());
    return {mean, sd, *min, *max};
}

Summary summarise(const Evaluation& evaluation) {
    Summary summary{};
    summary.subjects = evaluation.subjects.size();
    summary.skipped = evaluation.skipped;
    const std::size_t factors = curveFactors().size();
    std::vector<std::size_t> genuineAccepted(factors);
    std::vector<std::size_t> impostorAccepted(factors);
    for (const SubjectOutcome& outcome : evaluation.subjects) {
        summary.genuine.add(outcome.genuine);
        summary.impostor.add(outcome.impostor);
        for (std::size_t i = 0; i < factors; ++i) {
            genuineAccepted[i] += outcome.genuineAccepted[i];
            impostorAccepted[i] += outcome.impostorAccepted[i];
        }
        const std::vector<CurvePoint> curve =
            curveOf(outcome.genuineAccepted, outcome.genuine.tests, outcome.impostorAccepted,
                    outcome.impostor.tests);
        summary.perSubject.push_back({
            outcome.name,
            outcome.enrolled,
            frrOf(outcome.genuine),
            farOf(outcome.impostor),
            looseFrrOf(outcome.genuine),
            looseFarOf(outcome.impostor),
            equalErrorRate(curve),
            outcome.suggestion,
            rate(outcome.genuine.tests - outcome.suggestedGenuineAccepted, outcome.genuine.tests),
            rate(outcome.suggestedImpostorAccepted, outcome.impostor.tests),
        });
    }
    summary.frr = frrOf(summary.genuine);
    summary.far = farOf(summary.impostor);
    summary.looseFrr = looseFrrOf(summary.genuine);
    summary.looseFar = looseFarOf(summary.impostor);
    summary.curve =
        curveOf(genuineAccepted, summary.genuine.tests, impostorAccepted, summary.impostor.tests);
    summary.eer = equalErrorRate(summary.curve);
    summary.frrSpread = spreadOver(summary.perSubject, &SubjectMeasures::frr);
    summary.farSpread = spreadOver(summary.perSubject, &SubjectMeasures::far);
    summary.looseFrrSpread = spreadOver(summary.perSubject, &SubjectMeasures::looseFrr);
    summary.looseFarSpread = spreadOver(summary.perSubject, &SubjectMeasures::looseFar);
    summary.eerSpread = spreadOver(summary.perSubject, &SubjectMeasures::eer);
    return summary;
}
