/*
 * Keeps a scroll view's bars as lazily made subviews of the host. show makes the bars of
 * scrollable axes opaque and places them, and fadeAfter arms a one-shot main-loop timer that
 * animates their alpha to 0. Every show and every new fadeAfter first cancels a pending timer. The
 * bars sit in the host's bounds coordinates, so place must follow each offset change to keep them
 * in view.
 */
#include "platform/ui/ScrollIndicators.h"

#include "platform/graphics/Image.h"
#include "platform/ui/Autoresizing.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace ui {

namespace {

// A dark, translucent bar; stretched to the bar's frame.
Image barPicture() {
    // Built once and shared by every bar: 6 x 6 pixels of four bytes each, at scale 2.
    static const auto bitmap = [] {
        constexpr int side = 6;
        std::vector<std::uint8_t> pixels;
        for (int pixel = 0; pixel < side * side; ++pixel)
            pixels.insert(pixels.end(), {0x30, 0x30, 0x30, 0x90});
        return std::make_shared<const gfx::Image>(side, side, std::move(pixels), 2);
    }();
    return Image{bitmap, {}, {}};
}

// Where a bar of one axis stands along its track: its start and length.
struct BarSpan {
    double start;
    double length;
};

// Example: visible 568 with a range of 0 to 432 gives track 564, content 1000 and length 320.352.
// At offset 0 the bar starts at 2; at 432 it starts at 677.648 and ends at 998, 2 points above the
// bottom edge at 1000.
BarSpan span(double visible, double offset, double minimum, double maximum) {
    double track = visible - 2 * ScrollIndicators::edgeMargin;
    double content = maximum - minimum + visible;
    double length = std::clamp(track * visible / content, ScrollIndicators::minimumLength, track);
    // An axis without range gives progress 0, and an overshooting offset is clamped, so the bar
    // stays pinned at its end.
    double progress = maximum > minimum ? std::clamp((offset - minimum) / (maximum - minimum), 0.0, 1.0) : 0;
    return {offset + ScrollIndicators::edgeMargin + (track - length) * progress, length};
}

} // namespace

ScrollIndicators::~ScrollIndicators() {
    cancelFade();
}

std::shared_ptr<ImageView> ScrollIndicators::makeBar(unsigned autoresizingMask) {
    auto bar = std::make_shared<ImageView>(barPicture());
    bar->setAutoresizingMask(autoresizingMask);
    bar->layer().cornerRadius = thickness / 2;
    bar->setAlpha(0);
    return bar;
}

void ScrollIndicators::show() {
    cancelFade();
    Point minimum = m_host.minimumContentOffset();
    Point maximum = m_host.maximumContentOffset();
    auto reveal = [this](std::shared_ptr<ImageView>& bar, bool scrolls, unsigned mask) {
        if (!scrolls)
            return;
        if (!bar)
            bar = makeBar(mask);
        // The bar is added once, then kept; raising it on each show keeps it above content added
        // later.
        if (bar->superview().get() != &m_host)
            m_host.addSubview(bar);
        m_host.bringSubviewToFront(bar);
        bar->setAlpha(1);
    };
    reveal(m_vertical, m_host.showsVerticalScrollIndicator() && maximum.y > minimum.y, FlexibleLeftMargin);
    reveal(m_horizontal, m_host.showsHorizontalScrollIndicator() && maximum.x > minimum.x, FlexibleTopMargin);
    place();
}

void ScrollIndicators::fadeAfter(double seconds) {
    cancelFade();
    if (!m_vertical && !m_horizontal)
        return;
    // The callback clears the handle before fading, so a later cancelFade doesn't invalidate a
    // timer that has already fired.
    m_fadeTimer = core::MainLoop::main().schedule(seconds, false, [this] {
        m_fadeTimer = nullptr;
        fade();
    });
}

void ScrollIndicators::fade() {
    auto vertical = m_vertical;
    auto horizontal = m_horizontal;
    View::animate(fadeDuration, [vertical, horizontal] {
        for (const auto& bar : {vertical, horizontal})
            if (bar)
                bar->setAlpha(0);
    });
}

void ScrollIndicators::cancelFade() {
    if (m_fadeTimer)
        m_fadeTimer->invalidate();
    m_fadeTimer = nullptr;
}

void ScrollIndicators::place() {
    Rect bounds = m_host.bounds();
    Point minimum = m_host.minimumContentOffset();
    Point maximum = m_host.maximumContentOffset();
    if (m_vertical) {
        auto bar = span(bounds.height(), bounds.y(), minimum.y, maximum.y);
        m_vertical->setFrame({bounds.maxX() - edgeMargin - thickness, bar.start, thickness, bar.length});
    }
    if (m_horizontal) {
        auto bar = span(bounds.width(), bounds.x(), minimum.x, maximum.x);
        m_horizontal->setFrame({bar.start, bounds.maxY() - edgeMargin - thickness, bar.length, thickness});
    }
}

} // namespace ui
