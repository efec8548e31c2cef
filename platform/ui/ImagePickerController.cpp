#include "platform/ui/ImagePickerController.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/ui/FileDrops.h"

#include <map>

namespace ui {

namespace {

std::map<ImagePickerSourceType, std::filesystem::path>& folderOverrides() {
    static std::map<ImagePickerSourceType, std::filesystem::path> overrides;
    return overrides;
}

std::shared_ptr<ImagePickerCamera>& installedCamera() {
    static std::shared_ptr<ImagePickerCamera> camera;
    return camera;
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

std::shared_ptr<ImagePickerCamera> ImagePickerController::camera() {
    return installedCamera();
}

void ImagePickerController::setCamera(std::shared_ptr<ImagePickerCamera> camera) {
    installedCamera() = std::move(camera);
}

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    if (type != SourceType::Camera)
        return true;
    if (auto device = camera(); device && device->isPresent())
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
    return gfx::pictureFilesIn(folder(m_sourceType));
}

bool ImagePickerController::pickPicture(size_t index) {
    auto files = pictures();
    return index < files.size() && pickFile(files[index]);
}

bool ImagePickerController::takePicture() {
    auto device = camera();
    if (m_sourceType != SourceType::Camera || !device || !device->isPresent())
        return false;
    std::weak_ptr<ImagePickerController> weakSelf = std::static_pointer_cast<ImagePickerController>(self());
    device->takePicture([weakSelf](std::shared_ptr<const gfx::Image> image) {
        auto picker = weakSelf.lock();
        if (!picker)
            return;
        if (!image || image->isEmpty()) {
            core::Log::line("ImagePickerController: the camera gave no picture");
            return;
        }
        picker->handOver(image, {});
    });
    return true;
}

void ImagePickerController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    std::weak_ptr<ImagePickerController> weakSelf = std::static_pointer_cast<ImagePickerController>(self());
    m_dropListener = FileDrops::listen([weakSelf](const std::filesystem::path& file) {
        auto picker = weakSelf.lock();
        return picker && gfx::isPictureFile(file) && picker->pickFile(file);
    });
}

void ImagePickerController::viewDidDisappear(bool animated) {
    m_dropListener.reset();
    ViewController::viewDidDisappear(animated);
}

bool ImagePickerController::pickFile(const std::filesystem::path& file) {
    auto image = std::make_shared<const gfx::Image>(gfx::Image::fromFile(file));
    if (image->isEmpty()) {
        core::Log::line("ImagePickerController: cannot decode " + file.filename().string());
        return false;
    }
    handOver(image, file);
    return true;
}

void ImagePickerController::handOver(const std::shared_ptr<const gfx::Image>& image,
                                     const std::filesystem::path& file) {
    auto keep = self();
    if (auto watcher = delegate())
        watcher->imagePickerControllerDidFinishPickingImage(*this, {image, image, file});
}

void ImagePickerController::cancel() {
    auto keep = self();
    if (auto watcher = delegate())
        watcher->imagePickerControllerDidCancel(*this);
    else
        dismissViewController(true);
}

} // namespace ui
