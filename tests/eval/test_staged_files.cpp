#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "EvalFixtures.h"
#include "FileSizeLimit.h"
#include "Nobody.h"
#include "ScratchFiles.h"
#include "StagedFiles.h"

namespace fs = std::filesystem;

namespace {

class StagedFilesTest : public testing::Test {
  protected:
    std::vector<std::string> names() const {
        const std::set<std::string> found = scratch.entries();
        return {found.begin(), found.end()};
    }
    std::string contentOf(const std::string& name) const { return textOf(folder / name); }

    ScratchFolder scratch;
    const fs::path& folder = scratch.path();
};

TEST_F(StagedFilesTest, FilesTakeTheirNamesOnlyOnCommit) {
    std::ofstream(folder / "old.json") << "previous";
    StagedFiles files;
    ASSERT_EQ(files.stage(folder / "old.json", "new"), "");
    ASSERT_EQ(files.stage(folder / "curve.csv", "k,far,frr\n"), "");
    EXPECT_EQ(contentOf("old.json"), "previous");
    EXPECT_EQ(names().size(), 3u);  // the old file and two temporary ones
    ASSERT_EQ(files.commit(), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"curve.csv", "old.json"}));
    EXPECT_EQ(contentOf("old.json"), "new");
    EXPECT_EQ(contentOf("curve.csv"), "k,far,frr\n");
}

TEST_F(StagedFilesTest, WhatIsNotCommittedLeavesNothing) {
    std::ofstream(folder / "old.json") << "previous";
    {
        StagedFiles files;
        ASSERT_EQ(files.stage(folder / "old.json", "new"), "");
        ASSERT_EQ(files.stage(folder / "plot.svg", "<svg/>"), "");
        EXPECT_NE(files.stage(folder / "missing" / "x.csv", "x"), "");
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"old.json"}));
    EXPECT_EQ(contentOf("old.json"), "previous");
}

// A link stays a link: the file it leads to takes the output, whether it exists yet or not.
TEST_F(StagedFilesTest, ReplacesWhatALinkLeadsTo) {
    fs::create_directory(folder / "real");
    std::ofstream(folder / "real" / "old.json") << "previous";
    fs::create_symlink("real/old.json", folder / "old.json");
    fs::create_symlink("real/new.csv", folder / "new.csv");
    StagedFiles files;
    ASSERT_EQ(files.stage(folder / "old.json", "new"), "");
    ASSERT_EQ(files.stage(folder / "new.csv", "k,far,frr\n"), "");
    ASSERT_EQ(files.commit(), "");
    EXPECT_TRUE(fs::is_symlink(folder / "old.json"));
    EXPECT_TRUE(fs::is_symlink(folder / "new.csv"));
    EXPECT_EQ(contentOf("real/old.json"), "new");
    EXPECT_EQ(contentOf("real/new.csv"), "k,far,frr\n");
}

TEST_F(StagedFilesTest, AFolderIsNoTarget) {
    fs::create_directory(folder / "sub");
    fs::create_symlink("sub", folder / "link");
    EXPECT_EQ(StagedFiles::check(folder / "sub"),
              (folder / "sub").string() + ": cannot be replaced: Is a directory");
    EXPECT_EQ(StagedFiles::check(folder / "link"),
              (folder / "link").string() + ": cannot be replaced: Is a directory");
    EXPECT_EQ(StagedFiles::check(folder / "sub" / "new.json"), "");
    EXPECT_EQ(StagedFiles::check("/dev/null"), "");
    StagedFiles files;
    EXPECT_NE(files.stage(folder / "sub", "x"), "");
    EXPECT_EQ(names(), (std::vector<std::string>{"link", "sub"}));
}

// Under a file-size limit (ulimit -f) an output cut short is told, and replaces nothing.
TEST_F(StagedFilesTest, AnOutputBeyondTheFileSizeLimitReplacesNothing) {
    std::ofstream(folder / "old.json") << "previous";
    std::string fault;
    {
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.isSet());
        StagedFiles files;
        fault = files.stage(folder / "old.json", std::string(10000, 'x'));
    }
    EXPECT_EQ(fault, (folder / "old.json").string() + ": cannot write: File too large");
    EXPECT_EQ(names(), (std::vector<std::string>{"old.json"}));
    EXPECT_EQ(contentOf("old.json"), "previous");
}

// In a sticky folder another user's file cannot be replaced, however open its mode: the
// commit finds that out before its first rename, so the other output keeps its old state
// too. The target appears between the staging and the commit, as another user may make it.
TEST_F(StagedFilesTest, AnotherUsersFileInAStickyFolderStopsEveryRename) {
    if (!nobody::needed()) {
        GTEST_SKIP() << "needs root, to run the outputs as nobody beside root's file";
    }
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    std::ofstream(folder / "mine.json") << "previous";
    ASSERT_EQ(::chown((folder / "mine.json").c_str(), nobody::kId, nobody::kId), 0);
    int staged[2];
    int planted[2];
    ASSERT_EQ(::pipe(staged), 0);
    ASSERT_EQ(::pipe(planted), 0);
    ChildProcess child(
        [&] {
            if (!nobody::become()) {
                return 3;
            }
            StagedFiles files;
            if (!files.stage(folder / "mine.json", "new").empty() ||
                !files.stage(folder / "victim.json", "new").empty()) {
                return 4;
            }
            char byte = 1;
            if (::write(staged[1], &byte, 1) != 1 || ::read(planted[0], &byte, 1) != 1) {
                return 5;
            }
            const std::string fault = files.commit();
            return fault == (folder / "victim.json").string() +
                                ": cannot be replaced, being another user's in a sticky "
                                "folder: Operation not permitted"
                       ? 0
                       : 6;
        },
        30);
    char byte = 0;
    ASSERT_EQ(::read(staged[0], &byte, 1), 1);
    std::ofstream(folder / "victim.json") << "root's";
    ASSERT_EQ(::chmod((folder / "victim.json").c_str(), 0666), 0);
    ASSERT_EQ(::write(planted[1], &byte, 1), 1);
    EXPECT_EQ(child.wait().exitCode, 0);
    for (const int end : {staged[0], staged[1], planted[0], planted[1]}) {
        ::close(end);
    }
    EXPECT_EQ(contentOf("mine.json"), "previous");
    EXPECT_EQ(contentOf("victim.json"), "root's");
    EXPECT_EQ(names(), (std::vector<std::string>{"mine.json", "victim.json"}));
}

}  // namespace
