#include "DistinctFiles.h"

#include <unistd.h>

#include "FileIdentity.h"

namespace {

std::string described(const NamedOutput& output) {
    return output.path == "-" ? output.option + " on the standard output"
                              : output.option + " '" + output.path + "'";
}

}  // namespace

std::optional<std::string> sameFileFault(const std::vector<std::string>& inputs,
                                         const std::vector<NamedOutput>& outputs) {
    std::vector<std::optional<FileIdentity>> written;
    const NamedOutput* standardOutput = nullptr;
    for (const NamedOutput& output : outputs) {
        written.push_back(identityOf(output.path, STDOUT_FILENO));
        if (output.path == "-" && standardOutput != nullptr) {
            return standardOutput->option + " and " + output.option +
                   " both name '-': only one output can go to the standard output";
        }
        if (output.path == "-") {
            standardOutput = &output;
        }
    }
    for (std::size_t o = 0; o < outputs.size(); ++o) {
        if (!written[o]) {
            continue;
        }
        for (const std::string& input : inputs) {
            if (identityOf(input, STDIN_FILENO) == written[o]) {
                return described(outputs[o]) + " is the same file as the input '" + input +
                       "': the entries would be lost";
            }
        }
        for (std::size_t other = 0; other < o; ++other) {
            if (written[other] == written[o]) {
                return described(outputs[other]) + " and " + described(outputs[o]) +
                       " are one file: only the last would be kept";
            }
        }
    }
    return std::nullopt;
}
