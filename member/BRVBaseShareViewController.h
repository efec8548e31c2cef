#pragma once

#include "member/SinaWeiboAuthorizeView.h"
#include "member/TencentWeiboAuthorizeView.h"
#include "platform/core/Value.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/TextView.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <optional>
#include <string>

// What the share screens of looks, reservations and promotions share: an editable share text, a card whose
// picture goes with the text, and one share button for the target that the share content dictionary names
// (ShareContent). Sina Weibo and Tencent Weibo get a picture post with the stored authorization's token,
// after the authorization view when there is no valid one; WeChat gets a web-page message with a thumbnail of
// the card. A successful post ends the screen; leaving the screen drops a post in flight without a word.
class BRVBaseShareViewController : public BRVBaseViewController,
                                   public ui::LayoutOwner,
                                   public ui::TextViewDelegate,
                                   public net::HttpRequestDelegate,
                                   public SinaWeiboAuthorizeViewDelegate,
                                   public TencentWeiboAuthorizeViewDelegate {
public:
    enum RequestTag { sinaRequestTag = 1, tencentRequestTag = 2 };
    static constexpr int weChatThumbnailSide = 200;
    static constexpr double cardPictureQuality = 1.0;

    // The share content dictionary; set by the router before the view loads.
    core::Dictionary contentDict;

    const ui::LayoutConnections& layoutConnections() const override;
    const EntryProperties& entryProperties() const override;

    // The Weibo post in flight, or the last one.
    const net::HttpRequestPtr& req() const { return m_req; }
    // Made at the first share to their network that needs an authorization.
    const std::shared_ptr<SinaWeiboAuthorizeView>& sinaView() const { return m_sinaView; }
    const std::shared_ptr<TencentWeiboAuthorizeView>& tencentView() const { return m_tencentView; }
    // The picture of the card made for the last post or message.
    const std::optional<gfx::Image>& shareImage() const { return m_shareImage; }
    // The share text as last edited, trimmed.
    const std::string& shareContent() const { return m_shareContent; }

    void textViewDidEndEditing(ui::TextView& textView) override;

    void requestFinished(const net::HttpRequestPtr& request) override;
    void requestFailed(const net::HttpRequestPtr& request) override;

    // A stored authorization goes on to the post; a cancel only lets the button be pressed again; an
    // authorization page that failed to load is closed with the connection failure's alert.
    void authorizeDidLoginView(SinaWeiboAuthorizeView& view) override;
    void authorizeView(SinaWeiboAuthorizeView& view, const core::Dictionary& errorInfo) override;
    void authorizeViewDidCancel(SinaWeiboAuthorizeView& view) override;
    void authorizeTencentDidLoginView(TencentWeiboAuthorizeView& view) override;
    void authorizeView(TencentWeiboAuthorizeView& view, const core::Dictionary& errorInfo) override;
    void authorizeViewDidCancel(TencentWeiboAuthorizeView& view) override;

protected:
    // An analytics event, sent to both services.
    struct ShareEvent {
        void (*toGoogleAnalytics)();
        void (*toInMobi)();
    };
    // The event of each target, sent when its post starts or its message was handed over.
    struct ShareEvents {
        ShareEvent sinaWeibo;
        ShareEvent tencentWeibo;
        ShareEvent weChatFriend;
        ShareEvent weChatMoments;
    };

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // The back strip at y 0, its title 4 points down.
    void createBackButton() override;

    // The share action of the button and of an authorization that came through.
    void share();
    // Runs first on every share, right after the button is disabled.
    virtual void willShare() {}
    virtual const ShareEvents& shareEvents() const = 0;
    // The card, whose picture is shared.
    virtual std::shared_ptr<ui::View> card() const = 0;
    // Fills the card from the entry properties.
    virtual void fillCard() = 0;
    // The JPEG a Weibo post carries when no picture of the card can be made; none here.
    virtual std::string pictureWithoutCard() const { return {}; }

    // The card's shadow: black, no offset, radius 5, opacity 0.3.
    static void castShadow(ui::View& card);

private:
    std::shared_ptr<BRVBaseShareViewController> me();
    void fitFormToContent();
    void loadShareText();
    void setShareButtonEnabled(bool enabled);
    void postToWeibo(bool isSina);
    bool showAuthorizationIfNeeded(bool isSina);
    void watchClosing(ui::Button& closeButton);
    void onAuthorizationClosed(std::shared_ptr<ui::Control> sender);
    void takeCardPicture();
    std::string cardPictureJpeg();
    void sendToWeChat(int shareType);
    std::vector<uint8_t> weChatThumbnail();
    static void send(const ShareEvent& event);
    void authorizationFailed(WeiboAuthorizeView& view);
    void tellWeiboReply(const net::HttpRequestPtr& request, const char* logPrefix);

    std::shared_ptr<ui::TextView> m_textView;
    std::shared_ptr<ui::Button> m_btn_share;
    net::HttpRequestPtr m_req;
    std::shared_ptr<SinaWeiboAuthorizeView> m_sinaView;
    std::shared_ptr<TencentWeiboAuthorizeView> m_tencentView;
    std::optional<gfx::Image> m_shareImage;
    std::string m_shareContent;
};
