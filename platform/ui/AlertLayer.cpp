/*
 * Dims the window and holds one panel per visible alert, in stack order, with only the last one
 * shown and every panel centred.
 */
#include "platform/ui/AlertLayer.h"

#include "platform/ui/AlertPanel.h"

#include <algorithm>

namespace ui {

AlertLayer::AlertLayer() {
    setBackgroundColor(Color::black().withAlpha(0.4));
}

void AlertLayer::showAlerts(const std::vector<std::shared_ptr<AlertView>>& alerts) {
    std::vector<std::shared_ptr<AlertPanel>> panels;
    for (const auto& alert : alerts) {
        // Panels are matched by their alert, so a still-visible alert keeps its panel, and an
        // unchanged list returns before anything is re-added.
        auto kept = std::ranges::find(m_panels, alert, &AlertPanel::alert);
        panels.push_back(kept != m_panels.end() ? *kept : AlertPanel::make(alert));
    }
    if (panels == m_panels)
        return;
    for (auto& panel : m_panels)
        panel->removeFromSuperview();
    m_panels = std::move(panels);
    for (auto& panel : m_panels) {
        panel->setHidden(panel != m_panels.back());
        addSubview(panel);
    }
    setNeedsLayout();
}

std::shared_ptr<AlertPanel> AlertLayer::topPanel() const {
    return m_panels.empty() ? nullptr : m_panels.back();
}

void AlertLayer::layoutSubviews() {
    for (auto& panel : m_panels)
        panel->centreIn(bounds().size);
}

} // namespace ui
