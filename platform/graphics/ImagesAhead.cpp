/*
 * Keeps one future per file path in a map local to a function. decode starts Image::fromFile on a
 * new thread unless the path is already present. take blocks on that future and then removes the
 * entry. clear drops every entry, and destroying a std::async future waits for its decode to
 * finish.
 */
#include "platform/graphics/ImagesAhead.h"

#include <future>
#include <map>

namespace gfx {

namespace {

std::map<std::filesystem::path, std::future<Image>>& decoding() {
    static std::map<std::filesystem::path, std::future<Image>> pictures;
    return pictures;
}

} // namespace

void ImagesAhead::decode(const std::filesystem::path& file, double scale) {
    if (decoding().contains(file))
        return;
    decoding().emplace(
        file, std::async(std::launch::async, [file, scale] { return Image::fromFile(file, scale); }));
}

std::optional<Image> ImagesAhead::take(const std::filesystem::path& file) {
    auto found = decoding().find(file);
    if (found == decoding().end())
        return std::nullopt;
    auto image = found->second.get();
    decoding().erase(found);
    return image;
}

void ImagesAhead::clear() {
    decoding().clear();
}

} // namespace gfx
