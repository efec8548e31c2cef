/*
 * Sina Weibo's variant of the authorize view. It supplies the Sina address, takes "uid" and
 * "remind_in" from the token reply, stores the Sina record and reports to a weakly held delegate.
 */
#include "member/SinaWeiboAuthorizeView.h"

#include "member/OauthUtility.h"

std::shared_ptr<SinaWeiboAuthorizeView>
SinaWeiboAuthorizeView::create(std::optional<core::Dictionary> authParams,
                               std::weak_ptr<SinaWeiboAuthorizeViewDelegate> delegate) {
    // The constructor is private, so create is the way in; setUp runs before the delegate is set.
    std::shared_ptr<SinaWeiboAuthorizeView> view(new SinaWeiboAuthorizeView(std::move(authParams)));
    view->setUp();
    view->setDelegate(std::move(delegate));
    return view;
}

std::string SinaWeiboAuthorizeView::authorizationURL() const {
    return OauthUtility::getSinaOauthUrl();
}

void SinaWeiboAuthorizeView::saveAccessTokenInfo(const core::Dictionary& info) {
    // When takeTokenInfo refuses the reply, nothing is stored and the delegate is not called.
    if (!takeTokenInfo(info, {"uid", "remind_in"}))
        return;
    storeAuthData();
    // If the delegate is gone, nobody is told of the login.
    if (auto delegate = m_delegate.lock())
        delegate->authorizeDidLoginView(*this);
}

void SinaWeiboAuthorizeView::reportFailure(const core::Dictionary& errorInfo) {
    if (auto delegate = m_delegate.lock())
        delegate->authorizeView(*this, errorInfo);
}

void SinaWeiboAuthorizeView::storeAuthData() {
    // true selects "SinaWeiboAuthData" and the Sina key names for the record's three values.
    OauthUtility::storeAuthData(true, recordOfValues(OauthUtility::sinaAccessTokenKey,
                                                     OauthUtility::sinaExpirationDateKey,
                                                     OauthUtility::sinaUserIDKey));
}
