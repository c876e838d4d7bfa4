// The verifier's options as the command line hands them to the windows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

std::optional<ProgramOptions> optionsOf(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "tallowen");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int status = -1;
    return readCommandLine(static_cast<int>(arguments.size()), argv.data(), status);
}

TEST(VerifierOptions, AreOffUnlessAskedForAndCarryTheThreshold) {
    const std::optional<ProgramOptions> classic = optionsOf({});
    ASSERT_TRUE(classic);
    EXPECT_FALSE(classic->verifier);

    const std::optional<ProgramOptions> byDefault = optionsOf({"--verifier", "manhattan-scaled"});
    ASSERT_TRUE(byDefault && byDefault->verifier);
    EXPECT_EQ(byDefault->verifier->detector, "manhattan-scaled");
    EXPECT_EQ(byDefault->verifier->threshold, kDefaultVerifierThreshold);

    const std::optional<ProgramOptions> set =
        optionsOf({"--verifier=manhattan-scaled", "--verifier-threshold", "2.5"});
    ASSERT_TRUE(set && set->verifier);
    EXPECT_EQ(set->verifier->threshold, 2.5);
}

}  // namespace
