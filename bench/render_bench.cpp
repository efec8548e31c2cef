// A full repaint of a screen of 60 views with text and images at scale 2 (goal: under 8.3 ms).
#include "platform/core/MainLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsHooks.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// Builds a size×size RGBA buffer, four bytes per pixel, with red rising along x, green along y,
// blue fixed at 180 and alpha at 255; for size 120 the pixel at x = 60 gets red 60·255/120 = 127.
std::shared_ptr<const gfx::Image> gradient(int size) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x * 255 / size),
                                         static_cast<std::uint8_t>(y * 255 / size), 180, 255});
        }
    }
    // The image gets the same 2 that the renderer and canvas below are built with.
    return std::make_shared<const gfx::Image>(size, size, std::move(pixels), 2);
}

// 20 labels, 20 buttons with titles and stretched backgrounds, 19 image views, on one root view.
std::shared_ptr<ui::Window> sixtyViewScreen() {
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    window->setBackgroundColor(ui::Color::white(0.95));
    auto root = std::make_shared<ui::View>(window->bounds());
    window->addSubview(root);
    // One picture and one stretchable background are made once, and every image view and button
    // shares them.
    ui::Image picture{gradient(120), "", {}};
    auto background = ui::Image{gradient(24), "", {}}.stretchable(5, 5);
    // i % 3 picks the kind: 20 labels (i = 0, 3 … 57), 20 buttons (1 … 58) and 19 image views (2 …
    // 56). The grid has four 80-point columns and 36-point rows starting at y = 20, so i = 58
    // lands at x = 160, y = 524.
    for (int i = 0; i < 59; ++i) {
        ui::Rect frame{i % 4 * 80.0, i / 4 * 36.0 + 20, 76, 32};
        std::shared_ptr<ui::View> view;
        if (i % 3 == 0) {
            auto label = std::make_shared<ui::Label>(frame);
            // Odd-numbered labels get Chinese text and even ones Latin, so both scripts are drawn.
            label->setText(i % 2 ? "课程 " + std::to_string(i) : "Lesson " + std::to_string(i));
            label->setFont(ui::Font::systemFont(14));
            view = label;
        } else if (i % 3 == 1) {
            auto button = std::make_shared<ui::Button>(frame);
            button->setTitle("预约 " + std::to_string(i), ui::StateNormal);
            button->setBackgroundImage(background, ui::StateNormal);
            view = button;
        } else {
            auto image = std::make_shared<ui::ImageView>(picture);
            image->setFrame(frame);
            image->setContentMode(ui::ContentMode::ScaleAspectFill);
            image->setClipsToBounds(true);
            image->layer().cornerRadius = 6;
            view = image;
        }
        root->addSubview(view);
    }
    return window;
}

void fullRepaint(benchmark::State& state) {
    // Each benchmark resets the shared main loop and installs graphics before it builds its own
    // copy of the screen.
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Virtual);
    ui::installGraphics();
    auto window = sixtyViewScreen();
    ui::Renderer renderer(2);
    gfx::Canvas canvas(320, 568, 2);
    // One paint before the timed loop keeps whatever the first paint prepares out of the
    // measurement.
    renderer.paint(*window, canvas);
    for (auto _ : state)
        renderer.paint(*window, canvas);
    state.SetLabel("goal: under 8.3 ms");
}
// Five repetitions in milliseconds, with only their aggregates reported.
BENCHMARK(fullRepaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same, read back as an RGBA image as a screenshot takes it.
void fullRepaintToImage(benchmark::State& state) {
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Virtual);
    ui::installGraphics();
    auto window = sixtyViewScreen();
    ui::Renderer renderer(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.render(*window));
    state.SetLabel("goal: under 8.3 ms");
}
BENCHMARK(fullRepaintToImage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
