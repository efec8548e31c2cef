#pragma once

#include "member/BRVBaseShareViewController.h"
#include "member/MemberClasses.h"
#include "member/OauthUtility.h"
#include "platform/core/Log.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/services/social/WeChatClient.h"
#include "server/engine/BRVDataInterface.h"
#include "tests/support/ScreenHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace member_testing {

constexpr double now = 1'400'000'000;
constexpr const char* webHost = "school.test";
constexpr const char* tencentAppKey = "801375264";
constexpr const char* clientAddress = "192.168.1.100";
constexpr const char* shareText = "这个妆容超好看 http://school.test/mobile.ashx";

// One part of a multipart form as it went out.
struct SentPart {
    std::string name;
    std::string fileName;
    std::string data;
};

inline std::string between(const std::string& text, const std::string& start, char end) {
    auto at = text.find(start);
    if (at == std::string::npos)
        return {};
    at += start.size();
    return text.substr(at, text.find(end, at) - at);
}

// The parts of a multipart POST, in the order they were sent; none for another body.
inline std::vector<SentPart> sentParts(const net::TransferOrder& order) {
    std::string boundary;
    for (const auto& [name, value] : order.headers)
        if (name == "Content-Type" && value.find("boundary=") != std::string::npos)
            boundary = value.substr(value.find("boundary=") + 9);
    std::vector<SentPart> parts;
    if (boundary.empty())
        return parts;
    const std::string delimiter = "--" + boundary;
    const auto& body = order.body;
    for (size_t at = body.find(delimiter);
         at != std::string::npos && body.compare(at + delimiter.size(), 2, "--");) {
        size_t headersEnd = body.find("\r\n\r\n", at);
        size_t next = body.find("\r\n" + delimiter, headersEnd);
        if (headersEnd == std::string::npos || next == std::string::npos)
            break;
        std::string headers = body.substr(at, headersEnd - at);
        parts.push_back({between(headers, "; name=\"", '"'), between(headers, "filename=\"", '"'),
                         body.substr(headersEnd + 4, next - headersEnd - 4)});
        at = next + 2;
    }
    return parts;
}

inline std::vector<std::string> partNames(const std::vector<SentPart>& parts) {
    std::vector<std::string> names;
    for (const auto& part : parts)
        names.push_back(part.name);
    return names;
}

// A share screen over a plain home screen, its posts answered by the scripted transport, WeChat
// registered, no authorization stored.
class ShareScreenTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerMemberClasses();
        loop().setWallTime(now);
        core::SecureStore::setCurrent(store);
        core::Settings::set("webHost", webHost);
        core::Settings::set("sinaWeiboApiHost", "sina.test");
        core::Settings::set("sinaWeiboUploadHost", "upload.sina.test");
        core::Settings::set("tencentWeiboOpenHost", "open.tencent.test");
        core::Settings::set("tencentWeiboAppKey", tencentAppKey);
        core::Settings::set("clientAddress", clientAddress);
        transport->respond("oauth2/authorize", testing_support::reply(200, "<title>授权</title>"));
        services::WeChatClient::shared().reset();
        services::WeChatClient::shared().registerApp("wx0123456789");
        core::Log::setSink([this](std::string_view line) { logged.emplace_back(line); });
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }

    void TearDown() override {
        core::Log::setSink({});
        services::WeChatClient::shared().reset();
        BRVDataInterface::setCommonParam("AppDownloadURL", core::Value());
        ScreenTest::TearDown();
    }

    // Waits for the pushed screen to be on top.
    template <typename Screen>
    std::shared_ptr<Screen> arrive() {
        driver->advance(1);
        auto screen = std::dynamic_pointer_cast<Screen>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    static core::Dictionary content(core::Value shareType, std::string text = shareText) {
        return {{"content", std::move(text)},
                {"shareType", std::move(shareType)},
                {"itemTitle", "烟熏;晚妆"},
                {"imageUrl", ""}};
    }

    // A valid authorization of the network, as its view stores it.
    void storeAuthorization(bool isSina, const std::string& token) {
        if (isSina)
            OauthUtility::storeAuthData(true, {{OauthUtility::sinaAccessTokenKey, token},
                                               {OauthUtility::sinaExpirationDateKey, now + 3600},
                                               {OauthUtility::sinaUserIDKey, "42"}});
        else
            OauthUtility::storeAuthData(false, {{OauthUtility::tencentAccessTokenKey, token},
                                                {OauthUtility::tencentExpirationDateKey, now + 3600},
                                                {OauthUtility::tencentUserIDKey, "mei"},
                                                {OauthUtility::tencentOpenidKey, "OPENID7"}});
    }

    // The service's redirect with a token, as the authorization page sends it.
    static void authorize(WeiboAuthorizeView& view, const std::string& fragment) {
        view.webView()->navigate("http://" + std::string(webHost) + "/default.aspx#" + fragment,
                                 services::WebNavigationType::Other);
    }

    std::shared_ptr<ui::Button> shareButton(const BRVBaseShareViewController& screen) const {
        return std::dynamic_pointer_cast<ui::Button>(driver->outlet(screen, "m_btn_share"));
    }
    std::shared_ptr<ui::TextView> textView(const BRVBaseShareViewController& screen) const {
        return std::dynamic_pointer_cast<ui::TextView>(driver->outlet(screen, "m_textView"));
    }
    void tapShare(const BRVBaseShareViewController& screen) {
        ASSERT_TRUE(driver->tap(shareButton(screen)));
        loop().runUntilIdle();
    }

    // The posts that went out, by the start of their address.
    std::vector<net::TransferOrder> posts() const {
        std::vector<net::TransferOrder> found;
        for (const auto& order : transport->requests())
            if (order.method == "POST")
                found.push_back(order);
        return found;
    }

    // The labels of the analytics events sent, after checking each also went to InMobi.
    static std::vector<std::string> eventLabels() {
        auto& recorder = services::ServiceRecorder::shared();
        std::vector<std::string> labels;
        for (const auto& call : recorder.calls(services::GoogleAnalytics::clientName))
            if (call.operation == "sendEvent")
                labels.push_back(call.arguments.get("label").description());
        size_t tagged = 0;
        for (const auto& call : recorder.calls(services::InMobiAnalytics::clientName))
            tagged += call.operation == "tagEvent";
        EXPECT_EQ(tagged, labels.size());
        return labels;
    }

    static std::vector<services::RecordedCall> weChatMessages() {
        std::vector<services::RecordedCall> messages;
        for (auto& call : services::ServiceRecorder::shared().calls(services::WeChatClient::clientName))
            if (call.operation == "sendRequest")
                messages.push_back(call);
        return messages;
    }

    // Starts typing the share text: the text shows whole between the back strip and the keyboard, and nothing
    // of the form passes under the see-through strip.
    ::testing::AssertionResult typingKeepsTheFormBelowTheStrip(BRVBaseShareViewController& screen) {
        auto text = textView(screen);
        if (!driver->tap(text))
            return ::testing::AssertionFailure() << "the share text cannot be tapped";
        driver->advance(1);
        auto inWindow = [](const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); };
        auto strip = inWindow(*screen.view()->viewWithTag(BRVBaseViewController::backButtonTag));
        auto form = inWindow(*text->superview());
        double keyboardTop = driver->window().keyboard().frame().minY();
        auto typed = inWindow(*text);
        if (typed.minY() < strip.maxY() || typed.maxY() > keyboardTop)
            return ::testing::AssertionFailure()
                   << "the text stands at " << typed.minY() << " to " << typed.maxY() << ", between "
                   << strip.maxY() << " and " << keyboardTop;
        for (const auto& part : text->superview()->subviews()) {
            auto shown = inWindow(*part).intersection(form);
            if (shown.size.height > 0 && shown.intersects(strip))
                return ::testing::AssertionFailure() << part->className() << " shows from " << shown.minY()
                                                     << " under the strip to " << strip.maxY();
        }
        return ::testing::AssertionSuccess();
    }

    static std::string alertText() {
        auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? "" : alerts.back()->title() + "/" + alerts.back()->message();
    }

    std::shared_ptr<core::MemorySecureStore> store = std::make_shared<core::MemorySecureStore>();
    std::vector<std::string> logged;
};

} // namespace member_testing
