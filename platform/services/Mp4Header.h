#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace services {

// The length of an MP4 file as its movie header states it: the 'mvhd' box (version 0 or 1) inside the
// top-level 'moov' box, duration over timescale. Only box headers and the movie header are read, never
// past the end of the bytes or the file; a missing, cut or damaged box, a timescale of 0 or an unknown
// duration gives nothing.
class Mp4Header {
public:
    Mp4Header() = delete;

    static std::optional<double> duration(std::string_view bytes);
    static std::optional<double> durationOfFile(const std::filesystem::path& file);
};

} // namespace services
