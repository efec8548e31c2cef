#pragma once

#include <string>
#include <string_view>

namespace core {

// The standard Base64 text of the bytes, padded with '='.
std::string base64(std::string_view bytes);

} // namespace core
