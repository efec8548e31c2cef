/*
 * Loads the FFmpeg libraries at run time and binds the functions used elsewhere to this object's
 * function pointers. shared() hands out one instance through DynamicLibrary::openOnce. open()
 * names each library by the major version the headers were built with, binds every symbol in turn,
 * and silences FFmpeg's logging only when all bound.
 */
#include "platform/services/FfmpegLibrary.h"

#include "platform/core/DynamicLibrary.h"

#include <string>

namespace services {

namespace {

// For example, name "avcodec" with major 60 gives "libavcodec.so.60", so the file loaded matches
// the ABI of the compiled headers.
std::string soname(const char* name, int major) {
    return "lib" + std::string(name) + ".so." + std::to_string(major);
}

} // namespace

const FfmpegLibrary* FfmpegLibrary::shared() {
    return core::DynamicLibrary::openOnce<FfmpegLibrary>();
}

bool FfmpegLibrary::open() {
    core::DynamicLibrary util(soname("avutil", LIBAVUTIL_VERSION_MAJOR).c_str());
    core::DynamicLibrary scaler(soname("swscale", LIBSWSCALE_VERSION_MAJOR).c_str());
    core::DynamicLibrary codec(soname("avcodec", LIBAVCODEC_VERSION_MAJOR).c_str());
    core::DynamicLibrary format(soname("avformat", LIBAVFORMAT_VERSION_MAJOR).c_str());
    // The && chain stops at the first symbol that fails to bind; the pointers after it are not
    // bound by this call, and open() returns false.
    bool bound =
        format.bind("avformat_alloc_context", formatAllocContext) &&
        format.bind("av_find_input_format", findInputFormat) &&
        format.bind("avformat_open_input", openInput) && format.bind("avformat_close_input", closeInput) &&
        format.bind("av_find_best_stream", findBestStream) &&
        format.bind("avformat_index_get_entries_count", indexEntriesCount) &&
        format.bind("avformat_index_get_entry", indexEntry) && format.bind("avio_size", ioSize) &&
        format.bind("av_read_frame", readFrame) && codec.bind("avcodec_alloc_context3", codecAllocContext) &&
        codec.bind("avcodec_free_context", codecFreeContext) &&
        codec.bind("avcodec_parameters_to_context", codecParametersToContext) &&
        codec.bind("avcodec_open2", codecOpen) && codec.bind("avcodec_send_packet", sendPacket) &&
        codec.bind("avcodec_receive_frame", receiveFrame) && codec.bind("av_packet_alloc", packetAlloc) &&
        codec.bind("av_packet_free", packetFree) && codec.bind("av_packet_unref", packetUnref) &&
        util.bind("av_frame_alloc", frameAlloc) && util.bind("av_frame_free", frameFree) &&
        util.bind("av_dict_set", dictionarySet) && util.bind("av_dict_free", dictionaryFree) &&
        util.bind("av_log_set_level", logSetLevel) &&
        scaler.bind("sws_getCachedContext", scalerCachedContext) && scaler.bind("sws_scale", scale) &&
        scaler.bind("sws_freeContext", scalerFree);
    // Logging is quieted only after every bind succeeded, because logSetLevel is itself one of the
    // bound pointers.
    if (bound)
        logSetLevel(AV_LOG_QUIET);
    return bound;
}

} // namespace services
