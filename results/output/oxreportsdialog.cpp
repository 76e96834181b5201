#include "results/output/oxreportsdialog.h"

#include <QDialog>
#include <algorithm>
#include <cctype>
#include <utility>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/text/translator.h"
#include "app/ui/fileopen.h"
#include "app/ui/laterdialog.h"
#include "app/ui/mbox.h"
#include "app/ui/promptdlg.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "app/values/usunits.h"
#include "building/oxea.h"
#include "building/oxeadialogs.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/date.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "common/winhelpers.h"
#include "objects/docmanlinks.h"
#include "objects/oxi.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/testscript.h"
#include "platform/office/xlsx.h"
#include "results/output/oxbs.h"
#include "results/oxkltables.h"

namespace tamo::results {

namespace {

constexpr const char* kQuantityFormat = "?.??0,???";
// The printed sheet of the bill of materials with symbols: its first row
// under the template's headings, and the pictures' size (points) when the
// definition gives none.
constexpr long kSymbolListFirstRow = 5;
constexpr double kSymbolPictureSize = 30;

std::string masterFile(const std::string& name) {
    const app::OYSETUP* setup = app::appObject();
    return fs::join(setup ? setup->CSOFT2() : std::string(), name).string();
}

std::string today() { return reportDate(); }

}  // namespace

std::unique_ptr<app::OXXL> openReportWorkbook(const data::OXREPORT& report, const std::string& workbook) {
    const std::string name = workbook.empty() ? report.XLSFILENAME() : workbook;
    if (name.empty()) return nullptr;
    auto xl = std::make_unique<app::OXXL>(masterFile(report._XCFNAME), app::projectFile(name));
    if (xl->_XSIRC != 0) {
        (void)xl->DESTROY();
        return nullptr;
    }
    // A template's headings stand above its first data row, and in the
    // rows above row 5 where a list writes its printed sheet further down.
    xl->LENGTHUNITHEADINGS(std::max(4L, report._XISTARTROW - 1));
    return xl;
}

double storedLengthInMetres(double stored) {
    return app::USUNITS::mode() == app::USUNITS::Mode::Plain ? stored : app::USUNITS().FEET2METERS(stored);
}

namespace {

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

std::string reportDate() { return dtoc(Date::today()); }

void reportCell(app::OXXL& xl, const std::string& column, long row, app::OXXLCELL value) {
    if (column.empty()) return;
    (void)xl.CELL(column, row, value);
}

void reportCell(app::OXXL& xl, const data::OXREPORT& report, long field, long row, app::OXXLCELL value) {
    reportCell(xl, report.GETCOL(field), row, std::move(value));
}

OXREPORTSWIN::OXREPORTSWIN(QWidget* owner) : _OXBASEDIALOG(owner, "oxReportsWIN") {}

OXREPORTSDIALOG::OXREPORTSDIALOG(OXREPORTSOWNER& owner, long group)
    : OXREPORTSWIN(owner.ownerWindow()), owner_(owner), group_(group) {
    setClassName("OXREPORTSDIALOG");
    on("PBOK", gui::Event::Clicked, [this] { PBOK(); });
    on("PBCANCEL", gui::Event::Clicked, [this] { PBCANCEL(); });
    auto& list = get<gui::ListBox>("LBREPS");
    if (const data::OXREPORTS* reports = owner_.OREPORTS()) reports->REPS2LISTBOX(group_, 1, list);
    // With an empty list there is no report to hand on.
    control("PBOK")->setEnabled(list.itemCount() > 0);
    // A project without its settings table has no description for the
    // header; that is no reason to ask the user to retry.
    const std::string settings = app::projectFile(tender::GETKXSET());
    if (fs::fileExists(settings)) _XOPROJECTDATA = tender::KXPROJEKTANGABEN(settings);
}

OXREPORTSDIALOG::~OXREPORTSDIALOG() = default;

OXREPORTSDIALOG::WriterCall OXREPORTSDIALOG::writerOf(long id) {
    switch (id) {
    case 1:
    case 24: return {"REPKABAFM", {false, false}};
    case 2:
    case 8: return {"REPKABAFM", {true, false}};
    case 12: return {"REPKABAFM", {false, true}};
    case 13: return {"REPKABAFM", {true, true}};
    case 3: return {"REPZL", {}};
    case 5: return {"REPAFL", {}};
    case 6: return {"REPSTKL", {}};
    case 7: return {"REPKABLINKS", {}};
    case 9:
    case 23:
    case 26:
    case 27:
    case 34:
    case 35: return {"REPGL", {}};
    case 10: return {"REPGLQNRW", {}};
    case 11: return {"REPOXZL", {}};
    case 14: return {"REPZUVMAT", {}};
    case 25: return {"REPSTKLUV", {}};
    case 28: return {"REPRZ", {false, false}};
    case 29: return {"REPRZ", {true, false}};
    case 30: return {"REPRZ", {false, true}};
    case 31:
    case 33:
    case 41: return {"REPJ8EXTRACT", {}};
    case 32: return {"REPJ8BROWSER", {}};
    case 36: return {"REPJ8BROWSER", {true}};
    case 37: return {"REPJ8AFC", {}};
    case 38: return {"J8ASSETTABLE", {true}};
    case 39: return {"REPJ8REQUEST", {}};
    case 40: return {"REPSTKL_BMP", {}};
    case 43: return {"REPINDBS", {}};
    case 44:
    case 52: return {"REPRZ", {true, false, true}};
    case 45: return {"REPCPC", {}};
    case 50:
    case 51: return {"REPCABLEDRUMS", {}};
    case 53: return {"REPBENCHMARK", {}};
    default: return {};
    }
}

void OXREPORTSDIALOG::PBOK() {
    (void)common::LTVBALWAYSONTOP(0, owner_.ownerWindow());
    const data::OXREPORTS* reports = owner_.OREPORTS();
    auto& list = get<gui::ListBox>("LBREPS");
    const int no = list.currentItemNo();
    const data::OXREPORTPTR report = reports && no > 0 ? reports->fromListValue(list.itemValue(no)) : nullptr;
    if (!report) return;
    bool stay = false;
    {
        app::PROMPTDIALOG prompt(window(), std::string());
        prompt.DISABLECANCEL();
        prompt.show();
        prompt.DISPLAY("Erzeuge Ausgabe ...");
        stay = !runWriter(*report);
        prompt.hide();
    }
    if (stay) return;
    if (report->_XIRID == 5) (void)common::LTVBALWAYSONTOP(0, window());
    ENDDIALOG(0);
}

ReportContext OXREPORTSDIALOG::writerContext() {
    return {_XOPROJECTDATA._XCPROJEKTBEZ, window(), &attributes_, _XILASTROW};
}

// Answers FALSE when the dialog is to stay open.
bool OXREPORTSDIALOG::runWriter(data::OXREPORT& report) {
    const WriterCall call = writerOf(report._XIRID);
    gui::test::record({"report", std::to_string(report._XIRID)});
    // A definition the program has no writer for is the master data's
    // fault; the user is told which one instead of getting nothing.
    if (call.writer.empty()) {
        app::MBOX(app::handleOf(window()),
                  app::_T("Für diese Ausgabe gibt es kein Programm:", "MBOX") + "\r\n" +
                      common::trimSpaces(report._XCRDESCR) + " (" + std::to_string(report._XIRID) + ")",
                  app::_T("Fehler", "MBOX"), gui::MB_ICONERROR | gui::MB_TASKMODAL, true);
        return true;
    }
    if (report._XIRID == 14) return REPZUVMAT(report);
    if (report._XIRID == 44 || report._XIRID == 52) {
        building::OXEA balance;
        if (report._XIRID == 44 && energyPrintOptions(balance) != 0) return false;
        (void)REPRZ(report, true, false, true, &balance);
        return true;
    }
    // A writer's own failure has been reported by it; the dialog ends all the same.
    if (call.writer == "REPSTKL")
        (void)REPSTKL(report);
    else if (call.writer == "REPSTKL_BMP")
        (void)REPSTKL_BMP(report);
    else if (call.writer == "REPSTKLUV")
        (void)REPSTKLUV(report);
    else if (call.writer == "REPRZ" && call.flags.size() == 2)
        (void)REPRZ(report, call.flags[0], call.flags[1]);
    else if (call.writer == "REPKABAFM" && call.flags.size() == 2)
        (void)REPKABAFM(report, call.flags[0], call.flags[1]);
    else if (call.writer == "REPCABLEDRUMS")
        (void)REPCABLEDRUMS(report);
    else if (call.writer == "REPKABLINKS")
        (void)REPKABLINKS(report);
    else if (call.writer == "REPINDBS")
        (void)REPINDBS();
    else if (call.writer == "REPCPC")
        (void)REPCPC();
    else if (call.writer == "REPAFL")
        (void)REPAFL(report);
    else if (call.writer == "REPZL")
        (void)REPZL(report);
    else if (call.writer == "REPOXZL")
        (void)REPOXZL(report);
    else if (call.writer == "REPGL")
        (void)REPGL(report);
    else if (call.writer == "REPGLQNRW")
        (void)REPGLQNRW(report);
    else if (call.writer == "REPJ8EXTRACT")
        (void)REPJ8EXTRACT(report);
    else if (call.writer == "REPJ8REQUEST")
        (void)REPJ8REQUEST(report);
    else if (call.writer == "REPJ8BROWSER")
        (void)REPJ8BROWSER(!call.flags.empty() && call.flags[0]);
    else if (call.writer == "J8ASSETTABLE")
        (void)J8ASSETTABLE(!call.flags.empty() && call.flags[0]);
    else if (call.writer == "REPJ8AFC")
        (void)REPJ8AFC(report);
    else if (call.writer == "REPBENCHMARK")
        (void)REPBENCHMARK(report);
    else
        unavailableWriter(call.writer);
    return true;
}

void OXREPORTSDIALOG::PBCANCEL() { ENDDIALOG(1); }

bool OXREPORTSDIALOG::REPINDBS() {
    app::OXMFCOPENDIALOG dlg(app::handleOf(window()), "*.BSF");
    dlg.CAPTION(app::_T("Formatdatei auswaehlen"));
    dlg.SETFILTER({"*.BSF"}, {app::_T("BSF Datei")}, 1);
    dlg.SETSTYLE(app::kOfnHideReadOnly | app::kOfnNoChangeDir | app::kOfnShareAware);
    dlg.INITIALDIRECTORY(app::masterDataDirectory());
    if (!dlg.SHOW()) return false;
    const std::string chosen = dlg.FILENAME().textOr();
    if (chosen.empty()) return false;
    return writeBoardSchedule(chosen);
}

bool writeBoardSchedule(const std::string& formatFile) { return schedule::OXBS(formatFile).GEN(); }

int OXREPORTSDIALOG::energyPrintOptions(building::OXEA& balance) {
    building::OXEAPRINTDIALOG options(window(), false, balance);
    if (options._XSIRC == -1) return -1;
    options.SHOW();
    return options.endCode() == 0 ? 0 : 2;
}

void OXREPORTSDIALOG::unavailableWriter(const std::string&) { app::NOTIMPLEMENTED(app::handleOf(window())); }

// ---- attribute columns

ElementAttributes::ElementAttributes() = default;
ElementAttributes::~ElementAttributes() = default;

classification::OYOBS* ElementAttributes::panelTree(const std::string& systemOz) {
    const auto known = panelTrees_.find(systemOz);
    if (known != panelTrees_.end()) return known->second.get();
    if (!systems_) systems_ = std::make_shared<classification::OYOSYSTEMS>(masterFile("OXCM.INI"));
    std::shared_ptr<classification::OYOBS> tree;
    if (auto system = systems_->GETOSYSTEMBYOZ(systemOz))
        tree = std::make_shared<classification::OYOBS>(app::projectFile("CMSTRUCT.DBF"), system);
    panelTrees_[systemOz] = tree;
    return tree.get();
}

void ElementAttributes::read(const objects::OXIOBJECT& object, objects::UDAS& attributes) {
    const std::string panelOz = common::trimSpaces(object.GETPROPVALUE(objects::OXI::KPROPPANELOZ));
    // Each system has its own tree: a panel OZ is sought only among the
    // items of the system it names.
    if (!panelOz.empty()) {
        if (classification::OYOBS* tree = panelTree(panelOz.substr(0, std::min<std::size_t>(3, panelOz.size())))) {
            if (auto item = panelOz.size() > 3 ? tree->SEEKOB(panelOz.substr(3)) : nullptr) {
                objects::OXIOBJECT panel;
                (void)panel.READFROMOBJECTDATA(item->_XUDATA.isText() ? item->_XUDATA.text() : std::string());
                (void)attributes.READFROMOBJECT(panel, true);
                return;
            }
        }
    }
    (void)attributes.READFROMOBJECT(object, false);
}

bool OXREPORTSDIALOG::GETELMUDAS(const objects::OXIOBJECT& object, objects::UDAS& attributes) {
    attributes_.read(object, attributes);
    return true;
}

void writeAttributeColumns(app::OXXL& xl, long row, const objects::UDAS& attributes,
                           const std::vector<data::OYREPORTFIELD>& columns) {
    for (const auto& column : columns) {
        const objects::UDAPTR att = attributes.SEEKATT(column._XCUDA);
        if (!att) continue;
        const std::string format = common::upperAscii(common::trimSpaces(column._XCUDAFORMAT)) == "N" ? kQuantityFormat
                                                                                                      : "@";
        const bool right = common::upperAscii(common::trimSpaces(column._XCUDAALIGN)) == "R";
        const bool bold = common::upperAscii(common::trimSpaces(column._XCUDABOLD)) == "1";
        std::string value = att->_XCVALUE;
        const bool memo = common::upperAscii(common::trimSpaces(att->_XCTYPE)) == "M";
        if (memo) {
            std::string converted;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
                    converted += "\r\n";
                    ++i;
                } else {
                    converted += value[i];
                }
            }
            value = converted;
        }
        app::OXXLCELL cell(value, format, right, bold);
        if (memo) cell.FORMATMEMO();
        reportCell(xl, column._XCCOL, row, cell);
    }
}

bool OXREPORTSDIALOG::OXREPPROCESSUDAS(app::OXXL& xl, const data::OXREPORT&, long row, const objects::UDAS& attributes,
                                       const std::vector<data::OYREPORTFIELD>& columns) {
    writeAttributeColumns(xl, row, attributes, columns);
    return true;
}

// ---- bill of materials

bool OXREPORTSDIALOG::REPSTKL(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeBillOfMaterials(report, c); });
}

bool OXREPORTSDIALOG::REPSTKL_BMP(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeSymbolBillOfMaterials(report, c); });
}

bool OXREPORTSDIALOG::REPSTKLUV(const data::OXREPORT& report) {
    return withContext([&](ReportContext& c) { return writeBoardBillOfMaterials(report, c); });
}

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
    const std::string picCol = report.GETCOL(172), descrCol = report.GETCOL(24), pcodeCol = report.GETCOL(47),
                      ausfCol = report.GETCOL(25), typeCol = report.GETCOL(174), qtyCol = report.GETCOL(26),
                      valueCol = report.GETCOL(44);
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
    const bool picture = !report.GETCOL(172).empty(), descr = !report.GETCOL(24).empty(),
               quantity = !report.GETCOL(26).empty();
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
    const std::string picCol = report.GETCOL(172), descrCol = report.GETCOL(24), qtyCol = report.GETCOL(26),
                      versionCol = report.GETCOL(25);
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
    const std::string boardCol = report.GETCOL(1), descrCol = report.GETCOL(24), qtyCol = report.GETCOL(26),
                      pcodeCol = report.GETCOL(47), modCol = report.GETCOL(49), ausfCol = report.GETCOL(25),
                      valueCol = report.GETCOL(44);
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

// ---- registry

namespace {

app::DialogOutcome showReportsDialog(app::WindowHandle, const std::vector<Value>& args) {
    app::DialogOutcome out;
    out.status = -1;
    long group = 0;
    OXREPORTSOWNER* owner = nullptr;
    for (const Value& v : args) {
        if (v.isNumber())
            group = static_cast<long>(v.number());
        else if (auto o = v.objectAs<OXREPORTSARGS>())
            owner = o->owner;
    }
    // Without its owner the dialog has no report list to offer.
    if (!owner) return out;
    OXREPORTSDIALOG dlg(*owner, group);
    dlg.SHOW();
    out.status = dlg.endCode() == 0 ? 0 : 2;
    return out;
}

}  // namespace

void installReportsDialog() { app::registerLaterDialog("OXREPORTSDIALOG", showReportsDialog); }

}  // namespace tamo::results
