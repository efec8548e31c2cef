/*
 * Builds the anonymous token request: the device GUID (empty when absent), its hash, and "High"
 * density only for a mode exactly 640 pixels wide.
 */
#include "app/composition/TokenRequest.h"

#include "platform/ui/Screen.h"
#include "server/status/BRVStatusUtility.h"

core::Dictionary tokenRequestParameters() {
    auto guid = BRVStatusUtility::getDeviceGUID().value_or("");
    auto mode = ui::Screen::currentMode();
    bool highDensity = mode && mode->width == 640;
    return {{"deviceGUID", guid},
            {"hashCode", BRVStatusUtility::OneAtATimeHashByGUID(guid)},
            {"imageDensity", highDensity ? "High" : "Medium"}};
}
