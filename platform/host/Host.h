#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <filesystem>
#include <memory>
#include <string>

namespace host {

// Shows a phone screen of 320 x 568 points (320 x 480 for the small screen) at scale 2, with the phone's
// status bar, and feeds it what a person does: the pointer is a finger, typing and editing keys go to the
// first responder, focus changes and closing become the application's life-cycle events. Touches carry the
// main loop's uptime.
class Host {
public:
    static constexpr double scale = 2;
    // Zoom levels a wheel notch takes a map nearer.
    static constexpr double wheelZoomStep = 0.5;

    explicit Host(bool smallScreen = false);
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    ui::Window& window() { return *m_window; }
    const std::shared_ptr<ui::Window>& sharedWindow() const { return m_window; }
    // Shows the controller's view in the window, which becomes the key window.
    void setRootViewController(std::shared_ptr<ui::ViewController> controller);
    // Shows a window the app made in place of the current one; a finger still down on that one is lifted.
    void adoptWindow(std::shared_ptr<ui::Window> window);
    // Adopts the key window when it is another one; returns whether the host shows the key window.
    bool followKeyWindow();

    // The pointer, in window points; moves count only while pressed.
    void pointerDown(ui::Point point);
    void pointerMoved(ui::Point point);
    void pointerUp(ui::Point point);
    bool isPointerDown() const { return m_pointerDown; }
    // Where the pointer was last, in window points.
    ui::Point pointer() const { return m_pointer; }
    // Zooms the map under the point (positive y: nearer), else offers the wheel's notches (positive y:
    // towards the top of the content) to the view under the point and then the views around it, until one
    // moves (a scroll view or a text view scrolls, a picker turns); false when nothing there moved.
    bool wheel(ui::Point point, double notchesX, double notchesY);
    // Two fingers spread (scale above 1) or pinched on the map under the point; false without one.
    bool pinch(ui::Point point, double scale);

    // A file dropped onto the window, offered to whoever listens (ui::FileDrops); whether one took it.
    bool dropFile(const std::filesystem::path& file);

    void insertText(const std::string& text);
    // An input method's composition, shown in the text until insertText commits it; empty ends it.
    void setMarkedText(const std::string& text, size_t cursor);
    void deleteBackward();
    void pressReturn();
    void pressKey(ui::EditingKey key, bool extendingSelection = false);

    // Focus lost: resign active, then enter the background; regained: the reverse. Repeats are ignored.
    void focusLost();
    void focusGained();
    bool isActive() const { return m_active; }
    // Tells the application it terminates, once; then didClose().
    void close();
    // The application ended itself (and told its delegate): closes without telling it again.
    void applicationExited();
    bool isClosed() const { return m_closed; }

    // The window drawn at the host's scale, as PNG (made for speed rather than size).
    std::string screenshotPng();
    // Draws the window once as a screenshot does, the picture thrown away: the first screenshot then finds
    // the canvas's memory and the status bar's faces in place.
    void drawScreenshotAhead();
    // The window drawn onto the frame the host keeps, as the screen shows it.
    const gfx::Canvas& drawFrame();
    // The bound on the bytes of what frames keep of the views between them (ui::LayerCache).
    void setLayerCacheBytes(size_t bytes);
    // What the frames keep between them.
    const ui::LayerCache& layers() const { return m_renderer.layers(); }
    // Throws std::runtime_error when the file cannot be written.
    void saveScreenshot(const std::filesystem::path& path);

    // Whether anything on screen is moving (view animations, transitions, scrolling).
    bool isAnimating() const;

protected:
    virtual void didClose() {}
    // A canvas over pixels of the frame's size that the host shows as they are (a window's surface), for
    // frames and screenshots to be drawn on in place of a canvas of the host's own; none by default.
    virtual gfx::Canvas* screenCanvas() { return nullptr; }

private:
    void cancelTouch();
    void finish();
    gfx::Canvas& frame();

    std::shared_ptr<ui::Window> m_window;
    ui::Renderer m_renderer{scale};
    std::unique_ptr<gfx::Canvas> m_frame;
    bool m_pointerDown{false};
    ui::Point m_pointer;
    bool m_active{true};
    bool m_closed{false};
};

} // namespace host
