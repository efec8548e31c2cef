/*
 * Helpers that read or change one part of a view's frame or centre, place a view inside a
 * container, move it in its parent's stacking order and load it from a layout. Frame changes go
 * through one read-modify-write helper, and every entry point checks for a null view before
 * touching it.
 */
#include "shell/UIViewIXIExtensions.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

namespace UIViewIXIExtensions {

namespace {

// An empty rectangle for no view, which is why every frame read returns 0 in that case.
ui::Rect frameOf(const ViewPtr& view) {
    return view ? view->frame() : ui::Rect{};
}

// Copies the frame, lets the change edit the copy and sets the result back in one call, so each
// setter alters only its own part.
template <typename Change>
void changeFrame(const ViewPtr& view, Change change) {
    if (!view)
        return;
    ui::Rect frame = view->frame();
    change(frame);
    view->setFrame(frame);
}

} // namespace

double frameX(const ViewPtr& view) {
    return frameOf(view).x();
}

void setFrameX(const ViewPtr& view, double x) {
    changeFrame(view, [x](ui::Rect& frame) { frame.origin.x = x; });
}

double frameY(const ViewPtr& view) {
    return frameOf(view).y();
}

void setFrameY(const ViewPtr& view, double y) {
    changeFrame(view, [y](ui::Rect& frame) { frame.origin.y = y; });
}

double frameWidth(const ViewPtr& view) {
    return frameOf(view).width();
}

void setFrameWidth(const ViewPtr& view, double width) {
    changeFrame(view, [width](ui::Rect& frame) { frame.size.width = width; });
}

double frameHeight(const ViewPtr& view) {
    return frameOf(view).height();
}

void setFrameHeight(const ViewPtr& view, double height) {
    changeFrame(view, [height](ui::Rect& frame) { frame.size.height = height; });
}

double frameBottom(const ViewPtr& view) {
    return frameOf(view).maxY();
}

void setFrameBottom(const ViewPtr& view, double bottom) {
    // Example: a frame of height 30 with bottom set to 100 gets y 70; the height stays.
    changeFrame(view, [bottom](ui::Rect& frame) { frame.origin.y = bottom - frame.height(); });
}

double frameRight(const ViewPtr& view) {
    return frameOf(view).maxX();
}

void setFrameRight(const ViewPtr& view, double right) {
    // Likewise, width 50 with right set to 200 gives x 150.
    changeFrame(view, [right](ui::Rect& frame) { frame.origin.x = right - frame.width(); });
}

ui::Point frameOrigin(const ViewPtr& view) {
    return frameOf(view).origin;
}

void setFrameOrigin(const ViewPtr& view, ui::Point origin) {
    changeFrame(view, [origin](ui::Rect& frame) { frame.origin = origin; });
}

ui::Size frameSize(const ViewPtr& view) {
    return frameOf(view).size;
}

void setFrameSize(const ViewPtr& view, ui::Size size) {
    changeFrame(view, [size](ui::Rect& frame) { frame.size = size; });
}

double centerX(const ViewPtr& view) {
    return view ? view->center().x : 0;
}

void setCenterX(const ViewPtr& view, double x) {
    if (view)
        view->setCenter({x, view->center().y});
}

double centerY(const ViewPtr& view) {
    return view ? view->center().y : 0;
}

void setCenterY(const ViewPtr& view, double y) {
    if (view)
        view->setCenter({view->center().x, y});
}

void pixelAlign(const ViewPtr& view) {
    changeFrame(view, [](ui::Rect& frame) {
        // Flooring, not rounding: x 10.7 becomes 10, width 99.9 becomes 99 and x -0.5 becomes -1.
        frame = {std::floor(frame.x()), std::floor(frame.y()), std::floor(frame.width()),
                 std::floor(frame.height())};
    });
}

void horizontalCenterInView(const ViewPtr& view, const ViewPtr& container) {
    // Uses only the container's width, so the result is in the container's own coordinates.
    // Example: container 320 and view 101 give floor(160 - 50.5) = 109.
    setFrameX(view, std::floor(frameWidth(container) / 2 - frameWidth(view) / 2));
}

void verticalCenterInView(const ViewPtr& view, const ViewPtr& container) {
    setFrameY(view, std::floor(frameHeight(container) / 2 - frameHeight(view) / 2));
}

void rightAlignInView(const ViewPtr& view, const ViewPtr& container, double margin) {
    // Not floored: container 320, view 100 and margin 8 give x 212.
    setFrameX(view, frameWidth(container) - frameWidth(view) - margin);
}

void bottomAlignInView(const ViewPtr& view, const ViewPtr& container, double margin) {
    setFrameY(view, frameHeight(container) - frameHeight(view) - margin);
}

size_t getSubviewIndex(const ViewPtr& view) {
    auto parent = view ? view->superview() : nullptr;
    if (!parent)
        return 0;
    const auto& siblings = parent->subviews();
    // The distance from the start of the sibling list to the view.
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), view) - siblings.begin());
}

void bringToFront(const ViewPtr& view) {
    if (auto parent = view ? view->superview() : nullptr)
        parent->bringSubviewToFront(view);
}

void sentToBack(const ViewPtr& view) {
    if (auto parent = view ? view->superview() : nullptr)
        parent->sendSubviewToBack(view);
}

void bringOneLevelUp(const ViewPtr& view) {
    if (auto parent = view ? view->superview() : nullptr) {
        // Exchanges the view with the next index, the sibling drawn just above it.
        size_t index = getSubviewIndex(view);
        parent->exchangeSubviews(index, index + 1);
    }
}

void sendOneLevelDown(const ViewPtr& view) {
    if (auto parent = view ? view->superview() : nullptr) {
        size_t index = getSubviewIndex(view);
        // The check keeps the back-most view from moving below index 0.
        if (index > 0)
            parent->exchangeSubviews(index, index - 1);
    }
}

bool isInFront(const ViewPtr& view) {
    auto parent = view ? view->superview() : nullptr;
    // The parent's last subview is the front-most one.
    return parent && parent->subviews().back() == view;
}

bool isAtBack(const ViewPtr& view) {
    auto parent = view ? view->superview() : nullptr;
    return parent && parent->subviews().front() == view;
}

void swapDepthsWithView(const ViewPtr& view, const ViewPtr& sibling) {
    auto parent = view ? view->superview() : nullptr;
    // Only siblings of one parent are exchanged; otherwise nothing changes.
    if (parent && sibling && sibling->superview() == parent)
        parent->exchangeSubviews(getSubviewIndex(view), getSubviewIndex(sibling));
}

void removeAllSubviews(const ViewPtr& view) {
    if (!view)
        return;
    // A copy, since each removal shortens the parent's own list.
    auto subviews = view->subviews();
    for (const auto& subview : subviews)
        subview->removeFromSuperview();
}

std::string nibName(const std::string& className) {
    return className;
}

ViewPtr loadFromNIB(const std::string& className) {
    std::string name = nibName(className);
    // Walks the layout's top-level views in order and returns the first that the class registry
    // counts as the class or a subclass.
    for (const auto& view : ui::Layout::load(name, nullptr)) {
        if (core::ClassRegistry::shared().isKindOf(*view, className))
            return view;
    }
    // Reached when the layout has no view of that class, including when the layout is empty.
    throw WrongNibFormat("Nib for '" + name + "' must contain one UIView, and its class must be '" +
                         className + "'");
}

} // namespace UIViewIXIExtensions
