#pragma once

#include "platform/graphics/Image.h"
#include "platform/net/Transport.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <string>

namespace services {

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// The cache policy of a load. ReloadIgnoringLocalCacheData asks every cache on the way to revalidate
// ("Cache-Control: no-cache").
enum class WebCachePolicy { UseProtocolCachePolicy, ReloadIgnoringLocalCacheData };

struct WebRequest {
    static constexpr double defaultTimeoutSeconds = 60;

    std::string url;
    WebCachePolicy cachePolicy{WebCachePolicy::UseProtocolCachePolicy};
    double timeoutSeconds{defaultTimeoutSeconds};
};

// What a page tells the web view that shows it, on the main loop.
class WebPageClient {
public:
    virtual ~WebPageClient() = default;
    // A navigation the page starts itself (a link, a form, a redirect, a script, reload, back, forward),
    // before any request of it is sent; false leaves it out. A redirect keeps the type of the navigation it
    // continues.
    virtual bool pageShouldNavigate(const WebRequest& request, WebNavigationType type) = 0;
    virtual void pageDidStartLoad() = 0;
    virtual void pageDidFinishLoad() = 0;
    // Cancelled when the load ended without a fault (stopped, or a redirect left out).
    virtual void pageDidFailLoad(net::HttpError error) = 0;
    // The page's picture changed.
    virtual void pageDidDraw() = 0;
};

// One page of a web engine, behind a web view.
class WebPage {
public:
    using Factory = std::function<std::unique_ptr<WebPage>(WebPageClient&)>;

    virtual ~WebPage() = default;

    // Loads a request that the view has already let through.
    virtual void load(const WebRequest& request) = 0;
    // Ends the current load; the client hears nothing more of it.
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;

    virtual std::string url() const = 0;
    virtual std::string title() const = 0;

    // The page is laid out for a view of this size, in points.
    virtual void resize(ui::Size size) = 0;
    // The page as last drawn; empty before anything was.
    virtual std::shared_ptr<const gfx::Image> picture() = 0;
    // Lets go of the picture while the view is out of sight; asking for it again has it drawn anew (it may
    // be empty until pageDidDraw).
    virtual void dropPicture() = 0;

    // A finger on the page, in points from its top left: a tap clicks, a drag scrolls.
    virtual void touch(ui::TouchPhase phase, ui::Point point) = 0;
    // Typing into the page's focused field.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    virtual void pressReturn() = 0;
    virtual void pressKey(ui::EditingKey key, bool extendingSelection) = 0;
};

} // namespace services
