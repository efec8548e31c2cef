#pragma once

#include <curl/curl.h>

namespace core {
class DynamicLibrary;
}

namespace net {

// libcurl, opened at run time, so that the program starts without loading it and the twenty-odd libraries it
// pulls in (TLS, Kerberos, LDAP, SSH, ...): a launch opens it on a thread while it prepares, and the first
// exchange waits for it. Holds the functions the transport and the URL parts call.
class CurlLibrary {
public:
    // The process's libcurl, opened and initialised on first use (from any thread; a second caller waits for
    // the first); nullptr when the library or one of its functions is missing.
    static const CurlLibrary* shared();
    // Starts opening it on a thread of its own. Threads started while it loads wait for it: start it after
    // the threads the launch makes meanwhile.
    static void openAhead();

    decltype(&::curl_global_init) globalInit{};
    decltype(&::curl_version_info) versionInfo{};
    decltype(&::curl_free) freeText{};

    decltype(&::curl_easy_init) easyInit{};
    decltype(&::curl_easy_setopt) easySetopt{};
    decltype(&::curl_easy_getinfo) easyGetinfo{};
    decltype(&::curl_easy_perform) easyPerform{};
    decltype(&::curl_easy_cleanup) easyCleanup{};
    decltype(&::curl_slist_append) slistAppend{};
    decltype(&::curl_slist_free_all) slistFreeAll{};

    decltype(&::curl_multi_init) multiInit{};
    decltype(&::curl_multi_cleanup) multiCleanup{};
    decltype(&::curl_multi_add_handle) multiAddHandle{};
    decltype(&::curl_multi_remove_handle) multiRemoveHandle{};
    decltype(&::curl_multi_perform) multiPerform{};
    decltype(&::curl_multi_poll) multiPoll{};
    decltype(&::curl_multi_wakeup) multiWakeup{};
    decltype(&::curl_multi_info_read) multiInfoRead{};

    decltype(&::curl_url) urlNew{};
    decltype(&::curl_url_cleanup) urlCleanup{};
    decltype(&::curl_url_set) urlSet{};
    decltype(&::curl_url_get) urlGet{};

private:
    friend class core::DynamicLibrary;

    CurlLibrary() = default;
    bool open();
};

} // namespace net
