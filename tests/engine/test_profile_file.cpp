#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "DurableFile.h"
#include "FileSizeLimit.h"
#include "MainClassData.h"
#include "Nobody.h"
#include "RefusedLocks.h"
#include "ScratchFiles.h"
#include "WorkedExample.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const ProfileRecord& record) {
    const ProfileBytes image = encodeProfile(record);
    return {image.begin(), image.end()};
}

// A profile that a run before has left in the engine, distinct from every file case.
ProfileRecord earlierProfile() {
    ProfileRecord record{};
    record.pinSet = 1;
    std::copy_n("87654321", 8, record.pin);
    std::fill_n(record.profileTimes, 10, 5u);
    std::fill_n(record.profileIntervals, 10, 3u);
    record.styleLevel = 0x11223344;
    record.numericLevel = -7;
    return record;
}

// A companion of 200 bytes beside the profile, as the rhythm check's template is.
CompanionFile companionOf(const fs::path& profile) {
    return {profile.string() + ".rhythm", std::string(200, 'x')};
}

// A descriptor that a case keeps open while the load runs, closed when the case ends.
class KeptOpen {
  public:
    KeptOpen() = default;
    explicit KeptOpen(int fd) : fd(fd) {}
    KeptOpen(KeptOpen&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    KeptOpen& operator=(KeptOpen&&) = delete;
    ~KeptOpen() {
        if (fd >= 0) {
            ::close(fd);
        }
    }

    int get() const { return fd; }

  private:
    int fd = -1;
};

struct LoadCase {
    const char* name;
    // Puts something (or nothing) at the profile path; `source` is a valid 100-byte record.
    std::function<KeptOpen(const fs::path&, const std::vector<std::uint8_t>&)> prepare;
    bool found;
    std::size_t bytesTaken;
    bool needsPermissionChecks;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

KeptOpen bindSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    return {};
}

KeptOpen makePipe(const fs::path& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return {};
}

// A named pipe that a writer holds open, with `bytes` waiting in it: opening it for reading
// does not block, and a read would take the bytes.
KeptOpen makePipeWithWriter(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    makePipe(path);
    // Linux opens a pipe for reading and writing at once without waiting for a reader.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    return KeptOpen(fd);
}

// Long enough for any load on a loaded machine; reached only by a load that blocks.
constexpr unsigned kHangLimitSeconds = 20;

// The exit codes of a child that loads: whether the profile was found, or what went wrong.
constexpr int kNotFound = 0;
constexpr int kFound = 1;
constexpr int kEarlierNotLoaded = 2;
constexpr int kCheckNotSaved = 3;
constexpr int kNotNobody = 4;

class LoadProfile : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadProfile, ReplacesOnlyWhatWasRead) {
    const LoadCase& c = GetParam();
    ScratchFolder folder;
    const fs::path earlier = folder.path() / "earlier.bin";
    const fs::path profile = folder.path() / "Profile.bin";
    const fs::path check = folder.path() / "check.bin";
    writeBytes(earlier, bytesOf(earlierProfile()));
    const std::vector<std::uint8_t> source = bytesOf(workedProfile());
    const KeptOpen kept = c.prepare(profile, source);
    // Permission bits do not stop root: such a case loads as the user nobody.
    const bool asNobody = c.needsPermissionChecks && nobody::needed();
    if (asNobody) {
        ASSERT_TRUE(nobody::handOver(folder.path()));
    }

    // In a child process, so that a load that blocks fails its case instead of the whole run.
    ChildProcess child(
        [&] {
            if (asNobody && !nobody::become()) {
                return kNotNobody;
            }
            MainClassData engine;
            if (!engine.load(earlier)) {
                return kEarlierNotLoaded;
            }
            const bool found = engine.load(profile);
            return !engine.save(check) ? kCheckNotSaved : found ? kFound : kNotFound;
        },
        kHangLimitSeconds);
    const ChildEnd end = child.wait();
    ASSERT_FALSE(end.hung()) << "load blocked";
    ASSERT_EQ(end.signal, 0);
    EXPECT_EQ(end.exitCode, c.found ? kFound : kNotFound);

    std::vector<std::uint8_t> expected = bytesOf(earlierProfile());
    std::copy_n(source.begin(), c.bytesTaken, expected.begin());
    EXPECT_EQ(readBytes(check), expected);
}

const LoadCase kLoadCases[] = {
    {"Missing", [](const fs::path&, const auto&) { return KeptOpen(); }, false, 0, false},
    {"Folder",
     [](const fs::path& p, const auto&) {
         fs::create_directory(p);
         return KeptOpen();
     },
     false, 0, false},
    {"Empty",
     [](const fs::path& p, const auto&) {
         writeBytes(p, {});
         return KeptOpen();
     },
     true, 0, false},
    {"FortyBytes",
     [](const fs::path& p, const auto& s) {
         writeBytes(p, {s.begin(), s.begin() + 40});
         return KeptOpen();
     },
     true, 40, false},
    {"Complete",
     [](const fs::path& p, const auto& s) {
         writeBytes(p, s);
         return KeptOpen();
     },
     true, 100, false},
    {"Longer",
     [](const fs::path& p, const auto& s) {
         std::vector<std::uint8_t> longer = s;
         longer.resize(150, 0xEE);
         writeBytes(p, longer);
         return KeptOpen();
     },
     true, 100, false},
    {"Unreadable",
     [](const fs::path& p, const auto& s) {
         writeBytes(p, s);
         fs::permissions(p, fs::perms::none);
         return KeptOpen();
     },
     true, 0, true},
    {"LinkToProfile",
     [](const fs::path& p, const auto& s) {
         writeBytes(p.parent_path() / "elsewhere.bin", s);
         fs::create_symlink("elsewhere.bin", p);
         return KeptOpen();
     },
     true, 100, false},
    {"DanglingLink",
     [](const fs::path& p, const auto&) {
         fs::create_symlink("nowhere.bin", p);
         return KeptOpen();
     },
     false, 0, false},
    // Only a regular file is a profile: these are not, and must not be read or waited on.
    {"PipeWithoutWriter", [](const fs::path& p, const auto&) { return makePipe(p); }, false, 0,
     false},
    {"PipeWithWriter", makePipeWithWriter, false, 0, false},
    {"LinkToPipe",
     [](const fs::path& p, const auto&) {
         fs::create_symlink("pipe", p);
         return makePipe(p.parent_path() / "pipe");
     },
     false, 0, false},
    {"Socket", [](const fs::path& p, const auto&) { return bindSocket(p); }, false, 0, false},
    {"LinkToNullDevice",
     [](const fs::path& p, const auto&) {
         fs::create_symlink("/dev/null", p);
         return KeptOpen();
     },
     false, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Files, LoadProfile, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading would take a writer's bytes from the pipe even if load then ignored them.
TEST(LoadPipe, LeavesTheWritersBytesInThePipe) {
    ScratchFolder folder;
    const fs::path pipe = folder.path() / "Profile.bin";
    const std::vector<std::uint8_t> source = bytesOf(workedProfile());
    const KeptOpen writer = makePipeWithWriter(pipe, source);

    ChildProcess child([&] { return MainClassData().load(pipe) ? kFound : kNotFound; },
                       kHangLimitSeconds);
    ASSERT_EQ(child.wait().exitCode, kNotFound);
    std::vector<std::uint8_t> left(source.size() + 1);
    EXPECT_EQ(::read(writer.get(), left.data(), left.size()), static_cast<ssize_t>(source.size()));
    left.resize(source.size());
    EXPECT_EQ(left, source);
}

TEST(SaveProfile, WritesTheDefaultsOwnerOnly) {
    ScratchFolder folder;
    const fs::path profile = folder.path() / "Profile.bin";
    MainClassData engine;
    engine.resetPin();
    engine.setStyleLevel(7);
    engine.setNumericLevel(10);

    ASSERT_TRUE(engine.save(profile));
    std::vector<std::uint8_t> expected(100, 0);
    expected[92] = 7;
    expected[96] = 10;
    EXPECT_EQ(readBytes(profile), expected);
    EXPECT_EQ(permissionBits(profile), 0600u);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"Profile.bin"});
}

TEST(SaveProfile, CreatesMissingFoldersOwnerOnly) {
    ScratchFolder folder;
    const unsigned rootBits = permissionBits(folder.path());
    const fs::path profile = folder.path() / "Windows" / "Temp" / "Profile.bin";
    MainClassData engine;

    ASSERT_TRUE(engine.save(profile));
    EXPECT_EQ(readBytes(profile).size(), 100u);
    EXPECT_EQ(permissionBits(folder.path() / "Windows"), 0700u);
    EXPECT_EQ(permissionBits(folder.path() / "Windows" / "Temp"), 0700u);
    EXPECT_EQ(permissionBits(folder.path()), rootBits);
}

TEST(SaveProfile, ReplacesALongerSharedProfile) {
    ScratchFolder folder;
    const fs::path profile = folder.path() / "Profile.bin";
    writeBytes(profile, std::vector<std::uint8_t>(150, 0xEE));
    fs::permissions(profile, fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read);
    MainClassData engine;
    engine.setStyleLevel(28);

    ASSERT_TRUE(engine.save(profile));
    std::vector<std::uint8_t> expected(100, 0);
    expected[92] = 28;
    EXPECT_EQ(readBytes(profile), expected);
    EXPECT_EQ(permissionBits(profile), 0600u);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"Profile.bin"});
}

// The companion is replaced owner-only, through a copy of its own whose name a link may
// hold: the link goes, what it points to stays.
TEST(SaveProfile, ReplacesACompanionWithoutFollowingALinkAtItsCopy) {
    ScratchFolder folder;
    const fs::path profile = folder.path() / "Profile.bin";
    const CompanionFile companion = companionOf(profile);
    writeBytes(companion.path, {1, 2, 3});
    ScratchFolder elsewhere;
    const fs::path outside = elsewhere.path() / "other.bin";
    writeBytes(outside, {7, 8, 9});
    fs::create_symlink(outside, temporaryPathOf(companion.path));
    MainClassData engine;

    ASSERT_TRUE(engine.save(profile, {&companion, 1})) << engine.lastSaveError();
    EXPECT_EQ(readBytes(companion.path),
              std::vector<std::uint8_t>(companion.bytes.begin(), companion.bytes.end()));
    EXPECT_EQ(permissionBits(companion.path), 0600u);
    EXPECT_EQ(readBytes(outside), std::vector<std::uint8_t>({7, 8, 9}));
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"Profile.bin", "Profile.bin.rhythm"}));
}

TEST(SaveProfile, ResetPinClearsOnlyTheEnrolment) {
    ScratchFolder folder;
    const fs::path profile = folder.path() / "Profile.bin";
    const std::vector<std::uint8_t> source = bytesOf(workedProfile());
    writeBytes(profile, source);
    MainClassData engine;
    ASSERT_TRUE(engine.load(profile));
    engine.resetPin();

    ASSERT_TRUE(engine.save(profile));
    const std::vector<std::uint8_t> saved = readBytes(profile);
    ASSERT_EQ(saved.size(), 100u);
    EXPECT_EQ(saved[0], 0);
    EXPECT_EQ(saved[1], 0);
    EXPECT_TRUE(std::equal(saved.begin() + 12, saved.end(), source.begin() + 12));
}

// Something at a path where a save is about to write: the profile's own, or the
// temporary copy's.
struct InTheWayCase {
    const char* name;
    // Puts it at `path`; `outside` is a file in another folder that it may refer to.
    std::function<KeptOpen(const fs::path& path, const fs::path& outside)> prepare;
    bool needsRoot = false;  // to give a file to another user
};

void PrintTo(const InTheWayCase& c, std::ostream* out) {
    *out << c.name;
}

// The save must replace what it finds at `where` (given the profile's path) with the
// profile, and leave what that refers to as it was.
void expectReplacedByTheProfile(const InTheWayCase& c,
                                const std::function<fs::path(const fs::path&)>& where) {
    if (c.needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "only root gives a file to another user";
    }
    ScratchFolder folder;
    const fs::path profile = folder.path() / "Profile.bin";
    ScratchFolder elsewhere;
    const fs::path outside = elsewhere.path() / "other.bin";
    writeBytes(outside, {1, 2, 3});
    const KeptOpen kept = c.prepare(where(profile), outside);
    MainClassData engine;
    engine.setStyleLevel(28);
    engine.setNumericLevel(11);

    ASSERT_TRUE(engine.save(profile)) << engine.lastSaveError();
    EXPECT_EQ(readBytes(outside), std::vector<std::uint8_t>({1, 2, 3}));
    EXPECT_EQ(permissionBits(profile), 0600u);
    struct stat owner {};
    ASSERT_EQ(::lstat(profile.c_str(), &owner), 0);
    EXPECT_EQ(owner.st_uid, ::geteuid());
    MainClassData reloaded;
    ASSERT_TRUE(reloaded.load(profile));
    EXPECT_EQ(reloaded.getStyleLevel(), 28);
    EXPECT_EQ(reloaded.getNumericLevel(), 11);
    std::vector<std::uint8_t> expected(100, 0);
    expected[92] = 28;
    expected[96] = 11;
    EXPECT_EQ(readBytes(profile), expected);
    EXPECT_EQ(folder.entries(), std::set<std::string>{"Profile.bin"});
}

class SaveOver : public testing::TestWithParam<InTheWayCase> {};

TEST_P(SaveOver, ReplacesWhatIsThereWithTheProfile) {
    expectReplacedByTheProfile(GetParam(), [](const fs::path& profile) { return profile; });
}

const InTheWayCase kProfilePathCases[] = {
    {"Pipe", [](const fs::path& p, const fs::path&) { return makePipe(p); }},
    {"PipeWithWriter",
     [](const fs::path& p, const fs::path&) {
         return makePipeWithWriter(p, {1, 2});
     }},
    {"Socket", [](const fs::path& p, const fs::path&) { return bindSocket(p); }},
    {"LinkToAnotherFile",
     [](const fs::path& p, const fs::path& outside) {
         fs::create_symlink(outside, p);
         return KeptOpen();
     }},
};

INSTANTIATE_TEST_SUITE_P(ProfilePath, SaveOver, testing::ValuesIn(kProfilePathCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LeftOverTemporary : public testing::TestWithParam<InTheWayCase> {};

TEST_P(LeftOverTemporary, TheNextSaveRemovesIt) {
    expectReplacedByTheProfile(GetParam(), temporaryPathOf);
}

const InTheWayCase kTemporaryPathCases[] = {
    {"KilledSavesCopy",
     [](const fs::path& p, const fs::path&) {
         writeBytes(p, std::vector<std::uint8_t>(150, 0xEE));
         fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
         return KeptOpen();
     }},
    // Written through, the link would overwrite a file that is not the program's.
    {"LinkToAnotherFile",
     [](const fs::path& p, const fs::path& outside) {
         fs::create_symlink(outside, p);
         return KeptOpen();
     }},
    {"HardLinkToAnotherFile",
     [](const fs::path& p, const fs::path& outside) {
         fs::create_hard_link(outside, p);
         return KeptOpen();
     }},
    {"Pipe", [](const fs::path& p, const fs::path&) { return makePipe(p); }},
    {"Socket", [](const fs::path& p, const fs::path&) { return bindSocket(p); }},
    {"AnotherUsersFile",
     [](const fs::path& p, const fs::path&) {
         writeBytes(p, {9, 9, 9});
         EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
         return KeptOpen();
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(TemporaryPath, LeftOverTemporary, testing::ValuesIn(kTemporaryPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailedSaveCase {
    const char* name;
    // Prepares the folder and returns the path to save to.
    std::function<fs::path(const fs::path& folder)> prepare;
    rlim_t fileSizeLimit;  // 0: none
    bool needsPermissionChecks;
    bool locksRefused = false;   // every flock() fails, as on a network share without locks
    bool withCompanion = false;  // saved with companionOf(target), which fails first
};

void PrintTo(const FailedSaveCase& c, std::ostream* out) {
    *out << c.name;
}

// Everything in the folder, with the content of each plain file.
std::map<std::string, std::vector<std::uint8_t>> snapshot(const ScratchFolder& folder) {
    std::map<std::string, std::vector<std::uint8_t>> contents;
    for (const std::string& name : folder.entries()) {
        const fs::path path = folder.path() / name;
        contents[name] = fs::is_regular_file(path) ? readBytes(path) : std::vector<std::uint8_t>{};
    }
    return contents;
}

// The exit codes of a child that saves.
constexpr int kNotSaved = 0;
constexpr int kSaved = 1;
constexpr int kNoFilter = 5;

class FailedSave : public testing::TestWithParam<FailedSaveCase> {};

TEST_P(FailedSave, LeavesEverythingAsItWas) {
    const FailedSaveCase& c = GetParam();
    ScratchFolder folder;
    const fs::path target = c.prepare(folder.path());
    // Permission bits do not stop root: such a case saves as the user nobody.
    const bool asNobody = c.needsPermissionChecks && nobody::needed();
    if (asNobody) {
        ASSERT_TRUE(nobody::handOver(folder.path()));
    }
    const auto before = snapshot(folder);

    ChildProcess child(
        [&] {
            if (asNobody && !nobody::become()) {
                return kNotNobody;
            }
            MainClassData engine;
            engine.setStyleLevel(99);
            std::optional<FileSizeLimit> limit;
            if (c.fileSizeLimit != 0) {
                limit.emplace(c.fileSizeLimit);
            }
            if (c.locksRefused && !refuseFileLocks()) {
                return kNoFilter;
            }
            std::vector<CompanionFile> companions;
            if (c.withCompanion) {
                companions.push_back(companionOf(target));
            }
            return engine.save(target, companions) ? kSaved : kNotSaved;
        },
        kHangLimitSeconds);
    const ChildEnd end = child.wait();
    ASSERT_EQ(end.signal, 0);
    if (end.exitCode == kNoFilter) {
        GTEST_SKIP() << "the kernel refuses a seccomp filter here";
    }
    EXPECT_EQ(end.exitCode, kNotSaved);
    EXPECT_EQ(snapshot(folder), before);
}

fs::path oldProfile(const fs::path& folder) {
    writeBytes(folder / "Profile.bin", bytesOf(workedProfile()));
    return folder / "Profile.bin";
}

const FailedSaveCase kFailedSaveCases[] = {
    {"ParentIsAPlainFile",
     [](const fs::path& folder) {
         writeBytes(folder / "Temp", {1, 2, 3});
         return folder / "Temp" / "Profile.bin";
     },
     0, false},
    {"TargetIsAFolder",
     [](const fs::path& folder) {
         fs::create_directory(folder / "Profile.bin");
         return folder / "Profile.bin";
     },
     0, false},
    // The write stops part-way, as on a full disk.
    {"WriteCutShort", oldProfile, 50, false},
    {"ReadOnlyProfile",
     [](const fs::path& folder) {
         const fs::path profile = oldProfile(folder);
         fs::permissions(profile, fs::perms::owner_read);
         return profile;
     },
     0, true},
    // A save that gets no lock writes nothing and takes its own new copy away again.
    {"NoLockOnANewProfile", [](const fs::path& folder) { return folder / "Profile.bin"; }, 0, false,
     true},
    {"NoLockOverAProfile", oldProfile, 0, false, true},
    // A companion that cannot be replaced leaves the profile as it was, and no copy of either.
    {"ReadOnlyCompanion",
     [](const fs::path& folder) {
         const fs::path profile = oldProfile(folder);
         writeBytes(companionOf(profile).path, {4, 5, 6});
         fs::permissions(companionOf(profile).path, fs::perms::owner_read);
         return profile;
     },
     0, true, false, true},
    {"CompanionWriteCutShort", oldProfile, 150, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Targets, FailedSave, testing::ValuesIn(kFailedSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
