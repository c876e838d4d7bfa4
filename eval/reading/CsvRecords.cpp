#include "CsvRecords.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kEnd = -1;
constexpr int kFailed = -2;

bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

CsvRecords::CsvRecords(ByteSource source) : source(std::move(source)), buffer(kBufferSize) {}

int CsvRecords::get() {
    if (position == filled) {
        if (error != 0) {
            return kFailed;
        }
        long count = 0;
        do {
            count = source(buffer.data(), buffer.size());
        } while (count < 0 && errno == EINTR);
        if (count < 0) {
            error = errno != 0 ? errno : EIO;
            return kFailed;
        }
        position = 0;
        filled = static_cast<std::size_t>(count);
        if (filled == 0) {
            return kEnd;
        }
    }
    return static_cast<unsigned char>(buffer[position++]);
}

void CsvRecords::skipByteOrderMark() {
    // The mark that some editors put first; it is no part of the header. A pipe may give
    // its first bytes one read at a time.
    const std::string_view mark = "\xEF\xBB\xBF";
    while (filled < mark.size() && error == 0) {
        const long count = source(buffer.data() + filled, buffer.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error = errno != 0 ? errno : EIO;
        } else if (count == 0) {
            break;
        } else {
            filled += static_cast<std::size_t>(count);
        }
    }
    if (std::string_view(buffer.data(), filled).substr(0, mark.size()) == mark) {
        position = mark.size();
    }
}

void CsvRecords::takeRun(std::size_t& length, std::size_t maxLength) {
    const char* const begin = buffer.data() + position;
    const char* const end = buffer.data() + filled;
    const char* stop = begin;
    while (stop != end && *stop != ',' && *stop != '\n') {
        ++stop;
    }
    // The byte past the limit is left for the byte-by-byte reading, which refuses it.
    const std::size_t run =
        std::min(static_cast<std::size_t>(stop - begin), maxLength - std::min(length, maxLength));
    text.append(begin, run);
    position += run;
    length += run;
}

std::string_view CsvRecords::field(std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends[i - 1];
    return std::string_view(text).substr(start, ends[i] - start);
}

CsvRecords::Status CsvRecords::next(std::size_t maxLength) {
    if (!started) {
        started = true;
        skipByteOrderMark();
    }
    text.clear();
    ends.clear();
    quoteSeen = false;
    enum class State { fieldStart, unquoted, quoted, quoteInQuoted, afterQuoted };
    State state = State::fieldStart;
    std::size_t length = 0;
    const auto endField = [&] {
        if (state == State::unquoted) {
            while (!text.empty() && isBlank(text.back())) {
                text.pop_back();
            }
        }
        ends.push_back(text.size());
        state = State::fieldStart;
    };
    int c = get();
    if (c == kEnd) {
        return Status::end;
    }
    firstLine = nextLine;
    for (;; c = get()) {
        if (c == kFailed) {
            return Status::readError;
        }
        if (c == kEnd) {
            if (state == State::quoted) {
                return Status::unclosedQuote;
            }
            endField();
            return Status::record;
        }
        if (++length > maxLength) {
            return Status::tooLong;
        }
        if (c == '\n') {
            ++nextLine;
            if (state == State::quoted) {
                text += '\n';
                continue;
            }
            endField();
            return Status::record;
        }
        const char byte = static_cast<char>(c);
        switch (state) {
            case State::fieldStart:
                if (c == '"') {
                    quoteSeen = true;
                    state = State::quoted;
                } else if (c == ',') {
                    endField();
                } else if (!isBlank(c)) {
                    text += byte;
                    state = State::unquoted;
                    takeRun(length, maxLength);
                }
                break;
            case State::unquoted:
                if (c == ',') {
                    endField();
                } else {
                    text += byte;
                    takeRun(length, maxLength);
                }
                break;
            case State::quoted:
                if (c == '"') {
                    state = State::quoteInQuoted;
                } else {
                    text += byte;
                }
                break;
            case State::quoteInQuoted:
                if (c == '"') {
                    text += '"';
                    state = State::quoted;
                } else if (c == ',') {
                    endField();
                } else if (isBlank(c)) {
                    state = State::afterQuoted;
                } else {
                    return Status::textAfterQuote;
                }
                break;
            case State::afterQuoted:
                if (c == ',') {
                    endField();
                } else if (!isBlank(c)) {
                    return Status::textAfterQuote;
                }
                break;
        }
    }
}
