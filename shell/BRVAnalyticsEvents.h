/*
 * Declares every analytics event as constant data, from one macro list of rows (operation,
 * category, action, label, second-service action). The list is expanded twice: once to declare a
 * static helper operation per row, and once to build the BRVAnalyticsEvents table. That table's
 * first row is the look category event, whose action and label come from BRVLookCategoryEvents by
 * number. analyticsEvent finds a row by operation name at compile time, so a misspelled name fails
 * the build; lookCategoryEvent finds a category by number or returns null.
 */
#pragma once

#include <array>
#include <string_view>

// One named analytics event: a Google Analytics event (category, action, label) and the InMobi event
// tagged with the label as its name and {"Category": category, "Type": inMobiType(), "Action":
// inMobiAction}.
struct BRVAnalyticsEvent {
    // The operation's own identifier as text, made by stringizing in the row macro, so it always
    // matches the declared helper's name.
    std::string_view operation;
    // Event category, e.g. "Share" or "roadshow"; several rows share one.
    std::string_view category;
    // Event action: for most rows "Click" or "Impression", for others a specific word such as
    // "reserve" or "SinaWeibo".
    std::string_view action;
    // Event label, also the name under which the second service tags the event.
    std::string_view label;
    // The "Action" value sent to the second service, often the screen or menu the event comes
    // from, such as "菜单".
    std::string_view inMobiAction;

    // "Impression" only when the action is exactly "Impression"; any other action, such as
    // "reserve" or "SinaWeibo", counts as a click. trackClick_promotion_impression has action
    // "Impression", so despite its name its type is "Impression".
    constexpr std::string_view inMobiType() const { return action == "Impression" ? "Impression" : "Click"; }
};

// A look category by its number: the action and label of the "Tag" event.
struct BRVLookCategoryEvent {
    // Category number, 1 to 8 in BRVLookCategoryEvents; lookups go by this number, not by position
    // in the array.
    int number;
    // Action sent with the "Tag" event for this category: the category's name.
    std::string_view action;
    // Label: "Look - ", the number, then the name, e.g. "Look - 3. 唇部" for 3.
    std::string_view label;
};

// The events sent by name, each an operation of BRVGAIHelper and BRVInMobiHelper:
// EVENT(operation, category, action, label, inMobiAction).
#define BRV_ENUMERATE_ANALYTICS_EVENTS(EVENT)                                                                \
    EVENT(trackImpression_lookOfTheDay, "lookoftheday", "Impression", "最新妆艺", "Opening animation")       \
    EVENT(trackClick_lookOfTheDay, "lookoftheday", "Click", "最新妆艺", "菜单")                              \
    EVENT(trackImpression_productScanner, "productscanner", "Impression", "扫描产品", "扫描产品")            \
    EVENT(trackClick_productScanner, "productscanner", "Click", "扫描产品", "扫描产品")                      \
    EVENT(trackClick_login, "login", "Click", "登录", "菜单")                                                \
    EVENT(trackClick_loginSina, "Login", "SinaWeibo", "登录-新浪", "SinaWeibo")                              \
    EVENT(trackClick_loginRenRen, "Login", "RenRen", "登录-人人", "RenRen")                                  \
    EVENT(trackClick_loginTX, "Login", "Tencent", "登录-腾讯", "Tencent")                                    \
    EVENT(trackClick_loginClient, "Login", "EmailMobile", "登录-手机、邮箱", "EmailMobile")                  \
    EVENT(trackClick_myProfile, "myprofile", "Click", "个人中心", "菜单")                                    \
    EVENT(trackClick_myArchive, "myarchive", "Click", "收藏", "菜单")                                        \
    EVENT(trackClick_registerNow, "registernow", "Click", "立即注册", "菜单")                                \
    EVENT(trackClick_releatedProduct, "ProductDetail", "Click", "Product", "最新妆艺")                       \
    EVENT(trackClick_lookLike, "Likes", "Click", "Like", "最新妆艺")                                         \
    EVENT(trackClick_search, "Search", "Click", "Search", "最新妆艺")                                        \
    EVENT(trackClick_scanProduct, "Scan", "Click", "扫描", "扫描产品")                                       \
    EVENT(trackClick_lookProduct, "ProductDetail", "Click", "产品详情 (点击产品图片右下角的三角形)",         \
          "扫描产品")                                                                                        \
    EVENT(trackClick_productComment, "ProductComment", "Click", "评论", "扫描产品")                          \
    EVENT(trackClick_productRate, "Rate", "Click", "评分", "扫描产品")                                       \
    EVENT(trackClick_productReleatedProducts, "RelatedProducts", "Click", "相关产品", "扫描产品")            \
    EVENT(trackClick_productReleatedLooks, "RelatedLooks", "Click", "相关妆艺", "扫描产品")                  \
    EVENT(trackClick_productTmall, "Tmall", "Click", "Tmall", "扫描产品")                                    \
    EVENT(trackClick_productQA, "Q&A", "Click", "Q&A", "扫描产品")                                           \
    EVENT(trackClick_myPoints, "MyPoints", "Click", "我的积分", "个人中心")                                  \
    EVENT(trackClick_myQA, "MyQ&A", "Click", "我的问题", "个人中心")                                         \
    EVENT(trackClick_changePassword, "Changepassword", "Click", "修改密码-确定", "个人中心")                 \
    EVENT(trackClick_shareWX_Moments, "Share", "Click", "Share - WeChat Moments", "个人中心")                \
    EVENT(trackClick_shareWX_Friends, "Share", "Click", "Share - WeChat Friend", "个人中心")                 \
    EVENT(trackClick_shareSina, "Share", "Click", "Share - Sina Weibo", "个人中心")                          \
    EVENT(trackClick_shareTX, "Share", "Click", "Share - Tencent Weibo", "个人中心")                         \
    EVENT(trackClick_shareRenRen, "Share", "Click", "Share - RenRen", "个人中心")                            \
    EVENT(trackImpression_openingAnimation, "Opening", "Impression", "Opening animation",                    \
          "Opening animation")                                                                               \
    EVENT(trackClick_reserve, "reserve", "Click", "预约学妆艺", "菜单")                                      \
    EVENT(trackClick_myReservation, "my reservation", "Click", "我的预约", "个人中心")                       \
    EVENT(trackClick_myReservation_addToCanlendar, "add_to_canlendar", "Click", "我的预约-添加到日历",       \
          "个人中心")                                                                                        \
    EVENT(trackClick_myReservation_shareToFriend, "share_to_friend", "Click", "我的预约-告知好友",           \
          "个人中心")                                                                                        \
    EVENT(trackClick_myReservation_cancleReservation, "cancel_reservation", "Click", "我的预约-取消预约",    \
          "个人中心")                                                                                        \
    EVENT(trackClick_myReservation_reservationM, "reserve_m", "Click", "我的预约-立即预约", "个人中心")      \
    EVENT(trackImpression_roadshow, "Roadshow", "Impression", "路演", "路演")                                \
    EVENT(trackClick_roadshow_reserve, "roadshow", "reserve", "立即预约", "reserve")                         \
    EVENT(trackClick_roadshow_question, "roadshow", "question", "?", "question")                             \
    EVENT(trackClick_roadshow_nextStep, "select time", "next_step", "选择时间-下一步", "next_step")          \
    EVENT(trackClick_roadshow_submit, "personal info", "submit", "填写资料-提交", "submit")                  \
    EVENT(trackClick_roadshow_shareSina, "Share", "Sinaweibo_r", "分享-新浪微博", "Sinaweibo_r")             \
    EVENT(trackClick_roadshow_shareTX, "Share", "Tencentweibo_r", "分享-腾讯微博", "Tencentweibo_r")         \
    EVENT(trackClick_roadshow_shareWX_Moments, "Share", "WechatMoment_r", "分享-微信好友", "WechatMoment_r") \
    EVENT(trackClick_roadshow_shareWX_Friends, "Share", "WechatFriend_r", "分享-微信朋友圈",                 \
          "WechatFriend_r")                                                                                  \
    EVENT(trackClick_roadshow_share, "share_to_friend", "share_r", "告知好友-分享", "share_r")               \
    EVENT(trackClick_promotion, "promotion", "Click", "妆艺优惠", "菜单")                                    \
    EVENT(trackClick_storeLocator, "store locator", "Click", "专柜查询", "菜单")                             \
    EVENT(trackClick_promotion_impression, "Promotion", "Impression", "妆艺优惠", "妆艺优惠")                \
    EVENT(trackClick_promotion_shareSina, "Share", "Sinaweibo_p", "分享-新浪微博", "Sinaweibo_p")            \
    EVENT(trackClick_promotion_shareTX, "Share", "Tencentweibo_p", "分享-腾讯微博", "Tencentweibo_p")        \
    EVENT(trackClick_promotion_shareWX_Moments, "Share", "WechatMoment_p", "分享-微信好友",                  \
          "WechatMoment_p")                                                                                  \
    EVENT(trackClick_promotion_shareWX_Friends, "Share", "WechatFriend_p", "分享-微信朋友圈",                \
          "WechatFriend_p")                                                                                  \
    EVENT(trackClick_storeList, "store_list", "store_list_p", "周边专柜", "store_list_p")                    \
    EVENT(trackClick_storeLocator_impression, "Store locator", "Impression", "专柜查询", "专柜查询")         \
    EVENT(trackClick_storeLocator_discount, "discount", "Click", "优惠", "discount")

// Declares the operation of each event in a helper class.
#define BRV_DECLARE_ANALYTICS_OPERATION(operation, ...) static void operation();

// Turns a list row into a table entry, stringizing the operation name. EVENT(trackClick_search,
// "Search", "Click", "Search", "最新妆艺") becomes {"trackClick_search", "Search", "Click", "Search",
// "最新妆艺"}. The macro is undefined right after the table so its name stays free.
#define BRV_ANALYTICS_EVENT_ROW(operation, ...) BRVAnalyticsEvent{#operation, __VA_ARGS__},
// Every event.
inline constexpr BRVAnalyticsEvent BRVAnalyticsEvents[] = {
    {"trackClick_lookCategory", "Tag", "", "", ""}, // action and label from BRVLookCategoryEvents
    BRV_ENUMERATE_ANALYTICS_EVENTS(BRV_ANALYTICS_EVENT_ROW)};
#undef BRV_ANALYTICS_EVENT_ROW

// The eight look categories; the lookCategory event takes its action and label from the entry
// whose number the caller passes.
inline constexpr std::array<BRVLookCategoryEvent, 8> BRVLookCategoryEvents{{
    {1, "眼部", "Look - 1. 眼部"},
    {2, "脸部", "Look - 2. 脸部"},
    {3, "唇部", "Look - 3. 唇部"},
    {4, "场合妆", "Look - 4. 场合妆"},
    {5, "日常妆", "Look - 5. 日常妆"},
    {6, "T台妆艺", "Look - 6. T台妆艺"},
    {7, "本季妆艺", "Look - 7. 本季妆艺"},
    {8, "官方发布", "Look - 8. 官方发布"},
}};

// The event of an operation; an unknown name does not compile.
consteval const BRVAnalyticsEvent& analyticsEvent(std::string_view operation) {
    // Linear scan in table order; operation names are distinct, so at most one row matches.
    for (auto const& event : BRVAnalyticsEvents) {
        if (event.operation == operation)
            return event;
    }
    // A throw cannot be evaluated in a constant evaluation, so reaching it makes the calling
    // expression ill-formed and the unknown name is reported at compile time.
    throw "unknown analytics operation";
}

// The look category of a number, or null.
constexpr const BRVLookCategoryEvent* lookCategoryEvent(int number) {
    // Linear scan; a number outside 1 to 8, such as 0 or 9, returns null, so callers must check
    // before reading the action or label.
    for (auto const& category : BRVLookCategoryEvents) {
        if (category.number == number)
            return &category;
    }
    return nullptr;
}
