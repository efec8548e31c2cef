/*
 * Ties image loads to views: each setter wraps its own way of showing a picture in a Show callback
 * and passes it to load(). load() cancels the view's previous load, shows the placeholder at once
 * and asks the shared RemoteImageLoader for the URL. The loads() table maps each view, held
 * weakly, to its running load's token. A completion erases its own entry, and cancel() first
 * sweeps out entries whose views are gone.
 */
#include "platform/services/images/ImageViewLoader.h"

namespace services {

ImageViewLoader::Loads& ImageViewLoader::loads() {
    static Loads loads;
    return loads;
}

void ImageViewLoader::setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                               ui::Image placeholder, Done done) {
    load(
        view, url, std::move(placeholder),
        [](ui::View& target, ui::Image image) {
            static_cast<ui::ImageView&>(target).setImage(std::move(image));
        },
        std::move(done));
}

void ImageViewLoader::setBackgroundImage(const std::shared_ptr<ui::Button>& button, const std::string& url,
                                         unsigned state, ui::Image placeholder, Done done) {
    load(
        button, url, std::move(placeholder),
        [state](ui::View& target, ui::Image image) {
            std::optional<ui::Image> background;
            // An empty image means no background, so an empty placeholder clears the state's
            // background instead of setting an empty picture.
            if (!image.isEmpty())
                background = std::move(image);
            static_cast<ui::Button&>(target).setBackgroundImage(std::move(background), state);
        },
        std::move(done));
}

void ImageViewLoader::load(const std::shared_ptr<ui::View>& view, const std::string& url,
                           ui::Image placeholder, Show show, Done done) {
    if (!view)
        return;
    cancel(view);
    show(*view, std::move(placeholder));
    if (url.empty())
        return;
    std::weak_ptr<ui::View> weakView = view;
    auto token =
        RemoteImageLoader::shared().load(url, [weakView, show = std::move(show), done = std::move(done)](
                                                  RemoteImageLoader::ImagePtr image, bool fromCache) {
            // Erased before the view check, so the entry goes even when the view is gone.
            loads().erase(weakView);
            auto view = weakView.lock();
            if (!view)
                return;
            bool loaded = image != nullptr;
            if (loaded)
                show(*view, ui::Image{std::move(image), {}, {}});
            if (done)
                done(loaded, fromCache);
        });
    // Inserted after the request is made; the completion never runs inside load(), so its erase
    // always comes after this insertion.
    loads()[weakView] = token;
}

void ImageViewLoader::cancel(const std::shared_ptr<ui::View>& view) {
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
