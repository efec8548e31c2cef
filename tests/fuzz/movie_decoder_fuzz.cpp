// Movie files as the movie player opens and decodes them: the bytes as a file, its first pictures.
#include "platform/services/movie/MovieDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Few pictures, and small ones, so that the time goes to the parsing.
    constexpr int picturesRead = 8;
    constexpr core::PixelSize screen{64, 64};
    static const auto file = fuzzing::scratchFolder() / "movie.mp4";
    fuzzing::writeFile(file, fuzzing::textOf(data, size));
    services::MovieDecoder decoder(file, screen, {});
    if (decoder.isGood() && !(std::isfinite(decoder.duration()) && decoder.duration() > 0))
        std::abort();
    for (int count = 0; count < picturesRead; ++count) {
        auto frame = decoder.nextFrame();
        if (!frame)
            break;
        if (frame->picture.isEmpty() || !std::isfinite(frame->time) || frame->time < 0)
            std::abort();
    }
    return 0;
}
