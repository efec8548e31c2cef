#include "platform/ui/ImagePickerController.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDrops.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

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

constexpr double barHeight = 64;
constexpr double statusStripHeight = 20;
constexpr double gap = 4;
constexpr int columns = 4;
constexpr double shutterSize = 72;
const Color barColor = Color::white(0.97);
const Color tileColor = Color::white(0.9);
const Color ink = Color::white(0.2);

// The picture scaled to fit a square of the side in points, drawn at double density.
std::optional<Image> thumbnailOf(const std::filesystem::path& file, double side) {
    auto picture = gfx::Image::fromFile(file);
    if (picture.isEmpty())
        return std::nullopt;
    double pixels = side * 2;
    double scale = std::min(pixels / picture.width(), pixels / picture.height());
    int width = std::max(1, static_cast<int>(picture.width() * scale));
    int height = std::max(1, static_cast<int>(picture.height() * scale));
    auto small = picture.resized(width, height);
    return Image{std::make_shared<const gfx::Image>(small.withScale(2)), {}, {}};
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

void ImagePickerController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::white(1));
}

void ImagePickerController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    showSource();
}

bool ImagePickerController::takesWithCamera() const {
    auto device = camera();
    return m_sourceType == SourceType::Camera && device && device->isPresent();
}

void ImagePickerController::showSource() {
    if (m_content)
        m_content->removeFromSuperview();
    auto root = view();
    m_content = std::make_shared<View>(root->bounds());
    m_content->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_content->addSubview(makeBar(m_content->bounds().width()));
    Rect area{0, barHeight, m_content->bounds().width(), m_content->bounds().height() - barHeight};
    m_content->addSubview(takesWithCamera() ? makeShutter(area) : makeGrid(area));
    root->addSubview(m_content);
}

std::shared_ptr<View> ImagePickerController::makeBar(double width) {
    auto bar = std::make_shared<View>(Rect{0, 0, width, barHeight});
    bar->setBackgroundColor(barColor);
    bar->setAutoresizingMask(FlexibleWidth);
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
    auto shutter = textButton(
        {(area.width() - shutterSize) / 2, area.height() - shutterSize - 24, shutterSize, shutterSize},
        "拍照", FlexibleLeftMargin | FlexibleRightMargin | FlexibleTopMargin,
        Control::Action::of<&ImagePickerController::shutterTapped>("takePicture:"));
    shutter->setBackgroundColor(tileColor);
    shutter->layer().cornerRadius = shutterSize / 2;
    holder->addSubview(shutter);
    return holder;
}

std::shared_ptr<View> ImagePickerController::makeGrid(Rect area) {
    auto grid = std::make_shared<ScrollView>(area);
    grid->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    double side = (area.width() - gap * (columns + 1)) / columns;
    auto files = pictures();
    for (size_t index = 0; index < files.size(); ++index) {
        double x = gap + static_cast<double>(index % columns) * (side + gap);
        double y = gap + static_cast<double>(index / columns) * (side + gap);
        auto tile = std::make_shared<Button>(Rect{x, y, side, side});
        tile->setBackgroundColor(tileColor);
        tile->setTag(static_cast<int>(index) + 1);
        if (auto thumbnail = thumbnailOf(files[index], side))
            tile->setImage(*thumbnail, StateNormal);
        tile->addTarget(self(), Control::Action::of<&ImagePickerController::pictureTapped>("pickPicture:"),
                        TouchUpInside);
        grid->addSubview(tile);
    }
    auto rows = static_cast<double>((files.size() + columns - 1) / columns);
    grid->setContentSize({area.width(), gap + rows * (side + gap)});
    return grid;
}

void ImagePickerController::pictureTapped(std::shared_ptr<Control> sender) {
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
        auto keep = self();
        if (auto watcher = delegate())
            watcher->imagePickerControllerDidFailToPickImage(*this, file);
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
