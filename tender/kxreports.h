#pragma once
// The tendering report definitions: one per record of a report table
// ("KXREPS.DBF" of the editor, "RVREPS.DBF" of the navigator). A definition
// names the template workbook, its first row and column maps for the writer,
// and by its id the default workbook name and the extra option page of the
// report dialog.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tamo::dbf {
class Table;
}
namespace tamo::gui {
class ComboBox;
}

namespace tamo::tender::reports {

class KXREPORTPAGE;

// One column assignment: the field number a writer puts into the column.
struct KXREPORTFIELD {
    // "<number>=<letters>": the number before the first "=" (non-numeric
    // text gives 0), the letters after it trimmed.
    explicit KXREPORTFIELD(const std::string& entry);
    std::string _XCCOL;
    std::int32_t _XIFIELD = 0;
};

// An extra option page of a report: its name, its tab caption and, once the
// dialog created it, the page.
struct KXREPORTTAB {
    std::string name;
    std::string caption;
    std::shared_ptr<KXREPORTPAGE> page;
};

class KXREPORT {
public:
    KXREPORT() = default;
    // From the table's current record.
    explicit KXREPORT(const dbf::Table& table);

    std::int32_t _XIRID = 0;
    std::int32_t _XIRGROUP = 0;
    std::string _XCRDESCR;
    std::string _XCFNAME;
    std::vector<long> _XAGTYPES;
    std::int32_t _XISTARTROW = 0;
    std::vector<KXREPORTFIELD> _XAFIELDS, _XASFIELDS, _XANFIELDS;
    std::vector<std::string> _XACURFIELDS, _XACURFIELDSS, _XACURFIELDSN;
    std::int16_t _XSIPAGESKIP = 0;
    bool _XLAUTOFORM = true;

    // The column letters of a field number on the first, second or third
    // sheet: the first entry of that number wins; empty when there is none.
    std::string GETCOL(long field) const;
    std::string GETSCOL(long field) const;
    std::string GETNCOL(long field) const;
    // The extra option page of the report id, fresh on every call (no page
    // yet: the report dialog builds it).
    std::vector<KXREPORTTAB> TABS() const;
    // The default workbook name for the current revision ("12__LV.xls"; an
    // English edition names every workbook in English, "12__BoQ.xls");
    // empty for an id without one.
    std::string XLSFILENAME() const;
    bool LPAGESKIP() const { return _XSIPAGESKIP != 0; }
    bool offeredFor(long groupType) const;
};

using KXREPORTPTR = std::shared_ptr<KXREPORT>;

class KXREPORTS {
public:
    KXREPORTS() = default;
    // Reads every record of the table (with the retry prompt of a table that
    // cannot be opened); _XSIRC -1 and no definitions when it stays closed.
    explicit KXREPORTS(const std::string& tablePath);

    std::vector<KXREPORTPTR> _AREPORTS;
    std::int16_t _XSIRC = 0;

    // Empties the list and adds the description of every definition of the
    // group offered for the revision group type, in table order, the
    // definition's place in the list as the item's value; the first is selected.
    void REPS2LISTBOX(long group, long groupType, gui::ComboBox& list) const;
    // The definition a list item of REPS2LISTBOX stands for; none for another value.
    KXREPORTPTR fromListValue(const std::string& value) const;
};

// The table layout of the tendering report tables.
struct KXReportField {
    const char* name;
    char type;
    int length;
    int decimals;
};
const std::vector<KXReportField>& tenderReportTableLayout();

}  // namespace tamo::tender::reports
