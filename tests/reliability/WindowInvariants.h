#pragma once

#include <optional>
#include <string>

class TForm1;
class TForm2;

// What must hold of the main and Result windows after every event, whatever came before:
// the status line shows one of its texts (an entry's prefix followed by at most 8 digits),
// Button12 one of its captions, the report 0 or 18 lines, the read-outs the profile's levels,
// and the hidden input field holds no character. Returns the first that does not hold.
std::optional<std::string> brokenInvariant(const TForm1& form1, const TForm2& form2);
