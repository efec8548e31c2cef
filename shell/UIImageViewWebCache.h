#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <functional>
#include <memory>
#include <string>

// Remote images for image views, through the shared image loader (memory and disk cache first), with an
// animated loading picture over the view until the image arrives. A failed or cancelled load leaves the
// loading picture until the next load into the same view.
namespace UIImageViewWebCache {

using ImageViewPtr = std::shared_ptr<ui::ImageView>;
// Loader options; the loader has none of its own yet, so every value loads the same way.
using Options = unsigned;
using Success = std::function<void(const ui::Image& image)>;
using Failure = std::function<void()>;

// The tag of the loading picture among the image view's subviews.
constexpr int loadingOverlayTag = 10921;

// Cancels the view's running load and shows the placeholder (or no image). With a URL, puts the loading
// picture over the view and loads the URL; the image replaces the placeholder and the picture goes.
void setImageWithURL(const ImageViewPtr& view, const std::string& url);
void setImageWithURL(const ImageViewPtr& view, const std::string& url, ui::Image placeholder);
void setImageWithURL(const ImageViewPtr& view, const std::string& url, ui::Image placeholder,
                     Options options);
// The same, telling the handlers how the load ended; neither is told of a cancelled load.
void setImageWithURL(const ImageViewPtr& view, const std::string& url, Success success, Failure failure);
void setImageWithURL(const ImageViewPtr& view, const std::string& url, ui::Image placeholder, Success success,
                     Failure failure);
void setImageWithURL(const ImageViewPtr& view, const std::string& url, ui::Image placeholder, Options options,
                     Success success, Failure failure);
// Stops the view's running load; the loading picture stays.
void cancel(const ImageViewPtr& view);

// The loading picture shown over the view, if any.
std::shared_ptr<ui::ImageView> loadingOverlay(const ui::View& view);

} // namespace UIImageViewWebCache
