#pragma once

#include "platform/ui/View.h"

#include <string>

namespace ui {

// Shows a rating as a row of stars: full stars, a part-filled one, then empty ones. The star images are
// names the renderer loads.
class StarRatingView : public View {
public:
    StarRatingView() = default;
    explicit StarRatingView(Rect frame) : View(frame) {}

    std::string className() const override { return "StarRatingView"; }

    const std::string& fullStarImageName() const { return m_fullStarImageName; }
    void setFullStarImageName(std::string name);
    const std::string& emptyStarImageName() const { return m_emptyStarImageName; }
    void setEmptyStarImageName(std::string name);

    int maximumRating() const { return m_maximumRating; }
    void setMaximumRating(int stars);
    // Kept within 0 and the maximum.
    double rating() const { return m_rating; }
    void setRating(double rating);

    // How much of star `star` (from 0) is full, from 0 to 1.
    double fillOfStar(int star) const { return fillOfStar(m_rating, star); }
    static double fillOfStar(double rating, int star);
    // The part of the bounds star `star` takes.
    Rect rectOfStar(int star) const;

private:
    std::string m_fullStarImageName;
    std::string m_emptyStarImageName;
    int m_maximumRating{5};
    double m_rating{0};
};

} // namespace ui
