#pragma once

#include "app/composition/AppClasses.h"
#include "platform/services/GoogleAnalytics.h"
#include "platform/services/InMobiAnalytics.h"
#include "platform/services/PushRegistry.h"
#include "platform/services/RenrenClient.h"
#include "platform/services/ServiceRecorder.h"
#include "platform/services/WeChatClient.h"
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
