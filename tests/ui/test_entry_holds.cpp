#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "EntryRecorder.h"
#include "MainWindowFixture.h"
#include "RecordingFixture.h"
#include "StatusTexts.h"

namespace {

constexpr std::uint32_t kTicks[7] = {20, 45, 60, 90, 110, 130, 150};
// The 4th and 5th digits alike, so that a held 4th key can repeat into the 5th.
const char* const kPin = "24611357";

// The hold columns of a row: its last 8 fields.
std::string holdsOf(const std::string& row) {
    std::size_t at = row.size();
    for (int field = 0; field < 8; ++field) {
        at = row.rfind(',', at - 1);
    }
    return row.substr(at + 1);
}

// An entry's keys as the test presses and releases them, in ms of virtual time.
struct Key {
    char digit;
    std::int64_t pressMs;
    std::int64_t releaseMs;
    bool clicked = false;
};

// Past an enrolment typed with holds of 0, at the test prompt.
class HoldsTest : public RecordingFixture {
  protected:
    void SetUp() override {
        RecordingFixture::SetUp();
        form1->handOnEntriesTo([this](const ClosedEntry& entry) { handedOn.push_back(entry); });
        click(form1->Button11);
        typeEntry(nowMs() + 100, kPin, kTicks);
        clock.advance(2500);
        typeEntry(nowMs() + 10, kPin, kTicks);
        clock.advance(5000);
        ASSERT_EQ(status(), kStartTest);
        click(form1->Button12);
        handedOn.clear();
    }

  public:
    // One key event, with virtual time moved on to it first as real time would be.
    void key(QEvent::Type type, std::int64_t ms, char digit, bool autoRepeat = false) {
        advanceTo(ms);
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent event(type, Qt::Key_0 + (digit - '0'), Qt::NoModifier,
                        QString(QLatin1Char(digit)), autoRepeat);
        event.setTimestamp(VirtualClock::eventTimestampAt(ms));
        QApplication::sendEvent(target, &event);
    }
    void button(QEvent::Type type, std::int64_t ms, char digit) {
        advanceTo(ms);
        QPushButton* control = digitButton(digit);
        const QPointF centre = QRectF(control->rect()).center();
        QMouseEvent event(type, centre, control->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        event.setTimestamp(VirtualClock::eventTimestampAt(ms));
        QApplication::sendEvent(control, &event);
    }
    // Plays the presses and releases of the keys in time order.
    void play(const std::vector<Key>& keys) {
        struct Event {
            std::int64_t ms;
            bool press;
            const Key* key;
        };
        std::vector<Event> events;
        for (const Key& k : keys) {
            events.push_back({k.pressMs, true, &k});
            events.push_back({k.releaseMs, false, &k});
        }
        std::stable_sort(events.begin(), events.end(),
                         [](const Event& a, const Event& b) { return a.ms < b.ms; });
        for (const Event& e : events) {
            if (e.key->clicked) {
                button(e.press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, e.ms,
                       e.key->digit);
            } else {
                key(e.press ? QEvent::KeyPress : QEvent::KeyRelease, e.ms, e.key->digit);
            }
        }
    }
    // The PIN's keys 200 ms apart from `startMs`, each held `holdMs`.
    std::vector<Key> evenKeys(std::int64_t startMs, std::int64_t holdMs) const {
        std::vector<Key> keys;
        for (int k = 0; k < 8; ++k) {
            keys.push_back({kPin[k], startMs + 200 * k, startMs + 200 * k + holdMs});
        }
        return keys;
    }
    // A keypad digit clicked as an accessibility action clicks it: by no input event.
    void clickByAction(std::int64_t ms, char digit) {
        advanceTo(ms);
        digitButton(digit)->click();
    }

  protected:
    std::vector<ClosedEntry> handedOn;
};

// Rollover (keys 2 and 3 come up after the next goes down), a long hold, and a digit clicked
// on the keypad with its button's own press and release.
TEST_F(HoldsTest, EachKeysHoldIsItsReleaseLessItsPressAsStamped) {
    const std::int64_t t = nowMs() + 100;
    std::vector<Key> keys = evenKeys(t, 90);
    keys[1].releaseMs = t + 200 + 260;  // after key 3's press
    keys[2].releaseMs = t + 400 + 215;  // after key 4's press
    keys[4] = {kPin[4], t + 790, t + 800 + 123, true};
    keys[5].releaseMs = t + 1000 + 950;  // long hold, beyond later keys
    keys[7].releaseMs = t + 1400 + 345;  // after the closing
    play(keys);
    const std::vector<std::string> lines = fileLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(holdsOf(lines[3]), "90,260,215,90,133,950,90,345");
    ASSERT_EQ(handedOn.size(), 1u);
    ASSERT_TRUE(handedOn[0].strokes);
    EXPECT_EQ(handedOn[0].strokes->pressUs[4], (t + 790) * 1000) << "the button's press";
    EXPECT_EQ(handedOn[0].strokes->releaseUs[7], (t + 1745) * 1000);
}

// The 8th key's release comes after the entry closed: the row waits for it while the window
// shows the entry as it always does.
TEST_F(HoldsTest, TheRowWaitsForTheLastReleaseAndNothingElseWaits) {
    const std::int64_t t = nowMs() + 100;
    std::vector<Key> keys = evenKeys(t, 90);
    keys[7].releaseMs = t + 1400 + 999;
    keys.pop_back();
    play(keys);
    key(QEvent::KeyPress, t + 1400, kPin[7]);
    EXPECT_EQ(status(), kTestPrompt + kPin);
    clock.advance(998);
    EXPECT_EQ(fileLines(file).size(), 3u) << "the row waits for the 8th release";
    key(QEvent::KeyRelease, t + 2399, kPin[7]);
    const std::vector<std::string> lines = fileLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(holdsOf(lines[3]), "90,90,90,90,90,90,90,999");
}

struct NoHoldsCase {
    const char* name;
    // What happens to the 4th key (at `t` + 600) and after it.
    void (*play)(HoldsTest& test, std::int64_t t);
};

void PrintTo(const NoHoldsCase& c, std::ostream* out) {
    *out << c.name;
}

class NoHolds : public HoldsTest, public testing::WithParamInterface<NoHoldsCase> {};

TEST_P(NoHolds, AreRecordedAsEmptyNeverGuessed) {
    const std::int64_t t = nowMs() + 100;
    std::vector<Key> keys = evenKeys(t, 90);
    play({keys.begin(), keys.begin() + 3});
    GetParam().play(*this, t);
    clock.advance(2500);  // past any wait, to the test's next status
    const std::vector<std::string> lines = fileLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(holdsOf(lines[3]), ",,,,,,,");
    EXPECT_EQ(status(), kCompleted) << "the test went on as it always does";
    ASSERT_EQ(handedOn.size(), 1u);
    EXPECT_FALSE(handedOn[0].strokes);
}

// The keys from the 4th on, each held 90 ms.
void restOf(HoldsTest& test, std::int64_t t, int from) {
    for (int k = from; k < 8; ++k) {
        test.key(QEvent::KeyPress, t + 200 * k, kPin[k]);
        test.key(QEvent::KeyRelease, t + 200 * k + 90, kPin[k]);
    }
}

const NoHoldsCase kNoHoldsCases[] = {
    {"ARepeatedKey",
     [](HoldsTest& test, std::int64_t t) {
         // The 4th key is held and repeats: its repeats give the 5th digit.
         test.key(QEvent::KeyPress, t + 600, '1');
         test.key(QEvent::KeyRelease, t + 800, '1', true);
         test.key(QEvent::KeyPress, t + 800, '1', true);
         test.key(QEvent::KeyRelease, t + 850, '1');
         restOf(test, t, 5);
     }},
    {"TheKeyboardLostWhileAKeyIsDown",
     [](HoldsTest& test, std::int64_t t) {
         test.key(QEvent::KeyPress, t + 600, kPin[3]);
         QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
         QApplication::sendEvent(qApp, &inactive);
         restOf(test, t, 4);
     }},
    {"TheLastReleaseAfterTheWait",
     [](HoldsTest& test, std::int64_t t) {
         for (int k = 3; k < 8; ++k) {
             test.key(QEvent::KeyPress, t + 200 * k, kPin[k]);
             if (k < 7) {
                 test.key(QEvent::KeyRelease, t + 200 * k + 90, kPin[k]);
             }
         }
         test.key(QEvent::KeyRelease, t + 1400 + 1001, kPin[7]);
     }},
    {"ADigitGivenByNoInput",
     [](HoldsTest& test, std::int64_t t) {
         test.clickByAction(t + 600, kPin[3]);
         restOf(test, t, 4);
     }},
};

INSTANTIATE_TEST_SUITE_P(Holds, NoHolds, testing::ValuesIn(kNoHoldsCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
