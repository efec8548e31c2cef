#pragma once

#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace services {

enum class MovieScalingMode { None, AspectFit, AspectFill, Fill };

// Plays a video file in its view. No frames are decoded: the view shows the file's poster picture (the
// JPEG beside it named "<stem>_poster.jpg") for the duration that the file's MP4 header states, then the
// end is posted through the default notification centre as playbackDidFinishNotification, with the
// player as sender. A missing or unreadable file still ends, on the next turn of the main loop, so that
// whoever waits for the end is never left waiting. stop() ends playing without posting the end.
class MoviePlayer : public core::Object {
public:
    std::string className() const override { return "MoviePlayer"; }
    static constexpr std::string_view playbackDidFinishNotification =
        "MPMoviePlayerPlaybackDidFinishNotification";

    explicit MoviePlayer(std::filesystem::path file);
    ~MoviePlayer() override;

    // A video of the bundle: "<resources>/video/<name>.<type>".
    static std::filesystem::path bundleResource(std::string_view name, std::string_view type);
    static std::filesystem::path posterFor(const std::filesystem::path& file);

    std::shared_ptr<ui::View> view() const { return m_view; }
    void setControlsHidden(bool hidden) { m_controlsHidden = hidden; }
    void setScalingMode(MovieScalingMode mode);
    // Reads the duration and the poster; play() does it when it has not been done.
    void prepareToPlay();
    // Plays from the start; nothing while already playing.
    void play();
    // Ends playing; the pending end is dropped and nothing is posted.
    void stop();
    bool isPlaying() const { return m_playing; }
    // Seconds from the file's header; nothing before prepareToPlay() or when the file is unreadable.
    std::optional<double> duration() const { return m_duration; }

private:
    void finish();

    std::filesystem::path m_file;
    std::shared_ptr<ui::ImageView> m_view;
    std::optional<double> m_duration;
    core::TimerPtr m_endTimer;
    MovieScalingMode m_scalingMode{MovieScalingMode::AspectFill};
    bool m_controlsHidden{false};
    bool m_prepared{false};
    bool m_playing{false};
};

} // namespace services
