// The held-out suggestion's table and JSON.

#include "HeldOutReport.h"

#include <cstdio>

#include "TableCells.h"

namespace {

using Json = nlohmann::ordered_json;

std::string levelsCells(Levels levels) {
    return rightAligned(std::to_string(levels.style), 6) +
           rightAligned(std::to_string(levels.numeric), 5);
}

// "100.00 %" and a blank before it.
constexpr std::size_t kRateWidth = 9;

std::string ratesCells(const AcceptanceCounts& counts) {
    return rightAligned(percentCell(counts.frr()), kRateWidth) +
           rightAligned(percentCell(counts.far()), kRateWidth);
}

std::string ratesHeading() {
    return rightAligned("FRR", kRateWidth) + rightAligned("FAR", kRateWidth);
}

Json ratesJson(const AcceptanceCounts& counts) {
    return {{"frr", rateJson(counts.frr())}, {"far", rateJson(counts.far())}};
}

std::string name18(const std::string& name) {
    return name.size() < 18 ? name + std::string(18 - name.size(), ' ') : name;
}

}  // namespace

std::string heldOutTable(const std::vector<SubjectOutcome>& subjects,
                         const PooledSuggestions& pooled) {
    // Every line within 100 columns for names of up to 18 characters.
    std::string text =
        "\nHeld out: levels fitted on the first half of each subject's genuine tests, judged on "
        "the\nsecond half; clipped: the same levels within the sliders (S <= 100, N <= 50)\n";
    const std::string fitted = name18("Subject") + rightAligned("fit", 5) +
                               rightAligned("held", 6) + rightAligned("S", 6) +
                               rightAligned("N", 5) + rightAligned("k", 7) + ratesHeading();
    text += std::string(fitted.size() + 1, ' ') + "clipped:\n";
    text += fitted + rightAligned("S", 6) + rightAligned("N", 5) + ratesHeading() + "\n";
    for (const SubjectOutcome& subject : subjects) {
        text += name18(subject.name);
        const auto& held = subject.heldOutSuggestion;
        if (!held) {
            text +=
                std::string("  no levels: ") + noSuggestionReason(subject.enrolments.back()) + "\n";
            continue;
        }
        char factor[32];
        std::snprintf(factor, sizeof factor, "%.3f", held->fitted.factor);
        text += rightAligned(std::to_string(held->fitTests), 5) +
                rightAligned(std::to_string(held->heldOut.genuineTests), 6) +
                levelsCells(held->fitted.levels) + rightAligned(factor, 7) +
                ratesCells(held->heldOut) + levelsCells(held->clipped) +
                ratesCells(held->clippedCounts) + "\n";
    }
    text += "\nIf every subject (" + std::to_string(pooled.subjects) +
            ") used its suggestion, pooled" + ratesHeading() + "\n";
    text += name18("  fitted on all") + ratesCells(pooled.inSample) + "\n";
    text += name18("  held out") + ratesCells(pooled.heldOut) + "\n";
    text += name18("  clipped") + ratesCells(pooled.clipped) + "\n";
    return text;
}

Json heldOutJson(const std::vector<SubjectOutcome>& subjects, const PooledSuggestions& pooled) {
    Json bySubject = Json::array();
    for (const SubjectOutcome& subject : subjects) {
        const auto& held = subject.heldOutSuggestion;
        if (!held) {
            bySubject.push_back({{"name", subject.name}, {"k", nullptr}});
            continue;
        }
        Json entry = {{"name", subject.name},
                      {"fit_tests", held->fitTests},
                      {"held_out_tests", held->heldOut.genuineTests},
                      {"k", held->fitted.factor},
                      {"style_level", held->fitted.levels.style},
                      {"numeric_level", held->fitted.levels.numeric}};
        entry.update(ratesJson(held->heldOut));
        Json clipped = {{"style_level", held->clipped.style},
                        {"numeric_level", held->clipped.numeric}};
        clipped.update(ratesJson(held->clippedCounts));
        entry["clipped"] = std::move(clipped);
        bySubject.push_back(std::move(entry));
    }
    return {{"by_subject", std::move(bySubject)},
            {"pooled",
             {{"subjects", pooled.subjects},
              {"in_sample", ratesJson(pooled.inSample)},
              {"held_out", ratesJson(pooled.heldOut)},
              {"clipped", ratesJson(pooled.clipped)}}}};
}
