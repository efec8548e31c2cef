/*
 * Decodes the video of one movie file into RGB pictures that just cover a given screen size. The
 * constructor opens the file and picks the best video stream. It then checks the pictures' size,
 * the stated length, and that no sample lies past the file's end. Each step stops at the first
 * problem, which fail records. nextFrame runs FFmpeg's send and receive loop, reading packets on
 * demand. convert scales each decoded frame into an image stamped with its time in seconds. The
 * interrupt callback lets the owner stop blocking reads.
 */
#include "platform/services/movie/MovieDecoder.h"

#include "platform/services/movie/FfmpegLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace services {

namespace {

struct PictureSize {
    int width;
    int height;
};

// A picture that must shrink more than this to cover the screen is refused before it is decoded.
constexpr double largestShrink = 4;

// The factor that takes the picture, aspect kept, to just cover `cover`; 1 when there is no bound.
double coveringFactor(int width, int height, core::PixelSize cover) {
    // A cover with a zero or negative side means no bound.
    if (cover.width <= 0 || cover.height <= 0)
        return 1;
    return std::max(cover.width / width, cover.height / height);
}

// The picture's size once shrunk, aspect kept, until it just covers `cover`; its own when it does not cover
// it or there is no bound.
PictureSize coveringSize(int width, int height, core::PixelSize cover) {
    double factor = coveringFactor(width, height, cover);
    // A factor of 1 or more would enlarge, so pictures are never scaled up.
    if (factor >= 1)
        return {width, height};
    // Each side is rounded and kept at least one pixel.
    return {std::max(1, static_cast<int>(std::lround(width * factor))),
            std::max(1, static_cast<int>(std::lround(height * factor)))};
}

bool hasAllowedSize(int width, int height) {
    // Both sides are widened to 64 bits so their product cannot overflow before the comparison.
    return width > 0 && height > 0 &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <=
               gfx::Image::maximumPixels;
}

double seconds(std::int64_t value, AVRational timeBase) {
    // Example: 180000 ticks at a time base of 1/90000 give 2 seconds.
    return static_cast<double>(value) * timeBase.num / timeBase.den;
}

} // namespace

MovieDecoder::MovieDecoder(const std::filesystem::path& file, core::PixelSize cover,
                           std::function<bool()> interrupted)
    : m_cover(cover), m_interrupted(std::move(interrupted)) {
    // readStreamFacts runs only when both earlier steps succeeded; a failure leaves its problem
    // and stops the work.
    if (open(file) && openDecoder())
        readStreamFacts();
}

MovieDecoder::~MovieDecoder() {
    // Without the library nothing was allocated.
    if (!m_av)
        return;
    m_av->scalerFree(m_scaler);
    m_av->frameFree(&m_frame);
    m_av->packetFree(&m_packet);
    m_av->codecFreeContext(&m_codec);
    m_av->closeInput(&m_format);
}

bool MovieDecoder::open(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        fail("there is no such file");
        return false;
    }
    m_av = FfmpegLibrary::shared();
    if (!m_av) {
        fail("FFmpeg's libraries are missing");
        return false;
    }
    m_format = m_av->formatAllocContext();
    if (!m_format) {
        fail("out of memory");
        return false;
    }
    // Set before opening, so even opening the file can be interrupted.
    m_format->interrupt_callback = {&MovieDecoder::interruptCallback, this};
    // A file of the movie family, read as a plain file: no other protocol, whatever its name says.
    AVDictionary* options = nullptr;
    m_av->dictionarySet(&options, "protocol_whitelist", "file", 0);
    // The "file:" prefix keeps a colon in the path from being read as a protocol. The mp4 demuxer,
    // passed below, is forced rather than probed.
    std::string url = "file:" + std::filesystem::absolute(file, error).string();
    // On failure the context is freed and set to nothing.
    int opened = m_av->openInput(&m_format, url.c_str(), m_av->findInputFormat("mp4"), &options);
    // Freed whether or not opening succeeded.
    m_av->dictionaryFree(&options);
    if (opened < 0) {
        fail("it is not a movie file");
        return false;
    }
    return true;
}

bool MovieDecoder::openDecoder() {
    const AVCodec* decoder = nullptr;
    // FFmpeg picks the preferred video stream and its decoder; a negative index means none.
    m_stream = m_av->findBestStream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m_stream < 0 || !decoder) {
        fail("it has no video that can be decoded");
        return false;
    }
    const AVCodecParameters* parameters = m_format->streams[m_stream]->codecpar;
    if (!hasAllowedSize(parameters->width, parameters->height)) {
        fail("its pictures have no size or too many pixels");
        return false;
    }
    // Refuses a picture that would have to shrink more than fourfold: a factor of 0.2 gives 0.8,
    // below 1.
    if (coveringFactor(parameters->width, parameters->height, m_cover) * largestShrink < 1) {
        fail("its pictures are far larger than the screen");
        return false;
    }
    m_codec = m_av->codecAllocContext(decoder);
    m_packet = m_av->packetAlloc();
    m_frame = m_av->frameAlloc();
    // One check covers every allocation and the parameter copy; whatever was allocated is freed by
    // the destructor.
    if (!m_codec || !m_packet || !m_frame || m_av->codecParametersToContext(m_codec, parameters) < 0) {
        fail("out of memory");
        return false;
    }
    // Decodes on one thread only.
    m_codec->thread_count = 1;
    if (m_av->codecOpen(m_codec, decoder, nullptr) < 0) {
        fail("its video decoder does not start");
        return false;
    }
    return true;
}

bool MovieDecoder::readStreamFacts() {
    AVStream* stream = m_format->streams[m_stream];
    // seconds divides by the denominator, so a zero or negative time base is refused first.
    if (stream->time_base.num <= 0 || stream->time_base.den <= 0) {
        fail("its stream has no time base");
        return false;
    }
    // The stream's own length comes first; the container's, in AV_TIME_BASE units, is the
    // fallback.
    if (stream->duration > 0)
        m_duration = seconds(stream->duration, stream->time_base);
    else if (m_format->duration > 0)
        m_duration = seconds(m_format->duration, {1, AV_TIME_BASE});
    if (!std::isfinite(m_duration) || m_duration <= 0) {
        fail("it states no length");
        return false;
    }
    // Every sample must lie within the file: one that does not was cut off.
    std::int64_t fileSize = m_format->pb ? m_av->ioSize(m_format->pb) : -1;
    int entries = m_av->indexEntriesCount(stream);
    for (int index = 0; index < entries; ++index) {
        const AVIndexEntry* entry = m_av->indexEntry(stream, index);
        if (entry && fileSize >= 0 && entry->pos + entry->size > fileSize) {
            fail("it is cut short");
            return false;
        }
    }
    return true;
}

std::optional<MovieDecoder::Frame> MovieDecoder::nextFrame() {
    while (isGood() && !m_ended) {
        int received = m_av->receiveFrame(m_codec, m_frame);
        if (received == 0)
            return convert();
        // EOF comes only after draining; EAGAIN means the decoder needs more input.
        if (received == AVERROR_EOF)
            m_ended = true;
        else if (received != AVERROR(EAGAIN))
            fail("a picture is damaged");
        else if (!feedDecoder())
            fail(m_interrupted && m_interrupted() ? "reading was stopped" : "the file cannot be read");
    }
    return std::nullopt;
}

bool MovieDecoder::feedDecoder() {
    // Once the null packet has been sent there is nothing more to feed, so a further request
    // fails.
    if (m_draining)
        return false;
    for (;;) {
        int read = m_av->readFrame(m_format, m_packet);
        if (read == AVERROR_EOF) {
            m_draining = true;
            // A null packet starts draining, so the frames the decoder still holds come out before
            // EOF.
            return m_av->sendPacket(m_codec, nullptr) == 0;
        }
        if (read < 0)
            return false;
        // Packets of other streams are dropped, and reading continues.
        bool ours = m_packet->stream_index == m_stream;
        int sent = ours ? m_av->sendPacket(m_codec, m_packet) : 0;
        // Each packet is released after sending, so m_packet can be reused.
        m_av->packetUnref(m_packet);
        if (ours)
            return sent == 0;
    }
}

std::optional<MovieDecoder::Frame> MovieDecoder::convert() {
    int width = m_frame->width;
    int height = m_frame->height;
    const AVStream* stream = m_format->streams[m_stream];
    std::int64_t timestamp = m_frame->best_effort_timestamp;
    if (timestamp != AV_NOPTS_VALUE) {
        // Times count from the stream's start and are clamped at 0. A frame without a timestamp
        // keeps the previous frame's time.
        std::int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        double time = seconds(timestamp - start, stream->time_base);
        m_lastTime = std::isfinite(time) ? std::max(time, 0.0) : m_lastTime;
    }
    if (!hasAllowedSize(width, height)) {
        fail("a picture has no size or too many pixels");
        return std::nullopt;
    }
    auto size = coveringSize(width, height, m_cover);
    // The cached context is reused while sizes and formats stay the same, and rebuilt when they
    // change.
    m_scaler = m_av->scalerCachedContext(m_scaler, width, height, static_cast<AVPixelFormat>(m_frame->format),
                                         size.width, size.height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr,
                                         nullptr, nullptr);
    if (!m_scaler) {
        fail("a picture has a pixel format that cannot be converted");
        return std::nullopt;
    }
    // 0xAARRGGBB words in native order, opaque: the canvas's form, premultiplied as it is.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    // One packed plane with rows of width*4 bytes and no padding.
    std::uint8_t* planes[4] = {pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {size.width * 4, 0, 0, 0};
    int rows = m_av->scale(m_scaler, m_frame->data, m_frame->linesize, 0, height, planes, strides);
    // sws_scale returns the height of the slice it wrote; any other count means an incomplete
    // conversion.
    if (rows != size.height) {
        fail("a picture cannot be converted");
        return std::nullopt;
    }
    return Frame{m_lastTime, gfx::Image::fromPremultiplied(size.width, size.height, std::move(pixels))};
}

void MovieDecoder::fail(std::string problem) {
    // Only the first problem is kept; later calls change nothing.
    if (m_problem.empty())
        m_problem = std::move(problem);
}

int MovieDecoder::interruptCallback(void* decoder) {
    auto& self = *static_cast<MovieDecoder*>(decoder);
    // Nonzero tells FFmpeg to abort the blocking call it is in.
    return self.m_interrupted && self.m_interrupted() ? 1 : 0;
}

} // namespace services
