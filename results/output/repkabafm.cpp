// The cable run list and the cable take-off lists over "OXKL.DBF".
#include <algorithm>
#include <utility>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "app/values/usunits.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/oxreportfields.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "results/output/oxreportsdialog.h"
#include "results/resultlinks.h"

namespace tamo::results {

namespace {

// Walks the open table once in record order and fills the first sheet row by row, remembering the
// previous record's board, line, cable and start address so that a value is written only where its
// group begins. While it does so it can add up lengths per cable type, which go to a second sheet
// once the table is closed. The small helpers above the writer turn stored text and object data
// into cells. Cells are placed by the report's column definition, so a field without a column is
// dropped on the way. The row counter always points at the next free row between records.
constexpr const char* kRunListQuantity = "?.??0,???";

void runListCell(app::OXXL& xl, const data::OXREPORT& report, long field, long row, app::OXXLCELL value) {
    reportCell(xl, report.GETCOL(field), row, std::move(value));
}

app::OXXLCELL runListText(const std::string& text, bool bold = false) {
    return app::OXXLCELL(common::trimSpaces(text), "@", false, bold);
}

// The cable with one additional cable on each further line.
std::string runListCableText(const std::string& cable, const std::string& additional) {
    // With "B" and "C" as additional cables of "A" the text becomes "A / ", "B / ", "C" on three
    // lines, followed by a closing line break. Without additional cables no break is added.
    std::string text = FORMATKABELSTRING(cable);
    const auto lines = common::MEMO2ARRAYCRLF(additional);
    for (const auto& line : lines) text += " / \r\n" + line;
    if (!lines.empty()) text += "\r\n";
    return text;
}

// Boards and sub-boards are named by a different property than other objects, so the type is read
// from the object data before the property is chosen.
std::string startObjectDesignation(const std::string& objectData) {
    objects::OXIOBJECT object;
    (void)object.READFROMOBJECTDATA(objectData);
    const int board = object.GETUVTYPE();
    const bool isBoard = board == objects::OXI::KUVTYPEUV || board == objects::OXI::KUVTYPESUB;
    return object.GETPROPVALUE(isBoard ? objects::OXI::KPROPCMUV : objects::OXI::KPROPAOK);
}

std::string objectProperty(const std::string& objectData, int property) {
    objects::OXIOBJECT object;
    (void)object.READFROMOBJECTDATA(objectData);
    return object.GETPROPVALUE(property);
}

struct RunListTypeTotal {
    std::string type;
    double length = 0;
};

// Types match only when their strings are equal to the character, which is why the callers strip
// trailing blanks first. A length of 0 still enters the type, so it gets a row in the totals.
void addTypeLength(std::vector<RunListTypeTotal>& totals, const std::string& type, double length) {
    auto it = std::find_if(totals.begin(), totals.end(), [&](const RunListTypeTotal& t) { return t.type == type; });
    if (it == totals.end()) {
        totals.push_back({type, 0});
        // The iterator is fetched anew because push_back may move the vector's elements and has
        // made the old end iterator invalid.
        it = totals.end() - 1;
    }
    it->length += length;
}

}  // namespace

// In Plain mode the stored value is already metric and passes unchanged; in the other modes it is
// taken as feet, so 100 becomes about 30.48. The run list prints and totals its lengths as stored
// and does not call this.
double storedLengthInMetres(double stored) {
    return app::USUNITS::mode() == app::USUNITS::Mode::Plain ? stored : app::USUNITS().FEET2METERS(stored);
}

bool OXREPORTSDIALOG::REPKABAFM(const data::OXREPORT& report, bool sections, bool repeat) {
    return writeCableRunList(report, sections, repeat, _XOPROJECTDATA._XCPROJEKTBEZ, _XILASTROW);
}

bool writeCableRunList(const data::OXREPORT& report, bool sections, bool repeat, const std::string& projectName,
                       long& lastRow) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(app::projectFile("OXKL.DBF"), std::string(), true, db)) return false;
    auto xl = openReportWorkbook(report);
    if (!xl) {
        // The table is already open at this point, so this exit has to close it. lastRow keeps the
        // caller's value on both early exits.
        app::CLOSEDB(db.get());
        return false;
    }
    long row = report._XISTARTROW;
    // "-1" stands for "no previous value": it makes the next comparison count as a change and also
    // suppresses the blank row before the first group.
    std::string prevDist = "-1", prevLine = "-1", prevCable = "-1", prevFrom = "-1";
    std::vector<RunListTypeTotal> totals;
    db->goTop();
    while (!db->eof()) {
        // Without sections only records flagged KUM are listed and totalled.
        if (db->deleted() || (!sections && !db->getLogical("KUM"))) {
            db->skip(1);
            continue;
        }
        // Bold affects just the two length cells further down, and only in the list with sections.
        const bool bold = sections && db->getLogical("BOLD");
        const std::string dist = db->getString("DIST"), line = db->getString("LINENR"), cable = db->getString("KNR"),
                          from = db->getString("VONADR");
        bool distWritten = false, lineWritten = false;
        if (dist != prevDist) {
            // Resetting the line makes its heading appear again under the new board even when the
            // number is the same. It also keeps the line change below from adding a second blank
            // row: if the last record filled row 9, the new board starts in row 11, not 12.
            prevLine = "-1";
            prevFrom = "-1";
            if (prevDist != "-1") ++row;
            runListCell(*xl, report, data::field::Board, row, runListText(dist, true));
            distWritten = true;
        }
        if (line != prevLine) {
            if (prevLine != "-1") ++row;
            prevFrom = "-1";
            runListCell(*xl, report, data::field::Line, row,
                        runListText(QYTRANSLATELINEDESCR(common::trimSpaces(line)), true));
            lineWritten = true;
        }
        // A heading written just now for this row stays bold; otherwise the value is repeated in
        // normal type.
        if (repeat) {
            if (!distWritten) runListCell(*xl, report, data::field::Board, row, runListText(dist));
            if (!lineWritten)
                runListCell(*xl, report, data::field::Line, row,
                            runListText(QYTRANSLATELINEDESCR(common::trimSpaces(line))));
        }
        if (cable != prevCable) {
            // A new cable may start at the same address as the one before, so the reset forces its
            // address cells to be written.
            prevFrom = "-1";
            runListCell(*xl, report, data::field::Cable, row, runListText(cable, true));
            app::OXXLCELL text(runListCableText(db->getString("KABEL"), db->getMemo("ZUSKAB")));
            runListCell(*xl, report, data::field::CableType, row, text.FORMATMEMO());
        }
        // The cells of both ends hang on this one test and are written once per run of equal
        // VONADR within a cable.
        if (from != prevFrom) {
            const std::string fromObj = db->getMemo("VONOBJ"), toObj = db->getMemo("NACHOBJ");
            runListCell(*xl, report, data::field::FromAddress, row, runListText(from));
            runListCell(*xl, report, data::field::FromSoftwareAddress, row, runListText(db->getString("VONSWADR")));
            // Cells without a column would be dropped anyway; asking first saves parsing the
            // object data for them.
            if (!report.GETCOL(data::field::StartDesignation).empty())
                runListCell(*xl, report, data::field::StartDesignation, row,
                            runListText(startObjectDesignation(fromObj)));
            runListCell(*xl, report, data::field::FromPlace, row, runListText(db->getString("VONORT")));
            runListCell(*xl, report, data::field::FromSymbol, row, runListText(db->getString("VONSYM")));
            runListCell(*xl, report, data::field::ToAddress, row, runListText(db->getString("NACHADR")));
            runListCell(*xl, report, data::field::SoftwareAddress, row, runListText(db->getString("NACHSWADR")));
            if (!report.GETCOL(data::field::EndDesignation).empty())
                runListCell(*xl, report, data::field::EndDesignation, row,
                            runListText(objectProperty(toObj, objects::OXI::KPROPAOK)));
            runListCell(*xl, report, data::field::ToPlace, row, runListText(db->getString("NACHORT")));
            runListCell(*xl, report, data::field::ToSymbol, row, runListText(db->getString("NACHSYM")));
            if (!report.GETCOL(data::field::FromLineSuffix).empty())
                runListCell(*xl, report, data::field::FromLineSuffix, row,
                            app::OXXLCELL(objectProperty(fromObj, objects::OXI::KPROPLINESUFFIX1)));
            if (!report.GETCOL(data::field::ToLineSuffix).empty())
                runListCell(*xl, report, data::field::ToLineSuffix, row,
                            app::OXXLCELL(objectProperty(toObj, objects::OXI::KPROPLINESUFFIX1)));
        }
        runListCell(*xl, report, data::field::LayingMethod, row, runListText(db->getString("VA")));
        runListCell(*xl, report, data::field::ItemCode, row, runListText(db->getString("OZ")));
        runListCell(*xl, report, data::field::Conduit, row, runListText(db->getString("ROHR")));
        runListCell(*xl, report, data::field::ConduitItemCode, row, runListText(db->getString("ROHROZ")));
        const double conduit = db->getNumber("ROHRL"), length = db->getNumber("LAENGE");
        // A conduit length of 0 leaves its cell empty, while the cable length is written even when
        // it is 0.
        if (conduit > 0)
            runListCell(*xl, report, data::field::ConduitLength, row,
                        app::OXXLCELL(conduit, kRunListQuantity, true, bold));
        runListCell(*xl, report, data::field::Length, row, app::OXXLCELL(length, kRunListQuantity, true, bold));
        app::OXXLCELL raceways(db->getMemo("TR"));
        runListCell(*xl, report, data::field::Raceways, row, raceways.FORMATMEMO());
        ++row;
        prevDist = dist;
        prevLine = line;
        prevCable = cable;
        prevFrom = from;
        if (!sections) {
            // The record's length counts once per parallel cable: 25 with ANZAHL 2 adds 50 to the
            // main type. An additional cable with count 3 adds 75 to its own type.
            addTypeLength(totals, common::rtrimSpaces(db->getString("KABELT")), length * db->getNumber("ANZAHL"));
            const auto added = common::MEMO2ARRAYCRLF(db->getMemo("ADDKAB"));
            const auto counts = common::MEMO2ARRAYCRLF(db->getMemo("ADDKAB_ANZ"));
            for (std::size_t i = 0; i < added.size(); ++i) {
                // Counts are paired with the additional cables by line; a cable without a count
                // line adds 0.
                const double count = i < counts.size() ? num::leadingNumber(counts[i]) : 0.0;
                addTypeLength(totals, common::rtrimSpaces(added[i]), length * count);
            }
        }
        db->skip(1);
        while (!db->eof() && db->deleted()) db->skip(1);
        // The end of the table is tested first so that no field is read past the last record.
        // After each cable _XSIPOSSKIP rows follow that carry only board and line; a value of 0
        // adds none.
        if (repeat && (db->eof() || db->getString("KNR") != prevCable)) {
            for (int i = 0; i < report._XSIPOSSKIP; ++i) {
                runListCell(*xl, report, data::field::Board, row, runListText(prevDist));
                runListCell(*xl, report, data::field::Line, row, runListText(prevLine));
                ++row;
            }
        }
    }
    // All fields have been read by now; nothing below may touch the table.
    app::CLOSEDB(db.get());
    const std::string date = dtoc(Date::today());
    xl->STDHEADER(projectName, date);
    // Columns fitted to their texts, rows to their lines: a cable with its
    // additional cables and a cable over several raceways take a line each.
    xl->AUTOFORM();
    if (!report.GETSCOL(data::field::CableType).empty() && !sections && !repeat) {
        // The order is by character, not by number: "X10" comes before "X5".
        std::sort(totals.begin(), totals.end(),
                  [](const RunListTypeTotal& a, const RunListTypeTotal& b) { return a.type < b.type; });
        // Header and column fitting are repeated after the switch because the second sheet needs
        // its own. The first sheet is selected again before the workbook is finished.
        xl->SWITCH(2);
        long typeRow = report._XISTARTROW;
        const std::string typeCol = report.GETSCOL(data::field::CableType),
                          lengthCol = report.GETSCOL(data::field::Length);
        for (const auto& t : totals) {
            // The stored type is padded to its field: type and dimension as the list shows them.
            reportCell(*xl, typeCol, typeRow, app::OXXLCELL(FORMATKABELSTRING(t.type)));
            reportCell(*xl, lengthCol, typeRow, app::OXXLCELL(t.length, kRunListQuantity, true));
            ++typeRow;
        }
        // With totals, lastRow reports the row after them: three types from start row 5 give 8.
        row = typeRow;
        xl->STDHEADER(projectName, date);
        xl->AUTOFORM();
        xl->SWITCH(1);
    }
    const bool written = xl->DESTROY();
    lastRow = row;
    return written;
}

}  // namespace tamo::results
