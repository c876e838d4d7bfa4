#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Measures.h"

// What the results were measured on, for the headings.
struct ReportContext {
    std::vector<std::string> files;
    std::int64_t tickPs;
    std::optional<double> suggestFrr;
    std::string version = {};  // the program's, for the JSON's provenance
    // Why the verdicts as typed are left out (asTypedLeftOut); empty where they are shown.
    std::string asTypedLeftOut = {};
    // The protocol's own sections: a line in the heading and text after the table; its
    // "protocol" object after "tick_ms", and more keys after the JSON's own.
    std::string protocolHeading = {};
    std::string protocolTable = {};
    nlohmann::ordered_json protocolJson = nullptr;
    nlohmann::ordered_json protocolSections = nlohmann::ordered_json::object();
};

// The JSON's layout: 2 since it carries the operating points, the intervals and the
// provenance beside the keys of the first.
inline constexpr int kJsonSchema = 2;

// Milliseconds of a tick, as written in every output: 15.625 for the keypad's.
double tickMilliseconds(std::int64_t tickPs);
// The shortest text that reads back as the same double; "null" for NaN.
std::string numberText(double value);
// The same as a CSV field: "inf" or "-inf" where infinite, empty for NaN.
std::string csvNumber(double value);

// The readable table for the terminal.
std::string tableText(const Summary& summary, const ReportContext& context);
std::string jsonText(const Summary& summary, const ReportContext& context);
// "k,far,frr", then one row per point of the pooled ROC, from k = -inf to the highest score
// ("inf" where a level of 0 turns tests away at every finite k); a rate over no tests is
// left empty.
std::string curveCsv(const Summary& summary);
