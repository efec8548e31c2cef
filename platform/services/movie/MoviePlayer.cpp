/*
 * Drives playback on the main loop while a separate thread decodes. play() makes a fresh queue and
 * run number, and startDecoding() runs decode() once the poster is shown. decode() pushes frames
 * and sends each result back as a closure posted to the main loop. present() starts the clock on
 * the first frame and shows the newest due one, and an end timer or a decoding failure calls
 * finish().
 */
#include "platform/services/movie/MoviePlayer.h"

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImagesAhead.h"
#include "platform/services/movie/MovieDecoder.h"
#include "platform/services/movie/MovieFrameQueue.h"
#include "platform/ui/NextFrame.h"
#include "platform/ui/Resources.h"

namespace services {

namespace {

// Frames decoded ahead of the one on view: enough to ride out a busy moment of the thread, few enough
// that a movie's memory stays small.
constexpr size_t framesAhead = 3;
// A frame is due from a microsecond before its time: sums of clock steps land a rounding off it.
constexpr double clockSlack = 1e-6;

ui::ContentMode contentModeFor(MovieScalingMode mode) {
    switch (mode) {
    case MovieScalingMode::None:
        return ui::ContentMode::Center;
    case MovieScalingMode::AspectFit:
        return ui::ContentMode::ScaleAspectFit;
    case MovieScalingMode::AspectFill:
        return ui::ContentMode::ScaleAspectFill;
    case MovieScalingMode::Fill:
        return ui::ContentMode::ScaleToFill;
    }
    // This is reached only for a value outside the enumerators; aspect fit then applies.
    return ui::ContentMode::ScaleAspectFit;
}

ui::Image viewImage(gfx::Image bitmap, std::string name = {}) {
    if (bitmap.isEmpty())
        return {};
    return {std::make_shared<const gfx::Image>(std::move(bitmap)), std::move(name), {}};
}

ui::Image loadPoster(const std::filesystem::path& path) {
    // A poster already decoded by decodePosterAhead is taken from there. Otherwise a missing path,
    // or an error while checking it, gives no poster instead of a failed decode.
    if (auto ahead = gfx::ImagesAhead::take(path))
        return viewImage(std::move(*ahead), path.filename().string());
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    return viewImage(gfx::Image::fromFile(path), path.filename().string());
}

} // namespace

MoviePlayer::MoviePlayer(std::filesystem::path file)
    : m_file(std::move(file)), m_view(std::make_shared<ui::ImageView>()) {
    m_view->setBackgroundColor(ui::Color::black());
    m_view->setClipsToBounds(true);
    m_view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    m_view->setContentMode(contentModeFor(m_scalingMode));
}

MoviePlayer::~MoviePlayer() {
    stop();
}

std::filesystem::path MoviePlayer::bundleResource(std::string_view name, std::string_view type) {
    return ui::Resources::folder() / "video" / (std::string(name) + "." + std::string(type));
}

std::filesystem::path MoviePlayer::posterFor(const std::filesystem::path& file) {
    return file.parent_path() / (file.stem().string() + "_poster.jpg");
}

void MoviePlayer::decodePosterAhead(const std::filesystem::path& file) {
    gfx::ImagesAhead::decode(posterFor(file));
}

void MoviePlayer::setScalingMode(MovieScalingMode mode) {
    m_scalingMode = mode;
    m_view->setContentMode(contentModeFor(mode));
}

void MoviePlayer::prepareToPlay() {
    if (m_prepared)
        return;
    m_prepared = true;
    m_view->setImage(loadPoster(posterFor(m_file)));
}

void MoviePlayer::play() {
    if (m_playing)
        return;
    prepareToPlay();
    m_playing = true;
    // The new thread supplies the duration and clock again, and present() waits until both are
    // set.
    m_duration.reset();
    m_clockStart.reset();
    m_currentPlaybackTime = 0;
    m_queue = std::make_unique<MovieFrameQueue>(framesAhead);
    // The decoder's libraries load once the screen as it stands (the poster) is shown.
    ui::NextFrame::whenShown([weak = weak_from_this(), run = ++m_run] {
        auto player = std::static_pointer_cast<MoviePlayer>(weak.lock());
        if (player && player->m_run == run)
            player->startDecoding();
    });
    m_displayLink.start();
}

void MoviePlayer::startDecoding() {
    auto tell = [weak = weak_from_this(), run = m_run](Report report) {
        // Reports run on the main loop and never on the decoding thread, and one from an ended run
        // is dropped.
        core::MainLoop::main().post([weak, run, report = std::move(report)] {
            auto player = std::static_pointer_cast<MoviePlayer>(weak.lock());
            if (player && player->m_run == run)
                report(*player);
        });
    };
    // No bound on a device that reports no screen.
    auto screen = core::Device::screenMode().value_or(core::PixelSize{});
    // The thread holds a raw queue pointer. stop() closes the queue and joins the thread before
    // resetting m_queue, so the pointer outlives its use.
    m_thread = std::thread(
        [queue = m_queue.get(), file = m_file, screen, tell] { decode(*queue, file, screen, tell); });
}

void MoviePlayer::stop() {
    // Bumping the run first drops any reports the stopped thread has already posted.
    ++m_run;
    m_displayLink.stop();
    if (m_endTimer)
        m_endTimer->invalidate();
    m_endTimer.reset();
    // Closing before joining wakes a push blocked on a full queue and makes the decoder's
    // interrupt check true, so join does not wait for the stream's end.
    if (m_queue)
        m_queue->close();
    if (m_thread.joinable())
        m_thread.join();
    m_queue.reset();
    m_playing = false;
}

// On the player's thread: frames into the queue until the stream ends, goes wrong or the queue is closed.
void MoviePlayer::decode(MovieFrameQueue& queue, const std::filesystem::path& file, core::PixelSize screen,
                         const std::function<void(Report)>& tell) {
    MovieDecoder decoder(file, screen, [&queue] { return queue.isClosed(); });
    if (decoder.isGood())
        tell([duration = decoder.duration()](MoviePlayer& player) { player.m_duration = duration; });
    bool any = false;
    while (auto frame = decoder.nextFrame()) {
        // A refused push means stop() closed the queue, so nothing more is reported.
        if (!queue.push(std::move(*frame)))
            return;
        any = true;
        tell([](MoviePlayer& player) { player.present(); });
    }
    // A stream that opens cleanly but yields no frame is reported too, so the end is still posted.
    if (!decoder.isGood() || !any)
        tell([problem = decoder.isGood() ? "it holds no pictures" : decoder.problem()](MoviePlayer& player) {
            player.cannotPlay(problem);
        });
}

// Shows the latest frame whose time has come; the first one starts the clock.
void MoviePlayer::present() {
    if (!m_playing || !m_queue || !m_duration)
        return;
    if (!m_clockStart) {
        auto first = m_queue->firstTime();
        if (!first)
            return;
        startClock(*first);
    }
    // The stream position is uptime minus m_clockStart. Say the first frame is at 0.04 s and shown
    // at uptime 10.0. Then m_clockStart is 9.96, and at uptime 10.5 frames up to 0.540001 s are
    // due.
    auto frame = m_queue->takeDue(core::MainLoop::main().uptime() - *m_clockStart + clockSlack);
    if (!frame)
        return;
    m_currentPlaybackTime = frame->time;
    m_view->setImage(viewImage(std::move(frame->picture)));
}

void MoviePlayer::startClock(double firstFrameTime) {
    double now = core::MainLoop::main().uptime();
    m_clockStart = now - firstFrameTime;
    m_endTimer = core::MainLoop::main().schedule(
        std::max(*m_duration - firstFrameTime, 0.0), false, [weak = weak_from_this()] {
            if (auto player = weak.lock())
                std::static_pointer_cast<MoviePlayer>(player)->finish();
        });
}

void MoviePlayer::cannotPlay(const std::string& problem) {
    core::Log::line("media: cannot play the video " + m_file.string() + ": " + problem);
    finish();
}

void MoviePlayer::finish() {
    // Stopping first invalidates the end timer and drops later reports, so observers see a player
    // that is already stopped.
    stop();
    core::NotificationCenter::defaultCenter().post(std::string(playbackDidFinishNotification),
                                                   shared_from_this());
}

} // namespace services
