/*
 * Renders a view into an image at the screen's scale, refusing frames under one point on either
 * side. Also tells whether a list of views holds a map view, judged by class name.
 */
#include "member/UIViewScreenshot.h"

#include "platform/core/Log.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cstdio>

namespace UIViewScreenshot {

std::optional<gfx::Image> screenshot(ui::View& view) {
    auto frame = view.frame();
    // A 0.5-point width already fails, since the renderer needs at least one whole point per side.
    if (frame.width() < 1 || frame.height() < 1) {
        char shownFrame[96];
        std::snprintf(shownFrame, sizeof shownFrame, "{{%g, %g}, {%g, %g}}", frame.x(), frame.y(),
                      frame.width(), frame.height());
        core::Log::line("UIGraphicsGetCurrentContext is nil. You may have a UIView (" + view.className() +
                        ") with no really frame (" + shownFrame + ")");
        return std::nullopt;
    }
    return ui::Renderer(ui::Screen::scale()).renderView(view);
}

bool isMapViewInSubviews(const std::vector<std::shared_ptr<ui::View>>& views) {
    // Null entries are skipped, and the class name must match exactly.
    return std::ranges::any_of(views,
                               [](const auto& view) { return view && view->className() == "MapView"; });
}

} // namespace UIViewScreenshot
