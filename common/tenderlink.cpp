#include "common/tenderlink.h"

namespace tamo::common {

namespace {
int g_revision = 0;
std::string g_revisionDescr;
}  // namespace

int currentRevisionNumber() { return g_revision; }
void setCurrentRevisionNumber(int revision) { g_revision = revision; }
const std::string& currentRevisionDescription() { return g_revisionDescr; }
void setCurrentRevisionDescription(const std::string& description) { g_revisionDescr = description; }

}  // namespace tamo::common
