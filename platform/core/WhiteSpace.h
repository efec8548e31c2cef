#pragma once

#include <string>
#include <string_view>

namespace core {

enum class WhiteSpace {
    Horizontal,     // spaces, tabs and other blanks; not line breaks
    WithLineBreaks, // the blanks and every kind of line break
};

// The UTF-8 text without white space of that kind at both ends.
std::string trimmed(std::string_view text, WhiteSpace kind);

} // namespace core
