#pragma once

#include <string>
#include <vector>

#include "Measures.h"

// What the plot draws, whatever its axes: curves of FRR against FAR and marked operating
// points, all as fractions. Other detectors add curves of their own beside the keypad's.

struct PlotCurve {
    std::string name;
    std::vector<CurvePoint> points;  // in rising order of threshold
};

enum class MarkShape { circle, triangle, square };

struct PlotMark {
    std::string name;
    double far;
    double frr;
    MarkShape shape;
};

struct PlotContent {
    std::vector<PlotCurve> curves;
    std::vector<PlotMark> marks;
};

// The keypad's strict and loose ROCs over k, its two operating points at the stored levels
// (k = 1) and the pooled EER; a point whose rates are not both known is left out.
PlotContent plotContentOf(const Summary& summary);
