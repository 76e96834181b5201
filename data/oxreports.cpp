/*
 * Turns the report definitions of the master data, table records and ".REP" files alike, into
 * OXREPORT objects that can be asked for column letters, filters and an output workbook name.
 * OXREPORTS fills its list at construction, the table first and the files after it, and both
 * sources share the small text parsers at the top. The list boxes hand out positions in that list,
 * so its entries must keep their places while such a value is in use. Export records take a
 * separate path: ADDEXPORTREC opens a record, the ADDEXPORT calls fill it, SAVE2FILE writes them
 * all, and CHECKBENCHMARKFORMAT compares two files of that form.
 */
#include "data/oxreports.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/tables/oopendbf.h"
#include "app/text/datalang.h"
#include "app/text/translator.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"

namespace tamo::data {

// Without an application object the path starts from an empty folder, and without a language
// manager or with an empty data path the language's subfolder is left out, so the result always
// ends in the table name but may be relative.
std::string masterReportTablePath() {
    const app::OYSETUP* s = app::appObject();
    std::string dir = s ? s->CSOFT2() : std::string();
    if (const app::OYLANGMANAGER* m = app::_LGETOBJECT()) {
        const std::string sub = fs::normalizeSeparators(m->CDATAPATH());
        if (!sub.empty()) dir = fs::join(dir, sub).string();
    }
    return fs::join(dir, "OXREPS.DBF").string();
}

namespace {

// Reads the GTYPES text, for example "1,2;5 7" as {1, 2, 5, 7}. Runs of separators add nothing,
// and a token that does not start with a number counts as 0.
std::vector<long> parseTypes(const std::string& text) {
    std::vector<long> out;
    std::string token;
    // The added comma closes the last token, which would otherwise be lost when the text does not
    // end in a separator.
    for (char c : text + ",") {
        if (c == ',' || c == ';' || c == ' ') {
            if (!token.empty()) out.push_back(std::strtol(token.c_str(), nullptr, 10));
            token.clear();
        } else {
            token += c;
        }
    }
    return out;
}

// The entries of a list value, split at the separators; a run of them gives
// no empty entry. Entries keep their blanks.
std::vector<std::string> splitList(const std::string& text, const char* separators) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // The loop still runs when start equals the size, and ends because the last entry sets start
    // to size + 1. "A,,B" gives "A" and "B"; an empty text gives no entry.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Column entries "1=A,2=B,12=AC"; the shipped tables separate them by ";".
std::vector<OYREPORTFIELD> parseFields(const std::string& text) {
    std::vector<OYREPORTFIELD> out;
    for (const auto& entry : splitList(text, ",;")) out.emplace_back(entry);
    return out;
}

// Keeps order and duplicates, and drops all but the field id and the column letters. An entry
// without "=" stays in the list under id 0.
std::vector<std::pair<long, std::string>> parseColumns(const std::string& text) {
    std::vector<std::pair<long, std::string>> out;
    for (const auto& f : parseFields(text)) out.emplace_back(f._XIFIELD, f._XCCOL);
    return out;
}

// Cell addresses "E3,F3": the entries as written, only the end of the last
// one trimmed (so a padded table value loses its padding; "E3, F3" keeps the
// blank before F3: the lists are written without blanks).
std::vector<std::string> parseCells(const std::string& text) {
    std::vector<std::string> out = splitList(text, ",");
    if (!out.empty()) out.back() = common::rtrimSpaces(out.back());
    return out;
}

// The first entry wins when an id is listed twice: with "24=B;24=D" the answer for 24 is "B". An
// empty result means that the report has no column for the id.
std::string columnOf(const std::vector<std::pair<long, std::string>>& list, long fieldId) {
    for (const auto& [id, col] : list)
        if (id == fieldId) return col;
    return {};
}

// Only the set name is trimmed and upper-cased here. The filter entries must already be in upper
// case, as GETDATAFROMREPFILE stores them, or they never match.
bool setListed(const std::vector<std::string>& filter, const std::string& setName) {
    if (filter.empty()) return true;
    const std::string name = common::upperAscii(common::trimSpaces(setName));
    return std::find(filter.begin(), filter.end(), name) != filter.end();
}

// Whether the open table has the field (older tables lack the later ones).
bool hasField(app::OXDBSERVER& db, const char* name) { return db.fieldPosOf(name) > 0; }

}  // namespace

// "12=AC" becomes field 12 and column "AC"; "-7=D" keeps the minus sign, by which the callers
// recognise a property column and then turn the id positive.
OYREPORTFIELD::OYREPORTFIELD(const std::string& entry) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos) {
        _XCCOL = common::trimSpaces(entry);
        return;
    }
    _XIFIELD = std::strtol(entry.substr(0, eq).c_str(), nullptr, 10);
    _XCCOL = common::trimSpaces(entry.substr(eq + 1));
}

std::string OYREPORT::GETCOL(long fieldId) const { return columnOf(columns, fieldId); }
std::string OYREPORT::GETSCOL(long fieldId) const { return columnOf(scolumns, fieldId); }
std::string OYREPORT::GETNCOL(long fieldId) const { return columnOf(ncolumns, fieldId); }

bool OYREPORT::INFILTER(const std::string& setName) const { return setListed(_XAFILTER, setName); }
bool OYREPORT::INFILTERELM(const std::string& setName) const { return setListed(_XAFILTERELM, setName); }

// Works by position: "1;2" gives "1" and "2", the middle character being ignored, and "1" alone
// gives "1" and an empty text. The list always ends up with two entries, which the indexing below
// relies on; a blank counts as not set.
void OYREPORT::setAutoForm(const std::string& text) {
    _XAAUTOFORM = {text.size() > 0 ? text.substr(0, 1) : std::string(),
                   text.size() > 2 ? text.substr(2, 1) : std::string()};
    if (_XAAUTOFORM[0] == " ") _XAAUTOFORM[0].clear();
    if (_XAAUTOFORM[1] == " ") _XAAUTOFORM[1].clear();
}

// Fills the definition from an opened settings file. Most keys have a default, so RID alone
// decides whether the file counts as a definition.
bool OYREPORT::GETDATAFROMREPFILE(app::OYINIFILE& file) {
    _XIRID = file.GETINTVALUE("SETTINGS", "RID", 0);
    // Tests the outcome of the RID read, so no other read may come between the two. On this way
    // out the definition keeps its former values except for _XIRID.
    if (file._XLNOSUCHENTRY) return false;
    const auto readFilter = [&file](const char* section) {
        std::vector<std::string> names;
        // The names are numbered from 1 (FILTER1, FILTER2, ...). Without a HowMany the list stays
        // empty, and INFILTER then accepts every set.
        const int count = file.GETINTVALUE(section, "HowMany", 0);
        for (int k = 1; k <= count; ++k)
            names.push_back(common::upperAscii(file.GETSTRINGVALUE(section, "FILTER" + std::to_string(k), "")));
        return names;
    };
    _XAFILTER = readFilter("FILTER");
    _XAFILTERELM = readFilter("FILTER_ELM");
    // From here on XLSFILENAME takes the name from _XCFNAME and no longer looks up the report id,
    // which a file may share with a table definition.
    _XLUDA = true;
    _XIRGROUP = file.GETINTVALUE("SETTINGS", "RGROUP", 0);
    _XCRDESCR = file.GETSTRINGVALUE("SETTINGS", "RDESCR", "");
    _XISTARTROW = file.GETINTVALUE("SETTINGS", "STARTROW", 0);
    _XSIPOSSKIP = file.GETINTVALUE("SETTINGS", "POSSKIP", 0);
    _XSIPAGESKIP = file.GETINTVALUE("SETTINGS", "PAGESKIP", 0);
    setAutoForm(file.GETSTRINGVALUE("SETTINGS", "AUTOFORM", ""));
    const app::OYLANGMANAGER* languages = app::_LGETOBJECT();
    _XCFNAME = (languages ? languages->CDATAPATH() : std::string()) +
               common::trimSpaces(file.GETSTRINGVALUE("SETTINGS", "FNAME", ""));
    _XAGTYPES = parseTypes(file.GETSTRINGVALUE("SETTINGS", "GTYPES", ""));
    // The loop below appends to these four lists, so columns of an earlier read would remain
    // without the clearing. The other lists are replaced as a whole by assignment.
    columns.clear();
    _XAPROPFIELDS.clear();
    _XAUDAS.clear();
    _XAUDASELM.clear();
    _XFMINROWHEIGHT = file.GETINTVALUE("COLS", "MINHEIGHT", 0);
    _XIIMAGESIZE = file.GETINTVALUE("COLS", "IMAGESIZE", 30);
    const int count = file.GETINTVALUE("COLS", "HOWMANY", 0);
    for (int n = 1; n <= count; ++n) {
        const std::string key = "COL" + std::to_string(n) + "_";
        const std::string column = file.GETSTRINGVALUE("COLS", key + "COLUMN", "");
        // FIELD and COLUMN are joined into an entry such as "24=B" so that the constructor parses
        // and trims them as it does for the table. An empty FIELD gives "=B" and thus id 0.
        OYREPORTFIELD data(file.GETSTRINGVALUE("COLS", key + "FIELD", "") + "=" + column);
        // FIELD=-7 is kept as property 7, FIELD=24 as an ordinary column. Id 0 goes into neither
        // list, unlike in GETREPORT, because a column may show nothing but an attribute.
        if (data._XIFIELD < 0) {
            data._XIFIELD = -data._XIFIELD;
            _XAPROPFIELDS.push_back(data);
        } else if (data._XIFIELD > 0) {
            columns.emplace_back(data._XIFIELD, data._XCCOL);
        }
        // Builds the entry for one attribute from the keys of the current column. The same format,
        // alignment and weight serve UDA and UDA_ELM, and a column that names both appears in both
        // lists.
        const auto attributeColumn = [&](const std::string& name) {
            OYREPORTFIELD f;
            f._XCUDA = name;
            f._XCCOL = column;
            f._XCUDAFORMAT = file.GETSTRINGVALUE("COLS", key + "UDA_FORMAT", "");
            f._XCUDAALIGN = file.GETSTRINGVALUE("COLS", key + "UDA_ALIGN", "");
            f._XCUDABOLD = file.GETSTRINGVALUE("COLS", key + "UDA_BOLD", "");
            return f;
        };
        const std::string uda = file.GETSTRINGVALUE("COLS", key + "UDA", "");
        if (!uda.empty()) _XAUDAS.push_back(attributeColumn(uda));
        const std::string udaElement = file.GETSTRINGVALUE("COLS", key + "UDA_ELM", "");
        if (!udaElement.empty()) _XAUDASELM.push_back(attributeColumn(udaElement));
    }
    scolumns = parseColumns(file.GETSTRINGVALUE("SETTINGS", "SCOLS", ""));
    ncolumns = parseColumns(file.GETSTRINGVALUE("SETTINGS", "NCOLS", ""));
    _XACURFIELDS = parseCells(file.GETSTRINGVALUE("SETTINGS", "CURFIELDS", ""));
    _XACURFIELDSS = parseCells(file.GETSTRINGVALUE("SETTINGS", "CURFIELDSS", ""));
    _XACURFIELDSN = parseCells(file.GETSTRINGVALUE("SETTINGS", "CURFIELDSN", ""));
    return true;
}

// A definition with an empty type list serves no type, so ofGroup and REPS2LISTBOX leave it out.
bool OYREPORT::hasType(long type) const {
    return std::find(_XAGTYPES.begin(), _XAGTYPES.end(), type) != _XAGTYPES.end();
}

namespace {

// The name is both the term given to the translator and the fallback when no translation exists,
// so changing it affects both. Several ids may share a name, as 2, 8, 12 and 13 do.
struct DefaultWorkbook {
    long id;
    const char* name;  // without ".XLS"
    bool translated;
};

// The default output workbook of each report id that has one.
constexpr DefaultWorkbook kDefaultWorkbooks[] = {
    {1, "Kabelzugliste", true},
    {2, "Kabelaufmass", true},
    // The list with status has a name of its own: it would replace the plain list of id 11.
    {3, "Zeichnungsliste-Status", true},
    {5, "AFL", true},
    {6, "Stueckliste", true},
    {7, "Steigetrassen", true},
    {8, "Kabelaufmass", true},
    {9, "Geraeteliste", true},
    {10, "ACCES-Schnittstelle NRW", true},
    {11, "Zeichnungsliste", true},
    {12, "Kabelaufmass", true},
    {13, "Kabelaufmass", true},
    {14, "Massenermittlung", true},
    {20, "Zeichnungsliste", true},
    {21, "Zeichnungsliste-Historie", true},
    {22, "Zeichnungs-Ein-Ausgang", true},
    {23, "Geraeteliste-Extern", true},
    {24, "Kabelzugliste-Extern", true},
    {25, "Zentralen-Bestueckung", true},
    {26, "Board Schedule L_P", true},
    {27, "Board Schedule L_P", true},
    {28, "Raumbuch", true},
    {29, "Raumbuch kumuliert", true},
    {30, "Raumbuch nach Strkr", true},
    {31, "J8Extract", false},
    {33, "J8Extract_Int", false},
    {34, "Board Schedule L_P H", true},
    {35, "Board Schedule L_P H", true},
    {37, "J8AFC", false},
    {39, "J8_ASSET_REQUEST", false},
    {40, "Stueckliste_Sym", true},
    {41, "J8Extract_E90", false},
    {44, "Energy Analysis", false},
    {52, "LumSchedule", false},
};

}  // namespace

// For id 6 without any translation, both lookups are rejected and the result is
// "Stueckliste.xlsx". Ids not in the table give an empty name.
std::string OXREPORT::XLSFILENAME() const {
    if (_XLUDA) {
        // Both kinds of slash are searched because the name may carry a folder: "lists\Lamps.xls"
        // gives "Lamps.xls". The extension stays as the template has it.
        const std::size_t slash = _XCFNAME.find_last_of("/\\");
        return slash == std::string::npos ? _XCFNAME : _XCFNAME.substr(slash + 1);
    }
    for (const auto& w : kDefaultWorkbooks) {
        if (w.id != _XIRID) continue;
        if (!w.translated) return std::string(w.name) + ".xlsx";
        // A missing term must not become the file name: the translator's
        // stand-in is the same for every name, so one list would replace another.
        auto missing = [](const std::string& t) {
            return common::isEmptyText(t) || t.find("<<") != std::string::npos || t.rfind("!L", 0) == 0;
        };
        // Two lookups in a row: the result of the first, or the plain name if that is missing, is
        // the term for the second. Each result is tested on its own, so a failed second lookup
        // still keeps the first translation.
        std::string name = app::_T(w.name);
        if (missing(name)) name = w.name;
        // The data language may have no term of its own for it.
        if (const std::string data = app::_L(name); !missing(data)) name = data;
        return name + ".xlsx";
    }
    return {};
}

// Reads only the record the table stands on and does not move it; the caller steps through the
// table and skips deleted records.
OXREPORTPTR OXREPORTS::GETREPORT(app::OXDBSERVER& db) {
    auto r = std::make_shared<OXREPORT>();
    // Replaces the member's default of 30, which would otherwise give table definitions a picture
    // size.
    r->_XIIMAGESIZE = 0;
    r->_XIRID = static_cast<long>(db.getNumber("RID"));
    r->_XIRGROUP = static_cast<long>(db.getNumber("RGROUP"));
    r->_XCRDESCR = db.getString("RDESCR", true);
    r->_XCFNAME = db.getString("FNAME", true);
    r->_XAGTYPES = parseTypes(db.getString("GTYPES", true));
    r->_XISTARTROW = static_cast<long>(db.getNumber("STARTROW"));
    // Negative field numbers are property columns; field 0 stays a column.
    for (OYREPORTFIELD f : parseFields(db.getString("COLS", true))) {
        if (f._XIFIELD < 0) {
            f._XIFIELD = -f._XIFIELD;
            r->_XAPROPFIELDS.push_back(f);
        } else {
            r->columns.emplace_back(f._XIFIELD, f._XCCOL);
        }
    }
    // Older tables lack the later fields.
    if (hasField(db, "SCOLS")) r->scolumns = parseColumns(db.getString("SCOLS", true));
    if (hasField(db, "NCOLS")) r->ncolumns = parseColumns(db.getString("NCOLS", true));
    // setAutoForm counts characters by position, so a leading blank must still be in the text: "
    // ;1" means no first character and "1" as the second.
    if (hasField(db, "AUTOFORM")) r->setAutoForm(db.getString("AUTOFORM"));
    if (hasField(db, "CURFIELDS")) r->_XACURFIELDS = parseCells(db.getString("CURFIELDS"));
    if (hasField(db, "CURFIELDSS")) r->_XACURFIELDSS = parseCells(db.getString("CURFIELDSS"));
    if (hasField(db, "CURFIELDSN")) r->_XACURFIELDSN = parseCells(db.getString("CURFIELDSN"));
    // A table without these fields leaves the members at 0, which means no rows left and no page
    // break after a group.
    if (hasField(db, "POSSKIP")) r->_XSIPOSSKIP = static_cast<int>(db.getNumber("POSSKIP"));
    if (hasField(db, "PAGESKIP")) r->_XSIPAGESKIP = static_cast<int>(db.getNumber("PAGESKIP"));
    return r;
}

OXREPORTS::OXREPORTS(const std::string& tablePath, const std::string& definitionFolder) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(tablePath, "", true, db)) {
        // The list stays empty here, so callers can tell a table that failed to open from one
        // without definitions only by _XSIRC.
        _XSIRC = -1;
        return;
    }
    for (db->goTop(); !db->eof(); db->skip(1)) {
        // Records marked as deleted stay in the table until it is packed and are met by the loop,
        // so they are passed over here.
        if (db->deleted()) continue;
        reports.push_back(GETREPORT(*db));
    }
    // The files come after the table, so byId finds the table's definition when a file repeats its
    // id.
    GETREPFILES(definitionFolder);
    app::CLOSEDB(db.get());
}

void OXREPORTS::GETREPFILES(const std::string& folder) {
    if (folder.empty()) return;
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code a folder that cannot be opened yields an empty range instead of an
    // exception, and no definition is added.
    for (const auto& entry : std::filesystem::directory_iterator(fs::resolvePath(folder), ec)) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;
        const std::string name = entry.path().filename().string();
        // The length test keeps substr within the name and also demands something before the
        // extension: "a.rep" is taken, ".rep" is not.
        if (name.size() > 4 && common::upperAscii(name.substr(name.size() - 4)) == ".REP") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        app::OYINIFILE file(fs::join(folder, name).string());
        auto r = std::make_shared<OXREPORT>();
        if (r->GETDATAFROMREPFILE(file)) reports.push_back(std::move(r));
    }
}

// The result shares the definitions with the reports list, so a change made through it shows
// everywhere.
std::vector<OXREPORTPTR> OXREPORTS::ofGroup(long group, long type) const {
    std::vector<OXREPORTPTR> out;
    for (const auto& r : reports)
        if (r->_XIRGROUP == group && r->hasType(type)) out.push_back(r);
    return out;
}

// Returns the first match in list order, or null for an unknown id. A definition hidden behind a
// repeated id can still be reached through its list value.
OXREPORTPTR OXREPORTS::byId(long id) const {
    for (const auto& r : reports)
        if (r->_XIRID == id) return r;
    return nullptr;
}

void OXREPORTS::REPS2LISTBOX(long group, long type, gui::ComboBox& list) const {
    list.clear();
    // k counts through all reports, not through the items added: if the definitions at 0, 3 and 7
    // match, the three items carry "0", "3" and "7", as fromListValue expects.
    for (std::size_t k = 0; k < reports.size(); ++k)
        if (reports[k]->_XIRGROUP == group && reports[k]->hasType(type))
            list.addItem(reports[k]->_XCRDESCR, std::to_string(k));
    // Item numbers start at 1; an empty list is left without a selection.
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

// Must write the same values as the ComboBox form, since fromListValue reads the items of both.
void OXREPORTS::REPS2LISTBOX(long group, long type, gui::ListBox& list) const {
    list.clear();
    for (std::size_t k = 0; k < reports.size(); ++k)
        if (reports[k]->_XIRGROUP == group && reports[k]->hasType(type))
            list.addItem(reports[k]->_XCRDESCR, std::to_string(k));
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

// Gives null for anything that is not a valid position. With 8 reports "7" gives the last one, "8"
// and "-1" fail the range check, and "7x" fails because the number does not reach the end of the
// text. A number too large for long becomes its greatest value and fails the range check too.
OXREPORTPTR OXREPORTS::fromListValue(const std::string& value) const {
    if (value.empty()) return nullptr;
    char* end = nullptr;
    const long place = std::strtol(value.c_str(), &end, 10);
    if (*end != '\0' || place < 0 || place >= static_cast<long>(reports.size())) return nullptr;
    return reports[static_cast<std::size_t>(place)];
}

// GETREPORT reads by these names, so a renamed field must be changed there as well. It takes the
// fields up to COLS for granted and checks for each one from SCOLS on. The list is built once, and
// the reference stays valid until the program ends.
const std::vector<ReportField>& reportTableLayout() {
    static const std::vector<ReportField> layout = {
        {"RID", 'N', 6, 0},         {"RGROUP", 'N', 6, 0},   {"RDESCR", 'C', 80, 0},    {"FNAME", 'C', 80, 0},
        {"GTYPES", 'C', 40, 0},     {"STARTROW", 'N', 6, 0}, {"COLS", 'C', 254, 0},     {"SCOLS", 'C', 254, 0},
        {"NCOLS", 'C', 254, 0},     {"AUTOFORM", 'C', 3, 0}, {"CURFIELDS", 'C', 80, 0}, {"CURFIELDSS", 'C', 80, 0},
        {"CURFIELDSN", 'C', 80, 0}, {"POSSKIP", 'N', 3, 0},  {"PAGESKIP", 'N', 3, 0},
    };
    return layout;
}

namespace {

// A line break inside a key or value would end its line in the file and let
// the rest be read as a key of its own.
std::string oneLine(std::string text) {
    for (auto& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

}  // namespace

void OYREPORT::ADDEXPORTFIELD(const std::string& key, const std::string& value) {
    if (exportRecords_.empty()) return;
    exportRecords_.back().emplace_back(common::trimSpaces(key), common::trimSpaces(value));
}

// The id in decimal digits becomes the key, so field 24 is written as "24=..." and must be named
// "24" in the key list of CHECKBENCHMARKFORMAT.
void OYREPORT::ADDEXPORTFIELD(long fieldId, const std::string& value) {
    ADDEXPORTFIELD(std::to_string(fieldId), value);
}

void OYREPORT::ADDEXPORTNUMBER(long fieldId, double value) {
    ADDEXPORTFIELD(std::to_string(fieldId), num::shortestText(value));
}

bool OYREPORT::SAVE2FILE(const std::string& path) const {
    // Without records the file holds just the header with HowMany=0, which CHECKBENCHMARKFORMAT
    // never accepts as a match.
    std::string text = "[Records]\r\nHowMany=" + std::to_string(exportRecords_.size()) + "\r\n";
    for (std::size_t k = 0; k < exportRecords_.size(); ++k) {
        // Sections count from 1 while the vector counts from 0, so the first record is [Record_1],
        // the number at which CHECKBENCHMARKFORMAT starts.
        text += "[Record_" + std::to_string(k + 1) + "]\r\n";
        for (const auto& [key, value] : exportRecords_[k]) text += oneLine(key) + "=" + oneLine(value) + "\r\n";
    }
    // The text is put together in UTF-8 and converted as a whole just before writing.
    return fs::writeFileAtomic(fs::resolvePath(path), cp::fromUtf8(text, cp::CodePage::CP1252));
}

bool OYREPORT::CHECKBENCHMARKFORMAT(const std::string& path1, const std::string& path2,
                                    const std::vector<std::string>& keys) {
    app::OYINIFILE file1(path1);
    app::OYINIFILE file2(path2);
    const int count1 = file1.GETINTVALUE("Records", "HowMany", 0);
    const int count2 = file2.GETINTVALUE("Records", "HowMany", 0);
    // Two files without records, or without a readable count, are not equal. Past this line count1
    // stands for both files.
    if (count1 <= 0 || count2 <= 0 || count1 != count2) return false;
    for (int k = 1; k <= count1; ++k) {
        const std::string section = "Record_" + std::to_string(k);
        for (const auto& key : keys)
            if (file1.GETSTRINGVALUE(section, key, "??1") != file2.GETSTRINGVALUE(section, key, "??2")) return false;
    }
    return true;
}

}  // namespace tamo::data
