// Two CAD jobs of the cable manager window: "Verteiler platzieren" places one
// symbol per distinct item description below the current item and records a
// cable from each line's board to the line; the circuit lines hand the CAD
// side the pairs of devices of the listed cables to draw lines between.
#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/mbox.h"
#include "app/values/exchangefile.h"
#include "app/values/oyinifile.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/stationid.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "symbols/oxsl.h"
#include "symbols/oxslsym.h"
#include "symbols/oxslsymgroup.h"
#include "symbols/oxslsyms.h"
#include "symbols/oxvgtypes.h"

namespace tamo::cables {

namespace {

constexpr const char* kPlaceJobTitle = "OXCMDIALOG";

// The descendants of the current item in tree order; none without one.
std::vector<classification::OYOBPTR> placeDescendants(const OXCMDIALOG& w) {
    if (!w._XOOB || !w._XOOBS) return {};
    return w._XOOBS->GETCHILDRENFAST(w._XOOB->_XCOZ);
}

// The handle answered for the description; empty when none was answered.
std::string placedHandle(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& descr) {
    for (const auto& [d, h] : pairs)
        if (d == descr) return h;
    return {};
}

// End tests of a cable end: no library symbol means neither switch nor luminaire.
struct ClineEnd {
    int uvType = 0;
    bool isSwitch = false;
    bool lum = false;
};
ClineEnd clineEnd(const OXCMSYMBOL& end, const symbols::OXVGTYPES& types) {
    ClineEnd e;
    if (end._XOOBJECT) e.uvType = end._XOOBJECT->GETUVTYPE();
    if (end._XOSYM) {
        e.isSwitch = types.ISTYPESWITCH(end._XOSYM->_XSIVGTYPE);
        e.lum = types.ISTYPELUM(end._XOSYM->_XSIVGTYPE);
    }
    return e;
}

// Handles read from the cable table carry the field's blanks; the job file
// holds the bare handles, one a line.
void addPairOnce(std::vector<std::pair<std::string, std::string>>& list, const std::string& a, const std::string& b) {
    std::pair<std::string, std::string> p{common::trimSpaces(a), common::trimSpaces(b)};
    for (const auto& q : list)
        if (q == p) return;
    list.push_back(std::move(p));
}

}  // namespace

bool OXCMDIALOG::PBDIST() {
    if (!_XOCM) return false;
    // Without a current item there is nothing to place.
    if (!_XOOB) return true;
    app::OYINIFILE tpi(objects::docManLinks().masterDataDirectory() + "/TPI2.INI");
    const std::string symOz = tpi.GETSTRINGVALUE("Settings", "SymOZ", "-1");
    std::vector<std::string> descriptions;
    for (const auto& item : placeDescendants(*this)) {
        bool known = false;
        for (const auto& d : descriptions) known = known || d == item->_XCDESCR;
        if (!known) descriptions.push_back(item->_XCDESCR);
    }
    symbols::OXSL* library = symbols::documentLibrary();
    symbols::OXSLSYMPTR symbol = library && library->_XOSYMS ? library->_XOSYMS->GETSYM(symOz) : nullptr;
    symbols::OXSLSYMGROUPPTR group = symbol ? library->GETSYMGROUPFROMSYMOZ(symbol->_XCOZ) : nullptr;
    if (!symbol || !group) {
        app::MBOX(app::handleOf(window()), "Verteiler-Symbol nicht gefunden.", "Info",
                  gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
        return true;
    }
    if (!group->GETINSLAYER(window())) return false;
    std::vector<std::string> parameters;
    parameters.push_back(std::to_string(descriptions.size()));
    parameters.insert(parameters.end(), descriptions.begin(), descriptions.end());
    // An empty answer: the size question was cancelled, nothing goes out.
    if (symbol
            ->SAVE2RESULTS(window(), group->_XCINSLAYER, group->_XCINSCOLOR, &parameters, 0, false, false, 1, 1,
                           library)
            .empty())
        return false;
    STARTCADJOB([this] { PBDISTCALLBACK(); }, kPlaceJobTitle, "TPI2", parameters);
    return true;
}

void OXCMDIALOG::PBDISTCALLBACK() {
    setStatusToSend("CANCEL");
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || !_XOCM || !_XOOB) return;
    const std::vector<std::string>& p = receivedParameters();
    std::vector<std::pair<std::string, std::string>> pairs;
    const auto n = p.size() >= 3 ? static_cast<long long>(num::val(p[2])) : 0LL;
    for (long long k = 1; k <= n && 2 + k < static_cast<long long>(p.size()); ++k) {
        const std::string& a = p[static_cast<std::size_t>(2 + k)];
        const auto bar = a.find('|');
        if (bar == std::string::npos)
            pairs.emplace_back(a, std::string());
        else
            pairs.emplace_back(a.substr(0, bar), a.substr(bar + 1));
    }
    std::string board;
    bool haveBoard = false;
    for (const auto& item : placeDescendants(*this)) {
        if (!item->HASLINETAG()) {
            board = item->_XCDESCR;
            haveBoard = true;
            continue;
        }
        // A line before any board, or a description without answer, keeps that end empty.
        OXCMCABLE cable(_XOCM, _XOOBS);
        cable._XCDWG = OXCM::pad(_XOCM->currentDrawing(), 8);
        cable._XCSYSNR = _XOOB->_XCOSOZ;
        cable._XCLINENR = OXCM::pad(item->_XCOZ, 20);
        cable._XCKNR = _XOCM->GETNEXTKABELNR(_XOOB->_XCOSOZ, item->_XCOZ);
        cable._XCHFROM = haveBoard ? placedHandle(pairs, board) : std::string();
        cable._XCHTO = placedHandle(pairs, item->_XCDESCR);
        cable._XCKABELART = "?";
        cable._XCKABELDIM = "?";
        cable.CONNECT();
        if (!_XOCM->STORECABLE(cable)) {
            cmNotStored(*_XOCM, cable);
            return;
        }
    }
}

void OXCMDIALOG::PBCLINES() {
    if (!_XOPAGE) return;
    const gui::ListView& lvc = _XOPAGE->get<gui::ListView>("LVC");
    std::vector<gui::ListViewItem> rows;
    for (int no = 1; no <= lvc.itemCount(); ++no)
        if (const gui::ListViewItem* it = lvc.itemRef(no)) rows.push_back(*it);
    CHECKCONNECTED(rows);
    std::vector<OXCMCABLEPTR> cables;
    for (const auto& r : rows)
        if (auto c = cableOf(r)) cables.push_back(c);
    (void)CLINES(cables);  // a failure is said in its box
}

void OXCMDIALOG::PBUPDATECLINES() {
    if (!_XOCM || !_XOCM->_XOOBS()) return;
    std::vector<OXCMCABLEPTR> cables;
    for (const auto& item : _XOCM->_XOOBS()->_XAOBLIST) {
        if (!classification::OBISLINE(item.get())) continue;
        for (auto& c : _XOCM->CABLE2ARRAY(item->_XCOSOZ, item->_XCOZ, false)) {
            c->CONNECT();
            cables.push_back(c);
        }
    }
    (void)CLINES(cables);  // a failure is said in its box
}

bool OXCMDIALOG::CLINES(const std::vector<OXCMCABLEPTR>& cables) {
    if (!_XOCMVGTYPES) _XOCMVGTYPES = std::make_shared<symbols::OXVGTYPES>();
    std::vector<std::pair<std::string, std::string>> lum, sw;
    for (const auto& c : cables) {
        if (!c || !c->_XOSYMBOLFROM || !c->_XOSYMBOLTO) continue;
        const ClineEnd from = clineEnd(*c->_XOSYMBOLFROM, *_XOCMVGTYPES);
        const ClineEnd to = clineEnd(*c->_XOSYMBOLTO, *_XOCMVGTYPES);
        if (from.uvType == objects::OXI::KUVTYPEUV || to.uvType == objects::OXI::KUVTYPEUV) continue;
        if (from.isSwitch && !to.isSwitch) {
            addPairOnce(sw, c->_XCHTO, c->_XCHFROM);
            continue;
        }
        if (!from.isSwitch && to.isSwitch) {
            addPairOnce(sw, c->_XCHFROM, c->_XCHTO);
            continue;
        }
        if ((from.lum && to.lum) || (from.uvType == objects::OXI::KUVTYPESUB && to.lum) ||
            (to.uvType == objects::OXI::KUVTYPESUB && from.lum))
            addPairOnce(lum, c->_XCHFROM, c->_XCHTO);
    }
    std::string text;
    auto write = [&text](bool kind, const std::vector<std::pair<std::string, std::string>>& list) {
        for (const auto& [a, b] : list) text += app::OXCDLOGIC2STR(kind) + "\r\n" + a + "\r\n" + b + "\r\n";
    };
    write(false, lum);
    write(true, sw);
    // The CAD side draws from the file alone: without the whole new one no
    // job goes out, and the earlier file stays as it was.
    const fs::Path job = fs::Path(data::OXGETTEMP()) / "OXCLINES.CAD";
    fs::clearWriteFailure();
    if (!fs::writeFileAtomic(job, text)) return app::FILENOTCREATED(app::handleOf(window()), job.string());
    return STARTCADJOB([this] { PBCLINESCALLBACK(); }, kPlaceJobTitle, "CLINES", {});
}

void OXCMDIALOG::PBCLINESCALLBACK() {
    setStatusToSend("CANCEL");
    GETPARAMETERS();
    // Only the CAD side's answer "JOB" leaves objects of this job in the
    // object file; anything else would store stale objects over newer ones.
    if (receivedStatus() != "JOB") return;
    objects::OXIDATAIPC back;
    // A file not read in full is not stored at all (the store refuses it).
    if (back.GETDATA() && !back.SAVE2DB()) app::NOTSAVED(app::handleOf(window()), objects::drawingDatabaseName());
}

}  // namespace tamo::cables
