/*
 * Keeps every shown alert on one process-wide stack of strong references. show pushes an alert
 * once, and pressing a valid button takes the alert off before its delegate is called. The static
 * accessors read the stack, whose last entry is the top alert.
 */
#include "platform/ui/AlertView.h"

#include <algorithm>

namespace ui {

namespace {

std::vector<std::shared_ptr<AlertView>>& visibleStack() {
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

} // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle)
    : m_title(std::move(title)), m_message(std::move(message)), m_delegate(std::move(delegate)) {
    if (cancelButtonTitle)
        m_cancelButtonIndex = addButtonWithTitle(std::move(*cancelButtonTitle));
}

int AlertView::addButtonWithTitle(std::string title) {
    m_buttonTitles.push_back(std::move(title));
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons())
        return {};
    return m_buttonTitles[static_cast<size_t>(index)];
}

void AlertView::show() {
    if (isVisible())
        return;
    visibleStack().push_back(std::static_pointer_cast<AlertView>(shared_from_this()));
}

bool AlertView::isVisible() const {
    return std::ranges::any_of(visibleStack(), [this](const auto& alert) { return alert.get() == this; });
}

void AlertView::pressButtonAtIndex(int index) {
    if (!isVisible() || index < 0 || index >= numberOfButtons())
        return;
    // self keeps the alert alive after it leaves the stack. Removing it before the delegate runs
    // means the delegate already sees it as not visible.
    auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    std::erase(visibleStack(), self);
    if (auto delegate = m_delegate.lock())
        delegate->clickedButtonAtIndex(self, index);
    // The delegate is looked up again, as clickedButtonAtIndex may have let it go.
    if (auto delegate = m_delegate.lock())
        delegate->didDismiss(self, index);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    return visibleStack();
}

std::shared_ptr<AlertView> AlertView::topAlert() {
    return visibleStack().empty() ? nullptr : visibleStack().back();
}

void AlertView::removeAllVisible() {
    visibleStack().clear();
}

} // namespace ui
