#pragma once

namespace gfx {

// Where content goes in a box: scaled to fill or to fit, or placed at a side or corner unscaled.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

} // namespace gfx
