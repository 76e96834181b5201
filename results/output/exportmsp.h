#pragma once
// Hand-off of one task with its duration to the project planner: the task's
// data go into [KXMSP] of "KX.INI", the project's copy of the planner's
// template "KXPROJECT.MPP" is opened in the planner and its macro "KXP"
// takes the task over.
#include <string>

namespace tamo::results {

// The name the planner's automation object is created by.
inline constexpr const char* kProjectPlanner = "MSProject.Application.8";

// The duration as [KXMSP] keeps it: two decimals, a decimal comma (12.5
// gives "12,50").
std::string mspDurationText(double duration);

// TRUE when the planner was reached and given the task; FALSE, with nothing
// written, when its object cannot be created, and FALSE before the planner
// is asked when "KX.INI" does not take the values (its macro would take
// over the previous task).
bool EXPORTMSP(const std::string& task, double duration, const std::string& notes);

}  // namespace tamo::results
