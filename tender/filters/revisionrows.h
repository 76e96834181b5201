#pragma once
// What the filters that replace a revision's bill of quantities share: rows
// of field values, the tables of the current revision held before anything
// is changed and replaced through the safe rebuild, the titles collected
// while a file is read, and the quantity record of a position.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "app/ui/mbox.h"
#include "common/tenderlink.h"
#include "common/value.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/lvtitel.h"

namespace tamo::classification {
class OZMASKE;
}  // namespace tamo::classification

namespace tamo::tender::filters {

// {field name, value} of one record.
using RevisionRow = std::vector<std::pair<std::string, Value>>;

// The value of a field in the row (an empty value when the row has none).
Value revisionValue(const RevisionRow& row, const std::string& field);
// Sets the field's value, adding the field when the row has none.
void setRevisionValue(RevisionRow& row, const std::string& field, Value value);
// Every field of the table's current record.
RevisionRow recordRevisionRow(app::OXDBSERVER& table);

// Writes the values into the freshly appended record; FALSE when one does
// not fit its field (nothing is ever cut).
[[nodiscard]] bool putRevisionRow(app::OXDBSERVER& table, const RevisionRow& values);

// Replaces the whole content of a table held exclusively (no index attached)
// by the rows, through the safe rebuild; the old content stays on failure.
[[nodiscard]] bool replaceRevisionRows(app::OXDBSERVER& held, const std::vector<RevisionRow>& rows);

// The quantity record of a position under the general ordering term.
RevisionRow generalQuantityRow(const std::string& oz, const std::string& lbub, const std::string& upos, double menge);

// A position that carries a quantity of its own: a main position (sub-position
// 0) that is no note, contract clause or alternative, no possible position
// and no sub-description.
bool takesQuantity(std::string_view upos, std::string_view posart1, std::string_view posart2, std::string_view lbub);

// The tables of the current revision a filter writes, all held before
// anything is changed.
struct RevisionRewrite {
    int revision = common::currentRevisionNumber();
    std::string positions;
    std::string titles;
    std::string quantities;
    app::OXDBSERVERPTR pos, tit, ma;
    app::TableSetChange change;

    RevisionRewrite();
    // FALSE when one of them cannot be held (nothing is changed); a table
    // brought up to date or an index built that could not be written is
    // said here, naming the file and why, for every filter.
    [[nodiscard]] bool open(app::WindowHandle owner, bool withQuantities);
    // The revision's tables and the project settings change as one unit
    // from open() (or here) to the end of write(), or with beginChange() to
    // commitChange(); a unit not committed is rolled back. FALSE (with a
    // message) when the unit cannot be started.
    [[nodiscard]] bool beginChange(app::WindowHandle owner);
    // The files the unit keeps (for an import pipeline that begins it);
    // with `hold`, write() leaves the unit open for the steps after it.
    std::vector<std::string> unitFiles() const;
    std::vector<std::string> unitPrefixes() const;
    // The project settings, which every workstation keeps open and writes:
    // journaled record by record, so that undoing the unit keeps what
    // another workstation wrote meanwhile.
    std::vector<std::string> unitShared() const;
    void holdUnit() { holdChange_ = true; }
    // The unit is done; FALSE (with a message) when it could not be, and
    // the revision and the settings are as they were before then.
    [[nodiscard]] bool commitChange(app::WindowHandle owner);
    // Positions, titles and, when held, quantity records replaced; FALSE
    // after a message naming the table that could not be written (and the
    // unit rolled back).
    [[nodiscard]] bool write(app::WindowHandle owner, const std::vector<RevisionRow>& positionRows,
                             const std::vector<TITEL>& titleList, const std::vector<RevisionRow>& quantityRows = {});
    // The project settings saved inside the unit; FALSE after a message
    // naming the file that failed (the table or its memo) and why.
    [[nodiscard]] bool saveSettings(app::WindowHandle owner, KXPROJEKTANGABEN& settings);

private:
    [[nodiscard]] bool startChange();
    [[nodiscard]] bool openTables(bool withQuantities);
    bool holdChange_ = false;
};

// The titles a filter builds: each number once (found again only when
// equal), sorted once at the end by the title list.
class RevisionTitles {
public:
    RevisionTitles(const std::string& table, classification::OZMASKE& mask);
    // With parents, the missing higher titles are added with empty lines.
    void add(const std::string& oz, const std::string& line1, bool withParents);
    bool has(const std::string& oz) const { return have_.count(oz) != 0; }
    const std::vector<TITEL>& sorted();

private:
    static const std::string& created(const std::string& table);

    LVTITEL list_;
    classification::OZMASKE& mask_;
    std::set<std::string> have_;
    std::vector<TITEL> titles_;
};

}  // namespace tamo::tender::filters
