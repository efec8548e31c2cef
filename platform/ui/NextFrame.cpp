/*
 * Keeps, in one shared state, whether a host shows frames and the tasks waiting for its next
 * frame; whenShown runs a task at once when no host shows frames or queues it, and shown posts the
 * whole queue to the main loop.
 */
#include "platform/ui/NextFrame.h"

#include <vector>

namespace ui {

namespace {

struct Waiting {
    bool hostShowsFrames{false};
    std::vector<core::Task> tasks;
};

Waiting& waiting() {
    static Waiting state;
    return state;
}

} // namespace

void NextFrame::whenShown(core::Task task) {
    if (!waiting().hostShowsFrames) {
        task();
        return;
    }
    waiting().tasks.push_back(std::move(task));
}

void NextFrame::setHostShowsFrames(bool shows) {
    waiting().hostShowsFrames = shows;
    if (!shows)
        NextFrame::shown();
}

void NextFrame::shown() {
    auto tasks = std::move(waiting().tasks);
    // clear() leaves the queue known to be empty after the move, so a posted task that calls
    // whenShown waits for the frame after.
    waiting().tasks.clear();
    for (auto& task : tasks)
        core::MainLoop::main().post(std::move(task));
}

} // namespace ui
