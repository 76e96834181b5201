#pragma once
// The drawing groups the drawing manager's settings name ("IN_GROUP" and the
// others of the drawing-group system): a new project gets them, so that a
// drawing registered there is listed in its group.
#include <string>

namespace tamo::drawings {

// Adds each group the settings name that the project's group tree lacks,
// named in the project's data language; false (told) when the tree cannot
// be written.
bool createDefaultDrawingGroups(const std::string& projectDir);
// Registers it as a step of the new-project set-up.
void installDefaultDrawingGroups();

}  // namespace tamo::drawings
