/*
 * Turns the events listed in BRVAnalyticsEvents into Google Analytics events: a macro generates
 * one static method per event, which looks its category, action and label up by its own name and
 * sends them through the default tracker. Look-category clicks take action and label from the
 * click's number instead.
 */
#include "shell/BRVGAIHelper.h"

#include "platform/core/Log.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "shell/BRVAnalyticsEvents.h"

#include <optional>
#include <string>

namespace {

void sendEvent(std::string_view category, std::optional<std::string_view> action,
               std::optional<std::string_view> label) {
    // With no default tracker the event is dropped.
    if (auto tracker = services::GoogleAnalytics::shared().defaultTracker())
        tracker->sendEvent(category, action, label);
}

void send(const BRVAnalyticsEvent& event) {
    sendEvent(event.category, event.action, event.label);
}

} // namespace

void BRVGAIHelper::trackClick_lookCategory(int number) {
    core::Log::line(std::to_string(number));
    auto const& event = analyticsEvent("trackClick_lookCategory");
    // A number with no entry still sends an event, with the category alone.
    if (auto const* category = lookCategoryEvent(number))
        sendEvent(event.category, category->action, category->label);
    else
        sendEvent(event.category, std::nullopt, std::nullopt);
}

void BRVGAIHelper::trackScreenView(std::string_view screenName) {
    if (screenName.empty())
        return;
    if (auto tracker = services::GoogleAnalytics::shared().defaultTracker())
        tracker->sendView(screenName);
}

// #operation turns the method name into the key given to analyticsEvent.
#define BRV_SEND_ANALYTICS_EVENT(operation, ...)                                                             \
    void BRVGAIHelper::operation() {                                                                         \
        send(analyticsEvent(#operation));                                                                    \
    }
BRV_ENUMERATE_ANALYTICS_EVENTS(BRV_SEND_ANALYTICS_EVENT)
#undef BRV_SEND_ANALYTICS_EVENT
