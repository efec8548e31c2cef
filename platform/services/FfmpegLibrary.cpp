#include "platform/services/FfmpegLibrary.h"

#include <dlfcn.h>
#include <memory>
#include <string>

namespace services {

namespace {

std::string soname(const char* name, int major) {
    return "lib" + std::string(name) + ".so." + std::to_string(major);
}

// Kept open for the life of the process, like a linked library; nullptr when missing.
void* openLibrary(const char* name, int major) {
    return dlopen(soname(name, major).c_str(), RTLD_NOW | RTLD_LOCAL);
}

template <typename Function>
bool bind(void* handle, const char* name, Function& function) {
    function = handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
    return function != nullptr;
}

} // namespace

const FfmpegLibrary* FfmpegLibrary::shared() {
    static const std::unique_ptr<FfmpegLibrary> library = [] {
        std::unique_ptr<FfmpegLibrary> opened(new FfmpegLibrary);
        if (!opened->open())
            opened.reset();
        return opened;
    }();
    return library.get();
}

bool FfmpegLibrary::open() {
    void* util = openLibrary("avutil", LIBAVUTIL_VERSION_MAJOR);
    void* scaler = openLibrary("swscale", LIBSWSCALE_VERSION_MAJOR);
    void* codec = openLibrary("avcodec", LIBAVCODEC_VERSION_MAJOR);
    void* format = openLibrary("avformat", LIBAVFORMAT_VERSION_MAJOR);
    bool bound = bind(format, "avformat_alloc_context", formatAllocContext) &&
                 bind(format, "av_find_input_format", findInputFormat) &&
                 bind(format, "avformat_open_input", openInput) &&
                 bind(format, "avformat_close_input", closeInput) &&
                 bind(format, "av_find_best_stream", findBestStream) &&
                 bind(format, "avformat_index_get_entries_count", indexEntriesCount) &&
                 bind(format, "avformat_index_get_entry", indexEntry) && bind(format, "avio_size", ioSize) &&
                 bind(format, "av_read_frame", readFrame) &&
                 bind(codec, "avcodec_alloc_context3", codecAllocContext) &&
                 bind(codec, "avcodec_free_context", codecFreeContext) &&
                 bind(codec, "avcodec_parameters_to_context", codecParametersToContext) &&
                 bind(codec, "avcodec_open2", codecOpen) && bind(codec, "avcodec_send_packet", sendPacket) &&
                 bind(codec, "avcodec_receive_frame", receiveFrame) &&
                 bind(codec, "av_packet_alloc", packetAlloc) && bind(codec, "av_packet_free", packetFree) &&
                 bind(codec, "av_packet_unref", packetUnref) && bind(util, "av_frame_alloc", frameAlloc) &&
                 bind(util, "av_frame_free", frameFree) && bind(util, "av_dict_set", dictionarySet) &&
                 bind(util, "av_dict_free", dictionaryFree) && bind(util, "av_log_set_level", logSetLevel) &&
                 bind(scaler, "sws_getCachedContext", scalerCachedContext) &&
                 bind(scaler, "sws_scale", scale) && bind(scaler, "sws_freeContext", scalerFree);
    if (bound)
        logSetLevel(AV_LOG_QUIET);
    return bound;
}

} // namespace services
