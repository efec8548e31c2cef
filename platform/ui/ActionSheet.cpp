/*
 * Builds an action sheet of buttons. The constructor fixes each title's index: destructive first,
 * others next, cancel last. buildContent lays one row per title at the bottom of the sheet. A
 * press goes through buttonPressed to clickButtonAtIndex, which dismisses the sheet and then tells
 * the weakly held delegate. m_titles and m_buttons share indices.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/PanelButton.h"

#include <algorithm>

namespace ui {

ActionSheet::ActionSheet(std::string title, const std::shared_ptr<ActionSheetDelegate>& delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : m_title(std::move(title)), m_delegate(delegate) {
    // Each optional part takes the next index as it is appended. For example, a destructive title,
    // others {"Share", "Copy"} and a cancel title give destructive 0, first other 1 and cancel 3.
    if (destructiveButtonTitle) {
        m_destructiveIndex = numberOfButtons();
        m_titles.push_back(std::move(*destructiveButtonTitle));
    }
    if (!otherButtonTitles.empty())
        m_firstOtherIndex = numberOfButtons();
    for (auto& other : otherButtonTitles)
        m_titles.push_back(std::move(other));
    if (cancelButtonTitle) {
        m_cancelIndex = numberOfButtons();
        m_titles.push_back(std::move(*cancelButtonTitle));
    }
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? m_titles[index] : std::string();
}

std::shared_ptr<Button> ActionSheet::buttonAtIndex(int index) const {
    return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[index] : nullptr;
}

// The rows stand on one panel, a hairline of it showing between them: nothing beneath shows through.
void ActionSheet::buildContent() {
    m_buttons.clear();
    Rect area = bounds();
    // With three titles the panel is 131.5 points tall and its rows 43.5 tall at 0, 44 and 88, so
    // the panel's separator colour shows in the 0.5-point gaps. FlexibleTopMargin keeps the rows
    // at the bottom as the sheet resizes.
    double y = area.height() - margin - buttonHeight * numberOfButtons();
    auto panel = std::make_shared<View>(
        Rect{margin, y, area.width() - 2 * margin, buttonHeight * numberOfButtons() - separatorWidth});
    panel->setBackgroundColor(separatorColor());
    panel->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
    addSubview(panel);
    auto action = Control::Action::of<&ActionSheet::buttonPressed>("buttonPressed:");
    for (int index = 0; index < numberOfButtons(); ++index) {
        auto button = std::make_shared<PanelButton>(
            Rect{margin, y + buttonHeight * index, area.width() - 2 * margin, buttonHeight - separatorWidth},
            m_titles[index], index == m_destructiveIndex ? Color::redColor() : Color::blueColor(),
            Color::whiteColor());
        button->setTag(index);
        button->setAutoresizingMask(FlexibleWidth | FlexibleTopMargin);
        button->addTarget(self(), action, TouchUpInside);
        addSubview(button);
        m_buttons.push_back(button);
    }
}

void ActionSheet::buttonPressed(std::shared_ptr<Control> sender) {
    // A button's position in m_buttons is its title index, since buttons are appended in title
    // order; a sender not on this sheet is ignored.
    auto found = std::find(m_buttons.begin(), m_buttons.end(), sender);
    if (found != m_buttons.end())
        clickButtonAtIndex(static_cast<int>(found - m_buttons.begin()));
}

void ActionSheet::clickButtonAtIndex(int index) {
    if (index < 0 || index >= numberOfButtons())
        return;
    // A strong reference keeps the sheet alive through dismiss and the delegate call.
    auto keep = self();
    dismiss();
    if (auto watcher = delegate())
        watcher->actionSheetClickedButtonAtIndex(*this, index);
}

} // namespace ui
