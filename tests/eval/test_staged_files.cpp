#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EvalFixtures.h"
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

}  // namespace
