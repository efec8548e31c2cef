/*
 * Stores what a screen shows in the navigation bar; each setter saves the new value and then calls
 * the change handler, if one is set, so the bar showing this item can rebuild itself.
 */
#include "platform/ui/NavigationItem.h"

namespace ui {

void NavigationItem::changed() {
    if (m_onChange)
        m_onChange();
}

void NavigationItem::setTitle(std::string title) {
    m_title = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    m_titleView = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    m_left = std::move(item);
    changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    m_right = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    m_hidesBackButton = hides;
    changed();
}

} // namespace ui
