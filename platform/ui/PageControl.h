#pragma once

#include "platform/ui/Control.h"

namespace ui {

// A row of dots, one subview per page, the current one marked. A tap left or right of the centre moves
// one page that way and sends ValueChanged.
class PageControl : public Control {
public:
    static constexpr double dotSize = 7;
    static constexpr double dotPitch = 16;

    PageControl() = default;
    explicit PageControl(Rect frame) : Control(frame) {}

    std::string className() const override { return "PageControl"; }

    int numberOfPages() const { return m_numberOfPages; }
    // Subclasses that draw their own dots override the two setters and call these first.
    virtual void setNumberOfPages(int pages);
    int currentPage() const { return m_currentPage; }
    virtual void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    Color pageIndicatorTintColor() const { return m_indicatorColor; }
    void setPageIndicatorTintColor(Color color);
    Color currentPageIndicatorTintColor() const { return m_currentIndicatorColor; }
    void setCurrentPageIndicatorTintColor(Color color);

    Size sizeForNumberOfPages(int pages) const;
    Size sizeThatFits(Size) const override { return sizeForNumberOfPages(m_numberOfPages); }
    void layoutSubviews() override;

    void touchesEnded(const Touch& touch, const Event& event) override;

private:
    void rebuildDots();
    void updateDots();

    int m_numberOfPages{0};
    int m_currentPage{0};
    bool m_hidesForSinglePage{false};
    Color m_indicatorColor{Color::white(1, 0.2)};
    Color m_currentIndicatorColor{Color::whiteColor()};
};

} // namespace ui
