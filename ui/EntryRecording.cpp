#include "EntryRecording.h"

#include <QString>
#include <vector>

#include "TimerService.h"
#include "UserDialogs.h"

EntryRecording::EntryRecording(const TimerService& timers, UserDialogs& dialogs, QWidget* window)
    : timers_(timers), dialogs_(dialogs), window_(window) {}

template <class Recording>
auto& EntryRecording::entryIn(Recording& recording, EntryKind kind) {
    switch (kind) {
        case EntryKind::set:
            return recording.set_;
        case EntryKind::verify:
            return recording.verify_;
        case EntryKind::test:
        case EntryKind::unknown:  // the window's entries always have a kind
            break;
    }
    return recording.test_;
}

const ClosedEntry& EntryRecording::closedEntry(EntryKind kind) const {
    return entryIn(*this, kind);
}

void EntryRecording::keyTaken(EntryKind kind, std::int32_t position) {
    // While a key press or click is handled, the timer service's present is that input's
    // own timestamp (every period up to it has just been delivered), and it is the moment
    // from which the capture counts its ticks; it never runs backwards.
    entryIn(*this, kind).keyMomentsUs.at(static_cast<std::size_t>(position)) = timers_.nowUs();
}

void EntryRecording::entryClosed(EntryKind kind, bool digitsMatched, StoredLevels levelsInForce,
                                 std::optional<RhythmRecord> rhythm) {
    if (recorder_ == nullptr || kind == EntryKind::set || !digitsMatched) {
        return;
    }
    test_.levels = levelsInForce;  // written with a test only
    test_.rhythm = rhythm;
    const std::vector<ClosedEntry> entries =
        kind == EntryKind::verify ? std::vector{set_, verify_} : std::vector{test_};
    const std::error_code error = recorder_->append(entries);
    if (!error || failureTold_) {
        return;
    }
    failureTold_ = true;
    dialogs_.warn(window_, " Record Entries ",
                  QString("The entry could not be recorded in %1:\n%2\n\nTyping goes on; later "
                          "entries are still tried, and this is not told again.")
                      .arg(QString::fromStdString(recorder_->path().string()),
                           QString::fromStdString(error.message())));
}
