#include "platform/ui/GraphicsHooks.h"

#include "platform/graphics/FontMap.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

gfx::Font toGraphics(const Font& font) {
    return gfx::Font(font.name, font.pointSize);
}

FontMetrics metricsOf(const Font& font) {
    auto metrics = gfx::TextMeasurer::metrics(toGraphics(font));
    return {metrics.ascender, -metrics.descender, metrics.lineHeight};
}

Size measure(const std::string& text, const Font& font, double maxWidth, int maxLines) {
    auto face = toGraphics(font);
    auto size = maxWidth > 0 ? gfx::TextMeasurer::sizeWrapped(text, face, maxWidth)
                             : gfx::TextMeasurer::sizeOfLine(text, face);
    double height = size.height;
    if (maxLines > 0)
        height = std::min(height, std::ceil(maxLines * metricsOf(font).lineHeight));
    return {size.width, height};
}

Size pointSize(const gfx::Image& image) {
    return {image.width() / image.scale(), image.height() / image.scale()};
}

} // namespace

void installGraphics() {
    // Making the font map starts fontconfig's loading on pango's own thread, so that it runs while the launch
    // waits for its first replies instead of when the first text is drawn.
    gfx::FontMap::pangoFontMap();
    TextMeasurer measurer;
    measurer.measure = measure;
    measurer.metrics = metricsOf;
    TextMeasurer::install(std::move(measurer));
    Image::installSizeReader(pointSize);
    View::installRenderer([](const View& view) {
        // Drawing lays the view out first, as a screen update would.
        return std::make_shared<const gfx::Image>(Renderer().renderView(const_cast<View&>(view)));
    });
}

} // namespace ui
