#pragma once

// What an entry was typed as: the set and verify entries of an enrolment, or a test. A
// recording names it; an entry read from a file that does not say is unknown.
enum class EntryKind { unknown, set, verify, test };
