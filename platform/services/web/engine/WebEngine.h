#pragma once

#include <filesystem>
#include <string>
#include <webkit2/webkit2.h>

namespace services {

// The web engine process's engine: WebKitGTK, whose pages run in processes of their own. It draws into
// offscreen windows on the desktop's display, or on a private virtual display when the process has none, and
// runs on GLib's main loop. Cookies and the pages' storage live in the app's data folder ("web"), the
// engine's caches in its cache folder. HTTPS trusts the system's authorities; a loopback host's certificate
// is let through only when net::TlsTrust's added authorities vouch for it.
class WebEngine {
public:
    // The app's folders and screen scale, before the first use.
    static void configure(std::filesystem::path dataFolder, std::filesystem::path cacheFolder, int scale);
    // The engine, set up on first use; null when no display could be had.
    static WebEngine* shared();

    WebKitWebContext* context() const { return m_context; }

    // Lets the certificate through for the engine process when it is a loopback host that the added
    // authorities vouch for; false otherwise.
    bool allowCertificate(GTlsCertificate* certificate, const std::string& host);

private:
    WebEngine() = default;
    bool start();

    WebKitWebContext* m_context{nullptr};
};

} // namespace services
