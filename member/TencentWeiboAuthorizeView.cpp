/*
 * Builds the Tencent Weibo variant of the shared authorization view and connects it to a weakly
 * held delegate. create makes the view, lets setUp wire its subviews, then attaches the delegate.
 * When the base class catches a redirect's fragment, saveAccessTokenInfo reads the token, keeps
 * the openid and writes the record, then hides the view before telling the delegate. Page-load
 * failures go to the delegate's authorizeView.
 */
#include "member/TencentWeiboAuthorizeView.h"

#include "member/OauthUtility.h"

std::shared_ptr<TencentWeiboAuthorizeView>
TencentWeiboAuthorizeView::create(std::optional<core::Dictionary> authParams,
                                  std::weak_ptr<TencentWeiboAuthorizeViewDelegate> delegate) {
    // The constructor is private, so make_shared cannot reach it; setUp must run after the
    // shared_ptr owns the view, because it hands out the view's own shared pointer.
    std::shared_ptr<TencentWeiboAuthorizeView> view(new TencentWeiboAuthorizeView(std::move(authParams)));
    view->setUp();
    view->setDelegate(std::move(delegate));
    return view;
}

std::string TencentWeiboAuthorizeView::authorizationURL() const {
    return OauthUtility::getTencentOauthUrl();
}

void TencentWeiboAuthorizeView::saveAccessTokenInfo(const core::Dictionary& info) {
    // Tencent sends the user id as "nick" and the lifetime as "expires_in"; a reply carrying
    // "errorCode" stops here, with nothing stored or reported.
    if (!takeTokenInfo(info, {"nick", "expires_in"}))
        return;
    m_openid = info.get("openid").description();
    storeAuthData();
    // The record is stored even when the delegate is gone, but then the view stays up.
    if (auto delegate = m_delegate.lock()) {
        hide();
        delegate->authorizeTencentDidLoginView(*this);
    }
}

void TencentWeiboAuthorizeView::reportFailure(const core::Dictionary& errorInfo) {
    if (auto delegate = m_delegate.lock())
        delegate->authorizeView(*this, errorInfo);
}

void TencentWeiboAuthorizeView::storeAuthData() {
    auto record = recordOfValues(OauthUtility::tencentAccessTokenKey, OauthUtility::tencentExpirationDateKey,
                                 OauthUtility::tencentUserIDKey);
    // The openid is written only when the fragment carried a non-empty one.
    if (!m_openid.empty())
        record.set(OauthUtility::tencentOpenidKey, m_openid);
    OauthUtility::storeAuthData(false, record);
}
