/*
 * Captures frames from a video device through zbar's video functions, on a thread of its own.
 * start and takePicture both stop any running capture and then run capture on a new thread.
 * capture opens the device and waits for each frame in 100 ms polls so that m_stopping is noticed,
 * then converts the frame to RGBA for the handler. takePicture keeps the first frame, also gives
 * up after 50 quiet polls (about five seconds), and posts the result to the main loop.
 */
#include "platform/services/barcode/Camera.h"

#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/services/barcode/ZbarLibrary.h"

#include <cstdint>
#include <poll.h>

namespace services {

using namespace zbar;

namespace {

// How long the capture thread waits for a frame before it looks whether it should stop.
constexpr int pollMilliseconds = 100;
// A picture is given up on after this many waits without a frame.
constexpr int pollsBeforeGivingUp = 50;

struct VideoDeleter {
    void operator()(zbar_video_t* video) const { ZbarLibrary::shared()->videoDestroy(video); }
};
using VideoPtr = std::unique_ptr<zbar_video_t, VideoDeleter>;

struct ImageDeleter {
    void operator()(zbar_image_t* image) const { ZbarLibrary::shared()->imageDestroy(image); }
};
using ImagePtr = std::unique_ptr<zbar_image_t, ImageDeleter>;

VideoPtr openVideo(const ZbarLibrary& zbar, const std::filesystem::path& device) {
    VideoPtr video(zbar.videoCreate());
    // A failure at any of the three steps logs and returns null, and the VideoPtr then destroys
    // the half-opened video.
    if (zbar.videoOpen(video.get(), device.c_str()) != 0 || zbar.negotiateFormat(video.get(), nullptr) != 0 ||
        zbar.videoEnable(video.get(), 1) != 0) {
        core::Log::line("Camera: " + device.string() + " does not open as a camera");
        return nullptr;
    }
    return video;
}

// The frame as RGBA, through zbar's conversion to packed RGB.
gfx::Image rgbaOf(const ZbarLibrary& zbar, const zbar_image_t* frame) {
    ImagePtr rgb(zbar.imageConvert(frame, zbar_fourcc('R', 'G', 'B', '3')));
    if (!rgb)
        return {};
    int width = static_cast<int>(zbar.imageWidth(rgb.get()));
    int height = static_cast<int>(zbar.imageHeight(rgb.get()));
    const auto* source = static_cast<const std::uint8_t*>(zbar.imageData(rgb.get()));
    // Refuses a buffer shorter than width*height*3 bytes; 640x480, for example, needs 921600.
    if (!source || zbar.imageDataLength(rgb.get()) < static_cast<unsigned long>(width) * height * 3)
        return {};
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t pixel = 0; pixel < static_cast<size_t>(width) * height; ++pixel) {
        rgba[pixel * 4] = source[pixel * 3];
        rgba[pixel * 4 + 1] = source[pixel * 3 + 1];
        rgba[pixel * 4 + 2] = source[pixel * 3 + 2];
        rgba[pixel * 4 + 3] = 255;
    }
    return gfx::Image(width, height, std::move(rgba));
}

bool frameIsReady(const ZbarLibrary& zbar, const zbar_video_t* video) {
    int descriptor = zbar.videoFd(video);
    // With no pollable descriptor the frame counts as ready, and the loop goes straight to
    // videoNextImage.
    if (descriptor < 0)
        return true;
    pollfd waiting{descriptor, POLLIN, 0};
    // A timeout (0) and an error (negative) both count as a quiet poll in capture.
    return poll(&waiting, 1, pollMilliseconds) > 0;
}

} // namespace

std::filesystem::path Camera::configuredDevice() {
    return core::Settings::text("scanCamera");
}

void Camera::installForImagePicker() {
    ui::ImagePickerController::setCamera(std::make_shared<Camera>(configuredDevice()));
}

Camera::Camera(std::filesystem::path device) : m_device(std::move(device)) {}

Camera::~Camera() {
    stop();
}

bool Camera::isPresent() const {
    std::error_code error;
    // The error_code overload keeps a missing path from throwing; it simply yields false.
    return !m_device.empty() && std::filesystem::is_character_file(m_device, error);
}

void Camera::start(FrameHandler handler) {
    stop();
    // Cleared only after stop() has joined, so the new thread does not see the old stop request.
    m_stopping = false;
    // The thread uses this, which is why the destructor stops and joins before the members go.
    m_thread = std::thread([this, handler = std::move(handler)] { capture(handler, false); });
}

void Camera::stop() {
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
}

void Camera::takePicture(std::function<void(std::shared_ptr<const gfx::Image>)> done) {
    stop();
    m_stopping = false;
    m_thread = std::thread([this, done = std::move(done)] {
        std::shared_ptr<const gfx::Image> taken;
        capture(
            [&](const gfx::Image& frame) {
                taken = std::make_shared<const gfx::Image>(frame);
                // Stopping after the first frame ends the loop at its next check. taken stays null
                // when no frame came, for example when the device did not open or 50 polls passed
                // quietly.
                m_stopping = true;
            },
            true);
        // taken is copied into the posted task because the thread's locals are gone by the time it
        // runs.
        core::MainLoop::main().post([done, taken] { done(taken); });
    });
}

void Camera::capture(const FrameHandler& handler, bool givesUp) {
    const auto* zbar = ZbarLibrary::shared();
    if (!zbar)
        return;
    auto video = openVideo(*zbar, m_device);
    int quietPolls = 0;
    while (video && !m_stopping && !(givesUp && quietPolls >= pollsBeforeGivingUp)) {
        if (!frameIsReady(*zbar, video.get())) {
            ++quietPolls;
            continue;
        }
        ImagePtr frame(zbar->videoNextImage(video.get()));
        // A null frame ends capture for good rather than being retried.
        if (!frame)
            break;
        auto picture = rgbaOf(*zbar, frame.get());
        // Checked again so that no frame reaches the handler once a stop was requested during
        // conversion.
        if (!picture.isEmpty() && !m_stopping)
            handler(picture);
    }
    if (video)
        zbar->videoEnable(video.get(), 0);
}

} // namespace services
