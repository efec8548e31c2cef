/*
 * Gives navigation bars a background picture and keeps a process-wide flag telling whether the
 * fixed size rule is installed. Its hit test passes touches to the bar's subviews before the bar
 * itself.
 */
#include "shell/UINavigationBarImage.h"

#include "server/status/BRVStatusUtility.h"

namespace {

// Set by setDefaultBackground and never cleared.
bool sizeRuleInstalled = false;

} // namespace

void UINavigationBarImage::setDefaultBackground(ui::NavigationBar& bar) {
    setBackground(bar, ui::Image::named("navBar_bg"));
    sizeRuleInstalled = true;
}

void UINavigationBarImage::setBackground(ui::NavigationBar& bar, std::optional<ui::Image> image) {
    bar.setBackgroundColor(ui::Color::clear());
    bar.setBackgroundImage(std::move(image), ui::BarMetrics::Default);
}

bool UINavigationBarImage::isUsedCustomerBg(const ui::NavigationBar& bar) {
    return bar.backgroundImage(ui::BarMetrics::Default).has_value();
}

bool UINavigationBarImage::isSizeRuleInstalled() {
    return sizeRuleInstalled;
}

ui::Size UINavigationBarImage::customSizeThatFits() {
    return {fitWidth, getFitHeight()};
}

double UINavigationBarImage::getFitHeight() {
    // Read on every call, so the size follows the current bar height.
    return BRVStatusUtility::getNavigationBarHeight();
}

std::shared_ptr<ui::View> UINavigationBarImage::hitTest(ui::NavigationBar& bar, ui::Point point,
                                                        const ui::Event& event) {
    if (bar.isHidden() || !bar.isUserInteractionEnabled() || !bar.pointInside(point, event))
        return nullptr;
    for (const auto& subview : bar.subviews()) {
        // Each subview gets the point in its own coordinates; the first hit wins.
        if (auto hit = subview->hitTest(subview->convertPointFrom(point, &bar), event))
            return hit;
    }
    return bar.self();
}
