#include "TypedEntry.h"

void typeEntry(MainClassData& engine, CaptureKey capture, const TypedEntry& entry) {
    std::uint32_t elapsed = 0;
    for (std::size_t key = 0; key < 8; ++key) {
        for (; elapsed < entry.ticks[key]; ++elapsed) {
            engine.tick();
        }
        (engine.*capture)(entry.digits[key]);
    }
}

bool enrol(MainClassData& engine, const TypedEntry& set, const TypedEntry& verify) {
    engine.beginSetEntry();
    typeEntry(engine, &MainClassData::captureSetKey, set);
    typeEntry(engine, &MainClassData::captureVerifyKey, verify);
    return engine.compareEnrolment();
}

bool testEntry(MainClassData& engine, const TypedEntry& entry) {
    engine.beginTestEntry();
    typeEntry(engine, &MainClassData::captureTestKey, entry);
    return engine.compareTest();
}
