#pragma once

#include "platform/core/Selector.h"
#include "platform/ui/View.h"

#include <vector>

namespace ui {

enum ControlEvent : unsigned {
    TouchDown = 1 << 0,
    TouchDownRepeat = 1 << 1,
    TouchDragInside = 1 << 2,
    TouchDragOutside = 1 << 3,
    TouchDragEnter = 1 << 4,
    TouchDragExit = 1 << 5,
    TouchUpInside = 1 << 6,
    TouchUpOutside = 1 << 7,
    TouchCancel = 1 << 8,
    ValueChanged = 1 << 12,
    EditingDidBegin = 1 << 16,
    EditingChanged = 1 << 17,
    EditingDidEnd = 1 << 18,
    EditingDidEndOnExit = 1 << 19,
    AllTouchEvents = 0x0FFF,
    AllEditingEvents = 0x000F0000,
};

enum ControlState : unsigned {
    StateNormal = 0,
    StateHighlighted = 1 << 0,
    StateDisabled = 1 << 1,
    StateSelected = 1 << 2,
};

// A view that tracks a touch and sends actions, with itself as the sender, to targets for its events.
class Control : public View {
public:
    using Action = core::Selector<std::shared_ptr<Control>>;
    // How far outside its bounds a tracked touch still counts as inside, as on the phone.
    static constexpr double touchSlop = 70;

    using View::View;
    std::string className() const override { return "Control"; }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    // Adding the same target and action for an event again has no effect. A null target sends the action up
    // the responder chain, to the first responder that answers it.
    void addTarget(const std::shared_ptr<core::Object>& target, Action action, unsigned events);
    void removeTarget(const core::Object* target, const Action& action, unsigned events);
    size_t targetCount() const { return m_targets.size(); }
    void sendActionsForControlEvents(unsigned events);

    void touchesBegan(const Touch& touch, const Event& event) override;
    void touchesMoved(const Touch& touch, const Event& event) override;
    void touchesEnded(const Touch& touch, const Event& event) override;
    void touchesCancelled(const Touch& touch, const Event& event) override;

protected:
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    struct Target {
        std::weak_ptr<core::Object> object;
        bool viaResponderChain{false};
        Action action;
        unsigned events{0};
    };

    bool isInsideTrackingArea(const Touch& touch) const;
    void sendAction(const Target& target);

    bool m_enabled{true};
    bool m_selected{false};
    bool m_highlighted{false};
    bool m_tracking{false};
    bool m_touchInside{false};
    std::vector<Target> m_targets;
};

} // namespace ui
