#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <stdexcept>
#include <string>

// Frame and centre accessors by single coordinate, alignment, stacking-order moves and layout loading for
// views. Values are in points, in the parent's coordinates. Reads on no view give 0; changes to no view do
// nothing.
namespace UIViewIXIExtensions {

using ViewPtr = std::shared_ptr<ui::View>;

double frameX(const ViewPtr& view);
void setFrameX(const ViewPtr& view, double x);
double frameY(const ViewPtr& view);
void setFrameY(const ViewPtr& view, double y);
double frameWidth(const ViewPtr& view);
void setFrameWidth(const ViewPtr& view, double width);
double frameHeight(const ViewPtr& view);
void setFrameHeight(const ViewPtr& view, double height);
// y + height; the setter moves the view so that its bottom edge is at the value.
double frameBottom(const ViewPtr& view);
void setFrameBottom(const ViewPtr& view, double bottom);
// x + width; the setter moves the view so that its right edge is at the value.
double frameRight(const ViewPtr& view);
void setFrameRight(const ViewPtr& view, double right);
ui::Point frameOrigin(const ViewPtr& view);
void setFrameOrigin(const ViewPtr& view, ui::Point origin);
ui::Size frameSize(const ViewPtr& view);
void setFrameSize(const ViewPtr& view, ui::Size size);
double centerX(const ViewPtr& view);
void setCenterX(const ViewPtr& view, double x);
double centerY(const ViewPtr& view);
void setCenterY(const ViewPtr& view, double y);

// Rounds x, y, width and height down to whole points.
void pixelAlign(const ViewPtr& view);
void horizontalCenterInView(const ViewPtr& view, const ViewPtr& container);
void verticalCenterInView(const ViewPtr& view, const ViewPtr& container);
void rightAlignInView(const ViewPtr& view, const ViewPtr& container, double margin);
void bottomAlignInView(const ViewPtr& view, const ViewPtr& container, double margin);

// The index among the parent's subviews, 0 being the back-most; 0 without a parent.
size_t getSubviewIndex(const ViewPtr& view);
void bringToFront(const ViewPtr& view);
void sentToBack(const ViewPtr& view);
// Exchanges places with the sibling just above, or just below; the front-most, or back-most, stays.
void bringOneLevelUp(const ViewPtr& view);
void sendOneLevelDown(const ViewPtr& view);
bool isInFront(const ViewPtr& view);
bool isAtBack(const ViewPtr& view);
// Exchanges the places of two views of one parent.
void swapDepthsWithView(const ViewPtr& view, const ViewPtr& sibling);
void removeAllSubviews(const ViewPtr& view);

// A layout that holds no top-level view of the class asked for.
class WrongNibFormat : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The name of the layout of a class: the class's name.
std::string nibName(const std::string& className);
// The first top-level view of the class (or a subclass) in the layout named after it. Throws WrongNibFormat
// when there is none, and ui::LayoutError when the layout cannot be loaded.
ViewPtr loadFromNIB(const std::string& className);

} // namespace UIViewIXIExtensions
