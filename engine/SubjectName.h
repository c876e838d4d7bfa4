#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one rule for the name of a subject, kept alike by the recorder that writes names and by
// the evaluation that reads them back: a name is not empty, is valid UTF-8 with no control
// character (C0, DEL or C1), and neither begins nor ends with white space. Commas and quotes
// are allowed; a CSV writer quotes them.
//
// Returns why a name breaks the rule, or nothing when it keeps it.
std::optional<std::string> subjectNameFault(std::string_view name);
