#pragma once

#include "platform/core/DynamicLibrary.h"

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace services {

// FFmpeg's libraries (libavformat, libavcodec, libswscale, libavutil), open only while a movie decoder holds
// them, so that neither a launch nor the rest of the run after the opening video holds them and the
// hundred-odd libraries they pull in; the movie decoder opens them on its thread. The versions are those of
// the headers the build saw. Holds the functions the decoder calls.
class FfmpegLibrary {
public:
    // The process's FFmpeg, opened when nothing holds it (from any thread) and closed when the last holder
    // lets it go; nullptr when a library or one of its functions is missing.
    static std::shared_ptr<const FfmpegLibrary> shared();

    decltype(&::avformat_alloc_context) formatAllocContext{};
    decltype(&::av_find_input_format) findInputFormat{};
    decltype(&::avformat_open_input) openInput{};
    decltype(&::avformat_close_input) closeInput{};
    decltype(&::av_find_best_stream) findBestStream{};
    decltype(&::avformat_index_get_entries_count) indexEntriesCount{};
    decltype(&::avformat_index_get_entry) indexEntry{};
    decltype(&::avio_size) ioSize{};
    decltype(&::av_read_frame) readFrame{};

    decltype(&::avcodec_alloc_context3) codecAllocContext{};
    decltype(&::avcodec_free_context) codecFreeContext{};
    decltype(&::avcodec_parameters_to_context) codecParametersToContext{};
    decltype(&::avcodec_open2) codecOpen{};
    decltype(&::avcodec_send_packet) sendPacket{};
    decltype(&::avcodec_receive_frame) receiveFrame{};
    decltype(&::av_packet_alloc) packetAlloc{};
    decltype(&::av_packet_free) packetFree{};
    decltype(&::av_packet_unref) packetUnref{};

    decltype(&::av_frame_alloc) frameAlloc{};
    decltype(&::av_frame_free) frameFree{};
    decltype(&::av_dict_set) dictionarySet{};
    decltype(&::av_dict_free) dictionaryFree{};
    decltype(&::av_log_set_level) logSetLevel{};

    decltype(&::sws_getCachedContext) scalerCachedContext{};
    decltype(&::sws_scale) scale{};
    decltype(&::sws_freeContext) scalerFree{};

private:
    friend class core::DynamicLibrary;

    FfmpegLibrary();
    bool open();

    // Closed in the reverse order, each after the ones that use it.
    core::DynamicLibrary m_util;
    core::DynamicLibrary m_scaler;
    core::DynamicLibrary m_codec;
    core::DynamicLibrary m_format;
};

} // namespace services
