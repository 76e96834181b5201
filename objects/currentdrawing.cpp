// The exchange list against the current drawing: storing objects in the
// current drawing's database and refreshing them before they go back to the
// CAD side.
#include "app/values/appvalues.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "objects/oxidocmanager.h"

namespace tamo::objects {

void OXIDOCMANAGER::beginRefresh() {
    transitions_.reset();
    transitionsLoaded_ = false;
    GETESOBS();
}

void OXIDOCMANAGER::refreshForCad(OXIOBJECT& object, const std::vector<std::string>& userTags) {
    const std::string link = object.GETPROPVALUE(OXI::KPROPCMLINK);
    if (!common::trimSpaces(link).empty()) {
        if (!transitionsLoaded_) {
            classification::OYOSYSTEMS systems(docManLinks().masterDataDirectory() + "/OXI.INI");
            if (auto system = systems.GETOSYSTEMBYINDEX(4))
                transitions_ = std::make_unique<classification::OYOBS>(app::currentProjectDirectory() + "/CMLINKS.DBF",
                                                                       system);
            transitionsLoaded_ = true;
        }
        std::string designation;
        if (transitions_ && transitions_->SEEKOB(link)) designation = transitions_->GETDISPLAYSTRING(link);
        object.SETPROPVALUE(OXI::KPROPCMUV, designation);
    }
    object.UPDATEATTRIBUTES(buildingTree_.get(), nullptr, userTags);
}

bool OXIDOCMANAGER::saveObject(OXIOBJECT& object) { return _XODOC && _XODOC->SAVEOBJECTFAST(object); }

bool OXIDOCMANAGER::clearDrawing() { return _XODOC && _XODOC->DELETEALLSYMRECS(); }

OXIOBJECT& OXIOBJECT::SAVE2DB() {
    // The object answers itself, as callers chain it; who needs to know
    // whether it was stored saves through the document (SAVEOBJECT).
    if (auto* dm = docManager(); dm && dm->_XODOC) (void)dm->_XODOC->SAVEOBJECT(*this);
    return *this;
}

}  // namespace tamo::objects
