#include "platform/host/HeadlessHost.h"

#include "platform/core/MainLoop.h"
#include "platform/host/ViewLookup.h"
#include "platform/services/PositionService.h"
#include "platform/ui/Pasteboard.h"

#include <algorithm>
#include <stdexcept>

namespace host {

namespace {

core::MainLoop& loop() {
    return core::MainLoop::main();
}

} // namespace

std::vector<std::filesystem::path> HeadlessHost::run(const Script& script,
                                                     const std::filesystem::path& folder) {
    if (loop().clockMode() != core::MainLoop::ClockMode::Virtual)
        throw std::logic_error("a scripted run needs the main loop on the virtual clock");
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    loop().runUntilIdle();
    followKeyWindow();
    for (auto& step : script.steps()) {
        if (isClosed())
            break;
        if (step.kind == ScriptStep::Kind::Screenshot) {
            saveScreenshot(folder / step.text);
            written.push_back(folder / step.text);
        } else {
            runStep(step);
        }
        loop().runUntilIdle();
        followKeyWindow();
    }
    return written;
}

bool HeadlessHost::waitUntil(const std::function<bool()>& done, double seconds) {
    for (double waited = 0; waited < seconds; waited += realTimeSlice) {
        double slice = std::min(realTimeSlice, seconds - waited);
        if (loop().runUntil(done, slice))
            return true;
        loop().advance(slice);
    }
    loop().runUntilIdle();
    return done();
}

void HeadlessHost::runStep(const ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::TapText:
        return tapText(step);
    case Kind::TapOutlet: {
        auto view = ViewLookup::outlet(window().rootViewController(), step.text);
        if (!view)
            throw ScriptError(step.line, "no screen has an outlet '" + step.text + "' holding a view");
        return tapView(view, step);
    }
    case Kind::TapPoint:
        return tap(step.from);
    case Kind::Drag:
        return drag(step.from, step.to, step.seconds);
    case Kind::Type:
        return insertText(step.text);
    case Kind::Backspace:
        return deleteBackward();
    case Kind::Return:
        return pressReturn();
    case Kind::Key:
        return pressKeyStep(step);
    case Kind::Wait:
        return advance(step.seconds);
    case Kind::Position:
        return services::PositionService::setSimulatedPosition(step.text);
    case Kind::Scan:
        return scan(step);
    case Kind::Screenshot:
        return;
    }
}

// The picture is dropped onto the window, for the screen that reads bar codes from pictures.
void HeadlessHost::scan(const ScriptStep& step) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(step.text, error))
        throw ScriptError(step.line, "no picture \"" + step.text + "\" to scan");
    if (!dropFile(step.text))
        throw ScriptError(step.line, "nothing on screen reads the picture \"" + step.text + "\"");
}

// An alert's or a sheet's texts come first: they lie on top.
void HeadlessHost::tapText(const ScriptStep& step) {
    auto view = ViewLookup::viewShowingText(sharedWindow(), step.text);
    if (!view)
        throw ScriptError(step.line, "nothing on screen shows \"" + step.text + "\"");
    tapView(view, step);
}

void HeadlessHost::tapView(const std::shared_ptr<ui::View>& view, const ScriptStep& step) {
    if (view->window() != sharedWindow())
        throw ScriptError(step.line, "the view is not on screen");
    for (auto shown = view; shown; shown = shown->superview()) {
        if (shown->isHidden())
            throw ScriptError(step.line, ViewLookup::describe(*view) + " is hidden");
    }
    if (auto cover = ViewLookup::coveringView(sharedWindow(), *view))
        throw ScriptError(step.line,
                          ViewLookup::describe(*view) + " is covered by " + ViewLookup::describe(*cover));
    tap(view->convertPointTo(view->bounds().center(), nullptr));
}

void HeadlessHost::pressKeyStep(const ScriptStep& step) {
    if (step.pastesText)
        ui::Pasteboard::setString(step.text);
    pressKey(step.key, step.extendsSelection);
}

void HeadlessHost::tap(ui::Point point) {
    pointerDown(point);
    pointerUp(point);
}

void HeadlessHost::drag(ui::Point from, ui::Point to, double seconds) {
    pointerDown(from);
    for (int step = 1; step <= dragSteps; ++step) {
        advance(seconds / dragSteps);
        double part = static_cast<double>(step) / dragSteps;
        pointerMoved({from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part});
    }
    advance(dragHoldSeconds);
    pointerMoved(to);
    pointerUp(to);
}

void HeadlessHost::advance(double seconds) {
    if (m_realTimeWaits) {
        waitUntil([this] { return isClosed(); }, seconds);
        return;
    }
    loop().advance(seconds);
    loop().runUntilIdle();
}

} // namespace host
