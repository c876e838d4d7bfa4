#include "EntryRecording.h"

#include <QString>
#include <algorithm>
#include <limits>
#include <utility>

#include "TimerService.h"
#include "UserDialogs.h"

EntryRecording::EntryRecording(TimerService& timers, UserDialogs& dialogs, QWidget* window)
    : timers_(timers), dialogs_(dialogs), window_(window), releaseWait_(timers, 0, false) {
    releaseWait_.setOnTimer([this] { waitRanOut(); });
}

ClosedEntry& EntryRecording::entryOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::set:
            return set_;
        case EntryKind::verify:
            return verify_;
        case EntryKind::test:
        case EntryKind::unknown:  // the window's entries always have a kind
            break;
    }
    return test_;
}

StrokeCapture::Ticket& EntryRecording::ticketOf(EntryKind kind) {
    return tickets_[kind == EntryKind::set ? 0 : kind == EntryKind::verify ? 1 : 2];
}

void EntryRecording::keyTaken(EntryKind kind, std::int32_t position) {
    StrokeCapture::Ticket& ticket = ticketOf(kind);
    if (position == 0) {
        // The entry before of this kind was abandoned, or closed without being recorded.
        strokes_.forget(ticket);
        ticket = strokes_.open();
    }
    strokes_.digitTaken(ticket, static_cast<std::size_t>(position));
    // While a key press or click is handled, the timer service's present is that input's
    // own timestamp (every period up to it has just been delivered), and it is the moment
    // from which the capture counts its ticks; it never runs backwards.
    entryOf(kind).keyMomentsUs.at(static_cast<std::size_t>(position)) = timers_.nowUs();
}

void EntryRecording::entryClosed(EntryKind kind, bool digitsMatched, StoredLevels levelsInForce) {
    strokes_.close(ticketOf(kind), timers_.nowUs() + std::int64_t{kReleaseWaitMs} * 1000);
    if (kind == EntryKind::set) {
        return;  // it waits for its verify entry
    }
    std::vector<EntryKind> kinds;
    if (digitsMatched) {
        kinds = kind == EntryKind::verify ? std::vector{EntryKind::set, EntryKind::verify}
                                          : std::vector{EntryKind::test};
    }
    test_.levels = levelsInForce;  // written with a test only
    Waiting closed;
    for (const EntryKind each : kinds) {
        closed.entries.push_back(entryOf(each));
        closed.tickets.push_back(std::exchange(ticketOf(each), 0));
    }
    if (!closed.entries.empty()) {
        waiting_.push_back(std::move(closed));
    }
    passOnSettled();
}

void EntryRecording::inputBegins(const InputStroke& stroke) {
    strokes_.inputBegins(stroke);
}

void EntryRecording::inputEnds() noexcept {
    strokes_.inputEnds();
}

// An entry that a throwing handler left settled goes on at the next input or the wait's end.
void EntryRecording::inputHandled() {
    passOnSettled();
}

void EntryRecording::keyboardLost() {
    strokes_.keyboardLost();
    passOnSettled();
}

void EntryRecording::finishWaiting() {
    strokes_.expireUntil(std::numeric_limits<std::int64_t>::max());
    passOnSettled();
}

void EntryRecording::waitRanOut() {
    strokes_.expireUntil(timers_.nowUs());
    passOnSettled();
}

// The waiting entries go on in the order of their closing, each once its strokes and those
// of every entry before it are settled.
void EntryRecording::passOnSettled() {
    while (!waiting_.empty()) {
        Waiting& first = waiting_.front();
        if (!std::all_of(first.tickets.begin(), first.tickets.end(),
                         [this](StrokeCapture::Ticket t) { return strokes_.settled(t); })) {
            break;
        }
        for (std::size_t i = 0; i < first.entries.size(); ++i) {
            first.entries[i].strokes = strokes_.strokesOf(first.tickets[i]);
            strokes_.forget(first.tickets[i]);
        }
        std::vector<ClosedEntry> entries = std::move(first.entries);
        waiting_.pop_front();
        pass(std::move(entries));
    }
    waitForTheNextDeadline();
}

void EntryRecording::waitForTheNextDeadline() {
    releaseWait_.setEnabled(false);
    if (const std::optional<std::int64_t> deadlineUs = strokes_.nextDeadlineUs()) {
        const std::int64_t leftUs = std::max<std::int64_t>(*deadlineUs - timers_.nowUs(), 1);
        releaseWait_.setInterval(static_cast<std::uint32_t>((leftUs + 999) / 1000));
        releaseWait_.setEnabled(true);
    }
}

void EntryRecording::pass(std::vector<ClosedEntry> entries) {
    if (listener_) {
        for (const ClosedEntry& entry : entries) {
            listener_(entry);
        }
    }
    if (recorder_ == nullptr) {
        return;
    }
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
