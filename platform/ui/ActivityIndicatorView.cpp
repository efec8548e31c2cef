/*
 * Holds an activity wheel's look and running state for a renderer. The style picks its size and
 * default colour, start and stop flip the animating flag, and the view hides itself while stopped
 * when hidesWhenStopped is set.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/core/MainLoop.h"

namespace ui {

namespace {

Color colorFor(ActivityIndicatorStyle style) {
    return style == ActivityIndicatorStyle::Gray ? Color::white(0.5) : Color::whiteColor();
}

} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : m_style(style), m_color(colorFor(style)) {
    // 37 by 37 for WhiteLarge, 20 by 20 otherwise. The view starts hidden, as hidesWhenStopped
    // defaults to true and nothing is animating.
    setFrame({{0, 0}, sizeThatFits({})});
    setUserInteractionEnabled(false);
    updateHidden();
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style) {
    m_style = style;
    m_color = colorFor(style);
    setNeedsDisplay();
}

void ActivityIndicatorView::setColor(Color color) {
    m_color = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    updateHidden();
}

void ActivityIndicatorView::startAnimating() {
    // A second start keeps the first start time, so the wheel's angle does not jump.
    if (m_animating)
        return;
    m_animating = true;
    m_startTime = core::MainLoop::main().uptime();
    updateHidden();
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
    m_animating = false;
    updateHidden();
    setNeedsDisplay();
}

void ActivityIndicatorView::updateHidden() {
    setHidden(m_hidesWhenStopped && !m_animating);
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
    return m_style == ActivityIndicatorStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

} // namespace ui
