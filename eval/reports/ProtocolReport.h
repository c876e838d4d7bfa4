#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "Protocol.h"

// The protocol and every option that shapes it, for the table's heading and the JSON.

// "all", "after" or "benchmark", as the option names it.
const char* protocolName(ProtocolName name);
// "Protocol: after, --enrol 1,2, --impostor-entries all", one line.
std::string protocolHeading(const Protocol& protocol);
// {"name", "enrol", "enrol_sweep", "window", "train_sessions", "impostor_entries", "tick_ms",
// "suggest_frr"}: null where an option takes its default that depends on the subject, or
// does not apply.
nlohmann::ordered_json protocolJson(const Protocol& protocol);
