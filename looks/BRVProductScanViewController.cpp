/*
 * Scans a product's bar code: the reader is centred on the screen under a frame image, with a line
 * image swept up and down over it by a repeating timer. The reader runs only while the screen is
 * on show; the first reading stops the sweep and the reader and opens the product screen with the
 * code read.
 */
#include "looks/BRVProductScanViewController.h"

#include "shell/BRVGAIHelper.h"
#include "shell/BRVInMobiHelper.h"
#include "shell/Go2PageUtility.h"
#include "shell/UIViewIXIExtensions.h"

namespace {

const char* const screenTitle = "扫描产品";
constexpr double readerSide = 230;
constexpr double readerY = 140;
constexpr double frameCap = 20;
const ui::Size lineSize{207, 8};

} // namespace

BRVProductScanViewController::~BRVProductScanViewController() {
    stopScanLine();
}

const ui::LayoutConnections& BRVProductScanViewController::layoutConnections() const {
    static const auto table = ui::LayoutConnections().outlet("label", &BRVProductScanViewController::label);
    return table;
}

void BRVProductScanViewController::viewDidLoad() {
    BRVBaseViewController::viewDidLoad();
    setCustomTitle(screenTitle);
    setScreenName(screenTitle);
    // The reader is a 230-point square centred horizontally 140 points down; on a 320-wide view
    // its left edge is at 45.
    double middle = view()->bounds().width() / 2;
    ui::Rect readerFrame{middle - readerSide / 2, readerY, readerSide, readerSide};

    readerView = std::make_shared<services::BarcodeReaderView>(readerFrame);
    readerView->setAutoresizingMask(ui::AutoresizingNone);
    readerView->setDelegate(selfAs<BRVProductScanViewController>());
    // Interleaved 2 of 5 is switched off and ISBN-13 on; other codes keep the reader's own
    // settings.
    readerView->setSymbologyEnabled(services::Symbology::Interleaved2of5, false);
    readerView->setSymbologyEnabled(services::Symbology::Isbn13, true);
    view()->addSubview(readerView);

    backImageView =
        std::make_shared<ui::ImageView>(ui::Image::named("product_scanBack").stretchable(frameCap, frameCap));
    backImageView->setFrame(readerFrame);
    view()->addSubview(backImageView);

    // The line starts at lineTop, moving by lineStep.
    mv = lineStep;
    imageView = std::make_shared<ui::ImageView>(ui::Image::named("product_scanLine"));
    imageView->setFrame({{middle - lineSize.width / 2, lineTop}, lineSize});
    view()->addSubview(imageView);

    std::weak_ptr<BRVProductScanViewController> weak = selfAs<BRVProductScanViewController>();
    // The timer holds the screen weakly, so a tick after the screen is gone does nothing; move is
    // also called straight away so the sweep starts without waiting a tick.
    timer = core::MainLoop::main().schedule(tickSeconds, true, [weak] {
        if (auto screen = weak.lock())
            screen->move();
    });
    move();
}

void BRVProductScanViewController::viewDidAppear(bool animated) {
    BRVBaseViewController::viewDidAppear(animated);
    if (readerView)
        readerView->start();
}

void BRVProductScanViewController::viewDidDisappear(bool animated) {
    BRVBaseViewController::viewDidDisappear(animated);
    stopScanLine();
    if (readerView)
        readerView->stop();
}

void BRVProductScanViewController::stopScanLine() {
    if (timer)
        timer->invalidate();
}

// Down to the bottom and back up to the top, endlessly.
void BRVProductScanViewController::move() {
    auto line = imageView;
    ui::View::animate(tickSeconds, [this, line] {
        UIViewIXIExtensions::setFrameY(line, UIViewIXIExtensions::frameY(line) + mv);
        double y = UIViewIXIExtensions::frameY(line);
        // Reaching lineBottom turns the step around; reaching lineTop sets it back to lineStep.
        if (y == lineBottom)
            mv = -mv;
        if (y == lineTop)
            mv = lineStep;
    });
}

void BRVProductScanViewController::readerViewDidReadSymbols(
    services::BarcodeReaderView&, const std::vector<services::BarcodeSymbol>& symbols,
    const std::shared_ptr<const gfx::Image>&) {
    if (symbols.empty())
        return;
    // Only the first symbol read is used.
    const std::string& barCode = symbols.front().data;
    if (label)
        label->setText(barCode);
    stopScanLine();
    if (readerView)
        readerView->stop();
    BRVGAIHelper::trackClick_scanProduct();
    BRVInMobiHelper::trackClick_scanProduct();
    Go2PageUtility::go2ProductInfoViewController(self(), "", barCode);
}
