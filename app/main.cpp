#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"

int main() {
    core::MainLoop::main().reset(core::MainLoop::ClockMode::Real);
    core::Log::line("brivane: the app shell is not built yet; nothing to show");
    return 0;
}
