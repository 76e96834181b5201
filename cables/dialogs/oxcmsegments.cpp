// The cable page's segment list, the highlight and go-to jobs of the cable
// manager window, the route search between two picked raceways and the
// generation of segments by the CAD side.
#include <algorithm>
#include <any>

#include <QDialog>

#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "cables/cmtable.h"
#include "cables/dialogs/oxcmdialog.h"
#include "cables/oxcm.h"
#include "cables/oxcmcable.h"
#include "cables/oxcmrouting.h"
#include "cables/oxcmvis.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"

namespace tamo::cables {

namespace {

constexpr const char* kSegJobTitle = "Kabel-Manager";
constexpr unsigned kSegInfo = gui::MB_OK | gui::MB_ICONINFORMATION | gui::MB_TASKMODAL;
constexpr unsigned kSegError = gui::MB_OK | gui::MB_ICONSTOP | gui::MB_TASKMODAL;
constexpr unsigned kSegAsk = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_TASKMODAL;

// The row number a selected segment row carries (set by SETSELECTEDTR).
int segRowNo(const gui::ListViewItem& row) {
    // The pointer form of any_cast gives null when the row holds no int, so an unnumbered row
    // reads as 0. Row numbers start at 1, so the range checks of copy, delete and highlight skip
    // such a row.
    const int* no = std::any_cast<int>(&row.value);
    return no ? *no : 0;
}

// The CAD handles of the objects the user picked, in pick order.
std::vector<std::string> segPickedHandles(bool keepRouting) {
    // keepRouting goes straight to GETDATA: the plain pick passes false, the route search passes
    // true because it needs the routing model afterwards.
    objects::OXIDATAIPC picked;
    // A missing or cut-off file leaves the objects read before it.
    picked.GETDATA(keepRouting);
    // An object without a CAD handle still adds its entry, so positions in the result match the
    // picks. PBTRROUTINGCALLBACK depends on that: it reads entry 0 as start and entry 1 as goal.
    std::vector<std::string> out;
    for (int k = 1; k <= picked.IHOWMANY(); ++k)
        if (auto o = picked.GETOBJECTBYINDEX(k)) out.push_back(o->GETPROPVALUE(objects::OXI::KPROPCADHANDLE));
    return out;
}

// Ignores trailing blanks only; leading blanks and letter case still count. Two blank handles
// compare equal, so a caller looking for an object must rule out a blank handle first, as
// PBGOTOCALLBACK does.
bool segSameHandle(const std::string& a, const std::string& b) {
    return common::rtrimSpaces(a) == common::rtrimSpaces(b);
}

}  // namespace

// ---- the segment list -----------------------------------------------------------------------------

void OXCMDIALOG::DISPLAYTR() {
    if (!_XOPAGE) return;
    auto& lv = _XOPAGE->get<gui::ListView>("LVTR");
    // Segments are shown for exactly one selected cable. With none or several selected the list is
    // emptied, so no rows of an earlier cable stay behind.
    const auto cable = _XASELC.size() == 1 ? cableOf(_XASELC.front()) : nullptr;
    if (cable)
        cable->TR2LV(lv);
    else
        lv.deleteAll();
}

// Takes a snapshot of the selected segment rows. Copy, delete, highlight and the insert position
// work from _XASELTR and not from the list itself, so this has to run again whenever the list is
// refilled, as takeGenerated does.
void OXCMDIALOG::SETSELECTEDTR() {
    _XASELTR.clear();
    if (!_XOPAGE) return;
    const auto& lv = _XOPAGE->get<gui::ListView>("LVTR");
    // Row n is segment n of the cable: each row keeps its position.
    for (int no : lv.selectedItems())
        if (auto it = lv.item(no)) {
            it->value = no;
            _XASELTR.push_back(*it);
        }
}

// Gives the number of segments that stay in front of the insert position. With rows 2 and 4 of 5
// selected it is 1 for inserting before and 4 for inserting after; with nothing selected it is 0
// or 5. The page is used unchecked, so callers test _XOPAGE first.
int OXCMDIALOG::trPasteIndex(bool before) const {
    const int count = _XOPAGE->get<gui::ListView>("LVTR").itemCount();
    if (_XASELTR.empty()) return before ? 0 : count;
    return before ? std::max(segRowNo(_XASELTR.front()) - 1, 0) : segRowNo(_XASELTR.back());
}

// Only starts the job. The picked objects arrive later in PBTRPICKCALLBACK, which is why the
// selected cable is looked up there and not here.
void OXCMDIALOG::PBTRPICK() {
    STARTCADJOB([this] { PBTRPICKCALLBACK(); }, kSegJobTitle, "TRPICK", {});
}

void OXCMDIALOG::PBTRPICKCALLBACK() {
    GETPARAMETERS();
    // A status other than "JOB" leaves the cable untouched. Selection and page are tested now
    // because they are read when the answer comes, not when the job was started.
    if (receivedStatus() != "JOB" || _XASELC.empty() || !_XOPAGE) return;
    const auto cable = cableOf(_XASELC.front());
    if (!cable) return;
    // The pick discards the cached routing model: the drawing may have changed.
    const auto picked = segPickedHandles(false);
    // p is the 1-based number the first new segment gets. With row 2 of 5 selected and inserting
    // after, p is 3; three picks then become segments 3 to 5, and UPDATECONNECTION receives 5, the
    // last one inserted.
    const int p = trPasteIndex(_XOPAGE->get<gui::Button>("CBINSERTBEFORETR").isChecked()) + 1;
    auto& h = cable->_XATRHANDLES;
    // The index comes from the list rows, the insertion goes into the handle vector. The clamp
    // keeps the iterator within the vector should the list have more rows than the cable has
    // handles.
    const auto at = h.begin() + std::min<std::ptrdiff_t>(p - 1, static_cast<std::ptrdiff_t>(h.size()));
    h.insert(at, picked.begin(), picked.end());
    UPDATECONNECTION(*cable, p + static_cast<int>(picked.size()) - 1);
}

void OXCMDIALOG::PBTRCOPY() {
    // Cleared before the selection is read, so copying with no segment selected leaves an empty
    // clipboard.
    _XATRCLIP.clear();
    const auto cable = _XASELC.empty() ? nullptr : cableOf(_XASELC.front());
    for (const auto& row : _XASELTR) {
        const std::any* v = row.columnValue("TR_LENGTH");
        const auto* tr = v ? std::any_cast<OXCMTRPTR>(v) : nullptr;
        // A row carrying its segment object supplies the handle directly. A row without one, or
        // with a null pointer, falls back to the cable's handle at the row's number, so segments
        // that were not resolved to an object can be copied too.
        if (tr && *tr) {
            _XATRCLIP.push_back((*tr)->_XCHANDLE);
        } else if (cable) {
            const int no = segRowNo(row);
            if (no >= 1 && no <= static_cast<int>(cable->_XATRHANDLES.size()))
                _XATRCLIP.push_back(cable->_XATRHANDLES[static_cast<std::size_t>(no - 1)]);
        }
    }
    MODECONTROLS();
}

void OXCMDIALOG::PBTRCUT() {
    // Copy has to come first: it may look handles up by row number in the cable, and PBTRDEL
    // removes those very entries.
    PBTRCOPY();
    PBTRDEL();
}

void OXCMDIALOG::PBTRPASTE() {
    if (_XASELC.empty() || !_XOPAGE) return;
    const auto cable = cableOf(_XASELC.front());
    if (!cable) return;
    const int p = trPasteIndex(_XOPAGE->get<gui::Button>("CBINSERTBEFORETR").isChecked()) + 1;
    auto& h = cable->_XATRHANDLES;
    const auto at = h.begin() + std::min<std::ptrdiff_t>(p - 1, static_cast<std::ptrdiff_t>(h.size()));
    // The clipboard stays for the next paste.
    h.insert(at, _XATRCLIP.begin(), _XATRCLIP.end());
    // Passes the number of the last pasted segment. Two handles pasted at the start give p = 1 and
    // the value 2; an empty clipboard inserts nothing and gives p - 1.
    UPDATECONNECTION(*cable, p + static_cast<int>(_XATRCLIP.size()) - 1);
    MODECONTROLS();
}

void OXCMDIALOG::PBTRDEL() {
    if (_XASELC.empty() || !_XOPAGE) return;
    const auto cable = cableOf(_XASELC.front());
    if (!cable) return;
    // Taken before anything is erased: the number of the row just above the first selected one.
    // Deleting rows 3 and 5 gives 2; deleting from row 1, or with nothing selected, gives 0.
    const int r = trPasteIndex(true);
    auto& h = cable->_XATRHANDLES;
    // From the last selected row, so that the earlier rows keep their numbers.
    for (auto it = _XASELTR.rbegin(); it != _XASELTR.rend(); ++it) {
        const int no = segRowNo(*it);
        if (no >= 1 && no <= static_cast<int>(h.size())) h.erase(h.begin() + (no - 1));
    }
    UPDATECONNECTION(*cable, r);
    MODECONTROLS();
}

// ---- highlighting ---------------------------------------------------------------------------------

bool OXCMDIALOG::startVis(const OXCMVIS& vis) {
    // Common end of the highlight commands: they differ in what they add to vis, while the zoom
    // option, the message for an empty result and the job are handled here.
    const auto params = vis.BUILDIPCDATA(get<gui::Button>("CBZOOM").isChecked());
    if (params.empty()) {
        app::MBOX(app::handleOf(window()), "Keine geeigneten Objekte für Visualisierung selektiert.", "Info", kSegInfo);
        return false;
    }
    return STARTCADJOB([this] { VISCALLBACK(); }, kSegJobTitle, "VIS", params);
}

void OXCMDIALOG::PBTRVIS() {
    // Finds handles the same way as PBTRCOPY: the segment object first, then the cable's handle at
    // the row number. Rows that offer neither are left out.
    OXCMVIS vis(_XOCM);
    const auto cable = _XASELC.empty() ? nullptr : cableOf(_XASELC.front());
    for (const auto& row : _XASELTR) {
        const std::any* v = row.columnValue("TR_LENGTH");
        const auto* tr = v ? std::any_cast<OXCMTRPTR>(v) : nullptr;
        if (tr && *tr)
            vis.ADDCLIENT((*tr)->_XCHANDLE);
        else if (const int no = segRowNo(row); cable && no >= 1 && no <= static_cast<int>(cable->_XATRHANDLES.size()))
            vis.ADDCLIENT(cable->_XATRHANDLES[static_cast<std::size_t>(no - 1)]);
    }
    startVis(vis);
}

void OXCMDIALOG::PBCVIS() {
    OXCMVIS vis(_XOCM);
    // Takes every selected cable, whereas the segment and cable end highlights work on the first
    // selected one.
    for (const auto& row : _XASELC)
        if (const auto cable = cableOf(row)) vis.ADDCABLE(*cable);
    startVis(vis);
}

void OXCMDIALOG::PBCLVIS() {
    OXCMVIS vis(_XOCM);
    const auto cable = _XASELC.empty() ? nullptr : cableOf(_XASELC.front());
    if (cable)
        for (const auto& row : _XASELCL) {
            // The row value tells the ends apart: 1 is the from end, 2 the to end, in the same
            // order as the rows PBGOTOCALLBACK selects in LVCL. A row without an int is skipped.
            const int* no = std::any_cast<int>(&row.value);
            if (!no) continue;
            // An empty end goes to the CAD side like any other.
            if (*no == 1)
                vis.ADDCLIENT(cable->_XCHFROM);
            else if (*no == 2)
                vis.ADDCLIENT(cable->_XCHTO);
        }
    startVis(vis);
}

void OXCMDIALOG::PBSYSTEMVIS() {
    if (!_XOPAGE) return;
    auto& lv = _XOPAGE->get<gui::ListView>("LVC");
    std::vector<gui::ListViewItem> rows;
    for (int no = 1; no <= lv.itemCount(); ++no)
        if (auto it = lv.item(no)) rows.push_back(*it);
    // Runs over the whole list before the first cable is added; the second loop then fetches the
    // cables from the list again through cableAt.
    CHECKCONNECTED(rows);
    OXCMVIS vis(_XOCM);
    for (int no = 1; no <= lv.itemCount(); ++no)
        if (const auto cable = cableAt(no)) vis.ADDCABLE(*cable);
    startVis(vis);
}

void OXCMDIALOG::VISCALLBACK() {
    // Has to precede receivedStatus and receivedParameters, here as in the other callbacks,
    // because they report what this call took in.
    GETPARAMETERS();
    // The CAD side closes: the window follows a second later.
    if (receivedStatus() == "KILL") REGISTERTIMER(1000);
}

// ---- go-to ----------------------------------------------------------------------------------------

void OXCMDIALOG::PBGOTO() {
    STARTCADJOB([this] { PBGOTOCALLBACK(); }, kSegJobTitle, "GOTO", {});
}

void OXCMDIALOG::PBGOTOCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || !_XOCM || !_XOPAGE) return;
    const std::string handle = receivedParameters().empty() ? std::string() : receivedParameters().front();
    const auto notFound = [this] {
        app::MBOX(app::handleOf(window()), "Keine Verbindung zu diesem Objekt gefunden.", "Info", kSegInfo);
    };
    // A blank handle stops before the search; it would otherwise match any cable with an open end
    // in the loop below. SEEKOBJECT must have succeeded before _XCSEEKSYS and _XCSEEKLINE are
    // read.
    if (common::trimSpaces(handle).empty() || !_XOCM->SEEKOBJECT(handle)) {
        notFound();
        return;
    }
    const std::string system = common::trimSpaces(_XOCM->_XCSEEKSYS);
    const auto found = std::find_if(_XAOSYSTEMOZS.begin(), _XAOSYSTEMOZS.end(),
                                    [&system](const std::string& oz) { return common::trimSpaces(oz) == system; });
    // A cable of a system the window does not offer cannot be shown: the
    // view stays as it is.
    if (found == _XAOSYSTEMOZS.end()) {
        notFound();
        return;
    }
    // Combo box items count from 1 and stand in the order of _XAOSYSTEMOZS, so the entry at index
    // 0 is item 1. Both have to be kept in the same order.
    const int position = static_cast<int>(found - _XAOSYSTEMOZS.begin()) + 1;
    auto& cb = get<gui::ComboBox>("CBSYSTEM");
    // The system is set up again only if it really changes; a hit in the current system goes
    // straight on to the tree.
    if (cb.currentItemNo() != position) {
        cb.setCurrentItemNo(position);
        SETUPOSYSTEM();
    }
    auto& tv = get<app::OYTREEVIEW>("TVSYSTEM");
    const std::string line = common::trimSpaces(_XOCM->_XCSEEKLINE);
    // A line the tree does not show (filtered out) keeps the view as it is.
    if (!tv.selectItem(line)) return;
    tv.ensureVisible(line);
    // Called before the loop because the loop searches LVC, which has to show the cables of the
    // line just selected.
    TREEVIEWSELECTIONCHANGED();
    auto& lv = _XOPAGE->get<app::OXLV>("LVC");
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const auto cable = cableAt(no);
        if (!cable) continue;
        // The to end wins: if both ends of a cable sit on the object, row 2 of LVCL is selected.
        // The search stops at the first matching cable in list order.
        const bool atEnd = segSameHandle(cable->_XCHTO, handle);
        if (!segSameHandle(cable->_XCHFROM, handle) && !atEnd) continue;
        lv.CURRENTITEMNO(no);
        // The cable selection is taken over before an end is chosen, since the rows of LVCL belong
        // to the selected cable. MODECONTROLS comes last and sees both selections.
        SETSELECTEDC();
        _XOPAGE->get<gui::ListView>("LVCL").setCurrentItemNo(atEnd ? 2 : 1);
        SETSELECTEDCL();
        MODECONTROLS();
        return;
    }
}

// ---- routing --------------------------------------------------------------------------------------

void OXCMDIALOG::PBTRROUTING() {
    STARTCADJOB([this] { PBTRROUTINGCALLBACK(); }, kSegJobTitle, "ROUTING", {});
}

void OXCMDIALOG::PBTRROUTINGCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || _XASELC.empty() || !_XOPAGE) return;
    const auto cable = cableOf(_XASELC.front());
    if (!cable) return;
    // The routing model of the document manager is kept for the search.
    const auto picked = segPickedHandles(true);
    // The count is tested first, which keeps picked[0] and picked[1] valid. Fewer than two picks
    // get the same message as picking one raceway twice.
    if (picked.size() < 2 || segSameHandle(picked[0], picked[1])) {
        app::MBOX(app::handleOf(window()), "Start-Trasse = Ziel-Trasse", "Fehler", kSegError);
        return;
    }
    // The picks after the second are handed to the search as raceways to avoid; with exactly two
    // picks the list is empty.
    const std::vector<std::string> avoid(picked.begin() + 2, picked.end());
    objects::OXIDOCMANAGER* manager = objects::docManager();
    // The result is null without a document manager or if its routing object is of another type;
    // both end in the same message as a search that finds no way.
    auto* routing = manager ? dynamic_cast<OXCMROUTING*>(manager->GETROUTINGOBJECT()) : nullptr;
    if (!routing || !routing->FINDWAY(picked[1], picked[0], avoid, app::handleOf(window()))) {
        app::MBOX(app::handleOf(window()), "Keine Verbindung,", "Info", kSegInfo);
        return;
    }
    const auto& way = routing->ARESULT();
    const int p = trPasteIndex(_XOPAGE->get<gui::Button>("CBINSERTBEFORETR").isChecked()) + 1;
    auto& h = cable->_XATRHANDLES;
    // An index and not an iterator, because each insert may reallocate the vector. Inserting at
    // one fixed place turns the order round: a result C, B, A put in at index 2 ends up as A, B, C
    // at indexes 2 to 4.
    const auto at = std::min<std::ptrdiff_t>(p - 1, static_cast<std::ptrdiff_t>(h.size()));
    // The search runs from the second pick to the first: reversed, the route
    // runs from the first to the second.
    for (const auto& handle : way) h.insert(h.begin() + at, handle);
    UPDATECONNECTION(*cable, p + static_cast<int>(way.size()) - 1);
}

// ---- generation -----------------------------------------------------------------------------------

void OXCMDIALOG::PBCTRGEN() {
    if (app::MBOX(app::handleOf(window()), "Trassenabschnitte für selektierte Kabel generieren ?", "Anfrage",
                  kSegAsk) != gui::IDYES)
        return;
    // A new generator for each run, so cables from an earlier run are not sent again. It is filled
    // from the selected cables, while PBTRGEN takes the whole list.
    _XOTRGEN = std::make_shared<OXCMTRGEN>(_XOCM);
    for (const auto& row : _XASELC)
        if (const auto cable = cableOf(row)) _XOTRGEN->ADDCABLE(*cable);
    if (_XOTRGEN->APARAMETERS().empty()) {
        app::MBOX(app::handleOf(window()), "Keine geeigneten Objekte für Trassengenerierung selektiert.", "Info",
                  kSegInfo);
        return;
    }
    STARTCADJOB([this] { PBCTRGENCALLBACK(); }, kSegJobTitle, "TRGEN", _XOTRGEN->APARAMETERS());
}

void OXCMDIALOG::PBTRGEN() {
    if (!_XOPAGE) return;
    if (app::MBOX(app::handleOf(window()), "Trassenabschnitte für angezeigte Kabel generieren ?", "Anfrage", kSegAsk) !=
        gui::IDYES)
        return;
    auto& lv = _XOPAGE->get<gui::ListView>("LVC");
    std::vector<gui::ListViewItem> rows;
    for (int no = 1; no <= lv.itemCount(); ++no)
        if (auto it = lv.item(no)) rows.push_back(*it);
    CHECKCONNECTED(rows);
    _XOTRGEN = std::make_shared<OXCMTRGEN>(_XOCM);
    for (int no = 1; no <= lv.itemCount(); ++no)
        if (const auto cable = cableAt(no)) _XOTRGEN->ADDCABLE(*cable);
    if (_XOTRGEN->APARAMETERS().empty()) {
        app::MBOX(app::handleOf(window()), "Keine geeigneten Objekte für Trassengenerierung selektiert.", "Info",
                  kSegInfo);
        return;
    }
    STARTCADJOB([this] { PBTRGENCALLBACK(); }, kSegJobTitle, "TRGEN", _XOTRGEN->APARAMETERS());
}

// Matches handles to rows by position, so rows must be in the order of the answer. With 3 handles
// and 5 rows the first three cables are updated. The page is used unchecked; both callers test it.
void OXCMDIALOG::takeGenerated(const std::vector<gui::ListViewItem>& rows) {
    const auto& handles = receivedParameters();
    const std::size_t n = std::min(handles.size(), rows.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto cable = cableOf(rows[i]);
        if (!cable || !_XOCM) continue;
        // The generated segment replaces the cable's whole segment list, it is not appended.
        cable->_XATRHANDLES = {handles[i]};
        // Stored before the row is refreshed. A refusal ends the run: cables already stored keep
        // their new segment, the following ones are not touched, and the line information is not
        // recalculated.
        if (!_XOCM->STORECABLE(*cable)) {
            cmNotStored(*_XOCM, *cable);
            return;
        }
        cable->CONNECT();
        refreshRow(ITEMINDEX(rows[i]), cable);
    }
    // The detail lists belong to a single selected cable. Refilling LVTR makes the old segment
    // snapshot stale, hence SETSELECTEDTR right after it.
    if (_XASELC.size() == 1)
        if (const auto cable = cableOf(_XASELC.front())) {
            cable->CLIENTS2LV(_XOPAGE->get<gui::ListView>("LVCL"));
            int first = 1;
            cable->TR2LV(_XOPAGE->get<gui::ListView>("LVTR"), first);
            SETSELECTEDTR();
        }
    // Comes after the loop because the line totals add up the length of every listed cable,
    // including those just given a new segment.
    DISPLAYLINEINFO();
}

void OXCMDIALOG::PBCTRGENCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || !_XOPAGE) return;
    takeGenerated(_XASELC);
}

void OXCMDIALOG::PBTRGENCALLBACK() {
    GETPARAMETERS();
    if (receivedStatus() != "JOB" || !_XOPAGE) return;
    auto& lv = _XOPAGE->get<gui::ListView>("LVC");
    // Built from LVC in the same order in which PBTRGEN added the cables, as takeGenerated pairs
    // by position.
    std::vector<gui::ListViewItem> rows;
    for (int no = 1; no <= lv.itemCount(); ++no)
        if (auto it = lv.item(no)) rows.push_back(*it);
    takeGenerated(rows);
}

// ---- wiring ---------------------------------------------------------------------------------------

void installCableSegmentCommands() {
    const std::vector<std::pair<const char*, void (OXCMDIALOG::*)()>> commands = {
        {"PBTRPICK", &OXCMDIALOG::PBTRPICK},       {"PBTRCOPY", &OXCMDIALOG::PBTRCOPY},
        {"PBTRCUT", &OXCMDIALOG::PBTRCUT},         {"PBTRPASTE", &OXCMDIALOG::PBTRPASTE},
        {"PBTRDEL", &OXCMDIALOG::PBTRDEL},         {"PBTRVIS", &OXCMDIALOG::PBTRVIS},
        {"PBCVIS", &OXCMDIALOG::PBCVIS},           {"PBCLVIS", &OXCMDIALOG::PBCLVIS},
        {"PBSYSTEMVIS", &OXCMDIALOG::PBSYSTEMVIS}, {"PBGOTO", &OXCMDIALOG::PBGOTO},
        {"PBTRROUTING", &OXCMDIALOG::PBTRROUTING}, {"PBCTRGEN", &OXCMDIALOG::PBCTRGEN},
        {"PBTRGEN", &OXCMDIALOG::PBTRGEN}};
    // The init capture copies the member pointer, so the stored command does not depend on the
    // local table, which is gone when this function returns.
    for (const auto& [name, method] : commands)
        OXCMDIALOG::setCommand(name, [fn = method](OXCMDIALOG& w) { (w.*fn)(); });
}

}  // namespace tamo::cables
