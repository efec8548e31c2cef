#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/MapGeometry.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

// Something a map marks at a coordinate.
class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual Coordinate coordinate() const = 0;
    virtual std::string title() const { return {}; }
    virtual std::string subtitle() const { return {}; }
};

// The device's own position on a map that shows it. Recognised by its type: its title is only a text for
// people.
class UserLocationAnnotation final : public MapAnnotation {
public:
    // (0, 0) until the map has a fix.
    Coordinate coordinate() const override { return m_location.value_or(Coordinate{}); }
    std::string title() const override { return "当前位置"; }
    const std::optional<Coordinate>& location() const { return m_location; }
    void setLocation(std::optional<Coordinate> location) { m_location = location; }

private:
    std::optional<Coordinate> m_location;
};

bool isUserLocation(const MapAnnotation& annotation);

// The mark of an annotation: its image centred on the annotation's point (moved by the centre offset), or
// a drawn pin without one. Maps keep views that leave the screen for reuse under their identifier.
class MapAnnotationView : public ImageView {
public:
    static constexpr Size pinSize{20, 30};

    MapAnnotationView(std::shared_ptr<MapAnnotation> annotation, std::string reuseIdentifier);

    std::string className() const override { return "MapAnnotationView"; }

    const std::shared_ptr<MapAnnotation>& annotation() const { return m_annotation; }
    void setAnnotation(std::shared_ptr<MapAnnotation> annotation) { m_annotation = std::move(annotation); }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    // The view takes the image's size.
    void setImage(Image image);
    Point centerOffset() const { return m_centerOffset; }
    void setCenterOffset(Point offset) { m_centerOffset = offset; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    // Called before a kept view is handed out again.
    virtual void prepareForReuse() { m_selected = false; }

    void draw(gfx::Canvas& canvas, Rect dirty) override;

private:
    std::shared_ptr<MapAnnotation> m_annotation;
    std::string m_reuseIdentifier;
    Point m_centerOffset;
    bool m_selected{false};
};

// The device's position: a blue dot in a white ring.
class UserLocationView final : public MapAnnotationView {
public:
    static constexpr double diameter = 18;

    explicit UserLocationView(std::shared_ptr<UserLocationAnnotation> annotation);

    std::string className() const override { return "UserLocationView"; }
    void draw(gfx::Canvas& canvas, Rect dirty) override;
};

} // namespace ui
