/*
 * Shows a movie as its poster held for the duration in the file's header. prepareToPlay() reads
 * the duration once and sets the poster. play() schedules a one-shot main-loop timer for that many
 * seconds. When the timer fires, finish() clears the state and posts the end notification. stop()
 * invalidates the timer, so that play never reaches finish().
 */
#include "platform/services/MoviePlayer.h"

#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/graphics/Image.h"
#include "platform/services/Mp4Header.h"
#include "platform/ui/Resources.h"

namespace services {

namespace {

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
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    return ui::ContentMode::ScaleAspectFit;
}

ui::Image loadPoster(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    auto bitmap = gfx::Image::fromFile(path);
    if (bitmap.isEmpty())
        return {};
    return {std::make_shared<const gfx::Image>(std::move(bitmap)), path.filename().string(), {}};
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
    // Invalidating drops the pending end now, instead of leaving it to find the player gone.
    if (m_endTimer)
        m_endTimer->invalidate();
}

std::filesystem::path MoviePlayer::bundleResource(std::string_view name, std::string_view type) {
    return ui::Resources::folder() / "video" / (std::string(name) + "." + std::string(type));
}

std::filesystem::path MoviePlayer::posterFor(const std::filesystem::path& file) {
    return file.parent_path() / (file.stem().string() + "_poster.jpg");
}

void MoviePlayer::setScalingMode(MovieScalingMode mode) {
    m_scalingMode = mode;
    m_view->setContentMode(contentModeFor(mode));
}

void MoviePlayer::prepareToPlay() {
    if (m_prepared)
        return;
    // The flag is set before reading, so a failed read is not retried.
    m_prepared = true;
    m_duration = Mp4Header::durationOfFile(m_file);
    if (!m_duration)
        core::Log::line("media: cannot read the video " + m_file.string());
    m_view->setImage(loadPoster(posterFor(m_file)));
}

void MoviePlayer::play() {
    if (m_playing)
        return;
    prepareToPlay();
    m_playing = true;
    // An unreadable file schedules 0 seconds, so the end comes on a later turn rather than inside
    // play(). The weak pointer lets a released player skip finish().
    m_endTimer = core::MainLoop::main().schedule(m_duration.value_or(0), false, [weak = weak_from_this()] {
        if (auto player = std::static_pointer_cast<MoviePlayer>(weak.lock()))
            player->finish();
    });
}

void MoviePlayer::stop() {
    if (m_endTimer)
        m_endTimer->invalidate();
    m_endTimer.reset();
    m_playing = false;
}

void MoviePlayer::finish() {
    m_endTimer.reset();
    // m_playing is cleared before posting, so an observer that calls play() from the notification
    // starts a fresh run.
    m_playing = false;
    core::NotificationCenter::defaultCenter().post(std::string(playbackDidFinishNotification),
                                                   shared_from_this());
}

} // namespace services
