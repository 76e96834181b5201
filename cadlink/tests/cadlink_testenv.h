#pragma once
// What the CAD-link tests share: a pair of fresh connections to the test's
// private bus, one for the program and one for the CAD side.
#include <string>

#include "platform/automation/bus.h"
#include "platform/automation/privatebus.h"

namespace cadlink_test {

// Connects as "<prefix>program<n>" and "<prefix>cad<n>", n counting the calls.
inline void connectPair(const tamo::automation::PrivateBus& bus, const std::string& prefix,
                        tamo::automation::Bus& program, tamo::automation::Bus& cad) {
    static int n = 0;
    ++n;
    program = tamo::automation::Bus::connect(bus.address(), prefix + "program" + std::to_string(n));
    cad = tamo::automation::Bus::connect(bus.address(), prefix + "cad" + std::to_string(n));
}

}  // namespace cadlink_test
