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
// about log2(subjects) times, back and forth between two buffers.
std::vector<double> pooled(const std::vector<const std::vector<double>*>& lists) {
    std::vector<double> merged;
    std::vector<std::size_t> ends;  // where each sorted run ends
    for (const std::vector<double>* list : lists) {
        merged.insert(merged.end(), list->begin(), list->end());
        ends.push_back(merged.size());
    }
    std::vector<double> spare(merged.size());
    while (ends.size() > 1) {
        std::vector<std::size_t> mergedEnds;
        std::size_t begin = 0;
        for (std::size_t i = 0; i < ends.size(); i += 2) {
            const std::size_t middle = ends[i];
            const std::size_t end = i + 1 < ends.size() ? ends[i + 1] : middle;
            std::merge(merged.begin() + static_cast<std::ptrdiff_t>(begin),
                       merged.begin() + static_cast<std::ptrdiff_t>(middle),
                       merged.begin() + static_cast<std::ptrdiff_t>(middle),
                       merged.begin() + static_cast<std::ptrdiff_t>(end),
                       spare.begin() + static_cast<std::ptrdiff_t>(begin));
            mergedEnds.push_back(end);
            begin = end;
        }
        merged.swap(spare);
        ends = std::move(mergedEnds);
    }
    return merged;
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
    std::vector<const std::vector<double>*> genuineScores;
    std::vector<const std::vector<double>*> impostorScores;
    for (const SubjectOutcome& outcome : evaluation.subjects) {
        summary.genuine.add(outcome.genuine);
        summary.impostor.add(outcome.impostor);
        summary.genuineAsTyped.add(outcome.genuineAsTyped);
        genuineScores.push_back(&outcome.genuineScores);
        impostorScores.push_back(&outcome.impostorScores);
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
    const std::vector<double> genuine = pooled(genuineScores);
    const std::vector<double> impostor = pooled(impostorScores);
    summary.curve = curveOf(genuine, impostor);
    std::tie(summary.eer, summary.eerK) = eerOf(genuine, impostor);
    summary.frrSpread = spreadOver(summary.perSubject, &SubjectMeasures::frr);
    summary.farSpread = spreadOver(summary.perSubject, &SubjectMeasures::far);
    summary.looseFrrSpread = spreadOver(summary.perSubject, &SubjectMeasures::looseFrr);
    summary.looseFarSpread = spreadOver(summary.perSubject, &SubjectMeasures::looseFar);
    summary.eerSpread = spreadOver(summary.perSubject, &SubjectMeasures::eer);
    return summary;
}
