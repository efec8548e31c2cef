/*
 * Loads a remote image into an image view and keeps one running load per view in a static map
 * keyed by weak view pointers. setImage cancels the view's earlier load, shows the placeholder and
 * records the new load's token. The callback removes the record, then fills the view only if it
 * still exists.
 */
#include "platform/services/ImageViewLoader.h"

namespace services {

ImageViewLoader::Loads& ImageViewLoader::loads() {
    static Loads loads;
    return loads;
}

void ImageViewLoader::setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                               ui::Image placeholder, Done done) {
    if (!view)
        return;
    cancel(view);
    view->setImage(std::move(placeholder));
    if (url.empty())
        return;
    std::weak_ptr<ui::ImageView> weakView = view;
    auto token = RemoteImageLoader::shared().load(
        url, [weakView, done = std::move(done)](RemoteImageLoader::ImagePtr image, bool fromCache) {
            loads().erase(weakView);
            auto view = weakView.lock();
            if (!view)
                return;
            bool loaded = image != nullptr;
            if (loaded)
                view->setImage(ui::Image{std::move(image), {}, {}});
            if (done)
                done(loaded, fromCache);
        });
    loads()[weakView] = token;
}

void ImageViewLoader::cancel(const std::shared_ptr<ui::ImageView>& view) {
    // The map is swept first, so a destroyed view's load is cancelled at the next cancel or
    // setImage.
    cancelLoadsOfLostViews();
    auto running = loads().find(view);
    if (running == loads().end())
        return;
    RemoteImageLoader::shared().cancel(running->second);
    loads().erase(running);
}

void ImageViewLoader::cancelLoadsOfLostViews() {
    std::erase_if(loads(), [](const auto& load) {
        if (!load.first.expired())
            return false;
        RemoteImageLoader::shared().cancel(load.second);
        return true;
    });
}

} // namespace services
