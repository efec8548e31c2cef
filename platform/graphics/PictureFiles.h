#pragma once

#include <filesystem>
#include <vector>

namespace gfx {

// Picture files as the decoders read them: JPEG and PNG, by their extension in any case.
bool isPictureFile(const std::filesystem::path& path);
// The picture files of the folder, by name; none when it cannot be read.
std::vector<std::filesystem::path> pictureFilesIn(const std::filesystem::path& folder);

} // namespace gfx
