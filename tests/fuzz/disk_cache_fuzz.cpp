// The remote-image disk cache reading what it finds in its folder: the first byte says whether the rest
// lies there as a picture's bytes (bit 0), as its kept pixels (bit 1), or both.
#include "platform/services/images/ImageDiskCache.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string url = "http://127.0.0.1:8080/media/looks/1.jpg";
    auto folder = fuzzing::scratchFolder() / "cache";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto bytes = fuzzing::textOf(data + 1, size - 1);
    auto path = services::ImageDiskCache(folder, 1 << 20).pathFor(url);
    if (data[0] & 1)
        fuzzing::writeFile(path, bytes);
    if (data[0] & 2)
        fuzzing::writeFile(path.string() + ".pixels", bytes);

    services::ImageDiskCache cache(folder, 1 << 20);
    auto image = cache.readImage(url);
    if (static_cast<uint64_t>(image.width()) * static_cast<uint64_t>(image.height()) >
        gfx::Image::maximumPixels)
        std::abort();
    cache.read(url);
    return 0;
}
