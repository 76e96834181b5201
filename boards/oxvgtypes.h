#pragma once
// Start-up wiring of the consumer classes of "OXV.INI" (the classes
// themselves are symbols/oxvgtypes.h).
#include "symbols/oxvgtypes.h"

namespace tamo::boards {

// The board subsystem names the classes as its own throughout.
using symbols::consumerClassesOf;
using symbols::OXLUMS;
using symbols::OXVGDEVICE;
using symbols::OXVGDEVICEPTR;
using symbols::OXVGDEVICES;
using symbols::OXVGTYPE;
using symbols::OXVGTYPEPTR;
using symbols::OXVGTYPES;
using symbols::OXVGTYPESPTR;

// Installs the classes of "OXV.INI" behind the board generation of the cable
// engine and the connected-load evaluation.
void installConsumerClasses();

}  // namespace tamo::boards
