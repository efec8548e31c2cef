#pragma once

#include "platform/graphics/Image.h"

#include <filesystem>
#include <optional>

namespace gfx {

// Picture files decoded on threads of their own ahead of their first use: a picture a screen will show,
// decoded while the launch waits for its first replies. Main thread only.
class ImagesAhead {
public:
    ImagesAhead() = delete;

    // Starts decoding the file (at the scale), unless it is being decoded already.
    static void decode(const std::filesystem::path& file, double scale = 1);
    // The file's picture decoded ahead, waiting for it if need be, and forgotten here; nothing when none was
    // started.
    static std::optional<Image> take(const std::filesystem::path& file);
    // Forgets every picture not taken yet.
    static void clear();
};

} // namespace gfx
