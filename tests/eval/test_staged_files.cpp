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

}  // namespace
