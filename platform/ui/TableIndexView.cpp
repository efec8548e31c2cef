/*
 * The strip tracks one finger at a time. touchesBegan starts tracking, and each touch position is
 * turned into a title position by dividing the height evenly among the titles. The callback runs
 * only when that position changes. Ending or cancelling the touch stops tracking, which also makes
 * claimsTouch false. Each setter and each change in tracking asks for a redraw.
 */
#include "platform/ui/TableIndexView.h"

#include <algorithm>
#include <cmath>

namespace ui {

void TableIndexView::setTitles(std::vector<std::string> titles) {
    m_titles = std::move(titles);
    setNeedsDisplay();
}

void TableIndexView::setIndexColor(std::optional<Color> color) {
    m_indexColor = color;
    setNeedsDisplay();
}

void TableIndexView::setIndexBackgroundColor(std::optional<Color> color) {
    m_indexBackgroundColor = color;
    setNeedsDisplay();
}

void TableIndexView::setIndexTrackingBackgroundColor(std::optional<Color> color) {
    m_indexTrackingBackgroundColor = color;
    setNeedsDisplay();
}

int TableIndexView::titleIndexAt(Point point) const {
    if (m_titles.empty() || bounds().height() <= 0)
        return -1;
    // With 26 titles in a strip 260 high, each title gets 10 points, so y 37 falls in title 3.
    // Points above or below the strip clamp to the first or last title.
    double rowHeight = bounds().height() / static_cast<double>(m_titles.size());
    int index = static_cast<int>(std::floor((point.y - bounds().y()) / rowHeight));
    return std::clamp(index, 0, static_cast<int>(m_titles.size()) - 1);
}

void TableIndexView::select(const Touch& touch) {
    int index = titleIndexAt(touch.locationIn(this));
    // Sliding within one title reports it only once. Positions with no titles are ignored.
    if (index < 0 || index == m_lastIndex)
        return;
    m_lastIndex = index;
    // Keeps the strip alive while the callback runs.
    auto keep = self();
    if (m_onSelect)
        m_onSelect(index);
}

void TableIndexView::touchesBegan(const Touch& touch, const Event&) {
    m_tracking = true;
    // Clears the last position so the first touch always reports, even if it lands on the title
    // the previous gesture ended on.
    m_lastIndex = -1;
    setNeedsDisplay();
    select(touch);
}

void TableIndexView::touchesMoved(const Touch& touch, const Event&) {
    if (m_tracking)
        select(touch);
}

void TableIndexView::touchesEnded(const Touch&, const Event&) {
    m_tracking = false;
    setNeedsDisplay();
}

void TableIndexView::touchesCancelled(const Touch&, const Event&) {
    m_tracking = false;
    setNeedsDisplay();
}

} // namespace ui
