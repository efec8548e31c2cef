#pragma once

#include "platform/ui/Sheet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;
class Button;
class Control;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int buttonIndex) = 0;
};

// A sheet of buttons over the bottom of the window. Buttons are indexed in the order shown: the destructive
// one first, then the others, then cancel. Pressing one dismisses the sheet and tells the delegate.
class ActionSheet : public Sheet {
public:
    static constexpr double buttonHeight = 44;
    static constexpr double separatorWidth = 0.5;
    static Color separatorColor() { return Color::white(0.8); }

    ActionSheet(std::string title, const std::shared_ptr<ActionSheetDelegate>& delegate,
                std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles);
    std::string className() const override { return "ActionSheet"; }

    const std::string& title() const { return m_title; }
    int numberOfButtons() const { return static_cast<int>(m_titles.size()); }
    // Empty for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    // -1 when there is none.
    int cancelButtonIndex() const { return m_cancelIndex; }
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    int firstOtherButtonIndex() const { return m_firstOtherIndex; }

    std::shared_ptr<ActionSheetDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ActionSheetDelegate>& delegate) { m_delegate = delegate; }

    // As if the button were pressed; an index out of range does nothing.
    void clickButtonAtIndex(int index);
    std::shared_ptr<Button> buttonAtIndex(int index) const;

    void buttonPressed(std::shared_ptr<Control> sender);

protected:
    void buildContent() override;

private:
    std::string m_title;
    std::weak_ptr<ActionSheetDelegate> m_delegate;
    std::vector<std::string> m_titles;
    std::vector<std::shared_ptr<Button>> m_buttons;
    int m_cancelIndex{-1};
    int m_destructiveIndex{-1};
    int m_firstOtherIndex{-1};
};

} // namespace ui
