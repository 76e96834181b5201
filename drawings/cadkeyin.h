#pragma once
// Key-ins to the CAD host over its "Dwrk"/"Keyin" DDE channel: opens a
// drawing there and runs commands in it.
#include <string>
#include <vector>

namespace tamo::drawings {

// With `useDde`, asks the CAD host to open `drawingWithoutExtension` (the
// program's drawing extension is added) and then sends each key-in in order.
// TRUE when the key-ins were sent; when the channel cannot be opened the user
// is told to start the command by hand.
bool V8DDE(const std::string& drawingWithoutExtension, bool useDde, const std::vector<std::string>& keyins);

}  // namespace tamo::drawings
