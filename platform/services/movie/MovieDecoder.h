#pragma once

#include "platform/core/Device.h"
#include "platform/graphics/Image.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace services {

class FfmpegLibrary;

// The pictures of a movie file (MP4, QuickTime, 3GP) decoded through FFmpeg one after another, in the order
// they show, as bitmaps of the canvas's pixel form. Opening refuses a file whose samples lie past its end
// (one cut short) and one that states no length. Every call blocks: the movie player runs it on a thread of
// its own.
class MovieDecoder {
public:
    struct Frame {
        // Seconds from the start of the stream.
        double time{0};
        gfx::Image picture;
    };

    // Opens the file's video stream. Pictures larger than needed to cover `cover` (pixels; zero: no bound)
    // are shrunk, aspect kept, until they just cover it; a stream whose pictures are more than four times
    // that size, each way, is refused before its decoder opens. `interrupted` is asked while reading waits:
    // true ends reading as a damage does.
    MovieDecoder(const std::filesystem::path& file, core::PixelSize cover, std::function<bool()> interrupted);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Whether the stream can be decoded: the file is opened and nothing has gone wrong since.
    bool isGood() const { return m_problem.empty(); }
    // Why the file cannot be played, or no further; empty while all is well.
    const std::string& problem() const { return m_problem; }
    // The video stream's length in seconds; 0 when it cannot be played.
    double duration() const { return m_duration; }
    // The next picture; nothing at the stream's end, or when it cannot go on (problem() says why).
    std::optional<Frame> nextFrame();

private:
    bool open(const std::filesystem::path& file);
    bool openDecoder();
    bool readStreamFacts();
    // Sends the next packet of the video stream to the decoder, or the end; false when reading fails.
    bool feedDecoder();
    std::optional<Frame> convert();
    void fail(std::string problem);
    static int interruptCallback(void* decoder);

    // Held while the decoder lives: FFmpeg's libraries close once no decoder holds them.
    std::shared_ptr<const FfmpegLibrary> m_av;
    core::PixelSize m_cover;
    std::function<bool()> m_interrupted;
    AVFormatContext* m_format{nullptr};
    AVCodecContext* m_codec{nullptr};
    AVPacket* m_packet{nullptr};
    AVFrame* m_frame{nullptr};
    SwsContext* m_scaler{nullptr};
    int m_stream{-1};
    double m_duration{0};
    double m_lastTime{0};
    bool m_draining{false};
    bool m_ended{false};
    std::string m_problem;
};

} // namespace services
