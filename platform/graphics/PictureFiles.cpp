/*
 * Picks picture files out of a folder by extension, without throwing on filesystem errors.
 */
#include "platform/graphics/PictureFiles.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace gfx {

bool isPictureFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Lowering through unsigned char keeps tolower defined for bytes above 127, so .JPG and .Png
    // match as well.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

std::vector<std::filesystem::path> pictureFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    if (folder.empty())
        return found;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && isPictureFile(it->path()))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace gfx
