// The layout loader over a layout file of any contents: views, or a LayoutError, never anything else.
#include "platform/ui/Layout.h"
#include "platform/ui/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceLog();
    fuzzing::prepareUi();
    ui::Resources::setFolder(fuzzing::scratchFolder());
    std::filesystem::create_directories(ui::Resources::layoutsFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeFile(ui::Layout::pathFor("Fuzzed"), fuzzing::textOf(data, size));
    try {
        ui::Layout::load("Fuzzed", nullptr);
    } catch (const ui::LayoutError&) {
    }
    return 0;
}
