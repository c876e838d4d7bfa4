// The protocol's line in the table and its object in the JSON.

#include "ProtocolReport.h"

#include "ReportWriters.h"
#include "TextColumns.h"

namespace {

using Json = nlohmann::ordered_json;

bool isBenchmark(const Protocol& protocol) {
    return protocol.name == ProtocolName::benchmark;
}

// The number of impostor entries from each other subject that the protocol takes, where it
// fixes one.
std::optional<std::size_t> impostorEntries(const Protocol& protocol) {
    if (isBenchmark(protocol) || protocol.name == ProtocolName::sequential) {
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
        case ProtocolName::sequential:
            return "sequential";
    }
    return "";
}

std::string protocolHeading(const Protocol& protocol) {
    // Words to wrap, each option beside its value.
    std::vector<std::string> pieces = {std::string(protocolName(protocol.name)) + ","};
    const auto say = [&pieces](const std::string& text) {
        const std::vector<std::string> words = wordsOf(text);
        pieces.insert(pieces.end(), words.begin(), words.end());
    };
    if (isBenchmark(protocol)) {
        pieces.push_back("--train-sessions " + std::to_string(protocol.trainSessions) + ",");
    }
    if (protocol.enrolSweep) {
        pieces.push_back("--enrol-sweep,");
        pieces.push_back("--window " + std::to_string(protocol.window) + ",");
    } else if (protocol.enrol) {
        pieces.push_back("--enrol " + std::to_string((*protocol.enrol)[0]) + "," +
                         std::to_string((*protocol.enrol)[1]) + ",");
    } else {
        say(isBenchmark(protocol) ? "enrolled from the last two training entries,"
                                  : "enrolled from the first two entries, or each set entry "
                                    "with its verify entry,");
    }
    const std::optional<std::size_t> impostors = impostorEntries(protocol);
    pieces.push_back("--impostor-entries " +
                     (impostors ? std::to_string(*impostors) : std::string("all")));
    if (isBenchmark(protocol)) {
        say("of the first session");
    }
    return wrapped("Protocol:", pieces, 2);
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
