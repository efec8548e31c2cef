#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// What the application tells its delegate. Every member does nothing by default.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunching(const Value& options) {
        (void)options;
        return true;
    }
    virtual void didBecomeActive() {}
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void willTerminate() {}

    // A URL handed to the app by another one; returns whether the app took it.
    virtual bool openURL(const std::string& url, const std::string& sourceApplication) {
        (void)url;
        (void)sourceApplication;
        return false;
    }

    virtual void didRegisterForRemoteNotifications(const std::vector<uint8_t>& deviceToken) {
        (void)deviceToken;
    }
    virtual void didFailToRegisterForRemoteNotifications(const std::string& error) { (void)error; }
    virtual void didReceiveRemoteNotification(const Value& payload) { (void)payload; }
};

// The process-wide application. The host launches it with a delegate and reports the life-cycle
// events; each is forwarded to the delegate and posted through the default notification centre.
class Application {
public:
    static constexpr std::string_view didFinishLaunchingNotification = "ApplicationDidFinishLaunching";
    static constexpr std::string_view didBecomeActiveNotification = "ApplicationDidBecomeActive";
    static constexpr std::string_view willResignActiveNotification = "ApplicationWillResignActive";
    static constexpr std::string_view didEnterBackgroundNotification = "ApplicationDidEnterBackground";
    static constexpr std::string_view willEnterForegroundNotification = "ApplicationWillEnterForeground";
    static constexpr std::string_view willTerminateNotification = "ApplicationWillTerminate";

    using ExitHook = std::function<void(int code)>;

    // Keeps the delegate and tells it the app has launched; returns the delegate's answer.
    static bool launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& options = {});
    // The same with a delegate made by name through the class registry; false when no such
    // class can be made or it is no application delegate.
    static bool launch(std::string_view delegateClassName, const Value& options = {});
    static std::shared_ptr<ApplicationDelegate> delegate();

    static void becomeActive();
    static void resignActive();
    static void enterBackground();
    static void enterForeground();
    static void terminate();

    // False when there is no delegate.
    static bool openURL(const std::string& url, const std::string& sourceApplication = {});
    static void registeredForRemoteNotifications(const std::vector<uint8_t>& deviceToken);
    static void failedToRegisterForRemoteNotifications(const std::string& error);
    static void receivedRemoteNotification(const Value& payload);

    static int badgeNumber();
    static void setBadgeNumber(int number);

    // Ends the process: tells the delegate it will terminate, then calls the exit hook.
    static void exit(int code);
    // Replaces the exit hook (std::exit by default); an empty hook restores the default.
    static void setExitHook(ExitHook hook);

    // Drops the delegate, the badge number and the exit hook (tests).
    static void reset();
};

} // namespace core
