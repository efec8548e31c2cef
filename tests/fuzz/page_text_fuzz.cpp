// What the web view shows of a page: title and text without markup.
#include "platform/services/web/PageText.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto page = services::PageText::extract(fuzzing::textOf(data, size));
    if (page.text.size() > services::PageText::maximumLength ||
        page.title.size() > services::PageText::maximumLength)
        std::abort();
    services::PageText::decodeEntities(fuzzing::textOf(data, size));
    return 0;
}
