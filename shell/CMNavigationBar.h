#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"

#include <optional>

// The bar of every navigation stack of the app: the bar picture under a soft shadow, the app's bar size
// and touch rule.
class CMNavigationBar : public ui::NavigationBar {
public:
    CMNavigationBar();
    std::string className() const override { return "CMNavigationBar"; }

    using ui::NavigationBar::backgroundImage;
    using ui::NavigationBar::setBackgroundImage;
    // The picture the bar draws; "navBar_bg" from its first drawing on, unless set.
    const std::optional<ui::Image>& backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(std::optional<ui::Image> image);
    bool roundedCorners() const { return m_roundedCorners; }
    // With rounded corners the bar draws no picture of its own.
    void setRoundedCorners(bool rounded);

    ui::Size sizeThatFits(ui::Size size) const override;
    std::shared_ptr<ui::View> hitTest(ui::Point point, const ui::Event& event) override;
    void layoutSubviews() override;
    void draw(gfx::Canvas& canvas, ui::Rect dirty) override;

private:
    std::optional<ui::Image> m_backgroundImage;
    bool m_roundedCorners{false};
};
