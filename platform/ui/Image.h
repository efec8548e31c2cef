#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace gfx {
class Image;
}

namespace ui {

// An image as views hold it: the decoded picture, the name it was loaded by, and its stretchable caps.
struct Image {
    std::shared_ptr<const gfx::Image> bitmap;
    std::string name;
    EdgeInsets capInsets;

    bool isEmpty() const { return !bitmap && name.empty(); }
    // The size in points, through the installed size reader; zero without one or without a bitmap.
    Size size() const;
    Image stretchable(double leftCapWidth, double topCapHeight) const;
    // A bundled picture by name, through the ImageCatalog.
    static Image named(std::string_view name);

    using SizeReader = std::function<Size(const gfx::Image&)>;
    static void installSizeReader(SizeReader reader);

    bool operator==(const Image& other) const {
        return bitmap == other.bitmap && name == other.name && capInsets == other.capInsets;
    }
};

} // namespace ui
