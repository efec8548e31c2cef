#pragma once

#include "platform/services/social/RenrenClient.h"
#include "platform/services/social/RenrenLoginView.h"
#include "tests/support/FakeTransport.h"

#include <string>

namespace testing_support {

// Renren's login page under the plain-text engine of unit tests: the fake transport answers the page, and
// a sign-in is the redirect that the page's form ends in.
class RenrenLoginPage {
public:
    static void serve(FakeTransport& transport) {
        transport.respond("/oauth/authorize",
                          {200, "<title>人人网</title><form>帐号 密码 授权</form>", {}, {}});
    }

    // The page's redirect with the code (or with the query given); false when no page shows.
    static bool signIn(const std::string& query = "code=c0de") {
        auto view = services::RenrenClient::shared().loginView();
        if (!view)
            return false;
        view->webView()->navigate(services::RenrenClient::redirectURI() + "?" + query,
                                  services::WebNavigationType::FormSubmitted);
        return true;
    }
};

} // namespace testing_support
