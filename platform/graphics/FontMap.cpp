/*
 * Turns the app's PostScript font names into pango font descriptions. faceFor picks the installed
 * family from the first matching name prefix and reads weight and slant from words in the
 * lowercased name. descriptionFor adds the Chinese fallback family and the size. A single pango
 * font map is created on first use and kept for the process. createContext makes contexts on it
 * with hinting and glyph rounding turned off and a Chinese language set, so measured text sizes
 * stay the same at any drawing scale.
 */
#include "platform/graphics/FontMap.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <pango/pangocairo.h>

namespace gfx {

namespace {

struct FamilyMapping {
    std::string_view postScriptPrefix;
    std::string_view installedFamily;
};

constexpr std::string_view defaultFamily = "Liberation Sans";

constexpr std::array familyMappings{
    FamilyMapping{"Arial", "Liberation Sans"},
    FamilyMapping{"Helvetica", "Liberation Sans"},
    FamilyMapping{"Times", "Liberation Serif"},
    FamilyMapping{"Courier", "Liberation Mono"},
};

constexpr std::array boldWords{std::string_view("bold"), std::string_view("black"),
                               std::string_view("heavy")};
constexpr std::array italicWords{std::string_view("italic"), std::string_view("oblique")};

std::string lowercased(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

template <size_t Count>
bool containsAny(std::string_view text, const std::array<std::string_view, Count>& words) {
    return std::ranges::any_of(words, [&](std::string_view word) { return text.find(word) != text.npos; });
}

} // namespace

FontFace FontMap::faceFor(std::string_view postScriptName) {
    FontFace face{std::string(defaultFamily)};
    // The first matching prefix wins, and a name with no listed prefix keeps the default family.
    for (const auto& mapping : familyMappings) {
        if (postScriptName.starts_with(mapping.postScriptPrefix)) {
            face.family = mapping.installedFamily;
            break;
        }
    }
    auto name = lowercased(postScriptName);
    // This is a substring search after lowercasing, so a name ending in "BoldOblique" is both bold
    // and italic.
    face.bold = containsAny(name, boldWords);
    face.italic = containsAny(name, italicWords);
    return face;
}

FontDescriptionPtr FontMap::descriptionFor(const Font& font) {
    auto face = faceFor(font.postScriptName());
    FontDescriptionPtr description(pango_font_description_new());
    auto families = face.family + ", " + std::string(chineseFallbackFamily);
    pango_font_description_set_family(description.get(), families.c_str());
    pango_font_description_set_weight(description.get(), face.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(),
                                     face.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Negative sizes become 0. The absolute size is in device units times PANGO_SCALE, so 12
    // points gives 12 * 1024 = 12288.
    auto size = std::max(font.pointSize(), 0.0) * PANGO_SCALE;
    pango_font_description_set_absolute_size(description.get(), size);
    return description;
}

PangoFontMap* FontMap::pangoFontMap() {
    // Kept for the life of the process.
    static PangoFontMap* const fontMap = pango_cairo_font_map_new();
    return fontMap;
}

PangoContext* FontMap::createContext(PangoFontMap* fontMap) {
    auto* context = pango_font_map_create_context(fontMap);
    auto* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    // The language guides pango's font choice for characters that several scripts share.
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
    return context;
}

} // namespace gfx
