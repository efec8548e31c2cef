#include "tests/support/UiDriver.h"

#include "platform/core/MainLoop.h"
#include "platform/host/ViewLookup.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsHooks.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/UiClasses.h"

#include <cstdio>
#include <stdexcept>

namespace testing_support {

namespace {

core::MainLoop& loop() {
    return core::MainLoop::main();
}

double now() {
    return loop().uptime();
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void dumpInto(std::string& out, const ui::View& view, int depth) {
    auto frame = view.frame();
    out += std::string(2 * depth, ' ') + view.className() + " (" + number(frame.x()) + "," +
           number(frame.y()) + "," + number(frame.width()) + "," + number(frame.height()) + ")";
    if (view.tag())
        out += " tag=" + std::to_string(view.tag());
    if (auto text = host::ViewLookup::shownText(view); text && !text->empty())
        out += " text=\"" + *text + "\"";
    if (view.isHidden())
        out += " hidden";
    out += "\n";
    if (dynamic_cast<const ui::Button*>(&view))
        return;
    for (auto& subview : view.subviews())
        dumpInto(out, *subview, depth + 1);
}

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
    static const bool prepared = [] {
        ui::installGraphics();
        ui::registerClasses();
        return true;
    }();
    (void)prepared;
}

std::shared_ptr<ui::View> UiDriver::outlet(const core::Object& owner, std::string_view name) const {
    auto views = connectionsOf(owner, name).read(owner, name);
    return views.empty() ? nullptr : views.front();
}

std::vector<std::shared_ptr<ui::View>> UiDriver::outletCollection(const core::Object& owner,
                                                                  std::string_view name) const {
    return connectionsOf(owner, name).read(owner, name);
}

std::shared_ptr<ui::View> UiDriver::viewWithTag(int tag) const {
    return m_window->viewWithTag(tag);
}

std::shared_ptr<ui::View> UiDriver::viewWithText(std::string_view text) const {
    return host::ViewLookup::viewShowingText(m_window, text);
}

bool UiDriver::tap(const std::shared_ptr<ui::View>& view) {
    if (!view || view->window() != m_window)
        return false;
    auto centre = view->convertPointTo(view->bounds().center(), nullptr);
    auto hit = m_window->hitTest(centre, ui::Event{now()});
    if (!hit || !(hit == view || hit->isDescendantOf(*view)))
        return false;
    m_window->sendTouch(ui::TouchPhase::Began, centre, now());
    m_window->sendTouch(ui::TouchPhase::Ended, centre, now());
    loop().runUntilIdle();
    return true;
}

bool UiDriver::tapText(std::string_view text) {
    return tap(viewWithText(text));
}

void UiDriver::move(ui::Point from, ui::Point to, double seconds, int steps) {
    m_window->sendTouch(ui::TouchPhase::Began, from, now());
    for (int step = 1; step <= steps; ++step) {
        loop().advance(seconds / steps);
        double part = static_cast<double>(step) / steps;
        ui::Point point{from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part};
        m_window->sendTouch(ui::TouchPhase::Moved, point, now());
    }
}

void UiDriver::drag(ui::Point from, ui::Point to, double seconds, int steps) {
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

void UiDriver::advance(double seconds) {
    loop().advance(seconds);
    loop().runUntilIdle();
}

std::string UiDriver::dump() const {
    return dump(*m_window);
}

std::string UiDriver::dump(const ui::View& view) {
    std::string out;
    dumpInto(out, view, 0);
    return out;
}

void UiDriver::type(std::string_view text) {
    m_window->insertText(std::string(text));
    core::MainLoop::main().runUntilIdle();
}

void UiDriver::pressReturn() {
    m_window->pressReturn();
    core::MainLoop::main().runUntilIdle();
}

std::vector<std::shared_ptr<ui::AlertView>> UiDriver::visibleAlerts() {
    return ui::AlertView::visibleAlerts();
}

bool UiDriver::pressAlertButton(std::string_view title) {
    bool pressed = ui::AlertView::pressTopAlertButtonWithTitle(title);
    core::MainLoop::main().runUntilIdle();
    return pressed;
}

} // namespace testing_support
