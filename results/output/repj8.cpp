// The J8 customer lists of the room book: one row or record per drawing
// object with the room item it lies in, grouped by its zone items; and the
// AFC list of the distinct combinations of service, item text and AFC codes.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "common/date.h"
#include "common/fileutil.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/oxreportfields.h"
#include "drawings/oxdwgs.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "results/output/j8roombook.h"
#include "results/output/oxreportsdialog.h"
#include "results/output/reportwriters.h"
#include "results/oxkltables.h"

namespace tamo::results {

namespace {

using objects::OXI;

// The first characters of a text, padded with blanks or cut to the width.
std::string j8Fit(const std::string& text, std::size_t width) {
    // Width counts characters, not bytes, so umlauts do not shift the padding: "Tür" with width 5
    // becomes "Tür" plus two blanks. The fixed length lets the AFC list join such parts into a key
    // that lines up with its index.
    std::string out = cp::utf8Left(text, width);
    const std::size_t length = cp::utf8Length(out);
    if (length < width) out.append(width - length, ' ');
    return out;
}

// The building level: the first two characters of the room item's
// description as stored, nothing for "<NONE>".
std::string j8Level(const std::string& descr) {
    if (common::upperAscii(common::trimSpaces(descr)) == "<NONE>") return {};
    return cp::utf8Left(descr, 2);
}

// The description of the zone item of that OZ, empty when there is none.
std::string j8ZoneText(const classification::OYOBS* tree, const std::string& oz) {
    if (!tree) return {};
    // Stored zone numbers come padded from the table, so the OZ is trimmed for the lookup and the
    // description for the output. A missing tree and an unknown zone both end as empty text, and
    // the caller needs no check of its own.
    const auto item = tree->SEEKOB(common::trimSpaces(oz));
    return item ? common::trimSpaces(item->_XCDESCR) : std::string();
}

// The symbol's user codes 1 to 3; "000" each for a symbol the library lacks.
struct J8UserCodes {
    std::string user1 = "000", user2 = "000", user3 = "000";
};

// A null library is allowed and gives the same "000" codes as an unknown symbol, so the lists can
// be written without a symbol library. The three codes are replaced together or not at all.
J8UserCodes j8UserCodes(objects::SymbolLibrary* library, const std::string& symbolOz) {
    J8UserCodes codes;
    if (library)
        if (auto symbol = library->GETSYM(symbolOz)) codes = {symbol->_XCUSER1, symbol->_XCUSER2, symbol->_XCUSER3};
    return codes;
}

// Null when there is no document manager; j8UserCodes accepts that. The pointer belongs to the
// document manager and must not be deleted here.
objects::SymbolLibrary* j8Library() {
    objects::OXIDOCMANAGER* dm = objects::docManager();
    return dm ? dm->GETSLOBJECT() : nullptr;
}

// May be null like the library; j8ZoneText then returns empty texts.
classification::OYOBS* j8BuildingTree() {
    objects::OXIDOCMANAGER* dm = objects::docManager();
    return dm ? dm->GETESOBS(true) : nullptr;
}

// Loaded once per list and then searched in memory for each object, instead of reading the
// database for each row.
drawings::OXDWGS j8InDrawings() {
    drawings::OXDWGS drawings;
    (void)drawings.READFROMDB({"IN"});
    return drawings;
}

// The physical name of the drawing of that logical name; none when the
// project has no such drawing of kind "IN".
std::optional<std::string> j8DrawingFile(const drawings::OXDWGS& drawings, const std::string& logical) {
    // The logical name comes from a fixed-width table field, so its padding has to go before the
    // search.
    const auto dwg = drawings.SEEKDWGLOGICAL(common::trimSpaces(logical));
    if (!dwg) return std::nullopt;
    return dwg->_XCPHYSICALNAME;
}

// An empty column means that the report has no place for this field, so callers can offer each
// value without asking first. "@" is the spreadsheet format for text; it keeps codes such as "007"
// from turning into the number 7.
void j8Cell(app::OXXL& xl, const std::string& column, long row, const std::string& text) {
    if (column.empty()) return;
    app::OXXLCELL cell(text, "@", false, false);
    (void)xl.CELL(column, row, cell);
}

// Opens the workbook for the report from the file in the software folder, with the target name in
// the project folder. The caller owns the result and has to end it with DESTROY, whose return
// value tells whether the workbook was written. On an open error DESTROY is already done here and
// the result is null.
std::unique_ptr<app::OXXL> j8OpenWorkbook(const data::OXREPORT& report) {
    const app::OYSETUP* setup = app::appObject();
    auto xl = std::make_unique<app::OXXL>(fs::join(setup ? setup->CSOFT2() : std::string(), report._XCFNAME).string(),
                                          app::projectFile(report.XLSFILENAME()), fs::exchangeFolder().string());
    if (xl->_XSIRC != 0) {
        (void)xl->DESTROY();
        return nullptr;
    }
    return xl;
}

// A new table in the OEM character set of the old lists.
bool j8CreateOemTable(const std::string& table, const dbf::Structure& structure) {
    // The character set is a global switch of the dbf layer. It is put back whether or not the
    // creation worked, otherwise tables created later would silently use the OEM set too.
    const bool ansi = dbf::ansi();
    dbf::setAnsi(false);
    const bool created = data::CREATEDBF(table, structure);
    dbf::setAnsi(ansi);
    return created;
}

// The widths are more than storage: j8NotFitting measures identifiers against them, so a changed
// width also changes which records are refused.
const dbf::Structure& j8UnitLayout() {
    static const dbf::Structure s = {{"UNITCODE", 'C', 40, 0}, {"UNITNAME", 'C', 40, 0},  {"PRODUCT", 'C', 60, 0},
                                     {"PCODE", 'C', 40, 0},    {"ASSETREF", 'C', 20, 0},  {"BLEVEL", 'C', 6, 0},
                                     {"ZPANEL", 'C', 20, 0},   {"ZLOOP", 'C', 20, 0},     {"ZEVAC", 'C', 20, 0},
                                     {"DEVICENO", 'C', 20, 0}, {"CADHANDLE", 'C', 10, 0}, {"CADDWG", 'C', 8, 0}};
    return s;
}

// CADDWGL holds the logical and CADDWGP the physical drawing name. The names must match those that
// j8Table puts, as values are assigned by field name.
const dbf::Structure& j8AssetLayout() {
    static const dbf::Structure s = {{"SERVICE", 'C', 30, 0}, {"UNITCODE", 'C', 40, 0}, {"UNITNAME", 'C', 40, 0},
                                     {"ITEM", 'C', 80, 0},    {"ASSETREF", 'C', 20, 0}, {"BLEVEL", 'C', 6, 0},
                                     {"CADDWGL", 'C', 8, 0},  {"CADDWGP", 'C', 35, 0},  {"CADHANDLE", 'C', 10, 0}};
    return s;
}

// The widths of SERVICE, ITEM and AFC1 to AFC3 are repeated as 30, 60 and 10 where writeJ8AfcList
// builds its search key. Change both together, or the search no longer finds existing
// combinations.
const dbf::Structure& j8AfcLayout() {
    static const dbf::Structure s = {{"SERVICE", 'C', 30, 0}, {"ITEM", 'C', 60, 0},    {"AFC1", 'C', 10, 0},
                                     {"AFC2", 'C', 10, 0},    {"AFC3", 'C', 10, 0},    {"AFC1LIB", 'C', 10, 0},
                                     {"AFC2LIB", 'C', 10, 0}, {"AFC3LIB", 'C', 10, 0}, {"CADHANDLE", 'C', 10, 0}};
    return s;
}

// Joins the padded fields to 30 + 60 + 3 * 10 = 120 characters. The order also sorts the finished
// list: by service, then item, then codes. The user codes from the library are left out, so they
// never split a combination.
constexpr const char* kJ8AfcKey = "SERVICE + ITEM + AFC1 + AFC2 + AFC3";

using J8Values = std::vector<std::pair<app::FieldRef, Value>>;

// Identifiers and key parts are never cut: the first of the checked fields
// whose value is longer than its field, empty when all fit.
std::string j8NotFitting(const J8Values& values, const dbf::Structure& structure,
                         std::initializer_list<const char*> checked, std::string& value) {
    // The order of the checked names decides which field is reported when several are too long. A
    // checked name that is missing from the values or from the structure is passed over, so one
    // list of names can serve different layouts.
    for (const char* name : checked)
        for (const auto& [field, v] : values) {
            const auto* fieldName = std::get_if<std::string>(&field);
            if (!fieldName || *fieldName != name || !v.isText()) continue;
            for (const auto& def : structure) {
                if (def.name != name) continue;
                // Trailing blanks do not count, because the field is padded with blanks anyway.
                // With CADHANDLE at 10, a value of 10 characters followed by blanks fits, while
                // one of 11 characters is refused.
                if (cp::utf8Length(common::rtrimSpaces(v.text())) > static_cast<std::size_t>(def.length)) {
                    value = v.text();
                    return name;
                }
            }
        }
    return {};
}

// Shows the untouched value with its field name, so that the user can find the object. It only
// informs; leaving the record out is up to the caller.
void j8RefuseTooLong(app::WindowHandle owner, const std::string& field, const std::string& value) {
    app::MBOX(owner,
              app::_T("Der Wert ist für das Feld zu lang und wird nicht gespeichert:") + "\r\n" + field + ": " + value,
              app::_T("Fehler"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
}

// The AFC codes of property 407: exactly three ";"-separated fields count,
// each blank one as "000", any other as its number with three digits.
std::optional<std::vector<std::string>> j8AfcCodes(const std::string& text) {
    // Empty parts have to survive the split, since the position decides which code a part is.
    // "7;;12" gives "007", "000", "012"; "7;12" has only two parts and gives no codes at all,
    // which differs from three times "000".
    const auto fields = common::GETSTRWORDSDELIMITERALLOWEMPTY(text, ';');
    if (fields.size() != 3) return std::nullopt;
    std::vector<std::string> codes;
    for (const auto& f : fields)
        codes.push_back(common::isEmptyText(f) ? std::string("000")
                                               : common::LEAD0(static_cast<long long>(num::val(f)), 3));
    return codes;
}

}  // namespace

// ---- workbooks

namespace {

// Extract leaves a blank row between zones and carries no user codes. ExtractE90 adds the codes
// and the drawing file and runs without gaps. Request has the codes and the project data, but no
// room or zone texts.
enum class J8Book { Extract, ExtractE90, Request };

// Runs the room book through SAVE, OPEN, PREPARE, READ, CLOSE and RESTORE, and fills one worksheet
// row per object that READ hands over. The result is true only if reading, writing the workbook
// and restoring all succeeded.
bool j8Workbook(const data::OXREPORT& report, J8Book kind, ReportContext& context) {
    const bool request = kind == J8Book::Request, e90 = kind == J8Book::ExtractE90;
    std::string projectNo, location;
    objects::SymbolLibrary* library = nullptr;
    drawings::OXDWGS drawings;
    // Project data and lookups are the same for all rows, so they are fetched once before the
    // loop.
    if (request) {
        app::OYINIFILE settings(app::projectFile("tamoCAD.INI"));
        projectNo = settings.GETSTRINGVALUE("PROJECT", "PROJECTNO");
        location = settings.GETSTRINGVALUE("PROJECT", "LOCATION");
        library = j8Library();
        drawings = j8InDrawings();
    }
    J8ROOMBOOK book(app::handleOf(context.window));
    if (!book.SAVE() || !book.OPEN()) return false;
    classification::OYOBS* tree = j8BuildingTree();
    auto xl = j8OpenWorkbook(report);
    if (!xl) {
        book.CLOSE();
        return false;
    }
    if (!book.PREPARE(tree, true, false)) {
        book.CLOSE();
        (void)xl->DESTROY();
        (void)book.RESTORE();
        return false;
    }
    if (e90) {
        drawings = j8InDrawings();
        library = j8Library();
    }
    long row = report._XISTARTROW;
    // "-1" marks that no object has been seen yet, which keeps a blank row from appearing above
    // the first group.
    std::string previous = "-1";
    app::OXDBSERVER& db = book.db();
    const bool read = book.READ(true, false, [&](objects::OXIOBJECT& object) {
        const std::string zone1 = db.getString("OBOZ");
        // The row is moved on once more when the zone changes. With start row 5 and zones A, A, B
        // the objects land in rows 5, 6 and 8, and row 7 stays blank. This relies on READ
        // delivering objects of one zone together.
        if (!e90) {
            if (zone1 != previous && previous != "-1") ++row;
            previous = zone1;
        }
        const std::string descr = db.getString("OBDESCR1");
        const std::string logical = db.getString("CADDWG");
        if (request || e90) {
            const J8UserCodes codes = j8UserCodes(library, object.GETPROPVALUE(OXI::KPROPSYMOZ));
            // The class is the first character of user code 1 filled up with zeros: "230" gives
            // "200", and an unknown symbol stays at "000".
            j8Cell(*xl, report.GETCOL(data::field::J8Class), row, cp::utf8Left(codes.user1, 1) + "00");
            j8Cell(*xl, report.GETCOL(data::field::UserCode1), row, codes.user1);
            j8Cell(*xl, report.GETCOL(data::field::UserCode2), row, codes.user2);
            j8Cell(*xl, report.GETCOL(data::field::UserCode3), row, codes.user3);
            // With no matching drawing the cell is not written at all.
            if (const auto file = j8DrawingFile(drawings, logical))
                j8Cell(*xl, report.GETCOL(data::field::DrawingFile), row, e90 ? common::trimSpaces(*file) : *file);
        }
        if (!request) {
            j8Cell(*xl, report.GETCOL(data::field::DrawingNumber), row, common::trimSpaces(logical));
            j8Cell(*xl, report.GETCOL(data::field::RoomDescription), row, common::trimSpaces(descr));
            j8Cell(*xl, report.GETCOL(data::field::RoomDescription2), row,
                   common::trimSpaces(db.getString("OBDESCR2")));
            // The five zone columns are addressed by number, so their field numbers must follow
            // ZoneBefore without a gap, in the order of OB_Z1 to OB_Z5.
            for (int z = 1; z <= 5; ++z)
                j8Cell(*xl, report.GETCOL(data::field::ZoneBefore + z), row,
                       j8ZoneText(tree, db.getString("OB_Z" + std::to_string(z))));
            j8Cell(*xl, report.GETCOL(data::field::Version), row, common::trimSpaces(db.getString("SUBTYPE")));
        }
        j8Cell(*xl, report.GETCOL(data::field::J8Level), row, j8Level(descr));
        if (request) {
            j8Cell(*xl, report.GETCOL(data::field::J8Phase), row, "Phase 1");
            j8Cell(*xl, report.GETCOL(data::field::ProjectNumber), row, projectNo);
            j8Cell(*xl, report.GETCOL(data::field::J8Location), row, location);
            j8Cell(*xl, report.GETCOL(data::field::J8Terminal), row, "Terminal");
        }
        // Columns for object properties are set up in the report itself; the field number is used
        // directly as the property number.
        for (const auto& field : report._XAPROPFIELDS)
            j8Cell(*xl, field._XCCOL, row, object.GETPROPVALUE(static_cast<int>(field._XIFIELD)));
        // Counts the row even if no column was assigned, so afterwards row stands one below the
        // last object.
        ++row;
        return true;
    });
    // The room book is no longer needed once the rows are in place; header and layout work on the
    // workbook alone.
    book.CLOSE();
    xl->STDHEADER(context.projectName, dtoc(Date::today()));
    if (report.autoForm()) xl->AUTOFORM();
    const bool written = xl->DESTROY();
    // This is the next free row, not the last filled one: three objects in one zone from row 5
    // leave 8 here.
    context.lastRow = row;
    // Held in a variable of its own so that RESTORE runs even after a failed read or write; inside
    // the && below it could be skipped.
    const bool restored = book.RESTORE();
    return read && written && restored;
}

// ---- tables

bool j8Table(bool asset, bool allObjects, const ReportContext& context) {
    drawings::OXDWGS drawings;
    // Only the asset layout has a field for the physical drawing name, so the unit table does
    // without the drawings.
    if (asset) drawings = j8InDrawings();
    const app::WindowHandle owner = app::handleOf(context.window);
    J8ROOMBOOK book(owner);
    if (!book.SAVE() || !book.OPEN()) return false;
    classification::OYOBS* tree = j8BuildingTree();
    const std::string name = asset ? "ABROWSE" : "LBROWSE";
    const std::string table = app::projectFile(name + ".DBF");
    // The index files go together with the table, since an index left from an earlier run would
    // not match the new records. The result of the creation below is not checked; the opening that
    // follows decides whether there is a table to fill.
    for (const char* ext : {".DBF", ".IX1", ".IX2"}) (void)common::DELETE_IF_EXIST(app::projectFile(name + ext));
    (void)j8CreateOemTable(table, asset ? j8AssetLayout() : j8UnitLayout());
    app::OXDBSERVERPTR out;
    if (!app::OOPEN_DBF(table, std::string(), false, out)) {
        book.CLOSE();
        return false;
    }
    const bool prepared = book.PREPARE(tree, false, allObjects);
    app::OXDBSERVER& db = book.db();
    // READ is reached only after a successful PREPARE. The callback's result reports whether the
    // record could be stored.
    const bool written = prepared && book.READ(false, allObjects, [&](objects::OXIOBJECT& object) {
        const std::string descr = db.getString("OBDESCR1");
        const std::string logical = db.getString("CADDWG");
        J8Values values;
        // Collects the values by field name first, so that the whole record can be checked before
        // anything is written to the table.
        auto put = [&values](const char* field, const std::string& text) {
            values.emplace_back(std::string(field), Value(text));
        };
        if (asset) {
            put("SERVICE", object.GETPROPVALUE(OXI::KPROPGROUP));
            put("UNITCODE", common::trimSpaces(descr));
            put("UNITNAME", common::trimSpaces(db.getString("OBDESCR2")));
            put("ITEM", object.GETPROPVALUE(OXI::KPROPSYMTEXTSHORT));
            put("ASSETREF", object.GETPROPVALUE(OXI::KPROPADRTEXT3));
            put("BLEVEL", j8Level(descr));
            put("CADDWGL", logical);
            // An unknown drawing gives an empty field here; the record itself is kept.
            put("CADDWGP", j8DrawingFile(drawings, logical).value_or(std::string()));
            put("CADHANDLE", object.GETPROPVALUE(OXI::KPROPCADHANDLE));
        } else {
            put("UNITCODE", common::trimSpaces(descr));
            put("UNITNAME", common::trimSpaces(db.getString("OBDESCR2")));
            put("PRODUCT", object.GETPROPVALUE(OXI::KPROPSYMTEXTSHORT));
            put("PCODE", db.getString("SUBTYPE"));
            put("ASSETREF", object.GETPROPVALUE(OXI::KPROPADRTEXT3));
            put("BLEVEL", j8Level(descr));
            // Of the five zones only 1, 2 and 5 have a field in this table.
            put("ZPANEL", j8ZoneText(tree, db.getString("OB_Z1")));
            put("ZLOOP", j8ZoneText(tree, db.getString("OB_Z2")));
            put("ZEVAC", j8ZoneText(tree, db.getString("OB_Z5")));
            put("DEVICENO", object.GETPROPVALUE(OXI::KPROPCMADR4));
            put("CADHANDLE", object.GETPROPVALUE(OXI::KPROPCADHANDLE));
            put("CADDWG", logical);
        }
        // A record whose identifier does not fit is left out, not cut.
        std::string tooLong;
        // The same names serve both layouts: DEVICENO exists only for units and CADDWGP only for
        // assets, and the one that does not apply finds no value. Descriptive texts such as
        // UNITNAME are not checked.
        const std::string field = j8NotFitting(values, asset ? j8AssetLayout() : j8UnitLayout(),
                                               {"ASSETREF", "DEVICENO", "CADHANDLE", "CADDWGP"}, tooLong);
        // Returning true counts the object as handled; false would turn one overlong identifier
        // into a failure of the whole table.
        if (!field.empty()) {
            j8RefuseTooLong(owner, field, tooLong);
            return true;
        }
        return out->PUTDATA(values, true);
    });
    // The table is closed before any message appears, so it is not held open while the user reads
    // it.
    app::CLOSEDB(out.get());
    out.reset();
    // The message names the output table, so it is given only when PREPARE had succeeded and the
    // fault lies in the reading or writing after it.
    if (prepared && !written) (void)app::NOTSAVED(owner, table);
    book.CLOSE();
    // Runs after a failed write as well; the results are judged only once the room book has been
    // closed and restored.
    const bool restored = book.RESTORE();
    if (!written || !restored) return false;
    if (asset) app::MBOX(owner, "Extract completed.", "Info", gui::MB_ICONINFORMATION | gui::MB_TASKMODAL, true);
    return true;
}

}  // namespace

// Report number 41 selects the E90 form; any other number gets the plain extract with its zone
// gaps.
bool writeJ8Extract(const data::OXREPORT& report, ReportContext& context) {
    return j8Workbook(report, report._XIRID == 41 ? J8Book::ExtractE90 : J8Book::Extract, context);
}

bool writeJ8Request(const data::OXREPORT& report, ReportContext& context) {
    return j8Workbook(report, J8Book::Request, context);
}

bool writeJ8UnitTable(bool allObjects, const ReportContext& context) { return j8Table(false, allObjects, context); }

bool writeJ8AssetTable(bool allObjects, const ReportContext& context) { return j8Table(true, allObjects, context); }

// The dialog methods only supply the report context; the work is in the free functions, which can
// also be called without the dialog.
bool OXREPORTSDIALOG::REPJ8EXTRACT(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeJ8Extract(report, c); });
}

bool OXREPORTSDIALOG::REPJ8REQUEST(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeJ8Request(report, c); });
}

bool OXREPORTSDIALOG::REPJ8BROWSER(bool allObjects) {
    return withContext([&](const ReportContext& c) { return writeJ8UnitTable(allObjects, c); });
}

bool OXREPORTSDIALOG::J8ASSETTABLE(bool allObjects) {
    return withContext([&](const ReportContext& c) { return writeJ8AssetTable(allObjects, c); });
}

bool OXREPORTSDIALOG::REPJ8AFC(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeJ8AfcList(report, c); });
}

// ---- AFC list

bool writeJ8AfcList(const data::OXREPORT& report, ReportContext& context) {
    // Collects the distinct combinations in a table of its own, with the index serving as the test
    // for duplicates, and then copies that table in index order to the workbook. Table and index
    // are rebuilt on each run, so no combination from an earlier run remains.
    const std::string table = app::projectFile("OXAFC.DBF"), index = app::projectFile("OXAFC.IX1");
    (void)common::DELETE_IF_EXIST(table);
    (void)common::DELETE_IF_EXIST(index);
    if (!j8CreateOemTable(table, j8AfcLayout())) return app::NOTSAVED(app::handleOf(context.window), table);
    objects::SymbolLibrary* library = j8Library();
    app::OXDBSERVERPTR afc;
    if (!app::OOPEN_DBF(table, std::string(), false, afc)) return false;
    if (!afc->createIndex(index, kJ8AfcKey)) {
        // Without its index the list would end with no workbook and no word.
        app::CLOSEDB(afc.get());
        return app::NOTSAVED(app::handleOf(context.window), index);
    }
    app::OXDBSERVERPTR book;
    // Reads the existing room book table directly and shared, without the SAVE and PREPARE steps
    // of the other J8 lists. From here on each early exit has to close whatever tables are already
    // open.
    if (!app::OPENDBSHARED(J8ROOMBOOK::tableFile(),
                           {{J8ROOMBOOK::indexFile(1), kOxrzKey1}, {J8ROOMBOOK::indexFile(2), kOxrzKey2}}, false,
                           book)) {
        app::CLOSEDB(afc.get());
        return false;
    }
    auto xl = j8OpenWorkbook(report);
    if (!xl) {
        app::CLOSEDB(book.get());
        app::CLOSEDB(afc.get());
        return false;
    }
    // Order 0 is the plain record order. It matters because the first object of a combination
    // supplies the library codes and the CAD handle of its row.
    bool collected = true;
    (void)book->setOrder(0);
    for (book->goTop(); collected && !book->eof(); book->skip(1)) {
        // Deleted and inactive records do not count; continue still goes through skip(1), so the
        // loop moves on.
        if (book->deleted() || !book->getLogical("ACTIVE")) continue;
        objects::OXIOBJECT object;
        (void)object.READFROMOBJECTDATA(book->getMemo("DATA"));
        const std::string service = object.GETPROPVALUE(OXI::KPROPGROUP);
        const std::string item = object.GETPROPVALUE(OXI::KPROPSYMTEXT);
        const auto codes = j8AfcCodes(object.GETPROPVALUE(OXI::KPROPEXTCODE));
        // Must match the index expression character for character, hence the padding of each part
        // to its field width. Service and item take the first 90 characters.
        std::string key = j8Fit(service, 30) + j8Fit(item, 60);
        // "7;;12" adds "007", "000" and "012", each padded to 10. Without three valid parts 30
        // blanks stand in, which equals the key of a record whose AFC fields are empty, so such
        // objects are also merged by service and item.
        if (codes)
            for (const auto& code : *codes) key += j8Fit(code, 10);
        else
            key.append(30, ' ');
        const J8UserCodes lib = j8UserCodes(library, object.GETPROPVALUE(OXI::KPROPSYMOZ));
        J8Values values = {{std::string("SERVICE"), Value(service)}, {std::string("ITEM"), Value(item)}};
        // Left out when there are no codes, so the three fields stay blank and agree with the
        // blanks in the key.
        if (codes) {
            values.emplace_back(std::string("AFC1"), Value((*codes)[0]));
            values.emplace_back(std::string("AFC2"), Value((*codes)[1]));
            values.emplace_back(std::string("AFC3"), Value((*codes)[2]));
        }
        // Library codes are stored for comparison with the object's own codes, but are not part of
        // the key: a later object with the same key and other library codes adds no row.
        values.emplace_back(std::string("AFC1LIB"), Value(lib.user1));
        values.emplace_back(std::string("AFC2LIB"), Value(lib.user2));
        values.emplace_back(std::string("AFC3LIB"), Value(lib.user3));
        values.emplace_back(std::string("CADHANDLE"), Value(object.GETPROPVALUE(OXI::KPROPCADHANDLE)));
        // A cut key part would merge combinations that differ: such an
        // object is left out with the message.
        std::string tooLong;
        // Checked before the search, because j8Fit has already cut the key: an overlong item could
        // otherwise match a shorter one with the same first 60 characters and vanish without a
        // message.
        if (const std::string field = j8NotFitting(values, j8AfcLayout(),
                                                   {"SERVICE", "ITEM", "AFC1", "AFC2", "AFC3", "CADHANDLE"}, tooLong);
            !field.empty()) {
            j8RefuseTooLong(app::handleOf(context.window), field, tooLong);
            continue;
        }
        // The open index takes in each new record, so the next object with the same combination is
        // found here and skipped. Three objects with equal service, item and codes leave one
        // record.
        if (afc->seek(key)) continue;
        // A failed write ends the loop through its condition. The combinations stored until then
        // still go into the workbook, but the function returns false.
        collected = afc->PUTDATA(values, true);
    }
    app::CLOSEDB(book.get());
    if (!collected) (void)app::NOTSAVED(app::handleOf(context.window), table);
    long row = report._XISTARTROW;
    // Pairs the report's field numbers with the table's field names. CADHANDLE has no entry, so
    // the handle stays in the table and does not reach the workbook.
    constexpr std::pair<long, const char*> kColumns[] = {{115, "SERVICE"}, {152, "ITEM"},   {153, "AFC1"},
                                                         {154, "AFC2"},    {155, "AFC3"},   {169, "AFC1LIB"},
                                                         {170, "AFC2LIB"}, {171, "AFC3LIB"}};
    // The index is still in force, so the rows come sorted by the key and not in the order in
    // which the objects were found.
    for (afc->goTop(); !afc->eof(); afc->skip(1)) {
        for (const auto& [field, name] : kColumns) j8Cell(*xl, report.GETCOL(field), row, afc->getString(name, true));
        ++row;
    }
    app::CLOSEDB(afc.get());
    xl->AUTOFORM();
    xl->STDHEADER(context.projectName, dtoc(Date::today()));
    if (report.autoForm()) xl->AUTOFORM();
    const bool written = xl->DESTROY();
    // As in the other workbooks this is the row below the last entry; with an empty list it equals
    // the start row.
    context.lastRow = row;
    return collected && written;
}

}  // namespace tamo::results
