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

// The name as an RFC 4180 field, as both the recorder and the evaluation's outputs write it:
// quoted, with its quotes doubled, where it holds a comma or a quote (the rule above keeps
// line breaks out).
std::string subjectNameField(const std::string& name);
