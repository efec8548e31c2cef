#pragma once

#include "platform/ui/Keyboard.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

class AlertLayer;
class GestureRecognizer;
class KeyboardView;
class KeyInput;
class ViewController;
enum class EditingKey;

// The root of a view tree on the screen. It shows its root controller's view, keeps the first responder and
// turns raw touches into hit tests, gesture recognition and touch events.
//
// Over the tree lie the overlays, outside subviews(): the keyboard's keys while it shows, then the modal
// views (the sheets presented on the window, then the visible alerts). They take touches before the tree
// and are drawn over it; a modal view covers the whole window, so the screen beneath receives nothing and
// typing stops while one is up.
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
    // Typing from the host's keyboard or an input method, for the first responder when it takes text.
    void insertText(const std::string& text);
    void setMarkedText(const std::string& text, size_t cursor);
    void deleteBackward();
    void pressReturn();
    void pressKey(EditingKey key, bool extendingSelection = false);

    // One finger: a began starts a touch on the hit view, moved/ended/cancelled continue it. A touch ends,
    // cancelled, when a modal view comes over it or goes.
    void sendTouch(TouchPhase phase, Point location, double timestamp);
    bool isTracking() const { return m_touch.has_value(); }
    // Offers a wheel's notches to the view under the point, then to the views holding it, until one scrolls;
    // false when none did.
    bool sendWheel(Point location, Point notches, double timestamp);

    // Covers the window with the view until it is removed from it.
    void presentModalView(const std::shared_ptr<View>& view);
    // Brings the overlays up to date with the keyboard and the visible alerts; touches, hit tests, drawing
    // and the accessors below do so first.
    void updateOverlays();
    // The keyboard's keys while it shows.
    std::shared_ptr<KeyboardView> keyboardOverlay();
    // The sheets, then the alerts' layer while alerts are visible; the top one last.
    std::vector<std::shared_ptr<View>> modalViews();
    std::shared_ptr<View> topModalView();
    std::shared_ptr<AlertLayer> alertLayer();

    // Overlays first, the top one first.
    std::shared_ptr<View> hitTest(Point point, const Event& event) override;

protected:
    bool isWindow() const override { return true; }
    void willRemoveSubview(const std::shared_ptr<View>& view) override;

private:
    void attachOverlay(const std::shared_ptr<View>& view);
    std::shared_ptr<KeyInput> typingTarget();
    void deliver(TouchPhase phase, Point location, double timestamp);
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
    std::shared_ptr<KeyboardView> m_keyboardView;
    std::vector<std::shared_ptr<View>> m_sheets;
    std::shared_ptr<AlertLayer> m_alertLayer;

    std::optional<Touch> m_touch;
    std::shared_ptr<View> m_touchView;
    std::vector<std::shared_ptr<GestureRecognizer>> m_touchRecognizers;
    bool m_viewTouchCancelled{false};
    // The top modal view when the touch began.
    std::weak_ptr<View> m_touchModalView;
    std::optional<Point> m_lastTapLocation;
    double m_lastTapTime{0};
    int m_lastTapCount{0};
};

} // namespace ui
