// The PNG decoder.
#include "platform/graphics/PngCodec.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = gfx::decodePng(fuzzing::textOf(data, size));
    // Width times height in 64 bits, so a huge size cannot wrap before it is compared with
    // maximumPixels.
    if (static_cast<uint64_t>(image.width()) * static_cast<uint64_t>(image.height()) >
        gfx::Image::maximumPixels)
        std::abort();
    return 0;
}
