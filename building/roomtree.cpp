/*
 * Holds the building tree and the drawing's settings for the room dialogs and answers where an
 * item belongs. open() must succeed before the tree is used: it reads the link and zone root that
 * the prefix tests compare with. The tree is either borrowed from the document manager or, after
 * reload(), an own copy of the project's table; tree_ points to whichever is in use.
 */
#include "building/roomtree.h"

#include <QDialog>

#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "classification/obsviews.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"

namespace tamo::building {

RoomTree::RoomTree() = default;
RoomTree::~RoomTree() = default;

bool RoomTree::open(app::_OXBASEDIALOG& dlg, bool whole) {
    auto* dm = objects::docManager();
    if (dm && dm->_XODOC) settings = dm->_XODOC->GETSETTINGSOBJECT(true, dlg.window());
    if (!settings) {
        // The box is shown only when there is no document; otherwise the settings lookup has
        // already told the user.
        if (!dm || !dm->_XODOC)
            app::MBOX(app::handleOf(dlg.window()),
                      "Kann CAD-Voreinstellungen nicht finden.\r\n"
                      "Bitte Datenbank reorganiseren oder Voreinstellungen überprüfen.",
                      "Info", gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
        return false;
    }
    link = common::trimSpaces(settings->GETPROPVALUE(objects::OXI::KPROPSETTINGSOB3LINKOZ));
    // Stored as number text: "0" is off, any other number is on.
    roomAuto = num::val(settings->GETPROPVALUE(objects::OXI::KPROPSETTINGSOB3AUTO)) != 0;
    refetch(whole);
    if (!tree_) return false;
    zoneRoot = tree_->_XOOSYSTEM ? common::trimSpaces(tree_->_XOOSYSTEM->GETAPPDATA("ZONE_OZ")) : std::string();
    tree_->UPDATEZONELEVELS(link);
    return true;
}

void RoomTree::refetch(bool whole) {
    auto* dm = objects::docManager();
    // The own copy goes first, so tree_ must be set again at once; it becomes null without a
    // document manager, which open() checks.
    own_.reset();
    tree_ = dm ? dm->GETESOBS(whole) : nullptr;
}

void RoomTree::reload() {
    auto system = tree_ ? tree_->_XOOSYSTEM : nullptr;
    // Pointers to items and references to the former tree must not be used after this, as an
    // earlier own copy is destroyed here.
    own_ = std::make_unique<classification::OYOBS>(app::currentProjectDirectory() + "/OXOBS.DBF", system);
    tree_ = own_.get();
}

void RoomTree::fill(app::OYTREEVIEW& tv, const classification::OYOBPTR& select) {
    classification::SETUPTV(*tree_, tv);
    classification::OBS2TV(*tree_, tv, select ? classification::TvSelection(select) : classification::TvSelection(0));
    if (!link.empty() && tv.hasItem(link)) {
        tv.expand(link);
        // A selection asked for by the caller has precedence over the link's item.
        if (!select) tv.selectItem(link);
    }
    // The selected entry shows, however deep it lies.
    if (const std::string shown = tv.selectedItem(); !shown.empty()) tv.ensureVisible(shown);
}

classification::OYOBPTR RoomTree::itemOf(const app::OYTREEVIEW& tv) const {
    const std::string key = tv.selectedItem();
    if (key.empty() || key == classification::kNoItemKey || !tree_) return nullptr;
    return tree_->SEEKOB(key);
}

// An empty link or root takes every item.
bool RoomTree::inBuilding(const std::string& oz) const { return oz.compare(0, link.size(), link) == 0; }
// A plain character prefix: with the root "02", "0203" is inside, while "0" and an empty OZ are
// not.
bool RoomTree::inZones(const std::string& oz) const { return oz.compare(0, zoneRoot.size(), zoneRoot) == 0; }

int RoomTree::classOf(const std::string& oz) const {
    auto system = tree_ ? tree_->_XOOSYSTEM : nullptr;
    if (!system || oz.empty()) return 0;
    // The probe is a temporary item that only finds the level, so the OZ need not exist in the
    // tree.
    classification::OYOB probe(system, system->_XCOZ + oz);
    if (!probe._XOLEVEL) return 0;
    return probe._XOLEVEL->GETCLASSID(system->_XOOZMASK->GETTITELOZPARTS(oz, 1, 1));
}

int RoomTree::childClassOf(const std::string& oz) const {
    auto system = tree_ ? tree_->_XOOSYSTEM : nullptr;
    std::string child;
    // Builds the first child's OZ in external form, "2.3" becoming "2.3.1", and converts it back.
    // Without a mask the child stays empty and classOf gives 0.
    if (system && system->_XOOZMASK)
        child = system->_XOOZMASK->TITELOZEXTERN2INTERN(system->_XOOZMASK->TITELOZINTERN2EXTERN(oz) + ".1");
    return classOf(child);
}

bool RoomTree::isRoom(const classification::OYOB& item) const {
    return inBuilding(item._XCOZ) && classOf(item._XCOZ) == classification::OYOSYSTEM::KCLASSIDECIROOM;
}

bool RoomTree::isZone(const classification::OYOB& item) const {
    return inZones(item._XCOZ) && classOf(item._XCOZ) == classification::OYOSYSTEM::KCLASSIDECIAREA;
}

std::optional<app::DialogOutcome> RoomTree::explore(QWidget* owner, const classification::OYOBPTR& start) {
    // Cleared so that PBSTRUCT's PROCESSNOTIFICATIONS afterwards handles only what this explorer
    // run changed.
    tree_->CLEARNOTIFICATIONS();
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->tree = tree_;
    request->start = start;
    return app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(owner), {Value(request)});
}

}  // namespace tamo::building
