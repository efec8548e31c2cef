#pragma once

#include "platform/core/Value.h"

#include <optional>
#include <string>

// The SNS authorization addresses and the stored authorization records. Every operation takes
// isSina: true for Sina Weibo ("SinaWeiboAuthData"), false for Tencent Weibo ("TencentAuthData").
//
// A record is one secure-store item holding a JSON object: its text values as strings and its expiry
// as a number of seconds since 1970.
class OauthUtility {
public:
    static constexpr const char* sinaRecordName = "SinaWeiboAuthData";
    static constexpr const char* tencentRecordName = "TencentAuthData";

    static constexpr const char* sinaAccessTokenKey = "AccessTokenKey";
    static constexpr const char* sinaExpirationDateKey = "ExpirationDateKey";
    static constexpr const char* sinaUserIDKey = "UserIDKey";
    static constexpr const char* tencentAccessTokenKey = "TencentAccessTokenKey";
    static constexpr const char* tencentExpirationDateKey = "TencentExpirationDateKey";
    static constexpr const char* tencentUserIDKey = "TencentUserIDKey";
    static constexpr const char* tencentOpenidKey = "TencentOpenid";

    // The redirect address of both services: "http://" + the webHost setting + "/default.aspx".
    static std::string redirectURI();
    // Whether the address is the redirect address: the same scheme, host, port and path; query and
    // fragment may be anything.
    static bool isRedirectURI(const std::string& url);

    static std::string getSinaOauthUrl();
    static std::string getTencentOauthUrl();
    // The base, "?" and the items key=value joined by "&", each value percent-escaped; the base alone
    // when there are no parameters.
    static std::string generateURL(const std::string& baseURL, const std::optional<core::Dictionary>& params);
    // The items "key=value" of a fragment split at "&"; a later key replaces an earlier one, values are
    // kept as written, and an item without "=" is left out.
    static core::Dictionary createDicforAccesstoken(const std::string& fragment);

    // The stored record, or nothing when there is none or it is not readable.
    static std::optional<core::Dictionary> authData(bool isSina);
    static bool storeAuthData(bool isSina, const core::Dictionary& record);

    static bool isLoggedIn(bool isSina);
    static bool isAuthorizeExpired(bool isSina);
    static bool isAuthValid(bool isSina);
    static void removeAuthData(bool isSina);
};
