// The sweep's spread over pairs and its learning curve, as a table and as JSON.

#include "SweepReport.h"

#include "TableCells.h"

namespace {

using Json = nlohmann::ordered_json;

std::string spreadRow(const char* label, const Spread& spread) {
    return rightAligned(label, 8) + rightAligned(percentCell(spread.mean), 11) +
           rightAligned(percentCell(spread.sd), 11) + "\n";
}

Json spreadJson(const Spread& spread) {
    return {{"mean", rateJson(spread.mean)}, {"sd", rateJson(spread.sd)}};
}

}  // namespace

std::string sweepTable(const SweepSummary& sweep) {
    std::string text = "\nEnrolment sweep: " + std::to_string(sweep.pairs) +
                       " pairs, each tested by its window of later entries\n";
    text += rightAligned("", 8) + rightAligned("mean", 11) + rightAligned("sd", 11) + "\n";
    text += spreadRow("FRR", sweep.frr);
    text += spreadRow("FAR", sweep.far);
    text += spreadRow("EER", sweep.eer);
    text += "\nLearning curve: pair (i, i+1), mean over subjects\n";
    text += rightAligned("i", 8) + rightAligned("subjects", 10) + rightAligned("FRR", 11) +
            rightAligned("FAR", 11) + "\n";
    for (const LearningPoint& point : sweep.curve) {
        text += rightAligned(std::to_string(point.position), 8) +
                rightAligned(std::to_string(point.subjects), 10) +
                rightAligned(percentCell(point.frr), 11) +
                rightAligned(percentCell(point.far), 11) + "\n";
    }
    return text;
}

Json sweepJson(const SweepSummary& sweep) {
    Json curve = Json::array();
    for (const LearningPoint& point : sweep.curve) {
        curve.push_back({{"position", point.position},
                         {"subjects", point.subjects},
                         {"frr", rateJson(point.frr)},
                         {"far", rateJson(point.far)}});
    }
    return {{"pairs", sweep.pairs},
            {"frr", spreadJson(sweep.frr)},
            {"far", spreadJson(sweep.far)},
            {"eer", spreadJson(sweep.eer)},
            {"curve", std::move(curve)}};
}
