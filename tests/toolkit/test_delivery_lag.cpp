#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <vector>

#include "ClassicTimer.h"
#include "SteadyClock.h"

namespace {

// A key pressed while the event loop is busy waits in the queue. The timer periods that
// fall due meanwhile must not be delivered before it, or a keystroke clock would count
// periods that came after the key; the key's handling delivers the periods up to its own
// timestamp, and the later ones follow.
TEST(DeliveryLagTest, AKeyWaitingInTheQueueComesBeforeThePeriodsAfterIt) {
    const auto runLoop = [] {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::processEvents();
        }
    };
    // The key waits longer than a period, so that without the lag a period after it would
    // always come first. A run in which the machine held the loop up for most of the lag
    // shows nothing either way, and is tried again.
    constexpr int kKeyWaitsMs = 20;
    constexpr std::int64_t kStalledMs = 40;
    for (int attempt = 0; attempt < 5; ++attempt) {
        SteadyClock clock;
        TimerService& service = clock.service();
        std::vector<std::int64_t> deliveredAtUs;
        ClassicTimer keyClock(service, 1, true);
        keyClock.setOnTimer([&] { deliveredAtUs.push_back(service.nowUs()); });
        QThread::msleep(60);  // the clock runs for a while before the key
        runLoop();

        QElapsedTimer monotonic;  // the clock of the X server's event timestamps
        monotonic.start();
        const auto pressedMs =
            static_cast<unsigned long>(monotonic.msecsSinceReference()) & 0xffffffffUL;
        QThread::msleep(kKeyWaitsMs);  // the loop is busy; the key waits in the queue
        runLoop();
        if (monotonic.elapsed() >= kStalledMs) {
            continue;
        }
        const std::int64_t keyUs = clock.inputTimeUs(pressedMs);
        for (const std::int64_t atUs : deliveredAtUs) {
            EXPECT_LE(atUs, keyUs) << "a period after the key came before it";
        }
        service.catchUpToInput(pressedMs);
        EXPECT_EQ(service.nowUs(), keyUs);
        return;
    }
    GTEST_SKIP() << "the event loop was held up in every attempt";
}

}  // namespace
