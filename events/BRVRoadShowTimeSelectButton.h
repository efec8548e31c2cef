#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// One time slot of the grid: a button showing the slot's time, and a mark shown once the server refused
// the slot.
class BRVRoadShowTimeSelectButton : public ui::View, public ui::LayoutOwner {
public:
    std::string className() const override { return "BRVRoadShowTimeSelectButton"; }
    const ui::LayoutConnections& layoutConnections() const override;

    // The first view of the layout named after the class, loaded with the owner; null when it is not a slot.
    static std::shared_ptr<BRVRoadShowTimeSelectButton>
    loadWithOwner(const std::shared_ptr<core::Object>& owner);

    bool m_bool_selected() const { return m_selected; }
    // The button takes the selected state; the mark turns red-pink when selected, else grey.
    void setM_bool_selected(bool selected);

    std::shared_ptr<ui::Button> m_btn_time;
    std::shared_ptr<ui::Label> m_label_tip;

private:
    bool m_selected{false};
};
