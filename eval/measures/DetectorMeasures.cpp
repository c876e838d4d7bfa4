// A detector's figures from its sorted scores, subject by subject and pooled.

#include "DetectorMeasures.h"

#include <limits>
#include <optional>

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
    const PooledMeasures pooled = pooledMeasures(subjects, asTheyAre);
    return {run.name,   spreadOf(eers),      spreadOf(zeroFars),
            pooled.eer, pooled.frrAtFar1pct, subjectsBootstrap(subjects, options)};
}
