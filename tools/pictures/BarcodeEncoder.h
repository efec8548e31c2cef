#pragma once

#include "platform/graphics/Image.h"

#include <optional>
#include <string_view>
#include <vector>

namespace pictures {

// Linear bar codes as modules, the narrowest bar or space: true for a bar. Quiet zones are not included.
class BarcodeEncoder {
public:
    using Modules = std::vector<bool>;

    BarcodeEncoder() = delete;

    // Thirteen digits ending in their check digit (an ISBN-13 is one); none for anything else.
    static std::optional<Modules> ean13(std::string_view digits);
    // An even number of digits, wide bars and spaces three modules wide; none for anything else.
    static std::optional<Modules> interleaved2of5(std::string_view digits);
    // The check digit that ends an EAN-13 code beginning with these twelve digits.
    static int ean13CheckDigit(std::string_view twelveDigits);

    // Black bars on white, `moduleWidth` pixels a module, with a quiet zone of ten modules on either side.
    static gfx::Image paint(const Modules& modules, int moduleWidth, int height);
};

} // namespace pictures
