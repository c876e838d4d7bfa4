#pragma once

// The detectors beside the keypad's rule in the scores file and in the plot.

#include <vector>

#include "DetectorEvaluation.h"
#include "PlotContent.h"
#include "ScoresCsv.h"

// A column of each detector's scores of every test, named after the detector, in the list's
// order; the keypad's rule has its own columns already and gets none.
std::vector<ScoreColumn> detectorScoreColumns(const std::vector<DetectorRun>& runs);

// A curve for each detector but the keypad's rule (whose strict curve the plot has): the ROC
// of all its subjects' scores pooled, FAR and FRR at every distinct score.
void addDetectorCurves(PlotContent& content, const std::vector<DetectorRun>& runs);
