#pragma once

#include "platform/ui/Button.h"

namespace ui {

// A button of an alert or a sheet: a plain title whose background darkens while a finger is on it.
class PanelButton : public Button {
public:
    static Color highlightColor() { return Color::white(0.82); }

    PanelButton(Rect frame, const std::string& title, Color titleColor, Color background = Color::clear());
    std::string className() const override { return "PanelButton"; }

protected:
    void stateDidChange() override;

private:
    Color m_background;
};

} // namespace ui
