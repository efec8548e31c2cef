// The GIF decoder of the loading animation and of animated pictures.
#include "platform/graphics/AnimatedImage.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gfx::AnimatedImage::decodeGif(fuzzing::textOf(data, size));
    return 0;
}
