#pragma once

#include "platform/services/barcode/BarcodeScanner.h"
#include "platform/ui/ImageView.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace core {
class BackgroundQueue;
}

namespace gfx {
class Image;
}

namespace services {

class BarcodeReaderView;
class Camera;

class BarcodeReaderViewDelegate {
public:
    virtual ~BarcodeReaderViewDelegate() = default;
    // The symbols read from one picture, in zbar's order (at least one), with the picture, on the main loop.
    virtual void readerViewDidReadSymbols(BarcodeReaderView& reader,
                                          const std::vector<BarcodeSymbol>& symbols,
                                          const std::shared_ptr<const gfx::Image>& picture) = 0;
};

// The camera preview that reads bar codes, as a scan screen embeds it. While started it shows and scans the
// frames of the camera of the "scanCamera" setting when that device is there; else, without a camera, the
// next picture of the "scanPicturesDir" folder at each start (in name order, round again after the last) and
// the pictures dropped onto the window. Pictures are scanned off the main loop and what they hold reaches the
// delegate on it; nothing read for a start is told after stop(). With no source of pictures it never reports.
class BarcodeReaderView : public ui::View {
public:
    BarcodeReaderView();
    explicit BarcodeReaderView(ui::Rect frame);
    ~BarcodeReaderView() override;

    std::string className() const override { return "BarcodeReaderView"; }

    std::shared_ptr<BarcodeReaderViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<BarcodeReaderViewDelegate>& delegate) { m_delegate = delegate; }

    // Symbologies switched on or off on top of zbar's defaults, from the next start.
    void setSymbologyEnabled(Symbology symbology, bool enabled);

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // The frame or picture shown last; none before the first.
    std::shared_ptr<const gfx::Image> preview() const { return m_preview->image().bitmap; }

private:
    void startCamera();
    void listenForPictures();
    void scanFile(const std::filesystem::path& file);
    // Scans on the calling thread and hands what it read to the main loop.
    static void scanAndReport(const BarcodeScanner& scanner, const std::shared_ptr<const gfx::Image>& picture,
                              const std::weak_ptr<BarcodeReaderView>& reader, unsigned start);
    void deliver(unsigned start, const std::vector<BarcodeSymbol>& symbols,
                 const std::shared_ptr<const gfx::Image>& picture);
    std::weak_ptr<BarcodeReaderView> weakSelf() const;

    std::weak_ptr<BarcodeReaderViewDelegate> m_delegate;
    std::vector<SymbologySetting> m_settings;
    std::shared_ptr<ui::ImageView> m_preview;
    bool m_running{false};
    // Counts the starts and stops, so that a result knows whether its start is still running.
    unsigned m_start{0};
    std::unique_ptr<Camera> m_camera;
    std::shared_ptr<void> m_dropListener;
    std::unique_ptr<core::BackgroundQueue> m_worker;
};

} // namespace services
