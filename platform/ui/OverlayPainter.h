#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/ui/Geometry.h"

#include <string>

namespace ui {

class KeyboardView;

// Draws what the phone itself shows over an app: the keys of the on-screen keyboard and the status bar.
class OverlayPainter {
public:
    // The keys in the keyboard's own coordinates, the one under the finger darker.
    static void paintKeys(gfx::Canvas& canvas, const KeyboardView& keyboard);
    // The status bar in the strip, filled with the colour of what lies just below it (the navigation bar):
    // network, time and battery, dark on a light colour and light on a dark one.
    static void paintStatusBar(gfx::Canvas& canvas, Rect strip, const std::string& time);
    // The same on the colour given.
    static void paintStatusBar(gfx::Canvas& canvas, Rect strip, const std::string& time, gfx::Color below);
    // The colour the status bar over the strip takes: that of the row of the canvas just below it, opaque.
    static gfx::Color statusBarColor(const gfx::Canvas& canvas, Rect strip);
};

} // namespace ui
