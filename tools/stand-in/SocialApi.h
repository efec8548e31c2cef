#pragma once

#include "tools/stand-in/ServiceState.h"

#include <httplib.h>

namespace standin {

// The social networks as the app meets them, for the demo: the sign-in pages of the demo accounts (Sina
// Weibo's and Tencent Weibo's go on to the app's redirect address with a token in the fragment, Renren's to
// its own page with a code for its token call), the weibos' profiles and picture posts, Renren's token and
// user record, and the accounts' avatars.
// Checks what a real network would: the app's keys, the registered redirect address, the tokens.
class SocialApi {
public:
    SocialApi() = delete;

    // On an HTTPS server of the stand-in: every network's paths (they do not overlap).
    static void install(httplib::Server& server, ServiceState& state);
    // On the web API's server: "/stand-in/posts", the page of the posts received, and their pictures.
    static void installPostsPage(httplib::Server& server, ServiceState& state);
};

} // namespace standin
