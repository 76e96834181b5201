#pragma once
// What a project made from nothing gets before its first use: the project
// navigator, the drawing registration and the project switch of the CAD side
// give it the current data version and run the steps the subsystems register
// here once the project's tables are set up.
#include <functional>
#include <string>

namespace tamo::data {

// A step answers false when it could not write what it sets up; it has said
// so itself.
using NewProjectStep = std::function<bool(const std::string& projectDir)>;
// Adds a step under its name; a second step of a name replaces the first.
void addNewProjectStep(const std::string& name, NewProjectStep step);
void removeNewProjectStep(const std::string& name);

// Records the data version "4.3" in the project and runs every step, in the
// order they were added, on the current project (`projectDir`); false when
// one of them failed (the others still run).
bool SETUPNEWPROJECT(const std::string& projectDir);

}  // namespace tamo::data
