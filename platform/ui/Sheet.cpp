/*
 * Shows a dimmed overlay: each showInView sizes it to the window or the given view, clears and
 * rebuilds its content, then presents or adds it.
 */
#include "platform/ui/Sheet.h"

#include "platform/ui/Window.h"

namespace ui {

Sheet::Sheet() {
    setBackgroundColor(Color::black().withAlpha(0.4));
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

void Sheet::showInView(const std::shared_ptr<View>& view) {
    if (!view)
        return;
    auto window = view->window();
    std::shared_ptr<View> host = window ? window : view;
    setFrame(host->bounds());
    // Iterates over a copy, since each removal changes subviews().
    for (auto& subview : std::vector(subviews()))
        subview->removeFromSuperview();
    buildContent();
    if (window)
        window->presentModalView(self());
    else
        host->addSubview(self());
}

} // namespace ui
