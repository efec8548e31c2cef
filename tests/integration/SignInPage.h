#pragma once

#include "platform/services/web/WebView.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"
#include "tools/stand-in/SocialNetworks.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// A network's sign-in page of the stand-in, as a person uses it on screen.
class SignInPage {
public:
    // What the first page of the web engine may take, its processes starting.
    static constexpr double pageSeconds = 60;

    // The web view on screen, depth first; null when none shows.
    static std::shared_ptr<services::WebView> shown(ui::View& view) {
        for (const auto& child : view.subviews()) {
            if (child->isHidden())
                continue;
            if (auto page = std::dynamic_pointer_cast<services::WebView>(child))
                return page;
            if (auto page = shown(*child))
                return page;
        }
        return nullptr;
    }

    // Waits for the page, then signs the network's demo account in: a tap on each field, the account name
    // and the password typed, a tap on the 授权 button.
    static ::testing::AssertionResult signIn(UiDriver& driver, standin::Network network) {
        std::shared_ptr<services::WebView> page;
        if (!core::MainLoop::main().runUntil(
                [&] {
                    page = shown(driver.window());
                    return page && !page->isLoading() && !page->title().empty();
                },
                pageSeconds))
            return ::testing::AssertionFailure() << "no sign-in page came\n" << driver.dump();
        const auto& account = standin::SocialNetworks::account(network);
        // Where the stand-in's page puts its fields and its button, in the page's points.
        auto onPage = [&](double y) {
            return page->convertPointTo({page->bounds().width() / 2, y}, nullptr);
        };
        driver.tapAt(onPage(168));
        driver.type(account.name);
        driver.tapAt(onPage(244));
        driver.type(account.password);
        driver.tapAt(onPage(310));
        return ::testing::AssertionSuccess();
    }
};

} // namespace testing_support
