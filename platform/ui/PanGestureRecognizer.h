#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Begins once the touch has moved far enough, then reports every move until the touch lifts.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double hysteresis = 10;

    std::string className() const override { return "PanGestureRecognizer"; }

    // Movement since the touch went down (or since the last setTranslation); the same in every view.
    Point translationIn(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second, from the last move.
    Point velocityIn(const View* view) const;
    // Where the touch went down, in the view's coordinates.
    Point startLocationIn(const View* view) const;

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void reset() override;

private:
    Point m_start;
    Point m_current;
    Point m_translationOrigin;
    Point m_velocity;
    double m_lastTimestamp{0};
};

} // namespace ui
