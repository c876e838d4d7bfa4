#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MainClassData.h"
#include "ScratchFiles.h"
#include "WorkedExample.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const ProfileRecord& record) {
    const ProfileBytes image = encodeProfile(record);
    return {image.begin(), image.end()};
}

// The record an engine holds, as its save writes it.
std::vector<std::uint8_t> savedImage(MainClassData& engine, const fs::path& where) {
    EXPECT_TRUE(engine.save(where));
    return readBytes(where);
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

struct LoadCase {
    const char* name;
    // Puts something (or nothing) at the profile path; `source` is a valid 100-byte record.
    std::function<void(const fs::path&, const std::vector<std::uint8_t>&)> prepare;
    bool found;
    std::size_t bytesTaken;
    bool needsPermissionChecks;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

void bindSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

class LoadProfile : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadProfile, ReplacesOnlyWhatWasRead) {
    const LoadCase& c = GetParam();
    if (c.needsPermissionChecks && ::geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    ScratchFolder folder;
    const fs::path earlier = folder.path() / "earlier.bin";
    const fs::path profile = folder.path() / "Profile.bin";
    writeBytes(earlier, bytesOf(earlierProfile()));
    const std::vector<std::uint8_t> source = bytesOf(workedProfile());
    c.prepare(profile, source);

    MainClassData engine;
    ASSERT_TRUE(engine.load(earlier));
    EXPECT_EQ(engine.load(profile), c.found);

    std::vector<std::uint8_t> expected = bytesOf(earlierProfile());
    std::copy_n(source.begin(), c.bytesTaken, expected.begin());
    EXPECT_EQ(savedImage(engine, folder.path() / "check.bin"), expected);
}

const LoadCase kLoadCases[] = {
    {"Missing", [](const fs::path&, const auto&) {}, false, 0, false},
    {"Folder", [](const fs::path& p, const auto&) { fs::create_directory(p); }, false, 0, false},
    {"Empty", [](const fs::path& p, const auto&) { writeBytes(p, {}); }, true, 0, false},
    {"FortyBytes",
     [](const fs::path& p, const auto& s) {
         writeBytes(p, {s.begin(), s.begin() + 40});
     },
     true, 40, false},
    {"Complete", [](const fs::path& p, const auto& s) { writeBytes(p, s); }, true, 100, false},
    {"Longer",
     [](const fs::path& p, const auto& s) {
         std::vector<std::uint8_t> longer = s;
         longer.resize(150, 0xEE);
         writeBytes(p, longer);
     },
     true, 100, false},
    // Exists but cannot be opened, even by root.
    {"Socket", [](const fs::path& p, const auto&) { bindSocket(p); }, true, 0, false},
    {"Unreadable",
     [](const fs::path& p, const auto& s) {
         writeBytes(p, s);
         fs::permissions(p, fs::perms::none);
     },
     true, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Files, LoadProfile, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

// Makes writes beyond `limit` bytes fail with an error instead of a signal, for the scope.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) : previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous{};
    void (*previousHandler)(int);
};

struct FailedSaveCase {
    const char* name;
    // Prepares the folder and returns the path to save to.
    std::function<fs::path(const fs::path& folder)> prepare;
    rlim_t fileSizeLimit;  // 0: none
    bool needsPermissionChecks;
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

class FailedSave : public testing::TestWithParam<FailedSaveCase> {};

TEST_P(FailedSave, LeavesEverythingAsItWas) {
    const FailedSaveCase& c = GetParam();
    if (c.needsPermissionChecks && ::geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    ScratchFolder folder;
    const fs::path target = c.prepare(folder.path());
    const auto before = snapshot(folder);
    MainClassData engine;
    engine.setStyleLevel(99);

    std::optional<FileSizeLimit> limit;
    if (c.fileSizeLimit != 0) {
        limit.emplace(c.fileSizeLimit);
    }
    EXPECT_FALSE(engine.save(target));
    limit.reset();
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
};

INSTANTIATE_TEST_SUITE_P(Targets, FailedSave, testing::ValuesIn(kFailedSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
