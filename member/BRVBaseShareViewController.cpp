/*
 * Screen that lets the user edit a share text and send it, with a picture of a card view, to Sina
 * or Tencent Weibo by an HTTP upload, or to WeChat as a web page message. contentDict, set on
 * entry, gives both the text and the share type; the text lives in m_shareContent and is refreshed
 * when editing ends. share() disables the button, checks the text and branches by type. For Weibo,
 * a missing authorization shows a login view whose success calls share() again. Request callbacks
 * re-enable the button, show the reply and leave the screen on success.
 */
#include "member/BRVBaseShareViewController.h"

#include "member/OauthUtility.h"
#include "member/ShareContent.h"
#include "member/UIImageViewScrollview.h"
#include "member/UIViewScreenshot.h"
#include "member/WeiboShareReply.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/services/social/WeChatClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"

#include <algorithm>

namespace {

const char* const weChatFriendTitle = "精彩分享";
constexpr double formBottomMargin = 15;
const ui::Font shareTextFont{"ArialMT", 14};
const ui::Color shareTextColor = ui::Color::rgba(90 / 255.0, 58 / 255.0, 76 / 255.0);
// WeChat refuses thumbnails above 32 KB.
constexpr double weChatThumbnailQuality = 0.8;

std::string sinaUploadURL() {
    return "https://" + core::Settings::text("sinaWeiboUploadHost") + "/2/statuses/upload.json";
}

std::string tencentPicturePostURL() {
    return "https://" + core::Settings::text("tencentWeiboOpenHost") + "/api/t/add_pic";
}

// The page a WeChat message links to: the app's download address once the update check gave one, else the
// share page.
std::string weChatPageURL() {
    auto download = safeStringFromObject(BRVDataInterface::commonParam("AppDownloadURL")).description();
    return download.empty() ? "http://" + BRVStatusUtility::getBRVShareWebURL() : download;
}

} // namespace

// The typed pointer handed as delegate to the text view, the request and the authorization views.
std::shared_ptr<BRVBaseShareViewController> BRVBaseShareViewController::me() {
    return std::static_pointer_cast<BRVBaseShareViewController>(self());
}

const ui::LayoutConnections& BRVBaseShareViewController::layoutConnections() const {
    using Self = BRVBaseShareViewController;
    static const auto table = ui::LayoutConnections()
                                  .outlet("m_textView", &Self::m_textView)
                                  .outlet("m_btn_share", &Self::m_btn_share)
                                  .action<&BRVBaseViewController::onButtonActionBack>("onButtonActionBack:");
    return table;
}

// contentDict has to be set before the view loads, since viewDidLoad reads it.
const EntryProperties& BRVBaseShareViewController::entryProperties() const {
    static const auto table =
        EntryProperties().property("contentDict", &BRVBaseShareViewController::contentDict);
    return table;
}

void BRVBaseShareViewController::createBackButton() {
    createBackButtonAt(0, 4);
}

void BRVBaseShareViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    createBackButton();
    fitFormToContent();
    loadShareText();
    fillCard();
    setCustomBackButtonTitle(ShareContent::targetTitle(ShareContent::shareType(contentDict)));
}

void BRVBaseShareViewController::castShadow(ui::View& card) {
    auto& layer = card.layer();
    layer.shadowColor = ui::Color::black();
    layer.shadowOffset = {0, 0};
    // A zero offset spreads the shadow evenly on all sides of the card.
    layer.shadowRadius = 5;
    layer.shadowOpacity = 0.3;
}

// The card, text and button sit on a scroll view that keeps the text above the keyboard; while it is up,
// the button is a drag away.
void BRVBaseShareViewController::fitFormToContent() {
    // Only a text view inside a scroll view is fitted. The content height is the lowest subview's
    // bottom plus 15, so parts ending at 400 give 415.
    auto form = m_textView ? std::dynamic_pointer_cast<ui::ScrollView>(m_textView->superview()) : nullptr;
    if (!form)
        return;
    double bottom = 0;
    for (const auto& part : form->subviews())
        bottom = std::max(bottom, part->frame().maxY());
    form->setContentSize({form->bounds().width(), bottom + formBottomMargin});
}

void BRVBaseShareViewController::loadShareText() {
    // m_shareContent is filled from contentDict even without a text view, so share() still has
    // text to check.
    m_shareContent = ShareContent::content(contentDict);
    if (!m_textView)
        return;
    m_textView->setDelegate(me());
    m_textView->setFont(shareTextFont);
    m_textView->setTextColor(shareTextColor);
    m_textView->setText(m_shareContent);
    m_textView->setTag(UIImageViewScrollview::verticalTag);
    m_textView->flashScrollIndicators();
}

void BRVBaseShareViewController::viewWillDisappear(bool animated) {
    BRVBaseViewController::viewWillDisappear(animated);
    // An upload still running is cancelled and loses its delegate, so no reply reaches the screen
    // after it leaves.
    if (m_req)
        m_req->clearDelegatesAndCancel();
}

void BRVBaseShareViewController::textViewDidEndEditing(ui::TextView& textView) {
    // The stored text is refreshed, trimmed, only here, when editing ends.
    m_shareContent = trimmedString(textView.text());
}

void BRVBaseShareViewController::setShareButtonEnabled(bool enabled) {
    if (m_btn_share)
        m_btn_share->setEnabled(enabled);
}

void BRVBaseShareViewController::share() {
    // The button stays disabled until a reply, a cancel, a close or a failure enables it again;
    // empty text enables it at once.
    setShareButtonEnabled(false);
    willShare();
    // Giving up focus first ends editing, so the latest text is stored before it is checked.
    if (m_textView)
        m_textView->resignFirstResponder();
    // A text of spaces, tabs or line breaks of any kind says nothing.
    if (JRTStringUtility::stripWhiteSpaceAndNewLineCharacter(m_shareContent).empty()) {
        BRVStatusUtility::showNotice("请输入分享内容");
        setShareButtonEnabled(true);
        return;
    }
    switch (int type = ShareContent::shareType(contentDict)) {
    case ShareContent::SinaWeibo:
    case ShareContent::TencentWeibo:
        postToWeibo(type == ShareContent::SinaWeibo);
        break;
    case ShareContent::WeChatFriend:
    case ShareContent::WeChatMoments:
        sendToWeChat(type);
        break;
    default:
        break;
    }
}

// Without a valid stored authorization the record goes and the network's authorization view shows; its
// success shares again.
bool BRVBaseShareViewController::showAuthorizationIfNeeded(bool isSina) {
    // Each authorization view is made once, on the first share to its network, whatever the state
    // of the stored authorization. Its close button is watched from then on.
    if (isSina && !m_sinaView) {
        m_sinaView = SinaWeiboAuthorizeView::create(std::nullopt, me());
        watchClosing(*m_sinaView->closeButton());
    }
    if (!isSina && !m_tencentView) {
        m_tencentView = TencentWeiboAuthorizeView::create(std::nullopt, me());
        watchClosing(*m_tencentView->closeButton());
    }
    if (OauthUtility::isAuthValid(isSina))
        return false;
    OauthUtility::removeAuthData(isSina);
    if (isSina)
        m_sinaView->show();
    else
        m_tencentView->show();
    return true;
}

// The views close without telling their delegate; the screen hears the close button itself.
void BRVBaseShareViewController::watchClosing(ui::Button& closeButton) {
    closeButton.addTarget(
        self(),
        ui::Control::Action::of<&BRVBaseShareViewController::onAuthorizationClosed>("onAuthorizationClosed:"),
        ui::TouchUpInside);
}

void BRVBaseShareViewController::onAuthorizationClosed(std::shared_ptr<ui::Control>) {
    setShareButtonEnabled(true);
}

void BRVBaseShareViewController::postToWeibo(bool isSina) {
    if (showAuthorizationIfNeeded(isSina))
        return;
    // A missing record gives an empty dictionary, and the token and open id are read from it as
    // text.
    auto record = OauthUtility::authData(isSina).value_or(core::Dictionary{});
    auto token = record.get(isSina ? OauthUtility::sinaAccessTokenKey : OauthUtility::tencentAccessTokenKey)
                     .description();
    auto url = OauthUtility::generateURL(isSina ? sinaUploadURL() : tencentPicturePostURL(),
                                         core::Dictionary{{"access_token", token}});
    // The request is kept so viewWillDisappear can cancel it, and its tag tells the reply's
    // network later.
    m_req = net::HttpRequest::create(url);
    m_req->setTag(isSina ? sinaRequestTag : tencentRequestTag);
    if (isSina) {
        m_req->addPostValue("status", m_shareContent);
    } else {
        m_req->addPostValue("oauth_version", "2.a");
        m_req->addPostValue("scope", "all");
        m_req->addPostValue("oauth_consumer_key", core::Settings::text("tencentWeiboAppKey"));
        m_req->addPostValue("openid", record.get(OauthUtility::tencentOpenidKey).description());
        m_req->addPostValue("clientip", core::Settings::text("clientAddress"));
        m_req->addPostValue("content", m_shareContent);
        m_req->addPostValue("format", "json");
    }
    // Both networks get the card picture as a JPEG file field named pic.
    m_req->setFile({"pic", "pic.jpg", "image/jpeg", cardPictureJpeg()});
    m_req->setMethod("POST");
    m_req->setDelegate(me());
    m_req->startAsynchronous();
    // The share event is sent as soon as the upload starts, before any reply.
    const auto& events = shareEvents();
    send(isSina ? events.sinaWeibo : events.tencentWeibo);
}

void BRVBaseShareViewController::takeCardPicture() {
    auto cardView = card();
    // No card, or a screenshot that yields nothing, leaves m_shareImage empty.
    m_shareImage = cardView ? UIViewScreenshot::screenshot(*cardView) : std::nullopt;
}

std::string BRVBaseShareViewController::cardPictureJpeg() {
    takeCardPicture();
    // Without a picture, the upload carries pictureWithoutCard's bytes instead.
    return m_shareImage ? m_shareImage->encodeJpeg(cardPictureQuality) : pictureWithoutCard();
}

void BRVBaseShareViewController::sendToWeChat(int shareType) {
    auto& weChat = services::WeChatClient::shared();
    if (!weChat.isInstalled()) {
        BRVStatusUtility::showNotice("您的手机还没安装微信");
        return;
    }
    // Moments take the share text as title and scene 1; a friend message takes the fixed title and
    // scene 0. Either one links to weChatPageURL.
    bool moments = shareType == ShareContent::WeChatMoments;
    services::WeChatMessageRequest message;
    message.title = moments ? m_shareContent : weChatFriendTitle;
    message.description = m_shareContent;
    message.thumbnailData = weChatThumbnail();
    message.webpageUrl = weChatPageURL();
    message.textMode = false;
    message.scene = moments ? 1 : 0;
    // The log line and the event follow only when the client accepts the request.
    if (!weChat.sendRequest(message))
        return;
    core::Log::line("微信调用成功");
    const auto& events = shareEvents();
    send(moments ? events.weChatMoments : events.weChatFriend);
}

std::vector<uint8_t> BRVBaseShareViewController::weChatThumbnail() {
    takeCardPicture();
    if (!m_shareImage)
        return {};
    // The card picture is resized to a square of weChatThumbnailSide and encoded at 0.8; with no
    // picture, the thumbnail is empty.
    auto jpeg =
        m_shareImage->resized(weChatThumbnailSide, weChatThumbnailSide).encodeJpeg(weChatThumbnailQuality);
    return {jpeg.begin(), jpeg.end()};
}

void BRVBaseShareViewController::send(const ShareEvent& event) {
    event.toGoogleAnalytics();
    event.toInMobi();
}

void BRVBaseShareViewController::requestFinished(const net::HttpRequestPtr& request) {
    setShareButtonEnabled(true);
    tellWeiboReply(request, "分享返回结果 --------------");
}

// A reply of the network that came on the failed path (401) is told like any other; a transfer that got
// no reply shows nothing.
void BRVBaseShareViewController::requestFailed(const net::HttpRequestPtr& request) {
    setShareButtonEnabled(true);
    if (request->statusCode() == 0) {
        core::Log::line("=========---------" + std::string(net::describe(request->error())));
        return;
    }
    tellWeiboReply(request, "=========---------");
}

void BRVBaseShareViewController::tellWeiboReply(const net::HttpRequestPtr& request, const char* logPrefix) {
    // The request's tag picks the Sina or the Tencent reading of the status and body.
    auto reply = WeiboShareReply::read(request->tag() == sinaRequestTag, request->statusCode(),
                                       request->responseText());
    core::Log::line(logPrefix + reply.summary);
    // A failed reply shows its own message and keeps the screen; success shows a notice and pops
    // the screen.
    if (!reply.succeeded) {
        BRVStatusUtility::showNotice(reply.message);
        return;
    }
    BRVStatusUtility::showNotice("分享成功");
    if (auto navigation = navigationController())
        navigation->popViewController(true);
}

void BRVBaseShareViewController::authorizeDidLoginView(SinaWeiboAuthorizeView& view) {
    // Hiding the view and running share() again checks the stored authorization anew before
    // posting.
    view.hide();
    share();
}

void BRVBaseShareViewController::authorizeTencentDidLoginView(TencentWeiboAuthorizeView& view) {
    view.hide();
    share();
}

void BRVBaseShareViewController::authorizeView(SinaWeiboAuthorizeView& view, const core::Dictionary&) {
    authorizationFailed(view);
}

void BRVBaseShareViewController::authorizeViewDidCancel(SinaWeiboAuthorizeView&) {
    setShareButtonEnabled(true);
}

void BRVBaseShareViewController::authorizeView(TencentWeiboAuthorizeView& view, const core::Dictionary&) {
    authorizationFailed(view);
}

void BRVBaseShareViewController::authorizationFailed(WeiboAuthorizeView& view) {
    // Both networks' failure callbacks end here: the view hides, the button is enabled again and a
    // network notice shows.
    view.hide();
    setShareButtonEnabled(true);
    BRVStatusUtility::showNotice("网络连接失败，请稍后再试");
}

void BRVBaseShareViewController::authorizeViewDidCancel(TencentWeiboAuthorizeView&) {
    setShareButtonEnabled(true);
}
