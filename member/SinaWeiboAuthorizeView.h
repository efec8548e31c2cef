#pragma once

#include "member/WeiboAuthorizeView.h"

class SinaWeiboAuthorizeView;

// Every operation is optional; the view calls authorizeDidLoginView after storing a token and
// authorizeView with the error information when its page fails to load.
class SinaWeiboAuthorizeViewDelegate {
public:
    virtual ~SinaWeiboAuthorizeViewDelegate() = default;
    virtual void authorizeDidLoginView(SinaWeiboAuthorizeView&) {}
    virtual void authorizeView(SinaWeiboAuthorizeView&, const core::Dictionary& /*errorInfo*/) {}
    virtual void authorizeViewDidCancel(SinaWeiboAuthorizeView&) {}
};

// Sina Weibo sign-in. After storing a token it tells the delegate and stays shown: the delegate hides it.
class SinaWeiboAuthorizeView : public WeiboAuthorizeView {
public:
    static std::shared_ptr<SinaWeiboAuthorizeView>
    create(std::optional<core::Dictionary> authParams,
           std::weak_ptr<SinaWeiboAuthorizeViewDelegate> delegate);

    std::string className() const override { return "SinaWeiboAuthorizeView"; }

    void setDelegate(std::weak_ptr<SinaWeiboAuthorizeViewDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    // Writes "SinaWeiboAuthData" from the caught values.
    void storeAuthData();

protected:
    std::string authorizationURL() const override;
    void saveAccessTokenInfo(const core::Dictionary& info) override;
    void reportFailure(const core::Dictionary& errorInfo) override;

private:
    using WeiboAuthorizeView::WeiboAuthorizeView;

    std::weak_ptr<SinaWeiboAuthorizeViewDelegate> m_delegate;
};
