#include <sys/resource.h>

#include <QDataStream>
#include <QMap>
#include <QPushButton>
#include <QSlider>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DurableFile.h"
#include "MainWindowFixture.h"
#include "Nobody.h"
#include "PrivateMounts.h"
#include "StoppedLockHolder.h"
#include "Unprivileged.h"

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
    std::optional<StoppedLockHolder> stoppedSaver;

  private:
    std::vector<std::pair<fs::path, fs::perms>> restore;
    bool limited = false;
    rlimit previousLimit{};
    void (*previousHandler)(int) = nullptr;
};

struct SaveFault {
    const char* name;
    const char* reason;          // the cause that the warning must give
    bool needsPermissionChecks;  // permission bits do not stop root: run unprivileged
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
    // Another copy of the program, stopped (SIGSTOP) in the middle of its save of this profile.
    {"AnotherCopyStoppedWhileSaving",
     "another copy of Tallowen is saving this profile and has not finished within 5 s; the "
     "previous profile stays as it was",
     false,
     [](Fault& fault, const fs::path& profile, const auto&) {
         fault.stoppedSaver.emplace(temporaryPathOf(profile));
         return std::string();
     }},
};

// Everything in the folder, with the content of each plain file.
QMap<QString, QByteArray> snapshot(const fs::path& folder) {
    QMap<QString, QByteArray> contents;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), {}};
        contents[QString::fromStdString(entry.path().filename().string())] =
            QByteArray::fromStdString(content);
    }
    return contents;
}

// What a save under a fault left, as plain data that can cross from a child process.
struct SaveOutcome {
    QString cannot;  // why the fault could not be put in place, if it could not
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> after;
    QStringList warnings;

    QByteArray encoded() const {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << cannot << before << after << warnings;
        return bytes;
    }
    static SaveOutcome decoded(const QByteArray& bytes) {
        SaveOutcome outcome;
        QDataStream in(bytes);
        in >> outcome.cannot >> outcome.before >> outcome.after >> outcome.warnings;
        return outcome;
    }
};

class SaveFaultTest : public MainWindowFixture, public testing::WithParamInterface<SaveFault> {
  protected:
    // Starts the program on the profile, puts the fault in place and answers Yes at exit.
    SaveOutcome saveUnderFault(const SaveFault& c) {
        start();
        form1->TrackBar1->setValue(40);  // the record to save now differs from the file
        SaveOutcome outcome;
        std::optional<Fault> fault(std::in_place);
        outcome.cannot = QString::fromStdString(c.inject(*fault, profilePath(), readProfile()));
        if (!outcome.cannot.isEmpty()) {
            return outcome;
        }
        outcome.before = snapshot(profilePath().parent_path());
        dialogs.answers = {true};
        runUntilClosed([this] { click(form1->Button13); });
        outcome.after = snapshot(profilePath().parent_path());
        fault.reset();
        outcome.warnings = dialogs.warnings;
        return outcome;
    }
};

TEST_P(SaveFaultTest, ThePreviousProfileStaysAndTheUserIsToldWhy) {
    const SaveFault& c = GetParam();
    const std::vector<std::uint8_t> previous = enrolledProfile("12345678", 28, 11);
    writeProfile(previous);
    SaveOutcome outcome;
    if (c.needsPermissionChecks && nobody::needed()) {
        // Permission bits do not stop root: the program runs as an unprivileged user.
        ASSERT_TRUE(nobody::handOver(dataHome.path().toStdString()));
        std::string failure;
        const QByteArray result =
            Unprivileged::run([&] { return saveUnderFault(c).encoded(); }, failure);
        ASSERT_EQ(failure, "");
        outcome = SaveOutcome::decoded(result);
    } else {
        outcome = saveUnderFault(c);
    }
    if (!outcome.cannot.isEmpty()) {
        GTEST_SKIP() << outcome.cannot.toStdString();
    }

    // The old profile whole, and no temporary file left behind.
    EXPECT_EQ(outcome.after, outcome.before);
    EXPECT_EQ(outcome.after.value("Profile.bin"),
              QByteArray(reinterpret_cast<const char*>(previous.data()),
                         static_cast<qsizetype>(previous.size())));
    ASSERT_EQ(outcome.warnings.size(), 1);
    const QString& warning = outcome.warnings[0];
    EXPECT_TRUE(warning.contains(QString::fromStdString(profilePath().string())))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(c.reason)) << warning.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
