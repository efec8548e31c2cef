#pragma once

#include "app/composition/AppClasses.h"
#include "platform/services/analytics/GoogleAnalytics.h"
#include "platform/services/analytics/InMobiAnalytics.h"
#include "platform/services/push/PushRegistry.h"
#include "platform/services/recorder/ServiceRecorder.h"
#include "platform/services/social/RenrenClient.h"
#include "platform/services/social/WeChatClient.h"
#include "tests/support/UiDriver.h"

namespace testing_support {

// What the app's main registers: graphics, the classes layouts name, and the delegate.
inline void prepareAppClasses() {
    UiDriver::prepareUi();
    registerAppClasses();
}

// The analytics and social clients the launch talks to, back to their first state.
inline void resetRecordingServices() {
    services::GoogleAnalytics::shared().reset();
    services::InMobiAnalytics::shared().reset();
    services::WeChatClient::shared().reset();
    services::RenrenClient::shared().reset();
    services::PushRegistry::shared().reset();
    services::ServiceRecorder::shared().clear();
}

} // namespace testing_support
