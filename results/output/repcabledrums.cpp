// The cable drum list: the cables of "OXKL.DBF" put onto drums, each drum
// with its used length, the cables too long for a drum after them.
#include <utility>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "cables/oxcabledrums.h"
#include "common/date.h"
#include "common/strings.h"
#include "data/oxreportfields.h"
#include "platform/fs/fs.h"
#include "results/output/oxreportsdialog.h"
#include "results/resultlinks.h"

namespace tamo::results {

namespace {

// Distributes the cables of a project table over drums and writes the result as a list.
// writeCableDrums first feeds the table's records to an OXCABLEDRUMS object and closes the table,
// then writes the drums and after them the cables that fit on none. drumRow fills the drum columns
// for both parts, and writeCableDrumCable adds the cable columns when the report asks for them.
// The dialog methods only pass their arguments on to these functions.
constexpr const char* kDrumQuantity = "?.??0,???";

void drumRow(app::OXXL& xl, const data::OXREPORT& report, long row, const std::string& number, const std::string& cable,
             double capacity, double length) {
    reportCell(xl, report, data::field::DrumNumber, row, app::OXXLCELL(number));
    // Type and dimension as the other lists write a cable, not the stored
    // string with its type padded to its full width.
    reportCell(xl, report, data::field::CableType, row, app::OXXLCELL(FORMATKABELSTRING(cable)));
    reportCell(xl, report, data::field::DrumCapacity, row, app::OXXLCELL(capacity, kDrumQuantity));
    reportCell(xl, report, data::field::Quantity, row, app::OXXLCELL(length, kDrumQuantity));
}

}  // namespace

// Writes into a workbook that the caller has open and leaves the row count to the caller. The
// result is true in every case.
bool OXREPORTSDIALOG::REPCABLEDRUMSOUTPUTCABLE(const cables::OXCABLEDRUMCABLE& cable, const data::OXREPORT& report,
                                               app::OXXL& xl, long row) {
    writeCableDrumCable(cable, report, xl, row);
    return true;
}

bool OXREPORTSDIALOG::REPCABLEDRUMS(const data::OXREPORT& report) {
    return writeCableDrums(report, _XOPROJECTDATA._XCPROJEKTBEZ, _XILASTROW);
}

void writeCableDrumCable(const cables::OXCABLEDRUMCABLE& cable, const data::OXREPORT& report, app::OXXL& xl, long row) {
    // The table holds pointers to the cable's own strings, so no text is copied; field 7 is the
    // one written in bold.
    const std::pair<long, const std::string*> texts[] = {
        {1, &cable._XCDIST},     {2, &cable._XCCIRCUIT},      {7, &cable._XCCABLENO},    {17, &cable._XCFROMID},
        {41, &cable._XCFROMADR}, {45, &cable._XCFROMLOCCODE}, {18, &cable._XCFROMLOC},   {19, &cable._XCFROMITEM},
        {20, &cable._XCTOID},    {39, &cable._XCTOADR},       {46, &cable._XCTOLOCCODE}, {21, &cable._XCTOLOC},
        {22, &cable._XCTOITEM}};
    for (const auto& [field, text] : texts)
        reportCell(xl, report, field, row, app::OXXLCELL(*text, "@", false, field == 7));
    reportCell(xl, report, data::field::CableLength, row, app::OXXLCELL(cable._XFLENGTH, kDrumQuantity));
}

// Returns false and leaves lastRow untouched when the table or the workbook cannot be opened.
bool writeCableDrums(const data::OXREPORT& report, const std::string& projectName, long& lastRow) {
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(app::projectFile("OXKL.DBF"), std::string(), true, db)) return false;
    cables::OXCABLEDRUMS drums;
    for (db->goTop(); !db->eof(); db->skip(1)) {
        if (db->deleted()) continue;
        (void)drums.ADDCABLEREC(*db);
    }
    // What follows reads from drums, so the table can be closed here and the later return needs no
    // clean-up for it.
    app::CLOSEDB(db.get());
    // The drum lists have no workbook name of their own: they are saved
    // under their template's name rather than onto the project folder.
    const std::string templateName = report.XLSFILENAME().empty()
                                         ? fs::Path(common::trimSpaces(report._XCFNAME)).filename().string()
                                         : std::string();
    auto xl = openReportWorkbook(report, templateName);
    if (!xl) return false;
    // Report 51 lists the cables of a drum as well; other reports get one row per drum.
    const bool withCables = report._XIRID == 51;
    long row = report._XISTARTROW;
    for (int i = 1; i <= drums.IDRUMS(); ++i) {
        const cables::OXCABLEDRUMPTR drum = drums.GETDRUMBYINDEX(i);
        drumRow(*xl, report, row, common::LEAD0(i, 4), drum->CCABLEDIM(), drum->FMAXLENGTH(), drum->FLENGTH());
        if (withCables) {
            for (int c = 1; c <= drum->ICABLES(); ++c) {
                // The first cable shares the row of its drum. A drum in row 5 with two cables uses
                // rows 5 and 6, and the next drum starts in row 9.
                writeCableDrumCable(*drum->GETCABLEBYINDEX(c), report, *xl, row);
                ++row;
            }
            ++row;
        }
        ++row;
    }
    row += 2;
    for (int i = 1; i <= drums.IBADCABLES(); ++i) {
        const cables::OXCABLEDRUMCABLEPTR cable = drums.GETBADCABLEBYINDEX(i);
        // A cable without a drum object shows a capacity of 0.
        drumRow(*xl, report, row, "> max", cable->_XCCABLESTRING, cable->_XODRUM ? cable->_XODRUM->FMAXLENGTH() : 0.0,
                cable->_XFLENGTH);
        if (withCables) writeCableDrumCable(*cable, report, *xl, row);
        ++row;
    }
    xl->STDHEADER(projectName, dtoc(Date::today()));
    xl->AUTOFORM(false);
    const bool written = xl->DESTROY();
    // The row after the last one written, or after the gap when no cable was too long.
    lastRow = row;
    return written;
}

}  // namespace tamo::results
