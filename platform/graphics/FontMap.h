#pragma once

#include "platform/graphics/Font.h"

#include <memory>
#include <pango/pango.h>
#include <string>
#include <string_view>

namespace gfx {

// The installed face that stands in for a PostScript name.
struct FontFace {
    std::string family;
    bool bold{false};
    bool italic{false};

    bool operator==(const FontFace& other) const = default;
};

struct FontDescriptionDeleter {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionDeleter>;

// Maps the app's PostScript font names to metric-compatible installed faces, with a Chinese face
// as fallback, and owns the one pango font map of the process. Pango is not thread-safe: use this
// from the main thread only.
class FontMap {
public:
    FontMap() = delete;

    static FontFace faceFor(std::string_view postScriptName);
    // The pango description of the font: its face, the Chinese fallback and its size in points
    // (one point is one device unit).
    static FontDescriptionPtr descriptionFor(const Font& font);

    // The process's pango font map; it does not depend on a display.
    static PangoFontMap* pangoFontMap();
    // A new context on that font map (or on another one, for a thread of its own) with unhinted metrics, so
    // that sizes do not depend on the scale a text is later drawn at. The caller owns the reference.
    static PangoContext* createContext(PangoFontMap* fontMap = pangoFontMap());

    static constexpr std::string_view chineseFallbackFamily = "WenQuanYi Micro Hei";
};

} // namespace gfx
