/*
 * A navigation bar that casts a half-opaque shadow around its bounds and paints its own background
 * picture, by default navBar_bg; sizing and hit testing go to UINavigationBarImage.
 */
#include "shell/CMNavigationBar.h"

#include "platform/ui/PainterSupport.h"
#include "shell/UINavigationBarImage.h"

namespace {

constexpr double shadowOpacity = 0.5;

} // namespace

CMNavigationBar::CMNavigationBar() {
    layer().shadowOffset = {0, 0};
    layer().shadowOpacity = shadowOpacity;
}

void CMNavigationBar::setBackgroundImage(std::optional<ui::Image> image) {
    // An equal value skips the redraw.
    if (image == m_backgroundImage)
        return;
    m_backgroundImage = std::move(image);
    setNeedsDisplay();
}

void CMNavigationBar::setRoundedCorners(bool rounded) {
    if (rounded == m_roundedCorners)
        return;
    m_roundedCorners = rounded;
    setNeedsDisplay();
}

ui::Size CMNavigationBar::sizeThatFits(ui::Size size) const {
    if (!UINavigationBarImage::isSizeRuleInstalled())
        return ui::NavigationBar::sizeThatFits(size);
    // With the size rule installed, its size replaces the bar's own, whatever size is asked.
    return UINavigationBarImage::customSizeThatFits();
}

std::shared_ptr<ui::View> CMNavigationBar::hitTest(ui::Point point, const ui::Event& event) {
    return UINavigationBarImage::hitTest(*this, point, event);
}

// The shadow follows the bar's bounds; nothing clips it.
void CMNavigationBar::layoutSubviews() {
    ui::NavigationBar::layoutSubviews();
    setClipsToBounds(false);
    layer().shadowPath = bounds();
}

void CMNavigationBar::draw(gfx::Canvas& canvas, ui::Rect dirty) {
    if (!m_backgroundImage)
        m_backgroundImage = ui::Image::named("navBar_bg");
    // No bitmap, or rounded corners on, leaves the background undrawn here.
    if (!m_backgroundImage->bitmap || m_roundedCorners)
        return;
    ui::drawImage(canvas, *m_backgroundImage, dirty);
}
