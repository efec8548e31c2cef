// The EXIF block of a photo, for its orientation: any bytes give one of the eight orientations.
#include "platform/graphics/ExifOrientation.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto orientation = static_cast<int>(gfx::exifOrientation(fuzzing::textOf(data, size)));
    if (orientation < 1 || orientation > 8)
        std::abort();
    return 0;
}
