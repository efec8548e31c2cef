/*
 * Stands in for a device around the app's window. It fixes the screen to a phone-sized point area
 * and turns pointer, wheel, keyboard and focus events into touches, scrolls, zooms, text input and
 * application lifecycle calls on its current window. It also paints that window into a canvas for
 * frames and PNG screenshots. One pointer is tracked at a time, and closing the host or switching
 * windows cancels a touch in progress, so the views never see a touch without an end. After
 * closing, focus changes are ignored, and didClose runs at most once through close and
 * applicationExited.
 */
#include "platform/host/Host.h"

#include "platform/core/Application.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/graphics/PngCodec.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/FileDrops.h"
#include "platform/ui/LayerCache.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NextFrame.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace host {

namespace {

// Touches and hit tests are stamped with the main loop's uptime, so they follow that loop's clock.
double now() {
    return core::MainLoop::main().uptime();
}

ui::Rect screenBounds(bool smallScreen) {
    // The screen is 320 points wide, 480 points high when small and 568 otherwise.
    return {0, 0, 320, smallScreen ? 480.0 : 568.0};
}

std::shared_ptr<ui::MapView> mapAround(std::shared_ptr<ui::View> view) {
    // Walks from the hit view up through its superviews to the nearest map, so a pinch over any
    // view inside a map zooms that map.
    for (; view; view = view->superview()) {
        if (auto map = std::dynamic_pointer_cast<ui::MapView>(view))
            return map;
    }
    return nullptr;
}

// A shown view counts as moving while it, or any subview, has animations, a transition, a
// decelerating scroll or flashing scroll indicators; hidden subtrees are not searched.
bool isMoving(const ui::View& view) {
    if (view.isHidden())
        return false;
    if (view.hasAnimations() || view.currentTransition())
        return true;
    if (auto* scrollView = dynamic_cast<const ui::ScrollView*>(&view);
        scrollView && (scrollView->isDecelerating() || scrollView->areScrollIndicatorsFlashing()))
        return true;
    return std::ranges::any_of(view.subviews(), [](auto& subview) { return isMoving(*subview); });
}

} // namespace

Host::Host(bool smallScreen) {
    auto bounds = screenBounds(smallScreen);
    ui::Screen::setBounds(bounds);
    // Device pixels are the points times the host's scale.
    core::Device::setScreenMode(core::PixelSize{bounds.width() * scale, bounds.height() * scale});
    m_window = std::make_shared<ui::Window>(bounds);
    m_renderer.setShowsStatusBar(true);
    ui::NextFrame::setHostShowsFrames(true);
}

Host::~Host() {
    ui::NextFrame::setHostShowsFrames(false);
}

void Host::setRootViewController(std::shared_ptr<ui::ViewController> controller) {
    m_window->setRootViewController(std::move(controller));
    m_window->makeKeyAndVisible();
}

void Host::adoptWindow(std::shared_ptr<ui::Window> window) {
    // A null window or the current one is ignored; otherwise the old window first gets a Cancelled
    // for any touch in progress.
    if (!window || window == m_window)
        return;
    cancelTouch();
    m_window = std::move(window);
    m_window->makeKeyAndVisible();
}

bool Host::followKeyWindow() {
    auto key = ui::Window::keyWindow();
    if (!key)
        return false;
    adoptWindow(std::move(key));
    return true;
}

void Host::pointerDown(ui::Point point) {
    // A second press while one is down is ignored, and a move without a press only updates the
    // position that cancelTouch later uses.
    if (m_pointerDown)
        return;
    m_pointerDown = true;
    m_pointer = point;
    m_window->sendTouch(ui::TouchPhase::Began, point, now());
}

void Host::pointerMoved(ui::Point point) {
    m_pointer = point;
    if (m_pointerDown)
        m_window->sendTouch(ui::TouchPhase::Moved, point, now());
}

void Host::pointerUp(ui::Point point) {
    if (!m_pointerDown)
        return;
    m_pointerDown = false;
    m_pointer = point;
    m_window->sendTouch(ui::TouchPhase::Ended, point, now());
}

bool Host::wheel(ui::Point point, double notchesX, double notchesY) {
    // Vertical wheel turns first zoom a map under the pointer: one notch scales by 2 to the power
    // wheelZoomStep and minus one notch by its inverse. The wheel scrolls only where there is no
    // map.
    if (notchesY != 0 && pinch(point, std::exp2(notchesY * wheelZoomStep)))
        return true;
    return m_window->sendWheel(point, {notchesX, notchesY}, now());
}

bool Host::pinch(ui::Point point, double scale) {
    auto map = mapAround(m_window->hitTest(point, ui::Event{now()}));
    // Non-positive scales are refused; the zoom centre is the point converted into the map's
    // coordinates.
    if (!map || scale <= 0)
        return false;
    map->zoomBy(scale, map->convertPointFrom(point, nullptr));
    return true;
}

bool Host::dropFile(const std::filesystem::path& file) {
    if (ui::FileDrops::deliver(file))
        return true;
    core::Log::line("Host: nothing on screen takes the dropped file " + file.filename().string());
    return false;
}

void Host::insertText(const std::string& text) {
    m_window->insertText(text);
}

void Host::setMarkedText(const std::string& text, size_t cursor) {
    m_window->setMarkedText(text, cursor);
}

void Host::deleteBackward() {
    m_window->deleteBackward();
}

void Host::pressKey(ui::EditingKey key, bool extendingSelection) {
    m_window->pressKey(key, extendingSelection);
}

void Host::pressReturn() {
    m_window->pressReturn();
}

void Host::focusLost() {
    if (!m_active || m_closed)
        return;
    // The m_active guard stops repeats; losing focus resigns active and then enters the
    // background, and gaining focus does the reverse in mirrored order.
    m_active = false;
    core::Application::resignActive();
    core::Application::enterBackground();
}

void Host::focusGained() {
    if (m_active || m_closed)
        return;
    m_active = true;
    core::Application::enterForeground();
    core::Application::becomeActive();
}

void Host::close() {
    if (m_closed)
        return;
    cancelTouch();
    // close asks the application to terminate, while applicationExited, for an app that has
    // already ended, only finishes.
    core::Application::terminate();
    finish();
}

void Host::applicationExited() {
    if (m_closed)
        return;
    cancelTouch();
    finish();
}

void Host::cancelTouch() {
    if (!m_pointerDown)
        return;
    m_pointerDown = false;
    // The cancel is sent at the last known pointer position.
    m_window->sendTouch(ui::TouchPhase::Cancelled, m_pointer, now());
}

void Host::finish() {
    m_closed = true;
    didClose();
}

std::string Host::screenshotPng() {
    auto& canvas = frame();
    m_renderer.paint(*m_window, canvas);
    return gfx::encodePng(canvas.pixelData(), canvas.pixelWidth(), canvas.pixelHeight(),
                          static_cast<size_t>(canvas.stride()), gfx::PngCompression::Fast);
}

void Host::drawScreenshotAhead() {
    m_renderer.paint(*m_window, frame());
}

const gfx::Canvas& Host::drawFrame() {
    auto& canvas = frame();
    m_renderer.paintFrame(*m_window, canvas);
    return canvas;
}

// Frames and screenshots are drawn whole onto the same canvas, one at a time.
gfx::Canvas& Host::frame() {
    // A canvas from screenCanvas wins when there is one, and the private canvas is dropped;
    // otherwise the private canvas is kept and remade only when the window's size changes.
    if (auto* screen = screenCanvas()) {
        m_frame.reset();
        return *screen;
    }
    auto size = m_window->bounds().size;
    if (!m_frame || m_frame->width() != size.width || m_frame->height() != size.height)
        m_frame = std::make_unique<gfx::Canvas>(size.width, size.height, scale);
    return *m_frame;
}

void Host::setLayerCacheBytes(size_t bytes) {
    m_renderer.layers().setMaximumBytes(bytes);
}

void Host::saveScreenshot(const std::filesystem::path& path) {
    auto png = screenshotPng();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // An empty PNG, a failed write or a failed flush all throw, and NextFrame::shown is reported
    // only once the file has been written.
    if (png.empty() || !file.write(png.data(), static_cast<std::streamsize>(png.size())) || !file.flush())
        throw std::runtime_error("cannot write the screenshot " + path.string());
    ui::NextFrame::shown();
}

bool Host::isAnimating() const {
    // The host counts as animating while a display link runs or anything in the window is moving.
    return ui::DisplayLink::isAnyRunning() || isMoving(*m_window);
}

} // namespace host
