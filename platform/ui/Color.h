/*
 * Value type for an RGBA colour: four doubles that default to zero, so a default Color is
 * transparent black. Named factories build common colours, withAlpha copies the colour with a new
 * alpha, and equality compares all four components exactly.
 */
#pragma once

namespace ui {

// An RGBA colour, each component from 0 to 1.
struct Color {
    double red{0};
    double green{0};
    double blue{0};
    double alpha{0};

    static Color rgba(double red, double green, double blue, double alpha = 1) {
        return {red, green, blue, alpha};
    }
    static Color white(double white, double alpha = 1) { return {white, white, white, alpha}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color redColor() { return {1, 0, 0, 1}; }
    static Color blueColor() { return {0, 0, 1, 1}; }

    Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }
    bool operator==(const Color&) const = default;
};

} // namespace ui
