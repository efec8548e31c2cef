#pragma once

#include "platform/core/Object.h"
#include "platform/core/Selector.h"
#include "platform/ui/Touch.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
};

// Watches the touches of its view (and the view's subviews) before the view gets them, and reports a gesture
// to its targets as its state moves.
class GestureRecognizer : public core::Object {
public:
    using Action = core::Selector<std::shared_ptr<GestureRecognizer>>;

    std::string className() const override { return "GestureRecognizer"; }

    // Adding the same target and action twice has no effect.
    void addTarget(const std::shared_ptr<core::Object>& target, Action action);
    void removeTarget(const core::Object* target);

    GestureState state() const { return m_state; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& delegate) { m_delegate = delegate; }
    std::shared_ptr<View> view() const { return m_view.lock(); }
    // The touch's current location in the view's coordinates.
    Point locationIn(const View* view) const;

    // Driven by the window.
    bool shouldReceive(const Touch& touch);
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);
    bool hasRecognized() const;
    bool isFinished() const;
    void fail() { m_state = GestureState::Failed; }
    virtual void reset();

protected:
    // Moves the state and tells the targets; a beginning the delegate refuses, or one on a touch that
    // another view claims, fails instead.
    void setState(GestureState state);

private:
    friend class View;
    void setView(const std::shared_ptr<View>& view) { m_view = view; }
    bool isTouchClaimedByAnotherView() const;

    struct Target {
        std::weak_ptr<core::Object> object;
        Action action;
    };

    GestureState m_state{GestureState::Possible};
    bool m_enabled{true};
    bool m_cancelsTouchesInView{true};
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    std::weak_ptr<View> m_view;
    std::weak_ptr<View> m_touchView;
    std::vector<Target> m_targets;
    Point m_lastLocation;
};

} // namespace ui
