#pragma once

#include "platform/graphics/Canvas.h"

namespace gfx {

// A rounded rectangle added to the context's path as a closed sub-path; a plain rectangle for a radius of 0.
// The radius is clamped to half the shorter side.
void addRoundedPath(cairo_t* context, Rect rect, double radius);

// The alpha mask of the blurred shadow of a rounded rectangle of the shape's size, at the scale: the shape
// stands 2 × blur in from the mask's top left corner. Masks are kept for reuse (all forgotten past a bound)
// and stay owned here.
cairo_surface_t* shadowMaskFor(Rect shape, double radius, double blur, double scale);

} // namespace gfx
