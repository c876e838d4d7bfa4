#include "RecordingFixture.h"

#include <fstream>

void RecordingFixture::SetUp() {
    MainWindowFixture::SetUp();
    std::string refusal;
    recorder = EntryRecorder::open(file, "ann", refusal);
    ASSERT_NE(recorder, nullptr) << refusal;
    start();
    form1->recordEntriesTo(recorder.get());
    clock.advance(6000);
}

std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}
