/*
 * Plays a parsed script against the host. run settles the main loop, then for each step either
 * saves a screenshot or dispatches through runStep, settling the loop and following the key window
 * again after every step. Steps that name something on screen resolve it through ViewLookup, check
 * with expectReachable that a finger could reach it, and turn it into window-coordinate touches
 * through tap or drag. All waiting goes through the injected m_wait and m_waitUntil. Any failure
 * is a ScriptError carrying the step's line.
 */
#include "platform/host/ScriptPlayer.h"

#include "platform/core/MainLoop.h"
#include "platform/host/ViewLookup.h"
#include "platform/services/location/PositionService.h"
#include "platform/ui/Pasteboard.h"

#include <sstream>

namespace host {

std::vector<std::filesystem::path> ScriptPlayer::run(const Script& script,
                                                     const std::filesystem::path& folder) {
    auto& loop = core::MainLoop::main();
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    // The loop is drained before the first step, so that what is laid out or presented at launch
    // is there when the first step looks for it.
    loop.runUntilIdle();
    m_host.followKeyWindow();
    for (auto& step : script.steps()) {
        // A step may close the host; the remaining steps are skipped and the screenshots written
        // so far are returned.
        if (m_host.isClosed())
            break;
        // Screenshots are taken here because run holds the folder and the list of written paths;
        // runStep's Screenshot case does nothing.
        if (step.kind == ScriptStep::Kind::Screenshot) {
            m_host.saveScreenshot(folder / step.text);
            written.push_back(folder / step.text);
        } else {
            runStep(step);
        }
        // What a step set off (layout, timers due now) settles before the next step looks at the
        // screen.
        loop.runUntilIdle();
        m_host.followKeyWindow();
    }
    return written;
}

void ScriptPlayer::runStep(const ScriptStep& step) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::TapText:
        return tapText(step);
    case Kind::TapOutlet:
        return tapView(outletView(step), step);
    case Kind::DragAcrossOutlet:
        return dragAcross(outletView(step), step);
    case Kind::TapImage: {
        auto view = ViewLookup::buttonShowingImage(m_host.sharedWindow(), step.text);
        if (!view)
            throw ScriptError(step.line, "no button on screen shows the image \"" + step.text + "\"");
        return tapView(view, step);
    }
    case Kind::TapPoint:
        return tap(step.from);
    case Kind::Drag:
        return drag(step.from, step.to, step.seconds);
    case Kind::Type:
        return m_host.insertText(step.text);
    case Kind::Backspace:
        return m_host.deleteBackward();
    case Kind::Return:
        return m_host.pressReturn();
    case Kind::Key:
        return pressKeyStep(step);
    case Kind::Wait:
        return m_wait(step.seconds);
    case Kind::WaitForPage:
        return waitForPage(step);
    case Kind::Position:
        return services::PositionService::setSimulatedPosition(step.text);
    case Kind::Scan:
        return scan(step);
    case Kind::Screenshot:
        return;
    }
}

// The picture is dropped onto the window, for the screen that reads bar codes from pictures.
void ScriptPlayer::scan(const ScriptStep& step) {
    std::error_code error;
    // The error_code overload makes an unreadable path report as a missing picture instead of
    // throwing a filesystem error.
    if (!std::filesystem::is_regular_file(step.text, error))
        throw ScriptError(step.line, "no picture \"" + step.text + "\" to scan");
    if (!m_host.dropFile(step.text))
        throw ScriptError(step.line, "nothing on screen reads the picture \"" + step.text + "\"");
}

// An alert's or a sheet's texts come first: they lie on top.
void ScriptPlayer::tapText(const ScriptStep& step) {
    auto view = ViewLookup::viewShowingText(m_host.sharedWindow(), step.text);
    if (!view)
        throw ScriptError(step.line, "nothing on screen shows \"" + step.text + "\"");
    tapView(view, step);
}

std::shared_ptr<ui::View> ScriptPlayer::outletView(const ScriptStep& step) {
    // The outlet may be found on a controller whose view is not on screen; expectReachable in the
    // callers rejects that case.
    auto view = ViewLookup::outlet(m_host.window(), step.text);
    if (!view)
        throw ScriptError(step.line, "no screen has an outlet '" + step.text + "' holding a view");
    return view;
}

// From just inside the view's left edge to just inside its right edge, along its middle.
void ScriptPlayer::dragAcross(const std::shared_ptr<ui::View>& view, const ScriptStep& step) {
    expectReachable(view, step);
    auto bounds = view->bounds();
    // Example: bounds (0,0,200,40) give a middle of 20 and a drag from x 1 to x 199, both
    // converted to window coordinates.
    double middle = bounds.y() + bounds.height() / 2;
    drag(view->convertPointTo({bounds.x() + 1, middle}, nullptr),
         view->convertPointTo({bounds.maxX() - 1, middle}, nullptr), step.seconds);
}

void ScriptPlayer::tapView(const std::shared_ptr<ui::View>& view, const ScriptStep& step) {
    expectReachable(view, step);
    tap(view->convertPointTo(view->bounds().center(), nullptr));
}

void ScriptPlayer::expectReachable(const std::shared_ptr<ui::View>& view, const ScriptStep& step) {
    // A view in another window, or in none, fails here before any hit test.
    if (view->window() != m_host.sharedWindow())
        throw ScriptError(step.line, "the view is not on screen");
    // Every ancestor is checked, since a hidden superview hides the view even when its own flag is
    // clear; the message names the view, not the hidden ancestor.
    for (auto shown = view; shown; shown = shown->superview()) {
        if (shown->isHidden())
            throw ScriptError(step.line, ViewLookup::describe(*view) + " is hidden");
    }
    if (auto cover = ViewLookup::coveringView(m_host.sharedWindow(), *view))
        throw ScriptError(step.line,
                          ViewLookup::describe(*view) + " is covered by " + ViewLookup::describe(*cover));
}

void ScriptPlayer::waitForPage(const ScriptStep& step) {
    auto& loop = core::MainLoop::main();
    std::shared_ptr<services::WebView> page;
    // A closed host also ends the wait at once, and waitForPage then returns without error.
    auto drawn = [&] {
        if (m_host.isClosed())
            return true;
        page = ViewLookup::topWebView(m_host.sharedWindow());
        // The page is looked up again on each check, so a web view that replaces another is
        // followed. Example: with pageQuietSeconds 1, a page last active at uptime 10.4 counts as
        // drawn from 11.4 on.
        return page && page->hasDrawnLoadedPage() && loop.uptime() - page->lastActivity() >= pageQuietSeconds;
    };
    if (m_waitUntil(drawn, step.seconds))
        return;
    std::ostringstream message;
    message << "waited " << step.seconds << " s for the web page: ";
    if (!page)
        message << "no web page shows";
    else
        message << "\"" << page->pageURL() << "\" "
                << (page->isLoading()            ? "is still loading"
                    : page->hasDrawnLoadedPage() ? "still changes"
                                                 : "did not load, or has not drawn since");
    throw ScriptError(step.line, message.str());
}

void ScriptPlayer::pressKeyStep(const ScriptStep& step) {
    // The pasteboard is filled before the key is pressed, so a Paste key reads the step's text.
    if (step.pastesText)
        ui::Pasteboard::setString(step.text);
    m_host.pressKey(step.key, step.extendsSelection);
}

void ScriptPlayer::tap(ui::Point point) {
    m_host.pointerDown(point);
    m_host.pointerUp(point);
}

void ScriptPlayer::drag(ui::Point from, ui::Point to, double seconds) {
    m_host.pointerDown(from);
    // Example: with 10 steps over 0.5 s, each wait is 0.05 s, and step 3 puts the pointer 30% of
    // the way along.
    for (int step = 1; step <= dragSteps; ++step) {
        m_wait(seconds / dragSteps);
        double part = static_cast<double>(step) / dragSteps;
        m_host.pointerMoved({from.x + (to.x - from.x) * part, from.y + (to.y - from.y) * part});
    }
    // After the loop the pointer already stands at `to`. It is held there, and one more move is
    // reported at the same place before the lift.
    m_wait(dragHoldSeconds);
    m_host.pointerMoved(to);
    m_host.pointerUp(to);
}

} // namespace host
