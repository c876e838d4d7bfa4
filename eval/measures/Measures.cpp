// The rates, ROCs, operating points, intervals and spreads of an evaluation, pooled and per
// subject.

#include "Measures.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>

#include "Roc.h"
#include "WilsonInterval.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<CurvePoint> curveOf(const ScoreCounts& genuine, const ScoreCounts& impostor) {
    std::vector<CurvePoint> curve;
    for (const RocPoint& point : rocOf(genuine, impostor)) {
        curve.push_back({point.threshold, point.far, point.frr});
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

// Each operating point of one policy, spread over subjects.
PointSpreads pointSpreadsOver(const std::vector<SubjectMeasures>& subjects,
                              OperatingPoints PolicyPoints::*policy) {
    PointSpreads spreads{};
    for (std::size_t i = 0; i < kOperatingPointCount; ++i) {
        std::vector<double> values;
        for (const SubjectMeasures& subject : subjects) {
            values.push_back(subject.points.*policy.*operatingPointFields()[i].field);
        }
        spreads[i] = spreadOf(values);
    }
    return spreads;
}

PolicyPoints pointsOf(const SubjectScores& s) {
    return {operatingPointsOf(s.genuine, s.impostor),
            operatingPointsOf(s.looseGenuine, s.looseImpostor)};
}

WilsonIntervals wilsonOf(const VerdictCounts& genuine, const VerdictCounts& impostor) {
    return {wilsonInterval(genuine.tests - genuine.within, genuine.tests),
            wilsonInterval(impostor.within, impostor.tests),
            wilsonInterval(genuine.outwithAll, genuine.tests),
            wilsonInterval(impostor.tests - impostor.outwithAll, impostor.tests)};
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

const std::array<OperatingPointField, kOperatingPointCount>& operatingPointFields() {
    static constexpr std::array<OperatingPointField, kOperatingPointCount> fields{{
        {"eer", &OperatingPoints::eer},
        {"eer_k", &OperatingPoints::eerK},
        {"frr_at_far_1pct", &OperatingPoints::frrAtFar1pct},
        {"frr_at_far_01pct", &OperatingPoints::frrAtFar01pct},
        {"far_at_frr_5pct", &OperatingPoints::farAtFrr5pct},
        {"far_at_frr_10pct", &OperatingPoints::farAtFrr10pct},
        {"zero_far", &OperatingPoints::zeroFar},
        {"zero_frr", &OperatingPoints::zeroFrr},
        {"auc", &OperatingPoints::auc},
    }};
    return fields;
}

Summary summarise(const Evaluation& evaluation, const std::optional<BootstrapOptions>& bootstrap) {
    Summary summary{};
    summary.subjects = evaluation.subjects.size();
    summary.skipped = evaluation.skipped;
    const std::vector<SubjectScores>& scores = evaluation.scores;
    for (std::size_t s = 0; s < evaluation.subjects.size(); ++s) {
        const SubjectOutcome& outcome = evaluation.subjects[s];
        summary.genuine.add(outcome.genuine);
        summary.impostor.add(outcome.impostor);
        summary.genuineAsTyped.add(outcome.genuineAsTyped);
        const PolicyPoints points = pointsOf(scores[s]);
        summary.perSubject.push_back({
            outcome.name,
            outcome.enrolments.back(),
            outcome.enrolments.size(),
            frrOf(outcome.genuine),
            farOf(outcome.impostor),
            looseFrrOf(outcome.genuine),
            looseFarOf(outcome.impostor),
            points.strict.eer,
            points.strict.eerK,
            outcome.suggestion,
            rate(outcome.suggestedGenuineTests - outcome.suggestedGenuineAccepted,
                 outcome.suggestedGenuineTests),
            rate(outcome.suggestedImpostorAccepted, outcome.suggestedImpostorTests),
            outcome.genuine,
            outcome.impostor,
            points,
        });
    }
    summary.frr = frrOf(summary.genuine);
    summary.far = farOf(summary.impostor);
    summary.looseFrr = looseFrrOf(summary.genuine);
    summary.looseFar = looseFarOf(summary.impostor);
    summary.wilson = wilsonOf(summary.genuine, summary.impostor);

    // The pooled lists, curves and operating points need nothing of the bootstrap, so they
    // are worked out beside it where it has threads to share.
    // One policy at a time, so that only half of the scores stand pooled at once.
    const auto pool = [&summary, &scores] {
        const auto pooled = [&scores](ScoreCounts SubjectScores::*list) {
            std::vector<const ScoreCounts*> lists;
            for (const SubjectScores& s : scores) {
                lists.push_back(&(s.*list));
            }
            return mergeCounts(lists);
        };
        const auto policy = [&](ScoreCounts SubjectScores::*genuine,
                                ScoreCounts SubjectScores::*impostor,
                                std::vector<CurvePoint>& curve, OperatingPoints& points) {
            const ScoreCounts allGenuine = pooled(genuine);
            const ScoreCounts allImpostor = pooled(impostor);
            curve = curveOf(allGenuine, allImpostor);
            points = operatingPointsOf(allGenuine, allImpostor);
        };
        policy(&SubjectScores::genuine, &SubjectScores::impostor, summary.curve,
               summary.points.strict);
        policy(&SubjectScores::looseGenuine, &SubjectScores::looseImpostor, summary.looseCurve,
               summary.points.loose);
        summary.eer = summary.points.strict.eer;
        summary.eerK = summary.points.strict.eerK;
    };
    const auto resample = [&summary, &scores, &bootstrap] {
        summary.bootstrap = BootstrapResult{*bootstrap, subjectsBootstrap(scores, *bootstrap)};
    };
    if (bootstrap && bootstrap->threads > 1) {
        // A future, so that a failure on its thread (std::bad_alloc) is thrown here.
        std::future<void> pooling = std::async(std::launch::async, pool);
        resample();
        pooling.get();
    } else {
        pool();
        if (bootstrap) {
            resample();
        }
    }

    summary.frrSpread = spreadOver(summary.perSubject, &SubjectMeasures::frr);
    summary.farSpread = spreadOver(summary.perSubject, &SubjectMeasures::far);
    summary.looseFrrSpread = spreadOver(summary.perSubject, &SubjectMeasures::looseFrr);
    summary.looseFarSpread = spreadOver(summary.perSubject, &SubjectMeasures::looseFar);
    summary.eerSpread = spreadOver(summary.perSubject, &SubjectMeasures::eer);
    summary.strictPointSpreads = pointSpreadsOver(summary.perSubject, &PolicyPoints::strict);
    summary.loosePointSpreads = pointSpreadsOver(summary.perSubject, &PolicyPoints::loose);
    return summary;
}
