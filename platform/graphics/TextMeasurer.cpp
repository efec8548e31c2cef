/*
 * Measures text with pango without drawing it. Each call builds a throwaway PangoLayout on one
 * process-wide context, with the font's description and word-then-character wrapping, reads its
 * logical extents and rounds them up to whole points. The wrap width is in pango units, where -1
 * means no limit. Metrics come from the same context, so they match the sizes.
 */
#include "platform/graphics/TextMeasurer.h"

#include "platform/graphics/FontMap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace gfx {

namespace {

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

PangoContext* sharedContext() {
    // Kept for the life of the process.
    static PangoContext* const context = FontMap::createContext();
    return context;
}

// A pango width of -1 sets no wrap limit; lines then break only at line breaks in the text.
constexpr int noWrap = -1;

double toPoints(int pangoUnits) {
    return pango_units_to_double(pangoUnits);
}

LayoutPtr makeLayout(std::string_view text, const Font& font, int pangoWidth) {
    LayoutPtr layout(pango_layout_new(sharedContext()));
    auto description = FontMap::descriptionFor(font);
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout.get(), pangoWidth);
    pango_layout_set_text(layout.get(), text.data(),
                          static_cast<int>(std::min<size_t>(text.size(), INT_MAX)));
    return layout;
}

// Empty text is size zero and no layout is made; otherwise an extent of 10.2 by 14.01 points is
// reported as 11 by 15.
TextSize sizeOf(std::string_view text, const Font& font, int pangoWidth) {
    if (text.empty())
        return {};
    auto layout = makeLayout(text, font, pangoWidth);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return {std::ceil(toPoints(logical.width)), std::ceil(toPoints(logical.height))};
}

} // namespace

TextSize TextMeasurer::sizeOfLine(std::string_view text, const Font& font) {
    return sizeOf(text, font, noWrap);
}

TextSize TextMeasurer::sizeWrapped(std::string_view text, const Font& font, double width) {
    // The negated test also rejects NaN, which a plain width <= 0 would let through.
    if (!(width > 0))
        return {};
    auto pangoWidth = width * PANGO_SCALE;
    // A width too large for pango's int units is treated as no wrapping instead of overflowing.
    return sizeOf(text, font, pangoWidth >= INT_MAX ? noWrap : static_cast<int>(pangoWidth));
}

FontMetrics TextMeasurer::metrics(const Font& font) {
    auto description = FontMap::descriptionFor(font);
    // With no language given, pango takes the context's; the metrics are a new reference, released
    // once their values are copied.
    auto* metrics = pango_context_get_metrics(sharedContext(), description.get(), nullptr);
    FontMetrics result{toPoints(pango_font_metrics_get_ascent(metrics)),
                       toPoints(pango_font_metrics_get_descent(metrics)),
                       toPoints(pango_font_metrics_get_height(metrics))};
    pango_font_metrics_unref(metrics);
    return result;
}

int TextMeasurer::unknownGlyphCount(std::string_view text, const Font& font) {
    if (text.empty())
        return 0;
    auto layout = makeLayout(text, font, noWrap);
    return pango_layout_get_unknown_glyphs_count(layout.get());
}

} // namespace gfx
