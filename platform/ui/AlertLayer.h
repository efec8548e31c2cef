#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

class AlertPanel;
class AlertView;

// What a window shows of the visible alerts: a dimmed cover with the top alert's panel; the others wait
// beneath it, as on the phone. It covers the window, so it takes every touch while an alert is up.
class AlertLayer : public View {
public:
    AlertLayer();
    std::string className() const override { return "AlertLayer"; }

    // A panel for each alert, the top one (last) shown; panels of alerts still visible are kept.
    void showAlerts(const std::vector<std::shared_ptr<AlertView>>& alerts);
    std::shared_ptr<AlertPanel> topPanel() const;

    void layoutSubviews() override;

private:
    std::vector<std::shared_ptr<AlertPanel>> m_panels;
};

} // namespace ui
