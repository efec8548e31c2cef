#pragma once

#include "platform/core/MainLoop.h"
#include "platform/services/barcode/BarcodeReaderView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "shell/BRVBaseViewController.h"

#include <memory>
#include <string>
#include <vector>

// Reads a product's bar code through the camera area, a scan line running over it until the first code,
// and opens the product of the code.
class BRVProductScanViewController : public BRVBaseViewController,
                                     public ui::LayoutOwner,
                                     public services::BarcodeReaderViewDelegate {
public:
    static constexpr double tickSeconds = 0.03;
    // The scan line runs between these heights, two points a tick.
    static constexpr double lineTop = 145;
    static constexpr double lineBottom = 351;
    static constexpr int lineStep = 2;

    ~BRVProductScanViewController() override;

    static constexpr std::string_view name = "BRVProductScanViewController";
    std::string className() const override { return std::string(name); }
    const ui::LayoutConnections& layoutConnections() const override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    // One tick of the scan line.
    void move();
    void readerViewDidReadSymbols(services::BarcodeReaderView& reader,
                                  const std::vector<services::BarcodeSymbol>& symbols,
                                  const std::shared_ptr<const gfx::Image>& picture) override;
    void stopScanLine();

    std::shared_ptr<services::BarcodeReaderView> readerView;
    std::shared_ptr<ui::ImageView> backImageView;
    std::shared_ptr<ui::ImageView> imageView;
    core::TimerPtr timer;
    int mv{lineStep};
    std::shared_ptr<ui::Label> label;
};
