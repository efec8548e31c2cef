/*
 * Declares the painter that turns one PictureRecipe into an image at a given scale. A caller
 * constructs it with a recipe and a scale, then calls paint. paint clears the canvas each time, so
 * calling it again gives the same image. The painter holds a reference to the recipe and owns its
 * canvas, and it cannot be copied. Every drawing helper is private and draws on that one canvas in
 * the recipe's point units.
 */
#pragma once

#include "platform/graphics/Image.h"
#include "tools/pictures/PictureRecipes.h"

namespace pictures {

// Draws one recipe of the table onto a canvas of its size.
class PicturePainter {
public:
    // The recipe is held by reference and must outlive the painter. The canvas is sized from the
    // recipe's width and height in points at the given scale.
    PicturePainter(const PictureRecipe& recipe, double scale);
    PicturePainter(const PicturePainter&) = delete;
    PicturePainter& operator=(const PicturePainter&) = delete;

    gfx::Image paint();

private:
    // In points, the same units every paint routine uses, whatever the scale.
    gfx::Rect bounds() const { return {0, 0, m_recipe.width, m_recipe.height}; }

    void paintBackground();
    void paintMenuBackground();
    void paintMenuRow();
    void paintBar();
    void paintBackStrip();
    void paintButton();
    void paintIcon();
    void paintStar();
    void paintCell();
    void paintBubble();
    void paintBadge();
    void paintPin();
    void paintPanel();
    void paintScanFrame();
    void paintScanLine();
    void paintTabStrip();
    void paintTabMarker();
    void paintTerms();
    void paintHeading();

    // Top runs into bottom from the rect's top edge down, in half-point bands.
    void gradient(gfx::Rect rect, gfx::Color top, gfx::Color bottom);
    // Circles of white and rose, as strong as the strength says (1: the backgrounds' own).
    void softCircles(int count, double strength = 1);
    void label(gfx::Rect box, double fontSize, gfx::Color color);

    // Only the box's x, y and width are used, and the glyph is laid out in a square of that width.
    void glyph(Glyph glyph, gfx::Rect box, gfx::Color color);
    void roundLine(gfx::Point from, gfx::Point to, double width, gfx::Color color);
    void polyline(const std::vector<gfx::Point>& points, double width, gfx::Color color);
    void circle(gfx::Point centre, double radius, gfx::Color color);
    void ring(gfx::Point centre, double radius, double width, gfx::Color color);

    // A reference, so the recipe table entry must stay alive while painting.
    const PictureRecipe& m_recipe;
    gfx::Canvas m_canvas;
};

} // namespace pictures
