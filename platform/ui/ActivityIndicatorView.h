#pragma once

#include "platform/ui/View.h"

namespace ui {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// A spinning wheel, as data: the renderer turns it while it animates.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

    std::string className() const override { return "ActivityIndicatorView"; }

    ActivityIndicatorStyle style() const { return m_style; }
    void setStyle(ActivityIndicatorStyle style);
    Color color() const { return m_color; }
    void setColor(Color color);
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    // Seconds since the wheel started turning, for the renderer's angle.
    double animationStartTime() const { return m_startTime; }

    Size sizeThatFits(Size) const override;

private:
    void updateHidden();

    ActivityIndicatorStyle m_style;
    Color m_color;
    bool m_hidesWhenStopped{true};
    bool m_animating{false};
    double m_startTime{0};
};

} // namespace ui
