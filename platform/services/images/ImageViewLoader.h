#pragma once

#include "platform/services/images/RemoteImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace services {

// Fills image views, and the background images of buttons, from URLs through the shared
// RemoteImageLoader, one load per view at a time. The running load of each view is kept in a table held
// weakly by view; a view that goes away has its load cancelled. Used from the main thread.
class ImageViewLoader {
public:
    // Told whether the image arrived, and whether from a cache; not told when the load is cancelled.
    using Done = std::function<void(bool loaded, bool fromCache)>;

    // Cancels the view's running load, shows the placeholder (or no image), then loads the URL, if any, and
    // shows the image when it arrives.
    static void setImage(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                         ui::Image placeholder = {}, Done done = {});
    // The same for the button's background image in the state.
    static void setBackgroundImage(const std::shared_ptr<ui::Button>& button, const std::string& url,
                                   unsigned state, ui::Image placeholder = {}, Done done = {});
    static void cancel(const std::shared_ptr<ui::View>& view);

private:
    using Loads = std::map<std::weak_ptr<ui::View>, RemoteImageLoader::Token, std::owner_less<>>;
    // Puts an image (or none, when it is empty) where the load is meant to show it.
    using Show = std::function<void(ui::View&, ui::Image)>;

    static void load(const std::shared_ptr<ui::View>& view, const std::string& url, ui::Image placeholder,
                     Show show, Done done);
    static Loads& loads();
    static void cancelLoadsOfLostViews();
};

} // namespace services
