#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

namespace gfx {
class Canvas;
}

namespace ui {

class AlertView;

// Draws what covers a window's views: the on-screen keyboard and the visible alerts.
class OverlayPainter {
public:
    // A plain phone keyboard in the area: rows of lettered keys and a space bar.
    static void paintKeyboard(gfx::Canvas& canvas, Rect area);
    // The visible alerts over a dimmed window, the newest on top.
    static void paintAlerts(gfx::Canvas& canvas, Size windowSize);
    // The panel of one alert, centred in the window.
    static void paintAlert(gfx::Canvas& canvas, const AlertView& alert, Size windowSize);
};

} // namespace ui
