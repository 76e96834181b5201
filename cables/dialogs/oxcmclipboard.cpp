// The cable page's clipboard: copying and cutting cables, pasting them as new
// cables of the current line, and duplicating them with copies of their end
// symbols made by the CAD side.
#include "cables/dialogs/oxcmclipboard.h"

#include <QDialog>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/storage/tableset.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "cables/cmtable.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/controls.h"

namespace tamo::cables {

namespace {

constexpr const char* kClipJobTitle = "Kabel-Manager";

}  // namespace

void OXCMDIALOG::PBCCOPY() {
    _XIDUPLICATES = 0;
    _XACCLIP.clear();
    // The objects themselves: a paste takes their values as they are then.
    for (const auto& row : _XASELC)
        if (auto cable = cableOf(row)) _XACCLIP.push_back(cable);
    MODECONTROLS();
}

void OXCMDIALOG::PBCCUT() {
    PBCCOPY();
    PBCDEL(true, true);
}

void OXCMDIALOG::PBCPASTE() {
    // Emptied even when nothing is pasted: a duplication must not copy the
    // ends of an earlier paste nor rewire the rows they had in another list.
    _XAPASTED.clear();
    if (!_XOPAGE || !_XOCM || !_XOOB || !_XLLINE) return;
    auto& lv = _XOPAGE->get<app::OXLV>("LVC");
    int n = GETPASTEINDEX(_XASELC, _XOPAGE->get<gui::Button>("CBINSERTBEFORE").isChecked(), lv);
    // The pasted cables and the sort numbers they move on change together;
    // a paste that fails pastes nothing, and nothing is duplicated.
    app::TableSetChange step;
    if (!beginCableStep(step)) return;
    for (const auto& source : _XACCLIP) {
        if (!source || !ISGOODCLIENT(source->_XCHFROM) || !ISGOODCLIENT(source->_XCHTO)) continue;
        auto cable = std::make_shared<OXCMCABLE>(_XOCM, _XOOBS);
        cable->_XCDWG = OXCM::pad(_XOCM->currentDrawing(), 8);
        cable->_XCSYSNR = _XOOB->_XCOSOZ;
        cable->_XCLINENR = OXCM::pad(_XOOB->_XCOZ, 20);
        cable->_XCKNR = _XOCM->GETNEXTKABELNR(cable->_XCSYSNR, cable->_XCLINENR);
        // Type, dimension, method, count, extra cables, ends, raceways and
        // transitions; no drawing, line, number or fixed designation.
        cable->CLONE(*source);
        cable->_XCSORTNR = common::LEAD0(n, 4);
        cable->CONNECT();
        if (!_XOCM->STORECABLE(*cable)) {
            _XAPASTED.clear();
            failCableStep(step, cmStoredText(*_XOCM, *cable));
            return;
        }
        insertRow(n, cable);
        cable->_XUCARGO = n + 1;
        _XAPASTED.push_back(cable);
        ++n;
    }
    if (n > 0) lv.CURRENTITEMNO(n);
    SETSELECTEDC();
    MODECONTROLS();
    DISPLAYLINEINFO();
    if (!storeSortNumbers()) {
        _XAPASTED.clear();
        failCableStep(step, tableText());
        return;
    }
    if (!endCableStep(step)) _XAPASTED.clear();
}

void OXCMDIALOG::PBCDUPLICATE() {
    PBCPASTE();
    objects::OXIDATAIPC out;
    std::vector<std::string> taken;
    for (const auto& cable : _XAPASTED) {
        for (const bool from : {true, false}) {
            const OXCMSYMBOLPTR& symbol = from ? cable->_XOSYMBOLFROM : cable->_XOSYMBOLTO;
            // Compared and sent without the blanks a handle read from the table carries.
            const std::string handle = common::trimSpaces(from ? cable->_XCHFROM : cable->_XCHTO);
            if (!symbol || !symbol->_XOOBJECT) continue;
            const auto& object = symbol->_XOOBJECT;
            // Boards and drawing transitions stay where they are.
            if (object->GETUVTYPE() != objects::OXI::KUVTYPENONE) continue;
            if (!common::trimSpaces(object->GETPROPVALUE(objects::OXI::KPROPCMLINK)).empty()) continue;
            if (std::find(taken.begin(), taken.end(), handle) != taken.end()) continue;
            taken.push_back(handle);
            object->SETPROPVALUE(objects::OXI::KPROPCARGO, handle);
            out.ADDOBJECT(object);
        }
    }
    if (out.IHOWMANY() == 0) return;
    // Without the symbols in the file the CAD side would copy nothing.
    if (!out.PUTDATA(true)) {
        app::NOTSAVED(app::handleOf(window()), objects::cadObjectFileName());
        return;
    }
    STARTCADJOB([this] { PBCDUPLICATECALLBACK(); }, kClipJobTitle, "COPY", {std::to_string(_XIDUPLICATES)});
}

void OXCMDIALOG::PBCDUPLICATECALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || !_XOPAGE || !_XOCM) return;
    ++_XIDUPLICATES;
    objects::OXIDATAIPC back;
    // A missing or cut-off file leaves the copies read before it.
    back.GETDATA();
    std::vector<std::pair<std::string, std::string>> copies;  // source handle, handle of its copy
    for (int k = 1; k <= back.IHOWMANY(); ++k)
        if (auto o = back.GETOBJECTBYINDEX(k))
            copies.emplace_back(common::trimSpaces(o->GETPROPVALUE(objects::OXI::KPROPCARGO)),
                                common::trimSpaces(o->GETPROPVALUE(objects::OXI::KPROPCADHANDLE)));
    // The copies stand in the drawing either way: the cables are wired to them, the user is told.
    // A file not read in full is not stored at all (the store refuses it), as before.
    const bool readInFull = back.LASTREADSTATE() == objects::IpcReadState::Ok;
    if (readInFull && !back.SAVE2DB()) app::NOTSAVED(app::handleOf(window()), objects::drawingDatabaseName());
    auto copyOf = [&copies](const std::string& handle, std::string& into) {
        const std::string h = common::trimSpaces(handle);
        for (const auto& [source, copy] : copies)
            if (!h.empty() && source == h) {
                into = copy;
                return true;
            }
        return false;
    };
    // The pasted cables take the copies' handles together.
    app::TableSetChange step;
    if (!beginCableStep(step)) return;
    for (const auto& pasted : _XAPASTED) {
        const int row = pasted->_XUCARGO;
        const auto cable = cableAt(row);
        if (!cable) continue;
        const bool from = copyOf(cable->_XCHFROM, cable->_XCHFROM);
        const bool to = copyOf(cable->_XCHTO, cable->_XCHTO);
        if (!from && !to) continue;
        if (!_XOCM->STORECABLE(*cable)) {
            failCableStep(step, cmStoredText(*_XOCM, *cable));
            return;
        }
        cable->CONNECT();
        refreshRow(row, cable);
    }
    SETSELECTEDC();
    MODECONTROLS();
    DISPLAYLINEINFO();
    if (!storeSortNumbers()) {
        failCableStep(step, tableText());
        return;
    }
    (void)endCableStep(step);
}

void installCableClipboardCommands() {
    const std::vector<std::pair<const char*, void (OXCMDIALOG::*)()>> commands = {
        {"PBCCOPY", &OXCMDIALOG::PBCCOPY},
        {"PBCCUT", &OXCMDIALOG::PBCCUT},
        {"PBCPASTE", &OXCMDIALOG::PBCPASTE},
        {"PBCDUPLICATE", &OXCMDIALOG::PBCDUPLICATE}};
    for (const auto& [name, method] : commands)
        OXCMDIALOG::setCommand(name, [fn = method](OXCMDIALOG& w) { (w.*fn)(); });
}

}  // namespace tamo::cables
