/*
 * Reads the fields of the share content dictionary for a share screen and names the share target.
 * Texts go through safeStringFromObject and its description.
 */
#include "member/ShareContent.h"

#include "server/status/JRTStringUtility.h"

namespace ShareContent {

namespace {

std::string nullSafeText(const core::Dictionary& dictionary, const char* key) {
    return safeStringFromObject(dictionary.get(key)).description();
}

} // namespace

std::string content(const core::Dictionary& dictionary) {
    return nullSafeText(dictionary, "content");
}

std::string itemTitle(const core::Dictionary& dictionary) {
    return nullSafeText(dictionary, "itemTitle");
}

std::string imageUrl(const core::Dictionary& dictionary) {
    return nullSafeText(dictionary, "imageUrl");
}

int shareType(const core::Dictionary& dictionary) {
    // No text conversion here: intValue reads the value as it stands.
    return dictionary.get("shareType").intValue();
}

std::string targetTitle(int shareType) {
    switch (shareType) {
    case SinaWeibo:
        return "新浪微博";
    case TencentWeibo:
        return "腾讯微博";
    case WeChatFriend:
        return "微信好友";
    case WeChatMoments:
        return "微信朋友圈";
    default:
        // Any other number, including 0 from a missing key, gives no title.
        return "";
    }
}

} // namespace ShareContent
