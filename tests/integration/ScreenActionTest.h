#pragma once

#include "tests/integration/IntegrationFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Actions run against the stand-in with a device token, on behalf of a screen: the Recorder of their
// protocol group hands out `parameters`, writes one line per callback into `calls` and keeps what arrived.
template <typename Recorder>
class ScreenActionTest : public IntegrationTest {
protected:
    void SetUp() override {
        IntegrationTest::SetUp();
        obtainToken();
        ASSERT_TRUE(BRVDataInterface::commonParam("token").isText());
    }

    // Sends the request on a new action and waits for the first callback; gives the kind of each call
    // ("success", "fail", "404").
    template <typename Action>
    std::vector<std::string> run(void (Action::*request)(), core::Dictionary parameters = {}) {
        return run<Action>([request](Action& action) { (action.*request)(); }, std::move(parameters));
    }
    template <typename Action>
    std::vector<std::string> run(const std::function<void(Action&)>& request,
                                 core::Dictionary parameters = {}) {
        screen->calls.clear();
        screen->parameters = std::move(parameters);
        auto action = std::make_shared<Action>();
        action->m_delegate = screen;
        request(*action);
        EXPECT_TRUE(
            waitUntil("a callback of " + action->className(), [&] { return !screen->calls.empty(); }));
        EXPECT_EQ(action->m_request, nullptr);
        std::vector<std::string> kinds;
        for (const auto& call : screen->calls)
            kinds.push_back(call.substr(0, call.find(' ')));
        return kinds;
    }

    // The messages of the alerts that show, which are closed.
    static std::vector<std::string> alerts() {
        std::vector<std::string> texts;
        for (const auto& alert : ui::AlertView::visibleAlerts())
            texts.push_back(alert->message());
        ui::AlertView::removeAllVisible();
        return texts;
    }

    std::shared_ptr<Recorder> screen = std::make_shared<Recorder>();
};

} // namespace testing_support
