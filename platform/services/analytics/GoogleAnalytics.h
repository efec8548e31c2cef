#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class GoogleAnalytics;

// A named tracker of the analytics client; it sends events and screen views while the client is not
// opted out.
class AnalyticsTracker {
public:
    AnalyticsTracker(GoogleAnalytics& analytics, std::string name);

    const std::string& name() const { return m_name; }

    // An event with no value; a missing action or label is left out.
    void sendEvent(std::string_view category, std::optional<std::string_view> action,
                   std::optional<std::string_view> label);
    void sendView(std::string_view screenName);

private:
    GoogleAnalytics& m_analytics;
    std::string m_name;
};

// Local stand-in of the Google Analytics client: records what it is sent (ServiceRecorder, client
// "GoogleAnalytics"). The tracking identifier is recorded masked.
class GoogleAnalytics {
public:
    static constexpr std::string_view clientName = "GoogleAnalytics";

    static GoogleAnalytics& shared();

    void setOptOut(bool optOut);
    bool optOut() const { return m_optOut; }
    void setDispatchInterval(double seconds);
    void setTrackUncaughtExceptions(bool track);

    // Makes the named tracker, which becomes the default tracker.
    std::shared_ptr<AnalyticsTracker> trackerWithName(std::string_view name, std::string_view trackingId);
    // Nothing until a tracker is made.
    std::shared_ptr<AnalyticsTracker> defaultTracker() const { return m_defaultTracker; }

    // Drops the tracker and the options (tests).
    void reset();

private:
    std::shared_ptr<AnalyticsTracker> m_defaultTracker;
    bool m_optOut{false};
};

} // namespace services
