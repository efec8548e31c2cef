#pragma once

#include "platform/core/Device.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Object.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace services {

class MovieFrameQueue;

enum class MovieScalingMode { None, AspectFit, AspectFill, Fill };

// Plays the pictures of a movie file (MovieDecoder: MP4, QuickTime, 3GP) in its view, scaled as the scaling
// mode says. A thread of the player's own decodes a few frames ahead; the main loop shows each when its time
// comes on the loop's clock, which starts with the first frame. Until then the view shows the file's poster
// picture (the JPEG beside it named "<stem>_poster.jpg"). At the stream's length from the first frame the
// end is posted through the default notification centre as playbackDidFinishNotification, with the player as
// sender; a missing, damaged or cut file ends so at once, as soon as the thread finds out, so that whoever
// waits for the end is never left waiting. stop() ends playing without posting the end. The player must be
// owned by a shared_ptr for the thread's frames to reach it.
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
    // Starts decoding the file's poster on a thread, for the player of that file to show when prepared.
    static void decodePosterAhead(const std::filesystem::path& file);

    std::shared_ptr<ui::View> view() const { return m_view; }
    void setControlsHidden(bool hidden) { m_controlsHidden = hidden; }
    void setScalingMode(MovieScalingMode mode);
    // Shows the poster; play() does it when it has not been done.
    void prepareToPlay();
    // Plays from the start; nothing while already playing.
    void play();
    // Ends playing: the thread is stopped and waited for, the frames ahead are dropped, nothing is posted.
    // The view keeps the frame it shows.
    void stop();
    bool isPlaying() const { return m_playing; }
    // The stream's length in seconds once the thread has opened the file; nothing before or when it cannot.
    std::optional<double> duration() const { return m_duration; }
    // Whether the first frame is on view (the clock runs from then); false again with the next play().
    bool isReadyForDisplay() const { return m_clockStart.has_value(); }
    // Seconds into the stream of the frame on view; 0 before the first.
    double currentPlaybackTime() const { return m_currentPlaybackTime; }

private:
    using Report = std::function<void(MoviePlayer&)>;

    static void decode(MovieFrameQueue& queue, const std::filesystem::path& file, core::PixelSize screen,
                       const std::function<void(Report)>& tell);
    void startDecoding();
    void present();
    void startClock(double firstFrameTime);
    void cannotPlay(const std::string& problem);
    void finish();

    std::filesystem::path m_file;
    std::shared_ptr<ui::ImageView> m_view;
    std::unique_ptr<MovieFrameQueue> m_queue;
    std::thread m_thread;
    ui::DisplayLink m_displayLink{[this](double) { present(); }};
    core::TimerPtr m_endTimer;
    std::optional<double> m_duration;
    std::optional<double> m_clockStart;
    double m_currentPlaybackTime{0};
    // Which play() the thread's reports belong to; those of an earlier one are dropped.
    unsigned m_run{0};
    MovieScalingMode m_scalingMode{MovieScalingMode::AspectFill};
    bool m_controlsHidden{false};
    bool m_prepared{false};
    bool m_playing{false};
};

} // namespace services
