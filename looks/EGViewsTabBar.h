#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

class EGViewsTabBar;
class TabsView;

namespace ui {
class Control;
}

// What a tab bar asks of its owner. The optional questions answer nothing unless overridden.
class EGViewsTabBarDelegate {
public:
    virtual ~EGViewsTabBarDelegate() = default;

    virtual int viewsTabBarNumberOfTabs(EGViewsTabBar& tabBar) = 0;
    // Asked once per tab, the first time it is selected.
    virtual std::shared_ptr<ui::View> viewsTabBarViewForTabIndex(EGViewsTabBar& tabBar, int index) = 0;
    virtual std::optional<int> viewsTabBarInitialTab(EGViewsTabBar&) { return std::nullopt; }
    virtual std::optional<ui::Color> viewsTabBarBackgroundColor(EGViewsTabBar&) { return std::nullopt; }
    virtual std::optional<std::vector<ui::Color>> viewsTabBarBackgroundGradient(EGViewsTabBar&) {
        return std::nullopt;
    }
    virtual std::optional<ui::Image> viewsTabBarBackgroundImage(EGViewsTabBar&) { return std::nullopt; }
    // Asked, but the strip keeps its own height.
    virtual std::optional<double> viewsTabBarHeight(EGViewsTabBar&) { return std::nullopt; }
    // Also when the selected tab is tapped again.
    virtual void viewsTabBarDidSelectTabNumber(EGViewsTabBar&, int) {}
};

// Tab buttons on a strip over a content area. The view shown for a tab is made by the delegate when the tab
// is first selected and kept; a marker slides under the selected tab. The strip has titles for three tabs.
class EGViewsTabBar : public ui::View {
public:
    static constexpr double stripHeight = 45;
    static constexpr double tabWidth = 107;
    static constexpr double tabTop = -3;
    static constexpr double contentTop = 40;
    static constexpr double contentWidth = 320;
    static constexpr double markerSeconds = 0.2;

    // Fully built, with the initial tab already selected (so the delegate has been asked for its view).
    static std::shared_ptr<EGViewsTabBar>
    initWithFrame(ui::Rect frame, const std::shared_ptr<EGViewsTabBarDelegate>& delegate);

    std::string className() const override { return "EGViewsTabBar"; }

    std::shared_ptr<EGViewsTabBarDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<EGViewsTabBarDelegate>& delegate) { m_delegate = delegate; }
    const std::shared_ptr<ui::ImageView>& slideImageView() const { return m_slideImageView; }
    void setSlideImageView(std::shared_ptr<ui::ImageView> view) { m_slideImageView = std::move(view); }

    const std::shared_ptr<TabsView>& tabsView() const { return m_tabsView; }
    const std::shared_ptr<ui::View>& contentView() const { return m_contentView; }
    int tabAmount() const { return m_tabAmount; }
    // -1 while none is.
    int selectedTab() const { return m_selectedTab; }
    // The tab's title; empty past the three the strip holds.
    static std::string titleOfTab(int index);

    // Selects the button's tab; the buttons' action.
    void tabClicked(std::shared_ptr<ui::Control> sender);
    // Forgets the views of the tabs that are not selected.
    void clearCache();

private:
    explicit EGViewsTabBar(ui::Rect frame);

    void createSubViews();
    void createContentView();
    void createTabBar();
    void createTabButtons();
    void showViewOfTab(int tab);

    std::shared_ptr<TabsView> m_tabsView;
    std::shared_ptr<ui::View> m_contentView;
    std::vector<std::shared_ptr<ui::View>> m_tabViews;
    int m_tabAmount{0};
    int m_selectedTab{-1};
    std::weak_ptr<EGViewsTabBarDelegate> m_delegate;
    std::shared_ptr<ui::ImageView> m_slideImageView;
};
