#include "platform/graphics/AnimatedImage.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>

namespace gfx {

namespace {

// One byte of LZW data stands for at most this many pixels: a code of at least 12 bits for at most 4096.
constexpr std::uint64_t maximumPixelsPerByte = 4096 * 8 / 12 + 1;

constexpr GraphicsControlBlock noControl{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};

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

// The canvas of an animation and how its frames are painted onto it.
struct Canvas {
    int width;
    int height;
    std::vector<std::uint8_t> pixels;

    // Paints the opaque pixels of one row of a frame, clipped to the canvas.
    void paintRow(GifImageDesc const& place, int row, std::vector<GifPixelType> const& indices,
                  ColorMapObject const& colors, int transparentIndex) {
        int canvasY = place.Top + row;
        if (canvasY >= height)
            return;
        for (int x = 0; x < place.Width && place.Left + x < width; ++x) {
            int index = indices[size_t(x)];
            if (index == transparentIndex || index >= colors.ColorCount)
                continue;
            auto const& color = colors.Colors[index];
            auto* pixel = pixels.data() + (size_t(canvasY) * width + place.Left + x) * 4;
            pixel[0] = color.Red;
            pixel[1] = color.Green;
            pixel[2] = color.Blue;
            pixel[3] = 255;
        }
    }

    void clearArea(GifImageDesc const& place) {
        for (int y = place.Top; y < std::min(place.Top + place.Height, height); ++y) {
            for (int x = place.Left; x < std::min(place.Left + place.Width, width); ++x)
                std::fill_n(pixels.data() + (size_t(y) * width + x) * 4, 4, 0);
        }
    }
};

// The rows of a frame in the order its data holds them.
std::vector<int> codedRows(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    constexpr int starts[] = {0, 4, 2, 1};
    constexpr int steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back(y);
    }
    return rows;
}

// Reads the current frame's data row by row onto the canvas; false when the data is damaged or ends.
bool paintFrame(GifFileType& gif, Canvas& canvas, int transparentIndex) {
    auto const& place = gif.Image;
    auto const* colors = place.ColorMap ? place.ColorMap : gif.SColorMap;
    if (!colors || place.Width <= 0 || place.Height <= 0)
        return false;
    std::vector<GifPixelType> indices(size_t(place.Width));
    for (int row : codedRows(place.Height, place.Interlace)) {
        if (DGifGetLine(&gif, indices.data(), place.Width) != GIF_OK)
            return false;
        canvas.paintRow(place, row, indices, *colors, transparentIndex);
    }
    return true;
}

// Reads an extension; a graphic control extension describes the next frame.
bool readExtension(GifFileType& gif, GraphicsControlBlock& control) {
    int code = 0;
    GifByteType* data = nullptr;
    if (DGifGetExtension(&gif, &code, &data) != GIF_OK)
        return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && data && DGifExtensionToGCB(data[0], data + 1, &control) != GIF_OK)
        return false;
    while (data) {
        if (DGifGetExtensionNext(&gif, &data) != GIF_OK)
            return false;
    }
    return true;
}

} // namespace

// Frame by frame, so that nothing is allocated for a frame before its size is checked against the limit
// and against the data that is left.
AnimatedImage AnimatedImage::decodeGif(std::string_view bytes) {
    ByteSource source{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readBytes, &error));
    if (!gif)
        return {};
    Canvas canvas{gif->SWidth, gif->SHeight, {}};
    std::uint64_t canvasPixels =
        std::uint64_t(std::max(canvas.width, 0)) * std::uint64_t(std::max(canvas.height, 0));
    if (canvasPixels == 0 || canvasPixels > Image::maximumPixels)
        return {};
    AnimatedImage animation;
    GraphicsControlBlock control = noControl;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK)
            return {};
        if (record == TERMINATE_RECORD_TYPE)
            return animation;
        if (record == EXTENSION_RECORD_TYPE) {
            if (!readExtension(*gif, control))
                return {};
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif.get()) != GIF_OK)
            return {};
        std::uint64_t framePixels = std::uint64_t(gif->Image.Width) * std::uint64_t(gif->Image.Height);
        if ((animation.m_frames.size() + 1) * canvasPixels > Image::maximumPixels ||
            framePixels > source.remaining.size() * maximumPixelsPerByte)
            return {};
        if (canvas.pixels.empty())
            canvas.pixels.resize(canvasPixels * 4);
        auto before = control.DisposalMode == DISPOSE_PREVIOUS ? canvas.pixels : std::vector<std::uint8_t>{};
        if (!paintFrame(*gif, canvas, control.TransparentColor))
            return {};
        animation.m_frames.push_back(
            {Image(canvas.width, canvas.height, canvas.pixels), control.DelayTime / 100.0});
        if (control.DisposalMode == DISPOSE_BACKGROUND)
            canvas.clearArea(gif->Image);
        else if (control.DisposalMode == DISPOSE_PREVIOUS)
            canvas.pixels = std::move(before);
        control = noControl;
    }
}

} // namespace gfx
