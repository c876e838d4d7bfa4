// The rates, ROCs, equal-error rates and spreads of an evaluation, pooled and per subject.

#include "Measures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>
#include <utility>

#include "Roc.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<CurvePoint> curveOf(std::span<const double> genuine, std::span<const double> impostor) {
    std::vector<CurvePoint> curve;
    for (const RocPoint& point : rocOf(genuine, impostor)) {
        curve.push_back({point.threshold, point.far, point.frr});
    }
    return curve;
}

// The EER and its k, NaN for both where a list is empty.
std::pair<double, double> eerOf(std::span<const double> genuine, std::span<const double> impostor) {
    const std::optional<EqualError> eer = equalErrorRate(genuine, impostor);
    return eer ? std::pair{eer->rate, eer->k} : std::pair{kNaN, kNaN};
}

// All subjects' sorted scores as one sorted list, merged pairwise so that each score moves
// about log2(subjects) times.
std::vector<double> pooled(std::vector<std::vector<double>> lists) {
    if (lists.empty()) {
        return {};
    }
    while (lists.size() > 1) {
        std::vector<std::vector<double>> merged;
        for (std::size_t i = 0; i + 1 < lists.size(); i += 2) {
            std::vector<double> both(lists[i].size() + lists[i + 1].size());
            std::merge(lists[i].begin(), lists[i].end(), lists[i + 1].begin(), lists[i + 1].end(),
                       both.begin());
            merged.push_back(std::move(both));
        }
        if (lists.size() % 2 == 1) {
            merged.push_back(std::move(lists.back()));
        }
        lists = std::move(merged);
    }
    return std::move(lists.front());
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
    std::vector<std::vector<double>> genuineScores;
    std::vector<std::vector<double>> impostorScores;
    for (const SubjectOutcome& outcome : evaluation.subjects) {
        summary.genuine.add(outcome.genuine);
        summary.impostor.add(outcome.impostor);
        summary.genuineAsTyped.add(outcome.genuineAsTyped);
        genuineScores.push_back(outcome.genuineScores);
        impostorScores.push_back(outcome.impostorScores);
        const auto [eer, eerK] = eerOf(outcome.genuineScores, outcome.impostorScores);
        summary.perSubject.push_back({
            outcome.name,
            outcome.enrolments.back(),
            outcome.enrolments.size(),
            frrOf(outcome.genuine),
            farOf(outcome.impostor),
            looseFrrOf(outcome.genuine),
            looseFarOf(outcome.impostor),
            eer,
            eerK,
            outcome.suggestion,
            rate(outcome.suggestedGenuineTests - outcome.suggestedGenuineAccepted,
                 outcome.suggestedGenuineTests),
            rate(outcome.suggestedImpostorAccepted, outcome.suggestedImpostorTests),
        });
    }
    summary.frr = frrOf(summary.genuine);
    summary.far = farOf(summary.impostor);
    summary.looseFrr = looseFrrOf(summary.genuine);
    summary.looseFar = looseFarOf(summary.impostor);
    const std::vector<double> genuine = pooled(std::move(genuineScores));
    const std::vector<double> impostor = pooled(std::move(impostorScores));
    summary.curve = curveOf(genuine, impostor);
    std::tie(summary.eer, summary.eerK) = eerOf(genuine, impostor);
    summary.frrSpread = spreadOver(summary.perSubject, &SubjectMeasures::frr);
    summary.farSpread = spreadOver(summary.perSubject, &SubjectMeasures::far);
    summary.looseFrrSpread = spreadOver(summary.perSubject, &SubjectMeasures::looseFrr);
    summary.looseFarSpread = spreadOver(summary.perSubject, &SubjectMeasures::looseFar);
    summary.eerSpread = spreadOver(summary.perSubject, &SubjectMeasures::eer);
    return summary;
}
