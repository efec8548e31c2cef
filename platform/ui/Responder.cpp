/*
 * Keeps one first responder per window through the window's single slot, and passes raw touches up
 * the responder chain unless a subclass handles them.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Window.h"

namespace ui {

bool Responder::becomeFirstResponder() {
    auto window = responderWindow();
    if (!window || !canBecomeFirstResponder())
        return false;
    auto current = window->firstResponder();
    // Already first: succeeds without asking anyone to resign.
    if (current.get() == this)
        return true;
    // If the present first responder refuses to resign, this one does not take over.
    if (current && !current->resignFirstResponder())
        return false;
    // selfResponder calls shared_from_this, so the responder must already be owned by a
    // shared_ptr.
    window->setFirstResponder(selfResponder());
    return true;
}

bool Responder::resignFirstResponder() {
    if (!canResignFirstResponder())
        return false;
    auto window = responderWindow();
    // Resigning when not first still returns true and leaves the window's first responder alone.
    if (window && window->firstResponder().get() == this)
        window->setFirstResponder(nullptr);
    return true;
}

bool Responder::isFirstResponder() const {
    auto window = responderWindow();
    return window && window->firstResponder().get() == this;
}

void Responder::touchesBegan(const Touch& touch, const Event& event) {
    // With no next responder the touch is dropped.
    if (auto next = nextResponder())
        next->touchesBegan(touch, event);
}

void Responder::touchesMoved(const Touch& touch, const Event& event) {
    if (auto next = nextResponder())
        next->touchesMoved(touch, event);
}

void Responder::touchesEnded(const Touch& touch, const Event& event) {
    if (auto next = nextResponder())
        next->touchesEnded(touch, event);
}

void Responder::touchesCancelled(const Touch& touch, const Event& event) {
    if (auto next = nextResponder())
        next->touchesCancelled(touch, event);
}

} // namespace ui
