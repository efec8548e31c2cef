/*
 * Builds a tab bar: buttons on a drawn strip above a content area that shows the view of the
 * selected tab. Construction makes the content area, then the strip, then the buttons, and clicks
 * the initial tab's button as it is made. So the delegate supplies the tab count and the first
 * view before initWithFrame returns. Tab views are cached by index in m_tabViews until clearCache
 * drops the unselected ones.
 */
#include "looks/EGViewsTabBar.h"

#include "looks/TabsView.h"
#include "platform/ui/Button.h"
#include "shell/UIViewIXIExtensions.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<const char*, 3> tabTitles = {"评论", "相关妆艺", "相关产品"};
// The marker steps by half its picture's width less this, per tab.
constexpr double markerStepInset = 23.5;

} // namespace

std::shared_ptr<EGViewsTabBar>
EGViewsTabBar::initWithFrame(ui::Rect frame, const std::shared_ptr<EGViewsTabBarDelegate>& delegate) {
    std::shared_ptr<EGViewsTabBar> tabBar(new EGViewsTabBar(frame));
    tabBar->m_delegate = delegate;
    // A negative count from the delegate becomes zero, and no delegate means no tabs. The cache is
    // sized before the buttons are made because the initial click indexes it.
    if (delegate)
        tabBar->m_tabAmount = std::max(0, delegate->viewsTabBarNumberOfTabs(*tabBar));
    tabBar->m_tabViews.assign(static_cast<size_t>(tabBar->m_tabAmount), nullptr);
    tabBar->createSubViews();
    return tabBar;
}

EGViewsTabBar::EGViewsTabBar(ui::Rect frame) : View(frame) {}

std::string EGViewsTabBar::titleOfTab(int index) {
    return index >= 0 && index < static_cast<int>(tabTitles.size()) ? tabTitles[static_cast<size_t>(index)]
                                                                    : "";
}

void EGViewsTabBar::createSubViews() {
    createContentView();
    createTabBar();
    createTabButtons();
}

void EGViewsTabBar::createContentView() {
    // The area starts 40 points down, under the 45-point strip that is added after it, and it is
    // 320 wide whatever the frame.
    m_contentView =
        std::make_shared<ui::View>(ui::Rect{0, contentTop, contentWidth, frame().height() - contentTop});
    addSubview(m_contentView);
}

void EGViewsTabBar::createTabBar() {
    auto watcher = delegate();
    if (watcher)
        watcher->viewsTabBarHeight(*this);
    m_tabsView = TabsView::initWithFrame({0, 0, frame().width(), stripHeight});
    m_tabsView->setBackgroundColor(ui::Color::clear());
    if (watcher) {
        // An image wins over a gradient and a gradient over a colour; with none, the strip keeps
        // its default fill.
        if (auto image = watcher->viewsTabBarBackgroundImage(*this))
            m_tabsView->setBarBackgroundImage(std::move(*image));
        else if (auto gradient = watcher->viewsTabBarBackgroundGradient(*this))
            m_tabsView->setGradientColors(std::move(*gradient));
        else if (auto color = watcher->viewsTabBarBackgroundColor(*this))
            m_tabsView->setBarBackgroundColor(*color);
    }
    m_tabsView->layer().shadowOffset = {0, 2};
    m_tabsView->layer().shadowOpacity = 0.8;
    addSubview(m_tabsView);

    auto marker = ui::Image::named("product_slide");
    m_slideImageView = std::make_shared<ui::ImageView>(marker);
    m_slideImageView->setFrame({0, 0, marker.size().width / 2, marker.size().height / 2});
    m_tabsView->addSubview(m_slideImageView);
}

void EGViewsTabBar::createTabButtons() {
    auto watcher = delegate();
    // With no answer, tab 0 starts selected. An index outside the buttons clicks none, leaving no
    // tab selected.
    int initialTab = watcher ? watcher->viewsTabBarInitialTab(*this).value_or(0) : 0;
    auto action = ui::Control::Action::of<&EGViewsTabBar::tabClicked>("tabClicked:");
    for (int index = 0; index < m_tabAmount; ++index) {
        auto button = std::make_shared<ui::Button>(ui::Rect{tabWidth * index, tabTop, tabWidth, stripHeight});
        button->titleLabel()->setFont(ui::Font::boldSystemFont(16));
        button->setTag(index);
        button->setTitle(titleOfTab(index), ui::StateNormal);
        button->addTarget(self(), action, ui::TouchUpInside);
        m_tabsView->addSubview(button);
        if (index == initialTab)
            tabClicked(button);
    }
}

void EGViewsTabBar::tabClicked(std::shared_ptr<ui::Control> sender) {
    if (!sender)
        return;
    int tab = sender->tag();
    // The marker moves by one step per index: with a 200-point picture the step is 100 less 23.5,
    // which is 76.5, so tab 2 puts it at x 153. It slides even when the tab is already selected.
    double step = m_slideImageView ? m_slideImageView->image().size().width / 2 - markerStepInset : 0;
    ui::View::animate(markerSeconds, [&] { UIViewIXIExtensions::setFrameX(m_slideImageView, tab * step); });
    if (tab != m_selectedTab && tab >= 0 && tab < m_tabAmount) {
        m_tabsView->setSelectedRect(sender->frame());
        if (m_selectedTab != -1 && m_tabViews[static_cast<size_t>(m_selectedTab)])
            m_tabViews[static_cast<size_t>(m_selectedTab)]->removeFromSuperview();
        showViewOfTab(tab);
        m_selectedTab = tab;
    }
    // A reference to the bar is held through the delegate call, which runs on every tap, including
    // a repeat tap on the selected tab.
    auto keep = self();
    if (auto watcher = delegate())
        watcher->viewsTabBarDidSelectTabNumber(*this, tab);
}

void EGViewsTabBar::showViewOfTab(int tab) {
    auto& kept = m_tabViews[static_cast<size_t>(tab)];
    if (kept) {
        // A cached view goes back in at the bottom of the content area's subviews.
        m_contentView->insertSubview(kept, 0);
        return;
    }
    auto watcher = delegate();
    kept = watcher ? watcher->viewsTabBarViewForTabIndex(*this, tab) : nullptr;
    if (kept)
        m_contentView->addSubview(kept);
}

void EGViewsTabBar::clearCache() {
    for (size_t tab = 0; tab < m_tabViews.size(); ++tab) {
        if (static_cast<int>(tab) != m_selectedTab)
            m_tabViews[tab] = nullptr;
    }
}
