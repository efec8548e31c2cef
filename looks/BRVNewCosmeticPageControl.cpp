#include "looks/BRVNewCosmeticPageControl.h"

void BRVNewCosmeticPageControl::customizeDots() {
    GrayPageControl::customizeDots();
    if (!subviews().empty())
        showDotImage(subviews().back(), ui::Image::named("pageControl_dot_search"));
}
