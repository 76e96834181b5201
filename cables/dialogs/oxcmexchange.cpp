// The main page's exchange commands of the cable manager window: copying
// the cables of another item, the power-calculation export and import, the
// AMTECH export or the EDSA wire sizing, the panel schedule and the panel
// package export and import. The writers, the panel model and the package
// come through the dialog links; the choosers and the panel window through
// the later-dialog registry.
#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"

#include "app/ui/mbox.h"
#include "app/ui/oytreeview.h"
#include "app/values/oysetup.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/exchange/cmcsvdialog.h"
#include "cables/obfilter.h"
#include "cables/oxcm.h"
#include "classification/osystempick.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

constexpr const char* kExchangeJobTitle = "OXCMDIALOG";

int infoBox() { return gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL; }

// The row is read before DISPLAYC runs, because it is evaluated as that call's argument. The
// refilled list can then start from the row the user was on.
int lvcCurrentRow(OXCMDIALOG& w) { return w.page().get<gui::ListView>("LVC").currentItemNo(); }

// The later dialog's outcome; nothing when it is not available.
std::optional<app::DialogOutcome> exchangeDialog(OXCMDIALOG& w, const std::string& name,
                                                 const std::vector<Value>& args) {
    // Nothing and an outcome with a non-zero status are different answers. Most callers here end
    // on both alike, but PBPANEL reads status -1 as an open cable end.
    return app::showLaterDialog(name, app::handleOf(w.window()), args);
}

}  // namespace

// Cuts the current item's OZ to its first title level with the system's mask and looks that up in
// the structure. Null comes back without an item, structure, system or mask. PBPANEL and PBEXPORT
// stop on null, PXIOUT skips reading the board, and PBIMPORT passes the null on.
std::shared_ptr<classification::OYOB> OXCMDIALOG::CURRENTBOARD() const {
    if (!_XOOB || !_XOOBS || !_XOOBS->_XOOSYSTEM || !_XOOBS->_XOOSYSTEM->_XOOZMASK) return nullptr;
    return _XOOBS->SEEKOB(_XOOBS->_XOOSYSTEM->_XOOZMASK->GETTITELOZPARTS(_XOOB->_XCOZ, 1, 1));
}

void OXCMDIALOG::SHOWOPENEND() {
    // Selecting from code raises no selection event: the window's handler
    // shows the line, as a user's click would.
    auto& tv = get<app::OYTREEVIEW>("TVSYSTEM");
    // The engine leaves the line with the open end in _XCSEEKLINE. If it is blank or not in the
    // tree, the selection stays as it is and the box alone reports the error.
    const std::string line = _XOCM ? common::trimSpaces(_XOCM->_XCSEEKLINE) : std::string();
    if (!line.empty() && tv.selectItem(line)) {
        tv.ensureVisible(line);
        TREEVIEWSELECTIONCHANGED();
    }
    app::MBOX(app::handleOf(window()), "Fehler in Kabelverbindung (offenes Kabelende).", "Fehler",
              gui::MB_OK | gui::MB_ICONERROR | gui::MB_TASKMODAL);
}

// The current item is the target and the picked item the source. Nothing is copied unless the
// picker ends with status 0 and its "_XCOB" is found in the structure.
void OXCMDIALOG::PBCOPY() {
    if (!_XOOB || !_XOOBS || !_XOCM) return;
    auto ref = std::make_shared<classification::OYOBSREF>();
    // A bare pointer: the reference does not own the structure, which the window's _XOOBS keeps
    // alive while the picker runs.
    ref->tree = _XOOBS.get();
    const std::string oz = common::trimSpaces(_XOOB->_XCOZ);
    // Only another item of the current item's level can be chosen.
    const auto outcome = exchangeDialog(*this, "OSYSTEMPICKDIALOG",
                                        {Value(ref), Value(oz), Value(Value::Array{Value(_XOOB->levelNumber())}),
                                         Value(std::string()), Value(), Value(Value::Array{}), Value(false),
                                         Value(oz)});
    if (!outcome || outcome->status != 0) return;
    const auto it = outcome->results.find("_XCOB");
    const auto source = it == outcome->results.end() ? nullptr
                                                     : _XOOBS->SEEKOB(common::trimSpaces(it->second.textOr()));
    if (!source) return;
    // An own reference to the target, so that it stays valid for the copy and the refill even if
    // _XOOB is set anew meanwhile.
    const auto current = _XOOB;
    if (!_XOCM->COPYDATA(app::handleOf(window()), *current, *source)) return;
    // From the outside in: the tree with the target selected, its cables, the selected cable, that
    // cable's ends, and last the enabling of the controls, which then sees the final selection.
    REFILLTREE(current);
    DISPLAYC();
    SETSELECTEDC();
    SETSELECTEDCL();
    MODECONTROLS();
}

void OXCMDIALOG::PBPOWEROUT() {
    if (!_XOOB || !_XOCM || !_XOOSYSTEM) return;
    const std::string oz = _XOOB->_XCOZ;
    // The lines dialog builds the output history in power-calculation mode itself.
    const auto outcome = exchangeDialog(*this, "OXMLINESDIALOG", {Value(_XOOSYSTEM->_XCOZ), Value(true), Value(oz)});
    if (!outcome || outcome->status != 0) return;
    const auto print = outcome->results.find("_XLPRINT");
    // Only an explicit false counts as "no circuits chosen". A missing or non-logical "_XLPRINT"
    // lets the export go on.
    if (print != outcome->results.end() && !print->second.logicalOr(true)) {
        app::MBOX(app::handleOf(window()), "Keine Stromkreise gewählt", "Info", infoBox());
        return;
    }
    // Circuits the user deselected. Without an array in the results the list stays empty and
    // nothing is left out.
    std::vector<std::string> leftOut;
    if (const auto rest = outcome->results.find("_XADONTPRINT");
        rest != outcome->results.end() && rest->second.isArray())
        for (const auto& v : rest->second.array()) leftOut.push_back(v.textOr());
    const CmAnswer done = cmDialogLinks().TPILINEOUT(window(), *_XOCM, oz, leftOut);
    // The answer has three states: nothing ends without a further box, true confirms the transfer,
    // and false means an open cable end, which is then shown.
    if (!done) return;
    if (*done)
        app::MBOX(app::handleOf(window()), "Übergabe abgeschlossen.", "Info", infoBox());
    else
        SHOWOPENEND();
}

void OXCMDIALOG::PBPOWERIN() {
    if (!_XOCM) return;
    const CmAnswer taken = cmDialogLinks().TPILINEIN(window(), *_XOCM);
    if (taken && *taken) DISPLAYC(lvcCurrentRow(*this));
}

void OXCMDIALOG::PBCSVMAN() {
    if (!_XOCM || !OKABELSTAMM()) return;
    CMCSVDIALOG dlg(window(), false, *_XOCM, *OKABELSTAMM());
    // The constructor may already have set -1; the dialog is then not shown at all.
    if (dlg._XSIRC == -1) return;
    dlg.SHOW();
    if (dlg._XLIMPORT) DISPLAYC(lvcCurrentRow(*this));
}

// Takes one of three ways. UK without US sends the chosen circuits to AMTECHOUT and ends there. US
// panel schedules with PXI2 write the file through this window's PXIOUT without a chooser. All
// others choose circuits first and write through the link's PXIOUT. The last two ways then share
// the wire sizing and the import of its results.
void OXCMDIALOG::PBCSV() {
    if (!_XOOB || !_XOCM) return;
    const app::OYSETUP* s = app::appObject();
    const bool uk = s && s->_XLUK, us = s && s->_XLUS;
    Value::Array filter;
    if (get<gui::Button>("CBFILTER").isChecked() && _XOFILTER) {
        // The system is set before the file is read, so the OZs taken are those read for the
        // system now shown.
        _XOFILTER->SETOSYSTEM(_XOOSYSTEM);
        _XOFILTER->READFROMFILE();
        for (const auto& oz : _XOFILTER->_XAOZS) filter.push_back(Value(oz));
    }
    const bool panelFile = _XLUSPANEL && _XLPXI2;
    std::optional<app::DialogOutcome> chosen;
    // An English edition other than the US one always needs the chooser's
    // circuits for its export, panel schedules and PXI2 or not.
    if (!panelFile || (uk && !us)) {
        // For the US chooser the current item replaces whatever CBFILTER gave.
        if (us) filter = {Value(_XOOB->_XCOZ)};
        auto args = std::make_shared<CMCIRCUITARGS>();
        args->engine = _XOCM;
        args->structure = _XOOBS;
        args->board = _XOOB;
        chosen = exchangeDialog(*this, us ? "EDSADIALOG" : "SELECTCIRCUITSDIALOG", {Value(args), Value(filter)});
        if (!chosen || chosen->status != 0) return;
    }
    // Gives the fallback both when no chooser ran and when the chooser left that result out, so
    // the code below need not tell the two apart.
    auto result = [&](const char* name, Value fallback) {
        if (!chosen) return fallback;
        const auto it = chosen->results.find(name);
        return it == chosen->results.end() ? fallback : it->second;
    };
    const Value selected = result("_XASELECTED", Value(Value::Array{}));
    if (uk && !us) {
        const CmAnswer done = cmDialogLinks().AMTECHOUT(window(), *_XOCM, selected);
        if (!done) return;
        if (*done)
            app::MBOX(app::handleOf(window()), "Übergabe abgeschlossen.", "Info", infoBox());
        else
            SHOWOPENEND();
        return;
    }
    if (panelFile) {
        // An open cable end must not reach the power-analysis program as a
        // panel without circuits.
        const CmAnswer written = PXIOUT();
        if (!written) return;
        if (!*written) {
            SHOWOPENEND();
            return;
        }
    } else {
        // The voltage falls back to 110 and the rating to 10, whether the result is missing or is
        // not a number.
        const CmAnswer written = cmDialogLinks().PXIOUT(window(), *_XOCM, _XOOB->_XCOZ, selected, *_XOOB,
                                                        result("_XFVOLTAGE", Value(110)).numberOr(110),
                                                        result("_XFRATING", Value(10)).numberOr(10));
        if (!written) return;
        if (!*written) {
            SHOWOPENEND();
            return;
        }
    }
    auto client = cmDialogLinks().makeEdsaClient();
    if (!client || !client->FINIT()) {
        app::MBOX(app::handleOf(window()), "Failed to initialize the EDSA COM interface.", "Info", gui::MB_ICONERROR);
        return;
    }
    // The item's own file is one plain name inside the project folder: a
    // description that leaves nothing usable, "." or ".." gives "_".
    std::string itemFile = app::MAKEVALIDFILENAME(_XOOB->_XCDESCR);
    if (itemFile.empty() || itemFile == "." || itemFile == "..") itemFile = "_";
    // Works on files in the project folder, so the export above must have been written by now.
    client->PXIWIRESIZE(app::projectFile("MVLT.PXI"), app::projectFile("EDSA.PXI"), app::projectFile(itemFile));
    client->RELEASE();
    client.reset();
    // The results come back the same way as in PBPOWERIN; the cable list is refreshed only when
    // something was taken over.
    const CmAnswer taken = cmDialogLinks().TPILINEIN(window(), *_XOCM);
    if (taken && *taken) DISPLAYC(lvcCurrentRow(*this));
}

CmAnswer OXCMDIALOG::PXIOUT() {
    const auto board = CURRENTBOARD();
    auto panel = cmDialogLinks().makeUsPanel(_XOCM);
    if (board && _XOOBS) panel->READFROMOB(*board, *_XOOBS);
    panel->SETUPPANEL(true);
    // This false is an answer, not an empty one: callers test for nothing first and only then for
    // false. A failed calculation thus leads to SHOWOPENEND, while a failed write below gives
    // nothing and ends quietly.
    if (!panel->CALC(true)) return false;
    if (!panel->PXIOUT()) return std::nullopt;
    return true;
}

// Status -1 shows the open end, 0 stores the structure and refreshes the window, and any other
// status only sets the controls again.
void OXCMDIALOG::PBPANEL() {
    if (!_XOOBS || !_XOCM) return;
    const auto board = CURRENTBOARD();
    if (!board) return;
    auto args = std::make_shared<CMPANELARGS>();
    args->board = board;
    args->engine = _XOCM;
    args->structure = _XOOBS;
    const auto outcome = exchangeDialog(*this, "USPANELDIALOG", {Value(args)});
    if (!outcome) return;
    if (outcome->status == -1) {
        SHOWOPENEND();
        return;
    }
    if (outcome->status == 0) {
        // Notices of changes that are not stored would renumber the cables for nothing.
        if (!_XOOBS->_XCTABLEFILE.empty() && !_XOOBS->SAVE2DB()) {
            app::NOTSAVED(app::handleOf(window()), _XOOBS->_XCERRMSG.empty()
                                                       ? _XOOBS->_XCTABLEFILE
                                                       : _XOOBS->_XCTABLEFILE + "\r\n" + _XOOBS->_XCERRMSG);
            MODECONTROLS();
            return;
        }
        _XOOBS->PROCESSNOTIFICATIONS(Value(_XOOSYSTEM ? _XOOSYSTEM->_XCOZ : std::string()));
        // The panel window may have removed the current item; the selection then falls back to its
        // board.
        const auto item = _XOOB && _XOOBS->THISOBEXISTS(_XOOB->_XCOZ) ? _XOOBS->SEEKOB(_XOOB->_XCOZ)
                                                                      : _XOOBS->SEEKOB(board->_XCOZ);
        REFILLTREE(item);
        // With an empty tree there is no item to select, so the current item, the cable list and
        // the ends are brought up to date here by hand.
        if (get<app::OYTREEVIEW>("TVSYSTEM").count() == 0) {
            SETCURRENTOB();
            DISPLAYC();
            SETSELECTEDC();
            SETSELECTEDCL();
        }
    }
    MODECONTROLS();
}

void OXCMDIALOG::PBEXPORT() {
    if (!_XOPANELEXPORT || !_XOCM) return;
    const auto board = CURRENTBOARD();
    if (!board) return;
    if (!_XOPANELEXPORT->SETEXPORTFILE(window())) return;
    // A package without its cell file or tables is no package: the step's
    // message was shown, nothing goes to the CAD side.
    if (!_XOPANELEXPORT->SETUPCELFILE()) return;
    const std::vector<std::string> handles = _XOPANELEXPORT->SAVEDATA(*_XOCM, *board);
    // Success is told by _XSIRC, not by the handles: an empty list with code 0 still starts the
    // job.
    if (_XOPANELEXPORT->_XSIRC != 0) return;
    STARTCADJOB([this] { PBEXPORTCALLBACK(); }, kExchangeJobTitle, "PANEL_EXPORT", handles);
}

void OXCMDIALOG::PBEXPORTCALLBACK() {
    setStatusToSend("CANCEL");
    GETPARAMETERS();
    // The package is zipped only after the CAD side answered "JOB", as its part of the export is
    // not done before.
    if (receivedStatus() == "JOB" && _XOPANELEXPORT) _XOPANELEXPORT->CREATEZIP(window());
}

void OXCMDIALOG::PBIMPORT() {
    if (!_XOPANELEXPORT || !_XOCM) return;
    const auto board = CURRENTBOARD();
    if (!_XOPANELEXPORT->SETIMPORTFILE(window())) return;
    if (!_XOPANELEXPORT->UNZIP(window())) return;
    // The board may be null here, unlike in the export. If the preparation fails, the unpacked
    // files are removed at once; otherwise they must stay, since PBIMPORTCALLBACK still reads
    // them.
    if (!_XOPANELEXPORT->PREPAREIMPORT(window(), *_XOCM, board.get())) {
        _XOPANELEXPORT->CLEANUPTEMP();
        return;
    }
    STARTCADJOB([this] { PBIMPORTCALLBACK(); }, kExchangeJobTitle, "PANEL_IMPORT", {});
}

void OXCMDIALOG::PBIMPORTCALLBACK() {
    setStatusToSend("CANCEL");
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || !_XOPANELEXPORT || !_XOCM) return;
    _XOPANELEXPORT->IMPORTDATA(window(), *_XOCM);
    // Only after IMPORTDATA, which needs the unpacked package.
    _XOPANELEXPORT->CLEANUPTEMP(true);
    REFILLTREE(_XOOB && _XOOBS ? _XOOBS->SEEKOB(_XOOB->_XCOZ) : nullptr);
    app::MBOX(app::handleOf(window()),
              "Verwenden Sie die Funtion \"Adressen reorganisieren\" um die Beschriftung nachzufuehren.", "Anfrage",
              infoBox());
}

void installCableExchangeCommands() {
    const std::vector<std::pair<const char*, void (OXCMDIALOG::*)()>> commands = {
        {"PBCOPY", &OXCMDIALOG::PBCOPY},       {"PBPOWEROUT", &OXCMDIALOG::PBPOWEROUT},
        {"PBPOWERIN", &OXCMDIALOG::PBPOWERIN}, {"PBCSV", &OXCMDIALOG::PBCSV},
        {"PBPANEL", &OXCMDIALOG::PBPANEL},     {"PBEXPORT", &OXCMDIALOG::PBEXPORT},
        {"PBIMPORT", &OXCMDIALOG::PBIMPORT},   {"PBCSVMAN", &OXCMDIALOG::PBCSVMAN}};
    // Each command keeps its own copy of the method pointer, because the table is local and gone
    // when a button is pressed.
    for (const auto& [name, method] : commands)
        OXCMDIALOG::setCommand(name, [fn = method](OXCMDIALOG& w) { (w.*fn)(); });
    // PBDIST returns bool and so does not fit the table's method type; its answer is dropped here.
    OXCMDIALOG::setCommand("PBDIST", [](OXCMDIALOG& w) { w.PBDIST(); });
    OXCMDIALOG::setCommand("PBCLINES", [](OXCMDIALOG& w) { w.PBCLINES(); });
    OXCMDIALOG::setCommand("PBUPDATECLINES", [](OXCMDIALOG& w) { w.PBUPDATECLINES(); });
}

}  // namespace tamo::cables
