#include "platform/ui/Image.h"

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
    copy.capInsets = {topCapHeight, leftCapWidth, topCapHeight, leftCapWidth};
    return copy;
}

void Image::installSizeReader(SizeReader reader) {
    sizeReader() = std::move(reader);
}

} // namespace ui
