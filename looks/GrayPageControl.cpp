/*
 * Page control whose dots are drawn with an active picture for the current page and an inactive
 * one for the rest. After the base class sets the page count or the current page, each dot subview
 * gets a 10-point picture view showing the image for its index. That view is made once per dot and
 * found again on later updates.
 */
#include "looks/GrayPageControl.h"

#include "platform/core/Device.h"
#include "platform/core/Log.h"

#include <cstdlib>

namespace {

bool isSystemSevenOrLater() {
    // atof reads the leading number, so "7.1" gives 7.1 and passes, while an empty or unreadable
    // version gives 0.
    return std::atof(core::Device::systemVersion().c_str()) >= 7;
}

} // namespace

GrayPageControl::GrayPageControl()
    : m_activeImage(ui::Image::named("pageControl_dot_active")),
      m_inactiveImage(ui::Image::named("pageControl_dot_inactive")) {}

// A control made from a frame ignores touches.
GrayPageControl::GrayPageControl(ui::Rect frame) : GrayPageControl() {
    setFrame(frame);
    setUserInteractionEnabled(false);
}

void GrayPageControl::setNumberOfPages(int pages) {
    ui::PageControl::setNumberOfPages(pages);
    customizeDots();
}

void GrayPageControl::setCurrentPage(int page) {
    ui::PageControl::setCurrentPage(page);
    customizeDots();
}

void GrayPageControl::customizeDots() {
    auto dots = subviews();
    for (size_t index = 0; index < dots.size(); ++index)
        showDotImage(dots[index], dotImage(static_cast<int>(index)));
}

const ui::Image& GrayPageControl::dotImage(int page) const {
    return page == currentPage() ? m_activeImage : m_inactiveImage;
}

std::shared_ptr<ui::ImageView> GrayPageControl::imageViewForSubview(const std::shared_ptr<ui::View>& dot) {
    for (auto& view : dot->subviews()) {
        if (auto imageView = std::dynamic_pointer_cast<ui::ImageView>(view))
            return imageView;
    }
    auto imageView = std::make_shared<ui::ImageView>(ui::Rect{0, 0, dotImageSize, dotImageSize});
    imageView->setCenter(dot->center());
    dot->addSubview(imageView);
    core::Log::line("dot image centre " + std::to_string(dot->center().x) + ", " +
                    std::to_string(dot->center().y));
    return imageView;
}

void GrayPageControl::showDotImage(const std::shared_ptr<ui::View>& dot, const ui::Image& image) {
    auto imageView = imageViewForSubview(dot);
    // From system 7 on, the picture view is pinned at (-1.5, -1.5) inside the dot. Before that, it
    // keeps the origin it was centred at.
    ui::Point origin = isSystemSevenOrLater() ? ui::Point{-1.5, -1.5} : imageView->frame().origin;
    imageView->setFrame({origin.x, origin.y, dotImageSize, dotImageSize});
    imageView->setImage(image);
}
