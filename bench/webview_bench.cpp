// The networks' sign-in pages: from a tap on a network's button on the login screen to its page drawn (the
// page's orange 授权 button on the screen), the first time, when the web engine starts (its processes, and
// its virtual display when there is none), and again once the page was closed. The app runs headless in
// this process against the stand-in. No goal: figures for the web engine's cost.
#include "bench/BenchApp.h"
#include "bench/BenchSupport.h"
#include "platform/services/web/WebView.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

struct Network {
    const char* name;
    const char* button;
    // Closes the page again.
    const char* close;
};

// The login screen's social buttons, and the close button of the weibos' views or Renren's 取消.
constexpr Network networks[] = {{"Sina Weibo", "tap 80 425\n", "tap 16 36\n"},
                                {"Sina Weibo", "tap 80 425\n", "tap 16 36\n"},
                                {"Tencent Weibo", "tap 160 425\n", "tap 16 36\n"},
                                {"Renren", "tap 240 425\n", "tap \"取消\"\n"},
                                {"Renren", "tap 240 425\n", "tap \"取消\"\n"}};
// Where the stand-in's page draws its 授权 button, in the page's points.
constexpr double buttonY = 310;
constexpr double pageSeconds = 60;

std::shared_ptr<services::WebView> shownWebView(ui::View& view) {
    for (const auto& child : view.subviews()) {
        if (child->isHidden())
            continue;
        if (auto page = std::dynamic_pointer_cast<services::WebView>(child))
            return page;
        if (auto page = shownWebView(*child))
            return page;
    }
    return nullptr;
}

// Whether the screen shows the page's orange button.
bool pageDrawn(host::HeadlessHost& host) {
    auto page = shownWebView(host.window());
    if (!page)
        return false;
    auto point = page->convertPointTo({page->bounds().width() / 2, buttonY}, nullptr);
    const auto& frame = host.drawFrame();
    double scale = static_cast<double>(frame.pixelWidth()) / host.window().bounds().width();
    auto pixel = frame.image().pixelAt(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
    int red = static_cast<int>(pixel >> 24), green = static_cast<int>((pixel >> 16) & 0xFF),
        blue = static_cast<int>((pixel >> 8) & 0xFF);
    return red > 0xD0 && green > 0x60 && green < 0xA0 && blue < 0x40;
}

} // namespace

int main() {
    bench::StandIn standIn;
    if (standIn.port() <= 0) {
        std::printf("web view bench: the stand-in web service did not start\n");
        return 1;
    }
    bench::ScratchFolder folder("webview-bench");
    bench::BenchApp app(standIn.port(), folder.path(), standIn.socialArguments());
    app.run("tap 22 42\nwait 1\ntap \"登录\"\nwait 1\n");
    if (!app.runs()) {
        std::printf("web view bench: the login screen did not open\n");
        return 1;
    }
    std::printf("from a tap on the login screen's network button to its sign-in page drawn:\n");
    bool passed = true;
    for (const auto& network : networks) {
        auto start = Clock::now();
        app.run(network.button);
        bool drawn = app.host().waitUntil([&] { return pageDrawn(app.host()); }, pageSeconds);
        double milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!drawn) {
            std::printf("  %-14s no page within %.0f s\n", network.name, pageSeconds);
            passed = false;
        } else {
            std::printf("  %-14s %7.0f ms\n", network.name, milliseconds);
        }
        app.run(network.close);
        app.run("wait 1\n");
    }
    return passed && app.runs() ? 0 : 1;
}
