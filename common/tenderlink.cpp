#include "common/tenderlink.h"

namespace tamo::common {

namespace {
int g_revision = 0;
}  // namespace

int currentRevisionNumber() { return g_revision; }
void setCurrentRevisionNumber(int revision) { g_revision = revision; }

}  // namespace tamo::common
