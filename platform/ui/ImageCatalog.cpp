/*
 * Resolves a picture name to a file under the resources' images folder, decodes it (taking a
 * bitmap already decoded ahead when there is one) and caches the result by full path. Still
 * pictures are cached weakly with a missing flag, so a bitmap is decoded again once nothing holds
 * it, while a missing name is not searched again until clear(). Animations are cached strongly,
 * and a still lookup of a .gif goes through the animation cache and takes its first frame.
 */
#include "platform/ui/ImageCatalog.h"

#include "platform/core/Log.h"
#include "platform/graphics/AnimatedImage.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImagesAhead.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace ui {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view doubleDensitySuffix = "@2x";

struct Candidate {
    fs::path path;
    // The density the file is drawn at: 2 for an "@2x" file, else 1.
    double scale{1};
};

// A picture by name while anything holds it (a view, a screen), or that the name gave none.
struct KeptImage {
    std::weak_ptr<const gfx::Image> bitmap;
    // Set when the lookup found or decoded no picture, so later lookups return empty without
    // touching the disk.
    bool missing{false};
};

std::map<std::string, KeptImage, std::less<>>& stillImages() {
    static std::map<std::string, KeptImage, std::less<>> images;
    return images;
}

std::map<std::string, AnimationFrames, std::less<>>& animations() {
    static std::map<std::string, AnimationFrames, std::less<>> frames;
    return frames;
}

// The files a name may stand for, best first.
std::vector<Candidate> candidatesFor(std::string_view name) {
    fs::path folder = Resources::imagesFolder();
    fs::path file(name);
    std::string stem = file.stem().string();
    // A name that already ends in "@2x" is the only candidate, at density 2, with no extension
    // search.
    if (stem.ends_with(doubleDensitySuffix))
        return {{folder / file, 2}};
    std::vector<std::string> extensions;
    if (file.has_extension())
        extensions = {file.extension().string()};
    else
        extensions = {".png", ".jpg"};
    fs::path base = folder / file.parent_path();
    std::vector<Candidate> candidates;
    for (auto& extension : extensions) {
        if (Screen::scale() >= 2)
            candidates.push_back({base / (stem + std::string(doubleDensitySuffix) + extension), 2});
        candidates.push_back({base / (stem + extension), 1});
    }
    return candidates;
}

std::optional<Candidate> findFile(std::string_view name) {
    std::error_code error;
    for (auto& candidate : candidatesFor(name)) {
        // The error_code overload makes a path that cannot be checked count as absent instead of
        // throwing.
        if (fs::is_regular_file(candidate.path, error))
            return candidate;
    }
    core::Log::line("ui: no image named \"" + std::string(name) + "\" in " +
                    Resources::imagesFolder().string());
    return std::nullopt;
}

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

Image toImage(gfx::Image bitmap, std::string_view name) {
    if (bitmap.isEmpty())
        return {};
    return {std::make_shared<const gfx::Image>(std::move(bitmap)), std::string(name), {}};
}

// The picture decoded ahead from the file, else decoded now.
Image decode(const Candidate& file, std::string_view name) {
    auto ahead = gfx::ImagesAhead::take(file.path);
    auto image = toImage(ahead ? std::move(*ahead) : gfx::Image::fromFile(file.path, file.scale), name);
    if (image.isEmpty())
        core::Log::line("ui: cannot decode the image " + file.path.string());
    return image;
}

Image load(std::string_view name) {
    auto file = findFile(name);
    if (!file)
        return {};
    if (file->path.extension() == ".gif") {
        auto frames = ImageCatalog::animationNamed(name);
        // A GIF's still image is its first frame, taken from the kept animation.
        return frames.images.empty() ? Image{} : frames.images.front();
    }
    return decode(*file, name);
}

AnimationFrames loadAnimation(std::string_view name) {
    auto file = findFile(name);
    if (!file)
        return {};
    auto decoded = gfx::AnimatedImage::decodeGif(readBytes(file->path));
    AnimationFrames frames;
    for (auto& frame : decoded.frames()) {
        frames.images.push_back(toImage(frame.image, name));
        frames.duration += frame.delaySeconds;
    }
    if (frames.images.empty())
        core::Log::line("ui: cannot decode the animation " + file->path.string());
    return frames;
}

std::string cacheKey(std::string_view name) {
    // Keys include the images folder, so the same name under another folder is a separate entry.
    return (Resources::imagesFolder() / name).string();
}

} // namespace

Image ImageCatalog::named(std::string_view name) {
    auto key = cacheKey(name);
    auto& images = stillImages();
    if (auto found = images.find(key); found != images.end()) {
        if (found->second.missing)
            return {};
        if (auto bitmap = found->second.bitmap.lock())
            return {std::move(bitmap), std::string(name), {}};
    }
    auto image = load(name);
    // A failed load is recorded as missing, so its log line is not repeated.
    images.insert_or_assign(key, KeptImage{image.bitmap, !image.bitmap});
    return image;
}

void ImageCatalog::decodeAhead(std::string_view name) {
    auto file = findFile(name);
    if (file && file->path.extension() != ".gif")
        gfx::ImagesAhead::decode(file->path, file->scale);
}

AnimationFrames ImageCatalog::animationNamed(std::string_view name) {
    auto key = cacheKey(name);
    auto& frames = animations();
    if (auto found = frames.find(key); found != frames.end())
        return found->second;
    // Empty results are kept too, so a missing animation is not searched again until clear().
    return frames.emplace(key, loadAnimation(name)).first->second;
}

void ImageCatalog::clear() {
    gfx::ImagesAhead::clear();
    stillImages().clear();
    animations().clear();
}

} // namespace ui
