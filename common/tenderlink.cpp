/*
 * Keeps the current revision in four file-local variables, each with its own setter, so changing
 * the number leaves description, group type and take-off number as they were until they are set
 * too.
 */
#include "common/tenderlink.h"

namespace tamo::common {

namespace {
int g_revision = 0;
std::string g_revisionDescr;
int g_groupType = 0;
int g_takeOff = 0;
}  // namespace

int currentRevisionNumber() { return g_revision; }
void setCurrentRevisionNumber(int revision) { g_revision = revision; }
// Returns a reference to the stored text, so a later set changes what the holder sees.
const std::string& currentRevisionDescription() { return g_revisionDescr; }
void setCurrentRevisionDescription(const std::string& description) { g_revisionDescr = description; }
int currentRevisionGroupType() { return g_groupType; }
void setCurrentRevisionGroupType(int groupType) { g_groupType = groupType; }
int currentRevisionTakeOffNumber() { return g_takeOff; }
void setCurrentRevisionTakeOffNumber(int takeOffNumber) { g_takeOff = takeOffNumber; }

}  // namespace tamo::common
