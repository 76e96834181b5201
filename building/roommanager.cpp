/*
 * Runs a dialog with a tree of rooms and zones, whose selected item can get its outline and texts
 * from the CAD side. A button handler takes current_ from the tree view and starts a CAD job; the
 * job's callback fetches the answer, and those that change data do so only on the status JOB.
 * Items are edited in place in the shared tree, then shown in the view and written to the table.
 * Editing the structure refetches the tree, after which current_ must be taken anew.
 */
#include "building/roommanager.h"

#include "app/ui/laterdialog.h"

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/exchangefile.h"
#include "building/roomlabeldialog.h"
#include "cadlink/dispatchtable.h"
#include "classification/obsviews.h"
#include "classification/osystemlater.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "objects/dialogs/itemeditor.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/oxregiondata.h"
#include "objects/uda.h"
#include "objects/udaset.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

#include <QDialog>

namespace tamo::building {

namespace {

constexpr int kRoomManagerCloseTimer = 1;

// Data that is not text reads as empty, which MODECONTROLS takes as no outline to show or delete.
std::string roomManagerData(const classification::OYOB& item) {
    return item._XUDATA.isText() ? item._XUDATA.text() : std::string();
}

}  // namespace

BMDIALOG::BMDIALOG(QWidget* owner, bool calledByCad) : OB3MANWIN(owner, calledByCad) {
    setClassName("BMDIALOG");
    adopt<app::OYTREEVIEW>("TVOBS");
    adopt<app::OXLV>("LVATTS");
    on("TVOBS", gui::Event::SelectionChanged, [this] { TREEVIEWSELECTIONCHANGED(); });
    on("PBSTRUCT", gui::Event::Clicked, [this] { PBSTRUCT(); });
    on("PBCLOSE", gui::Event::Clicked, [this] { PBCLOSE(); });
    on("PBCADREGION", gui::Event::Clicked, [this] { PBCADREGION(); });
    on("PBVIS", gui::Event::Clicked, [this] { PBVIS(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBLABEL1", gui::Event::Clicked, [this] { PBLABEL1(); });
    on("PBLABEL2", gui::Event::Clicked, [this] { PBLABEL2(); });
    on("PBPOLY", gui::Event::Clicked, [this] { PBPOLY(); });
    // Ends the setup early: the failure is left in _XSIRC, and definitions_, sets_ and
    // roomAttributes_ stay unset.
    if (!openTree()) {
        _XSIRC = -1;
        return;
    }
    if (auto system = rooms_.tree()._XOOSYSTEM) {
        setOwnCaption(true);
        setCaption(system->_XCDESCR);
    }
    rooms_.fill(tv());
    definitions_ = std::make_unique<objects::ASHRAEUDAS>();
    // The sets refer to the definitions, so these must be built first and stay in place;
    // DISPLAYZONEDETAILS relies on the shared values.
    sets_ = std::make_unique<objects::UDASETS>(*definitions_, definitions_->_XCINIFILE);
    // Without this set roomAttributes_ stays null, and the attribute list is kept empty and
    // disabled.
    if (auto set = sets_->GETSETBYNAME(definitions_->_XCSETROOM)) roomAttributes_ = set->_XOUDAS;
    if (roomAttributes_) roomAttributes_->SETUPLV(get<app::OXLV>("LVATTS"), true);
    MODECONTROLS();
    SETTOOLTIPS();
}

BMDIALOG::~BMDIALOG() = default;

bool BMDIALOG::openTree() {
    auto* dm = objects::docManager();
    // Compared after opening: an unchanged count means that the tree was not read now but kept
    // from earlier.
    const int loads = dm ? dm->buildCounts().buildingTree : 0;
    // Cleared so that a failure found below can only come from this opening.
    fs::clearWriteFailure();
    bool opened = rooms_.open(*this);
    // A tree an earlier step failed to read is read anew, so that the box
    // says why now.
    if (opened && dm && rooms_.tree()._XSIRC != 0 && dm->buildCounts().buildingTree == loads) {
        // Dropping the kept tree forces a new read, and clearing again ties the recorded reason to
        // this second try.
        dm->RESETESOBS();
        fs::clearWriteFailure();
        opened = rooms_.open(*this);
    }
    if (!opened) return false;
    // A table missing or held elsewhere the opener has asked about already.
    const auto failure = fs::lastWriteFailure();
    if (rooms_.tree()._XSIRC == 0 || !failure) return true;
    // Its index could not be built (a full disk, an I/O error): never an
    // empty tree as if the building had no rooms. The failed tree is not
    // kept, so that the next opening reads the table again.
    if (dm) dm->RESETESOBS();
    return app::FILENOTCREATED(app::handleOf(window()), failure->file);
}

app::OYTREEVIEW& BMDIALOG::tv() { return get<app::OYTREEVIEW>("TVOBS"); }

bool BMDIALOG::SETCURRENTOB() {
    // Also clears current_ when nothing is selected; the callbacks test for that before they
    // change anything.
    current_ = rooms_.itemOf(tv());
    return current_ != nullptr;
}

void BMDIALOG::SETTOOLTIPS() {
    common::SETTOOLTIP(*control("PBCADREGION"), app::_T("Raumpolygon in CAD Punkt punktweise erfassen"));
    common::SETTOOLTIP(*control("PBSTRUCT"), app::_T("Gebäudestruktur anlegen, editieren"));
    common::SETTOOLTIP(*control("PBVIS"), app::_T("Raumpolygon in CAD anzeigen"));
    common::SETTOOLTIP(*control("PBDEL"), app::_T("Raumpolygon für selektierten Raum löschen"));
    common::SETTOOLTIP(*control("PBCLOSE"), app::_T("Dialog schliessen"));
}

void BMDIALOG::MODECONTROLS() {
    const auto enable = [this](std::initializer_list<const char*> names, bool on) {
        for (const char* n : names) control(n)->setEnabled(on);
    };
    if (!SETCURRENTOB()) {
        enable({"PBLABEL1", "PBLABEL2"}, false);
        return;
    }
    enable({"PBLABEL1", "PBLABEL2", "PBPOLY"}, true);
    const bool inBuilding = rooms_.inBuilding(current_->_XCOZ);
    const bool inZones = rooms_.inZones(current_->_XCOZ);
    const bool room = rooms_.isRoom(*current_);
    const bool zone = !room && rooms_.isZone(*current_);
    // Two conditions must hold: the item lies under the building or the zones, and it is a room or
    // a zone. If either fails, the buttons enabled above are disabled again.
    if ((!inBuilding && !inZones) || (!room && !zone)) {
        enable({"PBVIS", "PBCADREGION", "PBDEL", "PBPOLY", "PBLABEL1", "PBLABEL2"}, false);
    } else {
        const bool hasData = !roomManagerData(*current_).empty();
        // Showing and deleting need existing data, capturing an outline does not; these three
        // buttons also need roomAuto.
        enable({"PBVIS", "PBDEL"}, hasData && rooms_.roomAuto);
        enable({"PBCADREGION"}, rooms_.roomAuto);
    }
    DISPLAYZONEDETAILS(room || zone, zone);
}

void BMDIALOG::DISPLAYZONEDETAILS(bool show, bool) {
    auto& lv = get<app::OXLV>("LVATTS");
    if (!show || !current_ || !roomAttributes_) {
        lv.deleteAll();
        lv.setEnabled(false);
        return;
    }
    lv.setEnabled(true);
    objects::OXREGIONDATA region(roomManagerData(*current_));
    // A local carrier for the stored attributes, so filling the list changes nothing in the item.
    objects::OXIOBJECT carrier;
    carrier.READFROMOBJECTDATA(region.GETUDA());
    // The set shares the definitions: reading them fills the set's values.
    definitions_->READFROMOBJECT(carrier, true);
    roomAttributes_->DATA2LV(lv);
}

void BMDIALOG::TREEVIEWSELECTIONCHANGED() { MODECONTROLS(); }

// ---------------------------------------------------------------- outline jobs

void BMDIALOG::PBCADREGION() {
    if (SETCURRENTOB()) STARTCADJOB([this] { REGIONCALLBACK(); }, "", "GETREGION", {});
}

void BMDIALOG::PBPOLY() {
    if (SETCURRENTOB()) STARTCADJOB([this] { REGIONCALLBACK(); }, "", "GETPOLY", {});
}

void BMDIALOG::REGIONCALLBACK() {
    // Set before any early return, so the answer is CANCEL whichever way the callback ends.
    setStatusToSend("CANCEL");
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || !current_) return;
    objects::OXREGIONDATA region(roomManagerData(*current_));
    // Works on a record made from the item's present data, so that only the outline is exchanged.
    region.SETREGION(receivedParameters());
    current_->_XUDATA = Value(region._XCDATA);
    classification::UPDATEOBINTV(rooms_.tree(), current_, tv(), current_->_XCOZ);
    storeCurrent();
    MODECONTROLS();
}

// The current item written back; a write the table refuses is said, with
// the table and the reason, not taken as stored.
void BMDIALOG::storeCurrent() {
    if (!rooms_.tree().SAVEOB2DB(*current_)) app::NOTSAVED(app::handleOf(window()), rooms_.tree()._XCTABLEFILE);
}

void BMDIALOG::PBVIS() {
    if (!SETCURRENTOB()) return;
    // The item's number and description come first; the outline follows from the third parameter
    // on, without blank lines.
    std::vector<std::string> params = {current_->_XCOZ, current_->_XCDESCR};
    for (auto& line : cp::splitLines(objects::OXREGIONDATA(roomManagerData(*current_)).GETREGION()))
        if (!line.empty()) params.push_back(line);
    STARTCADJOB([this] { VISCALLBACK(); }, "", "VISREGION", params);
}

void BMDIALOG::VISCALLBACK() {
    setStatusToSend("CANCEL");
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() == "KILL") {
        // The dialog closes one second later from the timer, not inside the callback. The flag
        // lets CLEANUP stop a timer still pending.
        closeTimer_ = true;
        setTimer(kRoomManagerCloseTimer, 1000);
    }
}

void BMDIALOG::timer(int id) {
    if (id != kRoomManagerCloseTimer) return;
    killTimer(kRoomManagerCloseTimer);
    closeTimer_ = false;
    TIMER();
}

void BMDIALOG::TIMER() { PBCLOSE(); }

void BMDIALOG::CLEANUP() {
    OB3MANWIN::CLEANUP();
    if (closeTimer_) {
        killTimer(kRoomManagerCloseTimer);
        closeTimer_ = false;
    }
}

void BMDIALOG::PBCLOSE() {
    setStatusToSend("TERMINATE");
    setResultsToSend({});
    ENDDIALOG(0);
}

void BMDIALOG::PBDEL() {
    if (!SETCURRENTOB()) return;
    // No is the default button, so pressing Enter at once deletes nothing.
    if (app::MBOX(app::handleOf(window()), "Wollen Sie die Abmessungen dieses Raumes wirklich löschen ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        return;
    objects::OXREGIONDATA region(roomManagerData(*current_));
    region.DELETEREGION();
    // Kept for the case that the save fails: the item then gets its old data back, and the view,
    // updated only after success, still agrees with it.
    const Value before = current_->_XUDATA;
    current_->_XUDATA = Value(region._XCDATA);
    if (!rooms_.tree().SAVE2DB()) {
        current_->_XUDATA = before;
        app::NOTSAVED(app::handleOf(window()), rooms_.tree()._XCTABLEFILE);
        return;
    }
    classification::UPDATEOBINTV(rooms_.tree(), current_, tv(), current_->_XCOZ);
    MODECONTROLS();
}

// ---------------------------------------------------------------- texts from CAD

void BMDIALOG::PBLABEL1() {
    if (SETCURRENTOB()) STARTCADJOB([this] { PBLABEL1CALLBACK(); }, "", "GETLABEL", {});
}

void BMDIALOG::PBLABEL2() {
    if (SETCURRENTOB()) STARTCADJOB([this] { PBLABEL2CALLBACK(); }, "", "GETLABEL", {});
}

void BMDIALOG::PBLABEL1CALLBACK() { labelCallback(false); }
void BMDIALOG::PBLABEL2CALLBACK() { labelCallback(true); }

std::string BMDIALOG::GETLABELVALUE(const std::vector<std::string>& lines) {
    // One line needs no choice. Otherwise the dialog decides, and a cancelled dialog gives an
    // empty text, which labelCallback takes as no change.
    if (lines.size() == 1) return lines.front();
    OB3MANMTEXTDIALOG dlg(window(), false, lines);
    dlg.SHOW();
    return dlg._XSIRC == 0 ? dlg._XCTEXT : std::string();
}

void BMDIALOG::labelCallback(bool shortText) {
    setStatusToSend("CANCEL");
    setResultsToSend({});
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || !current_) return;
    const std::string value = GETLABELVALUE(receivedParameters());
    // An empty label changes nothing, the designation macro included: the
    // next whole-tree save would otherwise store a loss the user never made.
    if (value.empty()) return;
    std::string& target = shortText ? current_->_XCSHORTCUT : current_->_XCDESCR;
    std::string text = value;
    // An empty target is filled without asking. With Office stored and 12 picked, Yes gives 12 and
    // No gives "Office 12".
    if (!target.empty() &&
        app::MBOX(app::handleOf(window()), "Bestehenden Text überschreiben ?", "Anfrage",
                  gui::MB_YESNO | gui::MB_DEFBUTTON2 | gui::MB_ICONQUESTION | gui::MB_TASKMODAL) != gui::IDYES)
        text = target + " " + value;
    // Cleared only here, past the returns that leave the item as it was.
    current_->_XCMACRO.clear();
    if (shortText)
        current_->_XCSHORTCUT = text;
    else
        current_->CDESCR(text);
    current_->BUILDDISPLAYSTRING();
    classification::UPDATEOBINTV(rooms_.tree(), current_, tv(), current_->_XCOZ);
    storeCurrent();
}

// ---------------------------------------------------------------- structure

void BMDIALOG::PBSTRUCT() {
    // Older notifications are dropped, so that the processing after the dialog does not handle
    // them.
    rooms_.tree().CLEARNOTIFICATIONS();
    rooms_.refetch(true);
    auto& whole = rooms_.tree();
    auto request = std::make_shared<classification::OSYSTEMREQUEST>();
    request->tree = &whole;
    // The tree was just refetched, so the item is looked up by its number instead of passing
    // current_, which may belong to the former tree.
    request->start = current_ ? whole.SEEKOB(current_->_XCOZ) : nullptr;
    request->exportImport = true;
    request->buildingType = true;
    request->prepare = [](classification::OSYSTEMDIALOG& explorer) { objects::REGISTERBMUDADIALOGS(explorer); };
    const auto outcome = app::showLaterDialog("OSYSTEMDIALOG", app::handleOf(window()), {Value(request)});
    // Runs before the outcome is tested, so that a cancelled dialog also undoes the refetch above.
    // The reference whole must not be used after this.
    rooms_.refetch(false);
    if (!outcome || outcome->status != 0) return;
    rooms_.tree().PROCESSNOTIFICATIONS();
    classification::OYOBPTR select;
    // Without a usable OZ result select stays null, and the tree view is filled with no item to
    // select.
    if (auto it = outcome->results.find("OZ"); it != outcome->results.end() && it->second.isText())
        select = rooms_.tree().SEEKOB(it->second.text());
    rooms_.fill(tv(), select);
    // Takes current_ anew from the refilled view.
    MODECONTROLS();
}

// ---------------------------------------------------------------- registration

void installRoomManager() {
    cadlink::registerDialogClass("BMDIALOG", [](const std::optional<Value>&) {
        return std::unique_ptr<app::_OXBASEDIALOG>(std::make_unique<BMDIALOG>(nullptr, true));
    });
}

void uninstallRoomManager() { cadlink::unregisterDialogClass("BMDIALOG"); }

}  // namespace tamo::building
