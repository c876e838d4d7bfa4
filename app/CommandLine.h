#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "VerifierDetectors.h"

// What the command line asks of a run.
struct ProgramOptions {
    std::filesystem::path recordFile;   // empty: no entry is recorded
    std::string subject;                // the recorded rows' subject
    std::filesystem::path profileFile;  // empty: the default profile file
    // The rhythm check that learns its owner, beside the classic report; off without.
    std::optional<VerifierSettings> verifier;
};

// Reads the command line before any window or display exists, so that --help, --version
// and a wrong command line work anywhere. Without options to run with, it has printed what
// was asked (stdout: the help, the version or the verifiers' names) or what is wrong
// (stderr) and gives the exit status: 0, or 2 for an unknown option, a missing value, a stray
// argument, or a verifier or threshold that does not exist.
std::optional<ProgramOptions> readCommandLine(int argc, char** argv, int& exitStatus);
