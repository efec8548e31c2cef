/*
 * Turns digit strings into bar-code modules and paints modules as pixels. ean13 validates the
 * length and check digit, then builds the left half from odd or even patterns chosen by the first
 * digit, and the right half from complements. interleaved2of5 pairs the digits, with bars taken
 * from one digit of a pair and spaces from the other. paint rasterises either result into RGBA
 * with a white quiet zone.
 */
#include "tools/pictures/BarcodeEncoder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pictures {

namespace {

// Used only by paint, on each side of the bars.
constexpr int quietModules = 10;
// A narrow element is one module wide.
constexpr int wideModules = 3;

// The left-hand odd-parity patterns; the right-hand ones are their complements, the even-parity ones the
// complements reversed.
constexpr std::array<const char*, 10> oddParity = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                                   "0110001", "0101111", "0111011", "0110111", "0001011"};
// Which of the six left-hand digits take even parity, by the first digit.
constexpr std::array<const char*, 10> parityByFirstDigit = {"OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE",
                                                            "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO"};
// Interleaved 2 of 5: the five elements of each digit, W for wide.
constexpr std::array<const char*, 10> fiveElements = {"NNWWN", "WNNNW", "NWNNW", "WWNNN", "NNWNW",
                                                      "WNWNN", "NWWNN", "NNNWW", "WNNWN", "NWNWN"};

// True for an empty string, so every caller checks the length separately.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pattern is reversed first and then each bit flipped, so "0001101" becomes "1110010" inverted
// and "0100111" inverted and reversed.
void append(BarcodeEncoder::Modules& modules, std::string_view pattern, bool inverted = false,
            bool reversed = false) {
    std::string bits(pattern);
    if (reversed)
        std::reverse(bits.begin(), bits.end());
    for (char bit : bits)
        modules.push_back((bit == '1') != inverted);
}

void appendElement(BarcodeEncoder::Modules& modules, bool bar, bool wide) {
    modules.insert(modules.end(), wide ? wideModules : 1, bar);
}

} // namespace

// Weights alternate 1, 3 from the left. For "978030640615" the sum is 93, so the result is (10 −
// 3) % 10 = 7. The outer % 10 turns a sum ending in 0 into check digit 0 rather than 10. The
// characters are not checked to be digits here.
int BarcodeEncoder::ean13CheckDigit(std::string_view twelveDigits) {
    int sum = 0;
    for (size_t i = 0; i < twelveDigits.size(); ++i)
        sum += (twelveDigits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

// A valid code always gives 3 + 42 + 5 + 42 + 3 = 95 modules.
std::optional<BarcodeEncoder::Modules> BarcodeEncoder::ean13(std::string_view digits) {
    if (digits.size() != 13 || !allDigits(digits) ||
        ean13CheckDigit(digits.substr(0, 12)) != digits[12] - '0')
        return std::nullopt;
    Modules modules;
    append(modules, "101");
    // The first digit is not drawn as bars of its own; it is carried only by the odd/even choice
    // made for the next six digits.
    const char* parity = parityByFirstDigit[digits[0] - '0'];
    for (int i = 0; i < 6; ++i) {
        bool even = parity[i] == 'E';
        append(modules, oddParity[digits[1 + i] - '0'], even, even);
    }
    append(modules, "01010");
    // Right-hand digits use the complement of the odd pattern and are never reversed.
    for (int i = 7; i < 13; ++i)
        append(modules, oddParity[digits[i] - '0'], true);
    append(modules, "101");
    return modules;
}

std::optional<BarcodeEncoder::Modules> BarcodeEncoder::interleaved2of5(std::string_view digits) {
    // Digits are encoded in pairs, so an odd count or an empty string is refused.
    if (digits.empty() || digits.size() % 2 != 0 || !allDigits(digits))
        return std::nullopt;
    Modules modules;
    // Start pattern: narrow bar, narrow space, narrow bar, narrow space.
    for (bool bar : {true, false, true, false})
        appendElement(modules, bar, false);
    for (size_t i = 0; i < digits.size(); i += 2) {
        // The first digit of each pair sets the widths of five bars, and the second sets the five
        // spaces between them.
        const char* bars = fiveElements[digits[i] - '0'];
        const char* spaces = fiveElements[digits[i + 1] - '0'];
        for (int element = 0; element < 5; ++element) {
            appendElement(modules, true, bars[element] == 'W');
            appendElement(modules, false, spaces[element] == 'W');
        }
    }
    // Stop pattern: wide bar, narrow space, narrow bar.
    appendElement(modules, true, true);
    appendElement(modules, false, false);
    appendElement(modules, true, false);
    return modules;
}

gfx::Image BarcodeEncoder::paint(const Modules& modules, int moduleWidth, int height) {
    // For example, 95 modules at 4 pixels give (95 + 20) × 4 = 460 pixels.
    int width = (static_cast<int>(modules.size()) + 2 * quietModules) * moduleWidth;
    // Every byte starts at 255, which gives opaque white; only the three colour bytes of bar
    // pixels are cleared later, so alpha stays 255 everywhere.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y) {
        for (size_t module = 0; module < modules.size(); ++module) {
            if (!modules[module])
                continue;
            // Byte offset of the bar's first pixel in row y, shifted right past the quiet zone.
            size_t start = (static_cast<size_t>(y) * width + (quietModules + module) * moduleWidth) * 4;
            for (int x = 0; x < moduleWidth; ++x)
                std::fill_n(rgba.begin() + static_cast<long>(start + x * 4), 3, 0);
        }
    }
    return gfx::Image(width, height, std::move(rgba));
}

} // namespace pictures
