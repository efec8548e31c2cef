/*
 * Implements the modal authorization view: construction styles the web view, close button and
 * spinner; setUp adds them and makes the view the web view's delegate. show loads the page, sizes
 * the view for the status-bar orientation, puts it on a dimmed layer over the key window, animates
 * it in and observes orientation changes. shouldStartLoad watches navigations for the redirect
 * carrying the token, and subclasses turn the fragment into stored values through takeTokenInfo
 * and recordOfValues. hide later removes the layer, guarded by a presentation count.
 */
#include "member/WeiboAuthorizeView.h"

#include "member/OauthUtility.h"
#include "platform/core/MainLoop.h"
#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <numbers>

namespace {

// The first instant of the year 4001: a token that never expires.
constexpr double distantFuture = 64092211200;
constexpr const char* closeImageName = "SinaWeibo.bundle/images/close.png";
const gfx::Color fillColor{0.3, 0.3, 0.3, 0.8};
const gfx::Color borderColor{0.3, 0.3, 0.3, 1.0};

bool isLandscape(ui::InterfaceOrientation orientation) {
    return orientation == ui::InterfaceOrientation::LandscapeLeft ||
           orientation == ui::InterfaceOrientation::LandscapeRight;
}

// Rotations about the z axis; Portrait, and any orientation not listed, keep the identity.
ui::Transform3D orientationTransform(ui::InterfaceOrientation orientation) {
    switch (orientation) {
    case ui::InterfaceOrientation::PortraitUpsideDown:
        return ui::Transform3D::rotation(-std::numbers::pi, 0, 0, 1);
    case ui::InterfaceOrientation::LandscapeRight:
        return ui::Transform3D::rotation(std::numbers::pi / 2, 0, 0, 1);
    case ui::InterfaceOrientation::LandscapeLeft:
        return ui::Transform3D::rotation(3 * std::numbers::pi / 2, 0, 0, 1);
    case ui::InterfaceOrientation::Portrait:
        break;
    }
    return ui::Transform3D::identity();
}

ui::Transform3D scaled(const ui::Transform3D& transform, double scale) {
    return transform.scaled(scale, scale, 1);
}

} // namespace

WeiboAuthorizeView::WeiboAuthorizeView(std::optional<core::Dictionary> authParams)
    : m_webView(std::make_shared<services::WebView>()),
      m_closeButton(std::make_shared<ui::Button>(ui::Rect{}, ui::ButtonType::Custom)),
      m_indicatorView(std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Gray)),
      m_authParams(authParams.value_or(core::Dictionary{})) {
    // The redirect address comes only from the caller's parameters; without any parameters, an
    // empty dictionary stands in.
    m_appRedirectURI = m_authParams.get("redirect_uri").description();
    setBackgroundColor(ui::Color::clear());
    setAutoresizesSubviews(true);
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    setContentMode(ui::ContentMode::Redraw);

    m_webView->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);

    m_indicatorView->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleRightMargin |
                                         ui::FlexibleTopMargin | ui::FlexibleBottomMargin);

    m_closeButton->setImage(ui::Image::named(closeImageName), ui::StateNormal);
    m_closeButton->setTitleColor(ui::Color::rgba(167 / 255.0, 184 / 255.0, 216 / 255.0), ui::StateNormal);
    m_closeButton->setTitleColor(ui::Color::whiteColor(), ui::StateHighlighted);
    m_closeButton->titleLabel()->setFont(ui::Font::boldSystemFont(12));
    m_closeButton->setAutoresizingMask(ui::FlexibleRightMargin | ui::FlexibleBottomMargin);
}

WeiboAuthorizeView::~WeiboAuthorizeView() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void WeiboAuthorizeView::setUp() {
    addSubview(m_webView);
    addSubview(m_indicatorView);
    addSubview(m_closeButton);
    // Needs the view to be owned by a shared_ptr already, which is why the factories call this
    // after construction.
    auto me = selfAs<WeiboAuthorizeView>();
    m_webView->setDelegate(std::static_pointer_cast<services::WebViewDelegate>(me));
    m_closeButton->addTarget(me, ui::Control::Action::of<&WeiboAuthorizeView::cancelPressed>("cancel"),
                             ui::TouchUpInside);
}

void WeiboAuthorizeView::load() {
    // The local cache is ignored, so each show fetches a fresh page; the load gives up after 60
    // seconds.
    m_webView->loadRequest(authorizationURL(), services::WebCachePolicy::ReloadIgnoringLocalCacheData,
                           loadTimeoutSeconds);
}

void WeiboAuthorizeView::show() {
    load();
    auto orientation = ui::Screen::statusBarOrientation();
    // Sets the bounds first, because the button and web view frames below are derived from them.
    placeForOrientation(orientation);
    m_previousOrientation = orientation;

    m_closeButton->sizeToFit();
    m_closeButton->setFrame({2, 2, 29, 29});
    // Inset 11 points on each side, with one point less below: bounds of 320×460 give a 298×439
    // web view.
    m_webView->setFrame({11, 11, bounds().width() - 22, bounds().height() - 21});

    auto window = ui::Window::keyWindow();
    // Without a key window the page still loads, but nothing is presented and the count stays
    // unchanged.
    if (!window)
        return;
    // Bumping the count makes a removal already queued by an earlier hide() skip this
    // presentation.
    ++m_presentations;
    auto background = modalBackgroundView();
    if (!background)
        background = std::make_shared<ui::View>();
    // Held weakly; once the window lets the layer go, modalBackgroundView() returns null and load
    // failures stop being reported.
    m_modalBackgroundView = background;
    background->setFrame(window->frame());
    background->addSubview(self());
    window->addSubview(background);
    animateOpening();

    m_indicatorView->sizeToFit();
    m_indicatorView->setCenter(m_webView->center());
    m_indicatorView->startAnimating();

    auto& center = core::NotificationCenter::defaultCenter();
    // Removing first keeps a repeated show from registering the observer twice.
    center.removeObserver(this, deviceOrientationDidChangeNotification);
    center.addObserver(this, deviceOrientationDidChangeNotification,
                       [weakSelf = weak_from_this()](const core::Notification&) {
                           if (auto view = std::static_pointer_cast<WeiboAuthorizeView>(weakSelf.lock()))
                               view->orientationDidChange();
                       });
}

void WeiboAuthorizeView::animateOpening() {
    auto base = orientationTransform(m_previousOrientation);
    // Starts nearly invisible on the current rotation, then overshoots to 1.1, dips to 0.9 and
    // settles at 1, over 0.2 + 0.15 + 0.15 = 0.5 seconds.
    setTransform(scaled(base, 0.001));
    std::weak_ptr<View> weakSelf = self();
    auto scaleTo = [weakSelf, base](double scale) {
        if (auto view = weakSelf.lock())
            view->setTransform(scaled(base, scale));
    };
    View::animate(
        0.2, [=] { scaleTo(1.1); },
        [=](bool) {
            View::animate(
                0.15, [=] { scaleTo(0.9); }, [=](bool) { View::animate(0.15, [=] { scaleTo(1); }); });
        });
}

void WeiboAuthorizeView::placeForOrientation(ui::InterfaceOrientation orientation) {
    auto frame = ui::Screen::applicationFrame();
    // On iPad the view takes 60% of the application frame: 768×1004 gives floor(460.8) = 460 by
    // floor(602.4) = 602, swapped to 602×460 in landscape, centred 384 and 502 points in from the
    // frame's origin.
    double scale = ui::Screen::idiom() == ui::UserInterfaceIdiom::Pad ? 0.6 : 1;
    double width = std::floor(frame.width() * scale);
    double height = std::floor(frame.height() * scale);
    if (isLandscape(orientation))
        std::swap(width, height);
    setBounds({0, 0, width, height});
    setCenter({frame.x() + std::ceil(frame.width() / 2), frame.y() + std::ceil(frame.height() / 2)});
}

void WeiboAuthorizeView::orientationDidChange() {
    auto orientation = ui::Screen::statusBarOrientation();
    // Notifications that leave the status-bar orientation unchanged are ignored, so no animation
    // restarts.
    if (orientation == m_previousOrientation)
        return;
    m_previousOrientation = orientation;
    View::animate(ui::Screen::statusBarOrientationAnimationDuration, 0, ui::AnimationCurve::EaseInOut, [&] {
        placeForOrientation(orientation);
        setTransform(orientationTransform(orientation));
    });
}

void WeiboAuthorizeView::hide() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    m_webView->stopLoading();
    // Removal is deferred to a later main-loop turn and tagged with the current presentation; if
    // show() ran again meanwhile, the counts differ and the view stays.
    core::MainLoop::main().post([weakSelf = weak_from_this(), presentation = m_presentations] {
        auto view = std::static_pointer_cast<WeiboAuthorizeView>(weakSelf.lock());
        if (!view || view->m_presentations != presentation)
            return;
        if (auto background = view->modalBackgroundView())
            background->removeFromSuperview();
        view->removeFromSuperview();
    });
}

void WeiboAuthorizeView::cancel() {
    hide();
}

void WeiboAuthorizeView::cancelPressed(std::shared_ptr<ui::Control>) {
    cancel();
}

void WeiboAuthorizeView::draw(gfx::Canvas& canvas, ui::Rect) {
    auto area = bounds();
    canvas.fill({area.x(), area.y(), area.width(), area.height()}, fillColor);
    // The border sits 10 points in, shifted one point down, with its height reduced by 21,
    // matching the web view's inset.
    gfx::Rect border{std::ceil(area.x() + 10), std::ceil(area.y() + 10) + 1, area.width() - 20,
                     area.height() - 21};
    canvas.strokeRounded(border, 0, 1, borderColor);
}

bool WeiboAuthorizeView::shouldStartLoad(services::WebView&, const services::WebRequest& request,
                                         services::WebNavigationType) {
    const auto& url = request.url;
    auto hash = url.find('#');
    // Only a navigation whose address contains "access_token=", has a fragment and matches the
    // redirect address is treated as the reply; every other navigation loads normally.
    if (url.find("access_token=") == std::string::npos || hash == std::string::npos ||
        !OauthUtility::isRedirectURI(url))
        return true;
    m_webView->stopLoading();
    // Only the part after '#' is parsed, so the token is read from the fragment alone.
    saveAccessTokenInfo(OauthUtility::createDicforAccesstoken(url.substr(hash + 1)));
    return true;
}

void WeiboAuthorizeView::didFinishLoad(services::WebView&) {
    m_indicatorView->stopAnimating();
}

void WeiboAuthorizeView::didFailLoad(services::WebView&, net::HttpError error) {
    m_indicatorView->stopAnimating();
    // Cancelled loads, and failures while the view is not on screen, are not reported to the
    // delegate.
    if (error == net::HttpError::Cancelled || !modalBackgroundView())
        return;
    core::Dictionary errorInfo;
    errorInfo.set("error", net::describe(error));
    reportFailure(errorInfo);
}

bool WeiboAuthorizeView::takeTokenInfo(const core::Dictionary& info, ReplyKeys keys) {
    if (info.contains("errorCode"))
        return false;
    const auto& lifetime = info.get(keys.lifetime);
    // The expiry changes only when token, user id and lifetime are all present; a lifetime of 0
    // means the token never expires, and 3600 means the current wall time plus 3600 seconds.
    if (info.contains("access_token") && info.contains(keys.userID) && info.contains(keys.lifetime)) {
        auto seconds = lifetime.longLongValue();
        m_expirationDate =
            seconds == 0 ? distantFuture : core::MainLoop::main().wallTime() + static_cast<double>(seconds);
    }
    // These three are overwritten even when their keys are missing, taking the missing value's
    // description.
    m_accessToken = info.get("access_token").description();
    m_userID = info.get(keys.userID).description();
    m_refreshToken = info.get("refresh_token").description();
    return true;
}

core::Dictionary WeiboAuthorizeView::recordOfValues(const char* tokenKey, const char* expiryKey,
                                                    const char* userIDKey) const {
    core::Dictionary record;
    // Empty strings and an absent expiry are left out of the record rather than stored as blanks.
    if (!m_accessToken.empty())
        record.set(tokenKey, m_accessToken);
    if (m_expirationDate)
        record.set(expiryKey, *m_expirationDate);
    if (!m_userID.empty())
        record.set(userIDKey, m_userID);
    return record;
}
