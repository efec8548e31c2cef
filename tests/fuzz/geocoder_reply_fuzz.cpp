// The geocoder's reply: a place or an error, the place always where it was asked for.
#include "platform/services/location/ReverseGeocoder.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr services::Coordinate asked{29.563, 106.5516};
    auto placemark = services::ReverseGeocoder::placemarkOfReply(fuzzing::textOf(data, size), asked);
    if (placemark && placemark->coordinate != asked)
        std::abort();
    return 0;
}
