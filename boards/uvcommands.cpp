// The distribution manager's list commands (new, copy, cut, paste, delete,
// the circuit numbers), "Automatische Beschriftung" and "Konfigurieren ...".
#include <algorithm>

#include <QDialog>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "boards/uv2cm.h"
#include "boards/uvman.h"
#include "boards/uvmanback.h"
#include "boards/uvmancfg.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

// Circuit numbers stay below this.
constexpr int kCmdNumberLimit = 9999;

}  // namespace

// ---- new, clipboard, delete ---------------------------------------------------------------------

void UVMANDIALOG::CMDNEW() {
    // INSREC pads the board OZ it is given, so copies of structOz_ go in here and into DATA2LV and
    // the member stays unpadded. An empty answer means nothing was inserted, and the list then
    // keeps its rows and selection. After a success the list is refilled from the table with the
    // new circuit selected by its OZ.
    const bool before = get<gui::Button>("CBINSERTBEFORE").isChecked();
    std::string structOz = structOz_;
    const std::string oz = uvdata_->INSREC(structOz, dataOz_, before);
    if (common::trimSpaces(oz).empty()) return;
    std::string padded = structOz_;
    uvdata_->DATA2LV(padded, get<app::OXLVHK>("LVDATA"), CircuitSelection(oz));
    SETCURRENTDATAOZ();
    DISPLAYDATA();
    MODECONTROLS();
}

void UVMANDIALOG::CMDCOPY() {
    if (!control("PBCOPY")->isEnabled()) return ERRORBEEP();
    // The images are taken with copy = true, which empties the cable manager link in them. The
    // table itself is not changed, so the list needs no refill.
    clipboard_ = uvdata_->GETCLIPBOARDDATA(uvdata_->GETOZSFROMLVITEMS(selected_), true);
    MODECONTROLS();
}

void UVMANDIALOG::CMDCUT() {
    if (!control("PBCUT")->isEnabled()) return ERRORBEEP();
    // The images must be read before CMDDEL removes the records. With copy = false they keep
    // STRKRNRI and OZI, so a circuit that is cut and pasted brings its link along.
    clipboard_ = uvdata_->GETCLIPBOARDDATA(uvdata_->GETOZSFROMLVITEMS(selected_), false);
    CMDDEL(true);
}

// Pasting runs in two steps: INSERTRECORDS renumbers the board to open a gap and answers the OZs
// of that gap, then PASTERECORDS appends the clipboard images under them. With three images pasted
// behind position 2, the new circuits get positions 3 to 5 and the old 3 becomes 6. An empty
// answer ends the command before a record is appended.
void UVMANDIALOG::CMDPASTE() {
    if (!control("PBPASTE")->isEnabled()) return ERRORBEEP();
    const bool before = get<gui::Button>("CBINSERTBEFORE").isChecked();
    std::string structOz = structOz_;
    const auto ozs = uvdata_->INSERTRECORDS(dataOz_, structOz, static_cast<int>(clipboard_.size()), before);
    if (ozs.empty()) return;
    uvdata_->PASTERECORDS(ozs, clipboard_);
    std::string padded = structOz_;
    uvdata_->DATA2LV(padded, get<app::OXLVHK>("LVDATA"), CircuitSelection(ozs.back()));
    SETCURRENTDATAOZ();
    DISPLAYDATA();
    MODECONTROLS();
}

void UVMANDIALOG::CMDDEL(bool noQuestion) {
    if (!control("PBDEL")->isEnabled()) return ERRORBEEP();
    if (!noQuestion && app::MBOX(app::handleOf(window()), "Wollen Sie diese Abgänge wirklich löschen ?", "Anfrage",
                                 gui::MB_YESNO | gui::MB_ICONQUESTION) != gui::IDYES)
        return;
    // The row before the first selected one is selected afterwards: with rows 4 and 5 deleted, 3
    // is remembered. Deleting from row 1 gives 0, which is raised to 1 below, and DATA2LV limits
    // the number to the rows that are left.
    const int remembered = selectedNos_.empty() ? 0 : selectedNos_.front() - 1;
    uvdata_->DELETERECORDS(uvdata_->GETOZSFROMLVITEMS(selected_));
    std::string padded = structOz_;
    auto& lv = get<app::OXLVHK>("LVDATA");
    uvdata_->DATA2LV(padded, lv, CircuitSelection(std::max(remembered, 1)));
    SETCURRENTDATAOZ();
    DISPLAYDATA();
    MODECONTROLS();
}

// ---- circuit numbers ----------------------------------------------------------------------------

// Writes each selected circuit's number and applies the dynamic link rule
// to it under its record lock, also when the number stays the same; `next`
// answers the number for the circuit at that place of the selection, or -1
// to leave it.
void UVMANDIALOG::renumberSelected(const std::function<int(int index, int number)>& next) {
    auto& lv = get<app::OXLVHK>("LVDATA");
    app::OXDBSERVER* db = uvdata_->_XODB();
    // The index i serves both ozs and selectedNos_, so the two have to list the selection in the
    // same order.
    const auto ozs = uvdata_->GETOZSFROMLVITEMS(selected_);
    for (std::size_t i = 0; i < ozs.size(); ++i) {
        // SEEKOZ leaves the table on the circuit. Reading the number, writing it and REFRESHLVITEM
        // below all work on that current record, not on an OZ.
        if (!uvdata_->SEEKOZ(ozs[i])) continue;
        const int number = static_cast<int>(db->getNumber("STRKRNR"));
        const int wanted = next(static_cast<int>(i), number);
        // A refused lock leaves out the write and the link rule for this circuit, and the loop
        // goes on with the next one.
        if (wanted >= 0 && db->LOCKREC({}, false)) {
            if (!(db->putNumber("STRKRNR", wanted) && db->commit())) {
                db->unlock();
                // The circuits after it keep their numbers: the list shows what is stored.
                app::NOTSAVED(app::handleOf(window()), circuitRecordText(*db, ozs[i]));
                if (i < selectedNos_.size()) uvdata_->REFRESHLVITEM(lv, selectedNos_[i]);
                break;
            }
            // The rule may give the number again from the linked busbar.
            DYNAMICLINK();
            db->unlock();
        }
        if (i < selectedNos_.size()) uvdata_->REFRESHLVITEM(lv, selectedNos_[i]);
    }
    DISPLAYDATA();
}

void UVMANDIALOG::PBSTRKRPLUS() {
    // The limit itself is not reached: 9997 becomes 9998, and 9998 is left as it is.
    renumberSelected([](int, int n) { return n + 1 < kCmdNumberLimit ? n + 1 : -1; });
}

void UVMANDIALOG::PBSTRKRMINUS() {
    // Zero is the lowest number: 1 becomes 0, and 0 is left as it is.
    renumberSelected([](int, int n) { return n - 1 >= 0 ? n - 1 : -1; });
}

void UVMANDIALOG::PBSTRKRSORT() {
    int first = 0;
    // The first selected circuit keeps its number, and the others count on from it by their place
    // in the selection, whatever they held before: 5, 9, 2 becomes 5, 6, 7. The start is captured
    // by reference because the later calls need what the call for index 0 stored.
    renumberSelected([&first](int index, int n) {
        if (index == 0) {
            first = n;
            return -1;
        }
        const int wanted = first + index;
        return wanted < kCmdNumberLimit ? wanted : -1;
    });
}

// ---- automatic labelling ------------------------------------------------------------------------

int UVMANDIALOG::AUTOATTGETLEITER() {
    // 1012 is asked first, so 5 wins where both attributes are found. 0 is the answer for neither,
    // and also when attribs_ is null.
    if (attribs_ && attribs_->SEEKATTRIB(1012)) return 5;
    if (attribs_ && attribs_->SEEKATTRIB(1013)) return 4;
    return 0;
}

bool UVMANDIALOG::INVOKEAUTOMETHOD(OXAUTOATTMETHOD* method) {
    // A method the schematic data does not offer here has nothing to do.
    if (!method) return true;
    // False ends the run in PBAUTO, here or when INVOKE fails. A method without _XLINVOKE is
    // passed over and counts as done.
    if (method->_XSIRC != 0) return false;
    if (method->_XLINVOKE) {
        if (!method->INVOKE()) return false;
        if (attPage_) attPage_->REFRESHLV();
    }
    return true;
}

void UVMANDIALOG::PBAUTO() {
    const std::string shortcut = structItem_ ? structItem_->_XCSHORTCUT : std::string();
    const std::pair<const char*, std::string> seeds[] = {
        {"1000", get<gui::Edit>("SLESTRKRNR").text()}, {"1080", shortcut}, {"1081", shortcut}, {"1082", shortcut}};
    // The four seeds go into the definitions as well as the values before the first method runs.
    // Without a structure item the three shortcut tags get an empty text.
    for (const auto& [tag, value] : seeds) {
        OXATTRIB a(tag, value);
        if (attdefs_) attdefs_->SETATTDEF(a);
        if (attvals_) attvals_->STOREATTRIB(a);
    }
    for (const char* name : {"OXAUTOATTMETHODDEFAULTS", "OXAUTOATTMETHODLEISTUNG", "OXAUTOATTMETHODKLEMMEN",
                             "OXAUTOATTMETHODBMKZ", "OXAUTOATTMETHODLQINTERN"}) {
        auto method = schematicData().makeAutoAttMethod(name, *this);
        // The order of the names is the order of execution; after the first false the remaining
        // methods are not even made.
        if (!INVOKEAUTOMETHOD(method.get())) return;
    }
}

void UVMANDIALOG::PBCFG() {
    UVMANCFGDIALOG dlg(*this, false);
    dlg.SHOW();
}

// ---- transfer to the cable manager --------------------------------------------------------------

void UVMANDIALOG::PBBACK() {
    if (!PBGEN()) return;
    UV2CM engine(*uvdata_);
    if (engine._XSIRC == -1) return;
    const auto* mask = system_ ? system_->_XOOZMASK.get() : nullptr;
    // The transfer covers the whole level-1 board, even when the current structure item lies below
    // it. Without a mask structOz_ is used as it stands.
    const std::string board = mask ? mask->GETTITELOZPARTS(structOz_, 1, 1) : structOz_;
    if (!engine.GETRECS(this, board)) return;
    if (engine._XARECS.empty()) {
        ERRMSG("Aktuelle Verteilung enthält keine Abgänge.");
        return;
    }
    {
        // The engine is declared outside this block because the dialog works on it and must end
        // first.
        UVMANBACKDIALOG dlg(window(), false, engine);
        dlg.SHOW();
    }
}

// ---- registration -------------------------------------------------------------------------------

void installWindowCommands() {
    // The lambdas capture nothing and get the dialog with the call, so registering needs no open
    // window. Control and method names differ in places: PBAUTOATT runs PBAUTO, and PBCM runs
    // PBBACK.
    UVMANDIALOG::setCommand("PBNEW", [](UVMANDIALOG& w) { w.CMDNEW(); });
    UVMANDIALOG::setCommand("PBCOPY", [](UVMANDIALOG& w) { w.CMDCOPY(); });
    UVMANDIALOG::setCommand("PBCUT", [](UVMANDIALOG& w) { w.CMDCUT(); });
    UVMANDIALOG::setCommand("PBPASTE", [](UVMANDIALOG& w) { w.CMDPASTE(); });
    UVMANDIALOG::setCommand("PBDEL", [](UVMANDIALOG& w) { w.CMDDEL(false); });
    UVMANDIALOG::setCommand("PBSTRKRPLUS", [](UVMANDIALOG& w) { w.PBSTRKRPLUS(); });
    UVMANDIALOG::setCommand("PBSTRKRMINUS", [](UVMANDIALOG& w) { w.PBSTRKRMINUS(); });
    UVMANDIALOG::setCommand("PBSTRKRSORT", [](UVMANDIALOG& w) { w.PBSTRKRSORT(); });
    UVMANDIALOG::setCommand("PBAUTOATT", [](UVMANDIALOG& w) { w.PBAUTO(); });
    UVMANDIALOG::setCommand("PBCONFIG", [](UVMANDIALOG& w) { w.PBCFG(); });
    UVMANDIALOG::setCommand("PBCM", [](UVMANDIALOG& w) { w.PBBACK(); });
    UVMANDIALOG::setCommand("PBCOPYPROJECT", [](UVMANDIALOG& w) { w.PBCOPYPROJECT(); });
    UVMANDIALOG::setCommand("PBSTRUCT", [](UVMANDIALOG& w) { w.PBSTRUCT(); });
}

}  // namespace tamo::boards
