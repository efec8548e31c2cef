// The JPEG decoder, and the turn its EXIF orientation asks for.
#include "platform/graphics/JpegCodec.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = gfx::decodeJpeg(fuzzing::textOf(data, size)).upright();
    if (static_cast<uint64_t>(image.width()) * static_cast<uint64_t>(image.height()) >
        gfx::Image::maximumPixels)
        std::abort();
    return 0;
}
