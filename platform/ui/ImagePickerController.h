#pragma once

#include "platform/core/BackgroundQueue.h"
#include "platform/graphics/Thumbnail.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace gfx {
class Image;
}

namespace ui {

class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };

struct PickedImage {
    std::shared_ptr<const gfx::Image> originalImage;
    // The picture as the editing step left it; the whole picture, as nothing is cropped.
    std::shared_ptr<const gfx::Image> editedImage;
    std::filesystem::path file;
};

// The device's camera as the picker takes pictures with it; the services layer installs the real one.
class ImagePickerCamera {
public:
    virtual ~ImagePickerCamera() = default;
    virtual bool isPresent() const = 0;
    // One picture, handed over on the main loop; an empty one when the camera gave none.
    virtual void takePicture(std::function<void(std::shared_ptr<const gfx::Image>)> done) = 0;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingImage(ImagePickerController& picker,
                                                            const PickedImage& image) = 0;
    // A picture of the source, or dropped onto the window, that does not decode. By default nothing.
    virtual void imagePickerControllerDidFailToPickImage(ImagePickerController& picker,
                                                         const std::filesystem::path& file);
    // By default the picker goes away.
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

// Picks a picture for the app, presented modally. The camera takes a picture with the installed camera when
// one is present; else, like the photo library, it is a folder of JPEG and PNG files, given by the settings
// "cameraPicturesDir" and "photoLibraryDir" or by setFolder(). The camera is available only when one of the
// two is there. While the picker is up, a picture dropped onto the window is taken too.
// Its view shows a bar with a cancel button over the folder's pictures, a tap on one picks it; with the
// installed camera, a button that takes the picture. The pictures show as thumbnails read small on a worker
// thread, kept while the picker lives; a picture of more pixels than the cap is refused with a message.
class ImagePickerController : public ViewController {
public:
    using SourceType = ImagePickerSourceType;

    static constexpr std::uint64_t maximumPicturePixels = 48'000'000;
    // Threads reading the thumbnails.
    static constexpr std::size_t thumbnailReaders = 4;

    std::string className() const override { return "ImagePickerController"; }

    static bool isSourceTypeAvailable(SourceType type);
    static std::filesystem::path folder(SourceType type);
    // Overrides the setting; an empty path goes back to it.
    static void setFolder(SourceType type, std::filesystem::path folder);
    static std::shared_ptr<ImagePickerCamera> camera();
    static void setCamera(std::shared_ptr<ImagePickerCamera> camera);

    SourceType sourceType() const { return m_sourceType; }
    // An unavailable source is refused and the current one kept.
    void setSourceType(SourceType type);
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }

    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ImagePickerControllerDelegate>& delegate) {
        m_delegate = delegate;
    }

    // The source's pictures, by file name.
    std::vector<std::filesystem::path> pictures() const;
    // Decodes the picture and hands it to the delegate; false when there is no such picture, it is beyond
    // the cap (an alert says so) or it does not decode.
    bool pickPicture(size_t index);
    // With the camera source and a camera present: takes a picture and hands it to the delegate once it has
    // come; false when there is no camera to take one with.
    bool takePicture();
    void cancel();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    bool takesWithCamera() const;
    // The bar over the source's pictures as buttons tagged with their place, or over the camera's shutter.
    void showSource();
    std::shared_ptr<View> makeBar(double width);
    std::shared_ptr<View> makeShutter(Rect area);
    std::shared_ptr<View> makeGrid(Rect area);
    std::shared_ptr<Button> textButton(Rect frame, const std::string& title, unsigned autoresizing,
                                       Control::Action action);
    void showThumbnail(Button& tile, const gfx::Thumbnail& thumbnail);
    void readThumbnail(const std::filesystem::path& file, double side, std::size_t place);
    void thumbnailRead(const std::filesystem::path& file, gfx::Thumbnail thumbnail);
    void pictureTapped(std::shared_ptr<Control> sender);
    void shutterTapped(std::shared_ptr<Control> sender);
    void cancelTapped(std::shared_ptr<Control> sender);
    bool pickFile(const std::filesystem::path& file);
    bool refusesLargePicture(const std::filesystem::path& file);
    void handOver(const std::shared_ptr<const gfx::Image>& image, const std::filesystem::path& file);

    SourceType m_sourceType{SourceType::PhotoLibrary};
    bool m_allowsEditing{false};
    std::weak_ptr<ImagePickerControllerDelegate> m_delegate;
    std::shared_ptr<void> m_dropListener;
    std::shared_ptr<View> m_content;
    // The grid's pictures, by the place their tile is tagged with (less one).
    std::vector<std::filesystem::path> m_gridFiles;
    std::map<std::filesystem::path, gfx::Thumbnail> m_thumbnails;
    std::set<std::filesystem::path> m_thumbnailsAsked;
    // Last, so that they stop before the rest goes away. Tiles take turns, so a row of them is read at once.
    std::array<core::BackgroundQueue, thumbnailReaders> m_thumbnailReaders;
};

} // namespace ui
