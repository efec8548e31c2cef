/*
 * Holds the settings for a row of star images (the two image names, the star count and a rating
 * kept within it) and works out how full each star is and where it sits across the bounds. Each
 * setter asks for a redraw.
 */
#include "platform/ui/StarRatingView.h"

#include <algorithm>

namespace ui {

void StarRatingView::setFullStarImageName(std::string name) {
    m_fullStarImageName = std::move(name);
    setNeedsDisplay();
}

void StarRatingView::setEmptyStarImageName(std::string name) {
    m_emptyStarImageName = std::move(name);
    setNeedsDisplay();
}

void StarRatingView::setMaximumRating(int stars) {
    m_maximumRating = std::max(1, stars);
    // Runs the current rating through setRating again, so lowering the maximum also lowers a
    // rating above it, e.g. 4.5 becomes 3 when the maximum drops to 3.
    setRating(m_rating);
}

void StarRatingView::setRating(double rating) {
    m_rating = std::clamp(rating, 0.0, static_cast<double>(m_maximumRating));
    setNeedsDisplay();
}

double StarRatingView::fillOfStar(double rating, int star) {
    return std::clamp(rating - star, 0.0, 1.0);
}

Rect StarRatingView::rectOfStar(int star) const {
    double width = bounds().width() / m_maximumRating;
    return {star * width, 0, width, bounds().height()};
}

} // namespace ui
