// The opening video's length from its MP4 movie header.
#include "platform/services/Mp4Header.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto seconds = services::Mp4Header::duration(fuzzing::textOf(data, size));
    if (seconds && !(std::isfinite(*seconds) && *seconds >= 0))
        std::abort();
    return 0;
}
