/*
 * Helpers the member forms call before sending. Checks run in the order given and only the first
 * failure is alerted. Lengths are counted in code points, and the device token is put into request
 * parameters.
 */
#include "member/FormChecks.h"

#include "server/engine/BRVDataInterface.h"
#include "server/status/BRVStatusUtility.h"
#include "server/status/JRTStringUtility.h"

#include <algorithm>

bool FormChecks::pass(std::initializer_list<FormCheck> checks) {
    // find_if stops at the first failing check, so any later failure stays silent until this one
    // passes.
    auto failing =
        std::find_if(checks.begin(), checks.end(), [](const FormCheck& check) { return check.fails; });
    if (failing == checks.end())
        return true;
    BRVStatusUtility::showAlert("温馨提示", failing->message, {}, failing->button);
    return false;
}

size_t FormChecks::characterCount(std::string_view text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "温馨" is six bytes, two
    // of them lead bytes, so it counts as 2.
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

core::Dictionary FormChecks::withDeviceToken(core::Dictionary parameters) {
    auto deviceToken = safeStringFromObject(BRVDataInterface::commonParam("deviceToken"));
    const std::string* text = deviceToken.text();
    if (text && !text->empty())
        parameters.set("deviceToken", *text);
    return parameters;
}
