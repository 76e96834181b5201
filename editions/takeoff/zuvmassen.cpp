/*
 * Totals the objects in the CAD transfer files of a project's drawings into a result table, adds
 * texts from the IGL table and collects what cannot be resolved as errors. The constructor creates
 * both tables empty, reads the drawing list and loads the symbol names; a failure there shows as
 * _XSIRC -1. GETCADDATA then loads one text file per drawing, normalises the records in a first
 * pass and adds up equal ones in an indexed second pass. TAGDWGS replaces the drawing list with a
 * fresh one, so GETDWGS has to run again before the list is used.
 */
#include "editions/takeoff/zuvmassen.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "drawings/registers/zl.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"

namespace tamo::editions {

namespace {

namespace sfs = std::filesystem;

// The work table; its field order is also the column layout of the CAD
// transfer file.
dbf::Structure zuvWorkStructure() {
    // All fields are text, as in the transfer file; LAENGE is turned into a number only when a
    // group is added up.
    return {{"BLOCK", 'C', 14, 0},  {"ID", 'C', 8, 0},      {"CODIERUNG", 'C', 11, 0}, {"LAENGE", 'C', 10, 0},
            {"BREITE", 'C', 10, 0}, {"WERT1", 'C', 10, 0},  {"WERT2", 'C', 10, 0},     {"WERT3", 'C', 10, 0},
            {"STRKRNR", 'C', 3, 0}, {"RAUMNR", 'C', 30, 0}, {"BEZ_VERT", 'C', 30, 0},  {"MONTAGE", 'C', 30, 0},
            {"EINHEIT", 'C', 4, 0}};
}

// MENGE is text because the quantity is stored with the program's decimal separator.
dbf::Structure zuvResultStructure() {
    return {{"SORTKEY", 'C', 14, 0},  {"BLOCK", 'C', 14, 0}, {"ID", 'C', 8, 0},      {"CODIERUNG", 'C', 11, 0},
            {"BREITE", 'C', 10, 0},   {"MENGE", 'C', 20, 0}, {"EINHEIT", 'C', 4, 0}, {"KURZTEXT", 'C', 40, 0},
            {"FABRIKAT", 'C', 40, 0}, {"TYP", 'C', 40, 0}};
}

// The width of the SORTKEY field; BUILDSORTKEY can give more, so the key is cut to this before it
// is written.
constexpr std::size_t kZuvSortKeyWidth = 14;
// Pixels per character of the list columns.
constexpr int kZuvCharWidth = 6;
// The width of KURZTEXT, FABRIKAT and TYP in the result table.
constexpr std::size_t kZuvIglTextWidth = 40;

// Characters from..from+len-1 (1-based) of an IGL record; the record is
// counted in the table's single-byte columns, so a character outside ASCII
// before them does not shift them.
std::string zuvIglColumns(app::OXDBSERVER& igl, std::size_t from, std::size_t len = std::string::npos) {
    const std::string bytes = cp::fromUtf8(igl.getString(1), cp::CodePage::CP1252);
    // A record shorter than the wanted column gives an empty text; substr would throw for a start
    // beyond the end.
    if (from - 1 >= bytes.size()) return {};
    return cp::toUtf8(bytes.substr(from - 1, len), cp::CodePage::CP1252);
}

// A text from column 31 on: trimmed on the right, at most the width of the
// result field.
std::string zuvIglText(app::OXDBSERVER& igl) { return common::rtrimSpaces(zuvIglColumns(igl, 31, kZuvIglTextWidth)); }

// The value of the leading digits; 0 without.
long long zuvLeadingNumber(const std::string& text) {
    long long value = 0;
    // Stops after 18 digits, which still fit a long long. "60A" gives 60.
    for (std::size_t i = 0; i < text.size() && i < 18 && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// An index the take-off could not build: named with the reason (a full
// disk), not taken for a table that could not be opened.
std::string notCreated(const std::string& index) {
    return app::withFailureReason(app::_T("Kann Datei ", "MBOX") + index + app::_T(" nicht erzeugen.", "MBOX"));
}

}  // namespace

// ---- symbol names

ZUVSYMBOLNAMES::ZUVSYMBOLNAMES(std::string projectFolder, std::string menuFile)
    : folder_(std::move(projectFolder)), menuFile_(std::move(menuFile)) {
    if (!GETDATA()) _XSIRC = -1;
}

// Loads the menu file line by line into a scratch table and collects the symbol names. Nothing
// counts before the first line containing "***ICON"; from there on the scan runs to the end of the
// table. A line with "[SAL60,Rinne]" gives the key "SAL60" and the name "Rinne".
bool ZUVSYMBOLNAMES::GETDATA() {
    names_.clear();
    const std::string scratch = folder_ + "/ZUVSYM.TMP";
    if (!data::CREATEDBF(scratch, {{"FELD", 'C', 80, 0}})) return false;
    app::OXDBSERVERPTR table;
    if (!app::OOPEN_DBF(scratch, "", false, table)) return false;
    // A missing menu file leaves the table empty: no names.
    (void)data::APPENDSIMPLESDF(*table, menuFile_);
    bool inIcons = false;
    for (table->goTop(); !table->eof(); table->skip()) {
        const std::string line = table->getString(1);
        if (!inIcons) inIcons = common::upperAscii(line).find("***ICON") != std::string::npos;
        if (!inIcons) continue;
        const auto open = line.find('[');
        const auto comma = line.find(',');
        const auto close = line.find(']');
        // A record whose comma stands before its "[" or whose "]" stands
        // before its comma names nothing.
        if (open == std::string::npos || comma == std::string::npos || close == std::string::npos) continue;
        if (comma < open || close < comma) continue;
        // The key is stored in upper case because GETNAME compares in upper case; the display text
        // keeps its spelling.
        names_.emplace_back(common::upperAscii(line.substr(open + 1, comma - open - 1)),
                            line.substr(comma + 1, close - comma - 1));
    }
    app::CLOSEDB(table.get());
    return true;
}

// The first entry wins when a name occurs twice. An unknown block is answered exactly as passed
// in, so callers that want it trimmed trim it first.
std::string ZUVSYMBOLNAMES::GETNAME(const std::string& block) const {
    const std::string key = common::upperAscii(common::trimSpaces(block));
    for (const auto& [name, display] : names_)
        if (name == key) return display;
    return block;
}

// ---- engine

ZUVMASSEN::ZUVMASSEN(std::string menuFile) : folder_(app::currentProjectDirectory()) {
    // The register is made before any drawing list because each list is given its raw pointer.
    zl_ = takeoffLinks().makeZl(folder_);
    dwgs_ = drawings::OXDWGS(zl_.get());
    // A failure is only noted; the drawing list and the names are still set up, so names_ exists
    // for the later calls.
    if (!CHECKDBS()) _XSIRC = -1;
    GETDWGS();
    if (menuFile.empty() && app::appObject()) menuFile = app::appObject()->CMNUNAME() + ".MNU";
    names_ = std::make_unique<ZUVSYMBOLNAMES>(folder_, menuFile);
    if (names_->_XSIRC == -1) _XSIRC = -1;
}

ZUVMASSEN::~ZUVMASSEN() { DESTROY(); }

// Replaces both tables with empty ones. All existing tables are tested before the first file is
// removed, so a table in use leaves everything as it was.
bool ZUVMASSEN::CHECKDBS() {
    // Held exclusively before they are replaced: the files of a table that
    // another workstation has open would otherwise be deleted under it.
    for (const auto& table : {workTable(), resultTable()}) {
        std::error_code ec;
        if (!sfs::exists(table, ec)) continue;
        app::OXDBSERVERPTR held;
        if (!app::OOPEN_DBF(table, "", false, held)) {
            _XCERRMSG = "Kann Datei " + table + " nicht öffnen.";
            return false;
        }
    }
    std::error_code ec;
    // The indexes belong to the old tables and go with them; a missing index file is no error, so
    // the error code is not looked at.
    sfs::remove(folder_ + "/OXZUVM.NTX", ec);
    sfs::remove(folder_ + "/OXZUVMK.NTX", ec);
    if (!data::CREATEDBF(workTable(), zuvWorkStructure())) {
        _XCERRMSG = "Kann Datei " + workTable() + " nicht öffnen.";
        return false;
    }
    if (!data::CREATEDBF(resultTable(), zuvResultStructure())) {
        _XCERRMSG = "Kann Datei " + resultTable() + " nicht öffnen.";
        return false;
    }
    return true;
}

// Starts from a fresh list so that entries of an earlier call do not remain.
bool ZUVMASSEN::GETDWGS() {
    dwgs_ = drawings::OXDWGS(zl_.get());
    return dwgs_.READFROMDB({"IN"}, true, folder_);
}

// Drawings are matched by upper-case name without folder and extension: "/p/plan1.dwg" becomes
// "PLAN1". The marking goes through a list of its own.
bool ZUVMASSEN::TAGDWGS(const std::vector<std::string>& files, bool clear, bool clearOthers) {
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const auto& file : files) names.push_back(common::upperAscii(sfs::path(file).stem().string()));
    drawings::OXDWGS marks(zl_.get());
    const bool marked = marks.TAGMAT(names, clear, clearOthers);
    dwgs_ = drawings::OXDWGS(zl_.get());
    return marked;
}

void ZUVMASSEN::SETUPLV(gui::ListView& lv, bool internal) const {
    lv.deleteAll();
    while (lv.columnCount() > 0) lv.removeColumn(lv.column(1).name);
    struct Column {
        const char* name;
        const char* caption;
        int chars;
    };
    // Character counts become pixels through kZuvCharWidth: 25 characters give 150. The names are
    // the keys under which DWGS2LV files its texts.
    const Column columns[] = {{"ZL_DATA", "", 0},
                              {"ZL_DWG", "Datei", 25},
                              {"ZL_ZNR", internal ? "Z.-Nr. intern" : "Z.-Nr. extern", 15},
                              {"ZL_TITEL", "Titel", 25},
                              {"ZL_INDEX", "Index", 6},
                              {"ZL_INDDAT", "Datum", 6},
                              {"ZL_STATUS", "Status", 6}};
    for (const auto& c : columns) app::addListColumn(lv, {c.name, c.caption, c.chars * kZuvCharWidth, 0});
    // No icons: the empty list of 1 x 16 only sets the row height.
    gui::setIconRowHeight(lv);
}

// The flag picks the sort order and the number, index, date and status shown. It should match the
// one given to SETUPLV, which sets the caption of the number column.
void ZUVMASSEN::DWGS2LV(gui::ListView& lv, bool internal, int itemNo) {
    if (internal)
        dwgs_.SORTONZNR();
    else
        dwgs_.SORTONKNR();
    lv.deleteAll();
    for (const auto& d : dwgs_.ADWGS()) {
        gui::ListViewItem item;
        // The drawing itself travels with the row, so a selected row leads back to its drawing.
        item.values["ZL_DWG"] = d;
        item.texts["ZL_DWG"] = d->_XCPHYSICALNAME;
        item.texts["ZL_ZNR"] = internal ? (zl_ ? drawings::ZL::BUILDHDL(d->_XCZNR) : d->_XCZNR) : d->_XCKNR;
        item.texts["ZL_TITEL"] = d->_XCDESCR;
        item.texts["ZL_INDEX"] = internal ? d->_XCZNRINDEX : d->_XCKNRINDEX;
        item.texts["ZL_INDDAT"] = internal ? d->_XCZNRINDEXDAT : d->_XCKNRINDEXDAT;
        item.texts["ZL_STATUS"] = internal ? d->_XCZNRSTATUS : d->_XCKNRSTATUS;
        lv.addItem(item);
    }
    lv.deselectAll();
    // Row numbers count from 1 and smaller ones mean the first row. A number beyond the end, which
    // includes any number on an empty list, leaves nothing selected.
    if (itemNo < 1) itemNo = 1;
    if (itemNo > lv.itemCount()) return;
    lv.setCurrentItemNo(itemNo);
    lv.setFocusedItem(itemNo);
    lv.ensureVisible(itemNo);
}

void ZUVMASSEN::DESTROY() {
    if (zl_) zl_->DESTROY();
}

// Answers false so that a step can set code and message and leave in one statement.
bool ZUVMASSEN::fail(const std::string& message) {
    _XSIRC = -1;
    _XCERRMSG = message;
    return false;
}

// Pads the number after the three-letter head so that sizes sort by value as text: "SAV60" gives
// "SAV060", which stands before "SAV100". A part after "+" follows unpadded, "SAL60+5" giving
// "SAL0605", and a last character that is no digit is added at the end: "SAV60A" gives "SAV060A".
std::string ZUVMASSEN::BUILDSORTKEY(const std::string& block) {
    const std::string name = common::trimSpaces(block);
    std::string suffix;
    if (!name.empty() && !std::isdigit(static_cast<unsigned char>(name.back()))) suffix = name.substr(name.size() - 1);
    std::string key = name.substr(0, 3);
    const std::string rest = name.size() > 3 ? name.substr(3) : std::string();
    const auto plus = rest.find('+');
    if (plus != std::string::npos)
        key += common::LEAD0(zuvLeadingNumber(rest.substr(0, plus)), 3) + rest.substr(plus + 1);
    else
        key += common::LEAD0(zuvLeadingNumber(rest), 3);
    // The suffix is appended even when the part after the "+" already ends with it.
    return key + suffix;
}

// Leaves the table on the matching record, from which GETCADDATA reads the texts that follow. The
// search starts at the top each time, so the earlier position does not matter.
bool ZUVMASSEN::SEEKMATINIGL(app::OXDBSERVER& igl, const std::string& block, const std::string& coding) {
    const std::string b = common::trimSpaces(block);
    const std::string c = common::trimSpaces(coding);
    for (igl.goTop(); !igl.eof(); igl.skip()) {
        if (igl.deleted()) continue;
        if (common::trimSpaces(zuvIglColumns(igl, 31, 10)) == b && common::trimSpaces(zuvIglColumns(igl, 41, 12)) == c)
            return true;
    }
    return false;
}

// Can be run again: status, errors and both tables are reset at the start. Every failure leaves
// through fail, with false and a message in _XCERRMSG.
bool ZUVMASSEN::GETCADDATA() {
    _XSIRC = 0;
    _XCERRMSG.clear();
    // 1. The IGL table, when the settings name one that exists.
    app::OXDBSERVERPTR igl;
    const auto settings = takeoffLinks().makeZuvSettings(folder_);
    // A missing IGL table is no failure: igl stays null and every group of the second pass ends up
    // in the error list.
    const std::string iglTable = settings->CIGLFILEDBF();
    std::error_code ec;
    if (!iglTable.empty() && sfs::exists(iglTable, ec) && !app::OOPEN_DBF(iglTable, "", true, igl))
        return fail("Kann IGL-Datei " + iglTable + " nicht öffnen.");

    // 2.-3. Both tables held exclusively and emptied.
    app::OXDBSERVERPTR work;
    app::OXDBSERVERPTR result;
    if (!app::OOPEN_DBF(workTable(), "", false, work)) return fail("Kann Datei " + workTable() + " nicht öffnen.");
    if (!app::OOPEN_DBF(resultTable(), "", false, result))
        return fail("Kann Datei " + resultTable() + " nicht öffnen.");
    work->closeIndexes();
    result->closeIndexes();
    if (!work->zap() || !result->zap()) return fail("Kann Datei " + workTable() + " nicht öffnen.");

    // 4. The transfer files, read as Windows text like the CAD side's other exchange files.
    for (const auto& dwg : dwgs_.ADWGS()) {
        const std::string file = dwg->_XCFULLNAMEWITHOUTEXTENSION + ".TXT";
        // One missing file ends the whole run, and the work table is emptied again so that no
        // partial load remains.
        if (!sfs::is_regular_file(file, ec)) {
            (void)work->zap();
            return fail("CAD-Übergabedatei " + file + " nicht gefunden.");
        }
        if (!data::APPENDSIMPLESDF(*work, file, cp::CodePage::CP1252, data::SdfLayout::FixedWidth))
            return fail("Kann Datei " + file + " nicht öffnen.");
    }

    // 5.-6. First pass: inactive and uncoded objects out, units and route elements.
    _XOERRORS = ZUVMASSENERRORS();
    // Collects the success of all writes; once it is false, the && chains skip further writes and
    // the failure is reported after the loop.
    bool written = true;
    for (work->goTop(); !work->eof(); work->skip()) {
        if (work->deleted()) continue;
        // Inactive objects are dropped without an error entry, uncoded ones below with one entry
        // each.
        if (common::trimSpaces(work->getString("WERT2")) == "INAKTIV") {
            written = written && work->deleteRecord();
            continue;
        }
        const std::string block = work->getString("BLOCK");
        const std::string coding = work->getString("CODIERUNG");
        if (common::trimSpaces(coding).empty()) {
            // Error entries carry block and coding trimmed, as they are shown.
            _XOERRORS.ADDERROR({names_->GETNAME(common::trimSpaces(block)), common::trimSpaces(block), "", 1,
                                "Keine Kodierung", BUILDSORTKEY(block)});
            written = written && work->deleteRecord();
            continue;
        }
        std::string newBlock = block;
        // The transfer files use "_" where the other code expects "+": "SAL60_5" becomes
        // "SAL60+5", so BUILDSORTKEY finds its separator.
        if (newBlock.rfind("SAL", 0) == 0) std::replace(newBlock.begin(), newBlock.end(), '_', '+');
        if (newBlock.rfind("TR_", 0) != 0) {
            written = written && work->FIELDPUT("BLOCK", Value(newBlock)) && work->FIELDPUT("EINHEIT", Value("St"));
        } else {
            // Route elements are measured in metres and carry their kind in ID, which moves to
            // BLOCK; "PRITSCHE" is mapped to "SAV60". ID has to be read before it is overwritten
            // with "SAV".
            const std::string id = common::trimSpaces(work->getString("ID"));
            newBlock = id == "PRITSCHE" ? "SAV60" : work->getString("ID");
            written = written && work->FIELDPUT("BLOCK", Value(newBlock)) && work->FIELDPUT("ID", Value("SAV")) &&
                      work->FIELDPUT("EINHEIT", Value("m"));
        }
        written = written && work->commit();
    }
    if (!written) return fail("Kann Datei " + workTable() + " nicht öffnen.");

    // 7.-8. Second pass, one group of equal block, kind, width and coding at a time.
    if (!work->createIndex(folder_ + "/OXZUVM.NTX", "BLOCK + ID + BREITE + CODIERUNG"))
        return fail(notCreated(folder_ + "/OXZUVM.NTX"));
    // The index is built only after the first pass because that pass rewrites BLOCK and ID, two of
    // its key fields. In its order equal groups stand together, which the inner loop below relies
    // on.
    work->goTop();
    auto skipDeleted = [&] {
        while (!work->eof() && work->deleted()) work->skip();
    };
    skipDeleted();
    while (!work->eof()) {
        // Taken untrimmed, as the index key uses them, and compared the same way to find the end
        // of the group.
        const std::string block = work->getString("BLOCK");
        const std::string id = work->getString("ID");
        const std::string width = work->getString("BREITE");
        const std::string coding = work->getString("CODIERUNG");
        const std::string descr = names_->GETNAME(common::trimSpaces(block));
        std::string unit;
        double quantity = 0;
        long count = 0;
        while (!work->eof() && work->getString("BLOCK") == block && work->getString("ID") == id &&
               work->getString("BREITE") == width && work->getString("CODIERUNG") == coding) {
            unit = common::trimSpaces(work->getString("EINHEIT"));
            // Metres add their length, everything else counts one per record: lengths of 2.50 and
            // 1.25 give 3.75, while two pieces give 2. The record count is kept separately for the
            // error entry.
            quantity += unit == "m" ? num::val(work->getString("LAENGE")) : 1.0;
            ++count;
            work->skip();
            skipDeleted();
        }
        const std::string sortKey = BUILDSORTKEY(block);
        if (igl && SEEKMATINIGL(*igl, block, coding)) {
            // The entry spans several records. The short text stands in the one after the match;
            // the search for the manufacturer record begins four after the match, so the table
            // first returns to it. The type stands directly after the manufacturer.
            const std::uint32_t head = igl->recNo();
            std::string shortText, maker, type;
            if (igl->skip() && !igl->eof()) shortText = zuvIglText(*igl);
            // An entry without a manufacturer record before the table's end
            // gets neither manufacturer nor type.
            igl->goTo(head);
            igl->skip(4);
            while (!igl->eof() && zuvIglColumns(*igl, 16, 2) != "81") igl->skip();
            if (!igl->eof()) {
                maker = zuvIglText(*igl);
                if (igl->skip() && !igl->eof()) type = zuvIglText(*igl);
            }
            // The width of 12 pads with blanks, which are trimmed off; 3.75 is stored as "3,75"
            // where the separator is a comma.
            std::string mengeText = common::trimSpaces(num::str(common::OYROUND(quantity, 2), 12, 2));
            std::replace(mengeText.begin(), mengeText.end(), '.', num::decimalSeparator());
            // The record is appended first because the FIELDPUT calls fill the current record.
            written = written && result->appendBlank() &&
                      result->FIELDPUT("SORTKEY", Value(sortKey.substr(0, kZuvSortKeyWidth))) &&
                      result->FIELDPUT("BLOCK", Value(block)) && result->FIELDPUT("ID", Value(id)) &&
                      result->FIELDPUT("CODIERUNG", Value(coding)) && result->FIELDPUT("BREITE", Value(width)) &&
                      result->FIELDPUT("MENGE", Value(mengeText)) && result->FIELDPUT("EINHEIT", Value(unit)) &&
                      result->FIELDPUT("KURZTEXT", Value(common::rtrimSpaces(shortText))) &&
                      result->FIELDPUT("FABRIKAT", Value(common::rtrimSpaces(maker))) &&
                      result->FIELDPUT("TYP", Value(common::rtrimSpaces(type))) && result->commit();
        } else {
            // Such a group gets no result record, only this entry with the number of objects.
            _XOERRORS.ADDERROR(
                {descr, common::trimSpaces(block), common::trimSpaces(coding), count, "Keine IGL-Daten", sortKey});
        }
    }
    if (!written) return fail("Kann Datei " + resultTable() + " nicht öffnen.");

    // 9.-10.
    _XOERRORS.SORT();
    // Built after the last record is written; it orders the results by padded size and then by
    // coding.
    if (!result->createIndex(folder_ + "/OXZUVMK.NTX", "SORTKEY + CODIERUNG"))
        return fail(notCreated(folder_ + "/OXZUVMK.NTX"));
    // Both tables were held exclusively, so they are closed here for whoever opens the result
    // next.
    app::CLOSEDB(work.get());
    app::CLOSEDB(result.get());
    if (igl) app::CLOSEDB(igl.get());
    return true;
}

}  // namespace tamo::editions
