/*
 * Builds the state all handlers share from the options: the demo content loads from demoFolder,
 * the reservation book reads the system clock through now, and each configured fault is added.
 */
#include "tools/stand-in/ServiceState.h"

namespace standin {

// Members initialise in declaration order, so demo is loaded before reservations keeps a reference
// to it.
ServiceState::ServiceState(StandInOptions givenOptions)
    : options(std::move(givenOptions)), demo(DemoContent::load(options.demoFolder)),
      tokens(options.tokenLifetime), reservations(demo, &ServiceState::now) {
    for (auto& fault : options.faults)
        faults.add(fault);
}

long long ServiceState::now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace standin
