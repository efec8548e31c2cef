#pragma once

#include "platform/core/Value.h"

#include <string>

// The share content dictionary that the look detail, my reservations and the promotions build for a share
// screen, which reads it once as it loads.
//
//     "content"    the proposed share text
//     "shareType"  the target, a number or a text read as an integer (ShareType)
//     "itemTitle"  the card's title (look share only)
//     "imageUrl"   the full address of the card's picture (look and promotion shares)
namespace ShareContent {

enum ShareType : int {
    SinaWeibo = 1,
    TencentWeibo = 2,
    WeChatFriend = 3,
    WeChatMoments = 4,
};

// Each text null-safe: "" for a missing key or null.
std::string content(const core::Dictionary& dictionary);
std::string itemTitle(const core::Dictionary& dictionary);
std::string imageUrl(const core::Dictionary& dictionary);
// The integer value of "shareType"; 0 when it is missing.
int shareType(const core::Dictionary& dictionary);

// The target's name as the back strip shows it ("新浪微博", ...); "" for a value outside 1 to 4.
std::string targetTitle(int shareType);

} // namespace ShareContent
