/*
 * Loads libcurl on demand and binds the functions the transport uses. shared() opens it once per
 * process through a function-local static. openAhead() makes that same call on a named thread of
 * its own, so a later shared() finds the library ready or waits for it. open() binds every entry
 * point and runs libcurl's global initialisation. A failed open is logged once and kept as
 * nullptr.
 */
#include "platform/net/CurlLibrary.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Log.h"

#include <pthread.h>
#include <thread>

namespace net {

namespace {

// Joined at the process's end, should it end while the library loads.
std::jthread& opener() {
    static std::jthread thread;
    return thread;
}

} // namespace

const CurlLibrary* CurlLibrary::shared() {
    // The static's initialiser runs once. C++ blocks concurrent callers until it finishes, so a
    // caller racing the openAhead thread waits instead of opening a second time, and a failure is
    // never retried.
    static const CurlLibrary* library = [] {
        auto* opened = core::DynamicLibrary::openOnce<CurlLibrary>();
        if (!opened)
            core::Log::line(
                "net: libcurl.so.4 or one of its functions is missing: no exchange reaches a server");
        return opened;
    }();
    return library;
}

void CurlLibrary::openAhead() {
    // Once a thread has been started this is joinable, so any later call does nothing. That thread
    // is joined only by the jthread's destructor.
    if (opener().joinable())
        return;
    opener() = std::jthread([] {
        pthread_setname_np(pthread_self(), "libcurl");
        shared();
    });
}

bool CurlLibrary::open() {
    core::DynamicLibrary curl("libcurl.so.4");
    // The && chain stops at the first missing symbol and leaves the later pointers empty; open()
    // then returns false.
    bool bound =
        curl.bind("curl_global_init", globalInit) && curl.bind("curl_version_info", versionInfo) &&
        curl.bind("curl_free", freeText) && curl.bind("curl_easy_init", easyInit) &&
        curl.bind("curl_easy_setopt", easySetopt) && curl.bind("curl_easy_getinfo", easyGetinfo) &&
        curl.bind("curl_easy_perform", easyPerform) && curl.bind("curl_easy_cleanup", easyCleanup) &&
        curl.bind("curl_slist_append", slistAppend) && curl.bind("curl_slist_free_all", slistFreeAll) &&
        curl.bind("curl_multi_init", multiInit) && curl.bind("curl_multi_cleanup", multiCleanup) &&
        curl.bind("curl_multi_add_handle", multiAddHandle) &&
        curl.bind("curl_multi_remove_handle", multiRemoveHandle) &&
        curl.bind("curl_multi_perform", multiPerform) && curl.bind("curl_multi_poll", multiPoll) &&
        curl.bind("curl_multi_wakeup", multiWakeup) && curl.bind("curl_multi_info_read", multiInfoRead) &&
        curl.bind("curl_url", urlNew) && curl.bind("curl_url_cleanup", urlCleanup) &&
        curl.bind("curl_url_set", urlSet) && curl.bind("curl_url_get", urlGet);
    // Once per process, before any handle: TLS and the rest of libcurl's shared state.
    return bound && globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace net
