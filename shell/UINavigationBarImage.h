#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"

#include <memory>
#include <optional>

// What the app adds to navigation bars: the background picture, the fixed bar size and the touch rule.
class UINavigationBarImage {
public:
    UINavigationBarImage() = delete;

    static constexpr double fitWidth = 320;

    // The picture "navBar_bg"; the first call in the process also installs the size rule.
    static void setDefaultBackground(ui::NavigationBar& bar);
    // A clear bar with the picture as its background; nothing removes it.
    static void setBackground(ui::NavigationBar& bar, std::optional<ui::Image> image);
    static bool isUsedCustomerBg(const ui::NavigationBar& bar);

    // The size rule: 320 x the app's bar height, once installed.
    static bool isSizeRuleInstalled();
    static ui::Size customSizeThatFits();
    static double getFitHeight();

    // The touch rule: only points inside the bar count; its subviews are asked back-most first, and the
    // bar itself answers when none does.
    static std::shared_ptr<ui::View> hitTest(ui::NavigationBar& bar, ui::Point point, const ui::Event& event);
};
