/*
 * Every overload fills in an empty placeholder, zero options or empty handlers and ends in the
 * six-argument form. That form cancels the running load, shows the placeholder, swaps in a fresh
 * loading overlay and hands the load to the shared loader. The loader's completion holds the view
 * only weakly. On success it removes the overlay and reports the image; on failure it reports
 * failure and leaves the overlay.
 */
#include "shell/UIImageViewWebCache.h"

#include "platform/services/images/ImageViewLoader.h"
#include "platform/ui/ImageCatalog.h"

namespace UIImageViewWebCache {

namespace {

void removeLoadingOverlays(ui::View& view) {
    // A copy of the list, since removing a subview changes the parent's list while it is being
    // walked.
    auto subviews = view.subviews();
    for (const auto& subview : subviews) {
        if (subview->tag() == loadingOverlayTag)
            subview->removeFromSuperview();
    }
}

// Sized and placed from the image view's frame as the app's screens were laid out for it.
void addLoadingOverlay(ui::ImageView& view) {
    auto frames = ui::ImageCatalog::animationNamed("loading.gif");
    auto overlay = std::make_shared<ui::ImageView>();
    overlay->setTag(loadingOverlayTag);
    overlay->setAnimationImages(std::move(frames.images));
    overlay->setAnimationDuration(frames.duration);
    overlay->startAnimating();

    double width = view.frame().width();
    double height = view.frame().height();
    // Example: a 120 x 100 view gives an overlay 120 / 6 * 11 * 0.0625 = 13.75 wide and 13.75 * 11
    // * 0.0625 = 9.453125 high, with its centre set to (53.125 + 10, 45.2734375 + 5).
    double overlayWidth = width / 6 * 11 * 0.0625;
    double overlayHeight = overlayWidth * 11 * 0.0625;
    overlay->setFrame({0, 0, overlayWidth, overlayHeight});
    overlay->setCenter(
        {(width - overlayWidth) * 0.5 + width / 12, (height - overlayHeight) * 0.5 + height / 20});
    view.addSubview(std::move(overlay));
}

} // namespace

void setImageWithURL(const ImageViewPtr& view, const std::string& url) {
    setImageWithURL(view, url, ui::Image{});
}

void setImageWithURL(const ImageViewPtr& view, const std::string& url, ui::Image placeholder) {
    setImageWithURL(view, url, std::move(placeholder), Options{0});
}

void setImageWithURL(const ImageViewPtr& view, const std::string& url, ui::Image placeholder,
                     Options options) {
    setImageWithURL(view, url, std::move(placeholder), options, {}, {});
}

void setImageWithURL(const ImageViewPtr& view, const std::string& url, Success success, Failure failure) {
    setImageWithURL(view, url, ui::Image{}, std::move(success), std::move(failure));
}

void setImageWithURL(const ImageViewPtr& view, const std::string& url, ui::Image placeholder, Success success,
                     Failure failure) {
    setImageWithURL(view, url, std::move(placeholder), Options{0}, std::move(success), std::move(failure));
}

void setImageWithURL(const ImageViewPtr& view, const std::string& url, ui::Image placeholder,
                     [[maybe_unused]] Options options, Success success, Failure failure) {
    if (!view)
        return;
    // The earlier load is cancelled before the placeholder goes in. An empty URL stops after the
    // placeholder and leaves any overlay already there.
    services::ImageViewLoader::cancel(view);
    view->setImage(placeholder);
    if (url.empty())
        return;
    // Removing before adding keeps repeated loads into one view from stacking overlays.
    removeLoadingOverlays(*view);
    addLoadingOverlay(*view);

    // Weak, so a pending load keeps no image view alive; if the view is gone when the load ends,
    // neither handler runs. The completion's second flag is ignored.
    std::weak_ptr<ui::ImageView> weakView = view;
    auto finished = [weakView, success = std::move(success), failure = std::move(failure)](bool loaded,
                                                                                           bool) {
        auto view = weakView.lock();
        if (!view)
            return;
        if (!loaded) {
            if (failure)
                failure();
            return;
        }
        removeLoadingOverlays(*view);
        view->setNeedsLayout();
        if (success)
            success(view->image());
    };
    services::ImageViewLoader::setImage(view, url, std::move(placeholder), std::move(finished));
}

void cancel(const ImageViewPtr& view) {
    if (view)
        services::ImageViewLoader::cancel(view);
}

std::shared_ptr<ui::ImageView> loadingOverlay(const ui::View& view) {
    for (const auto& subview : view.subviews()) {
        if (subview->tag() == loadingOverlayTag)
            return std::dynamic_pointer_cast<ui::ImageView>(subview);
    }
    return nullptr;
}

} // namespace UIImageViewWebCache
