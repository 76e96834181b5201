/*
 * Holds the installation methods of a folder's ITYPES.DBF as a list sorted by code, and writes it
 * back on request. The constructor has the table created or completed, then reads it; adding,
 * editing, deleting and merging change the list in memory until SAVE2DB matches it against the
 * records. Saving needs an object built with keepOpen, which holds the table until DESTROY. list_
 * is what shall be stored, while known_ collects the codes this object has held, so that a deleted
 * method can be told from a record added elsewhere.
 */
#include "raceways/installmethods.h"

#include <algorithm>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/usunits.h"
#include "common/findfile.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"

namespace tamo::raceways {

namespace {

// Trimmed, cut to `chars` characters (UTF-8 sequences kept whole) and
// blank-padded to them.
std::string vaFit(std::string_view text, int chars) {
    const std::string t = common::trimSpaces(text);
    std::string out;
    int n = 0;
    for (std::size_t i = 0; i < t.size();) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(t[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        // Tested before the append, so n never passes chars and the padding below cannot go
        // negative. Padding counts characters, not bytes: "äb" fitted to 3 becomes "äb " with four
        // bytes.
        if (n == chars) break;
        out.append(t, i, len);
        i += len;
        ++n;
    }
    out.append(static_cast<std::size_t>(chars - n), ' ');
    return out;
}

// HEIGHT has six places including the point and two decimals, so 999.99 is the largest value and
// -99.99 the smallest. CHECKDB adds the last two fields to existing tables and must describe them
// the same way.
const dbf::Structure& vaStructure() {
    static const dbf::Structure s = {
        {"VACODE", 'C', VA::KCODELEN, 0},
        {"VADESCR", 'C', VA::KDESCRLEN, 0},
        {"USEHEIGHT", 'L', 1, 0},
        {"HEIGHT", 'N', 6, 2},
    };
    return s;
}

}  // namespace

// ---------------------------------------------------------------- VA

VA::VA(std::string_view code, std::string_view description, bool useHeight, double height) {
    _XCCODE = vaFit(code, KCODELEN);
    _XCDESCR = vaFit(description, KDESCRLEN);
    _XLHEIGHT = useHeight;
    _XFHEIGHT = height;
}

// A table lacking the height fields still reads: its methods get no height and 0.0.
VA::VA(app::OXDBSERVER& table)
    : VA(table.getString("VACODE"), table.getString("VADESCR"),
         table.fieldPos("USEHEIGHT") > 0 && table.getLogical("USEHEIGHT"),
         table.fieldPos("HEIGHT") > 0 ? table.getNumber("HEIGHT") : 0.0) {}

bool SAVEVA2DB(const cables::InstallMethod& va, app::OXDBSERVER& table) {
    // The height first: a value too wide for its field leaves the whole
    // record untouched.
    if (table.fieldPos("HEIGHT") > 0 && !table.FIELDPUT("HEIGHT", Value(va._XFHEIGHT))) return false;
    if (table.fieldPos("USEHEIGHT") > 0 && !table.FIELDPUT("USEHEIGHT", Value(va._XLHEIGHT))) return false;
    return table.FIELDPUT("VACODE", Value(va._XCCODE)) && table.FIELDPUT("VADESCR", Value(va._XCDESCR));
}

std::string vaHeightText(double height) {
    return app::usUnits().STR2IMP(common::trimSpaces(num::toText(height, 6, 2)), std::nullopt, std::nullopt, true);
}

gui::ListViewItem BUILDLVITEM(const cables::VAPTR& va) {
    gui::ListViewItem item;
    if (!va) return item;
    item.texts["VACODE"] = common::trimSpaces(va->_XCCODE);
    // The row carries the method itself beside the text, so a selected row leads back to its
    // object.
    item.values["VACODE"] = va;
    item.texts["VADESCR"] = common::trimSpaces(va->_XCDESCR);
    item.texts["VAHEIGHT"] = va->_XLHEIGHT ? vaHeightText(va->_XFHEIGHT) : app::_T("<ohne>");
    return item;
}

// ---------------------------------------------------------------- VAS

VAS::VAS(const std::string& folder, bool keepOpen) : path_(fs::join(folder, "ITYPES.DBF").string()) {
    // Must come before opening, so that the file exists and has the height fields.
    CHECKDB();
    app::OXDBSERVERPTR db;
    if (!app::OPENDBSHARED(path_, {}, false, db) || !db) {
        // The list stays empty and table_ null, which makes a later SAVE2DB return without
        // writing.
        _XSIRC = -1;
        return;
    }
    // Order 0 is the natural record order, so no index decides which records are read.
    db->setOrder(0);
    for (db->goTop(); !db->eof(); db->skip()) {
        if (db->deleted()) continue;
        auto va = std::make_shared<VA>(*db);
        known_.insert(common::trimSpaces(va->_XCCODE));
        list_.push_back(std::move(va));
    }
    SORTVAS();
    if (keepOpen)
        table_ = std::move(db);
    else
        app::CLOSEDB(db.get());
}

VAS::~VAS() { DESTROY(); }

bool VAS::CHECKDB() {
    if (common::FINDFILE(path_)) {
        data::CHECKDBFSTRUCTURE(path_, {{"USEHEIGHT", 'L', 1, 0}, {"HEIGHT", 'N', 6, 2}});
        return true;
    }
    // A new table is an OEM-character-set table.
    const bool ansi = dbf::ansi();
    // The setting outlives this call, so it is put back on the normal path and on an exception
    // alike.
    dbf::setAnsi(false);
    try {
        data::CREATEDBF(path_, vaStructure());
    } catch (...) {
        dbf::setAnsi(ansi);
        throw;
    }
    dbf::setAnsi(ansi);
    return true;
}

bool VAS::SORTVAS() {
    // Plain character order of the three-character codes; equal codes keep
    // their order.
    std::stable_sort(list_.begin(), list_.end(),
                     [](const cables::VAPTR& a, const cables::VAPTR& b) { return a->_XCCODE < b->_XCCODE; });
    return true;
}

// Positions count from 1 and 0 means not found. Both sides are trimmed, so "A1" finds the padded
// "A1 "; of equal codes the first one counts.
int VAS::SEEKVA(std::string_view code) const {
    const std::string wanted = common::trimSpaces(code);
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (common::trimSpaces(list_[i]->_XCCODE) == wanted) return static_cast<int>(i) + 1;
    return 0;
}

cables::VAPTR VAS::GETVABYINDEX(int position) const {
    if (position < 1 || position > IHOWMANYVAS()) return nullptr;
    return list_[static_cast<std::size_t>(position - 1)];
}

// An unknown code gives position 0, which GETVABYINDEX turns into null.
cables::VAPTR VAS::GETVA(std::string_view code) const { return GETVABYINDEX(SEEKVA(code)); }

std::string VAS::GETVADESCR(std::string_view code, bool inDataLanguage) const {
    if (auto va = GETVA(code)) return va->_XCDESCR;
    return inDataLanguage ? app::_L(KNONEDESCR()) : KNONEDESCR();
}

std::string VAS::KNONEDESCR() const { return app::_T("ohne Verlegungsart"); }

// Equal codes are not refused here; a caller wanting one entry per code looks first, as MERGEVAS
// does.
bool VAS::ADDVA(cables::VAPTR method) {
    if (!method) return false;
    known_.insert(common::trimSpaces(method->_XCCODE));
    list_.push_back(std::move(method));
    return SORTVAS();
}

bool VAS::EDITVA(const cables::InstallMethod& oldMethod, cables::VAPTR newMethod) {
    const int at = SEEKVA(oldMethod._XCCODE);
    if (at == 0 || !newMethod) return false;
    // The old code stays in known_ as well. When A1 is renamed to B2, SAVE2DB finds no method for
    // record A1, deletes it and appends B2.
    known_.insert(common::trimSpaces(newMethod->_XCCODE));
    list_[static_cast<std::size_t>(at - 1)] = std::move(newMethod);
    return SORTVAS();
}

// The code is left in known_ on purpose: that is what lets SAVE2DB delete its record.
bool VAS::DELVA(const cables::InstallMethod& method) {
    const int at = SEEKVA(method._XCCODE);
    if (at == 0) return false;
    list_.erase(list_.begin() + (at - 1));
    return true;
}

bool VAS::MERGEVAS(const cables::InstallMethodList& other) {
    for (const auto& va : other.methods()) {
        if (!va) continue;
        // On equal codes the other list's method wins. `here` shares ownership, so the old method
        // stays valid while EDITVA replaces its place in the list.
        if (const auto here = GETVA(va->_XCCODE))
            EDITVA(*here, va);
        else
            ADDVA(va);
    }
    return SORTVAS();
}

// known_ is kept, so a following SAVE2DB deletes the records of the known codes and leaves those
// of other workstations.
bool VAS::ZAP() {
    list_.clear();
    return true;
}

VAS& VAS::SAVE2DB() {
    unsaved_.clear();
    if (!table_) return *this;
    app::OXDBSERVER& db = *table_;
    // Methods matched to a record are taken out of this copy; what remains after the loop is new
    // and gets appended. list_ itself is unchanged.
    std::vector<cables::VAPTR> working = list_;
    const auto take = [&](const std::string& code) -> cables::VAPTR {
        for (auto it = working.begin(); it != working.end(); ++it) {
            if (common::trimSpaces((*it)->_XCCODE) == code) {
                cables::VAPTR va = *it;
                working.erase(it);
                return va;
            }
        }
        return nullptr;
    };
    db.setOrder(0);
    for (db.goTop(); !db.eof(); db.skip()) {
        if (db.deleted()) continue;
        const std::string code = common::trimSpaces(db.getString("VACODE"));
        // Taken before the lock is tried, so a method whose record is locked is reported and not
        // appended a second time. A second record of the same code finds nothing left and is
        // deleted.
        const cables::VAPTR va = take(code);
        // A record of a code this object never knew was added by another
        // workstation after the list was read: it stays.
        if (!va && known_.count(code) == 0) continue;
        if (!db.LOCKREC(code)) {
            unsaved_.push_back(code);
            continue;
        }
        const bool ok = va ? SAVEVA2DB(*va, db) : db.deleteRecord();
        if (!ok || !db.commit()) unsaved_.push_back(code);
        db.unlock();
    }
    for (const auto& va : working) {
        // appendBlank locks the new record.
        bool ok = db.appendBlank();
        if (ok && !SAVEVA2DB(*va, db)) {
            (void)db.deleteRecord();  // best effort: the code is reported unsaved either way
            ok = false;
        }
        if (!db.commit()) ok = false;
        db.unlock();
        if (!ok) unsaved_.push_back(common::trimSpaces(va->_XCCODE));
    }
    if (!unsaved_.empty()) {
        std::string codes;
        for (const auto& c : unsaved_) codes += (codes.empty() ? "" : ", ") + c;
        app::MBOX(app::OYPARENTWINDOW(), app::_T("Folgende Verlegearten wurden nicht gespeichert:") + "\r\n" + codes,
                  "Fehler", gui::MB_ICONERROR);
    }
    return *this;
}

void VAS::DESTROY() {
    if (table_) app::CLOSEDB(table_.get());
    // The reset makes a repeated call harmless, as when the destructor follows an explicit
    // DESTROY.
    table_.reset();
}

bool VAS::SETUPLV(gui::ListView& listView) {
    gui::setIconRowHeight(listView);
    // Widths in characters of the list's average character.
    constexpr int kCharWidth = 6;
    struct Column {
        const char* name;
        const char* caption;
        int chars;
        int alignment;
    };
    // The names must match the keys BUILDLVITEM fills. 22 characters give a width of 132.
    for (const Column& c : {Column{"VACODE", "Code", 6, 0}, Column{"VADESCR", "Kurztext", 22, 0},
                            Column{"VAHEIGHT", "Inst.-Höhe", 10, 1}}) {
        app::addListColumn(listView, {c.name, c.caption, c.chars * kCharWidth, c.alignment});
    }
    return true;
}

bool VAS::VAS2LV(gui::ListView& listView, const Value& selection) const {
    listView.deleteAll();
    int wanted = 0;
    // A number is a position: with five rows, 0 selects row 1 and 7 selects none.
    if (selection.isNumber()) wanted = std::max(1, static_cast<int>(selection.number()));
    const std::string code = selection.isText() ? selection.text() : std::string();
    int no = 0;
    for (const auto& va : list_) {
        ++no;
        listView.addItem(BUILDLVITEM(va));
        // Text is compared with the code as held, padding included, and the first match stays.
        if (!selection.isNumber() && wanted == 0 && selection.isText() && va->_XCCODE == code) wanted = no;
    }
    // No matching text, or no selection at all, picks the last row; an empty list leaves 0 and
    // selects nothing.
    if (wanted == 0) wanted = listView.itemCount();
    if (wanted >= 1 && wanted <= listView.itemCount()) listView.setCurrentItemNo(wanted);
    return true;
}

bool VAS::VAS2LB(gui::ComboBox& comboBox, std::string_view code) const {
    comboBox.clear();
    comboBox.addItem("<" + KNONEDESCR() + ">", "");
    const std::string wanted = common::trimSpaces(code);
    // Entry 1 is the "none" entry with an empty value, so the methods start at 2. An empty or
    // unknown code stays on entry 1.
    int selection = 1;
    for (const auto& va : list_) {
        const int no = comboBox.addItem(va->_XCDESCR, va->_XCCODE);
        if (!wanted.empty() && common::trimSpaces(va->_XCCODE) == wanted) selection = no;
    }
    comboBox.setCurrentItemNo(selection);
    return true;
}

}  // namespace tamo::raceways
