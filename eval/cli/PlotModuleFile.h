#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the plot module is looked for, every place an absolute path: beside the program (a
// build tree), then where the package puts it relative to the program's folder; when that
// folder is unknown (no /proc), only the configured install folder. A relative place,
// which another user might control from the current folder, is never one.
std::vector<std::string> plotModulePlaces(const std::optional<std::string>& programFolder,
                                          const std::string& fromProgram,
                                          const std::string& installFolder);

// Why the file at `path` is not a whole plot module of `version`, read from the file
// without loading it: not an ELF file of this machine's class, shorter than its headers and
// segments say (a truncated copy, whose loading would end in SIGBUS), or without the
// module's version note, or with another version in it. Nothing when it is one.
std::optional<std::string> plotModuleFault(const std::string& path, const std::string& version);
