/*
 * Builds a titled button on a given background and shows highlightColor in place of that
 * background while highlighted.
 */
#include "platform/ui/PanelButton.h"

namespace ui {

PanelButton::PanelButton(Rect frame, const std::string& title, Color titleColor, Color background)
    : Button(frame), m_background(background) {
    setTitle(title, StateNormal);
    setTitleColor(titleColor, StateNormal);
    setBackgroundColor(background);
}

void PanelButton::stateDidChange() {
    Button::stateDidChange();
    setBackgroundColor(isHighlighted() ? highlightColor() : m_background);
}

} // namespace ui
