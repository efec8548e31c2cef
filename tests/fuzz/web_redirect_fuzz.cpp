// The web view of the SNS sign-in, its redirects and the token fragment of the redirect address. The
// input's lines are addresses: the page links to the first (first byte even: Sina Weibo's view, odd:
// Tencent Weibo's), every load is redirected to the next line, and the last load gets the page text.
#include "member/SinaWeiboAuthorizeView.h"
#include "member/TencentWeiboAuthorizeView.h"
#include "platform/core/MainLoop.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/web/TextPage.h"
#include "platform/services/web/WebView.h"
#include "platform/ui/Window.h"
#include "tests/fuzz/FuzzSupport.h"

#include <deque>

namespace {

// Answers every exchange with a redirect to the next address, and the last one with the page.
class RedirectingTransport final : public net::Transport {
public:
    std::deque<std::string> hops;
    std::string page;

    void begin(net::TransferId, net::TransferOrder order, Completion done) override { done(perform(order)); }
    void abort(net::TransferId) override {}
    net::TransferResult perform(const net::TransferOrder&) override {
        net::TransferResult result;
        if (hops.empty()) {
            result.statusCode = 200;
            result.body = page;
            return result;
        }
        result.statusCode = 302;
        result.redirectURL = hops.front();
        hops.pop_front();
        return result;
    }
};

struct SinaDelegate : SinaWeiboAuthorizeViewDelegate {};
struct TencentDelegate : TencentWeiboAuthorizeViewDelegate {
    void authorizeTencentDidLoginView(TencentWeiboAuthorizeView&) override {}
    void authorizeView(TencentWeiboAuthorizeView&, const core::Dictionary&) override {}
    void authorizeViewDidCancel(TencentWeiboAuthorizeView&) override {}
};

std::shared_ptr<RedirectingTransport> transport;
std::shared_ptr<ui::Window> window;

std::shared_ptr<WeiboAuthorizeView> makeView(bool isSina) {
    static auto sina = std::make_shared<SinaDelegate>();
    static auto tencent = std::make_shared<TencentDelegate>();
    if (isSina)
        return SinaWeiboAuthorizeView::create(std::nullopt, sina);
    return TencentWeiboAuthorizeView::create(std::nullopt, tencent);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    fuzzing::prepareUi();
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Virtual);
    core::Settings::set("webHost", "school.example.com");
    transport = std::make_shared<RedirectingTransport>();
    net::HttpRequest::setTransport(transport);
    services::WebView::setPageFactory(services::TextPage::factory());
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    core::SecureStore::setCurrent(std::make_shared<core::MemorySecureStore>());
    auto [link, rest] = fuzzing::splitAt(fuzzing::textOf(data + 1, size - 1), '\n');
    transport->hops.clear();
    while (!rest.empty()) {
        auto [hop, more] = fuzzing::splitAt(rest, '\n');
        transport->hops.emplace_back(hop);
        rest = more;
    }
    transport->page = std::string(link);

    auto view = makeView(data[0] % 2 == 0);
    view->show();
    view->webView()->navigate(std::string(link), services::WebNavigationType::LinkClicked);
    core::MainLoop::main().runUntilIdle();
    view->hide();
    core::MainLoop::main().runUntilIdle();
    return 0;
}
