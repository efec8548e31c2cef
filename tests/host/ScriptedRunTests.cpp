/*
 * Runs parsed scripts against a sample screen through the HostTest fixture's host->run and checks
 * what they did. The checks cover presses counted by the screen, text in its fields, touch points
 * recorded by views, screenshots written to the folder, and alerts, file drops and web pages that
 * steps are blocked by or wait for. A step that fails throws host::ScriptError carrying its script
 * line. Waits advance loop().uptime() by their seconds. The last two tests go through host::run
 * with RunOptions, which runs headless and reports through core::Log's sink, so they capture log
 * lines and then clear the sink.
 */
#include "platform/core/Log.h"
#include "platform/graphics/Image.h"
#include "platform/host/Run.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/web/WebView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/FileDrops.h"
#include "tests/host/HostFixture.h"
#include "tests/support/TestServer.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using testing_support::HostTest;

std::filesystem::path tourScript() {
    // BRV_SOURCE_DIR locates the source tree, so the sample tour is found whatever the working
    // directory.
    return std::filesystem::path(BRV_SOURCE_DIR) / "tests/host/sample-tour.txt";
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps the PNG bytes unaltered on every platform.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void expectScreenshot(const std::filesystem::path& path, int width, int height) {
    SCOPED_TRACE(path.string());
    // ASSERT returns from this helper before it tries to decode a file that is not there.
    ASSERT_TRUE(std::filesystem::exists(path));
    auto image = gfx::Image::decode(readFile(path));
    EXPECT_EQ(image.width(), width);
    EXPECT_EQ(image.height(), height);
}

TEST_F(HostTest, SampleTourWritesItsScreenshotsAndReachesTheScreen) {
    auto written = host->run(host::Script::load(tourScript()), folder);

    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], folder / "start.png");
    EXPECT_EQ(written[1], folder / "end.png");
    for (auto& path : written)
        expectScreenshot(path, 640, 1136);
    EXPECT_EQ(screen->presses, 1);
    EXPECT_EQ(screen->titleLabel->text(), "Pressed 1");
    EXPECT_EQ(screen->nameField->text(), "Hi 你");
    EXPECT_GT(screen->scrollView->contentOffset().y, 100);
}

ui::Image imageNamed(std::string name) {
    ui::Image image;
    image.name = std::move(name);
    return image;
}

TEST_F(HostTest, TapStepsReachTheButtonByTextOutletImageAndPoint) {
    screen->pressButton->setImage(imageNamed("press_icon.png"), ui::StateNormal);
    screen->pressButton->setBackgroundImage(imageNamed("press_back"), ui::StateNormal);
    // Seven taps give six presses. The text, outlet and image steps each find the button, and only
    // one of the two points lies on it. An image name matches with or without .png, and a
    // background image counts too.
    host->run(host::Script::parse(
                  "tap \"Press\"\ntap outlet pressButton\ntap image \"press_icon\"\n"
                  "tap image \"press_icon.png\"\ntap image \"press_back\"\ntap 160 102\ntap 160 300"),
              folder);
    EXPECT_EQ(screen->presses, 6);
}

// A view that keeps where a finger went down and came up on it, in its own coordinates.
class TouchRecordingView : public ui::View {
public:
    using ui::View::View;
    // locationIn converts the touch into this view's own coordinates, so the drag test can compare
    // it with the view's size.
    void touchesBegan(const ui::Touch& touch, const ui::Event&) override { down = touch.locationIn(this); }
    void touchesEnded(const ui::Touch& touch, const ui::Event&) override { up = touch.locationIn(this); }
    ui::Point down;
    ui::Point up;
};

// A view with outlets of its own, as a carousel's cell is.
class SampleCell : public ui::View, public ui::LayoutOwner {
public:
    using ui::View::View;
    // The table is built once, as a function-local static; its member pointers let outlet lookups
    // find likeButton and track on any SampleCell.
    const ui::LayoutConnections& layoutConnections() const override {
        static const auto table = ui::LayoutConnections()
                                      .outlet("likeButton", &SampleCell::likeButton)
                                      .outlet("track", &SampleCell::track);
        return table;
    }
    std::shared_ptr<ui::Button> likeButton;
    std::shared_ptr<TouchRecordingView> track;
};

// Of two cells on one place, the one painted on top is tapped; the one beneath it would be covered.
TEST_F(HostTest, TapOutletReachesTheTopCellDeclaringIt) {
    // Both cells have the same frame, and each button targets the screen, so a count of exactly
    // one shows that a single cell was reached.
    for (int cell = 0; cell < 2; ++cell) {
        auto view = std::make_shared<SampleCell>(ui::Rect{20, 420, 280, 60});
        view->likeButton = std::make_shared<ui::Button>(ui::Rect{200, 10, 40, 33});
        view->likeButton->addTarget(screen,
                                    ui::Control::Action::of<&host_sample::SampleScreen::onPress>("onPress:"),
                                    ui::TouchUpInside);
        view->addSubview(view->likeButton);
        screen->view()->addSubview(view);
    }
    // Two cells declare likeButton; the step chooses one instead of failing.
    host->run(host::Script::parse("tap outlet likeButton"), folder);
    EXPECT_EQ(screen->presses, 1);
}

TEST_F(HostTest, DragOutletCrossesTheViewAlongItsMiddle) {
    auto cell = std::make_shared<SampleCell>(ui::Rect{0, 420, 320, 60});
    cell->track = std::make_shared<TouchRecordingView>(ui::Rect{40, 10, 200, 36});
    cell->addSubview(cell->track);
    screen->view()->addSubview(cell);
    // 0.2 is the drag's seconds. The track is 200 by 36, so the drag runs along its middle at y =
    // 36 / 2 = 18, from x = 1 to x = 199, one point inside each end.
    host->run(host::Script::parse("drag outlet track 0.2"), folder);
    EXPECT_EQ(cell->track->down.x, 1);
    EXPECT_EQ(cell->track->up.x, 199);
    EXPECT_EQ(cell->track->down.y, 18);
    EXPECT_EQ(cell->track->up.y, 18);
}

TEST_F(HostTest, StepsThatFindNothingFailWithTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Each failing step comes third, after a step that succeeds and a blank line, so the reported
    // line counts blank lines too.
    const Case cases[] = {
        {"tap \"Press\"\n\ntap \"Missing\"", "nothing on screen shows \"Missing\""},
        {"wait 1\n\ntap outlet noSuchOutlet", "no screen has an outlet 'noSuchOutlet'"},
        {"wait 1\n\ntap image \"Press\"", "no button on screen shows the image \"Press\""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            host->run(host::Script::parse(c.script), folder);
            ADD_FAILURE() << "ran";
        } catch (const host::ScriptError& error) {
            EXPECT_EQ(error.line(), 3);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(HostTest, AlertsArePressedByTouchAndWhatTheyCoverCannotBeTapped) {
    // The alert is shown with no delegate; tapping its 确定 button is what dismisses it below.
    std::make_shared<ui::AlertView>("温馨提示", "收藏成功", std::weak_ptr<ui::AlertViewDelegate>{}, "确定")
        ->show();
    try {
        // A tap on a button under the alert fails instead of pressing through, and the error names
        // both the button and the alert's title.
        host->run(host::Script::parse("tap \"Press\""), folder);
        ADD_FAILURE() << "tapped beneath the alert";
    } catch (const host::ScriptError& error) {
        EXPECT_NE(std::string(error.what()).find("Button \"Press\" is covered by the alert \"温馨提示\""),
                  std::string::npos)
            << error.what();
    }
    // Tapping the alert's button removes it, after which the same tap on Press gets through.
    host->run(host::Script::parse("tap \"确定\"\ntap \"Press\""), folder);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(screen->presses, 1);
}

TEST_F(HostTest, KeyStepsEditTheFieldAtTheCaret) {
    // Trace: "mkeup", then home and right put the caret after m, and "a" makes "makeup". end and
    // paste add " 口红". select-all and copy take "makeup 口红", end moves to the end and paste
    // appends it. left moves before the last 红 and delete removes it forward, leaving "makeup
    // 口红makeup 口".
    host->run(host::Script::parse("tap outlet nameField\n"
                                  "type \"mkeup\"\n"
                                  "key home\n"
                                  "key right\n"
                                  "type \"a\"\n"
                                  "key end\n"
                                  "key paste \" 口红\"\n"
                                  "key select-all\n"
                                  "key copy\n"
                                  "key end\n"
                                  "key paste\n"
                                  "key left\n"
                                  "key delete\n"),
              folder);
    EXPECT_EQ(screen->nameField->text(), std::optional<std::string>("makeup 口红makeup 口"));
}

TEST_F(HostTest, DroppedFilesGoToTheNewestListenerThatTakesThem) {
    // The folder may not exist yet, and code.png must be written in it before it can be scanned.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "code.png") << "picture";
    std::vector<std::string> heard;
    // Each listener returns whether it took the file; resetting the handle that listen returns
    // stops that listener.
    auto older = ui::FileDrops::listen([&](const std::filesystem::path& file) {
        heard.push_back("older " + file.filename().string());
        return true;
    });
    bool newerTakes = true;
    auto newer = ui::FileDrops::listen([&](const std::filesystem::path& file) {
        heard.push_back("newer " + file.filename().string());
        return newerTakes;
    });
    // The scan step delivers the picture as a drop. The newer listener takes it, so the older one
    // is not asked.
    host->run(host::Script::parse("scan \"" + (folder / "code.png").string() + "\""), folder);
    newerTakes = false;
    // When the newer listener declines, the drop falls through to the older one, so both are
    // heard. dropFile reports whether any listener took the file.
    EXPECT_TRUE(host->dropFile(folder / "code.png"));
    newer.reset();
    // other.png was never written, yet the older listener is still given it.
    EXPECT_TRUE(host->dropFile(folder / "other.png"));
    EXPECT_EQ(heard, (std::vector<std::string>{"newer code.png", "newer code.png", "older code.png",
                                               "older other.png"}));

    older.reset();
    // With no listener left, a drop is refused.
    EXPECT_FALSE(host->dropFile(folder / "code.png"));
    // A scan fails with "nothing on screen reads the picture" when no listener takes an existing
    // file, and with "no picture" when the file is missing.
    for (auto [script, message] :
         {std::pair{"scan \"" + (folder / "code.png").string() + "\"", "nothing on screen reads the picture"},
          {"scan \"" + (folder / "missing.png").string() + "\"", "no picture"}}) {
        try {
            host->run(host::Script::parse(script), folder);
            ADD_FAILURE() << script;
        } catch (const host::ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

// A page that comes after a while; the script waits for it as a person does, and tells what it waited for
// when it does not come in time.
TEST_F(HostTest, AWaitForThePageLastsUntilTheWebPageOnScreenHasLoadedAndDrawn) {
    net::HttpRequest::setTransport(nullptr);
    testing_support::TestServer server;
    server.server().Get("/late", [](const httplib::Request&, httplib::Response& response) {
        // The 700 ms delay keeps the page loading long enough for the short limits below to run
        // out, while the 20-second limit is ample.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        response.set_content("<title>Late</title><p>Here</p>", "text/html");
    });
    server.start();
    auto page = std::make_shared<services::WebView>(ui::Rect{0, 100, 320, 300});
    auto show = [&] {
        screen->view()->addSubview(page);
        // The load's timeout of 30 outlasts every wait in this test.
        page->loadRequest(server.url("/late"), services::WebCachePolicy::UseProtocolCachePolicy, 30);
    };

    show();
    // The wait ends once the page has loaded, drawn and stayed quiet, well inside its 20-second
    // limit.
    host->run(host::Script::parse("wait page 20"), folder);
    EXPECT_TRUE(page->hasDrawnLoadedPage());
    EXPECT_EQ(page->title(), "Late");
    // Quiet means no page activity for pageQuietSeconds of loop uptime before the wait returned.
    EXPECT_GE(loop().uptime() - page->lastActivity(), host::ScriptPlayer::pageQuietSeconds);

    struct Case {
        bool shown;
        std::string message;
    };
    // A page that is shown but still loading is named by its URL; with no page on screen the error
    // says so.
    const Case cases[] = {{true, "\"" + server.url("/late") + "\" is still loading"},
                          {false, "no web page shows"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts the page afresh, removed and then re-added and reloaded if shown, so it
        // is loading again when the 0.3-second limit runs out.
        page->removeFromSuperview();
        if (c.shown)
            show();
        try {
            host->run(host::Script::parse("wait 1\nwait page 0.3"), folder);
            ADD_FAILURE() << "waited";
        } catch (const host::ScriptError& error) {
            // The error names the script's second line, the wait page step, because the wait 1
            // before it succeeds.
            EXPECT_EQ(error.line(), 2);
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Stops the load so the page is not still loading when the test ends.
    page->stopLoading();
}

TEST_F(HostTest, WaitsMoveTheVirtualClock) {
    double start = loop().uptime();
    host->run(host::Script::parse("wait 2.5\nwait 0.5"), folder);
    // 2.5 + 0.5 = 3 seconds of uptime, compared as doubles, so each wait adds exactly its seconds.
    EXPECT_DOUBLE_EQ(loop().uptime() - start, 3);
}

TEST_F(HostTest, RunPicksTheHeadlessHostAndSaysWhereScreenshotsAre) {
    std::vector<std::string> lines;
    // The sink captures lines by reference; the last line logged names the screenshot folder.
    core::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    const struct {
        bool smallScreen;
        int height;
    } cases[] = {{false, 1136}, {true, 960}};
    for (auto& c : cases) {
        host::RunOptions options;
        options.headless = true;
        options.smallScreen = c.smallScreen;
        options.screenshotFolder = folder / std::to_string(c.height);
        std::shared_ptr<host_sample::SampleScreen> shown;
        // The factory stores the screen it makes, so the test can check one was built. With no
        // script set, the run still writes screen.png.
        int code = host::run(options, [&] { return shown = std::make_shared<host_sample::SampleScreen>(); });

        EXPECT_EQ(code, 0);
        ASSERT_TRUE(shown);
        expectScreenshot(options.screenshotFolder / "screen.png", 640, c.height);
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(options.screenshotFolder.string()), std::string::npos) << lines.back();
    }
    // The sink holds a reference to lines, so it must be cleared before lines goes out of scope.
    core::Log::setSink({});
}

TEST_F(HostTest, RunReportsABadScript) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "bad.txt") << "wait 1\nfly away\n";
    std::vector<std::string> lines;
    core::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    host::RunOptions options;
    options.headless = true;
    options.script = folder / "bad.txt";
    options.screenshotFolder = folder / "shots";

    // run does not throw for a bad script: it returns 1 and logs the ScriptError message, line
    // prefix included.
    int code = host::run(options, [] { return std::make_shared<host_sample::SampleScreen>(); });

    // The sink is cleared before the checks, because a failed ASSERT would return while lines is
    // still captured.
    core::Log::setSink({});
    EXPECT_EQ(code, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("line 2: unknown step 'fly'"), std::string::npos) << lines.back();
}

} // namespace
