#pragma once

#include <optional>
#include <string_view>

// The initial letter, lower case, of a place name whose first character reads otherwise in a place name
// than the per-character table says (重庆 Chóngqìng, 长沙 Chángshā, 厦门 Xiàmén, 乐清 Yuèqīng, ...);
// nothing for any other name, which the per-character table reads rightly.
std::optional<char> placeNameInitial(std::string_view utf8Name);
