/*
 * Writes an animated GIF into memory with a fixed palette. The constructor spreads palette entries
 * evenly along a colour ramp and reserves transparentIndex. indicesOf maps each pixel to that
 * reserved index or to the nearest ramp entry. encode drives giflib through a callback that
 * appends to a string. It writes the screen descriptor and a looping extension, then a graphics
 * control block, an image descriptor and rows for each frame.
 */
#include "tools/pictures/GifWriter.h"

#include <gif_lib.h>
#include <limits>
#include <memory>

namespace pictures {

namespace {

// Used as the deleter, so every early return from encode closes the giflib handle and frees it.
struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

int squaredDistance(const std::uint8_t* pixel, const std::array<std::uint8_t, 3>& colour) {
    int distance = 0;
    for (int channel = 0; channel < 3; ++channel) {
        int difference = int(pixel[channel]) - int(colour[size_t(channel)]);
        distance += difference * difference;
    }
    return distance;
}

// giflib's output callback; UserData is the string given to EGifOpen, and returning the full count
// reports that every byte was taken.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), size_t(count));
    return count;
}

// An application extension must be written as leader, then the identifier block, then the data
// block, then trailer; any failure stops the chain.
bool putLoopForever(GifFileType* gif) {
    static constexpr GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static constexpr GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

} // namespace

GifWriter::GifWriter(Ramp ramp, int delayHundredths) : m_delayHundredths(delayHundredths) {
    for (int index = 0; index < colourCount; ++index) {
        // Ramp positions count from index 1, so index 1 gets ramp.from and index colourCount − 1
        // gets ramp.to; adding 0.5 rounds each channel to the nearest value.
        double amount = index == transparentIndex ? 0 : double(index - 1) / (colourCount - 2);
        for (size_t channel = 0; channel < 3; ++channel)
            m_colours[size_t(index)][channel] =
                std::uint8_t(ramp.from[channel] + (ramp.to[channel] - ramp.from[channel]) * amount + 0.5);
    }
}

std::vector<std::uint8_t> GifWriter::indicesOf(const gfx::Image& frame) const {
    std::vector<std::uint8_t> indices;
    auto pixels = frame.rgba();
    for (size_t offset = 0; offset < pixels.size(); offset += 4) {
        const std::uint8_t* pixel = &pixels[offset];
        // Alpha below 128 counts as transparent, and 128 or more as fully opaque.
        if (pixel[3] < 128) {
            indices.push_back(transparentIndex);
            continue;
        }
        // Search starts at 1 and skips the reserved entry; the strict comparison keeps the lower
        // index on a tie.
        int best = 1;
        int bestDistance = std::numeric_limits<int>::max();
        for (int index = 1; index < colourCount; ++index) {
            int distance = squaredDistance(pixel, m_colours[size_t(index)]);
            if (distance < bestDistance) {
                best = index;
                bestDistance = distance;
            }
        }
        indices.push_back(std::uint8_t(best));
    }
    return indices;
}

// Gives an empty string for no frames, for any giflib failure, or for a frame whose size differs
// from the first; partial output is dropped.
std::string GifWriter::encode(const std::vector<gfx::Image>& frames) const {
    if (frames.empty())
        return {};
    int width = frames.front().width();
    int height = frames.front().height();
    int error = 0;
    std::string bytes;
    GifFile gif(EGifOpen(&bytes, appendBytes, &error));
    if (!gif)
        return {};
    GifColorType colours[colourCount];
    for (int index = 0; index < colourCount; ++index)
        colours[index] = {m_colours[size_t(index)][0], m_colours[size_t(index)][1],
                          m_colours[size_t(index)][2]};
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(colourCount, colours),
                                                                     GifFreeMapObject);
    // The extensions written below need GIF89.
    EGifSetGifVersion(gif.get(), true);
    // Colour resolution 8, with the background index set to the transparent entry.
    if (!map || EGifPutScreenDesc(gif.get(), width, height, 8, transparentIndex, map.get()) != GIF_OK ||
        !putLoopForever(gif.get()))
        return {};
    for (auto& frame : frames) {
        if (frame.width() != width || frame.height() != height)
            return {};
        // Each frame is cleared to background before the next, so transparent pixels never show
        // the previous frame; the delay is in hundredths of a second.
        GraphicsControlBlock control{DISPOSE_BACKGROUND, false, m_delayHundredths, transparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
            EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) != GIF_OK)
            return {};
        auto indices = indicesOf(frame);
        for (int row = 0; row < height; ++row) {
            // The indices are one byte per pixel in row order, so each row starts at row × width.
            if (EGifPutLine(gif.get(), &indices[size_t(row * width)], width) != GIF_OK)
                return {};
        }
    }
    // The handle is released first because EGifCloseFile frees it; this also flushes the last
    // bytes, so `bytes` is complete only after this call.
    if (EGifCloseFile(gif.release(), &error) != GIF_OK)
        return {};
    return bytes;
}

} // namespace pictures
