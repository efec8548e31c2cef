/*
 * Scrolls by moving the view's bounds origin, the content offset, between minimumContentOffset and
 * maximumContentOffset. A lazily made pan drives handlePan: a drag stops any motion and moves the
 * offset with rubber banding, and the release picks a page settle, a bounce back, a deceleration
 * or a stop. A display link calls step, which either eases toward m_motionTo or decays m_velocity.
 * Each offset change goes through applyOffset, and keyboard notifications grow the bottom inset.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/Value.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Observed only while avoiding the keyboard; their userInfo supplies frameY and duration.
constexpr const char* keyboardWillShowName = "UIKeyboardWillShowNotification";
constexpr const char* keyboardWillHideName = "UIKeyboardWillHideNotification";
// Below these speeds (points per second) a released drag or a deceleration stops.
constexpr double flingThreshold = 50;
constexpr double stopSpeed = 10;
// A paging release faster than this moves at least one page from where the drag began, even short
// of half a page.
constexpr double pageFlingThreshold = 200;
// How much of a drag beyond the edges moves the content.
constexpr double rubberBandFactor = 0.5;

// Quadratic ease-out: progress 0.5 gives 0.75, and progress outside 0..1 is clamped first.
double easeOut(double progress) {
    progress = std::clamp(progress, 0.0, 1.0);
    return 1 - (1 - progress) * (1 - progress);
}

} // namespace

ScrollView::~ScrollView() {
    if (m_observingKeyboard)
        core::NotificationCenter::defaultCenter().removeObserver(this);
}

void ScrollView::setContentSize(Size size) {
    m_contentSize = size;
    m_indicators.place();
    setNeedsLayout();
}

void ScrollView::setContentInset(EdgeInsets inset) {
    m_contentInset = inset;
}

void ScrollView::setScrollEnabled(bool enabled) {
    m_scrollEnabled = enabled;
    panGestureRecognizer()->setEnabled(enabled);
}

Point ScrollView::minimumContentOffset() const {
    return {-m_contentInset.left, -m_contentInset.top};
}

// The range ends where the content's far edge plus its inset meets the bounds' far edge. With
// height 568, content 1000 and no insets, maximum y is 432; content smaller than the view gives
// maximum equal to minimum.
Point ScrollView::maximumContentOffset() const {
    Point minimum = minimumContentOffset();
    Size size = bounds().size;
    return {std::max(minimum.x, m_contentSize.width + m_contentInset.right - size.width),
            std::max(minimum.y, m_contentSize.height + m_contentInset.bottom - size.height)};
}

Point ScrollView::clampedOffset(Point offset) const {
    Point minimum = minimumContentOffset();
    Point maximum = maximumContentOffset();
    return {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
}

bool ScrollView::isOutOfRange(Point offset) const {
    return clampedOffset(offset) != offset;
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    // Any running motion stops first; an unanimated change, or one to the current offset, applies
    // at once with no end report.
    stopMotion();
    if (!animated || offset == contentOffset()) {
        applyOffset(offset);
        return;
    }
    startMotion(Motion::Animating, offset, animationDuration);
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    // The shift that brings [low, high] into [visibleLow, visibleHigh]; the start wins when both can't fit.
    auto shift = [](double low, double high, double visibleLow, double visibleHigh) {
        // For [600, 650] in [0, 568] the shift is 82, which shows the end. For [100, 800] it would
        // be 232, but 100 < 232, so it becomes 100 and aligns the start.
        double delta = high > visibleHigh ? high - visibleHigh : 0;
        if (low < visibleLow + delta)
            delta = low - visibleLow;
        return delta;
    };
    Rect visible = bounds().inset(m_contentInset);
    Point delta{shift(rect.minX(), rect.maxX(), visible.minX(), visible.maxX()),
                shift(rect.minY(), rect.maxY(), visible.minY(), visible.maxY())};
    setContentOffset(clampedOffset(contentOffset() + delta), animated);
}

void ScrollView::flashScrollIndicators() {
    m_indicatorsFlashedAt = core::MainLoop::main().uptime();
    m_indicators.show();
    m_indicators.fadeAfter(indicatorFlashDuration);
}

bool ScrollView::areScrollIndicatorsFlashing() const {
    return m_indicatorsFlashedAt >= 0 &&
           core::MainLoop::main().uptime() < m_indicatorsFlashedAt + indicatorFlashDuration;
}

bool ScrollView::scrollByWheel(Point notches) {
    Point offset = contentOffset();
    // Positive y notches lower the offset (toward the top) while x notches raise it; both are
    // clamped to the range.
    Point target = clampedOffset({offset.x + notches.x * wheelStep, offset.y - notches.y * wheelStep});
    // False when scrolling is off or the content already sits at that edge, so nothing moves or
    // shows.
    if (!m_scrollEnabled || target == offset)
        return false;
    setContentOffset(target);
    m_indicators.show();
    m_indicators.fadeAfter(indicatorLingerDuration);
    return true;
}

std::shared_ptr<PanGestureRecognizer> ScrollView::panGestureRecognizer() {
    // Made on first request; it starts enabled only if scrolling is.
    if (!m_pan) {
        m_pan = std::make_shared<PanGestureRecognizer>();
        m_pan->addTarget(self(), GestureRecognizer::Action::of<&ScrollView::handlePan>("handlePan:"));
        m_pan->setEnabled(m_scrollEnabled);
        addGestureRecognizer(m_pan);
    }
    return m_pan;
}

void ScrollView::didMoveToWindow() {
    View::didMoveToWindow();
    if (window())
        panGestureRecognizer();
    updateKeyboardObservation();
}

void ScrollView::handlePan(std::shared_ptr<GestureRecognizer> recognizer) {
    // Keeps a strong reference from self() so delegate calls made from here can't release the view
    // mid-handler.
    auto keep = self();
    switch (recognizer->state()) {
    case GestureState::Began:
        beginDragging();
        break;
    case GestureState::Changed:
        if (m_dragging)
            dragTo(m_pan->translationIn(this));
        break;
    case GestureState::Ended:
        if (m_dragging)
            endDragging(m_pan->velocityIn(this));
        break;
    case GestureState::Cancelled:
        if (m_dragging)
            endDragging({});
        break;
    default:
        break;
    }
}

void ScrollView::beginDragging() {
    stopMotion();
    m_dragging = true;
    m_dragStartOffset = contentOffset();
    m_indicators.show();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragTo(Point translation) {
    // The content follows the finger: dragging 30 points down gives an offset 30 lower than at the
    // start.
    Point offset = m_dragStartOffset - translation;
    // An axis without room to scroll stays put.
    Point minimum = minimumContentOffset();
    Point maximum = maximumContentOffset();
    if (maximum.x <= minimum.x)
        offset.x = contentOffset().x;
    if (maximum.y <= minimum.y)
        offset.y = contentOffset().y;
    applyOffset(m_bounces ? rubberBanded(offset) : clampedOffset(offset));
}

Point ScrollView::rubberBanded(Point offset) const {
    Point clamped = clampedOffset(offset);
    // Example: with maximum y 432, a raw offset of 492 is 60 past the edge and lands at 462.
    return {clamped.x + (offset.x - clamped.x) * rubberBandFactor,
            clamped.y + (offset.y - clamped.y) * rubberBandFactor};
}

void ScrollView::endDragging(Point fingerVelocity) {
    m_dragging = false;
    Point velocity{-fingerVelocity.x, -fingerVelocity.y};
    Point offset = contentOffset();
    bool decelerate = true;
    // Paging comes first and also covers an offset out of range, since pageTarget clamps its
    // result; a target equal to the current offset means no motion.
    if (m_pagingEnabled) {
        Point target = pageTarget(velocity);
        decelerate = target != offset;
        if (decelerate)
            startMotion(Motion::Settling, target, animationDuration);
    } else if (isOutOfRange(offset)) {
        startMotion(Motion::Settling, clampedOffset(offset), animationDuration);
    } else if (std::hypot(velocity.x, velocity.y) > flingThreshold) {
        startDecelerating(velocity);
    } else {
        decelerate = false;
    }
    // Content left where the finger let go, on a page too, lets its indicators go.
    if (!decelerate)
        m_indicators.fadeAfter(indicatorLingerDuration);
    auto keep = self();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidEndDragging(*this, decelerate);
}

Point ScrollView::pageTarget(Point velocity) const {
    Size page = bounds().size;
    auto axis = [](double offset, double start, double speed, double pageLength) {
        if (pageLength <= 0)
            return offset;
        // Pages are counted by rounding. With page 320 and start 0, offset 200 rounds to page 1
        // (320), and offset 100 at speed 300 is pushed from page 0 to page 1.
        double startPage = std::round(start / pageLength);
        double page = std::round(offset / pageLength);
        if (speed > pageFlingThreshold)
            page = std::max(page, startPage + 1);
        else if (speed < -pageFlingThreshold)
            page = std::min(page, startPage - 1);
        return page * pageLength;
    };
    Point offset = contentOffset();
    return clampedOffset({axis(offset.x, m_dragStartOffset.x, velocity.x, page.width),
                          axis(offset.y, m_dragStartOffset.y, velocity.y, page.height)});
}

void ScrollView::applyOffset(Point offset) {
    if (offset == contentOffset())
        return;
    setBounds({offset, bounds().size});
    m_indicators.place();
    auto keep = self();
    // The subclass hook runs after the bars are placed and before the delegate's scroll report.
    contentOffsetDidChange();
    if (auto delegate = m_delegate.lock())
        delegate->scrollViewDidScroll(*this);
}

void ScrollView::startMotion(Motion motion, Point target, double duration) {
    m_motion = motion;
    m_motionFrom = contentOffset();
    m_motionTo = target;
    m_motionStart = core::MainLoop::main().uptime();
    m_motionDuration = duration;
    m_displayLink.start();
}

void ScrollView::startDecelerating(Point velocity) {
    m_motion = Motion::Decelerating;
    m_velocity = velocity;
    m_displayLink.start();
}

void ScrollView::step(double elapsed) {
    auto keep = self();
    if (m_motion == Motion::Decelerating)
        stepDeceleration(elapsed);
    else
        stepAnimation();
}

void ScrollView::stepAnimation() {
    // Progress comes from main-loop uptime rather than from elapsed, and a zero duration jumps
    // straight to the target.
    double progress =
        m_motionDuration > 0 ? (core::MainLoop::main().uptime() - m_motionStart) / m_motionDuration : 1;
    double eased = easeOut(progress);
    applyOffset({m_motionFrom.x + (m_motionTo.x - m_motionFrom.x) * eased,
                 m_motionFrom.y + (m_motionTo.y - m_motionFrom.y) * eased});
    // The delegate reached through applyOffset may already have stopped the motion, for instance
    // through setContentOffset; then nothing is finished here.
    if (progress >= 1 && m_motion != Motion::None)
        finishMotion();
}

void ScrollView::stepDeceleration(double elapsed) {
    Point offset = contentOffset() + Point{m_velocity.x * elapsed, m_velocity.y * elapsed};
    // Decay is per millisecond: a 1/60 s frame keeps about 96.7% of the speed, and a full second
    // about 13.5%.
    double decay = std::pow(decelerationRate, elapsed * 1000);
    m_velocity = {m_velocity.x * decay, m_velocity.y * decay};
    // At an edge the motion either stops there without bouncing, or shows the overshoot and
    // switches to Settling back to the clamped offset.
    if (isOutOfRange(offset)) {
        if (!m_bounces) {
            applyOffset(clampedOffset(offset));
            finishMotion();
            return;
        }
        applyOffset(offset);
        startMotion(Motion::Settling, clampedOffset(offset), animationDuration);
        return;
    }
    applyOffset(offset);
    if (std::hypot(m_velocity.x, m_velocity.y) < stopSpeed && m_motion == Motion::Decelerating)
        finishMotion();
}

void ScrollView::stopMotion() {
    m_motion = Motion::None;
    m_displayLink.stop();
}

void ScrollView::finishMotion() {
    Motion finished = m_motion;
    stopMotion();
    // Only deceleration and settling, which follow a drag, fade the bars; a programmatic animation
    // leaves them as they were.
    if (finished != Motion::Animating)
        m_indicators.fadeAfter(indicatorLingerDuration);
    auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (finished == Motion::Animating)
        delegate->scrollViewDidEndScrollingAnimation(*this);
    else
        delegate->scrollViewDidEndDecelerating(*this);
}

void ScrollView::setAvoidsKeyboard(bool avoids) {
    m_avoidsKeyboard = avoids;
    updateKeyboardObservation();
}

void ScrollView::updateKeyboardObservation() {
    // Wanted only while avoiding the keyboard inside a window; acting only on a change keeps the
    // observers from being added twice.
    bool wanted = m_avoidsKeyboard && window();
    if (wanted == m_observingKeyboard)
        return;
    m_observingKeyboard = wanted;
    auto& center = core::NotificationCenter::defaultCenter();
    if (!wanted) {
        center.removeObserver(this);
        return;
    }
    center.addObserver(this, keyboardWillShowName,
                       [this](const core::Notification& note) { keyboardWillShow(note.userInfo); });
    center.addObserver(this, keyboardWillHideName,
                       [this](const core::Notification& note) { keyboardWillHide(note.userInfo); });
}

void ScrollView::keyboardWillShow(const core::Value& info) {
    double keyboardTop = info["frameY"].doubleValue();
    Rect inWindow = convertRectTo(bounds(), nullptr);
    // The covered height is how much of the view lies below the keyboard's top in window
    // coordinates. A view ending at 568 with the keyboard at 352 is covered by 216, held between 0
    // and its height.
    double covered = std::clamp(inWindow.maxY() - keyboardTop, 0.0, inWindow.height());
    // Adding only the difference from the last keyboard inset lets repeated shows resize without
    // stacking: 216 then 260 adds 44 more.
    m_contentInset.bottom += covered - m_keyboardInset;
    m_keyboardInset = covered;
    scrollFirstResponderIntoView(info["duration"].doubleValue());
}

void ScrollView::keyboardWillHide(const core::Value&) {
    if (m_keyboardInset == 0)
        return;
    // Removes exactly what the keyboard added, then animates back if the offset now lies beyond
    // the smaller range.
    m_contentInset.bottom -= m_keyboardInset;
    m_keyboardInset = 0;
    Point offset = clampedOffset(contentOffset());
    if (offset != contentOffset())
        setContentOffset(offset, true);
}

void ScrollView::scrollFirstResponderIntoView(double duration) {
    auto host = window();
    auto focused = host ? std::dynamic_pointer_cast<View>(host->firstResponder()) : nullptr;
    if (!focused || focused.get() == this || !focused->isDescendantOf(*this))
        return;
    // The responder's bounds are converted into this view's coordinates; any positive keyboard
    // duration makes the scroll animated.
    scrollRectToVisible(convertRectFrom(focused->bounds(), focused.get()), duration > 0);
}

} // namespace ui
