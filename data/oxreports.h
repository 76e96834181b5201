#pragma once
// The report definitions of the electrical outputs ("OXREPS.DBF" in the
// data-language folder of the master data). One record per report: id,
// group, description, template workbook, the output types it serves, its
// first data row and the column letters of each field id ("1=A;2=B;...").
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"

namespace tamo::app {
class OXDBSERVER;
class OYINIFILE;
}  // namespace tamo::app

namespace tamo::gui {
class ComboBox;
class ListBox;
}  // namespace tamo::gui

namespace tamo::data {

// One column of a definition: column letters with the field id written
// there, or with the attribute (and its format, alignment, weight) or the
// property id shown there.
struct OYREPORTFIELD {
    std::string _XCCOL;
    long _XIFIELD = 0;
    std::string _XCUDA;
    std::string _XCUDAFORMAT;  // "N": a number
    std::string _XCUDAALIGN;   // "R": right-aligned
    std::string _XCUDABOLD;    // "1": bold

    OYREPORTFIELD() = default;
    // A column entry "field=column": the number before the first "=" (blanks
    // before it ignored, anything unreadable 0), the trimmed column after it;
    // without "=" field 0 and the whole trimmed entry as column.
    explicit OYREPORTFIELD(const std::string& entry);
};

class OYREPORT {
public:
    long _XIRID = 0;
    long _XIRGROUP = 0;
    std::string _XCRDESCR;
    std::string _XCFNAME;         // template workbook, relative to the master-data folder
    std::vector<long> _XAGTYPES;  // output types this definition serves
    long _XISTARTROW = 1;
    std::vector<std::pair<long, std::string>> columns;   // field id -> column letters
    std::vector<std::pair<long, std::string>> scolumns;  // the second column list
    std::vector<std::pair<long, std::string>> ncolumns;  // the third column list
    // Property columns: the entries given with a negative field id, the id
    // kept positive (the property shown there).
    std::vector<OYREPORTFIELD> _XAPROPFIELDS;
    // Attribute columns of the record's own and of its element's attributes.
    std::vector<OYREPORTFIELD> _XAUDAS;
    std::vector<OYREPORTFIELD> _XAUDASELM;
    // Attribute-set names (upper case) of the records and elements listed;
    // empty: all.
    std::vector<std::string> _XAFILTER;
    std::vector<std::string> _XAFILTERELM;
    // A configured list of attribute columns: its workbook bears the
    // template's own name.
    bool _XLUDA = false;
    // Characters 1 and 3 of AUTOFORM; a first one that is not blank asks for
    // the sheet to be fitted.
    std::vector<std::string> _XAAUTOFORM{std::string(), std::string()};
    long _XIIMAGESIZE = 30;      // picture size in points
    double _XFMINROWHEIGHT = 0;  // minimum height of written rows
    int _XSIPOSSKIP = 0;         // rows left after a group
    int _XSIPAGESKIP = 0;        // not 0: a page break after a group
    // Cells (such as "F3") whose text gets the currency appended, for the
    // main, the S and the N layout.
    std::vector<std::string> _XACURFIELDS;
    std::vector<std::string> _XACURFIELDSS;
    std::vector<std::string> _XACURFIELDSN;

    bool LPAGESKIP() const { return _XSIPAGESKIP != 0; }

    virtual ~OYREPORT() = default;
    // Reads a definition file (a ".REP" settings file of the master data).
    // FALSE, with nothing further read, when its [SETTINGS] has no RID.
    bool GETDATAFROMREPFILE(app::OYINIFILE& file);
    // The column letters of a field id, empty when the report has no column for it.
    std::string GETCOL(long fieldId) const;
    // The same in the second and the third column list.
    std::string GETSCOL(long fieldId) const;
    std::string GETNCOL(long fieldId) const;
    bool hasType(long type) const;
    // Whether a record (or element) of that attribute set is listed: always
    // without a filter, else when the set name, upper-cased, is one of it.
    bool INFILTER(const std::string& setName) const;
    bool INFILTERELM(const std::string& setName) const;
    // Whether the sheet is to be fitted at the end.
    bool autoForm() const { return !_XAAUTOFORM.empty() && !_XAAUTOFORM[0].empty() && _XAAUTOFORM[0] != " "; }
    // Takes the AUTOFORM text: its characters 1 and 3.
    void setAutoForm(const std::string& text);

    // Export records: what a writer hands on besides its workbook (the
    // lighting benchmark file of the room book). Each record is an ordered
    // list of (key, value) pairs.
    using ExportRecord = std::vector<std::pair<std::string, std::string>>;
    const std::vector<ExportRecord>& exportRecords() const { return exportRecords_; }
    void RESETEXPORT() { exportRecords_.clear(); }
    void ADDEXPORTREC() { exportRecords_.emplace_back(); }
    // Appends (key, trimmed value) to the last record; nothing without a record.
    void ADDEXPORTFIELD(const std::string& key, const std::string& value);
    void ADDEXPORTFIELD(long fieldId, const std::string& value);
    // A number is stored in its shortest exact decimal form with "." (never
    // the desktop's decimal comma), so that every reader parses it back alike.
    void ADDEXPORTNUMBER(long fieldId, double value);
    // Writes the records as a settings file: [Records] HowMany=n, then
    // [Record_k] with the pairs of record k in their order. The file is
    // written anew (through a temporary file renamed into place): keys of an
    // earlier export never survive into this one. False when it could not be
    // written; an existing file then stays as it was.
    [[nodiscard]] bool SAVE2FILE(const std::string& path) const;
    // Whether two such files describe the same records: both counts above 0
    // and equal, and every key of the list has the same text in each record
    // of both files (a key missing in both files does not match).
    static bool CHECKBENCHMARKFORMAT(const std::string& path1, const std::string& path2,
                                     const std::vector<std::string>& keys);

private:
    std::vector<ExportRecord> exportRecords_;
};

class OXREPORT : public OYREPORT {
public:
    // The output workbook name (without folder) by report id: translated
    // into the data language unless the name is kept in every edition; the
    // template's own name for a configured attribute list; empty for an id
    // without a workbook. ".XLS" names are written as ".xlsx".
    std::string XLSFILENAME() const;
};

using OXREPORTPTR = std::shared_ptr<OXREPORT>;

// The output-list definitions of the master data: the master-data folder,
// the data language's folder, "OXREPS.DBF".
std::string masterReportTablePath();

class OXREPORTS {
public:
    // Reads every definition of the table (with the table layer's retry
    // prompt), then the definition files ("*.REP") of the folder, by default
    // the master-data directory. _XSIRC -1 when the table cannot be opened;
    // no definition file is read then.
    explicit OXREPORTS(const std::string& tablePath, const std::string& definitionFolder = app::masterDataDirectory());
    int _XSIRC = 0;
    std::vector<OXREPORTPTR> reports;

    // One definition from the table's current record. A table definition
    // has no filters, no attribute columns and no picture size.
    static OXREPORTPTR GETREPORT(app::OXDBSERVER& db);
    // Appends the definitions of the folder's definition files. Names are
    // matched without regard to case ("x.rep" too) and read in the byte
    // order of their names, so the list does not depend on the directory's
    // order; a file that is no definition is skipped.
    void GETREPFILES(const std::string& folder);

    // The definitions of a group whose type list holds the type, in table order.
    std::vector<OXREPORTPTR> ofGroup(long group, long type) const;
    OXREPORTPTR byId(long id) const;
    // Empties the list and adds the description of every definition of the
    // group whose type list holds the type, in list order, each with its
    // place in the list as value (a file may repeat a table's report id);
    // the first is selected.
    void REPS2LISTBOX(long group, long type, gui::ComboBox& list) const;
    void REPS2LISTBOX(long group, long type, gui::ListBox& list) const;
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
