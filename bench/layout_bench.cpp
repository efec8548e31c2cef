// Loading a screen of 60 views from its layout and showing it for the first time (goal: under 2 ms).
#include "platform/core/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsHooks.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/Resources.h"
#include "platform/ui/UiClasses.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The screen whose class name, BenchScreen, is also the name of the layout file that prepare
// writes; it receives the loaded views through the connections below.
class BenchScreen : public ui::ViewController, public ui::LayoutOwner {
public:
    std::string className() const override { return "BenchScreen"; }
    const ui::LayoutConnections& layoutConnections() const override {
        // Built once, on first use. Its outlet, outlet collection and action names are the ones
        // the generated layout uses: titleLabel for the first label, buttons for every button, and
        // onButton: for their touch-up action.
        static const auto table = ui::LayoutConnections()
                                      .outlet("titleLabel", &BenchScreen::titleLabel)
                                      .outletCollection("buttons", &BenchScreen::buttons)
                                      .action<&BenchScreen::onButton>("onButton:");
        return table;
    }
    // Does nothing; it exists so the buttons' action has a target.
    void onButton(std::shared_ptr<ui::Control>) {}

    std::shared_ptr<ui::Label> titleLabel;
    std::vector<std::shared_ptr<ui::Button>> buttons;
};

// A root view holding 20 labels, 20 buttons and 19 image views.
std::string sixtyViews() {
    std::string subviews;
    for (int i = 0; i < 59; ++i) {
        // Views sit in four columns 80 apart and rows 36 apart, each 76 by 32, so i = 5 gives [80,
        // 36, 76, 32]; the tag is i + 1, so tags run from 1 to 59.
        std::string frame =
            "[" + std::to_string(i % 4 * 80) + ", " + std::to_string(i / 4 * 36) + ", 76, 32]";
        std::string common = R"("frame": )" + frame + R"(, "tag": )" + std::to_string(i + 1);
        if (!subviews.empty())
            subviews += ",\n";
        // i % 3 picks the class: 0 gives a label, 1 a button, 2 an image view.
        if (i % 3 == 0) {
            subviews += R"({"class": "Label", )" + common + (i == 0 ? R"(, "outlet": "titleLabel")" : "") +
                        R"(, "text": "美妆课程 )" + std::to_string(i) +
                        R"(", "font": {"name": "ArialMT", "size": 14}, "textColor": "#B8B8B8", "lines": 2})";
        } else if (i % 3 == 1) {
            subviews +=
                R"({"class": "Button", )" + common +
                R"(, "outlet": "buttons", "titles": {"normal": "预约", "highlighted": "预约"},)"
                R"( "titleColors": {"normal": "#336699"}, "font": {"name": "Arial-ItalicMT", "size": 15},)"
                R"( "actions": {"touchUpInside": "onButton:"}})";
        } else {
            subviews += R"({"class": "ImageView", )" + common +
                        R"(, "contentMode": "scaleAspectFill", "clipsToBounds": true})";
        }
    }
    return R"({"objects": [{"class": "View", "frame": [0, 0, 320, 548], "backgroundColor": "#FFFFFF",)"
           R"( "autoresizing": ["flexibleWidth", "flexibleHeight"], "subviews": [)" +
           subviews + "]}]}";
}

// Runs the main loop on its virtual clock, installs graphics and registers the UI classes, then
// writes the layout into a temporary folder and points the resources there.
void prepare() {
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Virtual);
    ui::installGraphics();
    ui::registerClasses();
    auto folder = std::filesystem::temp_directory_path() / "layout-bench";
    std::filesystem::create_directories(folder / "layouts");
    std::ofstream(folder / "layouts" / "BenchScreen.json") << sixtyViews();
    ui::Resources::setFolder(folder);
}

void loadAndShowSixtyViews(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
        auto screen = std::make_shared<BenchScreen>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // Layout and the loop's pending work both fall inside the timed iteration, so the first
        // showing is counted and not just the load.
        window->layoutIfNeeded();
        core::MainLoop::main().runUntilIdle();
        benchmark::DoNotOptimize(screen->buttons.size());
        // 59 subviews means the layout file was found and loaded under the root view.
        if (screen->view()->subviews().size() != 59)
            state.SkipWithError("the layout did not load");
    }
    state.SetLabel("goal: under 2 ms");
}
BENCHMARK(loadAndShowSixtyViews)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
