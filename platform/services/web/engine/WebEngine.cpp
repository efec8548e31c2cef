#include "platform/services/web/engine/WebEngine.h"

#include "platform/core/Log.h"
#include "platform/services/display/VirtualDisplay.h"
#include "platform/services/trust/AddedTrust.h"

#include <cstdlib>
#include <gtk/gtk.h>
#include <optional>

namespace services {

namespace {

struct Setup {
    std::filesystem::path data;
    std::filesystem::path cache;
    int scale{1};
};

Setup& setup() {
    static Setup values;
    return values;
}

bool hasDisplay() {
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// An environment variable set for the life of the scope, then put back as it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedVariable() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The desktop's display, else a private virtual one at the screen's scale. GTK gets no GL: our windows
// are offscreen and drawn in memory, and GL would load Mesa (and its LLVM) into the engine process, some 50
// MB.
bool openDisplay() {
    ::setenv("GDK_GL", "disable", 0);
    if (!hasDisplay()) {
        auto name = VirtualDisplay::shared().name();
        if (name.empty())
            return false;
        ::setenv("DISPLAY", name.c_str(), 1);
        ::setenv("GDK_SCALE", std::to_string(setup().scale).c_str(), 1);
        gdk_set_allowed_backends("x11");
    }
    return gtk_init_check(nullptr, nullptr);
}

bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

// The certificate and its issuers, leaf first, as PEM text.
std::string chainPem(GTlsCertificate* certificate) {
    std::string pem;
    for (auto* link = certificate; link; link = g_tls_certificate_get_issuer(link)) {
        gchar* text = nullptr;
        g_object_get(link, "certificate-pem", &text, nullptr);
        if (text)
            pem += text;
        g_free(text);
    }
    return pem;
}

} // namespace

void WebEngine::configure(std::filesystem::path dataFolder, std::filesystem::path cacheFolder, int scale) {
    setup() = {std::move(dataFolder), std::move(cacheFolder), scale};
}

WebEngine* WebEngine::shared() {
    static WebEngine* engine = [] {
        auto* made = new WebEngine;
        if (made->start())
            return made;
        core::Log::line("web view: no web engine (WebKitGTK) or no display for it; pages stay blank");
        delete made;
        return static_cast<WebEngine*>(nullptr);
    }();
    return engine;
}

bool WebEngine::start() {
    if (!openDisplay())
        return false;
    auto data = setup().data / "web";
    auto cache = setup().cache / "web";
    auto* manager = webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                                    "base-cache-directory", cache.c_str(), nullptr);
    webkit_website_data_manager_set_tls_errors_policy(manager, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                                 (data / "cookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    {
        // The context looks for EGL once, for its pages' buffers; without it the pages' processes hand
        // their pixels over in shared memory, which is all an offscreen window needs, and the engine process
        // loads no Mesa. The pages' processes, started later, keep EGL: they cannot run without it.
        ScopedVariable noEgl("__EGL_VENDOR_LIBRARY_FILENAMES", "/dev/null");
        m_context = webkit_web_context_new_with_website_data_manager(manager);
    }
    g_object_unref(manager);
    webkit_web_context_set_cache_model(m_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    return true;
}

bool WebEngine::allowCertificate(GTlsCertificate* certificate, const std::string& host) {
    if (!certificate || !isLoopback(host) || !AddedTrust::vouchesFor(chainPem(certificate), host))
        return false;
    webkit_web_context_allow_tls_certificate_for_host(m_context, certificate, host.c_str());
    return true;
}

} // namespace services
