#include "drawings/zv.h"

#include <algorithm>
#include <any>

#include "app/appvalues.h"
#include "app/oxlv.h"
#include "common/date.h"
#include "data/pv.h"
#include "common/strings.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

namespace tamo::drawings {

ZV::~ZV() = default;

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
        while (!his_->eof() && common::trimSpaces(his_->getString("DWG")) == key) {
            deleteCurrent(*his_);
            if (!his_->skip(1)) break;
        }
    }
    return true;
}

std::vector<IndexHistoryEntry> ZV::INDHIS2ARRAY(const std::string& number, bool internal) {
    const std::string key = common::trimSpaces(number);
    std::vector<IndexHistoryEntry> out;
    if (his_ && !key.empty()) {
        his_->seek(key);
        for (; !his_->eof() && common::trimSpaces(his_->getString("DWG")) == key; his_->skip(1)) {
            const int type = static_cast<int>(his_->getNumber("INDTYPE"));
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
                       t.FIELDGET("KNR_IND_DA"), t.FIELDGET("KNR_IND_BY"), t.FIELDGET("STATUSINT"),
                       statusEightOf(t)});
    }
    return out;
}

namespace {

std::string entryText(const Value& v) {
    if (v.isDate()) return dtoc(v.date());
    if (v.isText()) return common::rtrimSpaces(v.text());
    return {};
}

}  // namespace

int ZV::charsWide(const gui::ListView& lv, int n) {
    if (n == 0) return 0;
    const int cw = lv.owner() ? lv.owner()->baseUnits().cx : gui::BaseUnits{}.cx;
    return (n + 3) * cw;
}

void ZV::clearList(gui::ListView& lv) {
    lv.deleteAll();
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
        {"INDHIS_INDEX", 9, "Index intern", 1, "Index extern", 4},
        {"INDHIS_INDDAT", 7, "Datum", 2, "Datum", 5},
        {"INDHIS_INDBY", 7, "Bearbeiter", 3, "Bearbeiter", 6},
        {"INDHIS_STATUSINT", 6, "Status", 7, "Status", 8},
        {"INDHIS_KNRIND", 9, "Index extern", 4, "Index intern", 1},
        {"INDHIS_KNRINDDAT", 7, "Datum", 5, "Datum", 2},
        {"INDHIS_KNRINDBY", 7, "Bearbeiter", 6, "Bearbeiter", 3},
        {"INDHIS_STATUSEXT", 6, "Status", 8, "Status", 7},
    };
    for (const auto& c : cols)
        app::addListColumn(lv, {c.name, internal ? c.captionInt : c.captionExt, charsWide(lv, c.chars), 0});
    for (const auto& e : history) {
        gui::ListViewItem item;
        for (const auto& c : cols) item.texts[c.name] = entryText(e[(internal ? c.posInt : c.posExt) - 1]);
        lv.addItem(item);
    }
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

std::string ZV::treeItemName(const std::string& order, const std::string& part) {
    const std::string p = common::trimSpaces(part);
    return common::trimSpaces(order) + (p.empty() || gui::upperAscii(p) == "XXX" ? std::string() : p);
}

ZV& ZV::PROJECTS2TV(gui::TreeView& tv, const data::PV* entry) {
    if (!db_) return *this;
    (void)db_->setOrder(2);
    std::string preselect;
    if (entry && app::zuvEditionSwitch())
        preselect = common::trimSpaces(entry->CPNR()) +
                    (common::trimSpaces(entry->CGEBDESCR()) == "XXX" ? std::string() : common::trimSpaces(entry->CGEB()));
    std::vector<std::string> added;
    bool preselectAdded = false;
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

}  // namespace tamo::drawings
