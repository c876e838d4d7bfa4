// Recorded entries typed into the keypad's engine as the keypad drives it.

#include "Replay.h"

namespace {

// Every entry is typed as by someone who knows the PIN: the digits always match.
constexpr char kPin[] = "12345678";

using CaptureKey = void (MainClassData::*)(char);

// The clock moves in one step between keys, so an entry costs its 8 keys whatever its
// latencies.
void typeKeys(MainClassData& engine, CaptureKey capture, const PressTicks& ticks) {
    std::uint32_t elapsed = 0;
    for (int key = 0; key < 8; ++key) {
        engine.advanceTicks(ticks[key] - elapsed);
        elapsed = ticks[key];
        (engine.*capture)(kPin[key]);
    }
}

}  // namespace

PressTicks pressTicks(const RecordedEntry& entry, std::int64_t tickPs) {
    PressTicks ticks{};
    std::int64_t sincePs = 0;
    for (int k = 0; k < kLatencyCount; ++k) {
        // Each latency is at most an hour, so the sum of seven stays far inside 64 bits.
        sincePs += entry.latencyPs[k];
        ticks[k + 1] = static_cast<std::uint32_t>(sincePs / tickPs);
    }
    return ticks;
}

Levels enrolEntries(MainClassData& engine, const PressTicks& set, const PressTicks& verify) {
    engine.resetPin();
    engine.beginSetEntry();
    typeKeys(engine, &MainClassData::captureSetKey, set);
    typeKeys(engine, &MainClassData::captureVerifyKey, verify);
    engine.compareEnrolment();
    return {engine.getStyleLevel(), engine.getNumericLevel()};
}

CapturedEntry captureTest(const PressTicks& test) {
    MainClassData engine;
    engine.beginTestEntry();
    typeKeys(engine, &MainClassData::captureTestKey, test);
    return engine.capturedEntry();
}
