#include "platform/graphics/AnimatedImage.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>

namespace gfx {

namespace {

struct ByteSource {
    std::string_view remaining;
};

int readBytes(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* source = static_cast<ByteSource*>(gif->UserData);
    size_t count = std::min(source->remaining.size(), size_t(std::max(wanted, 0)));
    std::memcpy(buffer, source->remaining.data(), count);
    source->remaining.remove_prefix(count);
    return int(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};

// Paints one frame's opaque pixels onto the canvas, clipped to it.
void paint(std::vector<std::uint8_t>& canvas, int width, int height, SavedImage const& frame,
           ColorMapObject const& colors, int transparentIndex) {
    auto const& place = frame.ImageDesc;
    for (int y = 0; y < place.Height; ++y) {
        for (int x = 0; x < place.Width; ++x) {
            int canvasX = place.Left + x;
            int canvasY = place.Top + y;
            int index = frame.RasterBits[size_t(y) * place.Width + x];
            if (canvasX >= width || canvasY >= height || index == transparentIndex ||
                index >= colors.ColorCount)
                continue;
            auto const& color = colors.Colors[index];
            auto* pixel = canvas.data() + (size_t(canvasY) * width + canvasX) * 4;
            pixel[0] = color.Red;
            pixel[1] = color.Green;
            pixel[2] = color.Blue;
            pixel[3] = 255;
        }
    }
}

void clearArea(std::vector<std::uint8_t>& canvas, int width, int height, GifImageDesc const& place) {
    for (int y = place.Top; y < std::min(place.Top + place.Height, height); ++y) {
        for (int x = place.Left; x < std::min(place.Left + place.Width, width); ++x)
            std::fill_n(canvas.data() + (size_t(y) * width + x) * 4, 4, 0);
    }
}

} // namespace

AnimatedImage AnimatedImage::decodeGif(std::string_view bytes) {
    ByteSource source{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readBytes, &error));
    if (!gif || DGifSlurp(gif.get()) != GIF_OK)
        return {};
    int width = gif->SWidth;
    int height = gif->SHeight;
    if (width <= 0 || height <= 0 ||
        std::uint64_t(width) * std::uint64_t(height) * gif->ImageCount > Image::maximumPixels)
        return {};
    AnimatedImage animation;
    std::vector<std::uint8_t> canvas(size_t(width) * height * 4);
    for (int i = 0; i < gif->ImageCount; ++i) {
        auto const& frame = gif->SavedImages[i];
        auto const* colors = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        if (!colors || !frame.RasterBits)
            return {};
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif.get(), i, &control);
        auto before = control.DisposalMode == DISPOSE_PREVIOUS ? canvas : std::vector<std::uint8_t>{};
        paint(canvas, width, height, frame, *colors, control.TransparentColor);
        animation.m_frames.push_back({Image(width, height, canvas), control.DelayTime / 100.0});
        if (control.DisposalMode == DISPOSE_BACKGROUND)
            clearArea(canvas, width, height, frame.ImageDesc);
        else if (control.DisposalMode == DISPOSE_PREVIOUS)
            canvas = std::move(before);
    }
    return animation;
}

} // namespace gfx
