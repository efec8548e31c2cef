/*
 * Keeps a row of dot subviews in step with the page count, the current page and the two tint
 * colours. setNumberOfPages rebuilds the dots, the other setters only recolour or hide them, and
 * layoutSubviews centres the row. updateDots matches dots to pages by subview index, so the dots
 * are meant to be the control's only subviews. A tap that ends inside the control steps one page
 * toward the tapped side and sends ValueChanged only when the page really changed.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace ui {

void PageControl::setNumberOfPages(int pages) {
    m_numberOfPages = std::max(0, pages);
    // With zero pages the upper bound is max(0, -1) = 0, so the range stays valid and the current
    // page becomes 0.
    m_currentPage = std::clamp(m_currentPage, 0, std::max(0, m_numberOfPages - 1));
    rebuildDots();
}

void PageControl::setCurrentPage(int page) {
    m_currentPage = std::clamp(page, 0, std::max(0, m_numberOfPages - 1));
    updateDots();
}

void PageControl::setHidesForSinglePage(bool hides) {
    m_hidesForSinglePage = hides;
    updateDots();
}

void PageControl::setPageIndicatorTintColor(Color color) {
    m_indicatorColor = color;
    updateDots();
}

void PageControl::setCurrentPageIndicatorTintColor(Color color) {
    m_currentIndicatorColor = color;
    updateDots();
}

Size PageControl::sizeForNumberOfPages(int pages) const {
    return {std::max(0, pages) * dotPitch, dotPitch + 20};
}

void PageControl::rebuildDots() {
    // Iterates over a copy of the list, since each removeFromSuperview changes the subviews being
    // walked; every subview goes, dots or not.
    for (auto& dot : std::vector(subviews()))
        dot->removeFromSuperview();
    for (int page = 0; page < m_numberOfPages; ++page) {
        auto dot = std::make_shared<View>(Rect{0, 0, dotSize, dotSize});
        dot->layer().cornerRadius = dotSize / 2;
        dot->setUserInteractionEnabled(false);
        addSubview(dot);
    }
    layoutSubviews();
    updateDots();
}

void PageControl::updateDots() {
    // With hidesForSinglePage set, zero or one page hides every dot.
    bool hidden = m_hidesForSinglePage && m_numberOfPages <= 1;
    auto& dots = subviews();
    for (size_t page = 0; page < dots.size(); ++page) {
        bool current = static_cast<int>(page) == m_currentPage;
        dots[page]->setBackgroundColor(current ? m_currentIndicatorColor : m_indicatorColor);
        dots[page]->setHidden(hidden);
    }
    setNeedsDisplay();
}

void PageControl::layoutSubviews() {
    auto& dots = subviews();
    // Example: 3 dots in bounds whose midX is 100 give left = 100 − 3·16/2 = 76, and centres at
    // 84, 100 and 116.
    double left = bounds().midX() - static_cast<double>(dots.size()) * dotPitch / 2;
    for (size_t page = 0; page < dots.size(); ++page) {
        Point centre{left + (static_cast<double>(page) + 0.5) * dotPitch, bounds().midY()};
        dots[page]->setCenter(centre);
    }
}

void PageControl::touchesEnded(const Touch& touch, const Event& event) {
    // Both are read before Control::touchesEnded handles the touch, so they describe the touch as
    // it was while tracked.
    bool tracked = isTracking();
    bool inside = bounds().contains(touch.locationIn(this));
    Control::touchesEnded(touch, event);
    if (!tracked || !inside)
        return;
    // A tap exactly on the centre line counts as the right half and moves forward.
    int step = touch.locationIn(this).x < bounds().midX() ? -1 : 1;
    int page = std::clamp(m_currentPage + step, 0, std::max(0, m_numberOfPages - 1));
    // On the first or last page the clamp leaves the page as it was, so nothing is sent.
    if (page == m_currentPage)
        return;
    setCurrentPage(page);
    sendActionsForControlEvents(ValueChanged);
}

} // namespace ui
