#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

// Pictures of views, as the share screens post them.
namespace UIViewScreenshot {

// The view and its subviews drawn on a clear background, as big as the view, at the main screen's scale.
// Nothing, and a log line, for a view without a real size.
std::optional<gfx::Image> screenshot(ui::View& view);
// Whether one of the views is a map view.
bool isMapViewInSubviews(const std::vector<std::shared_ptr<ui::View>>& views);

} // namespace UIViewScreenshot
