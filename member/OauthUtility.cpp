/*
 * Builds the Sina and Tencent authorization addresses and their shared redirect address from
 * settings. It parses the token fragment sent back to that address and keeps one JSON record per
 * network in the secure store. Each record call picks its item name and key names by isSina. The
 * login and expiry checks read the record back through completeRecordExpiry, so a record missing
 * its token, expiry or user id counts as absent.
 */
#include "member/OauthUtility.h"

#include "platform/core/MainLoop.h"
#include "platform/core/SecureStore.h"
#include "platform/core/Settings.h"
#include "platform/net/UrlEncoding.h"
#include "platform/net/UrlParts.h"

#include <algorithm>

namespace {

const char* recordName(bool isSina) {
    return isSina ? OauthUtility::sinaRecordName : OauthUtility::tencentRecordName;
}

struct RecordKeys {
    const char* accessToken;
    const char* expirationDate;
    const char* userID;
};

RecordKeys recordKeys(bool isSina) {
    if (isSina)
        return {OauthUtility::sinaAccessTokenKey, OauthUtility::sinaExpirationDateKey,
                OauthUtility::sinaUserIDKey};
    return {OauthUtility::tencentAccessTokenKey, OauthUtility::tencentExpirationDateKey,
            OauthUtility::tencentUserIDKey};
}

// The expiry of a record that holds token, expiry and user id.
std::optional<double> completeRecordExpiry(bool isSina) {
    auto record = OauthUtility::authData(isSina);
    if (!record)
        return std::nullopt;
    auto keys = recordKeys(isSina);
    const auto& expiry = record->get(keys.expirationDate);
    // Token and user id must be texts and the expiry a number; any other type makes the record
    // incomplete. The Tencent openid key is not checked.
    if (!record->get(keys.accessToken).isText() || !expiry.isNumber() || !record->get(keys.userID).isText())
        return std::nullopt;
    return expiry.doubleValue();
}

} // namespace

std::string OauthUtility::redirectURI() {
    return "http://" + core::Settings::text("webHost") + "/default.aspx";
}

bool OauthUtility::isRedirectURI(const std::string& url) {
    auto parts = net::UrlParts::of(url);
    // A url that does not parse is never the redirect address, even when the redirect address
    // itself does not parse.
    return parts && parts == net::UrlParts::of(redirectURI());
}

std::string OauthUtility::getSinaOauthUrl() {
    return generateURL("https://" + core::Settings::text("sinaWeiboApiHost") + "/oauth2/authorize",
                       core::Dictionary{{"client_id", core::Settings::text("sinaWeiboAppKey")},
                                        {"response_type", "token"},
                                        {"redirect_uri", redirectURI()},
                                        {"display", "mobile"}});
}

std::string OauthUtility::getTencentOauthUrl() {
    return generateURL("https://" + core::Settings::text("tencentWeiboOpenHost") +
                           "/cgi-bin/oauth2/authorize/ios",
                       core::Dictionary{{"client_id", core::Settings::text("tencentWeiboAppKey")},
                                        {"response_type", "token"},
                                        {"redirect_uri", redirectURI()},
                                        {"display", "mobile"}});
}

std::string OauthUtility::generateURL(const std::string& baseURL,
                                      const std::optional<core::Dictionary>& params) {
    if (!params)
        return baseURL;
    std::string query;
    // Items come in the dictionary's own order; keys are added unescaped, and each value is turned
    // into its description text and escaped.
    for (const auto& [key, value] : *params) {
        if (!query.empty())
            query += '&';
        query += key + '=' + net::percentEscape(value.description());
    }
    // A present but empty dictionary gives the base followed by a bare "?".
    return baseURL + '?' + query;
}

core::Dictionary OauthUtility::createDicforAccesstoken(const std::string& fragment) {
    core::Dictionary items;
    size_t start = 0;
    // "<=" lets the item after the last "&" be read; an empty fragment gives one empty item and so
    // an empty dictionary.
    while (start <= fragment.size()) {
        size_t end = std::min(fragment.find('&', start), fragment.size());
        std::string item = fragment.substr(start, end - start);
        size_t equals = item.find('=');
        if (equals != std::string::npos) {
            size_t valueEnd = item.find('=', equals + 1);
            // The value ends at the next "=". So "access_token=abc&expires_in=7200" gives "abc"
            // and "7200", while "a=b=c" gives a the value "b". Values are not percent-decoded.
            items.set(item.substr(0, equals),
                      item.substr(equals + 1,
                                  valueEnd == std::string::npos ? std::string::npos : valueEnd - equals - 1));
        }
        start = end + 1;
    }
    return items;
}

std::optional<core::Dictionary> OauthUtility::authData(bool isSina) {
    auto stored = core::SecureStore::current()->item(recordName(isSina));
    if (!stored)
        return std::nullopt;
    auto value = core::Value::fromJSON(*stored);
    // A stored item that is not JSON, or not a JSON object, is treated as no record.
    if (!value || !value->isDictionary())
        return std::nullopt;
    return *value->dictionary();
}

bool OauthUtility::storeAuthData(bool isSina, const core::Dictionary& record) {
    return core::SecureStore::current()->setItem(recordName(isSina), core::Value(record).toJSON());
}

bool OauthUtility::isLoggedIn(bool isSina) {
    return completeRecordExpiry(isSina).has_value();
}

bool OauthUtility::isAuthorizeExpired(bool isSina) {
    auto expiry = completeRecordExpiry(isSina);
    // Expired only when the record is complete and the wall time is strictly past the expiry; a
    // missing record is not expired.
    return expiry && core::MainLoop::main().wallTime() > *expiry;
}

bool OauthUtility::isAuthValid(bool isSina) {
    // Each call reads the secure store twice, once for each check.
    return isLoggedIn(isSina) && !isAuthorizeExpired(isSina);
}

void OauthUtility::removeAuthData(bool isSina) {
    core::SecureStore::current()->removeItem(recordName(isSina));
}
