// A detector's figures from its sorted scores, subject by subject and pooled.

#include "DetectorMeasures.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "DetectorRegistry.h"
#include "OperatingPoints.h"
#include "Roc.h"

DetectorFigures detectorFigures(const DetectorRun& run, const BootstrapOptions& options) {
    std::vector<SubjectScores> subjects;
    std::vector<double> eers;
    std::vector<double> zeroFars;
    for (const DetectorScores& s : run.subjects) {
        // A detector has no stored levels: only the strict lists are measured.
        subjects.push_back({s.genuine, s.impostor, {}, {}});
        const std::optional<EqualError> eer = equalErrorRate(s.genuine, s.impostor);
        eers.push_back(eer ? eer->rate : std::numeric_limits<double>::quiet_NaN());
        zeroFars.push_back(zeroFar(s.genuine, s.impostor));
    }
    const std::vector<std::size_t> asTheyAre(subjects.size(), 1);
    const PooledMeasures pooled = pooledMeasures(subjects, asTheyAre, options.threads);
    return {run.name,   spreadOf(eers),      spreadOf(zeroFars),
            pooled.eer, pooled.frrAtFar1pct, subjectsBootstrap(subjects, options)};
}

DetectorFigures keypadFigures(const Summary& summary) {
    const auto& fields = operatingPointFields();
    const auto zeroFarField =
        std::ranges::find(fields, &OperatingPoints::zeroFar, &OperatingPointField::field);
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const BootstrapIntervals none{{kNaN, kNaN}, {kNaN, kNaN}, {kNaN, kNaN}, {kNaN, kNaN},
                                  {kNaN, kNaN}, {kNaN, kNaN}, {kNaN, kNaN}, {kNaN, kNaN}};
    return {std::string(kKeypadDetector),
            summary.eerSpread,
            summary.strictPointSpreads[static_cast<std::size_t>(zeroFarField - fields.begin())],
            summary.eer,
            summary.points.strict.frrAtFar1pct,
            summary.bootstrap ? summary.bootstrap->intervals : none};
}
