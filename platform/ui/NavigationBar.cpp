/*
 * Keeps the stack of navigation items and rebuilds the bar's subviews from the last one whenever
 * the items are replaced or the top item reports a change. setItems detaches the change handlers
 * of the old items, gives the new top item a handler that calls showTopItem through a weak
 * pointer, then calls showTopItem itself. showTopItem removes the previous views, gathers the left
 * and right custom views and the title view (or a bold label made on first use) and inserts them.
 * layoutSubviews then centres each one vertically and places it horizontally; background images
 * are kept per bar metrics.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

namespace ui {

NavigationBar::NavigationBar() : View(Rect{0, 0, 320, defaultHeight}) {
    setAutoresizingMask(FlexibleWidth);
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    // Clearing the old items' handlers first stops an item that has left the top from rebuilding
    // this bar when it changes later.
    for (auto& item : m_items)
        item->setChangeHandler({});
    m_items = std::move(items);
    if (auto top = topItem()) {
        // The handler holds the bar only weakly, so an item kept alive elsewhere neither keeps the
        // bar alive nor calls into one that is gone.
        std::weak_ptr<NavigationBar> weakBar = std::static_pointer_cast<NavigationBar>(self());
        top->setChangeHandler([weakBar] {
            if (auto bar = weakBar.lock())
                bar->showTopItem();
        });
    }
    showTopItem();
}

std::shared_ptr<NavigationItem> NavigationBar::topItem() const {
    return m_items.empty() ? nullptr : m_items.back();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
    // Second from the end, the item one step back; for items [a, b, c] it is b.
    return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2];
}

void NavigationBar::setBackgroundImage(std::optional<Image> image, BarMetrics metrics) {
    if (image)
        m_backgroundImages[metrics] = std::move(*image);
    else
        m_backgroundImages.erase(metrics);
    setNeedsDisplay();
}

std::optional<Image> NavigationBar::backgroundImage(BarMetrics metrics) const {
    auto found = m_backgroundImages.find(metrics);
    if (found == m_backgroundImages.end())
        return std::nullopt;
    return found->second;
}

Size NavigationBar::sizeThatFits(Size size) const {
    return {size.width, defaultHeight};
}

void NavigationBar::showTopItem() {
    // Views from the previous pass are detached first, so repeated calls never stack duplicates;
    // the title label itself is reused, not recreated.
    for (auto& view : m_itemViews)
        view->removeFromSuperview();
    m_itemViews.clear();
    auto item = topItem();
    if (!item)
        return;
    std::shared_ptr<View> title = item->titleView();
    // A title view wins over the text title; the label is used only when there is no title view
    // and the text is not empty.
    if (!title && !item->title().empty()) {
        if (!m_titleLabel) {
            m_titleLabel = std::make_shared<Label>();
            m_titleLabel->setFont(Font::boldSystemFont(17));
            m_titleLabel->setTextAlignment(TextAlignment::Center);
        }
        m_titleLabel->setText(item->title());
        m_titleLabel->sizeToFit();
        title = m_titleLabel;
    }
    for (auto barItem : {item->leftBarButtonItem(), item->rightBarButtonItem()}) {
        if (barItem && barItem->customView())
            m_itemViews.push_back(barItem->customView());
    }
    if (title)
        m_itemViews.push_back(title);
    for (auto& view : m_itemViews)
        insertSubview(view, subviews().size());
    setNeedsLayout();
    // Layout runs at once, so the new views are placed before this returns.
    layoutIfNeeded();
}

void NavigationBar::place(const std::shared_ptr<View>& view, double x) {
    Size size = view->frame().size;
    // Only the origin changes; y centres the view, e.g. a 30-high view in a 44-high bar gets y 7.
    view->setFrame({x, (bounds().height() - size.height) / 2, size.width, size.height});
}

void NavigationBar::layoutSubviews() {
    auto item = topItem();
    if (!item)
        return;
    double width = bounds().width();
    double leftEdge = itemMargin;
    double rightEdge = width - itemMargin;
    auto left = item->leftBarButtonItem() ? item->leftBarButtonItem()->customView() : nullptr;
    auto right = item->rightBarButtonItem() ? item->rightBarButtonItem()->customView() : nullptr;
    if (left) {
        place(left, itemMargin);
        leftEdge = left->frame().maxX() + itemMargin;
    }
    if (right) {
        place(right, width - itemMargin - right->frame().width());
        rightEdge = right->frame().minX() - itemMargin;
    }
    // Chooses the title the same way showTopItem does, so m_titleLabel is placed only when the
    // item has text and no title view.
    auto title = item->titleView() ? item->titleView() : (item->title().empty() ? nullptr : m_titleLabel);
    if (title) {
        double titleWidth = title->frame().width();
        // Centres the title on the whole bar, then clamps it between the side views; the max keeps
        // the range valid when it does not fit. Example: width 320, title 100, edges 60 and 300
        // keep the centred x 110; a left edge of 150 moves it to 150.
        double x = std::clamp((width - titleWidth) / 2, leftEdge, std::max(leftEdge, rightEdge - titleWidth));
        place(title, x);
    }
}

} // namespace ui
