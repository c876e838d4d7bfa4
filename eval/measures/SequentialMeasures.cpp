// The sequential replay's rates, counted from each test's decision, and the EER of its curve.

#include "SequentialMeasures.h"

#include <cmath>

#include "ScoreCounts.h"

namespace {

// A decision as a score that the bootstrap's strict policy (accepted at <= 1) reads exactly.
constexpr double kAcceptedScore = 0.0;
constexpr double kRefusedScore = 2.0;

RateFigures rateFigures(const std::vector<double>& perSubject, std::size_t errors,
                        std::size_t tests, const Interval& interval) {
    return {spreadOf(perSubject), rate(errors, tests), interval};
}

}  // namespace

SequentialFigures sequentialFigures(const std::vector<SequentialSubject>& subjects,
                                    const std::optional<BootstrapOptions>& bootstrap) {
    SequentialFigures figures{};
    std::vector<double> frrs;
    std::vector<double> fars;
    std::size_t genuineRefused = 0;
    std::vector<SubjectScores> decisions;
    for (const SequentialSubject& subject : subjects) {
        frrs.push_back(rate(subject.genuineRefused, subject.genuineTests));
        fars.push_back(rate(subject.impostorAccepted, subject.impostorTests));
        figures.genuineTests += subject.genuineTests;
        figures.impostorTests += subject.impostorTests;
        figures.absorbed += subject.impostorAccepted;
        genuineRefused += subject.genuineRefused;
        std::vector<double> genuine;
        std::vector<double> impostor;
        for (const SequentialTest& test : subject.tests) {
            (test.genuine() ? genuine : impostor)
                .push_back(test.decision.accepted ? kAcceptedScore : kRefusedScore);
        }
        SubjectScores& scores = decisions.emplace_back();
        scores.genuine = countScores(genuine);
        scores.impostor = countScores(impostor);
        scores.looseGenuine = scores.genuine;
        scores.looseImpostor = scores.impostor;
    }
    BootstrapIntervals intervals{};
    intervals.frr = intervals.far = Interval{std::nan(""), std::nan("")};
    if (bootstrap) {
        intervals = subjectsBootstrap(decisions, *bootstrap);
    }
    figures.frr = rateFigures(frrs, genuineRefused, figures.genuineTests, intervals.frr);
    figures.far = rateFigures(fars, figures.absorbed, figures.impostorTests, intervals.far);
    return figures;
}

ClassicRates classicRatesOf(const Summary& summary) {
    const Interval none{std::nan(""), std::nan("")};
    return {{summary.frrSpread, summary.frr,
             summary.bootstrap ? summary.bootstrap->intervals.frr : none},
            {summary.farSpread, summary.far,
             summary.bootstrap ? summary.bootstrap->intervals.far : none}};
}

std::optional<EqualError> curveEqualError(const std::vector<ThresholdPoint>& points) {
    const auto gap = [](const ThresholdPoint& p) { return p.frr - p.far; };
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (gap(points[i]) < 0.0 && gap(points[i - 1]) >= 0.0) {
            const ThresholdPoint& last = points[i - 1];
            const ThresholdPoint& after = points[i];
            return equalErrorBetween({last.threshold, last.far, last.frr},
                                     {after.threshold, after.far, after.frr});
        }
    }
    return std::nullopt;
}
