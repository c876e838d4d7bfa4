// The rule-of-3 bounds of the summary's rates, for the table and the JSON.

#include "RuleOfThreeReport.h"

#include <array>

#include "RuleOfThree.h"
#include "TextColumns.h"

namespace {

// The four rates at the enrolled levels with their tests, in the order of the table.
struct RateOverTests {
    const char* name;
    const char* key;
    double rate;
    std::size_t tests;
};
std::array<RateOverTests, 4> ratesOverTests(const Summary& summary) {
    return {{{"FRR", "frr", summary.frr, summary.genuine.tests},
             {"FAR", "far", summary.far, summary.impostor.tests},
             {"FRR (loose)", "loose_frr", summary.looseFrr, summary.genuine.tests},
             {"FAR (loose)", "loose_far", summary.looseFar, summary.impostor.tests}}};
}

}  // namespace

std::string ruleOfThreeNote(const Summary& summary) {
    std::string note;
    for (const RateOverTests& r : ratesOverTests(summary)) {
        if (const auto bound = ruleOfThreeBound(r.rate, r.tests)) {
            note += "Rule of 3: ";
            note += r.name;
            note +=
                " 0 of " + std::to_string(r.tests) + ", at most " + percent(*bound) + " (95 %).\n";
        }
    }
    return note;
}

Json ruleOfThreeJson(const Summary& summary) {
    Json bounds = Json::object();
    for (const RateOverTests& r : ratesOverTests(summary)) {
        const auto bound = ruleOfThreeBound(r.rate, r.tests);
        bounds[r.key] = bound ? Json(*bound) : Json(nullptr);
    }
    return bounds;
}
