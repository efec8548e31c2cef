#pragma once

#include "platform/ui/ImagePickerController.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace gfx {
class Image;
}

namespace services {

// A V4L2 camera read through zbar's video input: the device named by the "scanCamera" setting (such as
// /dev/video0). Frames are captured and handed over on the camera's own thread while it runs; it also serves
// the image picker's camera source.
class Camera : public ui::ImagePickerCamera {
public:
    // Called on the capture thread with each frame, upright RGBA.
    using FrameHandler = std::function<void(const gfx::Image& frame)>;

    // The setting's device; empty when none is set.
    static std::filesystem::path configuredDevice();
    // Makes the configured camera the image picker's.
    static void installForImagePicker();

    explicit Camera(std::filesystem::path device);
    ~Camera() override;
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    const std::filesystem::path& device() const { return m_device; }
    // The device is there (a character device); whether it opens as a camera shows when it runs.
    bool isPresent() const override;

    // Opens the device and captures until stop(); a device that does not open gives no frames.
    void start(FrameHandler handler);
    // Waits for the capture thread to end; no frame is handed over after it returns.
    void stop();
    bool isRunning() const { return m_thread.joinable(); }

    // One frame, handed over on the main loop; an empty one when the camera gives none.
    void takePicture(std::function<void(std::shared_ptr<const gfx::Image>)> done) override;

private:
    // Frames until stopped; or, when it gives up, until a few seconds pass without one.
    void capture(const FrameHandler& handler, bool givesUp);

    std::filesystem::path m_device;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
};

} // namespace services
