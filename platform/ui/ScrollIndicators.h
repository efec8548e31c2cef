#pragma once

#include "platform/core/MainLoop.h"
#include "platform/ui/ImageView.h"

#include <memory>

namespace ui {

class ScrollView;

// The two bars that tell where a scroll view's content stands: image views on the scroll view itself, the
// vertical one at its right edge (flexible left margin), the horizontal one at its bottom (flexible top
// margin). A bar shows only on an axis with room to scroll; once told, the bars fade out by taking alpha 0.
class ScrollIndicators {
public:
    static constexpr double thickness = 3;
    static constexpr double edgeMargin = 2;
    static constexpr double minimumLength = 7;
    static constexpr double fadeDuration = 0.3;

    explicit ScrollIndicators(ScrollView& host) : m_host(host) {}
    ~ScrollIndicators();

    // Shows the bars of the axes that can scroll, until fadeAfter or another show.
    void show();
    // Fades every bar out once the seconds have passed, unless shown again meanwhile.
    void fadeAfter(double seconds);
    // Moves the shown bars to the content's current place.
    void place();

    // Null until a bar was first shown.
    const std::shared_ptr<ImageView>& vertical() const { return m_vertical; }
    const std::shared_ptr<ImageView>& horizontal() const { return m_horizontal; }

private:
    std::shared_ptr<ImageView> makeBar(unsigned autoresizingMask);
    void fade();
    void cancelFade();

    ScrollView& m_host;
    std::shared_ptr<ImageView> m_vertical;
    std::shared_ptr<ImageView> m_horizontal;
    core::TimerPtr m_fadeTimer;
};

} // namespace ui
