#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "DataSet.h"
#include "EnrolmentSweep.h"
#include "Evaluation.h"
#include "Protocol.h"

// What the protocol adds to the report: its heading line, the enrolment, ageing, sweep and
// held-out suggestion sections of the table, and the same as JSON.
struct ProtocolSections {
    std::string heading;
    std::string table;
    nlohmann::ordered_json protocol;
    // "enrolment", "ageing", and where they apply "enrol_sweep" and "suggestion_held_out".
    nlohmann::ordered_json json;
    std::optional<SweepSummary> sweep;  // under --enrol-sweep
};

ProtocolSections protocolSectionsOf(const DataSet& data, const Plan& plan, const Protocol& protocol,
                                    const Evaluation& evaluation);
