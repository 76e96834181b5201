/*
 * Reads, lists, deletes and saves drawing numbers held in a register table (db_) and a history
 * table (his_) with one row per index change. A save copies the old index state into the history
 * before the register row is overwritten, and INDHIS2ARRAY later joins those history rows with the
 * current row into one list that the list views show. The methods share the tables' current row
 * and active order. A method that switches to another order sets order 1 again before it returns,
 * since the lookups by number rely on it.
 */
#include "drawings/zv.h"

#include <algorithm>
#include <any>
#include <filesystem>

#include "app/storage/tableset.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "common/date.h"
#include "common/strings.h"
#include "data/pv.h"
#include "drawings/tablelock.h"
#include "platform/codepage/asciicase.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"

namespace tamo::drawings {

ZV::~ZV() = default;

// Both pointers are reset after closing, so that later calls take the branches for a register
// without tables instead of using a closed one. A second call therefore does nothing.
ZV& ZV::DESTROY() {
    if (db_) {
        (void)app::CLOSEDB(db_.get());
        db_.reset();
    }
    if (his_) {
        (void)app::CLOSEDB(his_.get());
        his_.reset();
    }
    return *this;
}

bool ZV::SEEKDWGNR(const std::string& number) {
    if (number.empty() || !db_) return false;
    return db_->seek(number);
}

std::string ZV::text(const char* field) const {
    return db_ ? common::trimSpaces(db_->getString(field)) : std::string();
}

// Goes through Date and dtoc, so the text has the program's date format; INDHIS2ARRAY relies on
// that when it turns CINDDAT back into a date with ctod.
std::string ZV::dateText(const char* field) const {
    return db_ ? dtoc(Date::stod(db_->getDate(field))) : std::string();
}

std::string ZV::CDWGNR() const { return text("DWG"); }
std::string ZV::CDESCR() const { return text("TITEL"); }
std::string ZV::CINDEX() const { return text("IND"); }
std::string ZV::CINDDAT() const { return dateText("IND_DAT"); }
std::string ZV::CINDBY() const { return text("IND_BY"); }
std::string ZV::CSTATUS() const { return text("STATUSINT"); }
std::string ZV::CDWGNREXT() const { return text("K_NR"); }
std::string ZV::CINDEXT() const { return text("KNR_IND"); }
std::string ZV::CINDDATEXT() const { return dateText("KNR_IND_DA"); }
std::string ZV::CINDBYEXT() const { return text("KNR_IND_BY"); }
std::string ZV::CSTATUSEXTERN() const { return text("STATUSEXT"); }
std::string ZV::CXREF() const { return text("XREF"); }
std::string ZV::CINDEXXREF() const { return text("INDEXXREF"); }

Value ZV::statusEightOf(app::OXDBSERVER& t) const {
    return app::zuvEditionSwitch() ? t.FIELDGET("STATUSINT") : t.FIELDGET("STATUSEXT");
}

// The seek can stop on a longer number that merely begins with the key, so the row's own trimmed
// number is compared before anything is deleted: with "A1" missing and "A10" present, "A10" stays.
bool ZV::DELDWGNR(const std::string& number) {
    const std::string key = common::trimSpaces(number);
    if (key.empty()) return true;
    // Each row goes under its own lock; a row the user leaves locked stays,
    // the others are deleted all the same.
    auto deleteCurrent = [&](app::OXDBSERVER& t) {
        if (t.LOCKREC(key) && t.deleteRecord()) (void)t.commit();
        t.unlock();
    };
    if (db_ && db_->seek(key) && common::trimSpaces(db_->getString("DWG")) == key) deleteCurrent(*db_);
    if (his_) {
        his_->seek(key);
        // History rows of one number stand together in the table's order, so the loop ends at the
        // first row with another number. A failed skip also ends it, as the same row would
        // otherwise be handled again.
        while (!his_->eof() && common::trimSpaces(his_->getString("DWG")) == key) {
            deleteCurrent(*his_);
            if (!his_->skip(1)) break;
        }
    }
    return true;
}

// Leaves both tables on other rows than before: his_ behind the number's rows, db_ on the row its
// seek gave. A caller that is walking through db_ must save its position and set the number order
// first, as fillNumberList does. Without a register table, or with a blank number, no current
// state is added.
std::vector<IndexHistoryEntry> ZV::INDHIS2ARRAY(const std::string& number, bool internal) {
    const std::string key = common::trimSpaces(number);
    std::vector<IndexHistoryEntry> out;
    if (his_ && !key.empty()) {
        his_->seek(key);
        for (; !his_->eof() && common::trimSpaces(his_->getString("DWG")) == key; his_->skip(1)) {
            const int type = static_cast<int>(his_->getNumber("INDTYPE"));
            // INDTYPE is 1 for an internal change, 2 for an external one and 3 for both, as
            // saveWithHistory writes it. Stored types 1, 2, 3 thus give the internal list the rows
            // 1 and 3 and the external list the rows 2 and 3, each followed by the current state.
            if ((internal && type == 2) || (!internal && type == 1)) continue;
            auto& t = *his_;
            out.push_back({t.FIELDGET("IND"), t.FIELDGET("IND_DAT"), t.FIELDGET("IND_BY"), t.FIELDGET("KNR_IND"),
                           t.FIELDGET("KNR_IND_DA"), t.FIELDGET("KNR_IND_BY"), t.FIELDGET("STATUSINT"),
                           statusEightOf(t)});
        }
    }
    // The current state closes the list, also for a number without history
    // (an unknown number gives the blank row at the end of the table).
    if (db_ && !key.empty()) {
        (void)db_->seek(key);
        auto& t = *db_;
        out.push_back({Value(CINDEX()), Value(ctod(CINDDAT())), Value(CINDBY()), t.FIELDGET("KNR_IND"),
                       t.FIELDGET("KNR_IND_DA"), t.FIELDGET("KNR_IND_BY"), t.FIELDGET("STATUSINT"), statusEightOf(t)});
    }
    return out;
}

namespace {

// Values that are neither date nor text give an empty cell. Only trailing blanks are cut, so an
// indented text keeps its indent.
std::string entryText(const Value& v) {
    if (v.isDate()) return dtoc(v.date());
    if (v.isText()) return common::rtrimSpaces(v.text());
    return {};
}

}  // namespace

// A width of 0 stays 0 and gets no margin, which keeps the ZL_DATA column of fillNumberList
// without any width. Otherwise three characters are added: 9 characters at a base unit of 8 give
// (9 + 3) * 8 = 96.
int ZV::charsWide(const gui::ListView& lv, int n) {
    if (n == 0) return 0;
    const int cw = lv.owner() ? lv.owner()->baseUnits().cx : gui::BaseUnits{}.cx;
    return (n + 3) * cw;
}

void ZV::clearList(gui::ListView& lv) {
    lv.deleteAll();
    // Column numbers start at 1, and counting down means that a removal does not shift the columns
    // still to be removed.
    for (int c = lv.columnCount(); c >= 1; --c) (void)lv.removeColumn(lv.column(c).name);
}

bool ZV::INDHIS2LV(const std::string& number, bool internal, gui::ListView& lv) {
    const auto history = INDHIS2ARRAY(number, internal);
    clearList(lv);
    struct Col {
        const char* name;
        int chars;
        const char* captionInt;
        int posInt;
        const char* captionExt;
        int posExt;
    };
    // The names stay, captions and contents follow the kind of index, so
    // that the chosen kind always stands in the first four columns.
    static const Col cols[] = {
        {"INDHIS_INDEX", 9, "Index intern", 1, "Index extern", 4},  {"INDHIS_INDDAT", 7, "Datum", 2, "Datum", 5},
        {"INDHIS_INDBY", 7, "Bearbeiter", 3, "Bearbeiter", 6},      {"INDHIS_STATUSINT", 6, "Status", 7, "Status", 8},
        {"INDHIS_KNRIND", 9, "Index extern", 4, "Index intern", 1}, {"INDHIS_KNRINDDAT", 7, "Datum", 5, "Datum", 2},
        {"INDHIS_KNRINDBY", 7, "Bearbeiter", 6, "Bearbeiter", 3},   {"INDHIS_STATUSEXT", 6, "Status", 8, "Status", 7},
    };
    for (const auto& c : cols)
        app::addListColumn(lv, {c.name, internal ? c.captionInt : c.captionExt, charsWide(lv, c.chars), 0});
    for (const auto& e : history) {
        gui::ListViewItem item;
        // The positions in the table count from 1, the entry's elements from 0. For the external
        // kind the column INDHIS_INDEX has position 4 and so shows e[3], the external index,
        // although its name stays the same.
        for (const auto& c : cols) item.texts[c.name] = entryText(e[(internal ? c.posInt : c.posExt) - 1]);
        lv.addItem(item);
    }
    // INDHIS2ARRAY puts the current state last, so the last row is the one to select.
    if (lv.itemCount() > 0) {
        lv.setCurrentItemNo(lv.itemCount());
        (void)lv.setFocusedItem(lv.itemCount());
    }
    return true;
}

bool ZV::SELECTDWGINLV(gui::ListView& lv, const std::string& number) {
    lv.deselectAll();
    for (int no = 1; no <= lv.itemCount(); ++no) {
        const gui::ListViewItem* item = lv.itemRef(no);
        const std::any* v = item ? item->columnValue("ZL_INTERN") : nullptr;
        // The pointer form of any_cast gives null for a value of another type instead of throwing.
        // Rows that only continue a number's history get no ZL_INTERN value from fillNumberList
        // and are passed over. The value is the number as read from the table, not its display
        // form from listNumber.
        const auto* s = v ? std::any_cast<std::string>(v) : nullptr;
        if (s && *s == number) {
            (void)lv.selectItem(no);
            (void)lv.setFocusedItem(no);
            (void)lv.ensureVisible(no);
            return true;
        }
    }
    return false;
}

// A blank part and the part "XXX" in any letter case both mean the order itself: order "4711" with
// part "A1" gives "4711A1", with part "xxx" just "4711".
std::string ZV::treeItemName(const std::string& order, const std::string& part) {
    const std::string p = common::trimSpaces(part);
    return common::trimSpaces(order) + (p.empty() || cp::upperAscii(p) == "XXX" ? std::string() : p);
}

ZV& ZV::PROJECTS2TV(gui::TreeView& tv, const data::PV* entry) {
    if (!db_) return *this;
    (void)db_->setOrder(2);
    std::string preselect;
    if (entry && app::zuvEditionSwitch())
        preselect = common::trimSpaces(entry->CPNR()) + (common::trimSpaces(entry->CGEBDESCR()) == "XXX"
                                                             ? std::string()
                                                             : common::trimSpaces(entry->CGEB()));
    std::vector<std::string> added;
    bool preselectAdded = false;
    // Tells whether a tree name is still unused and records it at once, so several register rows
    // of one order or part give a single item. It also notes when the wanted preselection really
    // got into the tree; selecting relies on that note.
    auto isNew = [&](const std::string& name) {
        if (std::find(added.begin(), added.end(), name) != added.end()) return false;
        added.push_back(name);
        if (!preselect.empty() && name == preselect) preselectAdded = true;
        return true;
    };
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        const std::string order = db_->getString("AUFTRAG");
        if (common::trimSpaces(order).empty()) continue;
        const std::string part = db_->getString("TEILBER");
        const std::string descr = db_->getString("DESCR");
        const std::string orderName = common::trimSpaces(order);
        // The order's item is added before any of its parts, because a part is hung below it by
        // name. Its description comes from the first row met for the order.
        if (isNew(orderName)) {
            gui::TreeViewItem item;
            item.name = orderName;
            item.text = orderName + " " + common::trimSpaces(descr);
            item.image = 1;
            item.selectedImage = 2;
            item.value = Value(Value::Array{Value(order), Value(std::string()), Value(descr)});
            (void)tv.addItem({}, item);
        }
        const std::string partName = treeItemName(order, part);
        // A row without a part of its own yields the order's name again and adds no second item.
        if (partName != orderName && isNew(partName)) {
            gui::TreeViewItem item;
            item.name = partName;
            item.text = common::trimSpaces(part) + " " + common::trimSpaces(db_->getString("GEB_BEZ"));
            item.image = 1;
            item.selectedImage = 2;
            item.value = Value(Value::Array{Value(order), Value(part), Value(descr)});
            (void)tv.addItem(orderName, item);
        }
    }
    const std::string chosen = preselectAdded ? preselect : (added.empty() ? std::string() : added.front());
    if (!chosen.empty()) {
        (void)tv.selectItem(chosen);
        (void)tv.ensureVisible(chosen);
    }
    (void)db_->setOrder(1);
    return *this;
}

std::string ZV::listNumber(const std::string& dwg) const { return common::trimSpaces(dwg); }

// Common way out of a failed save: it gives up the locks on both tables, sets order 1 again and
// returns false, so callers can return its result directly. An empty message ends the save without
// a notice, as used when a lock was not obtained.
bool ZV::failSave(const std::string& message) {
    if (!message.empty()) (void)app::MBOX(app::OYPARENTWINDOW(), message, "Info", gui::MB_OK | gui::MB_ICONEXCLAMATION);
    if (db_) db_->unlock();
    if (his_) his_->unlock();
    if (db_) (void)db_->setOrder(1);
    return false;
}

// Writes into the current row, which must already be the right one and be locked. The chain stops
// at the first field that fails, leaving the row half filled; the caller has to undo it, as
// saveWithHistory does. The date texts become date values through ctod. The number itself is not
// written here.
bool ZV::writeIndexFields(const ZVDATA& d) {
    return db_->FIELDPUT("IND", Value(d.index)) && db_->FIELDPUT("IND_DAT", Value(ctod(d.indexDate))) &&
           db_->FIELDPUT("IND_BY", Value(d.indexBy)) && db_->FIELDPUT("K_NR", Value(d.extNumber)) &&
           db_->FIELDPUT("KNR_IND", Value(d.extIndex)) && db_->FIELDPUT("KNR_IND_DA", Value(ctod(d.extIndexDate))) &&
           db_->FIELDPUT("KNR_IND_BY", Value(d.extIndexBy)) && db_->FIELDPUT("TITEL", Value(d.title)) &&
           db_->FIELDPUT("STATUSINT", Value(d.statusInt)) && db_->FIELDPUT("STATUSEXT", Value(d.statusExt)) &&
           db_->FIELDPUT("XREF", Value(d.xref)) && db_->FIELDPUT("INDEXXREF", Value(d.indexXref));
}

// Runs in a fixed order: check the number, lock the register, lock the history, begin the change,
// write the history row, write the register row, commit, unlock. Every failure after the first
// check leaves through failSave, and once the change has begun through failWritten, which rolls
// back first.
bool ZV::saveWithHistory(bool isNew, const std::string& number, const std::string& newIndex,
                         const std::string& newExtIndex,
                         const std::function<bool(const std::string&, const std::string&)>& changed,
                         const std::function<bool()>& writeNew, const std::function<bool()>& writeRow) {
    if (!db_ || !his_ || number.empty()) return false;
    const int width = db_->field(db_->fieldPos("DWG")).length;
    if (static_cast<int>(number.size()) > width)
        return failSave(app::_T("Die Zeichnungsnummer ist zu lang:", "MBOX") + "\r\n" + number);
    (void)db_->setOrder(1);
    // The number is filled with blanks to the full field width, so that the seek finds only this
    // number and not a longer one that begins with it. In a field of 8, "A1" is sought as "A1" and
    // six blanks. The length check above keeps the subtraction from going below zero.
    const std::string padded = number + std::string(static_cast<std::size_t>(width) - number.size(), ' ');
    // The history row and the register row change as one unit. Both tables
    // are held whole while it runs (two workstations given the same proposal
    // must not both store it); every workstation keeps them open and goes on
    // writing them once the lock ends, also after this one was cut off, so
    // the unit undoes only the records it wrote itself.
    if (isNew) {
        if (!lockTableWaiting(*db_)) return failSave({});
        if (db_->seek(padded))
            return failSave(app::_T("Die Zeichnungsnummer ist bereits vergeben:", "MBOX") + "\r\n" + number);
    } else {
        // Only the number's own row is written; a number deleted meanwhile
        // leaves the table on another row, which must stay as it is. The row
        // and the table are taken together, never the table awaited while
        // the row is held: two workstations changing two rows would each
        // keep the row the other's table lock waits for.
        if (!db_->seek(padded) || common::trimSpaces(db_->getString("DWG")) != number)
            return failSave(app::_T("Die Zeichnungsnummer ist nicht registriert:", "MBOX") + "\r\n" + number);
        if (!lockRecordAndTableWaiting(*db_, number)) return failSave({});
        // Read anew under the lock: deleted or renumbered meanwhile, it is no longer this number's row.
        if (common::trimSpaces(db_->getString("DWG")) != number || db_->deleted())
            return failSave(app::_T("Die Zeichnungsnummer ist nicht registriert:", "MBOX") + "\r\n" + number);
    }
    if (!lockTableWaiting(*his_)) return failSave({});
    // Remembered so that the table can be put back on this row once the change has begun; the old
    // index values are read from it and the new ones written to it.
    const std::uint32_t row = db_->recNo();
    app::TableSetChange change;
    if (!change.begin(std::filesystem::path(db_->path()).parent_path().string(), {}, {}, {db_.get(), his_.get()}))
        return failSave(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + "\r\n" + db_->path());
    const auto failWritten = [&](const std::string& table) {
        // A record half filled is written first, so that nothing of it is
        // left to be written over the state put back.
        (void)db_->commit();
        (void)his_->commit();
        // The rollback has to come before failSave, which releases the table locks; otherwise
        // another workstation could write between the two steps.
        change.rollback();
        return failSave(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + "\r\n" + table);
    };
    if (!isNew && !db_->goTo(row)) return failWritten(db_->path());
    // The state before the change: the stored row, or for a new number the
    // number with empty index values. An internal change counts only when
    // an index was stored, an external one only when a new index is set.
    const std::string storedInd = isNew ? std::string() : db_->getString("IND");
    const std::string storedKnrInd = isNew ? std::string() : db_->getString("KNR_IND");
    // Stored index "A" changed to "B" with no new external index gives type 1. If the external
    // index changes too, the type is 3. A first internal index gives no internal change, because
    // nothing was stored before it. For a new number only type 2 is possible, when it starts with
    // an external index.
    const bool internalChange = !common::trimSpaces(storedInd).empty() && changed(storedInd, newIndex);
    const bool externalChange = !newExtIndex.empty() && changed(storedKnrInd, newExtIndex);
    const int type = internalChange ? (externalChange ? 3 : 1) : (externalChange ? 2 : 0);
    if (type != 0) {
        // Must happen before writeRow, as the old values are copied from the register row that
        // writeRow overwrites. A new number has no old values, so its history row holds just the
        // type and the number.
        bool ok = his_->appendBlank() && his_->FIELDPUT("INDTYPE", Value(type)) && his_->FIELDPUT("DWG", Value(number));
        if (!isNew) {
            for (const char* f :
                 {"IND", "IND_DAT", "IND_BY", "KNR_IND", "KNR_IND_DA", "KNR_IND_BY", "STATUSINT", "STATUSEXT"})
                ok = ok && his_->FIELDPUT(f, db_->FIELDGET(f));
        }
        if (!(ok && his_->flush())) return failWritten(his_->path());
    }
    bool ok = true;
    // db_->appendBlank makes the new row current, and writeNew and writeRow then fill that row.
    // For an existing number the current row is still the one taken up by goTo.
    if (isNew) ok = db_->appendBlank() && db_->FIELDPUT("DWG", Value(number)) && writeNew();
    ok = ok && writeRow() && db_->flush();
    if (!ok) return failWritten(db_->path());
    if (!change.commit()) return failWritten(db_->path());
    // The locks end only after the commit, so no other workstation can write to the tables while
    // the change could still be rolled back.
    db_->unlock();
    his_->unlock();
    return true;
}

// Returns an empty string when a hit was reached, else the message to show. On a hit the table
// stays on that row, and _XSSEEKRESULT and _XCSEEKDWG name it. Hits are kept as record numbers, so
// they stay usable after the order is switched back to 1.
std::string ZV::seekStep(const std::string& searchText, bool newSearch, int order, const char* field,
                         const std::function<std::string()>& itemName) {
    if (!db_) return app::_T("Suchbegriff nicht gefunden.", "MBOX");
    const std::string what = cp::upperAscii(searchText);
    if (newSearch) {
        hits_.clear();
        hitPos_ = 0;
        if (!what.empty()) {
            (void)db_->setOrder(order);
            for (db_->goTop(); !db_->eof(); db_->skip(1))
                if (cp::upperAscii(db_->getString(field)).find(what) != std::string::npos)
                    hits_.push_back(db_->recNo());
            (void)db_->setOrder(1);
        }
        if (hits_.empty()) return app::_T("Suchbegriff nicht gefunden.", "MBOX");
    }
    // hitPos_ counts from 1, and 0 means before the first hit. With three hits the calls reach 1,
    // 2 and 3, and the fourth sets 4 and reports the end. Further calls leave it at 4, so it does
    // not run on.
    if (hitPos_ <= hits_.size()) ++hitPos_;
    if (hitPos_ > hits_.size()) return app::_T("Ende des Suchbereichs.", "MBOX");
    (void)db_->goTo(hits_[hitPos_ - 1]);
    _XSSEEKRESULT = itemName();
    _XCSEEKDWG = db_->getString("DWG");
    return {};
}

bool ZV::fillNumberList(gui::ListView& lv, const NumberListRows& rows, bool internal, bool currentOnly,
                        const std::string& filterText, bool filterOn) {
    // The selected number has to be read before clearList removes its row; it is selected again
    // further down if it is still listed.
    std::string remembered;
    if (const auto sel = lv.selectedItems(); sel.size() == 1)
        if (const auto* item = lv.itemRef(sel.front()))
            if (const auto* v = item->columnValue("ZL_INTERN"))
                if (const auto* s = std::any_cast<std::string>(v)) remembered = *s;
    clearList(lv);
    if (!db_) return true;

    // Runs of commas give no empty words; no word at all turns the filter off.
    std::vector<std::string> words;
    if (filterOn)
        for (const auto& w : common::GETSTRWORDSDELIMITER(filterText, ','))
            if (!w.empty()) words.push_back(rows.upperFilter ? cp::upperAscii(w) : w);

    struct Col {
        const char* name;
        int chars;
        const char* caption;
    };
    std::vector<Col> cols = {
        {"ZL_DATA", 0, ""},
        {internal ? "ZL_INTERN" : "ZL_EXTERN", internal ? rows.internalChars : 15,
         internal ? "Z.-Nr. intern" : "Z.-Nr. extern"},
        {"ZL_TITEL", 25, "Titel"},
        {"ZL_INDEX", 6, "Index"},
        {"ZL_INDDAT", 6, "Datum"},
        {"ZL_INDBY", 6, "Bearb."},
        {"ZL_STATUS", 6, "Status"},
        {internal ? "ZL_EXTERN" : "ZL_INTERN", internal ? 15 : rows.internalChars,
         internal ? "Z.-Nr. extern" : "Z.-Nr. intern"},
    };
    if (rows.partColumns) {
        cols.push_back({"ZL_GEB", 6, "Geb."});
        cols.push_back({"ZL_GRUPPE", 6, "Gruppe"});
    }
    cols.push_back({"ZL_XREF", 8, "Grundriss"});
    cols.push_back({"ZL_INDEXXREF", 6, "Index"});
    for (const auto& c : cols) app::addListColumn(lv, {c.name, c.caption, charsWide(lv, c.chars), 0});
    // The index columns show the chosen kind of index of a history entry.
    const int pos[4] = {internal ? 1 : 4, internal ? 2 : 5, internal ? 3 : 6, internal ? 7 : 8};
    const char* indexCols[4] = {"ZL_INDEX", "ZL_INDDAT", "ZL_INDBY", "ZL_STATUS"};
    // Fills the four index columns from one history entry and keeps the whole entry under ZL_DATA.
    // Number rows and history rows both go through it.
    auto fillIndex = [&](gui::ListViewItem& item, const IndexHistoryEntry& e) {
        for (int i = 0; i < 4; ++i) {
            const Value& v = e[static_cast<std::size_t>(pos[i] - 1)];
            item.texts[indexCols[i]] = v.isDate() ? dtoc(v.date()) : v.isText() ? common::trimSpaces(v.text()) : "";
        }
        item.values["ZL_DATA"] = e;
    };

    int toSelect = 0;
    (void)db_->setOrder(rows.order);
    (void)db_->seek(rows.seekKey);
    // The rows of one key stand together in the chosen order, so the loop stops at the first other
    // key. perRow runs before the status filter and thus also sees rows that are not listed.
    for (; !db_->eof() && rows.rowKey() == rows.seekKey; db_->skip(1)) {
        if (rows.perRow) rows.perRow();
        if (!words.empty()) {
            std::string status = common::trimSpaces(db_->getString(rows.statusField));
            if (rows.upperFilter) status = cp::upperAscii(status);
            // An empty status never passes an active filter.
            if (std::find(words.begin(), words.end(), status) == words.end()) continue;
        }
        const std::string dwg = db_->getString("DWG");
        // INDHIS2ARRAY seeks by number in the same table and so needs order 1 and moves the row.
        // The record number and the list's order are restored afterwards, else the loop would go
        // on from the wrong place.
        const std::uint32_t recno = db_->recNo();
        (void)db_->setOrder(1);
        const auto history = INDHIS2ARRAY(dwg, internal);
        (void)db_->setOrder(rows.order);
        (void)db_->goTo(recno);
        // Happens for a row with a blank number, which has neither history nor current state.
        if (history.empty()) continue;

        gui::ListViewItem item;
        item.texts["ZL_INTERN"] = listNumber(dwg);
        item.values["ZL_INTERN"] = dwg;
        item.texts["ZL_EXTERN"] = common::trimSpaces(db_->getString("K_NR"));
        item.texts["ZL_TITEL"] = common::trimSpaces(db_->getString("TITEL"));
        if (rows.partColumns) {
            const std::string rowPart = db_->getString("TEILBER");
            item.texts["ZL_GEB"] = rowPart == "XXX" ? std::string() : rowPart;
            item.texts["ZL_GRUPPE"] = db_->getString("GRUPPE");
        }
        item.texts["ZL_XREF"] = common::trimSpaces(db_->getString("XREF"));
        item.texts["ZL_INDEXXREF"] = db_->getString("INDEXXREF");
        // With three entries the full list gets three rows: the oldest beside the number, then two
        // rows with index columns only, the last of them the current state. With currentOnly there
        // is one row showing the last entry.
        fillIndex(item, currentOnly ? history.back() : history.front());
        lv.addItem(item);
        if (!remembered.empty() && common::trimSpaces(dwg) == common::trimSpaces(remembered)) toSelect = lv.itemCount();
        if (!currentOnly)
            for (std::size_t i = 1; i < history.size(); ++i) {
                gui::ListViewItem more;
                fillIndex(more, history[i]);
                lv.addItem(more);
            }
    }
    (void)db_->setOrder(1);
    if (lv.itemCount() > 0) {
        // Row numbers start at 1, so 0 means that the remembered number is not listed, and the
        // first row is taken.
        const int no = toSelect ? toSelect : 1;
        lv.setCurrentItemNo(no);
        (void)lv.setFocusedItem(no);
        (void)lv.ensureVisible(no);
        lv.setFocus();
    }
    return true;
}

}  // namespace tamo::drawings
