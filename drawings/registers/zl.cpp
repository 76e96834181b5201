#include "drawings/registers/zl.h"

#include <algorithm>
#include <any>
#include <cstdlib>

#include "app/appvalues.h"
#include "app/mbox.h"
#include "app/translator.h"
#include "common/strings.h"
#include "data/pv.h"
#include "drawings/tablelock.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "app/oxlv.h"
#include "platform/gui/resource.h"

namespace tamo::drawings {

namespace {

// An index counts as unchanged when the stored value begins with the new
// one, so an empty new value never counts as a change.
bool indexChanged(const std::string& stored, const std::string& now) { return stored.rfind(now, 0) != 0; }

std::string upperText(const std::string& s) { return gui::upperAscii(s); }

}  // namespace

ZL::ZL(std::string masterDir) : dir_(std::move(masterDir)) {
    if (dir_.empty()) dir_ = app::masterDataDirectory();
    INIT();
}

ZL::~ZL() { DESTROY(); }

void ZL::INIT() {
    const fs::Path d(dir_);
    auto file = [&](const char* name) { return fs::resolvePath(d / name).string(); };
    if (!app::OPENDBSHARED(file("ZL.DBF"),
                           {{file("ZL1.NTX"), "DWG"},
                            {file("ZL2.NTX"), "AUFTRAG + TEILBER + DWG"},
                            {file("ZL3.NTX"), "AUFTRAG + DWG + TEILBER"},
                            {file("ZL4.NTX"), "AUFTRAG + TEILBER + K_NR"},
                            {file("ZL5.NTX"), "AUFTRAG + K_NR + TEILBER"}},
                           false, db_)) {
        _XSIRC = -1;
        return;
    }
    (void)db_->setOrder(1);
    if (!app::OPENDBSHARED(file("ZLHIS.DBF"), {{file("ZLHIS.NTX"), "DWG"}}, false, his_)) _XSIRC = -1;
}

dbf::Structure ZL::registerStructure() {
    return {{"DWG", 'C', 10},        {"ID", 'C', 3},          {"AKTUELL", 'L', 1},    {"AUFTRAG", 'C', 15},
            {"DESCR", 'C', 40},      {"TEILBER", 'C', 3},     {"GEB_BEZ", 'C', 40},   {"GRUPPE", 'C', 10},
            {"ERST_DAT", 'D', 8},    {"IND", 'C', 5},         {"IND_DAT", 'D', 8},    {"IND_BY", 'C', 20},
            {"K_NR", 'C', 30},       {"KNR_IND", 'C', 5},     {"KNR_IND_DA", 'D', 8}, {"KNR_IND_BY", 'C', 20},
            {"TITEL", 'C', 60},      {"STATUSINT", 'C', 5},   {"STATUSEXT", 'C', 5},  {"XREF", 'C', 30},
            {"INDEXXREF", 'C', 5}};
}

dbf::Structure ZL::historyStructure() {
    return {{"DWG", 'C', 10},       {"INDTYPE", 'N', 1},      {"IND", 'C', 5},        {"IND_DAT", 'D', 8},
            {"IND_BY", 'C', 20},    {"KNR_IND", 'C', 5},      {"KNR_IND_DA", 'D', 8}, {"KNR_IND_BY", 'C', 20},
            {"STATUSINT", 'C', 5},  {"STATUSEXT", 'C', 5}};
}

std::string ZL::CSTATUSEXTERN() const { return text("STATUSINT"); }

std::string ZL::BUILDHDL(const std::string& number) {
    const auto at = [&](std::size_t i) { return i < number.size() ? number.substr(i, 1) : std::string(); };
    return "1 HDL " + at(0) + " " + at(1) + " " + (number.size() > 2 ? number.substr(2) : std::string());
}

std::string ZL::NEWDWGNR(const std::string& prefix) {
    long long last = 0;
    if (db_ && !prefix.empty()) {
        (void)db_->setOrder(1);
        (void)db_->seek(prefix, true);
        // Beyond 9999 the running numbers no longer sort as text, so the
        // numerically highest counts, not the last one read.
        for (; !db_->eof(); db_->skip(1)) {
            const std::string dwg = db_->getString("DWG");
            if (dwg.substr(0, 2) != prefix) break;
            last = std::max(last, std::atoll(common::trimSpaces(dwg.substr(2)).c_str()));
        }
    }
    return prefix + common::LEAD0(last + 1, 4);
}

bool ZL::failSave(const std::string& message) {
    if (!message.empty())
        (void)app::MBOX(app::OYPARENTWINDOW(), message, "Info", gui::MB_OK | gui::MB_ICONEXCLAMATION);
    if (db_) db_->unlock();
    if (his_) his_->unlock();
    if (db_) (void)db_->setOrder(1);
    return false;
}

bool ZL::SAVEDATA(bool isNew, const data::PV* entry, const ZLDATA& d) {
    if (!db_ || !his_ || d.number.empty()) return false;
    const int width = db_->field(db_->fieldPos("DWG")).length;
    if (static_cast<int>(d.number.size()) > width)
        return failSave(app::_T("Die Zeichnungsnummer ist zu lang:", "MBOX") + "\r\n" + d.number);
    (void)db_->setOrder(1);
    const std::string padded = d.number + std::string(static_cast<std::size_t>(width) - d.number.size(), ' ');
    if (isNew) {
        // Two workstations given the same proposal must not both store it:
        // checking and appending happen under one lock of the whole table.
        if (!lockTableWaiting(*db_)) return failSave({});
        if (db_->seek(padded))
            return failSave(app::_T("Die Zeichnungsnummer ist bereits vergeben:", "MBOX") + "\r\n" + d.number);
    } else {
        // Only the number's own row is written; a number deleted meanwhile
        // leaves the table on another row, which must stay as it is.
        if (!db_->seek(padded) || common::trimSpaces(db_->getString("DWG")) != d.number)
            return failSave(app::_T("Die Zeichnungsnummer ist nicht registriert:", "MBOX") + "\r\n" + d.number);
        if (!db_->LOCKREC(d.number)) return failSave({});
    }
    // The state before the change: the stored row, or for a new number the
    // number with empty index values.
    const std::string storedInd = isNew ? std::string() : db_->getString("IND");
    const std::string storedKnrInd = isNew ? std::string() : db_->getString("KNR_IND");
    const bool internalChange = indexChanged(storedInd, d.index) && !common::trimSpaces(storedInd).empty();
    const bool externalChange = indexChanged(storedKnrInd, d.extIndex) && !d.extIndex.empty();
    const int type = internalChange ? (externalChange ? 3 : 1) : (externalChange ? 2 : 0);
    std::uint32_t hisRow = 0;
    if (type != 0) {
        // The history row is written whole before the register row changes;
        // when it cannot be had, the save ends with nothing changed.
        if (!his_->appendBlank() || !his_->LOCKREC("Neuer Datensatz")) return failSave({});
        hisRow = his_->recNo();
        bool ok = his_->FIELDPUT("INDTYPE", Value(type)) && his_->FIELDPUT("DWG", Value(d.number));
        if (!isNew) {
            for (const char* f : {"IND", "IND_DAT", "IND_BY", "KNR_IND", "KNR_IND_DA", "KNR_IND_BY", "STATUSINT",
                                  "STATUSEXT"})
                ok = ok && his_->FIELDPUT(f, db_->FIELDGET(f));
        }
        if (!(ok && his_->commit())) {
            if (his_->deleteRecord()) (void)his_->commit();
            return failSave(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + "\r\n" + his_->path());
        }
    }
    bool ok = true;
    if (isNew) {
        ok = db_->appendBlank() && db_->FIELDPUT("DWG", Value(d.number)) && db_->FIELDPUT("ID", Value(d.docType)) &&
             db_->FIELDPUT("AKTUELL", Value(true)) && db_->FIELDPUT("ERST_DAT", Value(d.created));
        if (ok && entry)
            ok = db_->FIELDPUT("TEILBER", Value(entry->CGEB())) && db_->FIELDPUT("GEB_BEZ", Value(entry->CGEBDESCR())) &&
                 db_->FIELDPUT("AUFTRAG", Value(entry->CPNR())) && db_->FIELDPUT("DESCR", Value(entry->CPDESCR())) &&
                 db_->FIELDPUT("GRUPPE", Value(entry->CGROUP()));
    }
    ok = ok && db_->FIELDPUT("IND", Value(d.index)) && db_->FIELDPUT("IND_DAT", Value(ctod(d.indexDate))) &&
         db_->FIELDPUT("IND_BY", Value(d.indexBy)) && db_->FIELDPUT("K_NR", Value(d.extNumber)) &&
         db_->FIELDPUT("KNR_IND", Value(d.extIndex)) && db_->FIELDPUT("KNR_IND_DA", Value(ctod(d.extIndexDate))) &&
         db_->FIELDPUT("KNR_IND_BY", Value(d.extIndexBy)) && db_->FIELDPUT("TITEL", Value(d.title)) &&
         db_->FIELDPUT("STATUSINT", Value(d.statusInt)) && db_->FIELDPUT("STATUSEXT", Value(d.statusExt)) &&
         db_->FIELDPUT("XREF", Value(d.xref)) && db_->FIELDPUT("INDEXXREF", Value(d.indexXref)) && db_->commit();
    if (!ok) {
        if (hisRow && his_->goTo(hisRow) && his_->deleteRecord()) (void)his_->commit();
        return failSave(app::_T("Die Daten konnten nicht gespeichert werden:", "MBOX") + "\r\n" + db_->path());
    }
    // The history row is released with the register row.
    db_->unlock();
    his_->unlock();
    return true;
}

std::string ZL::SEEK(const std::string& searchText, bool newSearch, bool internal) {
    if (!db_) return app::_T("Suchbegriff nicht gefunden.", "MBOX");
    const std::string what = upperText(searchText);
    if (newSearch) {
        hits_.clear();
        hitPos_ = 0;
        if (!what.empty()) {
            (void)db_->setOrder(internal ? 2 : 4);
            for (db_->goTop(); !db_->eof(); db_->skip(1))
                if (upperText(db_->getString(internal ? "DWG" : "K_NR")).find(what) != std::string::npos)
                    hits_.push_back(db_->recNo());
            (void)db_->setOrder(1);
        }
        if (hits_.empty()) return app::_T("Suchbegriff nicht gefunden.", "MBOX");
    }
    if (hitPos_ < hits_.size() + 1) ++hitPos_;
    if (hitPos_ > hits_.size()) return app::_T("Ende des Suchbereichs.", "MBOX");
    (void)db_->goTo(hits_[hitPos_ - 1]);
    _XSSEEKRESULT = treeItemName(db_->getString("AUFTRAG"), db_->getString("TEILBER"));
    _XCSEEKDWG = db_->getString("DWG");
    return {};
}

bool ZL::ZL2LV(gui::ListView& lv, const Value& key, bool internal, bool currentOnly, const std::string& filterText,
                bool filterOn) {
    std::string remembered;
    if (const auto sel = lv.selectedItems(); sel.size() == 1)
        if (const auto* item = lv.itemRef(sel.front()))
            if (const auto* v = item->columnValue("ZL_INTERN"))
                if (const auto* s = std::any_cast<std::string>(v)) remembered = *s;
    clearList(lv);
    if (!db_ || !key.isArray() || key.array().size() < 2) return true;
    const std::string order = key.array()[0].isText() ? key.array()[0].text() : std::string();
    const std::string part = key.array()[1].isText() ? key.array()[1].text() : std::string();
    const bool withPart = !part.empty();
    const int tableOrder = withPart ? (internal ? 2 : 4) : (internal ? 3 : 5);
    const std::string seekKey = withPart ? order + part : order;

    // Runs of commas give no empty words; no word at all turns the filter off.
    std::vector<std::string> words;
    if (filterOn) {
        std::size_t from = 0;
        while (from <= filterText.size()) {
            const std::size_t comma = std::min(filterText.find(',', from), filterText.size());
            if (comma > from) words.push_back(filterText.substr(from, comma - from));
            from = comma + 1;
        }
    }
    const char* statusField = (!internal && !app::zuvEditionSwitch()) ? "STATUSEXT" : "STATUSINT";

    struct Col {
        const char* name;
        int chars;
        const char* caption;
    };
    const Col cols[] = {
        {"ZL_DATA", 0, ""},
        {internal ? "ZL_INTERN" : "ZL_EXTERN", internal ? 10 : 15, internal ? "Z.-Nr. intern" : "Z.-Nr. extern"},
        {"ZL_TITEL", 25, "Titel"},
        {"ZL_INDEX", 6, "Index"},
        {"ZL_INDDAT", 6, "Datum"},
        {"ZL_INDBY", 6, "Bearb."},
        {"ZL_STATUS", 6, "Status"},
        {internal ? "ZL_EXTERN" : "ZL_INTERN", internal ? 15 : 10, internal ? "Z.-Nr. extern" : "Z.-Nr. intern"},
        {"ZL_GEB", 6, "Geb."},
        {"ZL_GRUPPE", 6, "Gruppe"},
        {"ZL_XREF", 8, "Grundriss"},
        {"ZL_INDEXXREF", 6, "Index"},
    };
    for (const auto& c : cols) app::addListColumn(lv, {c.name, c.caption, charsWide(lv, c.chars), 0});
    // The index columns show the chosen kind of index of a history entry.
    const int pos[4] = {internal ? 1 : 4, internal ? 2 : 5, internal ? 3 : 6, internal ? 7 : 8};
    const char* indexCols[4] = {"ZL_INDEX", "ZL_INDDAT", "ZL_INDBY", "ZL_STATUS"};
    auto fillIndex = [&](gui::ListViewItem& item, const IndexHistoryEntry& e) {
        for (int i = 0; i < 4; ++i) {
            const Value& v = e[static_cast<std::size_t>(pos[i] - 1)];
            item.texts[indexCols[i]] = v.isDate() ? dtoc(v.date()) : v.isText() ? common::trimSpaces(v.text()) : "";
        }
        item.values["ZL_DATA"] = e;
    };

    _XCPZL = "1 HDL";
    const std::string partNo = withPart ? part : std::string("000");
    int toSelect = 0;
    (void)db_->setOrder(tableOrder);
    (void)db_->seek(seekKey);
    for (; !db_->eof(); db_->skip(1)) {
        const std::string rowOrder = db_->getString("AUFTRAG");
        const std::string rowPart = db_->getString("TEILBER");
        if ((withPart ? rowOrder + rowPart : rowOrder) != seekKey) break;
        const std::string dwg = db_->getString("DWG");
        if (common::trimSpaces(db_->getString("ID")) == "PZL" && rowOrder == order &&
            (rowPart == partNo || rowPart == "XXX"))
            _XCPZL = BUILDHDL(dwg);
        if (!words.empty()) {
            const std::string status = common::trimSpaces(db_->getString(statusField));
            if (std::find(words.begin(), words.end(), status) == words.end()) continue;
        }
        const std::uint32_t recno = db_->recNo();
        (void)db_->setOrder(1);
        const auto history = INDHIS2ARRAY(dwg, internal);
        (void)db_->setOrder(tableOrder);
        (void)db_->goTo(recno);
        if (history.empty()) continue;

        gui::ListViewItem item;
        const std::string intNo = BUILDHDL(common::trimSpaces(dwg));
        const std::string extNo = common::trimSpaces(db_->getString("K_NR"));
        item.texts["ZL_INTERN"] = intNo;
        item.texts["ZL_EXTERN"] = extNo;
        item.values["ZL_INTERN"] = dwg;
        item.texts["ZL_TITEL"] = common::trimSpaces(db_->getString("TITEL"));
        item.texts["ZL_GEB"] = rowPart == "XXX" ? std::string() : rowPart;
        item.texts["ZL_GRUPPE"] = db_->getString("GRUPPE");
        item.texts["ZL_XREF"] = common::trimSpaces(db_->getString("XREF"));
        item.texts["ZL_INDEXXREF"] = db_->getString("INDEXXREF");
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
        const int no = toSelect ? toSelect : 1;
        lv.setCurrentItemNo(no);
        (void)lv.setFocusedItem(no);
        (void)lv.ensureVisible(no);
        lv.setFocus();
    }
    return true;
}

}  // namespace tamo::drawings
