#pragma once

#include "platform/ui/PanGestureRecognizer.h"

namespace ui {

// A pan that only starts within a few points of the screen's left edge.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    static constexpr double edgeWidth = 20;

    std::string className() const override { return "ScreenEdgePanGestureRecognizer"; }

    void touchesBegan(const Touch& touch) override;
};

} // namespace ui
