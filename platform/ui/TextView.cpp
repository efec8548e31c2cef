/*
 * Connects TextInput's editing hooks to a delegate held by a weak pointer, and keeps a scroll
 * view, made when first asked for, in step with the text's height and scroll. Text moves and
 * layout push textScroll into the scroll view through updateScrollView. The scroll view's own
 * scrolling comes back through scrollViewDidScroll into setTextScroll. With no delegate, every
 * begin and every change is allowed.
 */
#include "platform/ui/TextView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Autoresizing.h"

namespace ui {

bool TextView::shouldBeginEditing() {
    auto watcher = delegate();
    return !watcher || watcher->textViewShouldBeginEditing(*this);
}

void TextView::didBeginEditing() {
    if (auto watcher = delegate())
        watcher->textViewDidBeginEditing(*this);
}

void TextView::didEndEditing() {
    if (auto watcher = delegate())
        watcher->textViewDidEndEditing(*this);
}

bool TextView::shouldChangeText(TextRange range, const std::string& replacement) {
    auto watcher = delegate();
    return !watcher || watcher->textViewShouldChangeText(*this, range, replacement);
}

void TextView::textDidChange() {
    if (auto watcher = delegate())
        watcher->textViewDidChange(*this);
    // Posted on every change after the delegate is told, and posted even when there is no
    // delegate.
    core::NotificationCenter::defaultCenter().post(textDidChangeNotification, shared_from_this());
}

void TextView::setText(std::string text) {
    storeText(std::move(text));
    // The reset scroll is pushed straight to the scroll view, because updateScrollView leaves the
    // offset alone while a drag or deceleration is under way, and the new text must still show
    // from its start.
    if (m_scrollView)
        m_scrollView->setContentOffset({0, textScroll()});
}

void TextView::setTag(int tag) {
    TextInput::setTag(tag);
    if (m_scrollView)
        m_scrollView->setTag(tag);
}

std::shared_ptr<ScrollView> TextView::scrollView() {
    if (!m_scrollView) {
        m_scrollView = std::make_shared<ScrollView>(bounds());
        m_scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
        m_scrollView->setTag(tag());
        // Scrolling by the user then reaches scrollViewDidScroll, which feeds the offset back as
        // the text scroll.
        m_scrollView->setDelegate(std::static_pointer_cast<TextView>(self()));
        addSubview(m_scrollView);
        updateScrollView();
    }
    return m_scrollView;
}

Size TextView::contentSize() {
    return scrollView()->contentSize();
}

void TextView::flashScrollIndicators() {
    updateScrollView();
    scrollView()->flashScrollIndicators();
}

// The scroll view follows the text's height and the scroll that keeps the caret in view; it scrolls only a
// text that does not fit.
void TextView::updateScrollView() {
    if (!m_scrollView)
        return;
    double height = textContentHeight();
    m_scrollView->setContentSize({bounds().width(), height});
    m_scrollView->setScrollEnabled(height > bounds().height());
    // While the user drags or the view decelerates, the scroll view's own offset leads and is not
    // overwritten.
    if (!m_scrollView->isDragging() && !m_scrollView->isDecelerating())
        m_scrollView->setContentOffset({0, textScroll()});
}

void TextView::textDidMove() {
    updateScrollView();
}

void TextView::layoutSubviews() {
    TextInput::layoutSubviews();
    updateScrollView();
}

void TextView::didMoveToWindow() {
    TextInput::didMoveToWindow();
    // The scroll view is made as soon as the view is in a window, so scrolling works without
    // anyone calling scrollView().
    if (window())
        scrollView();
}

void TextView::scrollViewDidScroll(ScrollView& scroller) {
    setTextScroll(scroller.contentOffset().y);
}

} // namespace ui
