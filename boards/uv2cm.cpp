/*
 * Turns the circuit records of one board into lines of the cabling structure, planning first and
 * writing later. GETRECS reads the circuits and finds the target item, UVS2LB loads the structure
 * and offers the target, MERGE gives each record an action, DATA2LV shows the plan and PROCESS
 * carries it out. The steps share _XARECS, _XCUVTARGET and the loaded structure, so they need this
 * order, and a changed target needs a new MERGE. PROCESS edits the structure in memory, checks and
 * saves it, then writes the links into the circuit table and finally passes on the notifications.
 */
#include "boards/uv2cm.h"

#include <QDialog>

#include "boards/boardstructure.h"

#include <QPixmap>
#include <algorithm>
#include <any>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/appvalues.h"
#include "boards/schematicdata.h"
#include "boards/uvdata.h"
#include "cables/oxcm.h"
#include "classification/macros.h"
#include "classification/obsviews.h"
#include "classification/oyob.h"
#include "classification/oyosystem.h"
#include "classification/ozmaske.h"
#include "common/resources.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"

namespace tamo::boards {

namespace {

// An empty prefix matches every string, so the detail filters test for an empty detail OZ before
// they call this.
bool beginsWithCm(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
std::string noBlanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// The texts are the keys that BUILDLVITEM hands to the translator. A code outside the list gives
// null, and the row then gets neither action text nor image.
const char* actionText(int code) {
    switch (code) {
    case UV2CMREC::KACTIONNONE: return "keine Aktion";
    case UV2CMREC::KACTIONADD: return "automatisch hinzufügen";
    case UV2CMREC::KACTIONRENAME: return "automatisch ändern";
    case UV2CMREC::KACTIONBADVAL: return "ungültige Stromkreis-Nr.";
    case UV2CMREC::KACTIONNOTUNIQUE: return "Strkr. nicht eindeutig";
    case UV2CMREC::KACTIONERROR: return "Strukturfehler";
    case UV2CMREC::KACTIONBADLINK: return "Fehlerhafter Verweis auf I-Stromkreis";
    default: return nullptr;
    }
}

// The internal OZ of `prefix` followed by the dotted parts of `rest`, each on
// the next level of the mask.
std::string appendDottedParts(const classification::OZMASKE& mask, const std::string& prefix, const std::string& rest) {
    // With a prefix on level 1 and rest "2.5", 2 is formatted for level 2 and 5 for level 3. An
    // empty part uses up no level, so ".5" gives the same result as "5"; an empty rest returns the
    // prefix unchanged.
    std::string out = prefix;
    int level = mask.THISTITELSTUFIG(prefix);
    std::size_t at = 0;
    while (at <= rest.size()) {
        std::size_t dot = rest.find('.', at);
        if (dot == std::string::npos) dot = rest.size();
        const std::string part = common::trimSpaces(rest.substr(at, dot - at));
        if (!part.empty()) out += mask.FORMATOZPART(std::atoll(part.c_str()), ++level);
        at = dot + 1;
    }
    return out;
}

}  // namespace

// ---- record -------------------------------------------------------------------------------------

UV2CMREC::UV2CMREC(std::string lineOz, int lineNo, int number, std::uint32_t recno)
    : _XCOZI(std::move(lineOz)), _XISTRKRNRI(lineNo), _XISTRKRNR(number), _XIRECNO(recno) {}

// The numbers are positions in the image list that SETUPLV fills, and DATA2LV takes image 2 as the
// sign of a row that blocks the transfer. A new action code needs an entry here and in actionText.
int UV2CMREC::image() const {
    switch (_XSIACTION) {
    case KACTIONNONE: return 1;
    case KACTIONADD:
    case KACTIONRENAME: return 3;
    case KACTIONBADVAL:
    case KACTIONNOTUNIQUE:
    case KACTIONERROR:
    case KACTIONBADLINK: return 2;
    default: return 0;
    }
}

gui::ListViewItem UV2CMREC::BUILDLVITEM() const {
    gui::ListViewItem item;
    // The row carries a plain pointer to this record, typed as pointer to const. The record must
    // stay in _XARECS as long as the row is shown, so the list has to be filled again after
    // GETRECS replaced the records.
    item.values["UVMANBACK_ACTION"] = std::any(this);
    item.texts["UVMANBACK_DESCR"] = common::trimSpaces(_XCSTRKRDESCR);
    item.texts["UVMANBACK_OLD"] = std::to_string(_XISTRKRNRI);
    item.texts["UVMANBACK_OLDEXISTS"] = _XLOLDEXIST ? "x" : "";
    item.texts["UVMANBACK_NEW"] = std::to_string(_XISTRKRNR);
    item.texts["UVMANBACK_NEWEXISTS"] = _XLNEWEXIST ? "x" : "";
    if (const char* t = actionText(_XSIACTION)) {
        item.texts["UVMANBACK_ACTION"] = app::_T(t);
        item.image = image();
    }
    return item;
}

// ---- engine -------------------------------------------------------------------------------------

UV2CM::UV2CM(UVDATA& circuits) : uvdata_(circuits) {
    settings_ = std::make_unique<OXVSETTINGS>();
    // Each failing step sets _XSIRC to -1 and returns, which leaves the members after it null.
    // Callers check _XSIRC before they use the object; DESTROY copes with the half-built state.
    symbols_ = schematicData().makeSymbolData(uvdata_.CLIB());
    if (!symbols_ || symbols_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    // The transfer only follows line OZs in the cable table: the engine
    // needs no drawing.
    cm_ = cables::OXCM::INIT({}, nullptr, nullptr, nullptr, nullptr, nullptr, true);
    if (!cm_ || cm_->_XSIRC == -1) {
        _XSIRC = -1;
        return;
    }
    attdefs_ = schematicData().makeAttDefs();
    if (!attdefs_ || attdefs_->_XSIRC != 0) {
        _XSIRC = -1;
        return;
    }
    attribs_ = std::make_unique<OXATTRIBS>(attdefs_);
    boardSystem_ = BOARDSYSTEM();
    if (!boardSystem_) {
        _XSIRC = -1;
        return;
    }
    // The board structure is a file of its own per circuit library, here opened for the busbar
    // groups that PROCESS copies in dynamic mode.
    boards_ = std::make_unique<classification::OYOBS>(
        fs::join(app::currentProjectDirectory(), "UVSTRUCT" + uvdata_.CLIB() + ".DBF").string(), boardSystem_);
}

UV2CM::~UV2CM() { DESTROY(); }

void UV2CM::DESTROY() {
    // The structure and the cable engine hold each other.
    if (obs_) obs_->_XACLIENTS.clear();
    if (cm_) cm_->DESTROY();
    cm_.reset();
    if (symbols_) symbols_->DESTROY();
    symbols_.reset();
}

// Null until GETRECS has found the cabling system.
const classification::OZMASKE* UV2CM::cablingMask() const { return system_ ? system_->_XOOZMASK.get() : nullptr; }

std::string UV2CM::detailPrefix() const {
    // The result is the board part plus the second level of the configured detail OZ, used as a
    // prefix to leave out circuits. Callers ask only if that setting is filled, since a prefix of
    // the board part alone could match the whole board. Without a mask it is empty, which switches
    // the filter off.
    const auto* mask = boardSystem_ ? boardSystem_->_XOOZMASK.get() : nullptr;
    if (!mask) return {};
    return mask->GETTITELOZPARTS(uvdata_.FORMATSTRUCTOZ(boardOz_) + settings_->_XCDETAILOZ, 1, 2);
}

bool UV2CM::GETRECS(app::_OXBASEDIALOG* owner, const std::string& boardOz) {
    classification::OYOSYSTEMS systems(fs::join(app::masterDataDirectory(), "OXCM.INI").string());
    // system_ is the precondition for the later steps: without it UVS2LB and PROCESS return false.
    system_ = systems.GETOSYSTEMBYOZ("001");
    if (!system_) {
        app::MBOX(owner ? app::handleOf(owner->window()) : app::OYPARENTWINDOW(),
                  "Starkstrom-Verkabelung nicht konfiguriert.", "Info", gui::MB_OK | gui::MB_ICONINFORMATION);
        return false;
    }
    // Must be set before detailPrefix(), which builds its result from this member.
    boardOz_ = common::trimSpaces(boardOz);
    const std::string detail = settings_->_XCDETAILOZ.empty() ? std::string() : detailPrefix();
    app::OXDBSERVER* db = uvdata_._XODB();
    // The order is set before the seek because the loop below walks forward from the first hit and
    // stops at the first record of another board. That works only while the circuits of a board
    // lie next to each other.
    if (db) db->setOrder(1);
    if (!db || !uvdata_.SEEKOZ(boardOz_)) {
        if (owner) owner->ERRMSG("Aktuelle Verteilung enthält keine Abgänge.");
        return false;
    }
    // Cleared only after the seek succeeded, so a call that fails leaves the earlier records and
    // target in place. A board whose circuits are all skipped still returns true, with an empty
    // list.
    _XARECS.clear();
    _XCUVTARGET.clear();
    const auto* cmMask = cablingMask();
    for (; !db->eof() && beginsWithCm(db->getString("OBOZ1"), boardOz_); db->skip(1)) {
        if (db->getLogical("PAGEINSERT")) continue;
        const std::string fname = common::trimSpaces(db->getString("FNAME"));
        // A circuit without a symbol name has no symbol data; it passes the symbol filter and is
        // read with an empty list of attribute codes.
        const auto sym = fname.empty() ? nullptr : symbols_->GETSYMBOLDATA(uvdata_.CLIBPATH() + fname);
        if (sym && (sym->_XSISS == OXVDATA::KSS1_2 || sym->_XSISS == OXVDATA::KSS1EINSP)) continue;
        const std::string structOz = uvdata_.EXTRACTSTRUCTFROMOZ(db->getString("OBOZ1"));
        if (!detail.empty() && beginsWithCm(structOz, detail)) continue;
        // The record number is kept because the cursor moves on; PROCESS uses it to return to the
        // circuit and MERGE to tell a record from the others.
        auto rec = std::make_shared<UV2CMREC>(common::trimSpaces(db->getString("OZI")),
                                              static_cast<int>(db->getNumber("STRKRNRI")),
                                              static_cast<int>(db->getNumber("STRKRNR")), db->recNo());
        rec->_XCOZ = common::trimSpaces(structOz);
        // The first circuit already linked to a line decides the target: the level 1 part of its
        // line OZ. If none is linked, the target stays empty and UVS2LB offers the top level.
        if (!rec->_XCOZI.empty() && _XCUVTARGET.empty())
            _XCUVTARGET = cmMask ? cmMask->GETTITELOZPARTS(rec->_XCOZI, 1, 1) : rec->_XCOZI;
        // One attribute object serves all records, so it has to be refilled before the value is
        // read. A blank value falls back to the circuit number as the description.
        attribs_->READFROMUVDB(sym ? sym->_XAATTCODES : std::vector<int>{}, db->getMemo("ATTVALS"));
        const auto a = attribs_->GETATTRIB(1000);
        rec->_XCSTRKRDESCR = a && !common::trimSpaces(a->_XCVALUE).empty() ? a->_XCVALUE
                                                                           : std::to_string(rec->_XISTRKRNR);
        _XARECS.push_back(rec);
    }
    return true;
}

bool UV2CM::UVS2LB(gui::ListBox& lb) {
    if (!system_) return false;
    // Each call loads the structure afresh, which drops unsaved changes of an earlier run.
    obs_ = std::make_shared<classification::OYOBS>(fs::join(app::currentProjectDirectory(), "CMSTRUCT.DBF").string(),
                                                   system_);
    if (cm_) {
        // The cable engine works on this same structure object and is told of its changes; it must
        // be the one PROCESS edits, or the cables would not follow.
        cm_->_XOOBS(obs_);
        obs_->ADDNOTIFICATIONCLIENT(cm_);
    }
    const auto item = _XCUVTARGET.empty() ? nullptr : obs_->SEEKOB(_XCUVTARGET);
    if (item) {
        // The list shows the items of the target's level and selects the target itself. If the
        // target is empty or no longer in the structure, level 1 is listed and its first entry
        // selected.
        classification::LEVEL2LB(*obs_, lb, item);
        for (int i = 1; i <= lb.itemCount(); ++i)
            if (auto it = classification::itemOfListBoxEntry(*obs_, lb, i);
                it && common::trimSpaces(it->_XCOZ) == _XCUVTARGET)
                lb.setCurrentItemNo(i);
    } else {
        classification::LEVEL2LB(*obs_, lb, 1);
        if (lb.itemCount() > 0) lb.setCurrentItemNo(1);
    }
    return true;
}

UV2CM& UV2CM::SETUPLV(gui::ListView& lv) {
    // Widths follow the dialog font, with 6 as the base unit if the view has no owner. Eight
    // characters then give 8 * 6 + 18 = 66.
    const int cx = lv.owner() ? lv.owner()->baseUnits().cx : 6;
    auto width = [&](int chars) { return chars * cx + 3 * cx; };
    lv.addColumn({"UVMANBACK_SYM", "", width(4) - 2 * cx, 0});
    lv.addColumn({"UVMANBACK_DESCR", app::_T("Stromkreis"), width(8), 0});
    lv.addColumn({"UVMANBACK_OLD", app::_T("Strkr. alt"), width(6), 1});
    lv.addColumn({"UVMANBACK_OLDEXISTS", app::_T("vorhanden"), width(8), 1});
    lv.addColumn({"UVMANBACK_NEW", app::_T("Strkr. neu"), width(7), 1});
    lv.addColumn({"UVMANBACK_NEWEXISTS", app::_T("vorhanden"), width(8), 1});
    lv.addColumn({"UVMANBACK_ACTION", app::_T("Aktion"), width(20), 0});
    // The order of the three images must match UV2CMREC::image(): 1 no action, 2 cancel, 3 do. The
    // view gets a plain pointer while images_ keeps ownership, so this object must outlive the
    // view's use of it.
    if (!images_) {
        images_ = std::make_unique<gui::ImageList>(16, 16);
        images_->add(common::KXNOACTION().pixmap().scaled(16, 16));
        images_->add(common::KXCANCEL().pixmap().scaled(16, 16));
        images_->add(common::KXDO().pixmap().scaled(16, 16));
    }
    lv.setSmallImageList(images_.get());
    return *this;
}

std::string UV2CM::groupBase(const std::string& structOz) const {
    // The dotted board-structure OZ without the board level and its point.
    const auto* mask = boardSystem_->_XOOZMASK.get();
    const std::string dotted = mask->TITELOZINTERN2EXTERN(structOz);
    // The board part is taken to be as wide as the largest level 1 value. With a maximum of 999
    // that is three digits, so "001.2" loses four characters and leaves "2". A text with nothing
    // behind the point gives an empty string.
    const std::size_t n = std::to_string(mask->GETMAXTITELLEVELVAL(1)).size();
    return dotted.size() > n + 1 ? dotted.substr(n + 1) : std::string();
}

void UV2CM::BUILDTARGETOZS() {
    const auto* cmMask = cablingMask();
    const auto* mask = boardSystem_ ? boardSystem_->_XOOZMASK.get() : nullptr;
    const bool dynamic = settings_->_XLDYNAMICLINKS;
    for (auto& r : _XARECS) {
        // Without dynamic links circuit 5 goes directly below the target. With them a circuit on
        // busbar 2 becomes "2.5", one level deeper, so equal numbers on different busbars do not
        // collide.
        std::string rest = noBlanks(std::to_string(r->_XISTRKRNR));
        if (dynamic && mask && mask->THISTITELSTUFIG(r->_XCOZ) >= 2) rest = groupBase(r->_XCOZ) + "." + rest;
        r->_XCTARGETOZ = cmMask ? appendDottedParts(*cmMask, _XCUVTARGET, rest) : _XCUVTARGET + rest;
        // A link into another target is treated as no link. MERGE then finds no old line and plans
        // an addition below the chosen target instead of moving the other one.
        r->_XCTARGETOZI = r->_XCOZI.empty() || beginsWithCm(r->_XCOZI, _XCUVTARGET) ? r->_XCOZI : std::string();
    }
}

bool UV2CM::STRKRNREXISTS(const std::string& oz) const {
    return obs_ && !common::trimSpaces(oz).empty() && obs_->THISOBEXISTS(common::trimSpaces(oz));
}

std::string UV2CM::GETSTRKRMACRO(const std::string& oz) const {
    const auto* mask = cablingMask();
    const int level = mask ? mask->THISTITELSTUFIG(oz) : 0;
    // Levels count from 1, the vector from 0. The first default macro of the level is used, with
    // the fixed text below as fallback if the level is unknown or has none.
    if (system_ && level >= 1 && level <= static_cast<int>(system_->_ALEVELS.size())) {
        const auto& l = system_->_ALEVELS[static_cast<std::size_t>(level - 1)];
        if (l && l->_XODEFMACROS && l->_XODEFMACROS->IHOWMANY() > 0 && l->_XODEFMACROS->_XADEFMACROS.front())
            return l->_XODEFMACROS->_XADEFMACROS.front()->_XCMACRO;
    }
    return "($S1)($N)";
}

bool UV2CM::MERGE() {
    BUILDTARGETOZS();
    const auto* cmMask = cablingMask();
    // Without a mask the limit is 0, so every record ends up as a bad value.
    const long long maxLine = cmMask ? cmMask->GETMAXTITELLEVELVAL(GETSTRKRLEVEL()) : 0;
    for (auto& r : _XARECS) {
        r->_XLOLDEXIST = r->_XLNEWEXIST = false;
        if (r->_XISTRKRNR < 1 || r->_XISTRKRNR > maxLine) {
            r->_XSIACTION = UV2CMREC::KACTIONBADVAL;
            continue;
        }
        // All records that share a target are marked, not just the later ones: two circuits 5
        // directly below the target both become not unique. Records are told apart by record
        // number.
        const bool shared = std::any_of(_XARECS.begin(), _XARECS.end(), [&](const UV2CMRECPTR& o) {
            return o->_XIRECNO != r->_XIRECNO && o->_XCTARGETOZ == r->_XCTARGETOZ;
        });
        if (shared) {
            r->_XSIACTION = UV2CMREC::KACTIONNOTUNIQUE;
            continue;
        }
        const bool oldExists = STRKRNREXISTS(r->_XCTARGETOZI);
        const bool newExists = STRKRNREXISTS(r->_XCTARGETOZ);
        if (!oldExists) {
            r->_XSIACTION = UV2CMREC::KACTIONADD;
        } else if (r->_XCTARGETOZI != r->_XCTARGETOZ) {
            r->_XSIACTION = UV2CMREC::KACTIONRENAME;
            r->_XLOLDEXIST = true;
            r->_XLNEWEXIST = newExists;
        } else {
            r->_XSIACTION = UV2CMREC::KACTIONNONE;
            r->_XLOLDEXIST = r->_XLNEWEXIST = true;
        }
    }
    return true;
}

bool UV2CM::DATA2LV(gui::ListView& lv, UV2CMOWNER* owner) {
    lv.deleteAll();
    // Enabled first, then switched off by the first error row; in the opposite order a bad row
    // would not block the transfer.
    if (owner) owner->ENABLEPROCESS();
    for (const auto& r : _XARECS) {
        const auto item = r->BUILDLVITEM();
        lv.addItem(item);
        if (item.image == 2 && owner) owner->DISABLEPROCESS();
    }
    if (lv.itemCount() > 0) lv.setCurrentItemNo(1);
    return true;
}

bool UV2CM::PROCESS() {
    _XCERRMSG.clear();
    if (!obs_ || !system_ || !cablingMask()) {
        _XCERRMSG = app::_T("Starkstrom-Verkabelung nicht konfiguriert.");
        return false;
    }
    // A run that stops leaves the records as they were, so that the next
    // comparison plans the same actions.
    std::vector<std::pair<int, std::string>> before;
    // Entry i belongs to record i, so _XARECS must not be reordered or resized while PROCESS runs.
    for (const auto& r : _XARECS) before.emplace_back(r->_XISTRKRNRI, r->_XCOZI);
    auto fail = [&](std::string message) {
        _XCERRMSG = std::move(message);
        for (std::size_t i = 0; i < _XARECS.size(); ++i) {
            _XARECS[i]->_XISTRKRNRI = before[i].first;
            _XARECS[i]->_XCOZI = before[i].second;
        }
        return false;
    };
    const auto* cmMask = cablingMask();
    const auto* mask = boardSystem_->_XOOZMASK.get();
    settings_ = std::make_unique<OXVSETTINGS>();
    const bool dynamic = settings_->_XLDYNAMICLINKS;
    const std::string detail = settings_->_XCDETAILOZ.empty() ? std::string() : detailPrefix();
    const std::string sysOz = system_->_XCOZ;
    auto& obs = *obs_;
    // Drops notifications left from earlier, so that the clients are told only of the changes made
    // from here on.
    obs.CLEARNOTIFICATIONS();

    // Busbar groups of an earlier transfer are built anew below.
    if (dynamic)
        for (int i = obs.IHOWMANY(); i >= 1; --i) {
            const auto it = obs.GETOBBYINDEX(i);
            const std::string oz = common::trimSpaces(it->_XCOZ);
            if (beginsWithCm(oz, _XCUVTARGET) && cmMask->THISTITELSTUFIG(oz) != 1 &&
                !classification::OBISLINE(it.get()))
                obs.DELETEOBPATCH(i);
        }

    struct Link {
        std::uint32_t recno;
        int number;
        std::string oz;
    };
    std::vector<Link> links;
    for (auto& r : _XARECS) {
        if (r->_XSIACTION != UV2CMREC::KACTIONADD) continue;
        auto item = std::make_shared<classification::OYOB>(system_, sysOz + r->_XCTARGETOZ, "", "",
                                                           GETSTRKRMACRO(r->_XCTARGETOZ));
        // Positions count from 1, so 0 means that no item has this OZ yet.
        if (const int at = obs.GETOBINDEX(r->_XCTARGETOZ))
            obs.INSERTOB(item, true, false, at, true);
        else
            obs.INSERTOB(item, true, false);
        links.push_back({r->_XIRECNO, r->_XISTRKRNR, r->_XCTARGETOZ});
        r->_XISTRKRNRI = r->_XISTRKRNR;
        r->_XCOZI = r->_XCTARGETOZ;
    }
    std::vector<std::pair<classification::OYOBPTR, std::string>> renames;
    for (auto& r : _XARECS) {
        if (r->_XSIACTION != UV2CMREC::KACTIONRENAME) continue;
        links.push_back({r->_XIRECNO, r->_XISTRKRNR, r->_XCTARGETOZ});
        if (auto old = obs.SEEKOB(r->_XCTARGETOZI)) {
            renames.emplace_back(old, r->_XCTARGETOZ);
            r->_XISTRKRNRI = r->_XISTRKRNR;
            r->_XCOZI = r->_XCTARGETOZ;
        }
    }
    for (const auto& [item, oz] : renames) obs.PATCHOBOZRAW(*item, oz);

    // The raw changes above can leave the items out of order or doubled, so the list is sorted and
    // tested before anything is built on it.
    obs.SORTOBS();
    if (!obs.CHECKUNIQUE())
        return fail(app::_T("Fehler nach Abgleich der Stromkreis-Nummern.") + "\r\n" + obs._XCERRMSG);

    if (dynamic && boards_) {
        for (int i = 1; i <= boards_->IHOWMANY(); ++i) {
            const auto it = boards_->GETOBBYINDEX(i);
            const std::string oz = common::trimSpaces(it->_XCOZ);
            if (!beginsWithCm(oz, boardOz_) || mask->THISTITELSTUFIG(oz) == 1) continue;
            if (!detail.empty() && beginsWithCm(oz, detail)) continue;
            const std::string group = appendDottedParts(*cmMask, _XCUVTARGET, groupBase(oz));
            // A circuit 2 directly on the board and a busbar group 2 get the same OZ, as both
            // become part 2 on level 2. The run then stops before anything is saved.
            if (obs.THISOBEXISTS(group))
                return fail(app::_T("Fehler beim Übertragen der Struktur") + "\r\n" + app::_T("Ordnungsbegriff: ") +
                            cmMask->TITELOZINTERN2EXTERN(group));
            auto item = std::make_shared<classification::OYOB>(system_, sysOz + group, "", it->_XCSHORTCUT,
                                                               GETSTRKRMACRO(group));
            // A group is no line; the cleanup at the start of a dynamic run spares lines and
            // removes the rest.
            item->SETLINETAG(false);
            obs.INSERTOB(item, true, false);
        }
    }

    for (int i = 1; i <= obs.IHOWMANY(); ++i) {
        const std::string oz = common::trimSpaces(obs.GETOBBYINDEX(i)->_XCOZ);
        if (!beginsWithCm(oz, _XCUVTARGET) || cmMask->THISTITELSTUFIG(oz) == 1) continue;
        // Every item below the target needs its parent: line "2.5" is valid only if group 2
        // exists. This must follow the group step, which creates those parents.
        const std::string parent = cmMask->DECREASETITELLEVEL(oz);
        if (!obs.THISOBEXISTS(parent))
            return fail(app::_T("Fehler beim Überprüfen der Struktur") + "\r\n" + app::_T("Ordnungsbegriff: ") +
                        cmMask->TITELOZINTERN2EXTERN(parent));
    }

    // The structure first: links and cables follow only a saved structure.
    if (!obs.SAVE2DB()) {
        std::string why = obs._XCERRMSG;
        return fail(app::_T("Fehler beim Speichern der Struktur") + (why.empty() ? std::string() : "\r\n" + why));
    }
    app::OXDBSERVER* db = uvdata_._XODB();
    for (const auto& l : links) {
        db->goTo(l.recno);
        if (!db->LOCKREC({}, false)) continue;
        // Stops at the first failing write, so the commit happens only if both fields were
        // accepted. The lock is released before the result is tested, so a failure does not leave
        // the record locked.
        const bool ok = db->putNumber("STRKRNRI", l.number) && db->putString("OZI", l.oz) && db->commit();
        db->unlock();
        if (!ok)
            return fail(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + "\r\n" +
                        circuitRecordText(*db, db->getString("OBOZ1")));
    }
    // Reached only after the structure and links went through without an error. Clearing
    // afterwards keeps the next run from replaying the same changes.
    obs.PROCESSNOTIFICATIONS(Value(true));
    obs.CLEARNOTIFICATIONS();
    return true;
}

}  // namespace tamo::boards
