#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// What WeChat reports back when it opens the app again.
struct WeChatResponse {
    enum class Kind { SendMessage, Authorization, Other };
    Kind kind{Kind::Other};
    int errorCode{0};
};

class WeChatDelegate {
public:
    virtual ~WeChatDelegate() = default;
    virtual void onResponse(const WeChatResponse& response) = 0;
};

// A web-page message to a chat (scene 0) or to Moments (scene 1).
struct WeChatMessageRequest {
    std::string title;
    std::string description;
    std::vector<uint8_t> thumbnailData;
    std::string webpageUrl;
    bool textMode{false};
    int scene{0};
};

// Local stand-in of the WeChat app-to-app client: records what it is sent (ServiceRecorder, client
// "WeChat"), the app identifier masked. WeChat answers by opening "<app id>://<kind>?errCode=<n>",
// kind "sendmessage" or "oauth" (responseURL() builds one).
class WeChatClient {
public:
    static constexpr std::string_view clientName = "WeChat";

    static WeChatClient& shared();

    bool registerApp(std::string_view appId);
    // Takes a URL of the registered app's scheme and reports its response to the delegate at once.
    bool handleOpenURL(std::string_view url, WeChatDelegate& delegate);

    // Installed unless set otherwise (tests).
    bool isInstalled() const { return m_installed; }
    void setInstalled(bool installed) { m_installed = installed; }
    // Accepted when the app is registered and WeChat installed.
    bool sendRequest(const WeChatMessageRequest& request);

    std::string responseURL(WeChatResponse response) const;

    // Forgets the registration and installs WeChat again (tests).
    void reset();

private:
    static WeChatResponse parseResponse(std::string_view rest);

    std::string m_appId;
    bool m_installed{true};
};

} // namespace services
