// The start and exit routines' links to the subsystems that plug in later:
// the built-in ones and the switch to a test's.
#include "shell/startlinks.h"

#include <memory>
#include <string>

#include "data/oyrltc.h"
#include "data/stationid.h"
#include "data/tablechecks.h"
#include "objects/oxidocmanager.h"
#include "raceways/oxtrdbgen.h"

namespace tamo::shell {

namespace {

class BuiltinStartLinks : public StartLinks {
public:
    void createDocumentManager() override {
        doc_ = std::make_unique<objects::OXIDOCMANAGER>();
        objects::installDocManager(doc_.get());
    }
    void destroyDocumentManager() override {
        if (objects::docManager() == doc_.get()) objects::installDocManager(nullptr);
        doc_.reset();
    }
    void createLockManager() override {
        rltc_ = std::make_unique<data::OYRLTC>();
        data::setProgramRltc(rltc_.get());
    }
    void UNLOCKSTATION(bool atStart) override {
        if (rltc_) rltc_->UNLOCKSTATION(atStart);
    }
    void destroyLockManager() override {
        if (!rltc_) return;
        if (data::programRltc() == rltc_.get()) data::setProgramRltc(nullptr);
        rltc_.reset();
    }
    bool lockingActive() override { return rltc_ && rltc_->LINIT(); }
    bool GETSTATIONID(std::uintptr_t) override {
        std::string name;
        return data::GETSTATIONID(name);
    }
    // The exit routine destroys the program-wide fitting generator when one was created.
    void destroyFittingGenerator() override { raceways::DESTROYRWENGINEOBJECT(); }

private:
    std::unique_ptr<objects::OXIDOCMANAGER> doc_;
    std::unique_ptr<data::OYRLTC> rltc_;
};
BuiltinStartLinks g_defaultLinks;
StartLinks* g_startLinks = nullptr;

}  // namespace

StartLinks::~StartLinks() = default;
bool StartLinks::CAD_CHECKMAINDATABASES() { return data::CAD_CHECKMAINDATABASES(); }
StartLinks& startLinks() { return g_startLinks ? *g_startLinks : g_defaultLinks; }
void setStartLinks(StartLinks* links) { g_startLinks = links; }

}  // namespace tamo::shell
