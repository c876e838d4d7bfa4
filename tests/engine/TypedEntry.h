#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "MainClassData.h"

// An 8-digit entry as the user types it: the digits and, for each key, the tick count since
// the first key at which it is pressed (ticks[0] is 0).
struct TypedEntry {
    std::string digits;
    std::array<std::uint32_t, 8> ticks;
};

using CaptureKey = void (MainClassData::*)(char);

// Hands the keys to `capture`, ticking the engine between them as the timer would.
void typeEntry(MainClassData& engine, CaptureKey capture, const TypedEntry& entry);
// A set entry and a verify entry in the order the main window drives them; returns the
// outcome of compareEnrolment.
bool enrol(MainClassData& engine, const TypedEntry& set, const TypedEntry& verify);
// A test entry followed by compareTest; returns its outcome.
bool testEntry(MainClassData& engine, const TypedEntry& entry);
