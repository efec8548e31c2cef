#pragma once

#include "platform/graphics/Font.h"

#include <string_view>

namespace gfx {

struct TextSize {
    double width{0};
    double height{0};

    bool operator==(const TextSize& other) const = default;
};

struct FontMetrics {
    double ascender{0};
    // Below the baseline, as a positive distance.
    double descender{0};
    double lineHeight{0};
};

// Sizes of texts laid out by pango, in points, rounded up to whole points as a view needs them.
// Texts are UTF-8. Measurement needs no display. Pango is not thread-safe: main thread only.
class TextMeasurer {
public:
    TextMeasurer() = delete;

    // The size of the text on one line; line breaks in the text still start new lines.
    static TextSize sizeOfLine(std::string_view text, const Font& font);
    // The size of the text wrapped to the width, at word boundaries (between characters where a
    // word is longer than the width, and between Chinese characters). Nothing fits a width of 0 or
    // less: the size is then zero, as it is for an empty text.
    static TextSize sizeWrapped(std::string_view text, const Font& font, double width);

    static FontMetrics metrics(const Font& font);
    // How many characters of the text no installed face can show.
    static int unknownGlyphCount(std::string_view text, const Font& font);
};

} // namespace gfx
