/*
 * Turns touches along the row into a rounded rating. Every stored rating passes through rounded,
 * which clamps it between 0 and the maximum, then rounds it up to a whole star or to the nearest
 * step. setRating stores without reporting, while touches map x to stars through ratingAt and, on
 * a change, tell the delegate and send ValueChanged.
 */
#include "platform/ui/StarRatingControl.h"

#include "platform/ui/StarRatingView.h"

#include <algorithm>
#include <cmath>

namespace ui {

void StarRatingControl::setStarImageName(std::string name) {
    m_starImageName = std::move(name);
    setNeedsDisplay();
}

void StarRatingControl::setHighlightedStarImageName(std::string name) {
    m_highlightedStarImageName = std::move(name);
    setNeedsDisplay();
}

void StarRatingControl::setMaximumRating(int stars) {
    // Re-rounding the current rating keeps it within the new maximum.
    m_maximumRating = std::max(1, stars);
    setRating(m_rating);
}

void StarRatingControl::setStep(double step) {
    // 0.25 gives 4 steps; 0.3 gives lround(3.33) = 3, a step of 1/3; other values are ignored.
    if (step > 0 && step <= 1)
        m_stepsPerStar = std::max(1, static_cast<int>(std::lround(1 / step)));
}

// Counting whole steps and dividing once keeps tenths exact enough that rating × 10 truncates right.
double StarRatingControl::rounded(double rating) const {
    rating = std::clamp(rating, 0.0, static_cast<double>(m_maximumRating));
    // Whole stars round up: 2.1 becomes 3.
    if (!m_fractional)
        return std::ceil(rating);
    return static_cast<double>(std::lround(rating * m_stepsPerStar)) / m_stepsPerStar;
}

void StarRatingControl::setRating(double rating) {
    m_rating = rounded(rating);
    setNeedsDisplay();
}

double StarRatingControl::ratingAt(Point point) const {
    double width = bounds().width();
    if (width <= 0)
        return 0;
    // Example: width 100, 5 stars and x 47 give 2.35; whole stars make it 3, tenths make it 2.4.
    return rounded((point.x - bounds().x()) / width * m_maximumRating);
}

double StarRatingControl::fillOfStar(int star) const {
    return StarRatingView::fillOfStar(m_rating, star);
}

void StarRatingControl::userSetRating(const Touch& touch) {
    double rating = ratingAt(touch.locationIn(this));
    if (rating == m_rating)
        return;
    m_rating = rating;
    setNeedsDisplay();
    auto keep = self();
    if (auto delegate = m_delegate.lock())
        delegate->starRatingDidChange(*this, m_rating);
    sendActionsForControlEvents(ValueChanged);
}

void StarRatingControl::touchesBegan(const Touch& touch, const Event& event) {
    Control::touchesBegan(touch, event);
    if (isTracking())
        userSetRating(touch);
}

void StarRatingControl::touchesMoved(const Touch& touch, const Event& event) {
    Control::touchesMoved(touch, event);
    if (isTracking())
        userSetRating(touch);
}

void StarRatingControl::touchesEnded(const Touch& touch, const Event& event) {
    // The rating is taken while isTracking still holds, before the base class handles the end.
    if (isTracking())
        userSetRating(touch);
    Control::touchesEnded(touch, event);
}

} // namespace ui
