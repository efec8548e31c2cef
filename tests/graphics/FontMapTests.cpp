/*
 * Checks which installed face gfx::FontMap chooses for each PostScript font name, and the Pango
 * description it builds from a gfx::Font.
 */
#include "platform/graphics/FontMap.h"

#include <gtest/gtest.h>

namespace {

TEST(FontMapTest, MapsPostScriptNamesToMetricCompatibleFaces) {
    struct Case {
        const char* postScriptName;
        gfx::FontFace face;
    };
    // Arial and Helvetica names give Liberation Sans, Times gives Liberation Serif and Courier
    // gives Liberation Mono; Bold, Italic and Oblique set the flags, Light sets neither, and
    // unknown or empty names fall back to regular Liberation Sans.
    for (const auto& [name, face] : {
             Case{"ArialMT", {"Liberation Sans", false, false}},
             Case{"Arial-BoldMT", {"Liberation Sans", true, false}},
             Case{"Arial-ItalicMT", {"Liberation Sans", false, true}},
             Case{"Arial-BoldItalicMT", {"Liberation Sans", true, true}},
             Case{"Helvetica", {"Liberation Sans", false, false}},
             Case{"Helvetica-Bold", {"Liberation Sans", true, false}},
             Case{"Helvetica-Oblique", {"Liberation Sans", false, true}},
             Case{"HelveticaNeue", {"Liberation Sans", false, false}},
             Case{"HelveticaNeue-Light", {"Liberation Sans", false, false}},
             Case{"TimesNewRomanPS-BoldMT", {"Liberation Serif", true, false}},
             Case{"Courier", {"Liberation Mono", false, false}},
             Case{"STHeitiSC-Light", {"Liberation Sans", false, false}},
             Case{"Unknown-Font", {"Liberation Sans", false, false}},
             Case{"", {"Liberation Sans", false, false}},
         }) {
        EXPECT_EQ(gfx::FontMap::faceFor(name), face) << name;
    }
}

TEST(FontMapTest, DescriptionFallsBackToTheChineseFaceAndUsesPointsAsUnits) {
    auto description = gfx::FontMap::descriptionFor(gfx::Font("Arial-BoldMT", 15));
    // The family is a comma-separated list, so Pango can take glyphs the first face lacks from the
    // second.
    EXPECT_STREQ(pango_font_description_get_family(description.get()),
                 "Liberation Sans, WenQuanYi Micro Hei");
    EXPECT_EQ(pango_font_description_get_weight(description.get()), PANGO_WEIGHT_BOLD);
    // The size is absolute, so the font's 15 points are given as 15 times PANGO_SCALE device
    // units.
    EXPECT_TRUE(pango_font_description_get_size_is_absolute(description.get()));
    EXPECT_EQ(pango_font_description_get_size(description.get()), 15 * PANGO_SCALE);
}

TEST(FontMapTest, SystemFontsAreHelvetica) {
    EXPECT_EQ(gfx::Font::systemFont(12), gfx::Font("Helvetica", 12));
    // The bold system font's PostScript name must map to a bold face.
    EXPECT_EQ(gfx::FontMap::faceFor(gfx::Font::boldSystemFont(12).postScriptName()).bold, true);
}

} // namespace
