/*
 * Hands out running drawing numbers per prefix, stores them with their order and part, and lists
 * them by either. NEWDWGNR reserves nothing: the number is taken only when SAVEDATA writes its
 * row. Both go through ensureOpen and so try again after a failed opening, while ZL2LV merely
 * clears its list when there is no table. For saving, searching and listing, the methods pass the
 * shared ZV routines the orders, field writers and row rules that apply here.
 */
#include "drawings/registers/zl.h"

#include <algorithm>
#include <any>
#include <cstdlib>

#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "data/pv.h"
#include "drawings/tablelock.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"

namespace tamo::drawings {

ZL::ZL(std::string masterDir) : dir_(std::move(masterDir)) {
    if (dir_.empty()) dir_ = app::masterDataDirectory();
    INIT();
}

ZL::~ZL() { DESTROY(); }

// Nothing is created here, so both tables have to exist already. The constructor and ensureOpen
// both run it.
void ZL::INIT() {
    const fs::Path d(dir_);
    auto file = [&](const char* name) { return fs::resolvePath(d / name).string(); };
    // The place in this list is the order number that SEEK and ZL2LV choose by. The key parts have
    // fixed widths: in order 2 AUFTRAG takes 15 characters and TEILBER 3, so DWG begins at the
    // 19th.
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
    return {{"DWG", 'C', 10},     {"ID", 'C', 3},        {"AKTUELL", 'L', 1},    {"AUFTRAG", 'C', 15},
            {"DESCR", 'C', 40},   {"TEILBER", 'C', 3},   {"GEB_BEZ", 'C', 40},   {"GRUPPE", 'C', 10},
            {"ERST_DAT", 'D', 8}, {"IND", 'C', 5},       {"IND_DAT", 'D', 8},    {"IND_BY", 'C', 20},
            {"K_NR", 'C', 30},    {"KNR_IND", 'C', 5},   {"KNR_IND_DA", 'D', 8}, {"KNR_IND_BY", 'C', 20},
            {"TITEL", 'C', 60},   {"STATUSINT", 'C', 5}, {"STATUSEXT", 'C', 5},  {"XREF", 'C', 30},
            {"INDEXXREF", 'C', 5}};
}

// A history row carries no order or part; DWG, the key of its index, ties it to the register.
dbf::Structure ZL::historyStructure() {
    return {{"DWG", 'C', 10},      {"INDTYPE", 'N', 1},  {"IND", 'C', 5},        {"IND_DAT", 'D', 8},
            {"IND_BY", 'C', 20},   {"KNR_IND", 'C', 5},  {"KNR_IND_DA", 'D', 8}, {"KNR_IND_BY", 'C', 20},
            {"STATUSINT", 'C', 5}, {"STATUSEXT", 'C', 5}};
}

std::string ZL::CSTATUSEXTERN() const { return text("STATUSINT"); }

std::string ZL::BUILDHDL(const std::string& number) {
    // substr throws when it starts beyond the end, so short numbers are caught here and by the
    // size test below. "A" gives "1 HDL A" followed by two blanks.
    const auto at = [&](std::size_t i) { return i < number.size() ? number.substr(i, 1) : std::string(); };
    return "1 HDL " + at(0) + " " + at(1) + " " + (number.size() > 2 ? number.substr(2) : std::string());
}

bool ZL::ensureOpen() {
    if (db_ && his_) return true;
    // INIT only ever sets -1, so without this reset an earlier failure would outlast a successful
    // opening.
    _XSIRC = 0;
    INIT();
    return _XSIRC == 0 && db_ && his_;
}

// With A20007 and A20012 stored, "A2" gives A20013; with no number of that prefix it gives A20001.
std::string ZL::NEWDWGNR(const std::string& prefix) {
    if (!ensureOpen()) return {};
    long long last = 0;
    if (db_ && !prefix.empty()) {
        (void)db_->setOrder(1);
        (void)db_->seek(prefix, true);
        // Beyond 9999 the running numbers no longer sort as text, so the
        // numerically highest counts, not the last one read.
        for (; !db_->eof(); db_->skip(1)) {
            const std::string dwg = db_->getString("DWG");
            // The first two characters are compared with the whole prefix, so it must be exactly
            // two long. A seek without a hit needs no check of its own, as a foreign row ends the
            // loop here.
            if (dwg.substr(0, 2) != prefix) break;
            // atoll reads the leading digits and gives 0 for none, so a number such as "A2X" does
            // not raise the maximum.
            last = std::max(last, std::atoll(common::trimSpaces(dwg.substr(2)).c_str()));
        }
    }
    return prefix + common::LEAD0(last + 1, 4);
}

bool ZL::SAVEDATA(bool isNew, const data::PV* entry, const ZLDATA& d) {
    if (!ensureOpen()) return false;
    auto writeNew = [&] {
        bool ok = db_->FIELDPUT("ID", Value(d.docType)) && db_->FIELDPUT("AKTUELL", Value(true)) &&
                  db_->FIELDPUT("ERST_DAT", Value(d.created));
        // Order, part and group are written only by this function; without an entry they are left
        // unset.
        if (ok && entry)
            ok = db_->FIELDPUT("TEILBER", Value(entry->CGEB())) &&
                 db_->FIELDPUT("GEB_BEZ", Value(entry->CGEBDESCR())) &&
                 db_->FIELDPUT("AUFTRAG", Value(entry->CPNR())) && db_->FIELDPUT("DESCR", Value(entry->CPDESCR())) &&
                 db_->FIELDPUT("GRUPPE", Value(entry->CGROUP()));
        return ok;
    };
    // Order and part are not among the fields written here, so saving an index change does not
    // move a number to another order.
    auto writeRow = [&] { return writeIndexFields(d); };
    // An index counts as unchanged when the stored value begins with the new
    // one, so an empty new value never counts as a change.
    auto changed = [](const std::string& stored, const std::string& now) { return stored.rfind(now, 0) != 0; };
    return saveWithHistory(isNew, d.number, d.index, d.extIndex, changed, writeNew, writeRow);
}

std::string ZL::SEEK(const std::string& searchText, bool newSearch, bool internal) {
    // Orders 2 and 4 both begin with AUFTRAG + TEILBER, so hits come grouped by order and part.
    return seekStep(searchText, newSearch, internal ? 2 : 4, internal ? "DWG" : "K_NR",
                    [this] { return treeItemName(db_->getString("AUFTRAG"), db_->getString("TEILBER")); });
}

std::string ZL::listNumber(const std::string& dwg) const { return BUILDHDL(common::trimSpaces(dwg)); }

// Without a table or a usable key the list is emptied and the answer is still true: nothing to
// show is no failure.
bool ZL::ZL2LV(gui::ListView& lv, const Value& key, bool internal, bool currentOnly, const std::string& filterText,
               bool filterOn) {
    if (!db_ || !key.isArray() || key.array().size() < 2) {
        clearList(lv);
        return true;
    }
    const std::string order = key.array()[0].isText() ? key.array()[0].text() : std::string();
    const std::string part = key.array()[1].isText() ? key.array()[1].text() : std::string();
    const bool withPart = !part.empty();
    NumberListRows rows;
    // With a part, orders 2 and 4 keep its rows together. Without one, orders 3 and 5 put the
    // number straight after AUFTRAG, so the rows of all parts come in number order.
    rows.order = withPart ? (internal ? 2 : 4) : (internal ? 3 : 5);
    rows.seekKey = withPart ? order + part : order;
    // Must be built from the same fields as seekKey, or rows would be taken for another order or
    // part.
    rows.rowKey = [&] { return db_->getString("AUFTRAG") + (withPart ? db_->getString("TEILBER") : std::string()); };
    rows.statusField = (!internal && !app::zuvEditionSwitch()) ? "STATUSEXT" : "STATUSINT";
    rows.partColumns = true;
    // The number shows in its handle form ("1 HDL A 2 1234"), wider than stored.
    rows.internalChars = 15;
    // The drawing-list document of the order or part names the list.
    _XCPZL = "1 HDL";
    // The list of a whole order is named by the document of part "000".
    const std::string partNo = withPart ? part : std::string("000");
    // A document with part "XXX" serves whichever part is listed, and if several rows match, the
    // last one read wins. The functions in rows refer to locals of this call, so rows must not
    // outlive it.
    rows.perRow = [&] {
        const std::string rowPart = db_->getString("TEILBER");
        if (common::trimSpaces(db_->getString("ID")) == "PZL" && db_->getString("AUFTRAG") == order &&
            (rowPart == partNo || rowPart == "XXX"))
            _XCPZL = BUILDHDL(db_->getString("DWG"));
    };
    return fillNumberList(lv, rows, internal, currentOnly, filterText, filterOn);
}

}  // namespace tamo::drawings
