/*
 * Measures text with TextMeasurer: single lines, wrapping to a width, glyph coverage per font and
 * font metrics. Results are checked through relations between sizes rather than exact values.
 */
#include "platform/graphics/TextMeasurer.h"

#include <gtest/gtest.h>

namespace {

const gfx::Font body("Helvetica", 14);
constexpr const char* sentence = "Beauty starts with a clean face and a little patience every morning.";
constexpr const char* chineseSentence = "今天的妆容适合约会也适合上班，简单又自然，五分钟就能完成。";

TEST(TextMeasurerTest, HeightGrowsWithTheNumberOfWrappedLines) {
    auto line = gfx::TextMeasurer::sizeOfLine(sentence, body);
    auto wide = gfx::TextMeasurer::sizeWrapped(sentence, body, 10000);
    auto narrow = gfx::TextMeasurer::sizeWrapped(sentence, body, 120);
    auto narrower = gfx::TextMeasurer::sizeWrapped(sentence, body, 60);
    // A width far beyond the sentence leaves it on one line, the same size that sizeOfLine gives.
    EXPECT_EQ(wide, line);
    EXPECT_LE(narrow.width, 120);
    // More than two line heights, so at a width of 120 the sentence takes at least three lines.
    EXPECT_GT(narrow.height, 2 * line.height);
    EXPECT_GT(narrower.height, narrow.height);
}

TEST(TextMeasurerTest, WrapsChineseBetweenCharactersAndLongWordsInside) {
    auto chinese = gfx::TextMeasurer::sizeWrapped(chineseSentence, body, 100);
    EXPECT_LE(chinese.width, 100);
    // The Chinese sentence has no spaces, so to fit 100 it must break between characters, and it
    // takes more than three lines.
    EXPECT_GT(chinese.height, 3 * gfx::TextMeasurer::sizeOfLine("美", body).height);

    auto longWord = gfx::TextMeasurer::sizeWrapped("Supercalifragilisticexpialidocious", body, 50);
    // A single word wider than 50 is broken inside itself to fit.
    EXPECT_LE(longWord.width, 50);
}

TEST(TextMeasurerTest, NothingFitsZeroWidthAndEmptyTextIsEmpty) {
    EXPECT_EQ(gfx::TextMeasurer::sizeWrapped(sentence, body, 0), gfx::TextSize{});
    EXPECT_EQ(gfx::TextMeasurer::sizeWrapped(sentence, body, -3), gfx::TextSize{});
    EXPECT_EQ(gfx::TextMeasurer::sizeWrapped("", body, 100), gfx::TextSize{});
    EXPECT_EQ(gfx::TextMeasurer::sizeOfLine("", body), gfx::TextSize{});
}

TEST(TextMeasurerTest, InstalledFontsShowChineseWithoutMissingGlyphs) {
    for (const char* name : {"Helvetica", "ArialMT", "STHeitiSC-Light", "Times-Roman", "Courier"})
        EXPECT_EQ(gfx::TextMeasurer::unknownGlyphCount(chineseSentence, gfx::Font(name, 14)), 0) << name;
    // U+F0000 lies in a private use plane, so the measurer counts it as unknown.
    EXPECT_GT(gfx::TextMeasurer::unknownGlyphCount("\U000F0000", body), 0);
}

TEST(TextMeasurerTest, BoldIsWiderAndLargerSizesAreLarger) {
    auto regular = gfx::TextMeasurer::sizeOfLine(sentence, gfx::Font("ArialMT", 14));
    auto bold = gfx::TextMeasurer::sizeOfLine(sentence, gfx::Font("Arial-BoldMT", 14));
    auto large = gfx::TextMeasurer::sizeOfLine(sentence, gfx::Font("ArialMT", 28));
    EXPECT_GT(bold.width, regular.width);
    // Doubling the point size doubles the width, to within 2.
    EXPECT_NEAR(large.width, 2 * regular.width, 2);
}

TEST(TextMeasurerTest, MetricsScaleWithThePointSize) {
    auto metrics = gfx::TextMeasurer::metrics(gfx::Font("Helvetica", 20));
    EXPECT_GT(metrics.ascender, 15);
    EXPECT_LT(metrics.ascender, 20);
    // The descender is compared as a positive distance below the baseline.
    EXPECT_GT(metrics.descender, 2);
    EXPECT_GE(metrics.lineHeight, metrics.ascender + metrics.descender);
    EXPECT_LT(metrics.lineHeight, 30);
}

} // namespace
