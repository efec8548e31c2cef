#include "platform/ui/ImagePickerController.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"

#include <algorithm>
#include <map>

namespace ui {

namespace {

std::map<ImagePickerSourceType, std::filesystem::path>& folderOverrides() {
    static std::map<ImagePickerSourceType, std::filesystem::path> overrides;
    return overrides;
}

bool isPicture(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

} // namespace

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

std::filesystem::path ImagePickerController::folder(SourceType type) {
    auto found = folderOverrides().find(type);
    if (found != folderOverrides().end())
        return found->second;
    return core::Settings::text(type == SourceType::Camera ? "cameraPicturesDir" : "photoLibraryDir");
}

void ImagePickerController::setFolder(SourceType type, std::filesystem::path path) {
    if (path.empty())
        folderOverrides().erase(type);
    else
        folderOverrides()[type] = std::move(path);
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    if (type != SourceType::Camera)
        return true;
    std::error_code error;
    auto path = folder(type);
    return !path.empty() && std::filesystem::is_directory(path, error);
}

void ImagePickerController::setSourceType(SourceType type) {
    if (!isSourceTypeAvailable(type)) {
        core::Log::line("ImagePickerController: source not available");
        return;
    }
    m_sourceType = type;
}

std::vector<std::filesystem::path> ImagePickerController::pictures() const {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    auto path = folder(m_sourceType);
    if (path.empty())
        return found;
    for (auto it = std::filesystem::directory_iterator(path, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && isPicture(it->path()))
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool ImagePickerController::pickPicture(size_t index) {
    auto files = pictures();
    if (index >= files.size())
        return false;
    auto image = std::make_shared<const gfx::Image>(gfx::Image::fromFile(files[index]));
    if (image->isEmpty()) {
        core::Log::line("ImagePickerController: cannot decode " + files[index].filename().string());
        return false;
    }
    auto keep = self();
    if (auto watcher = delegate())
        watcher->imagePickerControllerDidFinishPickingImage(*this, {image, image, files[index]});
    return true;
}

void ImagePickerController::cancel() {
    auto keep = self();
    if (auto watcher = delegate())
        watcher->imagePickerControllerDidCancel(*this);
    else
        dismissViewController(true);
}

} // namespace ui
