/*
 * Draws the bundled pictures into a folder and exits with 1 if any file could not be written. Each
 * recipe is painted by PicturePainter once for each of its output files, at that file's scale. The
 * file's extension chooses JPEG or PNG. When a second argument is given, the demo photo recipes
 * are also painted into it, at double density and under their own names. The loading animation is
 * encoded on its own and written into the first folder. A failed write is reported on standard
 * error and counted, and the remaining writes still run.
 */
#include "platform/core/CommandLine.h"
#include "tools/pictures/LoadingAnimation.h"
#include "tools/pictures/PicturePainter.h"
#include "tools/pictures/PictureRecipes.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The quality passed to encodeJpeg for every ".jpg" output, whether it is a picture or a demo
// photo.
constexpr double jpegQuality = 0.88;

constexpr const char* usage = "Usage: brv-make-pictures FOLDER [PHOTOS]\n"
                              "Draws the bundled pictures and the loading animation into FOLDER\n"
                              "(resources/images), and the demo photo library into PHOTOS\n"
                              "(resources/demo/photos) when it is given.\n";

// One file to write: `scale` is the density the painter draws at, 2 for the "@2x" file and 1 for
// the plain one.
struct OutputFile {
    fs::path path;
    double scale{2};
};

// Full-screen pictures are opaque and soft: JPEG keeps them small.
bool isPhotoLike(pictures::PictureKind kind) {
    using enum pictures::PictureKind;
    return kind == Background || kind == MenuBackground || kind == Placeholder;
}

// A name with an extension is asked for as it is, so only its double-density file is needed; a name
// without one also gets a single-density file (the catalog tries ".png", then ".jpg").
std::vector<OutputFile> outputsOf(const pictures::PictureRecipe& recipe, const fs::path& folder) {
    fs::path name(recipe.name);
    fs::path base = folder / name.parent_path();
    std::string stem = name.stem().string();
    if (name.has_extension())
        return {{base / (stem + "@2x" + name.extension().string()), 2}};
    std::string extension = isPhotoLike(recipe.kind) ? ".jpg" : ".png";
    return {{base / (stem + "@2x" + extension), 2}, {base / (stem + extension), 1}};
}

// When the folder is missing, opening the file fails and file.good() reports it. An encoder that
// returned no bytes also counts as a failed write.
bool writeFile(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    return !bytes.empty() && file.good();
}

bool writePicture(const pictures::PictureRecipe& recipe, const OutputFile& output) {
    auto image = pictures::PicturePainter(recipe, output.scale).paint();
    // The encoding follows the path's extension alone: only ".jpg" selects JPEG, and any other
    // extension is written as PNG.
    bool jpeg = output.path.extension() == ".jpg";
    return writeFile(output.path, jpeg ? image.encodeJpeg(jpegQuality) : image.encodePng());
}

} // namespace

int main(int argc, char** argv) {
    // The lambda returns a message when the line has no arguments, so a missing FOLDER is refused.
    auto [commandLine, status] =
        core::CommandLine::open("brv-make-pictures", usage, argc, argv, {}, 2, [](const auto& line) {
            return line.arguments().empty() ? "the folder to draw into is missing" : "";
        });
    // With no command line, main ends with the status that open chose.
    if (!commandLine)
        return status;
    fs::path folder(commandLine->arguments().front());
    int failures = 0;
    // The photo library is drawn only when a second argument, PHOTOS, is given.
    if (commandLine->arguments().size() == 2) {
        for (auto& recipe : pictures::libraryPhotoRecipes()) {
            OutputFile output{fs::path(commandLine->arguments().back()) / recipe.name, 2};
            if (!writePicture(recipe, output)) {
                std::cerr << "brv-make-pictures: cannot write " << output.path << "\n";
                ++failures;
            }
        }
    }
    for (auto& recipe : pictures::pictureRecipes()) {
        for (auto& output : outputsOf(recipe, folder)) {
            if (!writePicture(recipe, output)) {
                std::cerr << "brv-make-pictures: cannot write " << output.path << "\n";
                ++failures;
            }
        }
    }
    auto animation = folder / pictures::loadingAnimationName;
    if (!writeFile(animation, pictures::LoadingAnimation::encode())) {
        std::cerr << "brv-make-pictures: cannot write " << animation << "\n";
        ++failures;
    }
    // The exit status is 1 if any write failed; every write was still attempted.
    return failures == 0 ? 0 : 1;
}
