/*
 * Drives a window with synthetic touches, wheel notches and keys, each stamped with the main
 * loop's virtual uptime, and runs the loop until idle after each finished gesture. Outlets are
 * read through the owner's layout connections. Taps are refused on views a touch would not reach,
 * and alert buttons are found through a window's alert layer.
 */
#include "tests/support/UiDriver.h"

#include "platform/core/MainLoop.h"
#include "platform/host/ViewLookup.h"
#include "platform/ui/AlertLayer.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsHooks.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiClasses.h"

#include <stdexcept>

namespace testing_support {

namespace {

core::MainLoop& loop() {
    return core::MainLoop::main();
}

double now() {
    return loop().uptime();
}

// Throws invalid_argument when the owner has no layout connections or they do not declare the
// name, so a misspelt outlet fails loudly instead of reading as null.
const ui::LayoutConnections& connectionsOf(const core::Object& owner, std::string_view name) {
    auto* layoutOwner = dynamic_cast<const ui::LayoutOwner*>(&owner);
    if (!layoutOwner || !layoutOwner->layoutConnections().hasOutlet(name))
        throw std::invalid_argument(owner.className() + " has no outlet '" + std::string(name) + "'");
    return layoutOwner->layoutConnections();
}

} // namespace

UiDriver::UiDriver(std::shared_ptr<ui::Window> window) : m_window(std::move(window)) {
    prepareUi();
}

void UiDriver::prepareUi() {
    // A function-local static is initialised once, so graphics install and class registration run
    // only on the first call, whether from here or from the constructor.
    static const bool prepared = [] {
        ui::installGraphics();
        ui::registerClasses();
        return true;
    }();
    (void)prepared;
}

std::shared_ptr<ui::View> UiDriver::outletView(const core::Object& owner, std::string_view name) {
    auto views = connectionsOf(owner, name).read(owner, name);
    // An outlet with nothing bound reads as null; with several views bound, only the first is
    // returned.
    return views.empty() ? nullptr : views.front();
}

std::vector<std::shared_ptr<ui::View>> UiDriver::outletCollection(const core::Object& owner,
                                                                  std::string_view name) {
    return connectionsOf(owner, name).read(owner, name);
}

std::shared_ptr<ui::View> UiDriver::viewWithTag(int tag) const {
    return m_window->viewWithTag(tag);
}

std::shared_ptr<ui::View> UiDriver::viewWithText(std::string_view text) const {
    return host::ViewLookup::viewShowingText(m_window, text);
}

bool UiDriver::tap(const std::shared_ptr<ui::View>& view) {
    return tapIn(m_window, view);
}

bool UiDriver::tapIn(const std::shared_ptr<ui::Window>& window, const std::shared_ptr<ui::View>& view) {
    // Nothing is sent when the view is null, sits in another window or is covered, so a false
    // result proves no touch happened.
    if (!view || view->window() != window || host::ViewLookup::coveringView(window, *view))
        return false;
    // The centre, converted against a null view, is given to sendTouch just as tapAt gives its
    // window points.
    auto centre = view->convertPointTo(view->bounds().center(), nullptr);
    window->sendTouch(ui::TouchPhase::Began, centre, now());
    window->sendTouch(ui::TouchPhase::Ended, centre, now());
    loop().runUntilIdle();
    return true;
}

bool UiDriver::tapText(std::string_view text) {
    return tap(viewWithText(text));
}

void UiDriver::move(ui::Point from, ui::Point to, double seconds, int steps) {
    m_window->sendTouch(ui::TouchPhase::Began, from, now());
    // With 10 steps over 0.5 seconds, the clock moves 0.05 seconds before each Moved touch, and
    // the tenth lands exactly on the end point; no Ended is sent here.
    for (int step = 1; step <= steps; ++step) {
        loop().advance(seconds / steps);
        double part = static_cast<double>(step) / steps;
        ui::Point point{from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part};
        m_window->sendTouch(ui::TouchPhase::Moved, point, now());
    }
}

void UiDriver::drag(ui::Point from, ui::Point to, double seconds, int steps) {
    // The pause and the repeated Moved touch at the end point mean the lift follows a still
    // finger, unlike fling, which lifts straight after the last move.
    constexpr double holdSeconds = 0.1;
    move(from, to, seconds, steps);
    loop().advance(holdSeconds);
    m_window->sendTouch(ui::TouchPhase::Moved, to, now());
    m_window->sendTouch(ui::TouchPhase::Ended, to, now());
    loop().runUntilIdle();
}

void UiDriver::fling(ui::Point from, ui::Point to, double seconds, int steps) {
    move(from, to, seconds, steps);
    m_window->sendTouch(ui::TouchPhase::Ended, to, now());
    loop().runUntilIdle();
}

bool UiDriver::wheel(ui::Point at, double notchesY) {
    // The result is what sendWheel reports, taken before the loop runs.
    bool scrolled = m_window->sendWheel(at, {0, notchesY}, now());
    loop().runUntilIdle();
    return scrolled;
}

void UiDriver::advance(double seconds) {
    loop().advance(seconds);
    loop().runUntilIdle();
}

std::string UiDriver::dump() const {
    return dump(*m_window);
}

std::string UiDriver::dump(ui::View& view) {
    return host::ViewLookup::describeTree(view);
}

void UiDriver::tapAt(ui::Point point) {
    // Unlike tap, no check is made: the touch reaches whatever lies at the point.
    m_window->sendTouch(ui::TouchPhase::Began, point, core::MainLoop::main().uptime());
    m_window->sendTouch(ui::TouchPhase::Ended, point, core::MainLoop::main().uptime());
    core::MainLoop::main().runUntilIdle();
}

void UiDriver::type(std::string_view text) {
    m_window->insertText(std::string(text));
    core::MainLoop::main().runUntilIdle();
}

void UiDriver::pressReturn() {
    m_window->pressReturn();
    core::MainLoop::main().runUntilIdle();
}

void UiDriver::pressKey(ui::EditingKey key) {
    m_window->pressKey(key);
    core::MainLoop::main().runUntilIdle();
}

std::vector<std::shared_ptr<ui::AlertView>> UiDriver::visibleAlerts() {
    return ui::AlertView::visibleAlerts();
}

bool UiDriver::pressAlertButton(std::string_view title) {
    auto window = ui::Window::keyWindow();
    // With no key window, a new window of the screen's bounds is made, and its alert layer is
    // searched.
    if (!window)
        window = std::make_shared<ui::Window>(ui::Screen::bounds());
    auto panel = window->alertLayer() ? window->alertLayer()->topPanel() : nullptr;
    // Titles are compared in index order and the first match is tapped; no panel or no match gives
    // false.
    for (int index = 0; panel && index < panel->alert()->numberOfButtons(); ++index) {
        if (panel->alert()->buttonTitleAtIndex(index) == title)
            return tapIn(window, panel->buttonAtIndex(index));
    }
    return false;
}

} // namespace testing_support
