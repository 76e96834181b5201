#pragma once
// What a new project leaves to the user, said once when it is made: it has
// no installation methods (they are defined or taken over from another
// project), and a sub-board symbol needs its board designation before it is
// cabled.
#include <string>

namespace tamo::raceways {

// The box; always true (it writes nothing).
bool showNewProjectNotice(const std::string& projectDir);
void installNewProjectNotice();

}  // namespace tamo::raceways
