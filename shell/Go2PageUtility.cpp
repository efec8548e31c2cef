#include "shell/Go2PageUtility.h"

#include "platform/services/Browser.h"
#include "server/status/JRTStringUtility.h"

void Go2PageUtility::go2WebsiteWithURLStr(const core::Value& urlStr) {
    auto safe = safeStringFromObject(urlStr);
    auto const* text = safe.text();
    if (!text || text->empty())
        return;
    services::Browser::open(*text);
}
