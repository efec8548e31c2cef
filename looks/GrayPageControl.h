#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"

#include <memory>

// Page dots drawn with two pictures: the current page active, the others inactive.
class GrayPageControl : public ui::PageControl {
public:
    static constexpr double dotImageSize = 10;

    GrayPageControl();
    explicit GrayPageControl(ui::Rect frame);

    std::string className() const override { return "GrayPageControl"; }

    void setNumberOfPages(int pages) override;
    void setCurrentPage(int page) override;

protected:
    void customizeDots();
    // The picture of the dot of a page.
    virtual const ui::Image& dotImage(int page) const;
    // The picture view of one dot, made and centred on the dot when it has none.
    static std::shared_ptr<ui::ImageView> imageViewForSubview(const std::shared_ptr<ui::View>& dot);
    // Sizes the dot's picture view and gives it the image.
    static void showDotImage(const std::shared_ptr<ui::View>& dot, const ui::Image& image);

private:
    ui::Image m_activeImage;
    ui::Image m_inactiveImage;
};
