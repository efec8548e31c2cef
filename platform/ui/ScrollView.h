#pragma once

#include "platform/ui/DisplayLink.h"
#include "platform/ui/ScrollIndicators.h"
#include "platform/ui/View.h"

#include <memory>

namespace core {
class Value;
}

namespace ui {

class GestureRecognizer;
class PanGestureRecognizer;
class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// A view whose bounds origin (the content offset) moves over a larger content, dragged by a pan, with
// deceleration, paging and bouncing stepped on the main loop's clock.
class ScrollView : public View {
public:
    static constexpr double animationDuration = 0.3;
    static constexpr double indicatorFlashDuration = 1.0;
    // How long the indicators stay after the content stopped.
    static constexpr double indicatorLingerDuration = 0.5;
    // Points scrolled per wheel notch.
    static constexpr double wheelStep = 40;
    // Fraction of the velocity kept per millisecond while decelerating.
    static constexpr double decelerationRate = 0.998;

    // Scroll views clip their content to their bounds, as on the phone.
    ScrollView() { setClipsToBounds(true); }
    explicit ScrollView(Rect frame) : View(frame) { setClipsToBounds(true); }
    ~ScrollView() override;

    std::string className() const override { return "ScrollView"; }

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    // An animated change moves on the clock and ends with the scrolling-animation report.
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(EdgeInsets inset);
    // The range the content offset rests in.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    void scrollRectToVisible(Rect rect, bool animated);

    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }
    // The indicators of the axes that can scroll show for a moment, then fade.
    void flashScrollIndicators();
    bool areScrollIndicatorsFlashing() const;
    double scrollIndicatorsFlashedAt() const { return m_indicatorsFlashedAt; }
    // The indicators also show while the content is dragged or moving.
    const ScrollIndicators& scrollIndicators() const { return m_indicators; }

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_motion == Motion::Decelerating || m_motion == Motion::Settling; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { m_delegate = delegate; }

    // While on, the view shrinks its visible area above the keyboard and keeps the first responder in view.
    bool avoidsKeyboard() const { return m_avoidsKeyboard; }
    void setAvoidsKeyboard(bool avoids);

    std::shared_ptr<PanGestureRecognizer> panGestureRecognizer();
    // Moves the content within its range, showing the indicators for a moment.
    bool scrollByWheel(Point notches) override;

protected:
    // Called after every change of the content offset, before the scroll report.
    virtual void contentOffsetDidChange() {}
    void didMoveToWindow() override;

private:
    enum class Motion { None, Animating, Decelerating, Settling };

    void handlePan(std::shared_ptr<GestureRecognizer> recognizer);
    void beginDragging();
    void dragTo(Point translation);
    void endDragging(Point fingerVelocity);
    Point pageTarget(Point contentVelocity) const;
    Point clampedOffset(Point offset) const;
    Point rubberBanded(Point offset) const;
    bool isOutOfRange(Point offset) const;

    void applyOffset(Point offset);
    void startMotion(Motion motion, Point target, double duration);
    void startDecelerating(Point contentVelocity);
    void step(double elapsed);
    void stepAnimation();
    void stepDeceleration(double elapsed);
    void stopMotion();
    void finishMotion();

    void updateKeyboardObservation();
    void keyboardWillShow(const core::Value& info);
    void keyboardWillHide(const core::Value& info);
    void scrollFirstResponderIntoView(double duration);

    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_pagingEnabled{false};
    bool m_bounces{true};
    bool m_scrollEnabled{true};
    bool m_showsHorizontalIndicator{true};
    bool m_showsVerticalIndicator{true};
    double m_indicatorsFlashedAt{-1};
    ScrollIndicators m_indicators{*this};
    std::weak_ptr<ScrollViewDelegate> m_delegate;

    std::shared_ptr<PanGestureRecognizer> m_pan;
    bool m_dragging{false};
    Point m_dragStartOffset;

    Motion m_motion{Motion::None};
    Point m_motionFrom;
    Point m_motionTo;
    double m_motionStart{0};
    double m_motionDuration{0};
    Point m_velocity;
    DisplayLink m_displayLink{[this](double elapsed) { step(elapsed); }};

    bool m_avoidsKeyboard{false};
    bool m_observingKeyboard{false};
    double m_keyboardInset{0};
};

} // namespace ui
