/*
 * Paints the software keyboard's keys and a status bar onto a canvas. Each key gets a shadow one
 * point lower, then its rounded face coloured by pressed or special state, then its label. The
 * status bar is filled with the colour sampled just below the strip, and its dots, wireless bands,
 * time and battery are drawn in black or white, whichever stands out on that colour.
 */
#include "platform/ui/OverlayPainter.h"

#include "platform/ui/KeyboardView.h"
#include "platform/ui/PainterSupport.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace ui {

namespace {

const Color keyColor = Color::whiteColor();
const Color specialKeyColor = Color::rgba(0.68, 0.71, 0.74);
const Color pressedKeyColor = Color::rgba(0.55, 0.58, 0.62);
const Color keyShadowColor = Color::rgba(0.53, 0.54, 0.56);

void paintKey(gfx::Canvas& canvas, const KeyboardView::Key& key, bool pressed) {
    // Pressed wins over special.
    Color fill = pressed ? pressedKeyColor : key.special ? specialKeyColor : keyColor;
    canvas.fillRounded(toCanvas(key.frame.offsetBy(0, 1)), 5, toCanvas(keyShadowColor));
    canvas.fillRounded(toCanvas(key.frame), 5, toCanvas(fill));
    auto style =
        textStyle(Font::systemFont(key.label.size() == 1 ? 22 : 16), Color::black(), TextAlignment::Center);
    style.lineBreak = gfx::LineBreak::Clip;
    canvas.drawText(key.label, toCanvas(key.frame), style);
}

bool isLight(gfx::Color color) {
    // The weights sum to 1, so mid grey 0.5 gives exactly 0.5, which is not over the line and
    // counts as dark, getting white ink.
    return 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue > 0.5;
}

// A quarter circle standing on its tip.
std::vector<gfx::Point> fan(gfx::Point tip, double radius) {
    std::vector<gfx::Point> points{tip};
    for (int step = 0; step <= 8; ++step) {
        // Nine points from -135 to -45 degrees; since y grows downward, the quarter circle opens
        // upward from the tip.
        double angle = -std::numbers::pi * (0.75 - 0.5 * step / 8);
        points.push_back({tip.x + radius * std::cos(angle), tip.y + radius * std::sin(angle)});
    }
    return points;
}

// Five dots of signal strength, then the bands of a wireless network.
void paintNetwork(gfx::Canvas& canvas, Rect strip, gfx::Color ink, gfx::Color paper) {
    double x = strip.x() + 6;
    double middle = strip.midY();
    for (int dot = 0; dot < 5; ++dot, x += 7)
        canvas.fillRounded({x, middle - 3, 6, 6}, 3, ink);
    gfx::Point tip{x + 10, middle + 5};
    // Each band is an ink fan with a paper fan 1.75 smaller painted over it, leaving a ring; radii
    // 11, 7.5 and 4 give three rings, and the final 2.5 fan is solid.
    for (double radius = 11; radius > 1; radius -= 3.5) {
        canvas.fillPolygon(fan(tip, radius), ink);
        canvas.fillPolygon(fan(tip, radius - 1.75), paper);
    }
    canvas.fillPolygon(fan(tip, 2.5), ink);
}

void paintBattery(gfx::Canvas& canvas, Rect strip, gfx::Color ink) {
    // A 24-by-10 body ending 8 points from the strip's right edge, followed by a 2-by-4 cap.
    Rect body{strip.maxX() - 32, strip.midY() - 5, 24, 10};
    canvas.strokeRounded(toCanvas(body), 2, 1, ink);
    canvas.fill(toCanvas(body.insetBy(2, 2)), ink);
    canvas.fill({body.maxX(), body.midY() - 2, 2, 4}, ink);
    auto style = textStyle(Font::systemFont(12), Color::black(), TextAlignment::Right);
    style.color = ink;
    // The percentage sits right-aligned in a 40-wide box ending 4 points left of the body.
    canvas.drawText("100%", toCanvas(Rect{body.x() - 44, strip.y(), 40, strip.height()}), style);
}

} // namespace

void OverlayPainter::paintKeys(gfx::Canvas& canvas, const KeyboardView& keyboard) {
    auto keys = keyboard.keys();
    // pressedKey is compared as an int, so a negative value matches no key.
    for (size_t index = 0; index < keys.size(); ++index)
        paintKey(canvas, keys[index], static_cast<int>(index) == keyboard.pressedKey());
}

gfx::Color OverlayPainter::statusBarColor(const gfx::Canvas& canvas, Rect strip) {
    // Samples the one-point row directly below the strip and makes it opaque, so the strip fully
    // covers what is under it.
    auto below = canvas.averageColor({strip.x(), strip.maxY(), strip.width(), 1});
    below.alpha = 1;
    return below;
}

void OverlayPainter::paintStatusBar(gfx::Canvas& canvas, Rect strip, const std::string& time) {
    // This form samples the colour itself; the other lets a caller pass one.
    paintStatusBar(canvas, strip, time, statusBarColor(canvas, strip));
}

void OverlayPainter::paintStatusBar(gfx::Canvas& canvas, Rect strip, const std::string& time,
                                    gfx::Color below) {
    canvas.fill(toCanvas(strip), below);
    gfx::Color ink = isLight(below) ? gfx::Color{0, 0, 0, 1} : gfx::Color{1, 1, 1, 1};
    paintNetwork(canvas, strip, ink, below);
    auto style = textStyle(Font::boldSystemFont(12), Color::black(), TextAlignment::Center);
    style.color = ink;
    canvas.drawText(time, toCanvas(strip), style);
    paintBattery(canvas, strip, ink);
}

} // namespace ui
