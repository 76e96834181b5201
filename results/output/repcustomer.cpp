// The customer lists of the output dialog: the ZUV take-off workbook, the
// AFL list, the drawing-number register lists and the cable list of one
// distribution point. The first three read everything from the dialog that
// opened the output dialog; the last reads "KL.DBF".
#include <algorithm>
#include <any>
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/inputcheck.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/oxreportfields.h"
#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "results/output/customerowners.h"
#include "results/output/oxreportsdialog.h"
#include "results/output/reportwriters.h"

namespace tamo::results {

namespace {

constexpr const char* kCustomerValueFormat = "?.??0,??";
constexpr const char* kCustomerQuantityFormat = "?.??0,???";

app::OXXLCELL customerText(const std::string& text, bool right = false, bool bold = false) {
    return app::OXXLCELL(text, "@", right, bold);
}

// A date in the program's date format as a spreadsheet date (days since
// 30.12.1899) shown in that format; any other text stays text.
app::OXXLCELL customerDate(const std::string& text) {
    const std::string trimmed = common::trimSpaces(text);
    const Date date = ctod(trimmed);
    if (trimmed.empty() || date.isEmpty()) return customerText(trimmed);
    return app::OXXLCELL::ofDate(date);
}

// A status code of digits is a number.
app::OXXLCELL customerStatus(const std::string& text) {
    const std::string trimmed = common::trimSpaces(text);
    const bool digits = !trimmed.empty() && trimmed.size() <= 9 &&
                        trimmed.find_first_not_of("0123456789") == std::string::npos;
    return digits ? app::OXXLCELL(num::val(trimmed), "0") : customerText(trimmed);
}

std::vector<gui::ListViewItem> ownerItems(const OXREPORTSOWNER& owner) {
    const gui::ListView* lv = owner.OLV();
    return lv ? app::GETLVITEMS(*lv) : std::vector<gui::ListViewItem>{};
}

// The field of the first entry of a status block whose code equals the
// status, both without their blanks; 0 when none does.
long statusField(const std::string& status, long firstField) {
    const std::string wanted = common::trimSpaces(status);
    for (int code = 1; code <= 8; ++code)
        if (wanted == std::to_string(code)) return firstField + code - 1;
    return 0;
}

// The group of a block: its first three characters.
std::string firstThree(const std::string& text) { return cp::utf8Left(text, 3); }

// The date text of a date value (the program's date format); a text is
// taken as it is, an empty date gives the empty text.
std::string dateText(const Value& value) {
    if (value.isDate()) return value.date().isEmpty() ? std::string() : dtoc(value.date());
    return common::trimSpaces(value.textOr());
}

// Element n (1-based) of a row's index entry; nil when the row has none.
Value indexElement(const gui::ListViewItem& item, std::size_t n) {
    const std::any* any = item.columnValue(kZlDataColumn);
    const ZLINDEXENTRY* entry = any ? std::any_cast<ZLINDEXENTRY>(any) : nullptr;
    if (!entry || n < 1 || n > entry->size()) return Value();
    return (*entry)[n - 1];
}

std::string indexText(const gui::ListViewItem& item, std::size_t n) {
    const Value v = indexElement(item, n);
    if (v.isNumber()) return num::shortestText(v.number());
    return common::trimSpaces(v.textOr());
}

}  // namespace

// ---- ZUV take-off

bool OXREPORTSDIALOG::REPZUVMAT(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeTakeOff(report, owner_, c); });
}

bool writeTakeOff(const data::OXREPORT& report, const OXREPORTSOWNER& owner, ReportContext& context) {
    auto xl = openReportWorkbook(report);
    if (!xl) return false;

    xl->SWITCH(1);
    long row = report._XISTARTROW;
    for (const auto& item : ownerItems(owner)) {
        reportCell(*xl, report.GETCOL(data::field::DrawingFile), row, customerText(item.text("ZL_DWG")));
        reportCell(*xl, report.GETCOL(data::field::DrawingNumber), row, customerText(item.text("ZL_ZNR")));
        reportCell(*xl, report.GETCOL(data::field::DrawingIndex), row, customerText(item.text("ZL_INDEX")));
        reportCell(*xl, report.GETCOL(data::field::IndexDate), row, customerText(item.text("ZL_INDDAT")));
        reportCell(*xl, report.GETCOL(data::field::DrawingTitle), row, customerText(item.text("ZL_TITEL")));
        if (const long field = statusField(item.text("ZL_STATUS"), 107))
            reportCell(*xl, report.GETCOL(field), row, customerText("x"));
        ++row;
    }

    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(app::projectFile("OXZUVMK.DBF"), app::projectFile("OXZUVMK.NTX"), true, db)) {
        // Sheet 1 is kept: the workbook is written with what it holds.
        (void)xl->DESTROY();
        return false;
    }
    xl->SWITCH(2);
    row = report._XISTARTROW;
    std::string group;
    for (db->goTop(); !db->eof(); db->skip(1)) {
        const std::string block = db->getString("BLOCK");
        // A blank row between the groups of the block's first three characters.
        if (!group.empty() && firstThree(block) != group) ++row;
        group = firstThree(block);
        reportCell(*xl, report.GETSCOL(data::field::TakeOffBlock), row,
                   customerText(common::trimSpaces(block), false, true));
        reportCell(*xl, report.GETSCOL(data::field::TakeOffCoding), row,
                   customerText(common::trimSpaces(db->getString("CODIERUNG")), false, true));
        reportCell(*xl, report.GETSCOL(data::field::TakeOffWidth), row,
                   customerText(common::trimSpaces(db->getString("BREITE")), true, true));
        reportCell(*xl, report.GETSCOL(data::field::TakeOffQuantity), row,
                   customerText(common::trimSpaces(db->getString("MENGE")), true, true));
        reportCell(*xl, report.GETSCOL(data::field::TakeOffUnit), row,
                   customerText(common::trimSpaces(db->getString("EINHEIT"))));
        reportCell(*xl, report.GETSCOL(data::field::TakeOffText), row,
                   customerText(common::trimSpaces(db->getString("KURZTEXT"))));
        reportCell(*xl, report.GETSCOL(data::field::TakeOffMaker), row,
                   customerText(common::trimSpaces(db->getString("FABRIKAT"))));
        reportCell(*xl, report.GETSCOL(data::field::TakeOffType), row,
                   customerText(common::trimSpaces(db->getString("TYP"))));
        ++row;
    }
    app::CLOSEDB(db.get());
    context.lastRow = row;

    xl->SWITCH(3);
    row = report._XISTARTROW;
    group.clear();
    if (const TakeOffErrorsOwner* takeOff = owner.OMASSEN()) {
        const ZUVMASSENERRORS& errors = takeOff->_XOERRORS;
        for (long n = 1; n <= errors.IHOWMANY(); ++n) {
            const ZUVMASSENERROR* error = errors.GETERRORBYINDEX(n);
            if (!group.empty() && firstThree(error->_XCBLOCK) != group) ++row;
            group = firstThree(error->_XCBLOCK);
            reportCell(*xl, report.GETNCOL(data::field::TakeOffText), row,
                       customerText(common::trimSpaces(error->_XCDESCR)));
            reportCell(*xl, report.GETNCOL(data::field::TakeOffBlock), row,
                       customerText(common::trimSpaces(error->_XCBLOCK)));
            reportCell(*xl, report.GETNCOL(data::field::TakeOffCoding), row,
                       customerText(common::trimSpaces(error->_XCCODIERUNG)));
            reportCell(*xl, report.GETNCOL(data::field::TakeOffQuantity), row,
                       customerText(std::to_string(error->_XIANZAHL), true));
            reportCell(*xl, report.GETNCOL(data::field::TakeOffError), row,
                       customerText(common::trimSpaces(error->_XCERROR), true));
            ++row;
        }
    }
    return xl->DESTROY();
}

// ---- AFL list

bool OXREPORTSDIALOG::REPAFL(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeAflList(report, owner_, c); });
}

bool writeAflList(const data::OXREPORT& report, const OXREPORTSOWNER& owner, ReportContext& context) {
    // Only the AFL list dialog holds the table; another opener gets nothing.
    app::OXDBSERVER* db = owner.ODB();
    if (!db) return false;
    auto xl = openReportWorkbook(report);
    if (!xl) return false;
    struct AflText {
        long field;
        const char* name;
        bool right;
    };
    static constexpr AflText kTexts[] = {
        {200, "PITNR", false},  {203, "CODIERUNG", true}, {204, "SYSTEM", false},   {205, "GEB_RW1", false},
        {206, "STRKR1", false}, {207, "GER1", false},     {208, "ZAEHLNR1", false}, {209, "GEB_RW2", false},
        {210, "STRKR2", false}, {211, "GER2", false},     {212, "ZAEHLNR2", false}, {213, "BLOCK", false},
        {214, "DWGINT", false}, {215, "INDINT", false},   {217, "DWGEXT", false},   {218, "INDEXT", false},
    };
    long row = report._XISTARTROW;
    for (db->goTop(); !db->eof(); db->skip(1)) {
        for (const auto& t : kTexts)
            reportCell(*xl, report.GETCOL(t.field), row,
                       customerText(common::trimSpaces(db->getString(t.name)), t.right));
        reportCell(*xl, report.GETCOL(data::field::PositionX), row,
                   app::OXXLCELL(db->getNumber("X"), kCustomerValueFormat, true));
        reportCell(*xl, report.GETCOL(data::field::PositionY), row,
                   app::OXXLCELL(db->getNumber("Y"), kCustomerValueFormat, true));
        reportCell(*xl, report.GETCOL(data::field::InternalDate), row,
                   customerText(dateText(Date::stod(db->getDate("DATINT")))));
        reportCell(*xl, report.GETCOL(data::field::ExternalDate), row,
                   customerText(dateText(Date::stod(db->getDate("DATEXT")))));
        ++row;
    }
    xl->ZLHEADER(std::string(), owner.CPB(), owner.CPN());
    const bool written = xl->DESTROY();
    context.lastRow = row;
    return written;
}

// ---- drawing-number register lists

namespace {

// The columns both register lists share: numbers, indexes, dates, title.
void registerCommonCells(app::OXXL& xl, const data::OXREPORT& report, long row, const gui::ListViewItem& item,
                         bool internal, bool numberAndTitleBold) {
    auto cell = [&](long field, const std::string& text, bool bold = false) {
        reportCell(xl, report.GETCOL(field), row, customerText(text, false, bold));
    };
    cell(101, item.text(internal ? "ZL_INTERN" : "ZL_EXTERN"), numberAndTitleBold);
    cell(118, item.text("ZL_INTERN"));
    cell(119, item.text("ZL_EXTERN"));
    cell(103, item.text("ZL_INDEX"));
    cell(120, indexText(item, 1));
    cell(121, indexText(item, 4));
    reportCell(xl, report.GETCOL(data::field::IndexDate), row, customerDate(item.text("ZL_INDDAT")));
    reportCell(xl, report.GETCOL(data::field::SecondIndexDate), row, customerDate(dateText(indexElement(item, 2))));
    reportCell(xl, report.GETCOL(data::field::FifthIndexDate), row, customerDate(dateText(indexElement(item, 5))));
    cell(105, item.text("ZL_TITEL"), numberAndTitleBold);
}

void registerReferenceCells(app::OXXL& xl, const data::OXREPORT& report, long row, const gui::ListViewItem& item) {
    reportCell(xl, report.GETCOL(data::field::Xref), row, customerText(item.text("ZL_XREF"), true));
    reportCell(xl, report.GETCOL(data::field::XrefIndex), row, customerText(item.text("ZL_INDEXXREF"), true));
}

}  // namespace

bool OXREPORTSDIALOG::REPZL(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeRegisterList(report, owner_, c); });
}

bool OXREPORTSDIALOG::REPOXZL(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeRegisterListOX(report, owner_, c); });
}

bool writeRegisterList(const data::OXREPORT& report, const OXREPORTSOWNER& owner, ReportContext& context) {
    auto xl = openReportWorkbook(report);
    if (!xl) return false;
    const bool internal = owner.LINTERN();
    long row = report._XISTARTROW;
    for (const auto& item : ownerItems(owner)) {
        registerCommonCells(*xl, report, row, item, internal, false);
        // Three blocks of status crosses: the status shown, then the
        // internal and the external status of the row's index entry.
        const std::array<std::pair<std::string, long>, 3> blocks = {std::pair{item.text("ZL_STATUS"), 107L},
                                                                    std::pair{indexText(item, 7), 124L},
                                                                    std::pair{indexText(item, 8), 132L}};
        for (const auto& [status, firstField] : blocks)
            if (const long field = statusField(status, firstField))
                reportCell(*xl, report.GETCOL(field), row, customerText("x"));
        reportCell(*xl, report.GETCOL(data::field::Building), row, customerText(item.text("ZL_GEB"), true));
        reportCell(*xl, report.GETCOL(data::field::DrawingGroup), row, customerText(item.text("ZL_GRUPPE"), true));
        registerReferenceCells(*xl, report, row, item);
        ++row;
    }
    // The register OXZL has no designation: its placeholder goes empty.
    xl->ZLHEADER(owner.CPZL(), owner.CPB(), owner.CPN());
    // The template dates its page like the other lists; an unfilled "$D$" would show as it stands.
    (void)xl->WRITEHEADERITEM("$D$", dtoc(Date::today()));
    xl->AUTOFORM();
    const bool written = xl->DESTROY();
    context.lastRow = row;
    return written;
}

bool writeRegisterListOX(const data::OXREPORT& report, const OXREPORTSOWNER& owner, ReportContext& context) {
    auto xl = openReportWorkbook(report);
    if (!xl) return false;
    const bool internal = owner.LINTERN();
    long row = report._XISTARTROW;
    for (const auto& item : ownerItems(owner)) {
        registerCommonCells(*xl, report, row, item, internal, true);
        reportCell(*xl, report.GETCOL(data::field::DrawingStatus), row, customerStatus(item.text("ZL_STATUS")));
        reportCell(*xl, report.GETCOL(data::field::IndexedBy), row, customerText(item.text("ZL_INDBY")));
        registerReferenceCells(*xl, report, row, item);
        ++row;
    }
    xl->STDHEADER(context.projectName, dtoc(Date::today()));
    // Numbers, titles and files are read whole: the columns take their width from the content.
    xl->AUTOFORM();
    const bool written = xl->DESTROY();
    context.lastRow = row;
    return written;
}

// ---- cable list of one distribution point

// "KL.DBF" has no producer in this program. Its layout for whoever provides
// it: BEZ_VERT C12, STRKRNR C8, KNR C30, KURZTEXT1 C40, MENGE N10.2,
// VON C254, NACH C254, index "KL.NTX" on BEZ_VERT + STRKRNR + KNR.
// The wrapped VON lines of an incoming cable go to field 17, the NACH lines
// of an outgoing one to field 18, each pair of cables taking at least one row.
bool OXREPORTSDIALOG::REPRV(const data::OXREPORT& report, const std::string& distributionPoint) {
    return withContext([&](ReportContext& c) { return writeDistributionPointCables(report, distributionPoint, c); });
}

bool writeDistributionPointCables(const data::OXREPORT& report, const std::string& distributionPoint,
                                  ReportContext& context) {
    const std::string name = common::trimSpaces(distributionPoint);
    struct RvCable {
        std::string knr, text, route;
        double quantity = 0;
    };
    struct RvGroup {
        std::string board, circuit;
        std::vector<RvCable> incoming, outgoing;
    };
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(app::projectFile("KL.DBF"), app::projectFile("KL.NTX"), true, db)) return false;
    std::map<std::string, RvGroup> groups;  // by board and circuit, ascending
    for (db->goTop(); !db->eof(); db->skip(1)) {
        const bool in = common::trimSpaces(db->getString("NACH")) == name;
        const bool out = common::trimSpaces(db->getString("VON")) == name;
        if (!in && !out) continue;
        // Board and circuit are kept apart: the key's widths count characters.
        const std::string board = db->getString("BEZ_VERT"), circuit = db->getString("STRKRNR");
        RvGroup& group = groups[board + circuit];
        group.board = common::trimSpaces(board);
        group.circuit = circuit;
        const std::string knr = common::trimSpaces(db->getString("KNR"));
        const std::string text = common::trimSpaces(db->getString("KURZTEXT1"));
        const double quantity = db->getNumber("MENGE");
        if (in) group.incoming.push_back({knr, text, common::trimSpaces(db->getString("VON")), quantity});
        if (out) group.outgoing.push_back({knr, text, common::trimSpaces(db->getString("NACH")), quantity});
    }
    app::CLOSEDB(db.get());

    // The point's name is one part of the file name: no separator in it
    // may lead the workbook out of the project folder.
    const std::string workbook = std::filesystem::path(report.XLSFILENAME()).stem().string();
    const std::string point = app::MAKEVALIDFILENAME(name);
    auto xl = openReportWorkbook(report, (workbook.empty() ? point : workbook + " " + point) + ".xlsx");
    if (!xl) return false;

    const std::string boardCol = report.GETCOL(data::field::Board), circuitCol = report.GETCOL(data::field::Line),
                      inLineCol = report.GETCOL(data::field::FromAddress),
                      outLineCol = report.GETCOL(data::field::FromPlace);
    auto cableCells = [&](const RvCable& cable, long firstField, long row) {
        reportCell(*xl, report.GETCOL(firstField), row, customerText(cable.knr));
        reportCell(*xl, report.GETCOL(firstField + 1), row, customerText(cable.text));
        reportCell(*xl, report.GETCOL(firstField + 2), row,
                   app::OXXLCELL(cable.quantity, kCustomerQuantityFormat, true));
        return common::MEMO2ARRAY(cable.route, 80);
    };
    long row = report._XISTARTROW;
    for (const auto& [key, group] : groups) {
        reportCell(*xl, boardCol, row, customerText(group.board, false, true));
        reportCell(*xl, circuitCol, row, customerText(num::shortestText(num::val(group.circuit)), true, true));
        const std::size_t pairs = std::max(group.incoming.size(), group.outgoing.size());
        for (std::size_t i = 0; i < pairs; ++i) {
            common::StringArray inLines, outLines;
            if (i < group.incoming.size()) inLines = cableCells(group.incoming[i], 11, row);
            if (i < group.outgoing.size()) outLines = cableCells(group.outgoing[i], 14, row);
            const std::size_t lines = std::max<std::size_t>(1, std::max(inLines.size(), outLines.size()));
            for (std::size_t j = 0; j < lines; ++j) {
                if (j < inLines.size()) reportCell(*xl, inLineCol, row, customerText(inLines[j]));
                if (j < outLines.size()) reportCell(*xl, outLineCol, row, customerText(outLines[j]));
                ++row;
            }
        }
        ++row;
    }
    xl->STDHEADER(context.projectName, dtoc(Date::today()));
    xl->RVHEADER(name);
    xl->AUTOFORM();
    const bool written = xl->DESTROY();
    context.lastRow = row;
    return written;
}

}  // namespace tamo::results
