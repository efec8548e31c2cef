/*
 * Sends log lines to one replaceable sink under a single mutex, and escapes outside text so that
 * it fits on one line.
 */
#include "platform/core/Log.h"

#include "platform/core/Utf8.h"

#include <cstdio>
#include <mutex>

namespace core {

namespace {

// Function-local statics are built on first use rather than at static initialisation.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

} // namespace

void Log::line(std::string_view text) {
    // The lock is held while the sink runs, so lines from several threads never interleave and
    // setSink cannot swap the sink in the middle of a call.
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(text);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

std::string Log::escaped(std::string_view text) {
    auto valid = validUTF8(text);
    std::string escaped;
    for (size_t i = 0; i < valid.size(); ++i) {
        auto byte = static_cast<unsigned char>(valid[i]);
        // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
        bool c1Control =
            byte == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0;
        if (byte == '\\' || byte == '"') {
            escaped += '\\';
            escaped += valid[i];
        } else if (byte < 0x20 || byte == 0x7F || c1Control) {
            char code[8];
            if (c1Control)
                std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned char>(valid[++i]));
            else
                std::snprintf(code, sizeof code, "\\x%02X", byte);
            escaped += code;
        } else {
            escaped += valid[i];
        }
    }
    return escaped;
}

void Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

} // namespace core
