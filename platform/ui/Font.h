#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <string>

namespace ui {

// A font by PostScript name and size; measured through the replaceable TextMeasurer.
struct Font {
    std::string name{"Helvetica"};
    double pointSize{17};

    static Font systemFont(double size) { return {"Helvetica", size}; }
    static Font boldSystemFont(double size) { return {"Helvetica-Bold", size}; }

    // Ascender above the baseline (positive) and descender below it (negative).
    double ascender() const;
    double descender() const;
    double lineHeight() const;

    bool operator==(const Font&) const = default;
};

struct FontMetrics {
    double ascender{0};
    double descender{0};
    double lineHeight{0};
};

// Text measurement, set once at start-up to the real one; the default is a crude estimate.
struct TextMeasurer {
    // The size of the text laid out within maxWidth (0: unbounded) in at most maxLines lines (0: any).
    std::function<Size(const std::string& text, const Font& font, double maxWidth, int maxLines)> measure;
    std::function<FontMetrics(const Font& font)> metrics;

    static const TextMeasurer& current();
    static void install(TextMeasurer measurer);
    static TextMeasurer estimate();
};

} // namespace ui
