// The operating points' section of the table and their objects in the JSON.

#include "PointsReport.h"

#include "TextColumns.h"

namespace {

// The table's names of the operating points, in the order of operatingPointFields().
constexpr const char* kRowNames[kOperatingPointCount] = {"EER",
                                                         "EER k",
                                                         "FRR at FAR 1 %",
                                                         "FRR at FAR 0.1 %",
                                                         "FAR at FRR 5 %",
                                                         "FAR at FRR 10 %",
                                                         "Zero-FAR (FRR)",
                                                         "Zero-FRR (FAR)",
                                                         "AUC"};

// A factor for the EER's k, a rate for every other point.
std::string pointText(std::size_t row, double value) {
    return operatingPointFields()[row].field == &OperatingPoints::eerK ? factorText(value)
                                                                       : percent(value);
}

}  // namespace

Json jsonPolicy(const OperatingPoints& points) {
    Json policy = Json::object();
    for (const OperatingPointField& f : operatingPointFields()) {
        policy[f.key] = number(points.*f.field);
    }
    return policy;
}

Json jsonSpreads(const PointSpreads& spreads) {
    Json policy = Json::object();
    for (std::size_t i = 0; i < kOperatingPointCount; ++i) {
        policy[operatingPointFields()[i].key] = jsonSpread(spreads[i]);
    }
    return policy;
}

Json jsonPoints(const PolicyPoints& points) {
    return {{"strict", jsonPolicy(points.strict)}, {"loose", jsonPolicy(points.loose)}};
}

Json jsonPointSpreads(const Summary& summary) {
    return {{"strict", jsonSpreads(summary.strictPointSpreads)},
            {"loose", jsonSpreads(summary.loosePointSpreads)}};
}

std::string pointsTable(const Summary& summary) {
    std::string text = "\nOperating points over k";
    text += std::string(18, ' ');
    text += "strict";
    text += std::string(24, ' ');
    text += "loose\n";
    text += padded("", 18);
    for (int policy = 0; policy < 2; ++policy) {
        for (const char* name : {"pooled", "mean", "sd"}) {
            text += rightAligned(name, 10);
        }
    }
    text += "\n";
    for (std::size_t row = 0; row < kOperatingPointCount; ++row) {
        const double OperatingPoints::*field = operatingPointFields()[row].field;
        text += padded(kRowNames[row], 18);
        for (const auto& [pooled, spreads] :
             {std::pair{&summary.points.strict, &summary.strictPointSpreads},
              std::pair{&summary.points.loose, &summary.loosePointSpreads}}) {
            text += rightAligned(pointText(row, pooled->*field), 10);
            text += rightAligned(pointText(row, (*spreads)[row].mean), 10);
            text += rightAligned(pointText(row, (*spreads)[row].sd), 10);
        }
        text += "\n";
    }
    text +=
        "FRR at FAR x: at the largest k whose FAR is at most x; FAR at FRR x likewise. "
        "Zero-FAR:\nthe FRR where no impostor passes; zero-FRR: the FAR where no genuine test "
        "is refused.\nAUC: the share of (genuine, impostor) pairs ranked right, ties half.\n";
    return text;
}
