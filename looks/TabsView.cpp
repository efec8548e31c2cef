/*
 * Draws a tab strip: a background picture view added at creation, and over it a fill that covers
 * the strip except for a tab-shaped window around the selected tab. setSelectedRect stores that
 * rectangle and asks for a redraw. draw builds the outline from it and fills it with the pattern
 * image, the gradient or the colour, in that order of preference.
 */
#include "looks/TabsView.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PainterSupport.h"

#include <cmath>

namespace {

constexpr double footRadius = 8;
constexpr double shoulderRadius = 12;
constexpr double flare = 5;

gfx::Point at(double x, double y) {
    return {x, y};
}

} // namespace

std::shared_ptr<TabsView> TabsView::initWithFrame(ui::Rect frame) {
    std::shared_ptr<TabsView> strip(new TabsView(frame));
    auto picture = ui::Image::named("product_slideBg");
    auto background = std::make_shared<ui::ImageView>(picture);
    background->setFrame({0, 0, picture.size().width / 2, picture.size().height / 2});
    strip->addSubview(background);
    return strip;
}

TabsView::TabsView(ui::Rect frame) : View(frame) {}

void TabsView::setSelectedRect(ui::Rect rect) {
    m_selectedRect = rect;
    setNeedsDisplay();
}

gfx::Path TabsView::makeTabsPath(ui::Rect rect) const {
    // Points are truncated toward zero. The single outline runs along the strip's bottom edge with
    // the tab's sides and top cut up into it, then closes along the strip's top.
    double x = std::trunc(rect.x()), y = std::trunc(rect.y());
    double w = std::trunc(rect.width()), h = std::trunc(rect.height());
    double stripWidth = bounds().width();
    gfx::Path path;
    path.moveTo(at(0, 0));
    path.lineTo(at(0, h));
    path.lineTo(at(x, h));
    path.arcTo(at(x + flare, h), at(x + flare, h - flare), footRadius);
    path.lineTo(at(x + flare, y + flare));
    path.arcTo(at(x + flare, y), at(x + 2 * flare, y), shoulderRadius);
    path.lineTo(at(x + w - 2 * flare, y));
    path.arcTo(at(x + w - flare, y), at(x + w - flare, y + flare), shoulderRadius);
    path.lineTo(at(x + w - flare, h - flare));
    path.arcTo(at(x + w - flare, h), at(x + w, h), footRadius);
    path.lineTo(at(stripWidth, h));
    path.lineTo(at(stripWidth, 0));
    path.lineTo(at(0, 0));
    path.close();
    return path;
}

void TabsView::draw(gfx::Canvas& canvas, ui::Rect dirty) {
    // The window is widened by 19.5 points on each side and raised by 10. A selected frame {107,
    // -3, 107, 45} gives {87.5, -13, 146, h}, truncated to x 87 and y -13, with sides at x 92 and
    // 228. Because the tab's top lies above the strip's top, its sides cross that edge, and the
    // even-odd rule leaves the notch unfilled.
    auto path = makeTabsPath(
        {m_selectedRect.x() - 19.5, m_selectedRect.y() - 10, m_selectedRect.width() + 39, dirty.height()});
    canvas.save();
    canvas.clip(ui::toCanvas(bounds()));
    if (m_barBackgroundImage && m_barBackgroundImage->bitmap) {
        canvas.fillPath(path, m_barBackgroundImage->bitmap, gfx::FillRule::EvenOdd);
    } else if (!m_gradientColors.empty()) {
        canvas.clip(path, gfx::FillRule::EvenOdd);
        std::vector<gfx::Color> colors;
        for (auto color : m_gradientColors)
            colors.push_back(ui::toCanvas(color));
        canvas.paintLinearGradient({dirty.midX(), dirty.y()}, {dirty.midX(), dirty.maxY()}, colors);
    } else {
        canvas.fillPath(path, ui::toCanvas(m_barBackgroundColor), gfx::FillRule::EvenOdd);
    }
    canvas.restore();
}
