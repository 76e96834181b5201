// The bills of materials over "OXSTKL.DBF", with the symbols' pictures or
// by board over "OXSTKLUV.DBF".
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/values/appvalues.h"
#include "common/strings.h"
#include "data/oxreportfields.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "platform/fs/fs.h"
#include "platform/office/xlsx.h"
#include "results/output/reportwriters.h"

namespace tamo::results {

namespace {

constexpr const char* kQuantityFormat = "?.??0,???";
// The printed sheet of the bill of materials with symbols: its first row
// under the template's headings, and the pictures' size (points) when the
// definition gives none.
constexpr long kSymbolListFirstRow = 5;
constexpr double kSymbolPictureSize = 30;

std::string today() { return reportDate(); }

// A symbol picture's path as a workbook that leaves this machine names it:
// from the symbol libraries' folder on, never the installation's own path.
std::string shippedPicturePath(const std::string& path) {
    const std::string plain = fs::normalizeSeparators(path);
    std::string folded = plain;
    for (auto& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto at = folded.rfind("SYMLIBS/");
    if (at != std::string::npos && (at == 0 || folded[at - 1] == '/')) return plain.substr(at);
    const auto slash = plain.find_last_of('/');
    return slash == std::string::npos ? plain : plain.substr(slash + 1);
}

// A list's table (opened shared) and its workbook: both, or neither left open.
std::unique_ptr<app::OXXL> openTableAndWorkbook(const data::OXREPORT& report, const std::string& table,
                                                app::OXDBSERVERPTR& db) {
    if (!app::OOPEN_DBF(app::projectFile(table + ".DBF"), app::projectFile(table + ".IX1"), true, db)) return nullptr;
    auto xl = openReportWorkbook(report);
    if (!xl) app::CLOSEDB(db.get());
    return xl;
}

// The group state both bill-of-materials writers share; "-1" stands for no
// value yet.
struct StklGroups {
    std::string sortNr = "-1";
    std::string prefix = "-1";
    std::string material = "-1";

    // Applies the blank-row rules to the row; answers whether the
    // description is bold.
    bool apply(const std::string& sort, const std::string& mat, const std::string& descrSym, long& row) {
        if (sortNr != "-1" && sort != sortNr) ++row;
        if (!common::trimSpaces(descrSym).empty()) {
            const std::string p = mat.substr(0, std::min<std::size_t>(7, mat.size()));
            if (prefix != "-1" && p != prefix) ++row;
            prefix = p;
        }
        return mat != material;
    }
};

}  // namespace

bool writeBillOfMaterials(const data::OXREPORT& report, ReportContext& context) {
    ElementAttributes own;
    ElementAttributes& attributes = context.attributes ? *context.attributes : own;
    app::OXDBSERVERPTR db;
    auto xl = openTableAndWorkbook(report, "OXSTKL", db);
    if (!xl) return false;
    objects::UDAS recordList("UDA");
    objects::UDAS elementList("UDA");
    long row = report._XISTARTROW;
    StklGroups groups;
    bool pictures = false;
    const std::string picCol = report.GETCOL(data::field::Picture), descrCol = report.GETCOL(data::field::Description),
                      pcodeCol = report.GETCOL(data::field::ProductCode), ausfCol = report.GETCOL(data::field::Version),
                      typeCol = report.GETCOL(data::field::TypeShort), qtyCol = report.GETCOL(data::field::Quantity),
                      valueCol = report.GETCOL(data::field::ConnectedValue);
    for (db->goTop(); !db->eof(); db->skip(1)) {
        if (db->deleted()) continue;
        objects::OXIOBJECT record;
        (void)record.READFROMOBJECTDATA(db->getMemo("UDA"));
        (void)recordList.READFROMOBJECT(record, true);
        if (!report.INFILTER(recordList.GETSETNAME())) continue;
        objects::OXIOBJECT element;
        (void)element.READFROMOBJECTDATA(db->getMemo("OBJ"));
        attributes.read(element, elementList);
        if (!report.INFILTERELM(elementList.GETSETNAME())) continue;

        const std::string sortNr = db->getString("SORTNR"), material = db->getString("MATERIAL"),
                          descrSym = db->getString("DESCRSYM");
        const bool bold = groups.apply(sortNr, material, descrSym, row);
        const std::string bmp = common::trimSpaces(db->getString("BMP"));
        if (!picCol.empty() && !bmp.empty()) {
            (void)xl->INSERTPICTURE(picCol + std::to_string(row), bmp, static_cast<double>(report._XIIMAGESIZE));
            pictures = true;
        }
        const std::string descr = common::trimSpaces(descrSym).empty() ? common::trimSpaces(material)
                                                                       : common::trimSpaces(descrSym);
        reportCell(*xl, descrCol, row, app::OXXLCELL(descr, "@", false, bold));
        reportCell(*xl, pcodeCol, row, app::OXXLCELL(common::trimSpaces(db->getString("PCODE"))));
        reportCell(*xl, ausfCol, row, app::OXXLCELL(common::trimSpaces(db->getString("AUSF"))));
        reportCell(*xl, typeCol, row, app::OXXLCELL(common::trimSpaces(db->getString("TYPESHORT"))));
        reportCell(*xl, qtyCol, row, app::OXXLCELL(db->getNumber("MENGE"), kQuantityFormat, true, true));
        reportCell(*xl, valueCol, row, app::OXXLCELL(db->getNumber("CONVAL"), kQuantityFormat, true, true));
        writeAttributeColumns(*xl, row, recordList, report._XAUDAS);
        writeAttributeColumns(*xl, row, elementList, report._XAUDASELM);
        groups.sortNr = sortNr;
        groups.material = material;
        ++row;
    }
    app::CLOSEDB(db.get());
    xl->STDHEADER(context.projectName, today());
    // Rows that hold pictures keep their height: only the columns are fitted.
    if (report.autoForm()) xl->AUTOFORM(pictures);
    if (pictures) xl->ROWHEIGHT(report._XISTARTROW, row, report._XFMINROWHEIGHT);
    const bool written = xl->DESTROY();
    context.lastRow = row;
    return written;
}

bool writeSymbolBillOfMaterials(const data::OXREPORT& report, ReportContext& context) {
    app::OXDBSERVERPTR db;
    auto xl = openTableAndWorkbook(report, "OXSTKL", db);
    if (!xl) return false;
    // The data sheet holds the tagged rows the template's macro reads; no
    // macro runs here, so the printed first sheet is filled as well: one row
    // per record with its symbol's picture, text, version and quantity (the
    // version tells apart the rows of one cable by their installation method).
    struct ListRow {
        long row;
        std::string picture, text, version;
        double quantity;
        bool bold;
    };
    std::vector<ListRow> list;
    long row = report._XISTARTROW, listRow = kSymbolListFirstRow;
    StklGroups groups, listGroups;
    const bool picture = !report.GETCOL(data::field::Picture).empty(),
               descr = !report.GETCOL(data::field::Description).empty(),
               quantity = !report.GETCOL(data::field::Quantity).empty();
    xl->SWITCH(2);
    for (db->goTop(); !db->eof(); db->skip(1)) {
        if (db->deleted()) continue;
        const std::string sortNr = db->getString("SORTNR"), material = db->getString("MATERIAL"),
                          descrSym = db->getString("DESCRSYM");
        const bool bold = groups.apply(sortNr, material, descrSym, row);
        (void)listGroups.apply(sortNr, material, descrSym, listRow);
        const std::string bmp = common::trimSpaces(db->getString("BMP"));
        const std::string text = common::trimSpaces(descrSym).empty() ? common::trimSpaces(material)
                                                                      : common::trimSpaces(descrSym);
        auto tagRow = [&](const char* tag, app::OXXLCELL value) {
            reportCell(*xl, "A", row, app::OXXLCELL(tag));
            reportCell(*xl, "B", row, std::move(value));
            ++row;
        };
        if (picture && !bmp.empty()) tagRow("S", app::OXXLCELL(shippedPicturePath(bmp)));
        if (descr) tagRow("T", app::OXXLCELL(text, "@", false, bold));
        if (quantity) tagRow("Q", app::OXXLCELL(db->getNumber("MENGE"), kQuantityFormat, true, true));
        list.push_back({listRow++, picture ? bmp : std::string(), text, common::trimSpaces(db->getString("AUSF")),
                        db->getNumber("MENGE"), bold});
        for (StklGroups* g : {&groups, &listGroups}) {
            g->sortNr = sortNr;
            g->material = material;
        }
    }
    app::CLOSEDB(db.get());
    xl->STDHEADER(context.projectName, today());
    if (report.autoForm()) xl->AUTOFORM();

    // The printed sheet, its pictures embedded: the data sheet's paths are
    // the user's machine's, which the reader of the workbook does not have.
    xl->SWITCH(1);
    const double size = report._XIIMAGESIZE > 0 ? static_cast<double>(report._XIIMAGESIZE) : kSymbolPictureSize;
    const std::string picCol = report.GETCOL(data::field::Picture), descrCol = report.GETCOL(data::field::Description),
                      qtyCol = report.GETCOL(data::field::Quantity), versionCol = report.GETCOL(data::field::Version);
    for (const ListRow& r : list) {
        if (!r.picture.empty() && !picCol.empty()) {
            // A picture file that cannot be read leaves its row without one.
            if (xl->INSERTPICTURE(picCol + std::to_string(r.row), r.picture, size))
                xl->ROWHEIGHT(r.row, r.row, size + 3);
        }
        if (descr) reportCell(*xl, descrCol, r.row, app::OXXLCELL(r.text, "@", false, r.bold));
        reportCell(*xl, versionCol, r.row, app::OXXLCELL(r.version));
        if (quantity) reportCell(*xl, qtyCol, r.row, app::OXXLCELL(r.quantity, kQuantityFormat, true, true));
    }
    xl->STDHEADER(context.projectName, today());
    // Rows with pictures keep their height: only the columns are fitted;
    // their text stands beside the picture's middle, not above it.
    xl->AUTOFORM(true);
    if (office::Workbook* wb = xl->OEXCEL97())
        for (const ListRow& r : list)
            if (!r.picture.empty() && !picCol.empty())
                for (const std::string& col : {descrCol, versionCol, qtyCol})
                    if (!col.empty()) (void)wb->centreVertically(col + std::to_string(r.row));
    // No macro reads the data sheet here: it is hidden and does not print,
    // and the workbook opens on the printed sheet.
    if (office::Workbook* wb = xl->OEXCEL97()) (void)wb->hideSheet(2);
    const bool written = xl->DESTROY();
    context.lastRow = row;
    return written;
}

// The board table comes with the device list (OXM::GL, boardEquipmentLayout).
bool writeBoardBillOfMaterials(const data::OXREPORT& report, ReportContext& context) {
    app::OXDBSERVERPTR db;
    auto xl = openTableAndWorkbook(report, "OXSTKLUV", db);
    if (!xl) return false;
    const std::string boardCol = report.GETCOL(data::field::Board), descrCol = report.GETCOL(data::field::Description),
                      qtyCol = report.GETCOL(data::field::Quantity), pcodeCol = report.GETCOL(data::field::ProductCode),
                      modCol = report.GETCOL(data::field::ModuleId), ausfCol = report.GETCOL(data::field::Version),
                      valueCol = report.GETCOL(data::field::ConnectedValue);
    auto totalRow = [&](long row, double sum) {
        if (valueCol.empty()) return false;
        reportCell(*xl, valueCol, row, app::OXXLCELL(sum, kQuantityFormat, true, true));
        reportCell(*xl, ausfCol, row, app::OXXLCELL(app::_L("Gesamt"), "@", false, true));
        return true;
    };
    long row = report._XISTARTROW, groupRow = row;
    double quantity = 0, boardSum = 0;
    std::string prevUv = "-1", prevDescr = "-1";
    db->goTop();
    while (!db->eof() && db->deleted()) db->skip(1);
    while (!db->eof()) {
        const std::string uv = db->getString("UV"), descr = db->getString("PDESCR");
        if (uv != prevUv && prevUv != "-1") {
            prevDescr = "-1";
            quantity = 0;
            if (totalRow(row, boardSum)) ++row;
            boardSum = 0;
            ++row;
        }
        quantity += db->getNumber("MENGE");
        if (uv != prevUv) reportCell(*xl, boardCol, row, app::OXXLCELL(common::trimSpaces(uv), "@", false, true));
        if (descr != prevDescr) {
            reportCell(*xl, descrCol, row, app::OXXLCELL(common::trimSpaces(descr), "@", false, true));
            groupRow = row;
        }
        reportCell(*xl, pcodeCol, row, app::OXXLCELL(common::trimSpaces(db->getString("PCODE"))));
        reportCell(*xl, modCol, row, app::OXXLCELL(common::trimSpaces(db->getString("MOD_ID"))));
        reportCell(*xl, ausfCol, row, app::OXXLCELL(common::trimSpaces(db->getString("AUSF"))));
        const double value = db->getNumber("CONVAL");
        reportCell(*xl, valueCol, row, app::OXXLCELL(value, kQuantityFormat, true, false));
        boardSum += value;
        prevUv = uv;
        prevDescr = descr;
        db->skip(1);
        while (!db->eof() && db->deleted()) db->skip(1);
        if (db->eof() || db->getString("PDESCR") != prevDescr || db->getString("UV") != prevUv) {
            reportCell(*xl, qtyCol, groupRow, app::OXXLCELL(quantity, kQuantityFormat, true, true));
            quantity = 0;
            row += 2;
        } else {
            ++row;
        }
    }
    (void)totalRow(row, boardSum);
    app::CLOSEDB(db.get());
    xl->STDHEADER(context.projectName, today());
    if (report.autoForm()) xl->AUTOFORM();
    const bool written = xl->DESTROY();
    context.lastRow = row;
    return written;
}

}  // namespace tamo::results
