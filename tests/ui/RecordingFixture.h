#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EntryRecorder.h"
#include "MainWindowFixture.h"

// The windows recording their entries as ann into a fresh file, past the splash.
class RecordingFixture : public MainWindowFixture {
  protected:
    void SetUp() override;

    std::filesystem::path file = std::filesystem::path(dataHome.path().toStdString()) / "mine.csv";
    std::unique_ptr<EntryRecorder> recorder;
};

std::vector<std::string> fileLines(const std::filesystem::path& path);
