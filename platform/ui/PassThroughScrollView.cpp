/*
 * A hit on the scroll view itself counts as no hit, letting the touch reach views beneath.
 */
#include "platform/ui/PassThroughScrollView.h"

namespace ui {

std::shared_ptr<View> PassThroughScrollView::hitTest(Point point, const Event& event) {
    auto hit = ScrollView::hitTest(point, event);
    return hit.get() == this ? nullptr : hit;
}

} // namespace ui
