#pragma once

#include "member/MemberClasses.h"
#include "platform/core/ClassRegistry.h"
#include "platform/services/social/RenrenClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "server/status/LoginGates.h"
#include "tests/support/ScreenHarness.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace member_testing {

// Screens that wait for a login, as the product-information and time-slot screens do.
class ProductInfoScreen : public testing_support::PlainScreen {
public:
    std::string className() const override { return "WaitingProductScreen"; }
};

class TimeSelectScreen : public testing_support::PlainScreen {
public:
    std::string className() const override { return "WaitingTimeSlotScreen"; }
};

// The member screens in the app's stack above a home screen, their requests answered by the scripted
// transport; the links reach the drawer.
class MemberScreenTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerMemberClasses();
        auto& registry = core::ClassRegistry::shared();
        registry.add<ProductInfoScreen>("WaitingProductScreen", "BRVBaseViewController");
        registry.add<TimeSelectScreen>("WaitingTimeSlotScreen", "BRVBaseViewController");
        LoginGates::add("WaitingProductScreen");
        LoginGates::add("WaitingTimeSlotScreen");
        for (auto [key, value] :
             std::map<std::string, std::string>{{"sinaWeiboApiHost", "sina.example.com"},
                                                {"tencentWeiboOpenHost", "tencent.example.com"},
                                                {"renrenApiHost", "renren.example.com"},
                                                {"tencentWeiboAppKey", "801375264"},
                                                {"clientAddress", "192.168.1.100"}})
            core::Settings::set(key, value);
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }
    void TearDown() override {
        services::RenrenClient::shared().reset();
        ScreenTest::TearDown();
    }

    // Pushes the screens, the last one on top, and lets the pushes end.
    template <typename Screen = ui::ViewController>
    std::shared_ptr<Screen> open(std::vector<std::shared_ptr<ui::ViewController>> screens) {
        for (auto& screen : screens)
            navigation->pushViewController(screen, false);
        driver->advance(1);
        return std::dynamic_pointer_cast<Screen>(navigation->topViewController());
    }

    template <typename Screen>
    std::shared_ptr<Screen> make(const char* className) {
        return std::dynamic_pointer_cast<Screen>(core::ClassRegistry::shared().create(className));
    }

    // Taps the field of the screen's outlet, as a finger does, and types the text into it.
    void fill(const core::Object& screen, std::string_view outlet, std::string_view text) {
        auto field = std::dynamic_pointer_cast<ui::TextField>(driver->outlet(screen, outlet));
        ASSERT_TRUE(field) << outlet;
        ASSERT_TRUE(driver->tap(field)) << outlet << "\n" << driver->dump();
        field->setText(std::string());
        driver->type(text);
    }

    void tap(std::string_view title) {
        ASSERT_TRUE(driver->tapText(title)) << title << "\n" << driver->dump();
        driver->advance(1);
    }

    // "title/message/button" of the newest alert on screen; empty when none is up.
    static std::string alert() {
        auto alerts = ui::AlertView::visibleAlerts();
        if (alerts.empty())
            return {};
        auto& newest = *alerts.back();
        return newest.title() + "/" + newest.message() + "/" + newest.buttonTitleAtIndex(0);
    }

    // Presses the newest alert's first button.
    void dismissAlert() {
        auto alerts = ui::AlertView::visibleAlerts();
        if (alerts.empty())
            return;
        ASSERT_TRUE(testing_support::UiDriver::pressAlertButton(alerts.back()->buttonTitleAtIndex(0)));
        driver->advance(1);
    }

    // The requests whose URL holds the text, in order.
    std::vector<net::TransferOrder> requestsTo(const std::string& path) const {
        std::vector<net::TransferOrder> found;
        for (auto& request : transport->requests()) {
            if (request.url.find(path) != std::string::npos)
                found.push_back(request);
        }
        return found;
    }

    // The fields of a query string or a form body.
    static std::map<std::string, std::string> fieldsOf(const std::string& text);
    static std::map<std::string, std::string> queryOf(const net::TransferOrder& order) {
        auto start = order.url.find('?');
        return start == std::string::npos ? std::map<std::string, std::string>{}
                                          : fieldsOf(order.url.substr(start + 1));
    }
};

// %XX escapes and "+" for a space undone.
inline std::string unescaped(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            plain += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            plain += text[i] == '+' ? ' ' : text[i];
        }
    }
    return plain;
}

inline std::map<std::string, std::string> MemberScreenTest::fieldsOf(const std::string& text) {
    std::map<std::string, std::string> fields;
    size_t at = 0;
    while (at < text.size()) {
        auto end = text.find('&', at);
        if (end == std::string::npos)
            end = text.size();
        auto pair = text.substr(at, end - at);
        auto equals = pair.find('=');
        fields[pair.substr(0, equals)] =
            equals == std::string::npos ? "" : unescaped(pair.substr(equals + 1));
        at = end + 1;
    }
    return fields;
}

} // namespace member_testing
