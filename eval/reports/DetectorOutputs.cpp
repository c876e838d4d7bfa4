// The detectors' score columns and plot curves, from their scores as the evaluation left them.

#include "DetectorOutputs.h"

#include "Roc.h"

std::vector<ScoreColumn> detectorScoreColumns(const std::vector<DetectorRun>& runs) {
    std::vector<ScoreColumn> columns;
    for (const DetectorRun& run : runs) {
        ScoreColumn column{run.name, {}};
        for (const DetectorScores& subject : run.subjects) {
            column.bySubject.emplace_back(subject.byTest);
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

void addDetectorCurves(PlotContent& content, const std::vector<DetectorRun>& runs) {
    for (const DetectorRun& run : runs) {
        std::vector<const ScoreCounts*> genuine;
        std::vector<const ScoreCounts*> impostor;
        for (const DetectorScores& subject : run.subjects) {
            genuine.push_back(&subject.genuine);
            impostor.push_back(&subject.impostor);
        }
        PlotCurve curve{run.name, {}};
        for (const RocPoint& point : rocOf(mergeCounts(genuine), mergeCounts(impostor))) {
            curve.points.push_back({point.threshold, point.far, point.frr});
        }
        content.curves.push_back(std::move(curve));
    }
}
