#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "DurableFile.h"
#include "MainClassData.h"
#include "ProfileRecord.h"
#include "ScratchFiles.h"
#include "StoppedLockHolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSavers = 4;
constexpr int kSavesEach = 250;
// Far more than all the saves take on a loaded machine; reached only by a saver that hangs.
constexpr unsigned kHangLimitSeconds = 120;

// Saver `saver`'s record of round `round`. Every field names the saver and the level names
// the round, so that a record cut short or mixed from two saves matches none of them.
ProfileRecord recordOf(int saver, int round) {
    ProfileRecord record{};
    record.pinSet = 1;
    std::fill_n(record.pin, 8, static_cast<char>('1' + saver));
    for (std::uint32_t slot = 0; slot < 10; ++slot) {
        record.profileTimes[slot] = 1000u * static_cast<std::uint32_t>(saver + 1) + slot;
        record.profileIntervals[slot] = 2000u * static_cast<std::uint32_t>(saver + 1) + slot;
    }
    record.styleLevel = saver;
    record.numericLevel = round;
    return record;
}

std::vector<std::uint8_t> imageOf(const ProfileRecord& record) {
    const ProfileBytes image = encodeProfile(record);
    return {image.begin(), image.end()};
}

// Whether the bytes are one whole record of one saver's round.
bool isWholeRecord(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != kProfileRecordSize) {
        return false;
    }
    ProfileRecord found{};
    decodeProfile(bytes.data(), bytes.size(), found);
    const int saver = found.styleLevel;
    const int round = found.numericLevel;
    return saver >= 0 && saver < kSavers && round >= 0 && round < kSavesEach &&
           imageOf(recordOf(saver, round)) == bytes;
}

// What one child counted, sent to the test in one write.
struct Tally {
    int reads = 0;
    int brokenReads = 0;
    int saves = 0;
    int failedSaves = 0;
};

void send(int fd, const Tally& tally) {
    // Below the size up to which a pipe keeps writes from several processes apart.
    static_assert(sizeof(Tally) <= PIPE_BUF);
    if (::write(fd, &tally, sizeof tally) != static_cast<ssize_t>(sizeof tally)) {
        ::_exit(2);
    }
}

// Saves the saver's record with a new round each time.
int saveRounds(int saver, const fs::path& profile, const fs::path& own, int tallyFd) {
    MainClassData engine;
    if (!engine.load(own)) {
        return 1;
    }
    Tally tally;
    for (int round = 0; round < kSavesEach; ++round) {
        engine.setNumericLevel(round);
        ++tally.saves;
        if (!engine.save(profile)) {
            if (tally.failedSaves++ == 0) {
                std::fprintf(stderr, "saver %d: %s\n", saver, engine.lastSaveError().c_str());
            }
        }
    }
    send(tallyFd, tally);
    return 0;
}

// Reads the profile over and over until `stopFd` reaches its end, checking every read.
int readUntilStopped(const fs::path& profile, int stopFd, int tallyFd) {
    ::fcntl(stopFd, F_SETFL, O_NONBLOCK);
    Tally tally;
    char ignored = 0;
    while (::read(stopFd, &ignored, 1) < 0) {
        ++tally.reads;
        if (!isWholeRecord(readBytes(profile))) {
            ++tally.brokenReads;
        }
    }
    send(tallyFd, tally);
    return 0;
}

// One end of a pipe, closed when it goes out of scope or on request.
class PipeEnd {
  public:
    explicit PipeEnd(int fd) : fd(fd) {}
    ~PipeEnd() { close(); }
    PipeEnd(const PipeEnd&) = delete;
    PipeEnd& operator=(const PipeEnd&) = delete;

    int get() const { return fd; }
    void close() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

  private:
    int fd;
};

TEST(ConcurrentSave, EveryReadFindsOneWholeRecordAndEverySaveSucceeds) {
    ScratchFolder folder;
    ScratchFolder records;
    const fs::path profile = folder.path() / "Profile.bin";
    std::vector<fs::path> own;
    for (int saver = 0; saver < kSavers; ++saver) {
        own.push_back(records.path() / ("saver-" + std::to_string(saver) + ".bin"));
        writeBytes(own.back(), imageOf(recordOf(saver, 0)));
    }
    {
        MainClassData first;
        ASSERT_TRUE(first.load(own[0]));
        ASSERT_TRUE(first.save(profile));
    }

    int stop[2];
    int tallies[2];
    ASSERT_EQ(::pipe(stop), 0);
    ASSERT_EQ(::pipe(tallies), 0);
    PipeEnd stopReader(stop[0]), stopWriter(stop[1]);
    PipeEnd tallyReader(tallies[0]), tallyWriter(tallies[1]);

    ChildProcess reader(
        [&] {
            ::close(stopWriter.get());  // the reader's own copy would keep it from ending
            return readUntilStopped(profile, stopReader.get(), tallyWriter.get());
        },
        kHangLimitSeconds);
    std::vector<std::unique_ptr<ChildProcess>> savers;
    for (int saver = 0; saver < kSavers; ++saver) {
        savers.push_back(std::make_unique<ChildProcess>(
            [&, saver] { return saveRounds(saver, profile, own[saver], tallyWriter.get()); },
            kHangLimitSeconds));
    }
    tallyWriter.close();
    for (const auto& saver : savers) {
        const ChildEnd end = saver->wait();
        EXPECT_FALSE(end.hung()) << "a saver hung";
        EXPECT_EQ(end.exitCode, 0);
    }
    stopWriter.close();
    EXPECT_EQ(reader.wait().exitCode, 0);

    Tally total;
    Tally one;
    int reports = 0;
    while (::read(tallyReader.get(), &one, sizeof one) == static_cast<ssize_t>(sizeof one)) {
        ++reports;
        total.reads += one.reads;
        total.brokenReads += one.brokenReads;
        total.saves += one.saves;
        total.failedSaves += one.failedSaves;
    }
    std::printf("%d savers x %d saves: %d failed; %d reads, %d not one whole record\n", kSavers,
                kSavesEach, total.failedSaves, total.reads, total.brokenReads);
    ASSERT_EQ(reports, kSavers + 1);
    EXPECT_EQ(total.saves, kSavers * kSavesEach);
    EXPECT_EQ(total.failedSaves, 0);
    EXPECT_GT(total.reads, 0);
    EXPECT_EQ(total.brokenReads, 0);
    EXPECT_TRUE(isWholeRecord(readBytes(profile)));
    EXPECT_EQ(folder.entries(), std::set<std::string>{"Profile.bin"})
        << "a temporary file was left behind";
}

// A copy of the program stopped (SIGSTOP) in the middle of its save holds the lock on the
// temporary copy for good: the next save gives up after kSaveLockPatience with a message
// that says so, and the previous profile stays as it was.
TEST(ConcurrentSave, ASaveGivesUpOnACopyStoppedWhileItSaves) {
    ScratchFolder folder;
    const fs::path profile = folder.path() / "Profile.bin";
    const std::vector<std::uint8_t> previous = imageOf(recordOf(0, 0));
    writeBytes(profile, previous);
    const StoppedLockHolder stoppedSaver(temporaryPathOf(profile));
    ChildProcess saver(
        [&] {
            MainClassData engine;
            if (!engine.load(profile)) {
                return 1;
            }
            engine.setNumericLevel(99);
            if (engine.save(profile)) {
                return 2;
            }
            return engine.lastSaveError() ==
                           "another copy of Tallowen is saving this profile and has not "
                           "finished within 5 s; the previous profile stays as it was"
                       ? 0
                       : 3;
        },
        kHangLimitSeconds);
    const ChildEnd end = saver.wait();
    EXPECT_FALSE(end.hung()) << "the save waited for the lock without end";
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(readBytes(profile), previous);
}

}  // namespace
