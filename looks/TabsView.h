#pragma once

#include "platform/graphics/Path.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

// The strip of a tab bar: its background picture and buttons, over a fill (a pattern image, a gradient or a
// colour) that leaves a tab-shaped window around the selected tab.
class TabsView : public ui::View {
public:
    static std::shared_ptr<TabsView> initWithFrame(ui::Rect frame);

    std::string className() const override { return "TabsView"; }

    const std::optional<ui::Image>& barBackgroundImage() const { return m_barBackgroundImage; }
    void setBarBackgroundImage(std::optional<ui::Image> image) { m_barBackgroundImage = std::move(image); }
    ui::Color barBackgroundColor() const { return m_barBackgroundColor; }
    void setBarBackgroundColor(ui::Color color) { m_barBackgroundColor = color; }
    const std::vector<ui::Color>& gradientColors() const { return m_gradientColors; }
    void setGradientColors(std::vector<ui::Color> colors) { m_gradientColors = std::move(colors); }
    ui::Rect selectedRect() const { return m_selectedRect; }
    // Asks for a redraw.
    void setSelectedRect(ui::Rect rect);

    // The strip less the window around a tab of the rectangle: the strip's outline with the tab's outline,
    // rounded and flared at its foot, cut into it; filled by the even-odd rule.
    gfx::Path makeTabsPath(ui::Rect rect) const;
    void draw(gfx::Canvas& canvas, ui::Rect dirty) override;

private:
    explicit TabsView(ui::Rect frame);

    std::optional<ui::Image> m_barBackgroundImage;
    ui::Color m_barBackgroundColor{ui::Color::lightGray()};
    std::vector<ui::Color> m_gradientColors;
    ui::Rect m_selectedRect;
};
