#pragma once

#include "platform/ui/ScrollView.h"

namespace ui {

// A scroll view that takes only the touches on its content's views: elsewhere a touch, a drag or the wheel
// reaches the views beneath it.
class PassThroughScrollView : public ScrollView {
public:
    explicit PassThroughScrollView(Rect frame = {}) : ScrollView(frame) {}

    std::string className() const override { return "PassThroughScrollView"; }

    std::shared_ptr<View> hitTest(Point point, const Event& event) override;
};

} // namespace ui
