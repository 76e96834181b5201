#pragma once
// What a project made from nothing gets before its first use: the project
// navigator and the drawing registration of the CAD side run the steps the
// subsystems register here once the project's tables are set up.
#include <functional>
#include <string>

namespace tamo::data {

// A step answers false when it could not write what it sets up; it has said
// so itself.
using NewProjectStep = std::function<bool(const std::string& projectDir)>;
// Adds a step under its name; a second step of a name replaces the first.
void addNewProjectStep(const std::string& name, NewProjectStep step);
void removeNewProjectStep(const std::string& name);

// Runs every step, in the order they were added, on the current project
// (`projectDir`); false when one failed (the others still run).
bool SETUPNEWPROJECT(const std::string& projectDir);

}  // namespace tamo::data
