/*
 * Chooses the logout row by whether this is the app's own logout. It turns status and request
 * failures into either a not-signed-in failure or a plain failure for the delegate.
 */
#include "server/actions/BRVLogoutAction.h"

#include "platform/core/Log.h"

const ActionRow& BRVLogoutAction::row() const {
    static constexpr ActionRow alerting{
        .path = "/umbraco/api/MobileMemberApi/Logout",
        .method = ActionMethod::Post,
        .dealsWithServerError = false,
    };
    static constexpr ActionRow quiet{
        .path = alerting.path,
        .method = alerting.method,
        .statusTest = Check::Quiet,
        .dealsWithServerError = false,
    };
    // The app's logout uses the quiet row so its status test shows no alert; both rows share the
    // same path and method.
    return m_bool_isAppLogout ? quiet : alerting;
}

void BRVLogoutAction::reportStatusFailure(const net::HttpRequestPtr& request) {
    // A status failure counts as not signed in only for 403.
    reportLogoutFailure(request->statusCode() == 403);
}

void BRVLogoutAction::reportRequestFailure(const net::HttpRequestPtr& request) {
    int status = request->statusCode();
    core::Log::line("logout failed with status " + core::formatNumber("%d", static_cast<long long>(status)));
    // A request failure also counts 401 as not signed in, so 401 or 403 call
    // onResponseLogoutNoLoginFail and 500 calls onResponseLogoutFail.
    reportLogoutFailure(status == 403 || status == 401);
}

void BRVLogoutAction::reportLogoutFailure(bool noLogin) {
    // Both failure hooks funnel through here, so the choice between the two callbacks is made in
    // one place.
    withDelegate([noLogin](Delegate& delegate) {
        if (noLogin)
            delegate.onResponseLogoutNoLoginFail();
        else
            delegate.onResponseLogoutFail();
    });
}
