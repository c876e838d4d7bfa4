#pragma once

#include <cstdint>

#include "EntryRecorder.h"

class QWidget;
class TimerService;
class UserDialogs;

// What the main window records of its entries: it tells this each key it takes and each
// entry that closes, and the entries whose digits were accepted go to the recorder. A set
// entry is recorded together with its verify entry once the two matched, since a failed
// enrolment cannot tell which of the two was mistyped; a test only when its digits matched.
// A failed write is told once in a message box and typing goes on.
class EntryRecording {
  public:
    EntryRecording(const TimerService& timers, UserDialogs& dialogs, QWidget* window);

    // No recorder: nothing is recorded.
    void setRecorder(EntryRecorder* recorder) { recorder_ = recorder; }
    // The key at `position` (0 to 7) of the entry was taken just now.
    void keyTaken(EntryKind kind, std::int32_t position);
    // The entry closed at its 8th key; `digitsMatched` for a verify entry or a test, and
    // `levelsInForce` the stored levels it was judged against and `rhythm` the rhythm check's
    // judgement, written for a test.
    void entryClosed(EntryKind kind, bool digitsMatched, StoredLevels levelsInForce,
                     std::optional<RhythmRecord> rhythm = std::nullopt);
    // The key moments of the last entry of that kind, recorded or not.
    const ClosedEntry& closedEntry(EntryKind kind) const;

  private:
    template <class Recording>
    static auto& entryIn(Recording& recording, EntryKind kind);

    const TimerService& timers_;
    UserDialogs& dialogs_;
    QWidget* window_;
    EntryRecorder* recorder_ = nullptr;
    bool failureTold_ = false;
    ClosedEntry set_{EntryKind::set, {}};
    ClosedEntry verify_{EntryKind::verify, {}};
    ClosedEntry test_{EntryKind::test, {}};
};
