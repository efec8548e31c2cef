/*
 * Records the analytics client's calls through ServiceRecorder. The client keeps only the opt-out
 * flag and the last tracker made. Trackers refer back to the client and read the flag on every
 * send.
 */
#include "platform/services/analytics/GoogleAnalytics.h"

#include "platform/services/recorder/ServiceRecorder.h"

namespace services {

namespace {

void record(std::string_view operation, core::Dictionary arguments) {
    ServiceRecorder::shared().record(GoogleAnalytics::clientName, operation, std::move(arguments));
}

} // namespace

// The tracker keeps a reference to the client, so it must not outlive it; the shared client lives
// until the program ends.
AnalyticsTracker::AnalyticsTracker(GoogleAnalytics& analytics, std::string name)
    : m_analytics(analytics), m_name(std::move(name)) {}

void AnalyticsTracker::sendEvent(std::string_view category, std::optional<std::string_view> action,
                                 std::optional<std::string_view> label) {
    // Read at send time, so opting out also silences trackers already handed out.
    if (m_analytics.optOut())
        return;
    core::Dictionary event{{"tracker", m_name}, {"category", category}};
    if (action)
        event.set("action", *action);
    if (label)
        event.set("label", *label);
    record("sendEvent", std::move(event));
}

void AnalyticsTracker::sendView(std::string_view screenName) {
    if (m_analytics.optOut())
        return;
    record("sendView", {{"tracker", m_name}, {"screen", screenName}});
}

GoogleAnalytics& GoogleAnalytics::shared() {
    static GoogleAnalytics analytics;
    return analytics;
}

void GoogleAnalytics::setOptOut(bool optOut) {
    m_optOut = optOut;
    // Recorded whatever the value, so the opt-out itself always appears in the record.
    record("setOptOut", {{"optOut", optOut}});
}

void GoogleAnalytics::setDispatchInterval(double seconds) {
    record("setDispatchInterval", {{"seconds", seconds}});
}

void GoogleAnalytics::setTrackUncaughtExceptions(bool track) {
    record("setTrackUncaughtExceptions", {{"track", track}});
}

std::shared_ptr<AnalyticsTracker> GoogleAnalytics::trackerWithName(std::string_view name,
                                                                   std::string_view trackingId) {
    // Each call replaces the default tracker; earlier trackers keep working for whoever holds
    // them.
    m_defaultTracker = std::make_shared<AnalyticsTracker>(*this, std::string(name));
    record("trackerWithName", {{"name", name}, {"trackingId", ServiceRecorder::mask(trackingId)}});
    return m_defaultTracker;
}

// Records nothing, unlike the setters, and leaves trackers held elsewhere alive.
void GoogleAnalytics::reset() {
    m_defaultTracker.reset();
    m_optOut = false;
}

} // namespace services
