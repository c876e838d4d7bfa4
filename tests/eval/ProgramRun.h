#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One run of a program in a folder, with what it printed.
struct ProgramRun {
    int status;  // -1 when a signal ended it
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` in `folder`; standard input and output may be given files,
// the output replaced or appended to, and stdout is captured otherwise. Leaves nothing in the
// folder.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const std::string& input = {},
                      const std::string& output = {}, bool append = false);
