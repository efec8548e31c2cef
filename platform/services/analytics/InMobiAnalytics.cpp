/*
 * Forwards each analytics call to the ServiceRecorder as an operation of the InMobi client, with
 * its arguments in a dictionary. The shared instance keeps only one piece of state, the session
 * flag, which startSession, endSession and reset set.
 */
#include "platform/services/analytics/InMobiAnalytics.h"

#include "platform/services/recorder/ServiceRecorder.h"

namespace services {

namespace {

// The arguments default to an empty dictionary, so calls such as startSession record the operation
// name alone.
void record(std::string_view operation, core::Dictionary arguments = {}) {
    ServiceRecorder::shared().record(InMobiAnalytics::clientName, operation, std::move(arguments));
}

} // namespace

InMobiAnalytics& InMobiAnalytics::shared() {
    static InMobiAnalytics analytics;
    return analytics;
}

void InMobiAnalytics::setLogLevel(int level) {
    record("setLogLevel", {{"level", level}});
}

void InMobiAnalytics::initialize(std::string_view appId) {
    record("initialize", {{"appId", ServiceRecorder::mask(appId)}});
}

void InMobiAnalytics::startSession() {
    m_inSession = true;
    record("startSession");
}

void InMobiAnalytics::endSession() {
    m_inSession = false;
    record("endSession");
}

void InMobiAnalytics::beginSection(std::string_view name) {
    record("beginSection", {{"name", name}});
}

void InMobiAnalytics::endSection(std::string_view name) {
    record("endSection", {{"name", name}});
}

void InMobiAnalytics::tagEvent(std::optional<std::string_view> name, core::Dictionary parameters) {
    core::Dictionary event;
    // With no name the event dictionary gets no "name" key at all, only "parameters".
    if (name)
        event.set("name", *name);
    event.set("parameters", std::move(parameters));
    record("tagEvent", std::move(event));
}

void InMobiAnalytics::reset() {
    // Clears the flag without recording anything, unlike endSession.
    m_inSession = false;
}

} // namespace services
