/*
 * Draws one alert as a fixed-width panel. make constructs it, then build stacks the title, the
 * message and a row or column of buttons, and sizes the panel to fit them. Each button's tag and
 * its slot in m_buttons are the alert's button index. A press therefore reaches
 * AlertView::pressButtonAtIndex with the index the delegate knows, whatever the order on screen.
 */
#include "platform/ui/AlertPanel.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanelButton.h"

namespace ui {

namespace {

const Color panelColor = Color::white(0.97);
const Color lineColor = Color::white(0.8);
const Color buttonTitleColor = Color::rgba(0, 0.48, 1);
constexpr double textGap = 4;

} // namespace

std::shared_ptr<AlertPanel> AlertPanel::make(std::shared_ptr<AlertView> alert) {
    // build runs only once the panel is held by a shared_ptr, since it passes self() to each
    // button as its target.
    std::shared_ptr<AlertPanel> panel(new AlertPanel(std::move(alert)));
    panel->build();
    return panel;
}

AlertPanel::AlertPanel(std::shared_ptr<AlertView> alert) : m_alert(std::move(alert)) {
    setBackgroundColor(panelColor);
    layer().cornerRadius = 12;
    setClipsToBounds(true);
}

std::shared_ptr<Button> AlertPanel::buttonAtIndex(int index) const {
    return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[index] : nullptr;
}

// The buttons in the order shown: the cancel button first of two, else last.
std::vector<int> AlertPanel::buttonOrder() const {
    std::vector<int> order;
    for (int index = 0; index < m_alert->numberOfButtons(); ++index) {
        if (index != m_alert->cancelButtonIndex())
            order.push_back(index);
    }
    // Cancel at 0 with two others gives the order 1, 2, 0; with one other it gives 0, 1, cancel on
    // the left.
    if (m_alert->cancelButtonIndex() >= 0) {
        bool sideBySide = m_alert->numberOfButtons() == 2;
        order.insert(sideBySide ? order.begin() : order.end(), m_alert->cancelButtonIndex());
    }
    return order;
}

void AlertPanel::build() {
    double y = addText(m_alert->title(), true, padding);
    // The gap goes only between a title and a message that are both present; padding then
    // separates the text from the buttons.
    if (!m_alert->title().empty() && !m_alert->message().empty())
        y += textGap;
    y = addText(m_alert->message(), false, y) + padding;
    auto order = buttonOrder();
    bool sideBySide = order.size() == 2;
    // A pair gets 135 points each, side by side; any other count stacks full-width rows.
    double buttonWidth = sideBySide ? width / 2 : width;
    m_buttons.resize(order.size());
    auto action = Control::Action::of<&AlertPanel::buttonPressed>("buttonPressed:");
    for (size_t slot = 0; slot < order.size(); ++slot) {
        int index = order[slot];
        Rect frame = sideBySide ? Rect{slot * buttonWidth, y, buttonWidth, buttonHeight}
                                : Rect{0, y + slot * buttonHeight, width, buttonHeight};
        auto button =
            std::make_shared<PanelButton>(frame, m_alert->buttonTitleAtIndex(index), buttonTitleColor);
        bool cancel = index == m_alert->cancelButtonIndex();
        button->titleLabel()->setFont(cancel ? Font::boldSystemFont(17) : Font::systemFont(17));
        button->setTag(index);
        button->addTarget(self(), action, TouchUpInside);
        addSubview(button);
        // Stored by alert index, not slot, so buttonAtIndex answers in the alert's numbering.
        m_buttons[static_cast<size_t>(index)] = button;
        // A hairline runs across the top of every button, and the right-hand button of a pair also
        // gets a vertical one at its left edge.
        addLine({frame.x(), frame.y(), frame.width(), 0.5});
        if (sideBySide && slot == 1)
            addLine({frame.x(), frame.y(), 0.5, frame.height()});
    }
    // Three stacked buttons add 132 points below the text, a pair adds 44 and no buttons add
    // nothing.
    double buttons = order.empty() ? 0 : sideBySide ? buttonHeight : buttonHeight * order.size();
    setFrame({0, 0, width, y + buttons});
}

// A centred, wrapped text from y down; returns where it ends.
double AlertPanel::addText(const std::string& text, bool bold, double y) {
    if (text.empty())
        return y;
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(bold ? Font::boldSystemFont(17) : Font::systemFont(13));
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    // Labels are 238 points wide, and their height is measured for the text at that width.
    double textWidth = width - 2 * padding;
    label->setFrame({padding, y, textWidth, label->sizeThatFits({textWidth, 0}).height});
    addSubview(label);
    return label->frame().maxY();
}

void AlertPanel::addLine(Rect frame) {
    auto line = std::make_shared<View>(frame);
    line->setBackgroundColor(lineColor);
    line->setUserInteractionEnabled(false);
    addSubview(line);
}

void AlertPanel::centreIn(Size size) {
    setCenter({size.width / 2, size.height / 2});
}

void AlertPanel::buttonPressed(std::shared_ptr<Control> sender) {
    m_alert->pressButtonAtIndex(sender->tag());
}

} // namespace ui
