#pragma once

#include "platform/core/Object.h"
#include "platform/ui/Touch.h"

#include <memory>

namespace ui {

class Window;

// A link in the responder chain: view, superview, ..., view controller, ..., window.
class Responder : public core::Object {
public:
    std::string className() const override { return "Responder"; }

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }
    // The window the responder lives in, if any; the first responder is kept per window.
    virtual std::shared_ptr<Window> responderWindow() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Only one responder per window is first; the former one is asked to resign.
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // Raw touches; unhandled ones travel up the chain.
    virtual void touchesBegan(const Touch& touch, const Event& event);
    virtual void touchesMoved(const Touch& touch, const Event& event);
    virtual void touchesEnded(const Touch& touch, const Event& event);
    virtual void touchesCancelled(const Touch& touch, const Event& event);

protected:
    std::shared_ptr<Responder> selfResponder() {
        return std::static_pointer_cast<Responder>(shared_from_this());
    }
};

} // namespace ui
