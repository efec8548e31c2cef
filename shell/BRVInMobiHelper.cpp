/*
 * Sends the events of BRVAnalyticsEvents to InMobi Analytics: a macro generates one method per
 * event, and each tags an event named by its label, with category, InMobi type and action as
 * parameters. Screen sections open and close only for named screens.
 */
#include "shell/BRVInMobiHelper.h"

#include "platform/core/Log.h"
#include "platform/services/analytics/InMobiAnalytics.h"
#include "shell/BRVAnalyticsEvents.h"

#include <string>

namespace {

void send(const BRVAnalyticsEvent& event) {
    services::InMobiAnalytics::shared().tagEvent(
        event.label,
        {{"Category", event.category}, {"Type", event.inMobiType()}, {"Action", event.inMobiAction}});
}

} // namespace

void BRVInMobiHelper::trackClick_lookCategory(int number) {
    core::Log::line(std::to_string(number));
    auto const& event = analyticsEvent("trackClick_lookCategory");
    // Category and Type are set before the lookup, so an unknown number still sends them.
    core::Dictionary parameters{{"Category", event.category}, {"Type", event.inMobiType()}};
    auto const* category = lookCategoryEvent(number);
    if (!category) {
        // Unknown number: no event name and no Action parameter.
        services::InMobiAnalytics::shared().tagEvent(std::nullopt, std::move(parameters));
        return;
    }
    parameters.set("Action", category->action);
    services::InMobiAnalytics::shared().tagEvent(category->label, std::move(parameters));
}

void BRVInMobiHelper::beginSection(std::string_view screenName) {
    if (!screenName.empty())
        services::InMobiAnalytics::shared().beginSection(screenName);
}

void BRVInMobiHelper::endSection(std::string_view screenName) {
    if (!screenName.empty())
        services::InMobiAnalytics::shared().endSection(screenName);
}

// #operation makes the method's name the key given to analyticsEvent.
#define BRV_SEND_ANALYTICS_EVENT(operation, ...)                                                             \
    void BRVInMobiHelper::operation() {                                                                      \
        send(analyticsEvent(#operation));                                                                    \
    }
BRV_ENUMERATE_ANALYTICS_EVENTS(BRV_SEND_ANALYTICS_EVENT)
#undef BRV_SEND_ANALYTICS_EVENT
