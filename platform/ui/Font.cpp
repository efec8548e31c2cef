/*
 * Holds one process-wide TextMeasurer, which starts as a rough estimate until install() replaces
 * it, and routes every Font metric query through whichever measurer is current.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

TextMeasurer& installed() {
    static TextMeasurer measurer = TextMeasurer::estimate();
    return measurer;
}

size_t characterCount(const std::string& text) {
    // Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "héllo" is six bytes but
    // five characters.
    return std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
}

} // namespace

const TextMeasurer& TextMeasurer::current() {
    return installed();
}

void TextMeasurer::install(TextMeasurer measurer) {
    installed() = std::move(measurer);
}

TextMeasurer TextMeasurer::estimate() {
    TextMeasurer measurer;
    measurer.metrics = [](const Font& font) {
        return FontMetrics{font.pointSize * 0.8, -font.pointSize * 0.2, font.pointSize * 1.2};
    };
    measurer.measure = [](const std::string& text, const Font& font, double maxWidth, int maxLines) {
        double lineHeight = font.pointSize * 1.2;
        if (text.empty())
            return Size{0, 0};
        // Each character is taken as half the point size wide. For "héllo" at 17 points the width
        // is 42.5; with maxWidth 30 it wraps to ceil(42.5/30) = 2 lines, width 30, height 2 × 20.4
        // = 40.8; maxLines 1 would cut that to 20.4.
        double width = static_cast<double>(characterCount(text)) * font.pointSize * 0.5;
        double lines = 1;
        if (maxWidth > 0 && width > maxWidth) {
            lines = std::ceil(width / maxWidth);
            width = maxWidth;
        }
        if (maxLines > 0)
            lines = std::min(lines, static_cast<double>(maxLines));
        return Size{width, lines * lineHeight};
    };
    return measurer;
}

double Font::ascender() const {
    return TextMeasurer::current().metrics(*this).ascender;
}

double Font::descender() const {
    return TextMeasurer::current().metrics(*this).descender;
}

double Font::lineHeight() const {
    return TextMeasurer::current().metrics(*this).lineHeight;
}

} // namespace ui
