#pragma once

#include "looks/GrayPageControl.h"

// The home screen's dots: the last one always stands for the search.
class BRVNewCosmeticPageControl : public GrayPageControl {
public:
    using GrayPageControl::GrayPageControl;

    std::string className() const override { return "BRVNewCosmeticPageControl"; }

protected:
    void customizeDots() override;
};
