/*
 * Tests the static Application facade. Each life-cycle call reaches the launched delegate and is
 * also posted on the default notification center, while URL and remote-notification calls reach
 * only the delegate. exit runs terminate before a replaceable hook. RecordingDelegate logs every
 * callback as a string, so one vector comparison checks both content and order. The fixture resets
 * Application before and after each test and observes the six life-cycle names, so a delegate,
 * hook or badge number cannot carry over from one test into the next.
 */
#include "platform/core/Application.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

using core::Application;

// Also derives from core::Object, so it can be registered in ClassRegistry and launched by class
// name in LaunchesADelegateByClassName.
struct RecordingDelegate : core::Object, core::ApplicationDelegate {
    std::vector<std::string> events;
    core::Value launchOptions;

    std::string className() const override { return "RecordingDelegate"; }
    bool didFinishLaunching(const core::Value& options) override {
        launchOptions = options;
        events.push_back("launch");
        return true;
    }
    void didBecomeActive() override { events.push_back("active"); }
    void willResignActive() override { events.push_back("resign"); }
    void didEnterBackground() override { events.push_back("background"); }
    void willEnterForeground() override { events.push_back("foreground"); }
    void willTerminate() override { events.push_back("terminate"); }
    bool openURL(const std::string& url, const std::string& source) override {
        events.push_back("open " + url + " from " + source);
        return url.starts_with("wx");
    }
    void didRegisterForRemoteNotifications(const std::vector<uint8_t>& token) override {
        // Records only the token's length, so the bytes {1, 2, 3} appear as "token 3".
        events.push_back("token " + std::to_string(token.size()));
    }
    void didFailToRegisterForRemoteNotifications(const std::string& error) override {
        events.push_back("failed " + error);
    }
    void didReceiveRemoteNotification(const core::Value& payload) override {
        events.push_back("push " + payload.toJSON());
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets first so that a delegate launched by an earlier test does not receive this test's
        // events.
        Application::reset();
        // One recording handler covers all six life-cycle names. URL and push events have no
        // observer here, so posted lists only life-cycle posts.
        for (auto name :
             {Application::didFinishLaunchingNotification, Application::didBecomeActiveNotification,
              Application::willResignActiveNotification, Application::didEnterBackgroundNotification,
              Application::willEnterForegroundNotification, Application::willTerminateNotification})
            center().addObserver(this, std::string(name),
                                 [this](auto& notification) { posted.push_back(notification.name); });
    }
    void TearDown() override {
        // Unsubscribes before the fixture dies, because the handlers capture this and the default
        // center outlives the fixture.
        center().removeObserver(this);
        Application::reset();
    }
    static core::NotificationCenter& center() { return core::NotificationCenter::defaultCenter(); }

    std::shared_ptr<RecordingDelegate> delegate{std::make_shared<RecordingDelegate>()};
    std::vector<std::string> posted;
};

TEST_F(ApplicationTest, LifeCycleEventsReachTheDelegateAndTheCentre) {
    EXPECT_TRUE(Application::launch(delegate, core::Dictionary{{"url", "x"}}));
    Application::becomeActive();
    Application::resignActive();
    Application::enterBackground();
    Application::enterForeground();
    Application::terminate();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"launch", "active", "resign", "background",
                                                          "foreground", "terminate"}));
    EXPECT_EQ(delegate->launchOptions["url"], core::Value("x"));
    EXPECT_EQ(posted,
              (std::vector<std::string>{"ApplicationDidFinishLaunching", "ApplicationDidBecomeActive",
                                        "ApplicationWillResignActive", "ApplicationDidEnterBackground",
                                        "ApplicationWillEnterForeground", "ApplicationWillTerminate"}));
    EXPECT_EQ(Application::delegate(), delegate);
}

TEST_F(ApplicationTest, UrlsAndPushEventsGoToTheDelegate) {
    // Before launch there is no delegate, so openURL answers false even for a URL the recording
    // delegate would accept.
    EXPECT_FALSE(Application::openURL("wx123://pay"));
    Application::launch(delegate);
    EXPECT_TRUE(Application::openURL("wx123://pay", "chat"));
    // No source is given, so an empty one is passed on, which is why the expected event ends in
    // "from " with nothing after it.
    EXPECT_FALSE(Application::openURL("other://x"));
    Application::registeredForRemoteNotifications({1, 2, 3});
    Application::failedToRegisterForRemoteNotifications("denied");
    Application::receivedRemoteNotification(core::Dictionary{{"aps", core::Dictionary{{"alert", "hi"}}}});
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"launch", "open wx123://pay from chat", "open other://x from ",
                                        "token 3", "failed denied", R"(push {"aps":{"alert":"hi"}})"}));
}

TEST_F(ApplicationTest, EventsWithoutDelegateStillPost) {
    Application::becomeActive();
    // Without a delegate the push is dropped without failing, and it posts nothing, so only the
    // active notification is expected.
    Application::receivedRemoteNotification(core::Value());
    EXPECT_EQ(posted, (std::vector<std::string>{"ApplicationDidBecomeActive"}));
}

TEST_F(ApplicationTest, LaunchesADelegateByClassName) {
    core::ClassRegistry::shared().add<RecordingDelegate>("RecordingDelegate", "Object");
    // The shared registry creates the delegate by its name, and launch then calls
    // didFinishLaunching on it, so "launch" is its only event.
    EXPECT_TRUE(Application::launch("RecordingDelegate"));
    auto launched = std::dynamic_pointer_cast<RecordingDelegate>(Application::delegate());
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->events, (std::vector<std::string>{"launch"}));

    std::vector<std::string> lines;
    core::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    // Neither name yields a delegate, so launch fails. Each failure writes exactly one log line,
    // which the temporary sink counts.
    EXPECT_FALSE(Application::launch("Object"));
    EXPECT_FALSE(Application::launch("NoSuchDelegate"));
    // Restores the default sink before lines goes out of scope, because the sink captures it by
    // reference.
    core::Log::setSink({});
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(ApplicationTest, ExitTerminatesThenCallsTheHook) {
    Application::launch(delegate);
    std::vector<int> codes;
    Application::setExitHook([&](int code) {
        codes.push_back(code);
        delegate->events.push_back("hook");
    });
    // exit first delivers willTerminate and then calls the hook with the code. "hook" landing
    // after "terminate" proves that order.
    Application::exit(3);
    EXPECT_EQ(codes, (std::vector<int>{3}));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"launch", "terminate", "hook"}));
}

TEST_F(ApplicationTest, DefaultExitEndsTheProcess) {
    // With no hook set, exit ends the process with the given code. EXPECT_EXIT runs it in a child
    // process so the test runner survives.
    EXPECT_EXIT(Application::exit(7), ::testing::ExitedWithCode(7), "");
}

TEST_F(ApplicationTest, BadgeNumber) {
    EXPECT_EQ(Application::badgeNumber(), 0);
    Application::setBadgeNumber(5);
    EXPECT_EQ(Application::badgeNumber(), 5);
    // reset also clears the badge number back to 0.
    Application::reset();
    EXPECT_EQ(Application::badgeNumber(), 0);
}

} // namespace
