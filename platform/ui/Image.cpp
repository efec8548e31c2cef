/*
 * Image sizes come from a process-wide reader that stays empty until installSizeReader() is
 * called, so size() is zero before then.
 */
#include "platform/ui/Image.h"

#include "platform/ui/ImageCatalog.h"

namespace ui {

namespace {

Image::SizeReader& sizeReader() {
    static Image::SizeReader reader;
    return reader;
}

} // namespace

Size Image::size() const {
    if (!bitmap || !sizeReader())
        return {};
    return sizeReader()(*bitmap);
}

Image Image::stretchable(double leftCapWidth, double topCapHeight) const {
    Image copy = *this;
    // Each cap applies to opposite sides: left and right use leftCapWidth, top and bottom use
    // topCapHeight.
    copy.capInsets = {topCapHeight, leftCapWidth, topCapHeight, leftCapWidth};
    return copy;
}

Image Image::named(std::string_view name) {
    return ImageCatalog::named(name);
}

void Image::installSizeReader(SizeReader reader) {
    sizeReader() = std::move(reader);
}

} // namespace ui
