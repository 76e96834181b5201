#pragma once
// The report definitions of the electrical outputs ("OXREPS.DBF" in the
// data-language folder of the master data). One record per report: id,
// group, description, template workbook, the output types it serves, its
// first data row and the column letters of each field id ("1=A;2=B;...").
#include <memory>
#include <string>
#include <vector>

namespace tamo::gui {
class ComboBox;
}

namespace tamo::data {

class OYREPORT {
public:
    long _XIRID = 0;
    long _XIRGROUP = 0;
    std::string _XCRDESCR;
    std::string _XCFNAME;          // template workbook, relative to the master-data folder
    std::vector<long> _XAGTYPES;   // output types this definition serves
    long _XISTARTROW = 1;
    std::vector<std::pair<long, std::string>> columns;  // field id -> column letters

    virtual ~OYREPORT() = default;
    // The column letters of a field id, empty when the report has no column for it.
    std::string GETCOL(long fieldId) const;
    bool hasType(long type) const;
};

class OXREPORT : public OYREPORT {
public:
    // The target workbook name by report id, translated into the data language.
    std::string XLSFILENAME() const;
};

using OXREPORTPTR = std::shared_ptr<OXREPORT>;

class OXREPORTS {
public:
    // Reads every definition of the table (with the table layer's retry
    // prompt); _XSIRC -1 when the table cannot be opened.
    explicit OXREPORTS(const std::string& tablePath);
    int _XSIRC = 0;
    std::vector<OXREPORTPTR> reports;

    // The definitions of a group whose type list holds the type, in table order.
    std::vector<OXREPORTPTR> ofGroup(long group, long type) const;
    OXREPORTPTR byId(long id) const;
    // Empties the list and adds the description of every definition of the
    // group whose type list holds the type, in table order, each with its
    // report id as value; the first is selected.
    void REPS2LISTBOX(long group, long type, gui::ComboBox& list) const;
    // The definition a list item of REPS2LISTBOX stands for.
    OXREPORTPTR fromListValue(const std::string& value) const;
};

// Table layout of OXREPS.DBF (also used by the master-data tool).
struct ReportField {
    const char* name;
    char type;
    int length;
    int decimals;
};
const std::vector<ReportField>& reportTableLayout();

}  // namespace tamo::data
