// A detector's figures from its counted scores, subject by subject and pooled.

#include "DetectorMeasures.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "DetectorRegistry.h"
#include "OperatingPoints.h"

namespace {

std::vector<double> valuesOf(const std::vector<OperatingPoints>& points,
                             double OperatingPoints::*field) {
    std::vector<double> values;
    for (const OperatingPoints& p : points) {
        values.push_back(p.*field);
    }
    return values;
}

}  // namespace

DetectorFigures detectorFigures(const DetectorRun& run, const BootstrapOptions& options) {
    std::vector<SubjectScores> subjects;
    std::vector<OperatingPoints> points;
    std::array<std::vector<const ScoreCounts*>, 2> lists;
    for (const DetectorScores& s : run.subjects) {
        // A detector has no stored levels: only the strict lists are measured.
        subjects.push_back({s.genuine, s.impostor, {}, {}});
        points.push_back(operatingPointsOf(s.genuine, s.impostor));
        lists[0].push_back(&s.genuine);
        lists[1].push_back(&s.impostor);
    }
    const std::vector<std::size_t> asTheyAre(subjects.size(), 1);
    const PooledMeasures pooled = pooledMeasures(subjects, asTheyAre, options.threads);
    DetectorFigures figures{run.name,
                            {},
                            {},
                            pooled.eer,
                            pooled.frrAtFar1pct,
                            subjectsBootstrap(subjects, options),
                            valuesOf(points, &OperatingPoints::eer),
                            valuesOf(points, &OperatingPoints::zeroFar),
                            operatingPointsOf(mergeCounts(lists[0]), mergeCounts(lists[1])),
                            {}};
    figures.eer = spreadOf(figures.subjectEers);
    figures.zeroMissFar = spreadOf(figures.subjectZeroMissFars);
    for (std::size_t i = 0; i < kOperatingPointCount; ++i) {
        figures.pointSpreads[i] = spreadOf(valuesOf(points, operatingPointFields()[i].field));
    }
    return figures;
}

DetectorFigures keypadFigures(const Summary& summary) {
    const auto& fields = operatingPointFields();
    const auto zeroFarField =
        std::ranges::find(fields, &OperatingPoints::zeroFar, &OperatingPointField::field);
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const BootstrapIntervals none{{kNaN, kNaN}, {kNaN, kNaN}, {kNaN, kNaN}, {kNaN, kNaN},
                                  {kNaN, kNaN}, {kNaN, kNaN}, {kNaN, kNaN}, {kNaN, kNaN}};
    std::vector<double> eers;
    std::vector<double> zeroFars;
    for (const SubjectMeasures& s : summary.perSubject) {
        eers.push_back(s.points.strict.eer);
        zeroFars.push_back(s.points.strict.zeroFar);
    }
    return {std::string(kKeypadDetector),
            summary.eerSpread,
            summary.strictPointSpreads[static_cast<std::size_t>(zeroFarField - fields.begin())],
            summary.eer,
            summary.points.strict.frrAtFar1pct,
            summary.bootstrap ? summary.bootstrap->intervals : none,
            std::move(eers),
            std::move(zeroFars),
            summary.points.strict,
            summary.strictPointSpreads};
}
