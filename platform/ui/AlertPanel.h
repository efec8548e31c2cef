#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

class AlertView;
class Button;
class Control;

// What the screen shows of one alert: a rounded panel with its title, message and buttons. Two buttons lie
// side by side (cancel on the left), more are stacked (cancel last). A button fires on touch-up inside and
// presses the alert's button of the same index.
class AlertPanel : public View {
public:
    static constexpr double width = 270;
    static constexpr double padding = 16;
    static constexpr double buttonHeight = 44;

    static std::shared_ptr<AlertPanel> make(std::shared_ptr<AlertView> alert);
    std::string className() const override { return "AlertPanel"; }

    const std::shared_ptr<AlertView>& alert() const { return m_alert; }
    // The button pressing the alert's button at the index; null outside them.
    std::shared_ptr<Button> buttonAtIndex(int index) const;
    // Centred in an area of the size.
    void centreIn(Size size);

    void buttonPressed(std::shared_ptr<Control> sender);

private:
    explicit AlertPanel(std::shared_ptr<AlertView> alert);
    void build();
    double addText(const std::string& text, bool bold, double y);
    void addLine(Rect frame);
    std::vector<int> buttonOrder() const;

    std::shared_ptr<AlertView> m_alert;
    std::vector<std::shared_ptr<Button>> m_buttons;
};

} // namespace ui
