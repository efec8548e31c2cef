/*
 * Runs the reader's start and stop. start picks the source of pictures: the configured camera,
 * whose capture thread scans every frame, or else the pictures folder and dropped files, scanned
 * on a background queue. Each result reaches the main loop through scanAndReport, and deliver
 * passes it on only while the view lives and the start number it captured still equals m_start.
 */
#include "platform/services/barcode/BarcodeReaderView.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PictureFiles.h"
#include "platform/services/barcode/Camera.h"
#include "platform/ui/FileDrops.h"

#include <map>

namespace services {

namespace {

// Where each pictures folder's next start reads from.
std::map<std::filesystem::path, size_t>& folderPositions() {
    // Static and keyed by folder path, so each folder keeps its own place across all views for the
    // life of the process.
    static std::map<std::filesystem::path, size_t> positions;
    return positions;
}

std::filesystem::path nextFolderPicture() {
    std::filesystem::path folder = core::Settings::text("scanPicturesDir");
    auto pictures = gfx::pictureFilesIn(folder);
    if (pictures.empty())
        return {};
    size_t& position = folderPositions()[folder];
    // Round robin: with three pictures, successive starts use positions 0, 1, 2, 3, which give the
    // first, second and third picture and then the first again.
    return pictures[position++ % pictures.size()];
}

} // namespace

BarcodeReaderView::BarcodeReaderView() : BarcodeReaderView(ui::Rect{}) {}

BarcodeReaderView::BarcodeReaderView(ui::Rect frame)
    : View(frame), m_preview(std::make_shared<ui::ImageView>()) {
    setBackgroundColor(ui::Color::black());
    setClipsToBounds(true);
    m_preview->setContentMode(ui::ContentMode::ScaleAspectFill);
    m_preview->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // Black until the first frame or picture.
    m_preview->setHidden(true);
}

BarcodeReaderView::~BarcodeReaderView() {
    stop();
}

void BarcodeReaderView::setSymbologyEnabled(Symbology symbology, bool enabled) {
    // Erasing any earlier entry before appending keeps one setting per symbology, and the latest
    // call wins.
    std::erase_if(m_settings,
                  [symbology](const SymbologySetting& setting) { return setting.symbology == symbology; });
    m_settings.push_back({symbology, enabled});
}

void BarcodeReaderView::start() {
    if (m_running)
        return;
    // The preview is added only once, sized to the bounds at that moment.
    if (m_preview->superview().get() != this) {
        m_preview->setFrame(bounds());
        addSubview(m_preview);
    }
    m_running = true;
    ++m_start;
    auto camera = std::make_unique<Camera>(Camera::configuredDevice());
    // Without a camera device the view falls back to files, and the unused Camera is destroyed at
    // the end of the scope.
    if (camera->isPresent()) {
        m_camera = std::move(camera);
        startCamera();
        return;
    }
    listenForPictures();
    if (auto picture = nextFolderPicture(); !picture.empty())
        scanFile(picture);
}

void BarcodeReaderView::stop() {
    if (!m_running)
        return;
    m_running = false;
    // Bumping the counter on stop too makes any result already queued fail the check in deliver.
    ++m_start;
    m_dropListener.reset();
    if (m_camera)
        m_camera->stop();
    m_camera.reset();
}

// The capture thread scans each frame itself.
void BarcodeReaderView::startCamera() {
    // The scanner is built from the settings at this start and copied into the handler, so
    // setSymbologyEnabled takes effect only on the next start.
    m_camera->start([scanner = BarcodeScanner(m_settings), reader = weakSelf(),
                     start = m_start](const gfx::Image& frame) {
        scanAndReport(scanner, std::make_shared<const gfx::Image>(frame), reader, start);
    });
}

void BarcodeReaderView::listenForPictures() {
    m_dropListener = ui::FileDrops::listen([reader = weakSelf()](const std::filesystem::path& file) {
        auto view = reader.lock();
        if (!view || !gfx::isPictureFile(file))
            return false;
        view->scanFile(file);
        return true;
    });
}

void BarcodeReaderView::scanFile(const std::filesystem::path& file) {
    // Created on the first file and kept across stops and starts.
    if (!m_worker)
        m_worker = std::make_unique<core::BackgroundQueue>();
    m_worker->add([file, settings = m_settings, reader = weakSelf(), start = m_start] {
        scanAndReport(BarcodeScanner(settings),
                      std::make_shared<const gfx::Image>(gfx::Image::fromFile(file)), reader, start);
    });
}

void BarcodeReaderView::scanAndReport(const BarcodeScanner& scanner,
                                      const std::shared_ptr<const gfx::Image>& picture,
                                      const std::weak_ptr<BarcodeReaderView>& reader, unsigned start) {
    auto symbols = scanner.scan(*picture);
    core::MainLoop::main().post([reader, start, symbols, picture] {
        if (auto view = reader.lock())
            view->deliver(start, symbols, picture);
    });
}

void BarcodeReaderView::deliver(unsigned start, const std::vector<BarcodeSymbol>& symbols,
                                const std::shared_ptr<const gfx::Image>& picture) {
    // A file that failed to load gives an empty image, which neither replaces the preview nor
    // reaches the delegate.
    if (!m_running || start != m_start || picture->isEmpty())
        return;
    m_preview->setImage(ui::Image{picture, {}, {}});
    m_preview->setHidden(false);
    // Holds a strong reference so the view survives the delegate call even if the delegate
    // releases it.
    auto keep = self();
    if (auto watcher = delegate(); watcher && !symbols.empty())
        watcher->readerViewDidReadSymbols(*this, symbols, picture);
}

std::weak_ptr<BarcodeReaderView> BarcodeReaderView::weakSelf() const {
    return std::static_pointer_cast<BarcodeReaderView>(self());
}

} // namespace services
