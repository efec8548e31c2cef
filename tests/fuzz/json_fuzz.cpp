// The JSON reader of replies and stored files: any bytes; what it reads, it writes back readably.
#include "platform/core/Value.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = core::Value::fromJSON(fuzzing::textOf(data, size));
    if (!value)
        return 0;
    auto written = value->toJSON();
    auto again = core::Value::fromJSON(written);
    if (!again || again->toJSON() != written)
        std::abort();
    return 0;
}
