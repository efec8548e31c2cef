#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

#include <map>
#include <optional>
#include <vector>

namespace ui {

enum class BarMetrics { Default, LandscapePhone };

// The bar at the top of a navigation controller. It shows the top item's title (or title view) and its left
// and right custom views. Subclasses may change the size rule (sizeThatFits), hit testing, subview insertion
// (insertSubview) and drawing (draw).
class NavigationBar : public View {
public:
    static constexpr double defaultHeight = 44;
    static constexpr double itemMargin = 5;

    NavigationBar();
    std::string className() const override { return "NavigationBar"; }

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return m_items; }
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
    std::shared_ptr<NavigationItem> topItem() const;
    std::shared_ptr<NavigationItem> backItem() const;

    void setBackgroundImage(std::optional<Image> image, BarMetrics metrics);
    std::optional<Image> backgroundImage(BarMetrics metrics) const;
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }

    // The full width offered, at the standard height.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

private:
    void showTopItem();
    void place(const std::shared_ptr<View>& view, double x);

    std::vector<std::shared_ptr<NavigationItem>> m_items;
    std::vector<std::shared_ptr<View>> m_itemViews;
    std::shared_ptr<Label> m_titleLabel;
    std::map<BarMetrics, Image> m_backgroundImages;
    bool m_translucent{true};
};

} // namespace ui
