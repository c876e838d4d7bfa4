#include "SoakEvents.h"

#include <QAbstractSlider>
#include <cstdio>
#include <random>

namespace {

using Kind = SoakEvent::Kind;

// The PIN of the enrolled start profile, and one more that enrolments use.
const char* const kPins[] = {"31415926", "27182818"};

class Generator {
  public:
    explicit Generator(std::uint64_t seed) : random(seed) {}

    SoakScenario scenario(std::size_t eventCount) {
        SoakScenario result;
        result.profile = startProfile();
        while (events.size() < eventCount) {
            const int pick = below(100);
            if (pick < 6) {
                enrolment();
            } else if (pick < 12) {
                test();
            } else {
                single();
            }
        }
        events.resize(eventCount);
        result.events = std::move(events);
        return result;
    }

  private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool chance(int percent) { return below(100) < percent; }
    void add(Kind kind, std::int64_t number = 0, int slider = 0, QString text = {},
             std::int64_t openUs = 0) {
        events.push_back({kind, number, slider, std::move(text), openUs});
    }
    // Most questions are answered at once; some stay open across timed status changes.
    std::int64_t openFor() { return chance(60) ? 0 : delayUs(); }

    // No file, an enrolled profile, or bytes of any kind and length.
    std::optional<std::vector<std::uint8_t>> startProfile() {
        const int pick = below(4);
        if (pick == 0) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes(100, 0);
        bytes[0] = 1;
        for (int i = 0; i < 8; ++i) {
            bytes[1 + i] = static_cast<std::uint8_t>(kPins[0][i]);
        }
        bytes[92] = 28;
        bytes[96] = 11;
        if (pick == 1) {
            return bytes;
        }
        bytes.resize(static_cast<std::size_t>(below(160)));
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // With pick 2 the PIN is kept, so that tests can match it against wild timings.
            if (pick == 3 || i == 0 || i > 8) {
                bytes[i] = static_cast<std::uint8_t>(below(256));
            }
        }
        return bytes;
    }

    // Every length: within a timer period, around the 2.5 s and 6 s steps, and long waits.
    std::int64_t delayUs() {
        switch (below(8)) {
            case 0:
                return below(16'000);
            case 1:
                return 15'625 * below(20);
            case 2:
                return below(400'000);
            case 3:
                return 2'500'000 + below(3) * 1000 - 1000;
            case 4:
                return 6'000'000;
            case 5:
                return below(3'000'000);
            case 6:
                return 1'000'000 + below(9'000'000);
            default:
                return chance(10) ? below(120'000'000) : below(1'000'000);
        }
    }

    QString someText() {
        static const char* const pieces[] = {"12ab",     "9",          "",           " ",
                                             "x",        "0000000000", "7-",         "\xc3\xa9",
                                             "\xd9\xa3", "\t",         "12345678901"};
        return QString::fromUtf8(pieces[below(std::size(pieces))]);
    }

    QChar someCharacter() {
        const int pick = below(10);
        if (pick < 6) {
            return QChar('0' + below(10));
        }
        if (pick < 8) {
            return QChar('a' + below(26));
        }
        static const char16_t others[] = {u' ', u'.',      u'-',      u'+',      u'/',
                                          u'*', u'\u00e9', u'\u0663', u'\u00b2', u'\u00bd'};
        return QChar(others[below(std::size(others))]);
    }

    // The eight keys of `digits`, typed or clicked, with short pauses and the odd stray event.
    void keys(const char* digits) {
        for (int i = 0; i < 8; ++i) {
            if (chance(50)) {
                add(Kind::Type, 0, 0, QString(QChar(digits[i])));
            } else {
                add(Kind::Click, digits[i] - '0');
            }
            add(Kind::Advance, below(chance(10) ? 2'000'000 : 300'000));
            if (chance(4)) {
                single();
            }
        }
    }

    const char* somePin() { return kPins[below(2)]; }
    static const char* otherPin(const char* pin) { return pin == kPins[0] ? kPins[1] : kPins[0]; }

    void enrolment() {
        const char* pin = somePin();
        add(Kind::NewPin);
        keys(pin);
        add(Kind::Advance, 2'500'000 + below(500'000));
        // Now and then the verify entry differs, and the enrolment fails.
        keys(chance(15) ? otherPin(pin) : pin);
        add(Kind::Advance, 2'500'000 + below(500'000));
    }

    void test() {
        add(Kind::Button12);
        keys(somePin());
        add(Kind::Advance, 2'500'000);
        add(Kind::Advance, 2'500'000 + below(100'000));
    }

    void single() {
        const int pick = below(1000);
        if (pick < 250) {
            add(Kind::Type, 0, 0, QString(someCharacter()));
        } else if (pick < 400) {
            add(Kind::Click, below(10));
        } else if (pick < 420) {
            add(Kind::Paste, 0, 0, someText());
        } else if (pick < 440) {
            add(Kind::Compose, 0, 0, someText());
        } else if (pick < 490) {
            add(Kind::NewPin);
        } else if (pick < 550) {
            add(Kind::Button12);
        } else if (pick < 560) {
            add(Kind::StatusClick);
        } else if (pick < 575) {
            add(Kind::ResultOk);
        } else if (pick < 600) {
            add(Kind::SliderTo, below(141) - 20, below(2));
        } else if (pick < 615) {
            add(Kind::SliderStep, QAbstractSlider::SliderSingleStepAdd + below(7), below(2));
        } else if (pick < 625) {
            add(Kind::Repaint);
        } else if (pick < 645) {
            add(Kind::Settle);
        } else if (pick < 665) {
            add(Kind::NumLock, chance(70) ? 1 : 0);
        } else if (pick < 685) {
            add(Kind::Answer, below(2), 0, {}, openFor());
        } else if (pick < 690) {
            add(Kind::Save, chance(80) ? 1 : 0, 0, {}, openFor());
        } else if (pick < 692) {
            add(Kind::Relaunch);
        } else {
            add(Kind::Advance, delayUs());
        }
    }

    std::mt19937_64 random;
    std::vector<SoakEvent> events;
};

std::string quoted(const QString& text) {
    std::string out = "\"";
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f && ch != QLatin1Char('"')) {
            out += static_cast<char>(ch.unicode());
        } else {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", ch.unicode());
            out += escaped;
        }
    }
    return out + "\"";
}

const char* yesNo(std::int64_t number) {
    return number != 0 ? "yes" : "no";
}

std::string openForText(const SoakEvent& event) {
    return event.openUs == 0 ? "" : " after " + std::to_string(event.openUs) + " us";
}

}  // namespace

SoakScenario generateSoak(std::uint64_t seed, std::size_t eventCount) {
    return Generator(seed).scenario(eventCount);
}

std::string describe(const SoakEvent& event) {
    const std::string slider = event.slider == 0 ? "S" : "N";
    switch (event.kind) {
        case Kind::Type:
            return "type " + quoted(event.text);
        case Kind::Click:
            return "click key " + std::to_string(event.number);
        case Kind::Paste:
            return "paste " + quoted(event.text);
        case Kind::Compose:
            return "compose " + quoted(event.text);
        case Kind::NewPin:
            return "click New PIN";
        case Kind::Button12:
            return "click Button12";
        case Kind::StatusClick:
            return "click the status line";
        case Kind::ResultOk:
            return "click OK on the Result window";
        case Kind::SliderTo:
            return "drag slider " + slider + " to " + std::to_string(event.number);
        case Kind::SliderStep:
            return "slider " + slider + " action " + std::to_string(event.number);
        case Kind::Repaint:
            return "repaint";
        case Kind::Settle:
            return "run posted events";
        case Kind::NumLock:
            return std::string("Num Lock ") + (event.number != 0 ? "on" : "off");
        case Kind::Answer:
            return std::string("answer the next question ") + yesNo(event.number) +
                   openForText(event);
        case Kind::Save:
            return std::string("save question answered ") + yesNo(event.number) +
                   openForText(event);
        case Kind::Relaunch:
            return "relaunch";
        case Kind::Advance:
            return "advance " + std::to_string(event.number) + " us";
    }
    return "?";
}

std::string describeProfile(const std::optional<std::vector<std::uint8_t>>& profile) {
    if (!profile) {
        return "no profile file";
    }
    std::string out = "profile file of " + std::to_string(profile->size()) + " bytes:";
    for (const std::uint8_t byte : *profile) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", byte);
        out += hex;
    }
    return out;
}
