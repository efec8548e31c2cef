#pragma once

#include "platform/core/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;

// What an alert tells its delegate once a button was pressed. The alert is no longer visible by then.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;

    virtual void clickedButtonAtIndex(const std::shared_ptr<AlertView>& alert, int index) = 0;
    virtual void didDismiss(const std::shared_ptr<AlertView>& alert, int index) {
        (void)alert;
        (void)index;
    }
};

// A modal alert with a title, a message and buttons: the cancel button (when given) at index 0, the
// others after it in the order added. Shown alerts stack, the newest on top. Showing never blocks and needs
// no window: a window shows the top alert over everything it holds (ui::AlertLayer), and a finger presses its
// buttons there.
class AlertView : public core::Object {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate = {},
              std::optional<std::string> cancelButtonTitle = std::nullopt);

    std::string className() const override { return "AlertView"; }

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::string& message() const { return m_message; }
    void setMessage(std::string message) { m_message = std::move(message); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { m_delegate = std::move(delegate); }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Returns the new button's index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(m_buttonTitles.size()); }
    // Empty outside the buttons.
    std::string buttonTitleAtIndex(int index) const;
    // -1 when the alert has no cancel button.
    int cancelButtonIndex() const { return m_cancelButtonIndex; }

    // Puts the alert on top of the visible ones; an alert already visible stays where it is.
    void show();
    bool isVisible() const;
    // The button was pressed: the alert leaves the screen, then the delegate hears of the click and of the
    // dismissal. Does nothing unless the alert is visible and the index is a button's.
    void pressButtonAtIndex(int index);

    // The visible alerts, the top one last.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static std::shared_ptr<AlertView> topAlert();
    // Takes every alert off the screen without telling any delegate (tests).
    static void removeAllVisible();

private:
    std::string m_title;
    std::string m_message;
    std::weak_ptr<AlertViewDelegate> m_delegate;
    std::vector<std::string> m_buttonTitles;
    int m_cancelButtonIndex{-1};
    int m_tag{0};
};

} // namespace ui
