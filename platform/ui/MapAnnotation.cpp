/*
 * Draws map marks. An annotation view shows its image at the image's size, or draws a pin within
 * its bounds when it has none. The user-location view always draws a dot in a white ring of fixed
 * diameter. isUserLocation recognises the device's own annotation by its type.
 */
#include "platform/ui/MapAnnotation.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/PainterSupport.h"

namespace ui {

namespace {

constexpr gfx::Color pinColour{0.91, 0.42, 0.55};
constexpr gfx::Color pinEdge{0.62, 0.22, 0.35};
constexpr gfx::Color userColour{0.20, 0.52, 0.96};

} // namespace

bool isUserLocation(const MapAnnotation& annotation) {
    return dynamic_cast<const UserLocationAnnotation*>(&annotation) != nullptr;
}

MapAnnotationView::MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier)
    : ImageView(Rect{{0, 0}, pinSize}), m_annotation(std::move(annotation)),
      m_reuseIdentifier(std::move(reuseIdentifier)) {
    // Not opaque, because the pin and the ring leave parts of the bounds undrawn.
    setOpaque(false);
    // Unlike a plain image view, a mark takes touches: they select it.
    setUserInteractionEnabled(true);
}

void MapAnnotationView::setImage(Image image) {
    // The size is taken before the image is moved into the base. An image with no width or height
    // keeps the current bounds, such as the 20 by 30 pin size.
    Size size = image.size();
    ImageView::setImage(std::move(image));
    if (size.width > 0 && size.height > 0)
        setBounds({{0, 0}, size});
}

// Without an image: a round head on a stem whose foot is the annotation's point.
void MapAnnotationView::draw(gfx::Canvas& canvas, Rect dirty) {
    // For a 20 by 30 pin the head is 16 across, centred at x 10, and the stem runs from y 8 down
    // to 30.
    ImageView::draw(canvas, dirty);
    if (!image().isEmpty())
        return;
    Rect area = bounds();
    double head = area.width() * 0.8;
    gfx::Rect circle{area.midX() - head / 2, area.minY(), head, head};
    canvas.strokeLine({area.midX(), area.minY() + head / 2}, {area.midX(), area.maxY()}, 2, pinEdge);
    canvas.fillRounded(circle, head / 2, pinColour);
    canvas.strokeRounded(circle, head / 2, 1, pinEdge);
}

UserLocationView::UserLocationView(std::shared_ptr<UserLocationAnnotation> annotation)
    : MapAnnotationView(std::move(annotation), {}) {
    setBounds({0, 0, diameter, diameter});
}

void UserLocationView::draw(gfx::Canvas& canvas, Rect) {
    Rect area = bounds();
    // The whole 18-point bounds is the white ring; the dot is inset 3 on each side, so it is 12
    // across with radius 6.
    canvas.fillRounded(toCanvas(area), diameter / 2, {1, 1, 1, 1});
    Rect dot = area.insetBy(3, 3);
    canvas.fillRounded(toCanvas(dot), dot.width() / 2, userColour);
}

} // namespace ui
