// The photo picker opening on a library of 20 photos of 12 megapixels (4000 x 3000 JPEG, about 3 MB each).
// Goal: the first row of thumbnails within 300 ms of opening, and at most 64 MB of peak resident memory above
// the resident size before the picker opened, until every thumbnail shows.
#include "bench/BenchSupport.h"
#include "platform/core/MainLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int photoCount = 20;
constexpr int photoWidth = 4000;
constexpr int photoHeight = 3000;
// The number of thumbnails that counts as the first row shown.
constexpr int firstRow = 4;
constexpr double firstRowGoalMilliseconds = 300;
constexpr double peakGoalMegabytes = 64;

// A photo-like picture: soft gradients with grain, so that it compresses as a photo does.
std::string photoJpeg() {
    // A fixed seed gives the same picture on every run. The grain, from -12 to 11 per channel,
    // keeps the JPEG near a photo's size instead of a smooth gradient's.
    std::mt19937 grain(12);
    // 4000 x 3000 x 4 = 48,000,000 bytes; the size_t cast makes the product in that wider type.
    std::vector<std::uint8_t> rgba(size_t(photoWidth) * photoHeight * 4);
    auto* pixel = rgba.data();
    for (int y = 0; y < photoHeight; ++y) {
        for (int x = 0; x < photoWidth; ++x, pixel += 4) {
            auto noisy = [&](double base) {
                return std::uint8_t(std::clamp(base + int(grain() % 24) - 12, 0.0, 255.0));
            };
            pixel[0] = noisy(128 + 100 * std::sin(x * 0.003 + y * 0.001));
            pixel[1] = noisy(128 + 90 * std::cos(y * 0.004));
            pixel[2] = noisy(96 + 80 * std::sin((x + y) * 0.002));
            pixel[3] = 255;
        }
    }
    return gfx::Image(photoWidth, photoHeight, std::move(rgba)).encodeJpeg(0.85);
}

// The library, written once for every run.
const std::filesystem::path& libraryFolder() {
    static bench::ScratchFolder folder("picker-bench");
    // Function-local statics: the JPEG is encoded once per process and written under the names
    // IMG_1000.jpg to IMG_1019.jpg, and the folder object lives until the process ends.
    static bool written = [] {
        auto jpeg = photoJpeg();
        for (int index = 0; index < photoCount; ++index) {
            std::ofstream(folder.path() / ("IMG_" + std::to_string(1000 + index) + ".jpg"), std::ios::binary)
                << jpeg;
        }
        return true;
    }();
    (void)written;
    return folder.path();
}

// A line of /proc/self/status ("VmRSS:", "VmHWM:"), in kilobytes.
double statusKilobytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    // Takes the first line starting with the name; atof reads the number after it, skipping the
    // spaces, and a missing line gives 0.
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name))
            return std::atof(line.c_str() + name.size());
    }
    return 0;
}

// From here on the peak resident size counts anew.
void resetPeak() {
    // Writing 5 to clear_refs makes the kernel reset the peak resident size (VmHWM) to the current
    // resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

int thumbnailsShown(ui::ImagePickerController& picker) {
    int shown = 0;
    // Counts the tiles under tags 1 to 20 that are buttons and have an image; a tag with no view,
    // or with another kind of view, counts as not shown.
    for (int tag = 1; tag <= photoCount; ++tag) {
        auto tile = std::dynamic_pointer_cast<ui::Button>(picker.view()->viewWithTag(tag));
        shown += tile && tile->currentImage() ? 1 : 0;
    }
    return shown;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void pickerOpensOnTwentyPhotos(benchmark::State& state) {
    auto& loop = core::MainLoop::main();
    // A real clock, so the waits below measure wall time; the window is shown and the loop drained
    // before timing starts.
    loop.reset(core::MainLoop::ClockMode::Real);
    ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, libraryFolder());
    auto screen = std::make_shared<ui::ViewController>();
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    loop.runUntilIdle();
    double firstRowWorst = 0;
    double allWorst = 0;
    double peakAboveWorst = 0;
    for (auto _ : state) {
        // Read before the reset, so the peak below is measured against what was resident before
        // the picker opened.
        double baseline = statusKilobytes("VmRSS:");
        resetPeak();
        auto start = std::chrono::steady_clock::now();
        auto picker = std::make_shared<ui::ImagePickerController>();
        screen->presentViewController(picker, false);
        bool first = loop.runUntil([&] { return thumbnailsShown(*picker) >= firstRow; }, 30);
        double firstRowMilliseconds = millisecondsSince(start);
        bool all = loop.runUntil([&] { return thumbnailsShown(*picker) == photoCount; }, 60);
        double allMilliseconds = millisecondsSince(start);
        if (!first || !all) {
            state.SkipWithError("the thumbnails did not all come");
            break;
        }
        // Only the first-row time is reported as the iteration's time; the time to all thumbnails
        // goes to a counter.
        state.SetIterationTime(firstRowMilliseconds / 1000);
        firstRowWorst = std::max(firstRowWorst, firstRowMilliseconds);
        allWorst = std::max(allWorst, allMilliseconds);
        // Converts kilobytes to megabytes: a baseline of 200,000 kB and a peak of 265,536 kB give
        // 64 MB.
        peakAboveWorst = std::max(peakAboveWorst, (statusKilobytes("VmHWM:") - baseline) / 1024);
        // The picker is dismissed and dropped, then the loop drained, so each opening starts
        // without the previous picker.
        screen->dismissViewController(false);
        picker.reset();
        loop.runUntilIdle();
    }
    // Clears the photo-library folder that was set at the start.
    ui::ImagePickerController::setFolder(ui::ImagePickerSourceType::PhotoLibrary, {});
    // Each counter is the worst of the openings, not their mean.
    state.counters["first_row_ms"] = firstRowWorst;
    state.counters["all_ms"] = allWorst;
    state.counters["peak_above_MB"] = peakAboveWorst;
    std::printf(
        "photo picker on %d photos of 12 megapixels, worst of %lld openings: first row of thumbnails "
        "after %.0f ms (goal: within %.0f ms), all after %.0f ms; peak %.1f MB above the resident size "
        "before it opened (goal: at most %.0f MB)\n",
        photoCount, static_cast<long long>(state.iterations()), firstRowWorst, firstRowGoalMilliseconds,
        allWorst, peakAboveWorst, peakGoalMegabytes);
    state.SetLabel("goal: first row within 300 ms, peak at most 64 MB above the baseline");
}
BENCHMARK(pickerOpensOnTwentyPhotos)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
