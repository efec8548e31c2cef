#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// What the fuzz targets share. Each target is one program whose LLVMFuzzerTestOneInput takes one input.
namespace fuzzing {

inline std::string_view textOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Quiets the log, so that the targets spend their time on the input.
void silenceLog();
// Graphics through pango and cairo and the classes of the UI registry, once.
void prepareUi();
// A folder of this process for files made from the inputs, in memory where it can be; made on first use.
const std::filesystem::path& scratchFolder();
// Replaces the file's contents with the bytes.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// The input cut at the first separator: the part before it and the rest (all of the input, and an
// empty rest, when there is none).
std::pair<std::string_view, std::string_view> splitAt(std::string_view input, char separator);

} // namespace fuzzing
