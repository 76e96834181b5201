/*
 * Settles what is particular to this register (table layouts, orders, project grouping) and leaves
 * the saving, stepping and list filling to the shared ZV routines. Construction fixes the
 * directory and runs INIT, which has missing tables created before it opens them; a failed opening
 * shows in _XSIRC. The methods share one work area, db_, and switch it between order 1 (DWG) and
 * order 2 (PROJEKTNR), so its order and record may change with a call. PROJECTS2TV puts into each
 * tree item the value from which ZL2LV later takes its search key.
 */
#include "drawings/registers/oxzl.h"

#include <algorithm>

#include "app/values/appvalues.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/codepage/asciicase.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/resource.h"
#include "tender/model/kxprojektangaben.h"

namespace tamo::drawings {

OXZL::OXZL(std::string masterDir) : dir_(std::move(masterDir)) {
    // Must be settled before INIT, which builds every table path from it.
    if (dir_.empty()) dir_ = app::masterDataDirectory();
    INIT();
}

OXZL::~OXZL() { DESTROY(); }

dbf::Structure OXZL::registerStructure() {
    return {{"ID", 'C', 4},        {"AKTUELL", 'L', 1},    {"STATUS", 'C', 1},      {"PROJEKTNR", 'C', 40},
            {"PROJEKT", 'C', 40},  {"DWG", 'C', 30},       {"TITEL", 'C', 50},      {"ERST_DAT", 'D', 8},
            {"IND", 'C', 2},       {"IND_DAT", 'D', 8},    {"IND_BY", 'C', 10},     {"STATUS1", 'C', 1},
            {"GEN_DAT", 'D', 8},   {"STATUS2", 'C', 1},    {"REV_DAT", 'D', 8},     {"K_NR", 'C', 20},
            {"KNR_IND", 'C', 2},   {"KNR_IND_DA", 'D', 8}, {"KNR_IND_BY", 'C', 10}, {"STATUSINT", 'C', 2},
            {"STATUSEXT", 'C', 2}, {"XREF", 'C', 50},      {"INDEXXREF", 'C', 2},   {"FNAME", 'C', 255}};
}

// IND and KNR_IND are three characters wide here against two in the register, so a register value
// fits whole.
dbf::Structure OXZL::historyStructure() {
    return {{"INDTYPE", 'N', 1},     {"DWG", 'C', 30},      {"IND", 'C', 3},     {"IND_DAT", 'D', 8},
            {"IND_BY", 'C', 10},     {"STATUSINT", 'C', 2}, {"KNR_IND", 'C', 3}, {"KNR_IND_DA", 'D', 8},
            {"KNR_IND_BY", 'C', 10}, {"STATUSEXT", 'C', 2}};
}

// The answer is true even when creating a table failed; INIT therefore ignores it and goes by
// whether the tables open.
bool OXZL::CHECKDBS() {
    const fs::Path d(dir_);
    for (const auto& [name, structure] :
         {std::pair{"OXZL.DBF", registerStructure()}, std::pair{"OXZLHIS.DBF", historyStructure()}}) {
        const std::string path = fs::resolvePath(d / name).string();
        if (fs::fileExists(path)) continue;
        // The tables keep their texts in the OEM code page.
        const bool ansi = dbf::ansi();
        // The mode is not part of this object, so the value found before is put back after each
        // creation.
        dbf::setAnsi(false);
        (void)data::CREATEDBF(path, structure);
        dbf::setAnsi(ansi);
    }
    return true;
}

void OXZL::INIT() {
    (void)CHECKDBS();
    const fs::Path d(dir_);
    auto file = [&](const char* name) { return fs::resolvePath(d / name).string(); };
    // The place in the index list is the order number used elsewhere: 1 sorts by DWG, 2 by
    // PROJEKTNR.
    if (!app::OPENDBSHARED(file("OXZL.DBF"), {{file("OXZL.IX1"), "DWG"}, {file("OXZL.IX2"), "PROJEKTNR"}}, false,
                           db_)) {
        // The history is not tried once the register itself has failed, so his_ is not set here.
        _XSIRC = -1;
        return;
    }
    (void)db_->setOrder(1);
    if (!app::OPENDBSHARED(file("OXZLHIS.DBF"), {{file("OXZLHIS.IX1"), "DWG"}}, false, his_)) _XSIRC = -1;
}

bool OXZL::SAVEDATA(bool isNew, const tender::KXPROJEKTANGABEN* project, const ZVDATA& d) {
    auto writeNew = [&] {
        return db_->FIELDPUT("ID", Value(d.docType)) && db_->FIELDPUT("AKTUELL", Value(true)) &&
               db_->FIELDPUT("ERST_DAT", Value(d.created));
    };
    auto writeRow = [&] {
        // Without a project both fields are written empty, and itemName then puts the entry under
        // kNoProject. The chain stops at the first field that is refused.
        return db_->FIELDPUT("PROJEKTNR", Value(project ? project->_XCPROJEKTNUMMER : std::string())) &&
               db_->FIELDPUT("PROJEKT", Value(project ? project->_XCPROJEKTBEZ : std::string())) &&
               writeIndexFields(d) && db_->FIELDPUT("FNAME", Value(d.fileRef));
    };
    // Here an index counts as changed when it differs, trailing blanks aside.
    auto changed = [](const std::string& stored, const std::string& now) {
        // A stored "A " equals a new "A", while a new empty text against a stored "A" is a change.
        return common::rtrimSpaces(stored) != common::rtrimSpaces(now);
    };
    return saveWithHistory(isNew, d.number, d.index, d.extIndex, changed, writeNew, writeRow);
}

// Only the row's fields are read, not the register, so nothing here tells whether the number is
// already taken.
std::string OXZL::NEWDWGNR(const std::string& projectNumber, const dbf::Table& drawingList) {
    return projectNumber + "-" + common::trimSpaces(drawingList.getString("ART")) + "-" +
           common::LEAD0(static_cast<long long>(drawingList.getNumber("NR")), 4);
}

// Names the current record's tree item. PROJECTS2TV and SEEK both use it, so a hit names an item
// in exactly the form the tree was built with.
std::string OXZL::itemName() const {
    const std::string nr = common::trimSpaces(db_->getString("PROJEKTNR"));
    return nr.empty() ? std::string(kNoProject) : nr;
}

std::string OXZL::SEEK(const std::string& searchText, bool newSearch, bool internal) {
    // The register has orders by number and by project only: external
    // hits come in internal-number order.
    return seekStep(searchText, newSearch, internal ? 2 : 1, internal ? "DWG" : "K_NR", [this] { return itemName(); });
}

ZV& OXZL::PROJECTS2TV(gui::TreeView& tv, const data::PV*) {
    if (!db_) return *this;
    (void)db_->setOrder(2);
    std::vector<std::string> added;  // in upper case: names compare without case
    std::string first;
    for (db_->goTop(); !db_->eof(); db_->skip(1)) {
        const std::string name = itemName();
        const std::string folded = cp::upperAscii(name);
        // All names so far are searched, not just the last: "AB", "AC", "ab" can follow one
        // another in the index, and "ab" must still count as "AB". The first row of a project
        // supplies its text and value.
        if (std::find(added.begin(), added.end(), folded) != added.end()) continue;
        added.push_back(folded);
        gui::TreeViewItem item;
        item.name = name;
        item.text = common::trimSpaces(db_->getString("PROJEKTNR")) + " " +
                    common::trimSpaces(db_->getString("PROJEKT"));
        item.image = 1;
        item.selectedImage = 2;
        // The number goes in untrimmed, since ZL2LV uses it as the search key against the
        // PROJEKTNR order.
        item.value = Value(Value::Array{Value(db_->getString("PROJEKTNR")), Value(db_->getString("PROJEKT"))});
        if (tv.addItem({}, item) && first.empty()) first = name;
    }
    if (!first.empty()) {
        (void)tv.selectItem(first);
        (void)tv.ensureVisible(first);
    }
    (void)db_->setOrder(1);
    return *this;
}

// Order 2, the search key and rowKey all rest on PROJEKTNR and must be changed together. A value
// that is no array, is empty or does not begin with a text gives an empty search key.
bool OXZL::ZL2LV(gui::ListView& lv, const Value& project, bool internal, bool currentOnly,
                 const std::string& filterText, bool filterOn) {
    NumberListRows rows;
    rows.order = 2;
    rows.seekKey = project.isArray() && !project.array().empty() && project.array()[0].isText()
                       ? project.array()[0].text()
                       : std::string();
    rows.rowKey = [this] { return db_->getString("PROJEKTNR"); };
    rows.statusField = internal ? "STATUSINT" : "STATUSEXT";
    rows.upperFilter = true;
    return fillNumberList(lv, rows, internal, currentOnly, filterText, filterOn);
}

}  // namespace tamo::drawings
