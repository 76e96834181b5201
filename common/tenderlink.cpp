#include "common/tenderlink.h"

namespace tamo::common {

namespace {
TenderEngine* g_engine = nullptr;
int g_revision = 0;
}  // namespace

TenderEngine* tenderEngine() { return g_engine; }
void setTenderEngine(TenderEngine* engine) { g_engine = engine; }

int currentRevisionNumber() { return g_revision; }
void setCurrentRevisionNumber(int revision) { g_revision = revision; }

}  // namespace tamo::common
