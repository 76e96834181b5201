#include "tender/editor/lvstrukt.h"

#include <algorithm>

#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "data/dbstruct.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "tender/editor/editordefaults.h"
#include "tender/editor/lvserver.h"
#include "tender/editor/lvstruktedit.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvnachl.h"
#include "tender/revisionlinks.h"

namespace tamo::tender {

namespace {

constexpr unsigned kStruktQuestion = gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;
constexpr unsigned kStruktWarning = gui::MB_YESNO | gui::MB_ICONWARNING | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL;

// Internal title OZs have levels of fixed width: a prefix is an ancestor.
bool struktUnder(const std::string& oz, const std::string& title) {
    return !title.empty() && oz.compare(0, title.size(), title) == 0;
}

}  // namespace

LVSTRUKTDIALOG::LVSTRUKTDIALOG(LVEDITOROWNER& owner, LVTITEL& titles, const std::string& currentOz)
    : LVSTRUKTWIN(owner.ownerWindow()), owner_(owner), titles_(titles) {
    setClassName("LVSTRUKTDIALOG");
    auto& tv = adopt<app::OYTREEVIEW>("TVTITEL");
    auto& lv = adopt<app::OXLV>("LVTITEL");
    titles_.SETUPTV(tv);
    titles_.SETUPLV(lv);
    on("PBNEW", gui::Event::Clicked, [this] { PBNEW(); });
    on("PBEDIT", gui::Event::Clicked, [this] { PBEDIT(); });
    on("PBDEL", gui::Event::Clicked, [this] { PBDEL(); });
    on("PBOBPLUS", gui::Event::Clicked, [this] { PBOBPLUS(); });
    on("PBOBMINUS", gui::Event::Clicked, [this] { PBOBMINUS(); });
    on("PBOBSORT", gui::Event::Clicked, [this] { PBOBSORT(); });
    on("PBOBDEL", gui::Event::Clicked, [this] { PBOBDEL(); });
    on("PBCOPYPROJECT", gui::Event::Clicked, [this] { PBCOPYPROJECT(); });
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("TVTITEL", gui::Event::SelectionChanged, [this] { UPDATELISTVIEW(); });
    // Keyboard moves in the list count like clicks.
    on("LVTITEL", gui::Event::SelectionChanged, [this] { DISPATCHLVS("LVTITEL"); });
    const bool known = !currentOz.empty() && titles_.THISTITELEXISTS(currentOz);
    refillTree(known ? currentOz : "0");
    // The first titles show from the start.
    get<gui::TreeView>("TVTITEL").expand("0");
    UPDATELISTVIEW();
    GETCOPYGROUPS();
    _XSTABPAGE = editordefaults::get("LVSTRUKT_COPYPROJECT_TAB", Value("")).textOr();
    _XIITEM = static_cast<int>(editordefaults::get("LVSTRUKT_COPYPROJECT_ITEM", Value(1)).numberOr(1));
}

QWidget* LVSTRUKTDIALOG::ownerWindow() { return window(); }

int LVSTRUKTDIALOG::levelOf(const std::string& oz) const {
    return oz.empty() || oz == "0" ? 0 : titles_.OOZMASKE().THISTITELSTUFIG(oz);
}

std::string LVSTRUKTDIALOG::GETCURRENTOZ() const { return get<gui::TreeView>("TVTITEL").selectedItem(); }

void LVSTRUKTDIALOG::refillTree(const std::string& select) {
    auto& tv = get<gui::TreeView>("TVTITEL");
    titles_.TITEL2TV(tv, select.empty() ? std::string("0") : select, true);
}

void LVSTRUKTDIALOG::UPDATELISTVIEW() {
    const std::string current = GETCURRENTOZ();
    titles_.TITEL2LV(get<gui::ListView>("LVTITEL"), current.empty() ? std::string("0") : current, 1);
    SETSELECTED();
    MODECONTROLS();
}

void LVSTRUKTDIALOG::DISPATCHLVS(const std::string& listViewName) {
    if (listViewName != "LVTITEL") return;
    SETSELECTED();
    MODECONTROLSLV();
}

void LVSTRUKTDIALOG::SETSELECTED() {
    const auto& lv = get<gui::ListView>("LVTITEL");
    _XASELITEMS = lv.selectedItems();
    _XASELTITEL.clear();
    for (int no : _XASELITEMS) {
        const auto* item = lv.itemRef(no);
        const std::any* v = item ? item->columnValue("LVSTRUKT_OZ") : nullptr;
        const TITEL* t = v ? std::any_cast<TITEL>(v) : nullptr;
        _XASELTITEL.push_back(t ? *t : TITEL{});
    }
    _XLBLOCK = _XASELITEMS.size() >= 2;
    for (std::size_t i = 1; i < _XASELITEMS.size() && _XLBLOCK; ++i)
        if (_XASELITEMS[i] - _XASELITEMS[i - 1] != 1) _XLBLOCK = false;
}

void LVSTRUKTDIALOG::MODECONTROLS() {
    const std::string current = GETCURRENTOZ();
    const bool title = !current.empty() && current != "0";
    control("PBEDIT")->setEnabled(title);
    control("PBDEL")->setEnabled(title);
    control("PBCOPYPROJECT")->setEnabled(levelOf(current) != titles_.OOZMASKE().STUFIG());
    control("PBNEW")->enable();
    MODECONTROLSLV();
}

void LVSTRUKTDIALOG::MODECONTROLSLV() {
    const bool any = !_XASELITEMS.empty();
    for (const char* name : {"PBOBDEL", "PBOBPLUS", "PBOBMINUS"}) control(name)->setEnabled(any);
    control("PBOBSORT")->setEnabled(any && _XLBLOCK);
}

// ---- titles

void LVSTRUKTDIALOG::PBNEW() {
    LVSTRUKTEDITDIALOG dlg(*this, "", "", "", true);
    dlg.SHOW();
    control("PBNEW")->setFocus();
    if (dlg._XSIRC != 0) return;
    titles_.INSERTTITEL(dlg._XCOZ, dlg._XCTITELZ1, dlg._XCTITELZ2);
    refillTree(dlg._XCOZ);
    MODECONTROLS();
}

void LVSTRUKTDIALOG::PBEDIT() {
    if (!control("PBEDIT")->isEnabled()) return;
    const TITEL* found = titles_.SEEKTITEL(GETCURRENTOZ());
    if (!found) return;
    const TITEL old = *found;
    LVSTRUKTEDITDIALOG dlg(*this, old.OZ, old.Z1, old.Z2, false);
    dlg.SHOW();
    control("PBEDIT")->setFocus();
    if (dlg._XSIRC != 0) return;
    if (!titles_.CHANGETITEL(old.OZ, dlg._XCOZ, dlg._XCTITELZ1, dlg._XCTITELZ2)) return;
    if (dlg._XCOZ != old.OZ) ADDRENAMEEVENT(old.OZ, dlg._XCOZ);
    refillTree(dlg._XCOZ);
    UPDATELISTVIEW();
}

bool LVSTRUKTDIALOG::holdsPositions(const std::string& oz) {
    if (owner_.OLV().TITELHASPOS(oz)) return true;
    // The stored table does not know what the queue brings: a paste under
    // the title, or a rename that moves positions into its subtree.
    for (const LVSTRUKTEVENT& e : _XAEVENTS) {
        if (e.kind == "PASTEDATA" && !e.records.empty() && struktUnder(e.newOz, oz)) return true;
        if (e.kind == "REN" && (struktUnder(e.newOz, oz) || struktUnder(oz, e.newOz)) && owner_.OLV().TITELHASPOS(e.oz))
            return true;
    }
    return false;
}

void LVSTRUKTDIALOG::PBDEL() {
    if (!control("PBDEL")->isEnabled()) return;
    const std::string oz = GETCURRENTOZ();
    const auto owner = app::handleOf(window());
    if (app::MBOX(owner, "Wollen Sie diesen Titel wirklich löschen ?", "Anfrage", kStruktQuestion) != gui::IDYES)
        return;
    const bool withPositions = holdsPositions(oz);
    if (withPositions && app::MBOX(owner, "Dieser Titel enthält Positionen, wirklich löschen ?", "Anfrage",
                                   kStruktWarning) != gui::IDYES)
        return;
    if (withPositions) _XAEVENTS.push_back({"DELPOS", oz, "", {}});
    _XAEVENTS.push_back({"DELNACHL", oz, "", {}});
    control("PBDEL")->setFocus();
    const std::string before = titles_.DELETETITEL(oz);
    refillTree(before.empty() ? std::string("0") : before);
    UPDATELISTVIEW();
}

// rows by value: the refill resets the selection it was taken from.
// The rows come by value: selecting them in the list reads the selection
// back into the member they were taken from.
void LVSTRUKTDIALOG::refreshAfterMove(const std::string& treeOz,
                                      std::vector<int> rows) {  // NOLINT(performance-unnecessary-value-param)
    refillTree(treeOz.empty() ? std::string("0") : treeOz);
    UPDATELISTVIEW();
    auto& lv = get<gui::ListView>("LVTITEL");
    lv.deselectAll();
    for (int row : rows) lv.selectItem(row);
    SETSELECTED();
    MODECONTROLS();
}

void LVSTRUKTDIALOG::shift(int step) {
    if (_XASELITEMS.empty()) return;
    classification::OZMASKE& mask = titles_.OOZMASKE();
    std::vector<TITEL> order = _XASELTITEL;
    if (step > 0) std::reverse(order.begin(), order.end());
    bool changed = false;
    for (const TITEL& t : order) {
        const std::string next = mask.INCREASETITEL(t.OZ, step);
        if (next.empty()) continue;
        if (titles_.CHANGETITEL(t.OZ, next, t.Z1, t.Z2)) {
            ADDRENAMEEVENT(t.OZ, next);
            changed = true;
        }
    }
    if (changed) refreshAfterMove(GETCURRENTOZ(), _XASELITEMS);
}

void LVSTRUKTDIALOG::PBOBSORT() {
    if (!_XLBLOCK || _XASELTITEL.size() < 2) return;
    classification::OZMASKE& mask = titles_.OOZMASKE();
    const int level = levelOf(_XASELTITEL.front().OZ);
    const long long start = std::stoll("0" + mask.GETTITELOZPARTS(_XASELTITEL.front().OZ, level, level));
    for (std::size_t i = 1; i < _XASELTITEL.size(); ++i) {
        const TITEL& t = _XASELTITEL[i];
        const std::string next = mask.SETTITELLEVELVAL(t.OZ, level, start + static_cast<long long>(i));
        if (next.empty() || next == t.OZ) continue;
        if (titles_.CHANGETITEL(t.OZ, next, t.Z1, t.Z2)) ADDRENAMEEVENT(t.OZ, next);
    }
    refreshAfterMove(GETCURRENTOZ(), _XASELITEMS);
}

void LVSTRUKTDIALOG::PBOBDEL() {
    if (_XASELITEMS.empty()) return;
    const auto owner = app::handleOf(window());
    if (app::MBOX(owner, "Wollen Sie diese(n) Titel wirklich löschen ?", "Anfrage", kStruktQuestion) != gui::IDYES)
        return;
    std::vector<bool> holds(_XASELTITEL.size(), false);
    bool any = false;
    for (std::size_t i = _XASELTITEL.size(); i-- > 0;)
        if ((holds[i] = holdsPositions(_XASELTITEL[i].OZ))) {
            any = true;
            break;
        }
    if (any &&
        app::MBOX(owner, "Titel beinhalten Positionen, wirklich löschen ?", "Anfrage", kStruktQuestion) != gui::IDYES)
        return;
    const int keepRow = std::max(1, _XASELITEMS.front() - 1);
    for (std::size_t i = _XASELTITEL.size(); i-- > 0;) {
        const std::string& oz = _XASELTITEL[i].OZ;
        if (holds[i] || holdsPositions(oz)) _XAEVENTS.push_back({"DELPOS", oz, "", {}});
        _XAEVENTS.push_back({"DELNACHL", oz, "", {}});
        titles_.DELETETITEL(oz);
    }
    refillTree(GETCURRENTOZ());
    UPDATELISTVIEW();
    auto& lv = get<gui::ListView>("LVTITEL");
    if (lv.itemCount() > 0) lv.setCurrentItemNo(std::min(keepRow, lv.itemCount()));
    SETSELECTED();
    MODECONTROLS();
}

// Only a rename that is the last queued change is folded: anything queued
// after it must replay against the numbers the user saw at that step.
void LVSTRUKTDIALOG::ADDRENAMEEVENT(const std::string& oldOz, const std::string& newOz) {
    if (!_XAEVENTS.empty()) {
        LVSTRUKTEVENT& last = _XAEVENTS.back();
        if (last.kind == "REN" && last.newOz == oldOz) {
            if (last.oz == newOz)
                _XAEVENTS.pop_back();
            else
                last.newOz = newOz;
            return;
        }
    }
    _XAEVENTS.push_back({"REN", oldOz, newOz, {}});
}

// ---- copy from a project

void LVSTRUKTDIALOG::GETCOPYGROUPS() {
    std::vector<std::vector<Value>> groups;
    if (revisionLinks().KXMANGETGROUPS(groups)) copyGroups_ = std::move(groups);
}

void LVSTRUKTDIALOG::selectLastRow() {
    auto& lv = get<gui::ListView>("LVTITEL");
    if (lv.itemCount() > 0) lv.setCurrentItemNo(lv.itemCount());
    SETSELECTED();
}

void LVSTRUKTDIALOG::PBCOPYPROJECT() {
    if (!control("PBCOPYPROJECT")->isEnabled()) return;
    _XCMERGEOZMASKE = owner_.OOZMASKE().COZMASKE();
    const app::OYSETUP* setup = app::appObject();
    const std::string root = (setup ? setup->CVARIVO() : std::string()) + "\\";
    const std::string start =
        editordefaults::get("LVSTRUKT_COPYPROJECT", Value(app::currentProjectDirectory())).textOr();
    std::string chosenDir;
    std::vector<int> chosen;
    if (revisionLinks().PNCOPYREVDIALOG(window(), root, start, 3, {"KXREVS.DBF"}, chosenDir, chosen) != 0 ||
        chosen.empty())
        return;
    selectLastRow();
    editordefaults::set("LVSTRUKT_COPYPROJECT", Value(chosenDir));
    const int revision = chosen.front();
    // The source's titles are its own title table.
    LVTITEL source(fs::join(chosenDir, KXDBNAME(revision, "KXLVTITEL.DBF")).string(), titles_.OOZMASKE());
    const int target = levelOf(GETCURRENTOZ()) + 1;
    LVSTRUKTPICKMULTIPLEDIALOG pick(window(), false, source, target);
    pick.SHOW();
    if (pick._XSIRC != 0) return;
    std::unique_ptr<LVSERVER> server;
    if (pick._XLPOS) {
        server = std::make_unique<LVSERVER>(chosenDir, revision);
        if (server->_XSIRC == -1) return;
        LVCOPYOPTIONSDIALOG options(window());
        options.SHOW();
        server->_XLCOPYMENGE = options._XLCOPYMENGE;
        server->_XLCOPYPREISE = options._XLCOPYPREISE;
        server->_XLCOPYKOSTEN = options._XLCOPYKOSTEN;
    }
    PASTEDATA(pick._XAOZS, source, server.get());
    if (server) server->DESTROY();
    refillTree(GETCURRENTOZ());
    UPDATELISTVIEW();
    selectLastRow();
    MODECONTROLSLV();
}

void LVSTRUKTDIALOG::PASTEDATA(const std::vector<std::string>& sourceOzs, LVTITEL& source, LVSERVER* server) {
    classification::OZMASKE& mask = titles_.OOZMASKE();
    const std::string current = GETCURRENTOZ();
    const int level = levelOf(current);
    const std::string prefix = level == 0 ? std::string() : mask.GETTITELOZPARTS(current, 1, level);
    const int target = level + 1;
    long long counter = 0;
    if (!_XASELTITEL.empty()) counter = std::stoll("0" + mask.GETTITELOZPARTS(_XASELTITEL.back().OZ, target, target));
    const long long max = mask.GETMAXTITELLEVELVAL(target);
    for (const std::string& src : sourceOzs) {
        const TITEL* found = source.SEEKTITEL(src);
        if (!found) continue;
        const TITEL record = *found;
        if (levelOf(record.OZ) == target && ++counter > max) break;
        std::string padded = prefix;
        padded.resize(static_cast<std::size_t>(mask.SITITELSIZE()), ' ');
        std::string newOz = mask.SETTITELLEVELVAL(padded, target, counter);
        newOz = newOz.substr(0, newOz.find_last_not_of(' ') + 1);
        if (record.OZ.size() > newOz.size()) newOz += record.OZ.substr(newOz.size());
        if (newOz.empty() || titles_.THISTITELEXISTS(newOz)) continue;
        titles_.INSERTTITEL(newOz, record.Z1, record.Z2, true);
        if (server && server->OLV()) {
            std::vector<POSRECORD> records = server->OLV()->GETTITELDATA(record.OZ);
            server->SAVECOPYOPTIONS(records);
            _XAEVENTS.push_back({"PASTEDATA", record.OZ, newOz, std::move(records)});
        }
    }
}

// ---- OK and closing

void LVSTRUKTDIALOG::PBOK() {
    // The table-opening service has asked already; the changes stay for another try.
    if (!titles_.SAVE2DB()) return;
    // A position that could not be pasted has been named; the dialog ends
    // all the same, since another OK would paste the others a second time.
    (void)UPDATELV();
    _XOTITEL = &titles_;
    _XCOZ = GETCURRENTOZ();
    ENDDIALOG(0);
}

bool LVSTRUKTDIALOG::UPDATELV() {
    LV& lv = owner_.OLV();
    LVNACHL& nachl = owner_.ONACHL();
    lv._XARECSDONE.clear();
    nachl._XARECSDONE.clear();
    const auto titleNotSaved = [&](const std::string& oz) {
        return app::NOTSAVED(app::handleOf(window()), lv.OOZMASKE().TITELOZINTERN2EXTERN(oz));
    };
    for (const LVSTRUKTEVENT& e : _XAEVENTS) {
        if (e.kind == "DELPOS") {
            bool ok = lv.DELETETITEL(e.oz);
            ok = nachl.DELETETITEL(e.oz) && ok;
            if (!ok) return titleNotSaved(e.oz);
        } else if (e.kind == "DELNACHL") {
            if (!nachl.DELETETITEL(e.oz)) return titleNotSaved(e.oz);
        } else if (e.kind == "REN") {
            // Discounts of sub-titles and position ranges follow by the same
            // prefix rule as the positions, step by step in queue order.
            lv.RENAMETITELSUBSTR(e.oz, e.newOz);
            if (!nachl.RENAMETITEL(e.oz, e.newOz)) return titleNotSaved(e.oz);
        } else if (e.kind == "PASTEDATA") {
            app::OXDBSERVER* db = lv.ODB();
            if (!db) continue;
            for (const POSRECORD& r : e.records) {
                bool ok = db->appendBlank() && data::ARRAY2DBF(*db, r);
                const std::string oz = db->getString("OZ");
                const std::string rest = oz.size() > e.newOz.size() ? oz.substr(e.newOz.size()) : std::string();
                ok = ok && db->FIELDPUT("OZ", Value(e.newOz + rest)) && db->commit();
                if (!ok) return app::NOTSAVED(app::handleOf(window()), lv.OOZMASKE().OZINTERN2EXTERN(e.newOz + rest));
            }
        }
    }
    return true;
}

void LVSTRUKTDIALOG::CLEANUP() {
    editordefaults::set("LVSTRUKT_COPYPROJECT_TAB", Value(_XSTABPAGE));
    editordefaults::set("LVSTRUKT_COPYPROJECT_ITEM", Value(_XIITEM));
}

}  // namespace tamo::tender
