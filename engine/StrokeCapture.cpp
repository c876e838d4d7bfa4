#include "StrokeCapture.h"

#include <algorithm>

bool StrokeCapture::Followed::awaiting() const {
    return std::any_of(awaited.begin(), awaited.end(), [](const auto& key) { return key; });
}

bool StrokeCapture::Followed::settled() const {
    return deadlineUs && (spoiled || !awaiting());
}

void StrokeCapture::inputBegins(const InputStroke& stroke) {
    const Source source{stroke.device, stroke.id};
    Handled handled{stroke, std::nullopt};
    if (stroke.autoRepeat) {
        // A held key's repeats are not releases of its first press.
        spoilAwaiting(source);
    } else if (stroke.down) {
        downUs_[source] = stroke.momentUs;
    } else if (const auto down = downUs_.find(source); down != downUs_.end()) {
        handled.pressUs = down->second;
        downUs_.erase(down);
        released(source, stroke.momentUs);
    }
    handling_.push_back(handled);
}

void StrokeCapture::inputEnds() noexcept {
    if (!handling_.empty()) {
        handling_.pop_back();
    }
}

void StrokeCapture::keyboardLost() {
    for (const auto& [source, pressUs] : downUs_) {
        spoilAwaiting(source);
    }
    downUs_.clear();
}

StrokeCapture::Ticket StrokeCapture::open() {
    entries_.emplace(next_, Followed{});
    return next_++;
}

void StrokeCapture::digitTaken(Ticket ticket, std::size_t position) {
    Followed* entry = find(ticket);
    if (entry == nullptr || position >= 8) {
        return;
    }
    ++entry->taken;
    // A digit that no input event gave (an accessibility action), or a repeat's, has no
    // moments of its own.
    if (handling_.empty() || handling_.back().stroke.autoRepeat) {
        entry->spoiled = true;
        return;
    }
    const Handled& input = handling_.back();
    if (input.stroke.down) {
        entry->strokes.pressUs[position] = input.stroke.momentUs;
        entry->awaited[position] = Source{input.stroke.device, input.stroke.id};
    } else if (input.pressUs) {
        // A click, or a button's key: the digit comes with the release.
        entry->strokes.pressUs[position] = *input.pressUs;
        entry->strokes.releaseUs[position] = input.stroke.momentUs;
    } else {
        entry->spoiled = true;  // a release whose press came before the program heard keys
    }
}

void StrokeCapture::close(Ticket ticket, std::int64_t deadlineUs) {
    if (Followed* entry = find(ticket)) {
        // An entry closed before it took 8 digits from here was partly typed elsewhere.
        entry->spoiled = entry->spoiled || entry->taken != 8;
        entry->deadlineUs = deadlineUs;
    }
}

void StrokeCapture::expireUntil(std::int64_t nowUs) {
    for (auto& [ticket, entry] : entries_) {
        if (entry.deadlineUs && *entry.deadlineUs <= nowUs && !entry.settled()) {
            entry.spoiled = true;
        }
    }
}

std::optional<std::int64_t> StrokeCapture::nextDeadlineUs() const {
    std::optional<std::int64_t> next;
    for (const auto& [ticket, entry] : entries_) {
        if (entry.deadlineUs && !entry.settled() && (!next || *entry.deadlineUs < *next)) {
            next = entry.deadlineUs;
        }
    }
    return next;
}

bool StrokeCapture::settled(Ticket ticket) const {
    const Followed* entry = find(ticket);
    return entry == nullptr || entry->settled();
}

std::optional<KeyStrokes> StrokeCapture::strokesOf(Ticket ticket) const {
    const Followed* entry = find(ticket);
    if (entry == nullptr || !entry->settled() || entry->spoiled) {
        return std::nullopt;
    }
    return entry->strokes;
}

void StrokeCapture::forget(Ticket ticket) {
    entries_.erase(ticket);
}

void StrokeCapture::spoilAwaiting(const Source& source) {
    for (auto& [ticket, entry] : entries_) {
        if (std::find(entry.awaited.begin(), entry.awaited.end(), source) != entry.awaited.end()) {
            entry.spoiled = true;
        }
    }
}

void StrokeCapture::released(const Source& source, std::int64_t momentUs) {
    for (auto& [ticket, entry] : entries_) {
        const auto key = std::find(entry.awaited.begin(), entry.awaited.end(), source);
        if (key == entry.awaited.end()) {
            continue;
        }
        key->reset();
        if (entry.deadlineUs && momentUs > *entry.deadlineUs) {
            entry.spoiled = true;  // its wait ran out
        }
        entry.strokes.releaseUs[static_cast<std::size_t>(key - entry.awaited.begin())] = momentUs;
    }
}

StrokeCapture::Followed* StrokeCapture::find(Ticket ticket) {
    const auto found = entries_.find(ticket);
    return found == entries_.end() ? nullptr : &found->second;
}

const StrokeCapture::Followed* StrokeCapture::find(Ticket ticket) const {
    const auto found = entries_.find(ticket);
    return found == entries_.end() ? nullptr : &found->second;
}
