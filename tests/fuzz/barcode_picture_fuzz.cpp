// A picture handed to the bar-code reader: decoded (JPEG or PNG, turned upright) and scanned by zbar.
#include "platform/graphics/Image.h"
#include "platform/services/barcode/BarcodeScanner.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto picture = gfx::Image::decode(fuzzing::textOf(data, size));
    if (static_cast<uint64_t>(picture.width()) * static_cast<uint64_t>(picture.height()) >
        gfx::Image::maximumPixels)
        std::abort();
    for (auto& symbol : services::BarcodeScanner().scan(picture))
        if (symbol.type.empty())
            std::abort();
    return 0;
}
