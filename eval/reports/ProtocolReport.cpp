// The protocol's line in the table and its object in the JSON.

#include "ProtocolReport.h"

#include "ReportWriters.h"

namespace {

using Json = nlohmann::ordered_json;

bool isBenchmark(const Protocol& protocol) {
    return protocol.name == ProtocolName::benchmark;
}

// The number of impostor entries from each other subject that the protocol takes, where it
// fixes one.
std::optional<std::size_t> impostorEntries(const Protocol& protocol) {
    if (isBenchmark(protocol)) {
        return protocol.impostorEntries.value_or(kBenchmarkImpostorEntries);
    }
    return protocol.impostorEntries;
}

}  // namespace

const char* protocolName(ProtocolName name) {
    switch (name) {
        case ProtocolName::all:
            return "all";
        case ProtocolName::after:
            return "after";
        case ProtocolName::benchmark:
            return "benchmark";
    }
    return "";
}

std::string protocolHeading(const Protocol& protocol) {
    std::string line = "Protocol: ";
    line += protocolName(protocol.name);
    if (isBenchmark(protocol)) {
        line += ", --train-sessions " + std::to_string(protocol.trainSessions);
    }
    if (protocol.enrolSweep) {
        line += ", --enrol-sweep, --window " + std::to_string(protocol.window);
    } else if (protocol.enrol) {
        line += ", --enrol " + std::to_string((*protocol.enrol)[0]) + "," +
                std::to_string((*protocol.enrol)[1]);
    } else {
        line += isBenchmark(protocol) ? ", enrolled from the last two training entries"
                                      : ", enrolled from the first two entries, or each set "
                                        "entry with its verify entry";
    }
    const std::optional<std::size_t> impostors = impostorEntries(protocol);
    line += ", --impostor-entries ";
    line += impostors ? std::to_string(*impostors) : std::string("all");
    if (isBenchmark(protocol)) {
        line += " of the first session";
    }
    return line + "\n";
}

Json protocolJson(const Protocol& protocol) {
    const auto optionalCount = [](const std::optional<std::size_t>& count) {
        return count ? Json(*count) : Json(nullptr);
    };
    return {
        {"name", protocolName(protocol.name)},
        {"enrol", protocol.enrol ? Json(*protocol.enrol) : Json(nullptr)},
        {"enrol_sweep", protocol.enrolSweep},
        {"window", protocol.enrolSweep ? Json(protocol.window) : Json(nullptr)},
        {"train_sessions", isBenchmark(protocol) ? Json(protocol.trainSessions) : Json(nullptr)},
        {"impostor_entries", optionalCount(impostorEntries(protocol))},
        {"tick_ms", tickMilliseconds(protocol.tickPs)},
        {"suggest_frr", protocol.suggestFrr ? Json(*protocol.suggestFrr) : Json(nullptr)}};
}
