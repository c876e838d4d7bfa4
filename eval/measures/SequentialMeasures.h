#pragma once

// The verifier's figures under the sequential replay: its FRR and FAR per subject and
// pooled, with the subjects bootstrap's intervals, the impostor tests that an update would
// have taken in, and the curve over the threshold with its equal-error rate.

#include <optional>
#include <vector>

#include "Bootstrap.h"
#include "Measures.h"
#include "Roc.h"
#include "SequentialReplay.h"

// One rate: its spread over the subjects that have tests of its class, the errors of all of
// them over all their tests, and the subjects bootstrap's interval of the pooled rate (NaN at
// both ends without a bootstrap).
struct RateFigures {
    Spread perSubject;
    double pooled;
    Interval interval;
};

struct SequentialFigures {
    RateFigures frr;  // genuine tests refused
    RateFigures far;  // impostor tests accepted
    // Impostor tests that an update would have taken in: those accepted.
    std::size_t absorbed;
    std::size_t genuineTests;
    std::size_t impostorTests;
};

SequentialFigures sequentialFigures(const std::vector<SequentialSubject>& subjects,
                                    const std::optional<BootstrapOptions>& bootstrap);

// The classic rule's FRR and FAR at the stored levels in the same form.
struct ClassicRates {
    RateFigures frr;
    RateFigures far;
};
ClassicRates classicRatesOf(const Summary& summary);

// One replay of the curve: the per-subject mean rates at one threshold.
struct ThresholdPoint {
    double threshold;
    double frr;
    double far;
};

// The benchmark's straddling rule on points in rising order of threshold: the first point
// where FRR - FAR < 0 and the point before it, where it is >= 0, and where the straight
// segment between them meets FRR = FAR. Nothing when the points do not straddle it.
std::optional<EqualError> curveEqualError(const std::vector<ThresholdPoint>& points);
