// The keypad's curves and operating points, as the plot draws them.

#include "PlotContent.h"

#include <cmath>
#include <cstdio>

namespace {

std::string percentText(double fraction) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", fraction * 100.0);
    return text;
}

bool known(double far, double frr) {
    return !std::isnan(far) && !std::isnan(frr);
}

}  // namespace

PlotContent plotContentOf(const Summary& summary) {
    PlotContent content;
    content.curves.push_back({"keypad, strict", summary.curve});
    content.curves.push_back({"keypad, loose", summary.looseCurve});
    const auto mark = [&](std::string name, double far, double frr, MarkShape shape) {
        if (known(far, frr)) {
            content.marks.push_back(
                {name + " (FAR " + percentText(far) + ", FRR " + percentText(frr) + ")", far, frr,
                 shape});
        }
    };
    // Each mark named by its detector's curve.
    mark("keypad, strict: k = 1", summary.far, summary.frr, MarkShape::circle);
    mark("keypad, loose: k = 1", summary.looseFar, summary.looseFrr, MarkShape::triangle);
    if (!std::isnan(summary.eer)) {
        content.marks.push_back(
            {std::string("keypad, strict: EER ").append(percentText(summary.eer)), summary.eer,
             summary.eer, MarkShape::square});
    }
    return content;
}
