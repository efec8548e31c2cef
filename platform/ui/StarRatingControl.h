#pragma once

#include "platform/ui/Control.h"

#include <memory>
#include <string>

namespace ui {

class StarRatingControl;

class StarRatingControlDelegate {
public:
    virtual ~StarRatingControlDelegate() = default;
    // Only for a change the user made with a touch, in stars.
    virtual void starRatingDidChange(StarRatingControl&, double /*rating*/) {}
};

// A row of stars the user sets by touching or dragging along it: whole stars, or steps of a fraction of a
// star with fractional rating on. The images are names the renderer loads.
class StarRatingControl : public Control {
public:
    StarRatingControl() = default;
    explicit StarRatingControl(Rect frame) : Control(frame) {}

    std::string className() const override { return "StarRatingControl"; }

    std::shared_ptr<StarRatingControlDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<StarRatingControlDelegate>& delegate) { m_delegate = delegate; }

    const std::string& starImageName() const { return m_starImageName; }
    void setStarImageName(std::string name);
    const std::string& highlightedStarImageName() const { return m_highlightedStarImageName; }
    void setHighlightedStarImageName(std::string name);

    int maximumRating() const { return m_maximumRating; }
    void setMaximumRating(int stars);
    bool displaysFractionalRating() const { return m_fractional; }
    void setDisplaysFractionalRating(bool fractional) { m_fractional = fractional; }
    // The fraction of a star one step covers with fractional rating, as 1 / n; 0.1 by default.
    double step() const { return 1.0 / m_stepsPerStar; }
    void setStep(double step);

    double rating() const { return m_rating; }
    // Sets the rating without a report, rounded to the steps and kept within 0 and the maximum.
    void setRating(double rating);
    // The rating a touch at this point of the control gives.
    double ratingAt(Point point) const;
    double fillOfStar(int star) const;

    // A finger sliding along the stars keeps rating.
    bool claimsTouch() const override { return isTracking(); }
    void touchesBegan(const Touch& touch, const Event& event) override;
    void touchesMoved(const Touch& touch, const Event& event) override;
    void touchesEnded(const Touch& touch, const Event& event) override;

private:
    double rounded(double rating) const;
    void userSetRating(const Touch& touch);

    std::weak_ptr<StarRatingControlDelegate> m_delegate;
    std::string m_starImageName;
    std::string m_highlightedStarImageName;
    int m_maximumRating{5};
    bool m_fractional{false};
    int m_stepsPerStar{10};
    double m_rating{0};
};

} // namespace ui
