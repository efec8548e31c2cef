#pragma once

#include "platform/ui/View.h"

#include <memory>

namespace ui {

// A panel that rises over the bottom of a window and dims the rest; the base of action sheets and pickers.
// Shown in a window, it is modal: it covers the window's views and the keyboard and takes every touch.
class Sheet : public View {
public:
    static constexpr double margin = 10;

    Sheet();
    std::string className() const override { return "Sheet"; }

    // Covers the window of the view (or the view itself outside a window) and lays out the content.
    void showInView(const std::shared_ptr<View>& view);
    bool isVisible() const { return superview() != nullptr; }
    void dismiss() { removeFromSuperview(); }

protected:
    // Builds the content within the sheet's bounds, once shown.
    virtual void buildContent() = 0;
};

} // namespace ui
