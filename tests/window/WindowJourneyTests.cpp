#include "platform/graphics/Image.h"
#include "tests/support/ScratchFolder.h"
#include "tests/window/ChildProcess.h"
#include "tests/window/VirtualDisplayTest.h"
#include "tests/window/XdndSource.h"
#include "tools/stand-in/StandInServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::ChildProcess;
using testing_support::readFile;
using testing_support::VirtualDisplayTest;
using namespace std::chrono_literals;

constexpr const char* hashConstant = "Win0123456";
// The app's window is the phone's screen in pixels: 320 x 568 points at scale 2.
constexpr double pixelsPerPoint = 2;
// Generous: the app runs with sanitizers on a shared machine.
constexpr auto screenLimit = 90s;

// One line of the window's views.txt: a view, its frame in window points, what it shows.
struct ShownView {
    int depth{0};
    std::string className;
    double x{0}, y{0}, width{0}, height{0};
    int tag{0};
    std::string text;
    // Hidden itself or inside a hidden view.
    bool hidden{false};

    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
};

// What a secure field shows of a text of that many characters.
std::string bullets(size_t count) {
    std::string shown;
    for (size_t i = 0; i < count; ++i)
        shown += "\u2022";
    return shown;
}

std::vector<ShownView> parseViews(const std::string& text) {
    static const std::regex line(
        R"re(^( *)(\S+) \(([-\d.e+]+),([-\d.e+]+),([-\d.e+]+),([-\d.e+]+)\)(?: tag=(-?\d+))?(?: text="(.*)")?( hidden)?$)re");
    std::vector<ShownView> views;
    std::vector<bool> hiddenAt;
    std::istringstream lines(text);
    for (std::string row; std::getline(lines, row);) {
        std::smatch match;
        if (!std::regex_match(row, match, line))
            continue;
        ShownView view;
        view.depth = static_cast<int>(match[1].length() / 2);
        view.className = match[2];
        view.x = std::stod(match[3]);
        view.y = std::stod(match[4]);
        view.width = std::stod(match[5]);
        view.height = std::stod(match[6]);
        view.tag = match[7].matched ? std::stoi(match[7]) : 0;
        view.text = match[8];
        hiddenAt.resize(static_cast<size_t>(view.depth) + 1);
        view.hidden = match[9].matched || (view.depth > 0 && hiddenAt[static_cast<size_t>(view.depth) - 1]);
        hiddenAt[static_cast<size_t>(view.depth)] = view.hidden;
        views.push_back(view);
    }
    return views;
}

// What the screen shows of a snapshot: its views and picture.
struct Snapshot {
    std::vector<ShownView> views;
    std::string viewsText;
    gfx::Image screen;

    // The first view showing the text whose centre is on the screen.
    std::optional<ShownView> shown(std::string_view text) const {
        for (const auto& view : views) {
            if (!view.hidden && view.text == text && onScreen(view))
                return view;
        }
        return std::nullopt;
    }
    static bool onScreen(const ShownView& view) {
        return view.midX() > 0 && view.midX() < 320 && view.midY() > 0 && view.midY() < 568;
    }
    bool has(std::string_view className) const {
        return std::ranges::any_of(views, [&](auto& view) { return view.className == className; });
    }
    // The views of the tree beneath the overlays (the window's own subviews).
    std::string beneathOverlays() const {
        auto overlays = viewsText.find("\n  AlertLayer ");
        return viewsText.substr(0, overlays);
    }
};

// The app in its SDL window on a virtual X display, against the stand-in (which offers an update that can be
// skipped), driven with real pointer and key events through XTest (xdotool), read through the snapshots the
// window writes on SIGUSR1.
class WindowJourneyTest : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(displayAnswers())
            << "xdotool, which drives the pointer, does not reach the display (it comes "
               "from scripts/install-deps.sh)";
        startStandIn();
        startApp();
    }
    void TearDown() override {
        if (m_app && HasFailure())
            std::cerr << "The app's log:\n"
                      << readFile(folder() / "app.log") << "The display's log:\n"
                      << readFile(folder() / "xvfb.log");
        m_app.reset();
        if (m_standIn)
            m_standIn->stop();
        VirtualDisplayTest::TearDown();
    }

    bool displayAnswers() {
        for (int tries = 0; tries < 50; ++tries) {
            if (ChildProcess::run({"xdotool", "getdisplaygeometry"}).status == 0)
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    void startStandIn() {
        standin::StandInOptions options;
        options.port = 0;
        options.update = "skip";
        options.hashConstant = hashConstant;
        options.demoFolder = std::filesystem::path(BRV_SOURCE_DIR) / "resources/demo";
        // The networks on one HTTPS port, with the app's keys of its settings.
        options.socialPorts = {0};
        options.socialKeys = {"2948617350", "801375264", "9f2c7e41b8d35a06c1e94f7b2d8a063e",
                              "e71b4d9a2c06f83e5b1d7a94c2e60f8b"};
        m_standIn = std::make_unique<standin::StandInServer>(options);
        m_port = m_standIn->start();
        std::ofstream(folder() / "authority.pem") << m_standIn->certificateAuthorityPem();
    }
    void startApp() {
        std::vector<std::string> arguments{BRV_APP_PROGRAM,
                                           "--web-host=127.0.0.1:" + std::to_string(m_port),
                                           std::string("--hash-constant=") + hashConstant,
                                           "--data-dir=" + (folder() / "data").string(),
                                           "--cache-dir=" + (folder() / "cache").string(),
                                           "--snapshot-folder=" + (folder() / "snapshot").string(),
                                           "--trusted-ca-file=" + (folder() / "authority.pem").string()};
        auto social = "127.0.0.1:" + std::to_string(m_standIn->socialPorts().at(0));
        for (const char* host :
             {"sina-weibo-api-host", "sina-weibo-upload-host", "tencent-weibo-open-host", "renren-api-host"})
            arguments.push_back("--" + std::string(host) + "=" + social);
        m_app = std::make_unique<ChildProcess>(arguments, folder() / "app.log");
        auto deadline = std::chrono::steady_clock::now() + screenLimit;
        ChildProcess::Result found;
        while (m_window.empty() && m_app->isRunning() && std::chrono::steady_clock::now() < deadline) {
            found = ChildProcess::run({"xdotool", "search", "--name", "^Phone$"});
            std::istringstream(found.output) >> m_window;
            std::this_thread::sleep_for(200ms);
        }
        ASSERT_FALSE(m_window.empty())
            << "the app's window did not open: " << found.status << " " << found.output
            << ChildProcess::run({"xdotool", "search", "--name", "."}).output;
    }

    // The window writes its snapshot whole on SIGUSR1.
    Snapshot snapshot() {
        auto written = folder() / "snapshot";
        std::filesystem::remove(written / "views.txt");
        ::kill(m_app->pid(), SIGUSR1);
        for (int tries = 0; tries < 100 && !std::filesystem::exists(written / "views.txt"); ++tries)
            std::this_thread::sleep_for(50ms);
        Snapshot taken;
        taken.viewsText = readFile(written / "views.txt");
        taken.views = parseViews(taken.viewsText);
        taken.screen = gfx::Image::decode(readFile(written / "screen.png"));
        return taken;
    }
    // Snapshots until one shows what is asked for.
    std::optional<Snapshot> waitFor(const std::function<bool(const Snapshot&)>& shows) {
        auto deadline = std::chrono::steady_clock::now() + screenLimit;
        while (std::chrono::steady_clock::now() < deadline && m_app->isRunning()) {
            auto taken = snapshot();
            if (shows(taken))
                return taken;
            std::this_thread::sleep_for(300ms);
        }
        return std::nullopt;
    }
    std::optional<Snapshot> waitForText(std::string_view text) {
        return waitFor([&](const Snapshot& taken) { return taken.shown(text).has_value(); });
    }

    std::vector<std::string> at(double x, double y) const {
        return {"mousemove", "--window", m_window, std::to_string(static_cast<int>(x * pixelsPerPoint)),
                std::to_string(static_cast<int>(y * pixelsPerPoint))};
    }
    void xdotool(std::vector<std::string> commands) {
        commands.insert(commands.begin(), "xdotool");
        auto result = ChildProcess::run(commands);
        ASSERT_EQ(result.status, 0) << result.output;
    }
    void tap(double x, double y) {
        auto commands = at(x, y);
        commands.insert(commands.end(), {"click", "1"});
        xdotool(commands);
    }
    void tap(const ShownView& view) { tap(view.midX(), view.midY()); }
    // A finger put down, moved in steps and lifted.
    void drag(double fromX, double fromY, double toX, double toY) {
        auto commands = at(fromX, fromY);
        commands.insert(commands.end(), {"mousedown", "1"});
        for (int step = 1; step <= 10; ++step) {
            double part = step / 10.0;
            auto move = at(fromX + (toX - fromX) * part, fromY + (toY - fromY) * part);
            commands.insert(commands.end(), {"sleep", "0.04"});
            commands.insert(commands.end(), move.begin(), move.end());
        }
        commands.insert(commands.end(), {"sleep", "0.1", "mouseup", "1"});
        xdotool(commands);
    }
    void keys(std::vector<std::string> names) {
        names.insert(names.begin(), "key");
        xdotool(names);
    }
    void type(const std::string& text) { xdotool({"type", "--delay", "40", text}); }

    // Swipes to the last introduction page and takes the pages away with its button.
    void leaveIntroduction() {
        for (int page = 0; page < 3; ++page) {
            drag(280, 300, 40, 300);
            std::this_thread::sleep_for(800ms);
        }
        auto lastPage = waitForText("开始体验");
        ASSERT_TRUE(lastPage) << "the pages did not turn";
        tap(*lastPage->shown("开始体验"));
    }

    // Past the update alert and the introduction, the bar's menu button opens the menu; its login entry the
    // login screen.
    void openLoginScreen(Snapshot& login) {
        auto updating = waitForText("暂不升级");
        ASSERT_TRUE(updating) << "no update alert";
        tap(*updating->shown("暂不升级"));
        ASSERT_TRUE(waitFor([](const Snapshot& taken) { return !taken.has("AlertLayer"); }));
        leaveIntroduction();
        ASSERT_TRUE(waitFor([](const Snapshot& taken) {
            return !taken.shown("开始体验") && std::ranges::any_of(taken.views, [](auto& view) {
                return view.tag >= 10000 && !view.hidden;
            });
        })) << "home did not fill";
        tap(22, 42);
        std::this_thread::sleep_for(1s);
        auto menu = waitForText("登录");
        ASSERT_TRUE(menu) << "no menu";
        tap(*menu->shown("登录"));
        ASSERT_TRUE(waitForText("Email或手机号码")) << "no login screen";
        std::this_thread::sleep_for(1s);
        login = snapshot();
        ASSERT_TRUE(login.shown("Email或手机号码") && login.shown("密码")) << login.viewsText;
    }

    standin::StandInServer& standIn() { return *m_standIn; }

    std::unique_ptr<ChildProcess> m_app;
    std::string m_window;

private:
    std::unique_ptr<standin::StandInServer> m_standIn;
    int m_port{0};
};

TEST_F(WindowJourneyTest, ThePointerAnswersAlertsAndTheKeyboardEditsTheSearchField) {
    // The update alert, over the first introduction page: a swipe and a tap beside the panel reach nothing.
    auto updating = waitForText("暂不升级");
    ASSERT_TRUE(updating) << "no update alert";
    drag(280, 300, 40, 300);
    tap(10, 300);
    auto after = snapshot();
    EXPECT_EQ(after.beneathOverlays(), updating->beneathOverlays()) << "the screen beneath got the touches";
    ASSERT_TRUE(after.shown("暂不升级"));
    tap(*after.shown("暂不升级"));
    auto answered = waitFor([](const Snapshot& taken) { return !taken.has("AlertLayer"); });
    ASSERT_TRUE(answered) << "the alert stayed";

    // With the alert gone, swipes turn the introduction pages; their last one's button takes them away.
    leaveIntroduction();

    // A like on the front look of home: "收藏成功", dismissed by its button.
    auto home = waitFor([](const Snapshot& taken) {
        return !taken.shown("开始体验") &&
               std::ranges::any_of(taken.views, [](auto& view) { return view.tag >= 10000 && !view.hidden; });
    });
    ASSERT_TRUE(home) << "home did not fill";
    // The front look's like button: hit tests take the last of the carousel's items first.
    std::optional<ShownView> like;
    for (const auto& view : home->views) {
        if (view.className == "Button" && view.tag >= 10000 && !view.hidden && Snapshot::onScreen(view))
            like = view;
    }
    ASSERT_TRUE(like);
    tap(*like);
    auto liked = waitForText("收藏成功");
    ASSERT_TRUE(liked) << "no answer to the like";
    ASSERT_TRUE(liked->shown("确定"));
    tap(*liked->shown("确定"));
    ASSERT_TRUE(waitFor([](const Snapshot& taken) { return !taken.has("AlertLayer"); }))
        << "the alert stayed";

    // The search field, typed into with a correction in the middle of the word and a word pasted back.
    tap(298, 42);
    auto search = waitForText("请输入关键字");
    ASSERT_TRUE(search) << "no search screen";
    tap(*search->shown("请输入关键字"));
    xdotool({"windowfocus", "--sync", m_window});
    type("lip");
    keys({"ctrl+a", "ctrl+x"});
    type("mkeup");
    keys({"Left", "Left", "Left", "Left"});
    type("a");
    keys({"End"});
    type(" ");
    keys({"ctrl+v"});
    auto typed = waitFor([](const Snapshot& taken) {
        return std::ranges::any_of(taken.views, [](auto& view) {
            return view.className == "TextField" && view.text == "makeup lip";
        });
    });
    ASSERT_TRUE(typed) << "the field shows something else:\n" << snapshot().viewsText;
    EXPECT_TRUE(typed->has("KeyboardView"));
    ASSERT_EQ(typed->screen.width(), 640);
    ASSERT_EQ(typed->screen.height(), 1136);
    EXPECT_NE(typed->screen.pixelAt(320, 2) & 0xFFFFFF00u, 0u) << "the status bar is no black band";
    EXPECT_TRUE(m_app->isRunning());
}

TEST_F(WindowJourneyTest, ACodeCardDroppedOntoTheScanScreenOpensItsProduct) {
    auto updating = waitForText("暂不升级");
    ASSERT_TRUE(updating) << "no update alert";
    tap(*updating->shown("暂不升级"));
    ASSERT_TRUE(waitFor([](const Snapshot& taken) { return !taken.has("AlertLayer"); }))
        << "the alert stayed";
    leaveIntroduction();

    // The menu's scan entry opens the scan screen.
    ASSERT_TRUE(waitFor([](const Snapshot& taken) { return !taken.shown("开始体验"); }));
    tap(22, 42);
    auto menu = waitForText("扫一扫");
    ASSERT_TRUE(menu) << "no menu";
    // The menu slides fully open first.
    std::this_thread::sleep_for(1s);
    tap(*menu->shown("扫一扫"));
    ASSERT_TRUE(waitFor([](const Snapshot& taken) { return taken.has("BarcodeReaderView"); }))
        << "no scan screen";

    // The card of a product dropped onto the camera area, as from a file manager: its product screen.
    testing_support::XdndSource source;
    ASSERT_TRUE(source.isOpen());
    std::string why;
    auto card = std::filesystem::path(BRV_SOURCE_DIR) / "resources/demo/barcodes/6901234501049.png";
    ASSERT_TRUE(source.drop(std::stoul(m_window), static_cast<int>(160 * pixelsPerPoint),
                            static_cast<int>(300 * pixelsPerPoint), card, why))
        << why;
    auto product = waitForText("丝柔定妆蜜粉");
    ASSERT_TRUE(product) << "the dropped code did not open its product:\n" << snapshot().viewsText;
    EXPECT_TRUE(product->shown("评论"));
}

TEST_F(WindowJourneyTest, AMemberLogsInWithThePointerAndTheKeys) {
    const std::string password = "Lipstick2024";
    ASSERT_TRUE(
        standIn().state().members.registerMember("lin@example.com", password, "琳琳", "13912345678").member);
    Snapshot login;
    ASSERT_NO_FATAL_FAILURE(openLoginScreen(login));

    // The address typed with a correction, the password into the secure field, then the login button.
    tap(*login.shown("Email或手机号码"));
    xdotool({"windowfocus", "--sync", m_window});
    type("lin@example.con");
    keys({"BackSpace"});
    type("m");
    tap(*login.shown("密码"));
    type(password);
    auto typed = waitFor([&](const Snapshot& taken) {
        return taken.shown("lin@example.com") && taken.shown(bullets(password.size()));
    });
    ASSERT_TRUE(typed) << "the fields show something else:\n" << snapshot().viewsText;
    EXPECT_EQ(typed->viewsText.find(password), std::string::npos) << "the password shows";
    std::optional<ShownView> button;
    for (const auto& view : typed->views) {
        if (view.className == "Button" && view.text == "登录" && view.width == 240)
            button = view;
    }
    ASSERT_TRUE(button);
    tap(*button);

    // The member is signed in: the menu opens with the nickname.
    ASSERT_TRUE(waitForText("琳琳")) << "the menu shows no member:\n" << snapshot().viewsText;
    EXPECT_TRUE(m_app->isRunning());
}

// The Sina sign-in page, drawn by the web engine into the window: its fields tapped and typed into, its
// 授权 button tapped, with the pointer and the keys.
TEST_F(WindowJourneyTest, AMemberSignsInWithSinaOnItsPageWithThePointerAndTheKeys) {
    Snapshot login;
    ASSERT_NO_FATAL_FAILURE(openLoginScreen(login));
    auto sina = std::ranges::find_if(login.views, [](auto& view) {
        return view.className == "Button" && view.tag == 1 && !view.hidden && Snapshot::onScreen(view);
    });
    ASSERT_NE(sina, login.views.end()) << login.viewsText;
    tap(*sina);

    // The page is drawn once its orange 授权 button shows, 310 points down the web view.
    std::optional<ShownView> web;
    auto drawn = waitFor([&](const Snapshot& taken) {
        auto found =
            std::ranges::find_if(taken.views, [](auto& view) { return view.className == "WebView"; });
        if (found == taken.views.end() || taken.screen.isEmpty())
            return false;
        web = *found;
        auto pixel = taken.screen.pixelAt(static_cast<int>(found->midX() * pixelsPerPoint),
                                          static_cast<int>((found->y + 310) * pixelsPerPoint));
        return (pixel >> 24) > 0xD0 && ((pixel >> 16) & 0xFF) > 0x60 && ((pixel >> 16) & 0xFF) < 0xA0 &&
               ((pixel >> 8) & 0xFF) < 0x40;
    });
    ASSERT_TRUE(drawn) << "no sign-in page was drawn:\n" << snapshot().viewsText;
    tap(web->midX(), web->y + 168);
    xdotool({"windowfocus", "--sync", m_window});
    type("xiaoya_makeup");
    tap(web->midX(), web->y + 244);
    type("meizhuang");
    tap(web->midX(), web->y + 310);

    // The member is signed in with the network's profile: the menu opens with its name.
    ASSERT_TRUE(waitForText("小雅爱化妆")) << "the menu shows no member:\n" << snapshot().viewsText;
    EXPECT_TRUE(m_app->isRunning());
}

} // namespace
