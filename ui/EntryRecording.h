#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "ClassicTimer.h"
#include "EntryRecorder.h"
#include "StrokeCapture.h"
#include "StrokeListener.h"

class QWidget;
class TimerService;
class UserDialogs;

// What the main window records of its entries: it tells this each key it takes and each
// entry that closes, and the entries whose digits were accepted go to the recorder. A set
// entry is recorded together with its verify entry once the two matched, since a failed
// enrolment cannot tell which of the two was mistyped; a test only when its digits matched.
// An entry waits for its keys' releases up to kReleaseWaitMs after its closing (the 8th key
// usually comes up after it), and then goes on with its holds or without them; the window
// shows nothing of the wait. A failed write is told once in a message box and typing goes on.
class EntryRecording : public StrokeListener {
  public:
    static constexpr std::uint32_t kReleaseWaitMs = 1000;
    using EntryListener = std::function<void(const ClosedEntry& entry)>;

    EntryRecording(TimerService& timers, UserDialogs& dialogs, QWidget* window);

    // No recorder: nothing is recorded.
    void setRecorder(EntryRecorder* recorder) { recorder_ = recorder; }
    // Hears each entry that is recorded (or would be, with a recorder), once its strokes are
    // settled; in the order of their closing.
    void setEntryListener(EntryListener listener) { listener_ = std::move(listener); }
    // The key at `position` (0 to 7) of the entry was taken just now.
    void keyTaken(EntryKind kind, std::int32_t position);
    // The entry closed at its 8th key; `digitsMatched` for a verify entry or a test, and
    // `levelsInForce` the stored levels it was judged against, written for a test.
    void entryClosed(EntryKind kind, bool digitsMatched, StoredLevels levelsInForce);
    // Passes on at once the entries that still wait for releases, without their holds: the
    // program ends.
    void finishWaiting();

    void inputBegins(const InputStroke& stroke) override;
    void inputEnds() noexcept override;
    void inputHandled() override;
    void keyboardLost() override;

  private:
    // Entries closed together, waiting for their strokes to settle.
    struct Waiting {
        std::vector<ClosedEntry> entries;
        std::vector<StrokeCapture::Ticket> tickets;
    };

    ClosedEntry& entryOf(EntryKind kind);
    StrokeCapture::Ticket& ticketOf(EntryKind kind);
    void passOnSettled();
    void pass(std::vector<ClosedEntry> entries);
    void waitForTheNextDeadline();
    void waitRanOut();

    TimerService& timers_;
    UserDialogs& dialogs_;
    QWidget* window_;
    EntryRecorder* recorder_ = nullptr;
    EntryListener listener_;
    bool failureTold_ = false;
    ClosedEntry set_{EntryKind::set, {}};
    ClosedEntry verify_{EntryKind::verify, {}};
    ClosedEntry test_{EntryKind::test, {}};
    // The entries being typed, by kind (set, verify, test); 0 for none.
    std::array<StrokeCapture::Ticket, 3> tickets_{};
    StrokeCapture strokes_;
    std::deque<Waiting> waiting_;
    ClassicTimer releaseWait_;
};
