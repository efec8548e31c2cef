/*
 * Sets up the search screens for tests. It resets user defaults, puts an in-memory secure store
 * and a fake transport in place, sets the web host and a token parameter, and shows a plain home
 * screen to push onto. TearDown removes the transport and token and resets defaults before the
 * shell teardown. queriesTo and queryOf turn the transport's request log into maps of query
 * fields, so tests can check what was asked and in what order.
 */
#pragma once

#include "looks/LooksClasses.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/HttpRequest.h"
#include "server/engine/BRVDataInterface.h"
#include "server/status/ShellLinks.h"
#include "tests/shell/ShellScreenFixture.h"
#include "tests/support/ActionFixture.h"
#include "tests/support/RecordingShellLinks.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace looks_testing {

// The search screens in the app's stack, their requests answered by the scripted transport.
class SearchTest : public shell_testing::ShellScreenTest {
protected:
    void SetUp() override {
        ShellScreenTest::SetUp();
        registerLooksClasses();
        core::UserDefaults::standard().reset();
        core::SecureStore::setCurrent(std::make_shared<core::MemorySecureStore>());
        core::Settings::set("webHost", "api.school.test");
        // The transport goes in before the home screen is shown, so every request a screen sends
        // from here is scripted and logged.
        transport = testing_support::FakeTransport::install();
        BRVDataInterface::setCommonParam("token", "t0k");
        show(std::make_shared<shell_testing::PlainScreen>("home"));
    }
    void TearDown() override {
        testing_support::FakeTransport::uninstall();
        // An empty value clears the token so it does not carry into the next test.
        BRVDataInterface::setCommonParam("token", core::Value());
        core::UserDefaults::standard().reset();
        ShellScreenTest::TearDown();
    }

    // The query of every request whose path holds the text, in order.
    std::vector<std::map<std::string, std::string>> queriesTo(const std::string& path) const {
        std::vector<std::map<std::string, std::string>> queries;
        for (auto& request : transport->requests()) {
            if (request.url.find(path) != std::string::npos)
                queries.push_back(queryOf(request.url));
        }
        return queries;
    }

    static std::map<std::string, std::string> queryOf(const std::string& url) {
        std::map<std::string, std::string> fields;
        auto start = url.find('?');
        if (start == std::string::npos)
            return fields;
        std::string query = url.substr(start + 1);
        size_t at = 0;
        // Splits on & and then on the first =: "a=1&b" gives a as 1 and b as empty. A later
        // duplicate key overwrites an earlier one, and a URL ending in ? yields one entry with an
        // empty key.
        while (at <= query.size()) {
            auto end = query.find('&', at);
            if (end == std::string::npos)
                end = query.size();
            auto pair = query.substr(at, end - at);
            auto equals = pair.find('=');
            fields[pair.substr(0, equals)] = equals == std::string::npos ? "" : pair.substr(equals + 1);
            at = end + 1;
        }
        return fields;
    }

    std::shared_ptr<ui::ViewController> topScreen() const { return navigation->topViewController(); }

    // Holds the transport installed in SetUp; tests script its replies and read its request log.
    std::shared_ptr<testing_support::FakeTransport> transport;
};

// The first view of the class in the tree, the root included, depth first; none when there is none.
template <typename ViewClass>
std::shared_ptr<ViewClass> firstViewOf(const std::shared_ptr<ui::View>& root) {
    // Pre-order search: the root is tested before its subviews, and the first match down the
    // leftmost branch is returned.
    if (!root)
        return nullptr;
    if (auto found = std::dynamic_pointer_cast<ViewClass>(root))
        return found;
    for (const auto& subview : root->subviews()) {
        if (auto found = firstViewOf<ViewClass>(subview))
            return found;
    }
    return nullptr;
}

// A look list element.
inline std::string lookJSON(int id, const std::string& title = "妆", int likes = 0) {
    // Example: lookJSON(7, title, 70) gives ID 7, image path ~/media/7.jpg and Likes 70, with the
    // title inserted as given.
    return R"({"ID":)" + std::to_string(id) + R"(,"Title":")" + title + R"(","ImageUrl":"~/media/)" +
           std::to_string(id) + R"(.jpg","Likes":)" + std::to_string(likes) + "}";
}

} // namespace looks_testing
