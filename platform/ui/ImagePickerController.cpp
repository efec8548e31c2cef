/*
 * Lets the person pick a picture from a folder or take one with an installed camera, and hands the
 * result to the delegate. Each appearance rebuilds the content: a bar with the title and a cancel
 * button, then either a shutter button for a live camera or a scrolling grid of the source
 * folder's pictures. Grid thumbnails are queued on the thumbnail readers and posted back to the
 * main loop. Taps, window drops and camera results all end in handOver() or in the delegate's
 * failure or cancel calls, and pictures above maximumPicturePixels are refused with an alert
 * before decoding.
 */
#include "platform/ui/ImagePickerController.h"

#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDrops.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ui {

namespace {

// Per-source folders set through setFolder(); a source with none falls back to its Settings key.
std::map<ImagePickerSourceType, std::filesystem::path>& folderOverrides() {
    static std::map<ImagePickerSourceType, std::filesystem::path> overrides;
    return overrides;
}

std::shared_ptr<ImagePickerCamera>& installedCamera() {
    static std::shared_ptr<ImagePickerCamera> camera;
    return camera;
}

// The top statusStripHeight points of the bar are left empty; the title and cancel button sit
// below that strip.
constexpr double barHeight = 64;
constexpr double statusStripHeight = 20;
constexpr double gap = 4;
constexpr int columns = 4;
constexpr double shutterSize = 72;
const Color barColor = Color::white(0.97);
const Color tileColor = Color::white(0.9);
const Color ink = Color::white(0.2);

// Thumbnails are drawn at double density.
constexpr double thumbnailScale = 2;
const std::string tooLargeTitle = "图片过大";

// A count of pixels in the unit of ten thousand that people read them in.
std::string tenThousands(std::uint64_t pixels) {
    // Rounds to the nearest ten thousand: 12,345,678 pixels gives (12,345,678 + 5,000) / 10,000 =
    // 1235.
    return std::to_string((pixels + 5000) / 10000) + "万";
}

} // namespace

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    picker.dismissViewController(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidFailToPickImage(ImagePickerController&,
                                                                            const std::filesystem::path&) {}

std::filesystem::path ImagePickerController::folder(SourceType type) {
    auto found = folderOverrides().find(type);
    if (found != folderOverrides().end())
        return found->second;
    return core::Settings::text(type == SourceType::Camera ? "cameraPicturesDir" : "photoLibraryDir");
}

void ImagePickerController::setFolder(SourceType type, std::filesystem::path path) {
    // An empty path clears the override, so folder() goes back to the Settings value.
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
    // The camera source is usable with a present device, or else when its pictures folder exists.
    if (auto device = camera(); device && device->isPresent())
        return true;
    std::error_code error;
    auto path = folder(type);
    return !path.empty() && std::filesystem::is_directory(path, error);
}

void ImagePickerController::setSourceType(SourceType type) {
    // An unavailable source is logged and the previous source is kept.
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
    // The folder is listed afresh, so the index refers to the current listing; an index out of
    // range returns false.
    return index < files.size() && pickFile(files[index]);
}

bool ImagePickerController::takePicture() {
    auto device = camera();
    if (m_sourceType != SourceType::Camera || !device || !device->isPresent())
        return false;
    // Held weakly, so a picker closed before the picture arrives is not kept alive and the result
    // is dropped.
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
    // True means the request was sent, not that a picture came back.
    return true;
}

void ImagePickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white(1));
}

void ImagePickerController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Rebuilding on each appearance picks up files added to the folder while the picker was away.
    showSource();
}

bool ImagePickerController::takesWithCamera() const {
    auto device = camera();
    return m_sourceType == SourceType::Camera && device && device->isPresent();
}

void ImagePickerController::showSource() {
    // The old content is taken out first so the new content does not stack on top of it.
    if (m_content)
        m_content->removeFromSuperview();
    auto root = view();
    m_content = std::make_shared<View>(root->bounds());
    m_content->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_content->addSubview(makeBar(m_content->bounds().width()));
    Rect area{0, barHeight, m_content->bounds().width(), m_content->bounds().height() - barHeight};
    // The area below the bar holds the shutter only with a live camera; a camera source without
    // one shows its folder as a grid.
    m_content->addSubview(takesWithCamera() ? makeShutter(area) : makeGrid(area));
    root->addSubview(m_content);
}

std::shared_ptr<View> ImagePickerController::makeBar(double width) {
    auto bar = std::make_shared<View>(Rect{0, 0, width, barHeight});
    bar->setBackgroundColor(barColor);
    bar->setAutoresizingMask(FlexibleWidth);
    // 70-point margins on both sides keep the centered title clear of the 70-point cancel button
    // on the right.
    auto title =
        std::make_shared<Label>(Rect{70, statusStripHeight, width - 140, barHeight - statusStripHeight});
    title->setText(m_sourceType == SourceType::Camera ? "相机" : "照片");
    title->setTextAlignment(TextAlignment::Center);
    title->setTextColor(ink);
    title->setAutoresizingMask(FlexibleWidth);
    bar->addSubview(title);
    bar->addSubview(textButton({width - 70, statusStripHeight, 70, barHeight - statusStripHeight}, "取消",
                               FlexibleLeftMargin,
                               Control::Action::of<&ImagePickerController::cancelTapped>("cancel:")));
    return bar;
}

std::shared_ptr<Button> ImagePickerController::textButton(Rect frame, const std::string& title,
                                                          unsigned autoresizing, Control::Action action) {
    auto button = std::make_shared<Button>(frame);
    button->setTitle(title, StateNormal);
    button->setTitleColor(ink, StateNormal);
    button->titleLabel()->setFont(Font::systemFont(17));
    button->setAutoresizingMask(autoresizing);
    button->addTarget(self(), std::move(action), TouchUpInside);
    return button;
}

std::shared_ptr<View> ImagePickerController::makeShutter(Rect area) {
    auto holder = std::make_shared<View>(area);
    holder->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Centered horizontally, 24 points above the bottom of the area, and kept there by its
    // flexible margins as the area resizes.
    auto shutter = textButton(
        {(area.width() - shutterSize) / 2, area.height() - shutterSize - 24, shutterSize, shutterSize},
        "拍照", FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin,
        Control::Action::of<&ImagePickerController::shutterTapped>("takePicture:"));
    shutter->setBackgroundColor(tileColor);
    // A radius of half the side rounds the square button into a circle.
    shutter->layer().cornerRadius = shutterSize / 2;
    holder->addSubview(shutter);
    return holder;
}

std::shared_ptr<View> ImagePickerController::makeGrid(Rect area) {
    auto grid = std::make_shared<ScrollView>(area);
    grid->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Four columns with a gap before, between and after them: a 320-point area gives (320 - 4 × 5)
    // / 4 = 75-point tiles.
    double side = (area.width() - gap * (columns + 1)) / columns;
    auto files = pictures();
    for (size_t index = 0; index < files.size(); ++index) {
        double x = gap + static_cast<double>(index % columns) * (side + gap);
        // Index 5 lands in column 1, row 1, so with 75-point tiles x = y = 4 + 1 × 79 = 83.
        double y = gap + static_cast<double>(index / columns) * (side + gap);
        auto tile = std::make_shared<Button>(Rect{x, y, side, side});
        tile->setBackgroundColor(tileColor);
        // Tags start at 1 so the default tag 0 never maps to a picture; pictureTapped and
        // thumbnailRead subtract the 1 back.
        tile->setTag(static_cast<int>(index) + 1);
        // Thumbnails read during an earlier appearance are shown at once; the rest are requested.
        if (auto kept = m_thumbnails.find(files[index]); kept != m_thumbnails.end())
            showThumbnail(*tile, kept->second);
        else
            readThumbnail(files[index], side, index);
        tile->addTarget(self(), Control::Action::of<&ImagePickerController::pictureTapped>("pickPicture:"),
                        TouchUpInside);
        grid->addSubview(tile);
    }
    // Rows round up: nine files make three rows, so with 75-point tiles the content is 4 + 3 × 79
    // = 241 points tall.
    auto rows = static_cast<double>((files.size() + columns - 1) / columns);
    grid->setContentSize({area.width(), gap + rows * (side + gap)});
    // Kept so thumbnailRead can find a file's tile by its place.
    m_gridFiles = std::move(files);
    return grid;
}

void ImagePickerController::showThumbnail(Button& tile, const gfx::Thumbnail& thumbnail) {
    if (thumbnail.status == gfx::Thumbnail::Status::Made) {
        // Scale 2 halves the thumbnail's pixel size in points, matching the doubled pixel count it
        // was read at.
        tile.setImage(
            Image{std::make_shared<const gfx::Image>(thumbnail.image.withScale(thumbnailScale)), {}, {}},
            StateNormal);
    } else if (thumbnail.status == gfx::Thumbnail::Status::TooLarge) {
        // A picture over the pixel cap shows the too-large title in smaller type instead of an
        // image; other statuses leave the tile blank.
        tile.setTitle(tooLargeTitle, StateNormal);
        tile.setTitleColor(ink, StateNormal);
        tile.titleLabel()->setFont(Font::systemFont(13));
    }
}

void ImagePickerController::readThumbnail(const std::filesystem::path& file, double side, std::size_t place) {
    // A file already being read is not queued again; its entry is cleared when the result arrives
    // or when the view disappears.
    if (!m_thumbnailsAsked.insert(file).second)
        return;
    // Read at twice the tile side: a 75-point tile asks for 150 pixels.
    int pixels = static_cast<int>(std::ceil(side * thumbnailScale));
    std::weak_ptr<ImagePickerController> weakSelf = std::static_pointer_cast<ImagePickerController>(self());
    // Tiles are spread over the readers by their place, in turn.
    auto& reader = m_thumbnailReaders[place % m_thumbnailReaders.size()];
    reader.add([weakSelf, file, pixels] {
        auto thumbnail = gfx::Thumbnail::read(file, pixels, maximumPicturePixels);
        // The result is posted back to the main loop before the picker's state is touched, and it
        // is dropped if the picker is gone.
        core::MainLoop::main().post([weakSelf, file, thumbnail = std::move(thumbnail)]() mutable {
            if (auto picker = weakSelf.lock())
                picker->thumbnailRead(file, std::move(thumbnail));
        });
    });
}

void ImagePickerController::thumbnailRead(const std::filesystem::path& file, gfx::Thumbnail thumbnail) {
    m_thumbnailsAsked.erase(file);
    // Cached by path even when the grid no longer shows the file, so a later grid can reuse it.
    auto& kept = m_thumbnails[file] = std::move(thumbnail);
    auto place = std::find(m_gridFiles.begin(), m_gridFiles.end(), file);
    // A file that has left the grid, or a picker with no content, only updates the cache.
    if (place == m_gridFiles.end() || !m_content)
        return;
    auto tag = static_cast<int>(place - m_gridFiles.begin()) + 1;
    if (auto tile = std::dynamic_pointer_cast<Button>(m_content->viewWithTag(tag)))
        showThumbnail(*tile, kept);
}

void ImagePickerController::pictureTapped(std::shared_ptr<Control> sender) {
    // Senders with tag 0 are ignored.
    if (sender && sender->tag() > 0)
        pickPicture(static_cast<size_t>(sender->tag() - 1));
}

void ImagePickerController::shutterTapped(std::shared_ptr<Control>) {
    takePicture();
}

void ImagePickerController::cancelTapped(std::shared_ptr<Control>) {
    cancel();
}

void ImagePickerController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    std::weak_ptr<ImagePickerController> weakSelf = std::static_pointer_cast<ImagePickerController>(self());
    // FileDrops offers a drop to the newest listener first, so while this picker is shown it gets
    // dropped files before older listeners; it takes only picture files that pickFile accepts.
    m_dropListener = FileDrops::listen([weakSelf](const std::filesystem::path& file) {
        auto picker = weakSelf.lock();
        return picker && gfx::isPictureFile(file) && picker->pickFile(file);
    });
}

void ImagePickerController::viewDidDisappear(bool animated) {
    // Releasing the handle ends drop delivery. Stopping the readers and clearing the asked set
    // lets the next appearance request any thumbnail that was never read, while thumbnails already
    // read stay cached.
    m_dropListener.reset();
    for (auto& reader : m_thumbnailReaders)
        reader.stop();
    m_thumbnailsAsked.clear();
    ViewController::viewDidDisappear(animated);
}

bool ImagePickerController::pickFile(const std::filesystem::path& file) {
    // The pixel count is checked before decoding, so an oversized picture is never decoded.
    if (refusesLargePicture(file))
        return false;
    auto image = std::make_shared<const gfx::Image>(gfx::Image::fromFile(file));
    if (image->isEmpty()) {
        core::Log::line("ImagePickerController: cannot decode " + file.filename().string());
        // Holds the picker alive while the delegate runs, since the delegate may dismiss and
        // release it.
        auto keep = self();
        if (auto watcher = delegate())
            watcher->imagePickerControllerDidFailToPickImage(*this, file);
        return false;
    }
    handOver(image, file);
    return true;
}

bool ImagePickerController::refusesLargePicture(const std::filesystem::path& file) {
    auto size = gfx::readPictureSize(file);
    // A size that cannot be read is not refused here; decoding then decides.
    if (!size || size->pixels() <= maximumPicturePixels)
        return false;
    core::Log::line("ImagePickerController: " + file.filename().string() + " is beyond the cap");
    auto alert =
        std::make_shared<AlertView>(tooLargeTitle,
                                    "这张图片有" + tenThousands(size->pixels()) + "像素，超过了可选用的" +
                                        tenThousands(maximumPicturePixels) + "像素，请选择其他图片",
                                    std::weak_ptr<AlertViewDelegate>{}, "确定");
    alert->show();
    return true;
}

void ImagePickerController::handOver(const std::shared_ptr<const gfx::Image>& image,
                                     const std::filesystem::path& file) {
    auto keep = self();
    // The delegate receives the image twice plus the source path, which is empty for camera
    // pictures.
    if (auto watcher = delegate())
        watcher->imagePickerControllerDidFinishPickingImage(*this, {image, image, file});
}

void ImagePickerController::cancel() {
    auto keep = self();
    // Without a delegate the picker dismisses itself, as the default delegate does.
    if (auto watcher = delegate())
        watcher->imagePickerControllerDidCancel(*this);
    else
        dismissViewController(true);
}

} // namespace ui
