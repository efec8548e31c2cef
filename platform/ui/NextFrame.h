#pragma once

#include "platform/core/MainLoop.h"

namespace ui {

// Work that may wait until the screen as it stands has been shown: what would slow the first frame
// down (loading a movie's libraries) starts after it. A host that shows frames says so while it lives and
// reports each frame it shows; without one, nothing waits.
class NextFrame {
public:
    // Runs the task at once when no host shows frames, else in a turn after the host's next frame.
    static void whenShown(core::Task task);
    // The host shows frames from now on (true), or no longer (false: what waits runs in a later turn).
    static void setHostShowsFrames(bool shows);
    // A host has shown a frame: what waits runs in a later turn.
    static void shown();
};

} // namespace ui
