#pragma once

#include "platform/core/Object.h"
#include "server/engine/JRTHttpEngine.h"

#include <memory>
#include <mutex>
#include <string>

// The process-wide owner of the HTTP engine.
class BRVDataWorld : public core::Object {
public:
    static std::shared_ptr<BRVDataWorld> shareData();

    // The User-Agent of the web API's requests.
    static constexpr const char* userAgent = "iphone";

    // Made on first use, with the header User-Agent and a 15-second time-out.
    std::shared_ptr<JRTHttpEngine> httpEngineBRV();

    // The scheme of the web API's URLs ("http" unless the settings say otherwise).
    std::string urlScheme() const;
    void setUrlScheme(std::string scheme);

private:
    BRVDataWorld() = default;

    mutable std::mutex m_mutex;
    std::shared_ptr<JRTHttpEngine> m_httpEngine_brv;
    std::string m_urlScheme{"http"};
};
