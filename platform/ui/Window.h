#pragma once

#include "platform/ui/Keyboard.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class GestureRecognizer;
class ViewController;

// The root of a view tree on the screen. It shows its root controller's view, keeps the first responder and
// turns raw touches into hit tests, gesture recognition and touch events.
class Window : public View {
public:
    Window();
    explicit Window(Rect frame);
    ~Window() override;

    std::string className() const override { return "Window"; }

    std::shared_ptr<ViewController> rootViewController() const { return m_rootViewController; }
    // The view fills the window; appearance callbacks come only while the window is visible.
    void setRootViewController(std::shared_ptr<ViewController> controller);
    void makeKeyAndVisible();
    bool isVisible() const { return m_visible; }
    bool isKeyWindow() const;
    static std::shared_ptr<Window> keyWindow();

    std::shared_ptr<Responder> firstResponder() const { return m_firstResponder.lock(); }
    // Kept by Responder::becomeFirstResponder and resignFirstResponder.
    void setFirstResponder(const std::shared_ptr<Responder>& responder) { m_firstResponder = responder; }

    // The keyboard shown while a text input of this window is first responder.
    Keyboard& keyboard() { return m_keyboard; }
    const Keyboard& keyboard() const { return m_keyboard; }
    // Typing from the host's keyboard, for the first responder when it takes text.
    void insertText(const std::string& text);
    void deleteBackward();
    void pressReturn();

    // One finger: a began starts a touch on the hit view, moved/ended/cancelled continue it.
    void sendTouch(TouchPhase phase, Point location, double timestamp);
    bool isTracking() const { return m_touch.has_value(); }

protected:
    bool isWindow() const override { return true; }

private:
    void beginTouch(Point location, double timestamp);
    void deliverToRecognizers(const Touch& touch);
    void deliverToView(const Touch& touch);
    void cancelViewTouchesIfRecognized(const Touch& touch);
    void endTouch();
    int tapCountFor(Point location, double timestamp);

    std::shared_ptr<ViewController> m_rootViewController;
    std::weak_ptr<Responder> m_firstResponder;
    Keyboard m_keyboard;
    bool m_visible{false};

    std::optional<Touch> m_touch;
    std::shared_ptr<View> m_touchView;
    std::vector<std::shared_ptr<GestureRecognizer>> m_touchRecognizers;
    bool m_viewTouchCancelled{false};
    std::optional<Point> m_lastTapLocation;
    double m_lastTapTime{0};
    int m_lastTapCount{0};
};

} // namespace ui
