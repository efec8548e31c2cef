// A disk-cache hit of a 100 KB picture, from the file to pixels the renderer draws (goal: under 1 ms).
#include "platform/core/MainLoop.h"
#include "platform/graphics/Image.h"
#include "platform/services/images/ImageDiskCache.h"
#include "platform/services/images/RemoteImageLoader.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

const std::string pictureURL = "http://images.example.com/looks/cover.jpg";

// A photo-like JPEG of about 100 KB at the size of the app's widest picture, a full-width carousel image at
// scale 2 (640 x 400 pixels): soft gradients with as much grain as it takes to reach the size.
std::string hundredKilobyteJpeg() {
    constexpr int width = 640;
    constexpr int height = 400;
    for (int grainAmplitude = 8;; grainAmplitude += 4) {
        std::mt19937 grain(7);
        std::vector<std::uint8_t> rgba;
        auto channel = [&](double base) {
            int noise = static_cast<int>(grain() % grainAmplitude) - grainAmplitude / 2;
            return static_cast<std::uint8_t>(std::clamp(base + noise, 0.0, 255.0));
        };
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                rgba.push_back(channel(128 + 100 * std::sin(x * 0.05)));
                rgba.push_back(channel(128 + 100 * std::cos(y * 0.04)));
                rgba.push_back(channel((x + y) % 256));
                rgba.push_back(255);
            }
        }
        std::string jpeg = gfx::Image(width, height, std::move(rgba)).encodeJpeg(0.8);
        if (jpeg.size() >= 100 * 1024)
            return jpeg;
    }
}

class CacheFolder {
public:
    CacheFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "image-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        // Stored as the loader stores a download.
        std::string jpeg = hundredKilobyteJpeg();
        services::ImageDiskCache(m_path, services::RemoteImageLoader::defaultDiskLimit)
            .store(pictureURL, jpeg, gfx::Image::decode(jpeg));
        m_pictureSize = jpeg.size();
    }
    ~CacheFolder() { std::filesystem::remove_all(m_path); }

    const std::filesystem::path& path() const { return m_path; }
    size_t pictureSize() const { return m_pictureSize; }

private:
    std::filesystem::path m_path;
    size_t m_pictureSize{0};
};

// The disk cache's part of the loader's hit.
void diskCacheHit(benchmark::State& state) {
    CacheFolder folder;
    services::ImageDiskCache cache(folder.path(), services::RemoteImageLoader::defaultDiskLimit);
    for (auto _ : state) {
        auto image = cache.readImage(pictureURL);
        if (image.isEmpty())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image);
    }
    state.counters["bytes"] = static_cast<double>(folder.pictureSize());
    state.SetLabel("goal: under 1 ms");
}
BENCHMARK(diskCacheHit)->Unit(benchmark::kMicrosecond);

// A hit whose decoded pixels are not kept (dropped to stay under the limit): reading and decoding the bytes.
void diskCacheReadAndDecode(benchmark::State& state) {
    CacheFolder folder;
    services::ImageDiskCache cache(folder.path(), services::RemoteImageLoader::defaultDiskLimit);
    for (auto _ : state) {
        auto image = gfx::Image::decode(cache.read(pictureURL).value_or(""));
        if (image.isEmpty())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image);
    }
    state.counters["bytes"] = static_cast<double>(folder.pictureSize());
    state.SetLabel("no goal: a hit whose pixels were dropped");
}
BENCHMARK(diskCacheReadAndDecode)->Unit(benchmark::kMicrosecond);

// As the app meets it: a load with nothing in memory, answered from disk on the worker, told on the main
// loop.
void loaderDiskHit(benchmark::State& state) {
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Real);
    CacheFolder folder;
    auto loader = services::RemoteImageLoader::create(folder.path());
    loader->setMemoryLimit(0);
    for (auto _ : state) {
        bool fromCache = false;
        bool done = false;
        loader->load(pictureURL, [&](services::RemoteImageLoader::ImagePtr image, bool cached) {
            done = true;
            fromCache = image && cached;
        });
        core::MainLoop::main().runUntil([&] { return done; }, 5);
        if (!fromCache)
            state.SkipWithError("not answered from the disk cache");
    }
    state.SetLabel("goal: under 1 ms");
}
BENCHMARK(loaderDiskHit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
