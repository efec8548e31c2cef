#pragma once

#include "platform/core/Object.h"
#include "platform/ui/View.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace services {

enum class MovieScalingMode { None, AspectFit, AspectFill, Fill };

// Plays a video file in its view. The end is posted through the default notification centre as
// playbackDidFinishNotification, with the player as sender.
class MoviePlayer : public core::Object {
public:
    std::string className() const override { return "MoviePlayer"; }
    static constexpr std::string_view playbackDidFinishNotification =
        "MPMoviePlayerPlaybackDidFinishNotification";

    explicit MoviePlayer(std::filesystem::path file);
    ~MoviePlayer() override;

    std::shared_ptr<ui::View> view() const { return m_view; }
    void setControlsHidden(bool hidden) { m_controlsHidden = hidden; }
    void setScalingMode(MovieScalingMode mode) { m_scalingMode = mode; }
    void prepareToPlay();
    void play();
    void stop();
    bool isPlaying() const { return m_playing; }

private:
    std::filesystem::path m_file;
    std::shared_ptr<ui::View> m_view;
    MovieScalingMode m_scalingMode{MovieScalingMode::AspectFill};
    bool m_controlsHidden{false};
    bool m_playing{false};
};

} // namespace services
