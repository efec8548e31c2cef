#pragma once

#include "member/WeiboAuthorizeView.h"

class TencentWeiboAuthorizeView;

// The view calls authorizeTencentDidLoginView after storing a token and authorizeView with the error
// information when its page fails to load; authorizeViewDidCancel is for the delegate's own use.
class TencentWeiboAuthorizeViewDelegate {
public:
    virtual ~TencentWeiboAuthorizeViewDelegate() = default;
    virtual void authorizeTencentDidLoginView(TencentWeiboAuthorizeView&) {}
    virtual void authorizeView(TencentWeiboAuthorizeView&, const core::Dictionary& /*errorInfo*/) {}
    virtual void authorizeViewDidCancel(TencentWeiboAuthorizeView&) {}
};

// Tencent Weibo sign-in. After storing a token it hides itself, then tells the delegate.
class TencentWeiboAuthorizeView : public WeiboAuthorizeView {
public:
    static std::shared_ptr<TencentWeiboAuthorizeView>
    create(std::optional<core::Dictionary> authParams,
           std::weak_ptr<TencentWeiboAuthorizeViewDelegate> delegate);

    std::string className() const override { return "TencentWeiboAuthorizeView"; }

    void setDelegate(std::weak_ptr<TencentWeiboAuthorizeViewDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    const std::string& openid() const { return m_openid; }
    // Writes "TencentAuthData" from the caught values.
    void storeAuthData();

protected:
    std::string authorizationURL() const override;
    void saveAccessTokenInfo(const core::Dictionary& info) override;
    void reportFailure(const core::Dictionary& errorInfo) override;

private:
    using WeiboAuthorizeView::WeiboAuthorizeView;

    std::string m_openid;
    std::weak_ptr<TencentWeiboAuthorizeViewDelegate> m_delegate;
};
