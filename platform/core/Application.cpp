/*
 * Keeps the process-wide application state, made up of the delegate, the badge number and an exit
 * hook, in a single lazily built State. The host launches the application with a delegate, given
 * directly or made by class name, then reports life-cycle events. Each life-cycle event calls the
 * matching delegate member, if there is a delegate, and then posts its notification. URL and
 * remote-notification events go to the delegate alone, and exit runs terminate before the hook or
 * std::exit.
 */
#include "platform/core/Application.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

#include <cstdlib>

namespace core {

namespace {

struct State {
    std::shared_ptr<ApplicationDelegate> delegate;
    int badgeNumber{0};
    Application::ExitHook exitHook;
};

State& state() {
    // Built on first use, so every static member shares one instance without a separate init call.
    static State state;
    return state;
}

// Calls the delegate (when there is one) and posts the notification of the event.
void forward(std::string_view notificationName, void (ApplicationDelegate::*event)()) {
    if (auto delegate = state().delegate)
        ((*delegate).*event)();
    NotificationCenter::defaultCenter().post(std::string(notificationName));
}

} // namespace

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& options) {
    state().delegate = std::move(delegate);
    // Without a delegate, the launch counts as successful; the notification is posted even when
    // the delegate answered false.
    bool launched = state().delegate ? state().delegate->didFinishLaunching(options) : true;
    NotificationCenter::defaultCenter().post(std::string(didFinishLaunchingNotification), nullptr, options);
    return launched;
}

bool Application::launch(std::string_view delegateClassName, const Value& options) {
    auto delegate =
        std::dynamic_pointer_cast<ApplicationDelegate>(ClassRegistry::shared().create(delegateClassName));
    if (!delegate) {
        Log::line("Application: no application delegate class " + std::string(delegateClassName));
        return false;
    }
    return launch(std::move(delegate), options);
}

std::shared_ptr<ApplicationDelegate> Application::delegate() {
    return state().delegate;
}

void Application::becomeActive() {
    forward(didBecomeActiveNotification, &ApplicationDelegate::didBecomeActive);
}

void Application::resignActive() {
    forward(willResignActiveNotification, &ApplicationDelegate::willResignActive);
}

void Application::enterBackground() {
    forward(didEnterBackgroundNotification, &ApplicationDelegate::didEnterBackground);
}

void Application::enterForeground() {
    forward(willEnterForegroundNotification, &ApplicationDelegate::willEnterForeground);
}

void Application::terminate() {
    forward(willTerminateNotification, &ApplicationDelegate::willTerminate);
}

bool Application::openURL(const std::string& url, const std::string& sourceApplication) {
    auto delegate = state().delegate;
    // False both when there is no delegate and when the delegate declines the URL.
    return delegate && delegate->openURL(url, sourceApplication);
}

void Application::registeredForRemoteNotifications(const std::vector<uint8_t>& deviceToken) {
    if (auto delegate = state().delegate)
        delegate->didRegisterForRemoteNotifications(deviceToken);
}

void Application::failedToRegisterForRemoteNotifications(const std::string& error) {
    if (auto delegate = state().delegate)
        delegate->didFailToRegisterForRemoteNotifications(error);
}

void Application::receivedRemoteNotification(const Value& payload) {
    if (auto delegate = state().delegate)
        delegate->didReceiveRemoteNotification(payload);
}

int Application::badgeNumber() {
    return state().badgeNumber;
}

void Application::setBadgeNumber(int number) {
    state().badgeNumber = number;
}

void Application::exit(int code) {
    // Terminate runs first, so the delegate and observers hear willTerminate before the process
    // ends or the hook takes over.
    terminate();
    // An empty std::function tests false, so an empty hook falls back to std::exit.
    if (auto hook = state().exitHook)
        hook(code);
    else
        std::exit(code);
}

void Application::setExitHook(ExitHook hook) {
    state().exitHook = std::move(hook);
}

void Application::reset() {
    // Assigning a fresh State drops the delegate reference, zeroes the badge and clears the hook
    // together.
    state() = State{};
}

} // namespace core
