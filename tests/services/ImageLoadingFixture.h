#pragma once

#include "platform/graphics/Image.h"
#include "platform/services/images/RemoteImageLoader.h"
#include "platform/ui/Image.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace services_tests {

// What one load's completion was told; `calls` counts how often it ran.
struct LoadOutcome {
    int calls{0};
    services::RemoteImageLoader::ImagePtr image;
    bool fromCache{false};

    services::RemoteImageLoader::Completion recorder() {
        return [this](services::RemoteImageLoader::ImagePtr loaded, bool cached) {
            ++calls;
            image = std::move(loaded);
            fromCache = cached;
        };
    }
};

// A virtual main loop, a scripted transport and a fresh cache folder for each test.
class ImageLoadingTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        m_transport = testing_support::FakeTransport::install();
    }
    void TearDown() override {
        testing_support::FakeTransport::uninstall();
        LoopTest::TearDown();
    }

    std::filesystem::path cacheFolder() const { return m_root / "cache"; }

    // A PNG of a solid colour, 0xRRGGBBAA.
    static std::string png(int width, int height, std::uint32_t colour) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * height; ++i) {
            for (int shift : {24, 16, 8, 0})
                rgba.push_back(static_cast<std::uint8_t>(colour >> shift));
        }
        return gfx::Image(width, height, std::move(rgba)).encodePng();
    }

    void serve(const std::string& urlContains, std::string body) {
        m_transport->respond(urlContains, {200, std::move(body), {}, net::HttpError::None});
    }

    size_t requestsFor(const std::string& url) const {
        size_t count = 0;
        for (const auto& request : m_transport->requests())
            count += request.url == url ? 1 : 0;
        return count;
    }

    // Every file under the test's folder.
    std::vector<std::filesystem::path> filesOnDisk() const {
        std::vector<std::filesystem::path> files;
        for (const auto& item : std::filesystem::recursive_directory_iterator(m_root)) {
            if (!item.is_directory())
                files.push_back(item.path());
        }
        return files;
    }

    testing_support::ScratchFolder m_root{"images"};
    std::shared_ptr<testing_support::FakeTransport> m_transport;
};

// The same for views that load through the shared loader: its cache in the test's folder, and a white
// placeholder.
class SharedImageLoadingTest : public ImageLoadingTest {
protected:
    void SetUp() override {
        ImageLoadingTest::SetUp();
        services::RemoteImageLoader::shared().setCacheFolder(cacheFolder());
        m_placeholder.bitmap = std::make_shared<const gfx::Image>(gfx::Image::decode(png(1, 1, 0xffffffff)));
    }

    // The shared loader keeps its memory cache across tests: each test uses addresses of its own.
    static std::string address(const std::string& name) {
        return "http://images.example.com/" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name;
    }

    ui::Image m_placeholder;
};

} // namespace services_tests
