/*
 * Holds the groups of a bill's positions in memory, between reading them from the position table
 * and writing them back. READFROMDB sorts the rows of kind G and A into groups by their ZZ field,
 * the editing methods then change only the objects, and nothing reaches the table before
 * SAVE2LVDB. A position is tied to its row by record number alone, so the numbers must stay the
 * same in between. In a group name the first three characters are the number and the fifth tells
 * base from subgroup: "001.1" belongs under "001.0". Editing keeps the groups ordered by name and
 * adds a missing base group; the tree and the list are filled from the result.
 */
#include "tender/revisions/kxavagw.h"

#include <algorithm>
#include <any>

#include "app/tables/oopendbf.h"
#include "app/ui/oxlv.h"
#include "app/ui/oytreeview.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "app/values/oysetup.h"
#include "classification/ozmaske.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/gui/controls.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::tender {

namespace {

// List widths are given in characters of the dialog font. The position
// column is wider than the classic 8 characters: the print form with its kind
// marker ("1. 1. 20, G") would be cut there.
constexpr int kAvagwCharPx = 8;

std::string fieldText(const POSRECORD& record, const char* name) {
    return data::GETARRAYFIELDVAL(record, name).textOr();
}

double fieldNumber(const POSRECORD& record, const char* name) {
    return data::GETARRAYFIELDVAL(record, name).numberOr(0);
}

// "001.0" is a base group and "001.2" is not; a name of fewer than five characters also counts as
// base.
bool isBaseName(const std::string& name) { return name.size() < 5 || name[4] == '0'; }

std::string numberPart(const std::string& name) { return name.substr(0, std::min<std::size_t>(3, name.size())); }

// The group of a row is decided by its kind letter alone, whatever blanks follow.
std::string kindOf(const app::OXDBSERVER& db) { return common::trimSpaces(db.getString("POSART1")); }

}  // namespace

double avagwRound(double value) {
    // Without an application object the amount is rounded to two decimals.
    const app::OYSETUP* s = app::appObject();
    return s ? s->ROUND(value) : common::OYROUND(value, 2);
}

// ---- one position

void KXAVAGWPOS::READFROMDB(app::OXDBSERVER& db, const classification::OZMASKE& mask) {
    _XIREC = static_cast<std::int32_t>(db.recNo());
    const std::string oz = db.getString("OZ"), lbub = db.getString("LB_UB"), upos = db.getString("UPOS");
    _XCPOSART1 = db.getString("POSART1");
    _XCPOSART2 = db.getString("POSART2");
    _XCPOS = mask.OZINTERN2PRINT(oz, lbub, upos, _XCPOSART1, _XCPOSART2);
    _XFMENGE = db.getNumber("MENGE");
    _XFEP = db.getNumber("EP");
    _XFGB = avagwRound(_XFMENGE * _XFEP);
    _XCTEXT = db.getString("DSPSTRING", true);
    // Built from the stored fields and not from the print form in _XCPOS; SORTOZS compares it as
    // plain text.
    _XCSORTKEY = oz + lbub + upos;
}

void KXAVAGWPOS::READFROMCLIPBOARD(const POSRECORD& record, const classification::OZMASKE& mask) {
    // A copied record carries its row number in "__RECNO". It must be that of the row in this
    // table, since SAVE2LVDB finds the position by it.
    _XIREC = static_cast<std::int32_t>(fieldNumber(record, "__RECNO"));
    const std::string oz = fieldText(record, "OZ"), lbub = fieldText(record, "LB_UB"), upos = fieldText(record, "UPOS");
    _XCPOSART1 = fieldText(record, "POSART1");
    _XCPOSART2 = fieldText(record, "POSART2");
    _XCPOS = mask.OZINTERN2PRINT(oz, lbub, upos, _XCPOSART1, _XCPOSART2);
    _XFMENGE = fieldNumber(record, "MENGE");
    _XFEP = fieldNumber(record, "EP");
    _XFGB = avagwRound(_XFMENGE * _XFEP);
    _XCTEXT = common::rtrimSpaces(fieldText(record, "DSPSTRING"));
    _XCSORTKEY = oz + lbub + upos;
}

// ---- one group

KXAVAGWGROUP::KXAVAGWGROUP(std::string name) : _XCGROUP(std::move(name)) { REINIT(); }

// Derives all other name fields from _XCGROUP, so it has to run after every change of the name.
// "001.2" gives the parent "001.0", the number "001" and the last part "2"; "001.0" gives an empty
// parent.
void KXAVAGWGROUP::REINIT() {
    _XLGRUND = isBaseName(_XCGROUP);
    _XCPARENT = _XLGRUND ? std::string() : _XCGROUP.substr(0, 4) + "0";
    _XCZZ1 = numberPart(_XCGROUP);
    _XCZZ2 = _XCGROUP.size() >= 5 ? _XCGROUP.substr(4, 1) : std::string();
}

void KXAVAGWGROUP::ADDPOS(KXAVAGWPOSPTR pos) { _XAOZS.push_back(std::move(pos)); }

void KXAVAGWGROUP::SORTOZS() {
    // Positions with equal keys keep the order in which they were added.
    std::stable_sort(_XAOZS.begin(), _XAOZS.end(),
                     [](const KXAVAGWPOSPTR& a, const KXAVAGWPOSPTR& b) { return a->_XCSORTKEY < b->_XCSORTKEY; });
}

// Answers a position counted from 1, so that 0 can mean "not in this group".
int KXAVAGWGROUP::SEEKPOS(std::int32_t record) const {
    for (std::size_t i = 0; i < _XAOZS.size(); ++i)
        if (_XAOZS[i]->_XIREC == record) return static_cast<int>(i) + 1;
    return 0;
}

bool KXAVAGWGROUP::DELETEPOS(std::int32_t record) {
    const int at = SEEKPOS(record);
    if (at == 0) return false;
    _XAOZS.erase(_XAOZS.begin() + (at - 1));
    return true;
}

// ---- the set

KXAVAGW::KXAVAGW(LV& lv) : lv_(lv) {}

void KXAVAGW::READFROMDB() {
    app::OXDBSERVER* db = lv_.ODB();
    if (!db) return;
    // The loop moves the record pointer of the bill's own table, so the current record is
    // remembered and restored at the end.
    const std::uint32_t kept = db->recNo();
    for (db->goTop(); !db->eof(); db->skip()) {
        const std::string kind = kindOf(*db);
        // Rows of other kinds belong to no group. The groups already held are not cleared first,
        // so a second call would add the same positions again.
        if (kind != "G" && kind != "A") continue;
        const std::string name = db->getString("ZZ");
        KXAVAGWGROUPPTR group = GETGROUP(name);
        if (!group) {
            group = std::make_shared<KXAVAGWGROUP>(name);
            groups_.push_back(group);
        }
        auto pos = std::make_shared<KXAVAGWPOS>();
        pos->READFROMDB(*db, lv_.OOZMASKE());
        group->ADDPOS(std::move(pos));
    }
    CHECKGROUPS();
    // CHECKGROUPS sorts only when it had to add a base group, so the sort is needed here as well.
    // The positions within a group stay in table order.
    SORTGROUPS();
    db->goTo(kept);
}

bool KXAVAGW::SAVE2LVDB() {
    app::OXDBSERVER* db = lv_.ODB();
    if (!db) return false;
    const std::uint32_t kept = db->recNo();
    bool ok = true;
    for (db->goTop(); !db->eof() && ok; db->skip()) {
        const std::string kind = kindOf(*db);
        // Rows of kind H are left entirely untouched, even their ZZ field.
        if (kind == "H") continue;
        const KXAVAGWGROUPPTR group = GETGROUPBYRECNO(static_cast<std::int32_t>(db->recNo()));
        if (group) {
            // The kind follows from the group: a position moved from "001.0" to "001.1" changes
            // from G to A when saved.
            ok = db->putString("ZZ", group->_XCGROUP) && db->putString("POSART1", group->_XLGRUND ? "G" : "A");
        } else {
            ok = db->putString("ZZ", "");
            // A row that has left its group falls back to N; a row of another kind only has its ZZ
            // emptied.
            if (ok && (kind == "G" || kind == "A")) ok = db->putString("POSART1", "N");
        }
    }
    db->goTo(kept);
    // The commit comes first in the expression and so runs even after a failed write: the rows
    // written up to then are committed, and the answer is still false.
    return db->commit() && ok;
}

int KXAVAGW::SEEKGROUP(const std::string& name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i]->_XCGROUP == name) return static_cast<int>(i) + 1;
    return 0;
}

KXAVAGWGROUPPTR KXAVAGW::GETGROUP(const std::string& name) const {
    const int at = SEEKGROUP(name);
    return at == 0 ? nullptr : groups_[at - 1];
}

KXAVAGWGROUPPTR KXAVAGW::GETGROUPBYRECNO(std::int32_t record) const {
    for (const auto& g : groups_)
        if (g->SEEKPOS(record) != 0) return g;
    return nullptr;
}

// Does not look for a group of the same name; the caller has to do that with SEEKGROUP.
void KXAVAGW::ADDGROUP(const KXAVAGWGROUPPTR& group) {
    groups_.push_back(group);
    (void)CHECKGROUP(group);
    SORTGROUPS();
}

void KXAVAGW::SORTGROUPS() {
    std::stable_sort(groups_.begin(), groups_.end(),
                     [](const KXAVAGWGROUPPTR& a, const KXAVAGWGROUPPTR& b) { return a->_XCGROUP < b->_XCGROUP; });
}

// FALSE means that the base group was missing and has now been added, not that something failed.
// Adding "003.2" without a "003.0" creates "003.0". ADDGROUP calls back into this method, but a
// parent name always has "0" in fifth place, so the second call ends at once.
bool KXAVAGW::CHECKGROUP(const KXAVAGWGROUPPTR& group) {
    if (group->_XLGRUND || SEEKGROUP(group->_XCPARENT) != 0) return true;
    ADDGROUP(std::make_shared<KXAVAGWGROUP>(group->_XCPARENT));
    return false;
}

void KXAVAGW::CHECKGROUPS() {
    // Adding a base group re-sorts the list: walk a copy of the groups.
    const std::vector<KXAVAGWGROUPPTR> all = groups_;
    for (const auto& g : all) (void)CHECKGROUP(g);
}

bool KXAVAGW::RENAMEGROUP(const std::string& oldName, const std::string& newName) {
    // Holds its own shared pointer, which stays good when CHECKGROUP adds a base group and
    // re-sorts the list.
    const KXAVAGWGROUPPTR group = GETGROUP(oldName);
    if (!group) return false;
    group->_XCGROUP = newName;
    group->REINIT();
    (void)CHECKGROUP(group);
    // Asked after REINIT, so it is the new name that decides. Renaming "001.0" to "004.0" takes
    // "001.2" along as "004.2"; a group that becomes a subgroup takes no others along.
    if (group->_XLGRUND) {
        const std::string oldNumber = numberPart(oldName);
        const std::string newNumber = numberPart(newName);
        for (const auto& g : groups_) {
            if (g == group || g->_XCZZ1 != oldNumber) continue;
            g->_XCGROUP = newNumber + "." + g->_XCZZ2;
            g->REINIT();
        }
    }
    SORTGROUPS();
    return true;
}

// Answers the name of the group to select next: the one before the deleted group, or the new first
// one. With "001.0", "001.1" and "002.0", deleting "002.0" answers "001.1", and deleting "001.0"
// also removes "001.1" and answers "002.0". An unknown name comes back unchanged, and an emptied
// set gives an empty text.
std::string KXAVAGW::DELETEGROUP(const std::string& name) {
    const int at = SEEKGROUP(name);
    if (at == 0) return name;
    const bool base = groups_[at - 1]->_XLGRUND;
    groups_.erase(groups_.begin() + (at - 1));
    if (base) {
        const std::string number = numberPart(name);
        // Runs backwards, so that erasing an entry does not shift those still to be looked at.
        for (std::size_t i = groups_.size(); i-- > 0;)
            if (groups_[i]->_XCZZ1 == number) groups_.erase(groups_.begin() + static_cast<long>(i));
    }
    if (groups_.empty()) return {};
    const std::size_t next = static_cast<std::size_t>(std::max(at - 1, 1));
    return groups_[std::min(next, groups_.size()) - 1]->_XCGROUP;
}

bool KXAVAGW::ADDOZS(const std::string& name, const std::vector<POSRECORD>& records) {
    const KXAVAGWGROUPPTR group = GETGROUP(name);
    if (!group) return false;
    for (const POSRECORD& record : records) {
        auto pos = std::make_shared<KXAVAGWPOS>();
        pos->READFROMCLIPBOARD(record, lv_.OOZMASKE());
        // Taken out of its present holder first, so that a record is not held twice. This also
        // covers a record already in the target group, whose position is replaced by the new one.
        if (const KXAVAGWGROUPPTR holder = GETGROUPBYRECNO(pos->_XIREC)) (void)holder->DELETEPOS(pos->_XIREC);
        group->ADDPOS(std::move(pos));
    }
    group->SORTOZS();
    return true;
}

// ---- tree and list

void KXAVAGW::SETUPTV(gui::TreeView& tree) {
    // Closed and open node, as in the other trees of the bill of quantities;
    // the images stay with the tree's window.
    auto images = std::make_shared<gui::ImageList>(16, 16);
    images->addBitmap("NAV1");
    images->addBitmap("NAV2");
    gui::keptImageLists(tree).images = images;
    tree.setImageList(images.get());
}

void KXAVAGW::GROUPS2TV(app::OYTREEVIEW& tree, const std::string& select) {
    tree.PUSHVISIBLE();
    tree.deleteAll();
    auto itemOf = [](const KXAVAGWGROUPPTR& g) {
        gui::TreeViewItem item;
        item.name = g->_XCGROUP;
        item.text = g->_XCGROUP;
        item.value = g;
        item.image = 1;
        item.selectedImage = 2;
        return item;
    };
    // Base groups go in first, because the subgroups are hung up under them by name.
    for (const auto& g : groups_)
        if (g->_XLGRUND) (void)tree.addItem("", itemOf(g));
    for (const auto& g : groups_)
        if (!g->_XLGRUND) (void)tree.addItem(g->_XCPARENT, itemOf(g));
    std::string found;
    if (!select.empty() && tree.hasItem(select)) found = select;
    // If the wanted group is not in the tree, the first visible item is selected; an empty tree
    // gets no selection.
    if (found.empty()) {
        const std::vector<std::string> visible = tree.visibleItems();
        if (!visible.empty()) found = visible.front();
    }
    tree.POPVISIBLE();
    if (!found.empty()) {
        tree.ensureVisible(found);
        tree.selectItem(found);
    }
}

bool KXAVAGW::SETUPPOSLV(app::OXLV& list) {
    const std::string currency = common::trimSpaces(lv_.OPA()._XCCURBASE);
    const struct {
        const char* name;
        std::string caption;
        int chars;
        int align;
    } cols[] = {{"AVAGW_POS", "Position", 12, 0},
                {"AVAGW_MENGE", "Menge", 7, 1},
                {"AVAGW_EP", "EP [" + currency + "]", 8, 1},
                {"AVAGW_GB", "GB [" + currency + "]", 8, 1},
                {"AVAGW_TEXT", "Leistungstext", 20, 0}};
    // The names are the keys under which POS2LV stores its texts, so both must change together. A
    // width of 12 characters becomes 96 pixels.
    for (const auto& c : cols) (void)list.ADDCOLUMN({c.name, c.caption, c.chars * kAvagwCharPx, c.align});
    gui::setIconRowHeight(list);
    return true;
}

double KXAVAGW::POS2LV(app::OXLV& list, const std::string& name, std::int32_t select) {
    // Emptied before the group is looked up, so an unknown name leaves an empty list and the sum
    // 0.
    list.deleteAll();
    const KXAVAGWGROUPPTR group = GETGROUP(name);
    if (!group) return 0;
    double sum = 0;
    int selectNo = 0;
    for (const auto& pos : group->_XAOZS) {
        gui::ListViewItem item;
        item.texts["AVAGW_POS"] = pos->_XCPOS;
        item.values["AVAGW_POS"] = pos;
        item.texts["AVAGW_MENGE"] = app::OXSTR(pos->_XFMENGE, 3);
        item.texts["AVAGW_EP"] = common::trimSpaces(lv_.FORMATEINHEITSPREIS(pos->_XFEP));
        item.texts["AVAGW_GB"] = common::trimSpaces(lv_.FORMATGESAMTBETRAG(pos->_XFGB));
        item.texts["AVAGW_TEXT"] = pos->_XCTEXT;
        const int no = list.addItem(item);
        if (selectNo == 0 && select != 0 && pos->_XIREC == select) selectNo = no;
        // Adds the amounts as already rounded, so the sum agrees with the rows shown: with two
        // decimals, two positions of 1.004 give 2.00 and not 2.01.
        sum += pos->_XFGB;
    }
    // If `select` is 0 or not in this group, selectNo is still 0 and the first row becomes
    // current.
    if (list.itemCount() > 0) list.CURRENTITEMNO(std::max(selectNo, 1));
    return sum;
}

}  // namespace tamo::tender
