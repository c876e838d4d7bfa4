#pragma once

#include <optional>
#include <string>
#include <vector>

// An output written over one of the inputs would destroy the entries it was made from, and
// two outputs in one file would leave only the last: both are refused before anything is
// read or written.

struct NamedOutput {
    std::string option;  // as the command line gives it, such as "--json"
    std::string path;
};

// Why the outputs cannot all be written, naming both files, or nothing when every output
// is a file apart from every input and from every other output.
std::optional<std::string> sameFileFault(const std::vector<std::string>& inputs,
                                         const std::vector<NamedOutput>& outputs);
