#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognizes when a touch lifts near where it went down, as the last of the required number of taps.
// A single tap on a control inside the view is left to the control.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double allowableMovement = 10;

    std::string className() const override { return "TapGestureRecognizer"; }

    int numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = taps; }

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;

private:
    bool touchIsOnControl(const Touch& touch) const;

    int m_tapsRequired{1};
    Point m_start;
};

} // namespace ui
