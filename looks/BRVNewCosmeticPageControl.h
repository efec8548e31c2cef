#pragma once

#include "looks/GrayPageControl.h"

// The home screen's dots: the last one always stands for the search.
class BRVNewCosmeticPageControl : public GrayPageControl {
public:
    using GrayPageControl::GrayPageControl;

    std::string className() const override { return "BRVNewCosmeticPageControl"; }

protected:
    const ui::Image& dotImage(int page) const override;

private:
    ui::Image m_searchImage{ui::Image::named("pageControl_dot_search")};
};
