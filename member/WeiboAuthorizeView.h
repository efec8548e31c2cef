#pragma once

#include "platform/core/Value.h"
#include "platform/services/web/WebView.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <memory>
#include <optional>
#include <string>

// What the Sina and Tencent authorization views share: a modal, dimmed view over the key window that
// shows a service's authorization page and catches the access token of the redirect to our redirect
// address. The token is read only from the fragment of an address whose scheme, host, port and path
// are the redirect address's; addresses are never logged, since they carry the token. A page that fails to
// load while the view is shown (no connection, a refused certificate, a time-out) is reported to the
// delegate's failure operation with the error information {"error": what failed}.
class WeiboAuthorizeView : public ui::View, public services::WebViewDelegate {
public:
    static constexpr const char* deviceOrientationDidChangeNotification =
        "UIDeviceOrientationDidChangeNotification";
    static constexpr double loadTimeoutSeconds = 60;

    ~WeiboAuthorizeView() override;

    // Loads the authorization page and presents the view over the key window, growing into place.
    void show();
    // Stops loading and, in a later turn, takes the dimmed layer with the view off the window.
    void hide();
    // The close button: hides; the delegate is not told.
    void cancel();
    void load();

    const std::shared_ptr<services::WebView>& webView() const { return m_webView; }
    const std::shared_ptr<ui::Button>& closeButton() const { return m_closeButton; }
    // The dimmed layer while the view is shown; the window holds it.
    std::shared_ptr<ui::View> modalBackgroundView() const { return m_modalBackgroundView.lock(); }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicatorView() const { return m_indicatorView; }
    ui::InterfaceOrientation previousOrientation() const { return m_previousOrientation; }
    const std::string& appRedirectURI() const { return m_appRedirectURI; }
    const core::Dictionary& authParams() const { return m_authParams; }

    // The last caught values; empty (no expiry) until a token is caught.
    const std::string& userID() const { return m_userID; }
    const std::string& accessToken() const { return m_accessToken; }
    std::optional<double> expirationDate() const { return m_expirationDate; }
    const std::string& refreshToken() const { return m_refreshToken; }

    void draw(gfx::Canvas& canvas, ui::Rect dirty) override;

    bool shouldStartLoad(services::WebView&, const services::WebRequest& request,
                         services::WebNavigationType) override;
    void didFinishLoad(services::WebView&) override;
    void didFailLoad(services::WebView&, net::HttpError) override;

protected:
    // The keys of the redirect's fragment that one service uses.
    struct ReplyKeys {
        const char* userID;
        const char* lifetime;
    };

    explicit WeiboAuthorizeView(std::optional<core::Dictionary> authParams);
    // Adds the subviews and wires what needs the view's own shared pointer; called once by the factories.
    void setUp();

    virtual std::string authorizationURL() const = 0;
    virtual void saveAccessTokenInfo(const core::Dictionary& info) = 0;
    // Tells the delegate that the page could not be loaded.
    virtual void reportFailure(const core::Dictionary& errorInfo) = 0;
    // Takes token, user id, refresh token and expiry from the fragment's items; false, taking nothing,
    // when they carry "errorCode".
    bool takeTokenInfo(const core::Dictionary& info, ReplyKeys keys);
    // The caught values that are present, under the record's keys.
    core::Dictionary recordOfValues(const char* tokenKey, const char* expiryKey, const char* userIDKey) const;

private:
    void cancelPressed(std::shared_ptr<ui::Control> sender);
    void placeForOrientation(ui::InterfaceOrientation orientation);
    void orientationDidChange();
    void animateOpening();

    std::shared_ptr<services::WebView> m_webView;
    std::shared_ptr<ui::Button> m_closeButton;
    std::weak_ptr<ui::View> m_modalBackgroundView;
    std::shared_ptr<ui::ActivityIndicatorView> m_indicatorView;
    ui::InterfaceOrientation m_previousOrientation{ui::InterfaceOrientation::Portrait};
    std::string m_appRedirectURI;
    core::Dictionary m_authParams;
    std::string m_userID;
    std::string m_accessToken;
    std::optional<double> m_expirationDate;
    std::string m_refreshToken;
    // Counts presentations, so that a removal queued by hide() spares a view shown again meanwhile.
    unsigned long m_presentations{0};
};
