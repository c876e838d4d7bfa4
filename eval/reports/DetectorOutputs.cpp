// The detectors' score columns and plot curves, from their scores as the evaluation left them.

#include "DetectorOutputs.h"

#include "Roc.h"
#include "ScoreSort.h"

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
        std::vector<double> genuine;
        std::vector<double> impostor;
        for (const DetectorScores& subject : run.subjects) {
            genuine.insert(genuine.end(), subject.genuine.begin(), subject.genuine.end());
            impostor.insert(impostor.end(), subject.impostor.begin(), subject.impostor.end());
        }
        sortScores(genuine);
        sortScores(impostor);
        PlotCurve curve{run.name, {}};
        for (const RocPoint& point : rocOf(genuine, impostor)) {
            curve.points.push_back({point.threshold, point.far, point.frr});
        }
        content.curves.push_back(std::move(curve));
    }
}
