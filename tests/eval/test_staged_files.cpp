#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "StagedFiles.h"

namespace fs = std::filesystem;

namespace {

class StagedFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tallowen-staged-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string contentOf(const std::string& name) const {
        std::ifstream in(folder / name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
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
