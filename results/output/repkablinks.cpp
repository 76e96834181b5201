// The riser routes list: per section of a riser, from the level, shaft and
// raceway at its listed end to those at its other end, each cable type with
// its count, squared diameters, weights and fire loads, and a total row per
// section.

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/mbox.h"
#include "app/values/appvalues.h"
#include "app/values/usunits.h"
#include "cables/oxkabelstamm.h"
#include "common/date.h"
#include "common/strings.h"
#include "data/oxreportfields.h"
#include "results/output/oxreportsdialog.h"
#include "results/output/reportwriters.h"
#include "results/resultlinks.h"

namespace tamo::results {

namespace {

constexpr const char* kRiserQuantity = "?.??0,???";
constexpr const char* kRiserIndexKey = "VONOZ + NACHOZ + KABEL_ART + KABEL_DIM";
// The US edition gives the fire load in British thermal units.
constexpr double kBtuPerKwh = 3412.141633;

app::OXXLCELL riserGroup(const std::string& text) { return app::OXXLCELL(common::trimSpaces(text), "@", false, true); }

// The list's figures at the decimals its cells show, in every edition: a
// figure converted between units keeps no tail of the conversion, and a
// total adds the rows as they stand.
constexpr int kRiserDecimals = 3;
double riserShown(double value) { return common::OYROUND(value, kRiserDecimals); }

app::OXXLCELL riserNumber(double value, bool bold = false) { return app::OXXLCELL(value, kRiserQuantity, true, bold); }

}  // namespace

bool OXREPORTSDIALOG::REPKABLINKS(const data::OXREPORT& report) {
    return writeRiserRoutes(report, _XOPROJECTDATA._XCPROJEKTBEZ, _XILASTROW);
}

bool writeRiserRoutes(const data::OXREPORT& report, const std::string& projectName, long& lastRow) {
    cables::OXKABELSTAMM master;
    master.INIT();
    if (master._XSIRC == -1) return false;
    app::OXDBSERVERPTR db;
    if (!app::OOPEN_DBF(app::projectFile("OXL.DBF"), std::string(), false, db)) return false;
    if (!db->createIndex(app::projectFile("OXL.IX1"), kRiserIndexKey)) {
        app::CLOSEDB(db.get());
        return app::NOTSAVED(app::OYPARENTWINDOW(), app::projectFile("OXL.IX1"));
    }
    auto xl = openReportWorkbook(report);
    if (!xl) {
        app::CLOSEDB(db.get());
        return false;
    }
    const bool us = app::isUsEdition();
    long row = report._XISTARTROW;
    std::string prevLevel = "-1", prevShaft = "-1", prevSection = "-1";
    double sumCount = 0, sumSquares = 0, sumWeight = 0, sumFire = 0;
    const auto keyOf = [&db] {
        return db->getString("VONOZ") + db->getString("NACHOZ") + db->getString("KABEL_ART") +
               db->getString("KABEL_DIM");
    };
    // A section: the raceway at its listed end and the whole other end.
    const auto sectionOf = [&db] {
        return db->getString("VONTR") + '\n' + db->getString("NACHLEVEL") + '\n' + db->getString("NACHSCH") + '\n' +
               db->getString("NACHTR");
    };
    db->goTop();
    while (!db->eof()) {
        // One run of equal keys; its last record answers for the run.
        const std::string key = keyOf();
        // Cables, and their length through the riser in metres and as stored
        // (decimal feet in the US edition).
        double count = 0, metres = 0, stored = 0;
        std::string level, shaft, raceway, toLevel, toShaft, toRaceway, section, type, dim;
        const bool lengths = db->fieldPos("LAENGE") >= 0;
        while (!db->eof() && keyOf() == key) {
            count += db->getNumber("ANZAHL");
            const double length = lengths ? db->getNumber("LAENGE") : 0;
            metres += db->getNumber("ANZAHL") * (lengths ? storedLengthInMetres(length) : 1.0);
            stored += db->getNumber("ANZAHL") * (lengths ? length : app::usUnits().METERS2FEET(1.0));
            level = db->getString("VONLEVEL");
            shaft = db->getString("VONSCH");
            raceway = db->getString("VONTR");
            toLevel = db->getString("NACHLEVEL");
            toShaft = db->getString("NACHSCH");
            toRaceway = db->getString("NACHTR");
            section = sectionOf();
            type = db->getString("KABEL_ART");
            dim = db->getString("KABEL_DIM");
            db->skip(1);
        }
        if (level != prevLevel) {
            if (prevLevel != "-1") ++row;
            reportCell(*xl, report, data::field::RiserLevel, row, riserGroup(level));
            prevShaft = "-1";
            prevSection = "-1";
        }
        if (shaft != prevShaft) {
            reportCell(*xl, report, data::field::RiserShaft, row, riserGroup(shaft));
            prevSection = "-1";
        }
        if (section != prevSection) {
            reportCell(*xl, report, data::field::RiserRaceway, row, riserGroup(raceway));
            reportCell(*xl, report, data::field::RiserToLevel, row, riserGroup(toLevel));
            reportCell(*xl, report, data::field::RiserToShaft, row, riserGroup(toShaft));
            reportCell(*xl, report, data::field::RiserToRaceway, row, riserGroup(toRaceway));
        }
        reportCell(*xl, report, data::field::CableType, row, app::OXXLCELL(FORMATKABELSTRING(type + dim)));
        reportCell(*xl, report, data::field::Quantity, row, riserNumber(count));
        double squares = 0, weight = 0, fire = 0;
        // A type the master data lacks keeps its count out of the total.
        if (const cables::OXKABELDIMPTR known = master.SEEKKABEL(type, dim)) {
            // The master data's own units: the US edition's diameter in
            // inches and weight in pounds per 1000 ft, the others' in
            // millimetres and kilograms per 1000 m. The weight counts the
            // cables' length in the riser in the same unit (the US edition's
            // feet as stored, not back from metres), the fire load (kWh per
            // metre in every edition) in metres.
            squares = riserShown(known->_XFMM * known->_XFMM * count);
            weight = riserShown(known->_XFKG / 1000.0 * (us ? stored : metres));
            fire = riserShown(known->_XFKWHJEM * metres * (us ? kBtuPerKwh : 1.0));
            sumCount += count;
            sumSquares += squares;
            sumWeight += weight;
            sumFire += fire;
        }
        reportCell(*xl, report, data::field::CrossSection, row, riserNumber(squares));
        reportCell(*xl, report, data::field::Weight, row, riserNumber(weight));
        reportCell(*xl, report, data::field::FireLoad, row, riserNumber(fire));
        prevLevel = level;
        prevShaft = shaft;
        prevSection = section;
        if (!db->eof() && db->getString("VONLEVEL") == level && db->getString("VONSCH") == shaft &&
            sectionOf() == section) {
            ++row;
            continue;
        }
        reportCell(*xl, report, data::field::CableType, row + 1, app::OXXLCELL(app::_T("Gesamt"), "@", false, true));
        reportCell(*xl, report, data::field::Quantity, row + 1, riserNumber(sumCount, true));
        reportCell(*xl, report, data::field::CrossSection, row + 1, riserNumber(riserShown(sumSquares), true));
        reportCell(*xl, report, data::field::Weight, row + 1, riserNumber(riserShown(sumWeight), true));
        reportCell(*xl, report, data::field::FireLoad, row + 1, riserNumber(riserShown(sumFire), true));
        sumCount = sumSquares = sumWeight = sumFire = 0;
        row += 2;
    }
    app::CLOSEDB(db.get());
    xl->STDHEADER(projectName, dtoc(Date::today()));
    xl->AUTOFORM(false);
    const bool written = xl->DESTROY();
    lastRow = row;
    return written;
}

}  // namespace tamo::results
