#include <sys/resource.h>
#include <unistd.h>

#include <QPushButton>
#include <QSlider>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "PrivateMounts.h"

namespace fs = std::filesystem;

namespace {

// Everything a fault puts in place, undone when it goes out of scope.
class Fault {
  public:
    ~Fault() {
        if (limited) {
            ::setrlimit(RLIMIT_FSIZE, &previousLimit);
            std::signal(SIGXFSZ, previousHandler);
        }
        for (const auto& [path, perms] : restore) {
            fs::permissions(path, perms);
        }
    }

    void chmod(const fs::path& path, fs::perms perms) {
        restore.emplace_back(path, fs::status(path).permissions());
        fs::permissions(path, perms);
    }

    // Writes beyond `bytes` then fail with an error, as on a full disk, instead of a signal.
    void limitFileSize(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previousLimit);
        rlimit lowered = previousLimit;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
        limited = true;
    }

    std::optional<PrivateMounts> mounts;

  private:
    std::vector<std::pair<fs::path, fs::perms>> restore;
    bool limited = false;
    rlimit previousLimit{};
    void (*previousHandler)(int) = nullptr;
};

struct SaveFault {
    const char* name;
    const char* reason;          // the cause that the warning must give
    bool needsPermissionChecks;  // permission bits do not stop root
    // Puts the fault in place around the profile, which holds `previous`; returns why it
    // could not, if it could not.
    std::function<std::string(Fault&, const fs::path& profile,
                              const std::vector<std::uint8_t>& previous)>
        inject;
};

void PrintTo(const SaveFault& c, std::ostream* out) {
    *out << c.name;
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Fills the file system that holds `folder` to the last byte.
void fillUp(const fs::path& folder) {
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
           filler.flush()) {
    }
}

const SaveFault kFaults[] = {
    {"FolderNotWritable", "Permission denied", true,
     [](Fault& fault, const fs::path& profile, const auto&) {
         fault.chmod(profile.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
         return std::string();
     }},
    {"ProfileReadOnly", "Permission denied", true,
     [](Fault& fault, const fs::path& profile, const auto&) {
         fault.chmod(profile, fs::perms::owner_read);
         return std::string();
     }},
    // Stops root too, where it may mount.
    {"ReadOnlyFileSystem", "Read-only file system", false,
     [](Fault& fault, const fs::path& profile, const auto&) {
         fault.mounts.emplace().bindReadOnly(profile.parent_path());
         return fault.mounts->failure();
     }},
    {"DiskFull", "No space left on device", false,
     [](Fault& fault, const fs::path& profile, const auto& previous) {
         if (!fault.mounts.emplace().mountSmallFileSystem(profile.parent_path(), 16 * 1024)) {
             return fault.mounts->failure();
         }
         writeBytes(profile, previous);
         fillUp(profile.parent_path());
         return std::string();
     }},
    // The same as a full disk, where nothing may be mounted: the write stops part-way.
    {"WriteCutShort", "File too large", false,
     [](Fault& fault, const fs::path&, const auto&) {
         fault.limitFileSize(50);
         return std::string();
     }},
};

// Everything in the folder, with the content of each plain file.
std::map<std::string, std::vector<std::uint8_t>> snapshot(const fs::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        contents[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return contents;
}

class SaveFaultTest : public MainWindowFixture, public testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaultTest, ThePreviousProfileStaysAndTheUserIsToldWhy) {
    const SaveFault& c = GetParam();
    if (c.needsPermissionChecks && ::geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    writeProfile(enrolledProfile("12345678", 28, 11));
    start();
    form1->TrackBar1->setValue(40);  // the record to save now differs from the file

    std::optional<Fault> fault(std::in_place);
    const std::string cannot = c.inject(*fault, profilePath(), readProfile());
    if (!cannot.empty()) {
        GTEST_SKIP() << cannot;
    }
    const auto before = snapshot(profilePath().parent_path());
    dialogs.answers = {true};
    runUntilClosed([this] { click(form1->Button13); });
    const auto after = snapshot(profilePath().parent_path());
    fault.reset();

    EXPECT_EQ(after, before);  // the old profile whole, and no temporary file left behind
    EXPECT_EQ(after.at("Profile.bin"), enrolledProfile("12345678", 28, 11));
    ASSERT_EQ(dialogs.warnings.size(), 1);
    EXPECT_TRUE(dialogs.warnings[0].contains(QString::fromStdString(profilePath().string())))
        << dialogs.warnings[0].toStdString();
    EXPECT_TRUE(dialogs.warnings[0].contains(c.reason)) << dialogs.warnings[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
