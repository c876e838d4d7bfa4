#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "MainClassData.h"
#include "ScratchFiles.h"

namespace fs = std::filesystem;

namespace {

// Three records that differ in every field, so that any mix of two would show.
MainClassData engineHolding(int which) {
    MainClassData engine;
    engine.setStyleLevel(1000 * (which + 1));
    engine.setNumericLevel(-7 * (which + 1));
    if (which == 1) {
        engine.resetPin();
    }
    return engine;
}

std::vector<std::uint8_t> imageOf(int which, const fs::path& scratch) {
    MainClassData engine = engineHolding(which);
    EXPECT_TRUE(engine.save(scratch));
    return readBytes(scratch);
}

constexpr char kSaved = '+';
constexpr char kFailed = '!';

// The child: saves the records in turn, forever, and reports each completed save.
[[noreturn]] void saveInTurns(const fs::path& profile, int reportFd) {
    std::array<MainClassData, 3> engines = {engineHolding(0), engineHolding(1), engineHolding(2)};
    for (std::size_t i = 0;; ++i) {
        const char report = engines[i % 3].save(profile) ? kSaved : kFailed;
        if (::write(reportFd, &report, 1) != 1 || report == kFailed) {
            ::_exit(1);
        }
    }
}

// Reads reports until `wanted` saves were completed or the child stopped writing.
int awaitSaves(int fd, int wanted, bool& failed) {
    int saves = 0;
    char report = 0;
    while (saves < wanted && ::read(fd, &report, 1) == 1) {
        failed = failed || report == kFailed;
        saves += report == kSaved ? 1 : 0;
    }
    return saves;
}

TEST(InterruptedSave, AKilledSaverLeavesTheLastOrTheNextRecordWhole) {
    constexpr int kRounds = 300;
    ScratchFolder folder;
    const fs::path profile = folder.path() / "Temp" / "Profile.bin";
    const fs::path scratch = folder.path() / "scratch.bin";
    std::array<std::vector<std::uint8_t>, 3> images;
    for (int which = 0; which < 3; ++which) {
        images[which] = imageOf(which, scratch);
    }
    std::vector<std::uint8_t> before = images[2];
    ASSERT_TRUE(engineHolding(2).save(profile));

    // Random delays, so that the kills land at every point of a save.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> savesFirst(0, 2);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int interrupted = 0;
    for (int round = 0; round < kRounds; ++round) {
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            saveInTurns(profile, reports[1]);
        }
        ::close(reports[1]);
        bool failed = false;
        int saves = awaitSaves(reports[0], savesFirst(random), failed);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        saves += awaitSaves(reports[0], kRounds * 1000, failed);
        ::close(reports[0]);
        ASSERT_FALSE(failed) << "a save failed in round " << round;

        // The last completed save, or the one under way when the kill came.
        const std::vector<std::uint8_t>& completed = saves == 0 ? before : images[(saves - 1) % 3];
        const std::vector<std::uint8_t>& underWay = images[saves % 3];
        const std::vector<std::uint8_t> found = readBytes(profile);
        ASSERT_TRUE(found == completed || found == underWay)
            << "round " << round << " after " << saves << " saves: " << found.size()
            << " bytes, neither the last nor the next record";
        ASSERT_EQ(permissionBits(profile), 0600u);
        interrupted += found == underWay && found != completed ? 1 : 0;
        before = found;
    }
    const auto leftovers = std::count_if(
        fs::directory_iterator(profile.parent_path()), fs::directory_iterator(),
        [](const fs::directory_entry& entry) { return entry.path().filename() != "Profile.bin"; });
    std::printf("%d kill rounds, %d killed after the rename, %ld temporary files left\n", kRounds,
                interrupted, static_cast<long>(leftovers));
    EXPECT_LE(leftovers, 1) << "interrupted saves pile up temporary copies of the PIN";
}

}  // namespace
