/*
 * Loads the report definitions of a table into memory and answers the report dialog's questions
 * about them. KXREPORTS opens the table and builds one KXREPORT per record; REPS2LISTBOX offers
 * the matching ones with their index in _AREPORTS as value, and fromListValue leads from that
 * value back to the definition. The index is the only link between the two, so _AREPORTS must keep
 * its order while a filled list is in use. The column maps are parsed once on loading, while
 * workbook names and option pages are worked out from the report id and the edition on each call.
 */
#include "tender/kxreports.h"

#include <cstdlib>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "common/tenderlink.h"
#include "platform/gui/controls.h"
#include "tender/model/kxtables.h"

namespace tamo::tender::reports {

namespace {

// xBase number conversion: leading blanks skipped, digits as far as they go,
// anything else 0.
long toNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// The blanks that fill a field end its text; they make no word of their own.
std::vector<std::string> words(const std::string& text) {
    return common::GETSTRWORDSDELIMITER(common::rtrimSpaces(text), ',');
}

std::vector<KXREPORTFIELD> columnMap(const std::string& text) {
    std::vector<KXREPORTFIELD> out;
    for (const auto& word : words(text)) out.emplace_back(word);
    return out;
}

// The last word carries the blanks that fill the field.
std::vector<std::string> cellList(const std::string& text) {
    std::vector<std::string> out = common::GETSTRWORDSDELIMITER(text, ',');
    // back() needs at least one element, so an empty list is left alone.
    if (!out.empty()) out.back() = common::trimSpaces(out.back());
    return out;
}

// An entry without "=" matches by its number too but gives an empty column, which a caller can't
// tell from a number that isn't in the list.
std::string columnOf(const std::vector<KXREPORTFIELD>& list, long field) {
    for (const auto& f : list)
        if (f._XIFIELD == field) return f._XCCOL;
    return {};
}

// The field is looked up first, so a table that lacks it gives empty text (number() gives 0) and
// the definition still loads.
std::string text(const dbf::Table& t, const char* field) {
    return t.fieldPos(field) > 0 ? t.getString(field) : std::string();
}

double number(const dbf::Table& t, const char* field) { return t.fieldPos(field) > 0 ? t.getNumber(field) : 0; }

// A translated name goes through _T in each edition, any other only in the English one.
struct DefaultWorkbook {
    int id;
    const char* name;
    bool translated;
};

// The default workbook of each report id that has one. The names keep their
// ".xls" here; the writers decide the file type they produce.
constexpr DefaultWorkbook kWorkbooks[] = {
    {1, "Aufmass_bl.xls", false},
    {2, "Aufmass_oz.xls", true},
    {3, "Aufmass_ob.xls", true},
    {4, "AufmassZ_i.xls", false},
    {5, "AufmassZ_e.xls", false},
    {6, "AnlageR.xls", true},
    {7, "AufmassZE_i.xls", false},
    {8, "AufmassZE_e.xls", false},
    {9, "LV.xls", false},
    {10, "AuftragsLV.xls", false},
    {11, "Rechnung.xls", false},
    {12, "Soll_Ist_einzeln.xls", false},
    {13, "Soll_Ist_gesamt.xls", false},
    {14, "Kalkulationsliste.xls", true},
    {15, "LV_Aufm.xls", true},
    {16, "Aufmass_bl_pr.xls", false},
    {20, "Zeit.xls", false},
    {21, "AP", false},
};

bool englishEdition() {
    const app::OYSETUP* setup = app::appObject();
    return setup && setup->_XLUK;
}

}  // namespace

// Without "=" eq is npos, so substr takes the whole entry as the number and the column stays
// empty: "7" gives field 7 with no column, "12= C" gives field 12 and "C".
KXREPORTFIELD::KXREPORTFIELD(const std::string& entry) {
    const std::size_t eq = entry.find('=');
    _XIFIELD = static_cast<std::int32_t>(toNumber(entry.substr(0, eq)));
    if (eq != std::string::npos) _XCCOL = common::trimSpaces(entry.substr(eq + 1));
}

KXREPORT::KXREPORT(const dbf::Table& t) {
    _XIRID = static_cast<std::int32_t>(number(t, "RID"));
    _XIRGROUP = static_cast<std::int32_t>(number(t, "RGROUP"));
    _XCRDESCR = common::trimSpaces(text(t, "RDESCR"));
    _XCFNAME = common::trimSpaces(text(t, "FNAME"));
    for (const auto& word : words(text(t, "GTYPES"))) _XAGTYPES.push_back(toNumber(word));
    _XISTARTROW = static_cast<std::int32_t>(number(t, "STARTROW"));
    _XAFIELDS = columnMap(text(t, "COLS"));
    _XASFIELDS = columnMap(text(t, "SCOLS"));
    _XANFIELDS = columnMap(text(t, "NCOLS"));
    // Only "-1" switches this off; an empty or absent AUTOFORM leaves it on.
    _XLAUTOFORM = common::trimSpaces(text(t, "AUTOFORM")) != "-1";
    _XACURFIELDS = cellList(text(t, "CURFIELDS"));
    _XACURFIELDSS = cellList(text(t, "CURFIELDSS"));
    _XACURFIELDSN = cellList(text(t, "CURFIELDSN"));
    _XSIPAGESKIP = static_cast<std::int16_t>(number(t, "PAGESKIP"));
}

std::string KXREPORT::GETCOL(long field) const { return columnOf(_XAFIELDS, field); }
std::string KXREPORT::GETSCOL(long field) const { return columnOf(_XASFIELDS, field); }
std::string KXREPORT::GETNCOL(long field) const { return columnOf(_XANFIELDS, field); }

// A definition with an empty type list is offered for no group type.
bool KXREPORT::offeredFor(long groupType) const {
    for (long t : _XAGTYPES)
        if (t == groupType) return true;
    return false;
}

std::vector<KXREPORTTAB> KXREPORT::TABS() const {
    switch (_XIRID) {
    case 4:
    case 5:
    case 7:
    case 8:
        // This caption is shown as it stands in the German edition; an
        // English edition shows no German page.
        return {{"AUFMZ", englishEdition() ? app::_T("Aufmaß-Zusammenstellung") : "Aufmaß-Zusammenstellung", nullptr}};
    case 6: return {{"ANLR", app::_T("Kostenermittlung"), nullptr}};
    case 15: return {{"LVAUFM", app::_T("Soll/Ist"), nullptr}};
    default: return {};
    }
}

std::string KXREPORT::XLSFILENAME() const {
    // An English edition names every workbook in English: its users hand them
    // on, and a German name among them reads as a fault.
    const bool english = englishEdition();
    for (const auto& w : kWorkbooks) {
        if (w.id != _XIRID) continue;
        // The || binds before the ?:, so either condition picks the translation. Id 2 is
        // translated in both editions; id 9 stays "LV.xls" in the German one and becomes
        // "12__LV.xls" for revision 12.
        return KXDBNAME(common::currentRevisionNumber(),
                        w.translated || english ? app::_T(w.name) : std::string(w.name));
    }
    return {};
}

KXREPORTS::KXREPORTS(const std::string& tablePath) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(tablePath, "", true, db)) {
        // The constructor reports failure only here; an empty _AREPORTS alone may also come from a
        // table without records.
        _XSIRC = -1;
        return;
    }
    // Every record is a definition, a deleted one too.
    for (db->goTop(); !db->eof(); db->skip(1)) _AREPORTS.push_back(std::make_shared<KXREPORT>(*db));
}

void KXREPORTS::REPS2LISTBOX(long group, long groupType, gui::ComboBox& list) const {
    list.clear();
    for (std::size_t i = 0; i < _AREPORTS.size(); ++i) {
        const auto& r = *_AREPORTS[i];
        // The value is the place in _AREPORTS, not in the list box: if definitions 0, 3 and 5
        // match, the three items carry "0", "3" and "5".
        if (r._XIRGROUP == group && r.offeredFor(groupType)) list.addItem(r._XCRDESCR, std::to_string(i));
    }
    if (list.itemCount() > 0) list.setCurrentItemNo(1);
}

KXREPORTPTR KXREPORTS::fromListValue(const std::string& value) const {
    if (value.empty()) return nullptr;
    char* end = nullptr;
    const unsigned long i = std::strtoul(value.c_str(), &end, 10);
    // Text after the digits, as in "3x", is refused by the end check. "-1" wraps to a huge
    // unsigned number and fails the bounds check.
    if (*end != '\0' || i >= _AREPORTS.size()) return nullptr;
    return _AREPORTS[i];
}

// KXReportField describes a table field here; KXREPORTFIELD, which differs only in case, is a
// column assignment. The static list is built on the first call, so the returned reference stays
// valid.
const std::vector<KXReportField>& tenderReportTableLayout() {
    static const std::vector<KXReportField> layout = {
        {"RID", 'N', 6, 0},         {"RGROUP", 'N', 6, 0},   {"RDESCR", 'C', 80, 0},    {"FNAME", 'C', 80, 0},
        {"GTYPES", 'C', 40, 0},     {"STARTROW", 'N', 6, 0}, {"COLS", 'C', 254, 0},     {"SCOLS", 'C', 254, 0},
        {"NCOLS", 'C', 254, 0},     {"AUTOFORM", 'C', 3, 0}, {"CURFIELDS", 'C', 80, 0}, {"CURFIELDSS", 'C', 80, 0},
        {"CURFIELDSN", 'C', 80, 0}, {"POSSKIP", 'N', 3, 0},  {"PAGESKIP", 'N', 3, 0},
    };
    return layout;
}

}  // namespace tamo::tender::reports
