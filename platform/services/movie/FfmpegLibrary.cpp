/*
 * Loads FFmpeg's four shared libraries at run time and binds each function the movie decoder calls
 * to a member pointer. DynamicLibrary builds the object through the private constructor and open,
 * hence the friendship. The object counts as usable only when open bound every symbol.
 */
#include "platform/services/movie/FfmpegLibrary.h"

#include "platform/core/DynamicLibrary.h"

#include <string>

namespace services {

namespace {

// Builds the versioned file name: soname("avutil", 58) gives "libavutil.so.58". The major version
// is the headers', so it matches the pointer types.
std::string soname(const char* name, int major) {
    return "lib" + std::string(name) + ".so." + std::to_string(major);
}

} // namespace

std::shared_ptr<const FfmpegLibrary> FfmpegLibrary::shared() {
    return core::DynamicLibrary::openWhileHeld<FfmpegLibrary>();
}

// Members are initialised in declaration order, util first and format last, which this list
// follows.
FfmpegLibrary::FfmpegLibrary()
    : m_util(soname("avutil", LIBAVUTIL_VERSION_MAJOR).c_str(), core::DynamicLibrary::Closing::WithObject),
      m_scaler(soname("swscale", LIBSWSCALE_VERSION_MAJOR).c_str(),
               core::DynamicLibrary::Closing::WithObject),
      m_codec(soname("avcodec", LIBAVCODEC_VERSION_MAJOR).c_str(), core::DynamicLibrary::Closing::WithObject),
      m_format(soname("avformat", LIBAVFORMAT_VERSION_MAJOR).c_str(),
               core::DynamicLibrary::Closing::WithObject) {}

bool FfmpegLibrary::open() {
    // && stops at the first symbol that is missing and gives false.
    bool bound =
        m_format.bind("avformat_alloc_context", formatAllocContext) &&
        m_format.bind("av_find_input_format", findInputFormat) &&
        m_format.bind("avformat_open_input", openInput) &&
        m_format.bind("avformat_close_input", closeInput) &&
        m_format.bind("av_find_best_stream", findBestStream) &&
        m_format.bind("avformat_index_get_entries_count", indexEntriesCount) &&
        m_format.bind("avformat_index_get_entry", indexEntry) && m_format.bind("avio_size", ioSize) &&
        m_format.bind("av_read_frame", readFrame) &&
        m_codec.bind("avcodec_alloc_context3", codecAllocContext) &&
        m_codec.bind("avcodec_free_context", codecFreeContext) &&
        m_codec.bind("avcodec_parameters_to_context", codecParametersToContext) &&
        m_codec.bind("avcodec_open2", codecOpen) && m_codec.bind("avcodec_send_packet", sendPacket) &&
        m_codec.bind("avcodec_receive_frame", receiveFrame) && m_codec.bind("av_packet_alloc", packetAlloc) &&
        m_codec.bind("av_packet_free", packetFree) && m_codec.bind("av_packet_unref", packetUnref) &&
        m_util.bind("av_frame_alloc", frameAlloc) && m_util.bind("av_frame_free", frameFree) &&
        m_util.bind("av_dict_set", dictionarySet) && m_util.bind("av_dict_free", dictionaryFree) &&
        m_util.bind("av_log_set_level", logSetLevel) &&
        m_scaler.bind("sws_getCachedContext", scalerCachedContext) && m_scaler.bind("sws_scale", scale) &&
        m_scaler.bind("sws_freeContext", scalerFree);
    // Runs only once every function is bound, since logSetLevel is itself one of them; it silences
    // FFmpeg's own log output.
    if (bound)
        logSetLevel(AV_LOG_QUIET);
    return bound;
}

} // namespace services
