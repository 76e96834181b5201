// The customer lists of the output dialog: the ZUV take-off workbook, the AFL
// list, the drawing-number register lists and the cable list of one
// distribution point, each written for a fake owner and read back with
// openpyxl.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTreeWidget>
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/oxxl.h"
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/values/appvalues.h"
#include "common/date.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/office/xlsx.h"
#include "results/output/customerowners.h"
#include "results/output/oxreportsdialog.h"
#include "results/tests/output/reportsowner_fixture.h"
#include "results/tests/oxm_fixture.h"

using namespace tamo;
using namespace tamo::results;

namespace {

// The owner a customer list dialog would be: its list view, take-off,
// open AFL table and project values.
struct CustomerListOwner : test::ListWriterOwner {
    using ListWriterOwner::ListWriterOwner;
    const gui::ListView* OLV() const override { return list.get(); }
    const TakeOffErrorsOwner* OMASSEN() const override { return &takeOff; }
    // Empty until openAflTable has run; REPAFL then answers FALSE and writes no file.
    app::OXDBSERVER* ODB() const override { return afl.get(); }
    // Decides which drawing number the register lists put into field 101: the internal one
    // ("I-100") or the external one ("E-100").
    bool LINTERN() const override { return internal; }
    // Goes into the header for "$PZL$"; an empty name leaves that place empty.
    std::string CPZL() const override { return registerName; }
    std::string CPN() const override { return "P-4711"; }
    std::string CPB() const override { return "Neubau Halle"; }

    // The texts are keyed by column name. The optional entry adds the data behind a register row,
    // from which the second and third index, date and status columns are filled; rows without one
    // leave these empty.
    void addItem(const std::map<std::string, std::string>& texts, const ZLINDEXENTRY* entry = nullptr) {
        gui::ListViewItem item;
        item.texts = texts;
        if (entry) item.values[kZlDataColumn] = *entry;
        list->addItem(item);
    }

    // Declared before the list view that is built on it: members are destroyed in reverse order,
    // so the view goes before its widget.
    std::unique_ptr<QTreeWidget> widget = std::make_unique<QTreeWidget>();
    std::unique_ptr<gui::ListView> list;
    TakeOffErrorsOwner takeOff;
    app::OXDBSERVERPTR afl;
    bool internal = true;
    std::string registerName;
};

// The output dialog with its take-off writer in reach.
struct CustomerListDialog : OXREPORTSDIALOG {
    using OXREPORTSDIALOG::OXREPORTSDIALOG;
    using OXREPORTSDIALOG::REPZUVMAT;
};

// Everything is kept as the text the readback prints. Bold is therefore "True" or "False", and the
// type is "s" for text and "n" for a number.
struct CustomerListCell {
    std::string value, type, format, bold, horizontal;
};
using CustomerListSheets = std::map<std::string, std::map<std::string, CustomerListCell>>;

// Gives each test a fresh owner and a template "KUNDE.xlsx" with three sheets, which report()
// enters as the template of each report it adds.
class CustomerListEnv : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        // Qt needs its application object before a widget is made, and the owner on the next line
        // creates one.
        gui::ensureApplication();
        owner = std::make_unique<CustomerListOwner>((master / "OXREPS.DBF").string());
        gui::ControlResource res;
        res.kind = gui::Kind::ListView;
        owner->list = std::make_unique<gui::ListView>(nullptr, res, owner->widget.get());
        // Finished workbooks are not to be opened on the screen during the tests. The switch
        // belongs to the whole program, so TearDown turns it back on.
        app::setWorkbookOpening(false);
        office::Workbook wb;
        ASSERT_TRUE(wb.open(office::emptyWorkbook("Zeichnungen")));
        // "&L", "&C" and "&R" start the left, centre and right part of an Excel header. "$RV"
        // stands directly before "$D$", so a list that does not know the one must still recognise
        // the other.
        wb.setHeader("&L$PZL$|$PB$&C$PN$&R$RV$D$");
        // The copies become sheets 2 and 3, the targets of the second and third column lists of a
        // report. A result of 0 or less means that no sheet was added.
        ASSERT_GT(wb.copySheet(1, "Material"), 0);
        ASSERT_GT(wb.copySheet(1, "Fehler"), 0);
        ASSERT_TRUE(wb.save((master / "KUNDE.xlsx").string()));
    }
    void TearDown() override {
        // The owner goes first, so its AFL table and widgets are gone before the base environment
        // is taken down.
        owner.reset();
        app::setWorkbookOpening(true);
        OxmEnv::TearDown();
    }

    // Each pair assigns a field number to a column letter: columns for sheet 1, scolumns for sheet
    // 2 and ncolumns for sheet 3. The reference stays valid when further reports are added,
    // because the owner's list holds shared pointers and not the reports themselves.
    data::OXREPORT& report(long id, std::vector<std::pair<long, std::string>> columns,
                           std::vector<std::pair<long, std::string>> scolumns = {},
                           std::vector<std::pair<long, std::string>> ncolumns = {}) {
        auto r = std::make_shared<data::OXREPORT>();
        r->_XIRID = id;
        r->_XIRGROUP = id;
        r->_XAGTYPES = {1};
        r->_XCRDESCR = "Kundenliste";
        r->_XCFNAME = "KUNDE.xlsx";
        // The first data row on all three sheets, which is why the expected cells start at row 4.
        r->_XISTARTROW = 4;
        r->columns = std::move(columns);
        r->scolumns = std::move(scolumns);
        r->ncolumns = std::move(ncolumns);
        owner->reports.reports.push_back(r);
        return *r;
    }

    // Turns the line output of the readback into a map by sheet and cell. A "sheet" line sets the
    // sheet for the lines after it, so the order of the lines matters.
    CustomerListSheets readBack(const std::string& name) {
        CustomerListSheets found;
        const auto out = readback::openpyxl((proj / name).string());
        EXPECT_EQ(out.status, 0) << out.out;
        std::string sheet;
        for (const auto& line : readback::lines(out.out, "")) {
            if (line.rfind("sheet ", 0) == 0) sheet = line.substr(6);
            // The header shares the map with the cells under a key that cannot be a cell
            // reference.
            if (line.rfind("header ", 0) == 0) found[sheet]["header"] = {line.substr(7), "", "", "", ""};
            if (line.rfind("cell ", 0) != 0) continue;
            std::vector<std::string> f;
            // Skips "cell "; the rest is split at the bars. A bar inside a cell value would shift
            // the parts after it, so test values must not contain one.
            std::size_t start = 5;
            while (true) {
                const auto bar = line.find('|', start);
                f.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos) break;
                start = bar + 1;
            }
            // The parts are reference, type, value and format, with bold at 5 and the alignment at
            // 7. A shorter line is dropped, and its cell then counts as missing.
            if (f.size() >= 8) found[sheet][f[0]] = {f[2], f[1], f[3], f[5], f[7]};
        }
        return found;
    }

    // The data cells of a sheet (without the header line).
    static std::size_t cellCount(const std::map<std::string, CustomerListCell>& sheet) {
        // Reading a missing cell with [] adds an empty one to the map. Counts are therefore
        // reliable just for references that have not been read that way before.
        return sheet.size() - sheet.count("header");
    }

    std::unique_ptr<CustomerListOwner> owner;
};

// ---- ZUV take-off

struct ZuvMaterial {
    // The quantity is text because the table keeps it in a character field; "12,5" has to arrive
    // with its comma.
    std::string block, codierung, menge;
};

// Creates the take-off table in the given folder. Apart from block, coding and quantity, all rows
// hold the same texts.
void writeZuvMaterial(const std::string& dir, const std::vector<ZuvMaterial>& rows) {
    dbf::Table t;
    ASSERT_TRUE(t.create(dir + "/OXZUVMK.DBF", {{"BLOCK", 'C', 14, 0},
                                                {"CODIERUNG", 'C', 11, 0},
                                                {"BREITE", 'C', 10, 0},
                                                {"MENGE", 'C', 20, 0},
                                                {"EINHEIT", 'C', 4, 0},
                                                {"KURZTEXT", 'C', 40, 0},
                                                {"FABRIKAT", 'C', 40, 0},
                                                {"TYP", 'C', 40, 0},
                                                {"SORTKEY", 'C', 14, 0},
                                                {"ID", 'C', 8, 0}}));
    // The running number keeps rows of the same block in writing order. It is compared as text, so
    // this holds up to nine rows: "10" would sort before "2".
    int id = 0;
    for (const auto& r : rows) {
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("BLOCK", r.block));
        EXPECT_TRUE(t.putString("CODIERUNG", r.codierung));
        EXPECT_TRUE(t.putString("BREITE", "200"));
        EXPECT_TRUE(t.putString("MENGE", r.menge));
        EXPECT_TRUE(t.putString("EINHEIT", "m"));
        EXPECT_TRUE(t.putString("KURZTEXT", "Kabelrinne"));
        EXPECT_TRUE(t.putString("SORTKEY", r.block));
        EXPECT_TRUE(t.putString("ID", std::to_string(++id)));
        EXPECT_TRUE(t.commit());
    }
    // The index sorts by block first, so blocks that belong to one group follow each other and the
    // writer can start a new group when the block changes.
    ASSERT_TRUE(t.createIndex(dir + "/OXZUVMK.NTX", "SORTKEY + ID"));
    // Closed here, so that the dialog opens the table and its index itself.
    t.close();
}

std::vector<std::pair<long, std::string>> zuvDrawingColumns() {
    std::vector<std::pair<long, std::string>> cols = {{101, "A"}, {118, "B"}, {103, "C"}, {104, "D"}, {105, "E"}};
    // Eight fields for the status codes 1 to 8: 107 gives "F" and 114 gives "M". Status 3 thus
    // belongs to field 109 in column "H".
    for (long field = 107; field <= 114; ++field) cols.emplace_back(field, std::string(1, char('F' + field - 107)));
    return cols;
}

// Three drawings with fewer and fewer texts. Their statuses are the first valid code, one in the
// middle, and 9, which has no column.
void addZuvDrawings(CustomerListOwner& owner) {
    owner.addItem({{"ZL_DWG", "EG.dwg"},
                   {"ZL_ZNR", "Z-100"},
                   {"ZL_TITEL", "Erdgeschoss"},
                   {"ZL_INDEX", "A"},
                   {"ZL_INDDAT", "01.02.24"},
                   {"ZL_STATUS", "1"}});
    owner.addItem({{"ZL_DWG", "OG.dwg"}, {"ZL_ZNR", "Z-101"}, {"ZL_TITEL", "Obergeschoss"}, {"ZL_STATUS", "3"}});
    owner.addItem({{"ZL_DWG", "DG.dwg"}, {"ZL_ZNR", "Z-102"}, {"ZL_STATUS", "9"}});
}

TEST_F(CustomerListEnv, ZuvDrawingsMaterialGroupsAndErrors) {
    // The same field number can mean different things on two sheets: 306 is the short text in the
    // material list and the first value of an error row in the error list.
    report(14, zuvDrawingColumns(), {{301, "A"}, {302, "B"}, {303, "C"}, {304, "D"}, {306, "F"}},
           {{306, "A"}, {301, "B"}, {302, "C"}, {304, "D"}, {309, "E"}});
    addZuvDrawings(*owner);
    // "101A" and "101B" share their first three characters and form one group in rows 4 and 5.
    // "102" starts the next group after a blank row, in row 7.
    writeZuvMaterial(proj.string(), {{"101A", "K1", "12,5"}, {"101B", "K2", "3"}, {"102", "K3", "7"}});
    owner->takeOff._XOERRORS.errors = {{"Rinne", "101A", "K9", 12, "Unbekannte Codierung"}};
    OXREPORTSDIALOG dlg(*owner, 14);
    dlg.PBOK();
    EXPECT_EQ(dlg.endCode(), 0);
    // The row after the last material row 7. The single error row would give 5, so the value
    // belongs to the material sheet.
    EXPECT_EQ(dlg._XILASTROW, 8);
    auto got = readBack("Massenermittlung.xlsx");

    auto& drawings = got["Zeichnungen"];
    EXPECT_EQ(drawings["A4"].value, "EG.dwg");
    EXPECT_EQ(drawings["B4"].value, "Z-100");
    EXPECT_EQ(drawings["C4"].value, "A");
    EXPECT_EQ(drawings["D4"].value, "01.02.24");
    EXPECT_EQ(drawings["E4"].value, "Erdgeschoss");
    // "@" is Excel's text format, so an entry that looks like a number or a date is not converted.
    EXPECT_EQ(drawings["E4"].format, "@");
    EXPECT_EQ(drawings["F4"].value, "x");
    EXPECT_EQ(drawings["A5"].value, "OG.dwg");
    EXPECT_EQ(drawings["A6"].value, "DG.dwg");
    EXPECT_EQ(drawings.count("A7"), 0u);
    // Status 3 crosses field 109 (H) only; status 9 crosses nothing.
    for (char col = 'F'; col <= 'M'; ++col) {
        EXPECT_EQ(drawings.count(std::string(1, col) + "5"), col == 'H' ? 1u : 0u) << col;
        EXPECT_EQ(drawings.count(std::string(1, col) + "6"), 0u) << col;
    }

    auto& material = got["Material"];
    EXPECT_EQ(material["A4"].value, "101A");
    EXPECT_EQ(material["A4"].bold, "True");
    // Stays text with its decimal comma, as in the table, and is just aligned like a number.
    EXPECT_EQ(material["D4"].value, "12,5");
    EXPECT_EQ(material["D4"].horizontal, "right");
    EXPECT_EQ(material["D4"].type, "s");
    EXPECT_EQ(material["F4"].value, "Kabelrinne");
    EXPECT_EQ(material["F4"].bold, "False");
    EXPECT_EQ(material["A5"].value, "101B");
    EXPECT_EQ(material.count("A6"), 0u);
    EXPECT_EQ(material["A7"].value, "102");

    auto& errors = got["Fehler"];
    EXPECT_EQ(errors["A4"].value, "Rinne");
    EXPECT_EQ(errors["B4"].value, "101A");
    EXPECT_EQ(errors["C4"].value, "K9");
    // The number of the error is an integer in the owner but is written as text, aligned to the
    // right.
    EXPECT_EQ(errors["D4"].value, "12");
    EXPECT_EQ(errors["D4"].type, "s");
    EXPECT_EQ(errors["D4"].horizontal, "right");
    EXPECT_EQ(errors["E4"].value, "Unbekannte Codierung");
}

TEST_F(CustomerListEnv, ZuvErrorRowsFollowTheGroupsWhateverIsPlaced) {
    writeZuvMaterial(proj.string(), {{"101", "K1", "1"}});
    // The umlaut takes two bytes in UTF-8. Counted in characters, "Ä01" and "Ä05" are two groups;
    // the first three bytes would be "Ä0" for all three errors and put the last one in row 6
    // instead of 7.
    owner->takeOff._XOERRORS.errors = {
        {"a", "Ä01x", "", 1, "eins"}, {"b", "Ä01y", "", 2, "zwei"}, {"c", "Ä05", "", 3, "drei"}};
    // Only the error text is placed: the rows still advance by the groups
    // of the blocks' first three characters.
    const auto& onlyText = report(14, {}, {}, {{309, "E"}});
    // REPZUVMAT is called directly with a report, so the second report with the same number
    // further down causes no mix-up.
    CustomerListDialog dlg(*owner, 14);
    ASSERT_TRUE(dlg.REPZUVMAT(onlyText));
    auto errors = readBack("Massenermittlung.xlsx")["Fehler"];
    EXPECT_EQ(errors["E4"].value, "eins");
    EXPECT_EQ(errors["E5"].value, "zwei");
    // Rows 4 and 5 for the first group, row 6 blank, row 7 for the second.
    EXPECT_EQ(errors["E7"].value, "drei");
    EXPECT_EQ(cellCount(errors), 3u);

    // Nothing of sheet 3 placed: nothing there, and still a full run.
    const auto& none = report(14, {}, {{301, "A"}});
    CustomerListDialog second(*owner, 14);
    ASSERT_TRUE(second.REPZUVMAT(none));
    auto got = readBack("Massenermittlung.xlsx");
    EXPECT_EQ(cellCount(got["Fehler"]), 0u);
    EXPECT_EQ(got["Material"]["A4"].value, "101");
    // One material row in row 4, so the next is 5; the three errors, for which no column is
    // placed, do not move it.
    EXPECT_EQ(second._XILASTROW, 5);
}

TEST_F(CustomerListEnv, ZuvWithoutMaterialTableKeepsSheetOneAndTheDialogOpen) {
    report(14, zuvDrawingColumns(), {{301, "A"}}, {{309, "E"}});
    addZuvDrawings(*owner);
    owner->takeOff._XOERRORS.errors = {{"a", "101", "", 1, "eins"}};
    OXREPORTSDIALOG dlg(*owner, 14);
    // The table's retry prompt, answered No.
    const std::size_t boxes = gui::test::shownBoxes().size();
    gui::test::queueAnswer(gui::IDNO);
    dlg.PBOK();
    EXPECT_EQ(gui::test::shownBoxes().size(), boxes + 1);
    // A failed writer must not end the dialog; the user can still choose something else or cancel.
    EXPECT_FALSE(dlg.isEnded());
    auto got = readBack("Massenermittlung.xlsx");
    EXPECT_EQ(got["Zeichnungen"]["A4"].value, "EG.dwg");
    // The second drawing has status 3, so its cross shows that sheet 1 was written completely
    // before the material table was asked for.
    EXPECT_EQ(got["Zeichnungen"]["H5"].value, "x");
    EXPECT_EQ(cellCount(got["Material"]), 0u);
    // The owner does have an error, but the error sheet comes after the material and is not
    // reached.
    EXPECT_EQ(cellCount(got["Fehler"]), 0u);
}

// ---- AFL list

struct AflPit {
    // Without a date, DATINT is stored empty; otherwise it is given as year, month and day without
    // separators.
    std::string pit;
    double x, y;
    std::string datint{};
};

// Builds the table in an inner block and closes it, then opens it through the program's own
// function into the owner. The dialog writes from this open table, with the index deciding the
// order of the rows.
void openAflTable(CustomerListOwner& owner, const std::string& dir, const std::vector<AflPit>& pits) {
    {
        dbf::Table t;
        dbf::Structure s = {{"PITNR", 'C', 10, 0},
                            {"X", 'N', 20, 2},
                            {"Y", 'N', 20, 2},
                            {"CODIERUNG", 'C', 10, 0},
                            {"SYSTEM", 'C', 10, 0}};
        // Adds the four fields of side 1 and then those of side 2: GEB_RW1 to ZAEHLNR1, GEB_RW2 to
        // ZAEHLNR2.
        for (const char* side : {"1", "2"})
            for (const char* f : {"GEB_RW", "STRKR", "GER", "ZAEHLNR"})
                s.push_back({std::string(f) + side, 'C', 10, 0});
        for (const auto& f : std::vector<dbf::FieldDef>{{"BLOCK", 'C', 8, 0},
                                                        {"DWGINT", 'C', 30, 0},
                                                        {"INDINT", 'C', 2, 0},
                                                        {"DATINT", 'D', 8, 0},
                                                        {"DWGEXT", 'C', 30, 0},
                                                        {"INDEXT", 'C', 2, 0},
                                                        {"DATEXT", 'D', 8, 0}})
            s.push_back(f);
        ASSERT_TRUE(t.create(dir + "/AFLMASS.DBF", s));
        for (const auto& p : pits) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("PITNR", p.pit));
            EXPECT_TRUE(t.putNumber("X", p.x));
            EXPECT_TRUE(t.putNumber("Y", p.y));
            EXPECT_TRUE(t.putString("CODIERUNG", "C7"));
            // Of the paired fields just one on each side is filled, so a writer that took the
            // wrong side would leave the cell empty.
            EXPECT_TRUE(t.putString("GEB_RW1", "G1"));
            EXPECT_TRUE(t.putString("ZAEHLNR2", "Z2"));
            EXPECT_TRUE(t.putString("DWGINT", "Z-" + p.pit));
            EXPECT_TRUE(t.putDate("DATINT", p.datint));
            EXPECT_TRUE(t.commit());
        }
        // str() pads numbers on the left to a fixed width, so comparing the keys as text gives the
        // numeric order: 200 comes before 1234.5, and 5 before 30.
        ASSERT_TRUE(t.createIndex(dir + "/AFLMASS.NTX", "str(X) + str(Y)"));
        t.close();
    }
    ASSERT_TRUE(app::OOPEN_DBF(dir + "/AFLMASS.DBF", dir + "/AFLMASS.NTX", true, owner.afl));
}

// Pit A, X B, Y C, coding D, building side 1 E, counter side 2 F,
// internal drawing G and its date H.
std::vector<std::pair<long, std::string>> aflColumns() {
    return {{200, "A"}, {201, "B"}, {202, "C"}, {203, "D"}, {205, "E"}, {212, "F"}, {214, "G"}, {216, "H"}};
}

TEST_F(CustomerListEnv, AflEmptyTableFillsTheHeaderOnly) {
    const auto& r = report(5, aflColumns());
    openAflTable(*owner, proj.string(), {});
    OXREPORTSDIALOG dlg(*owner, 5);
    ASSERT_TRUE(dlg.REPAFL(r));
    // With no rows the value stays at the start row 4.
    EXPECT_EQ(dlg._XILASTROW, 4);
    auto sheet = readBack("AFL.xlsx")["Zeichnungen"];
    EXPECT_EQ(cellCount(sheet), 0u);
    // The left header part holds two placeholders with a bar between them; the first is empty
    // because the owner has no register name. "$RV$D$" stays as it is, since this list fills
    // neither.
    EXPECT_EQ(sheet["header"].value, "|Neubau Halle|P-4711|$RV$D$");
}

TEST_F(CustomerListEnv, AflRowsInTheOwnersOrderWithValueFormat) {
    const auto& r = report(5, aflColumns());
    // Written in an order that differs from the index, so rows in record order would fail the
    // checks below.
    openAflTable(*owner, proj.string(),
                 {{"S3", 1234.5, 10, "20240305"}, {"S1", 200, 30}, {"S2", 200, 5}, {"S4", 99999.25, 0}});
    OXREPORTSDIALOG dlg(*owner, 5);
    ASSERT_TRUE(dlg.REPAFL(r));
    // Four rows from 4 to 7; the value is the next free row.
    EXPECT_EQ(dlg._XILASTROW, 8);
    auto sheet = readBack("AFL.xlsx")["Zeichnungen"];
    // By X, then Y, as the owner's index sorts them.
    EXPECT_EQ(sheet["A4"].value, "S2");
    EXPECT_EQ(sheet["A5"].value, "S1");
    EXPECT_EQ(sheet["A6"].value, "S3");
    EXPECT_EQ(sheet["A7"].value, "S4");
    EXPECT_EQ(sheet["A6"].type, "s");
    EXPECT_EQ(sheet["B6"].value, "1234.5");
    // A real number that Excel can calculate with. Its format is converted from the program's
    // German notation into the one stored in the file.
    EXPECT_EQ(sheet["B6"].type, "n");
    EXPECT_EQ(sheet["B6"].format, app::fileNumberFormat("?.??0,00"));
    EXPECT_EQ(sheet["B6"].horizontal, "right");
    EXPECT_EQ(sheet["C6"].value, "10");
    EXPECT_EQ(sheet["D6"].value, "C7");
    EXPECT_EQ(sheet["D6"].horizontal, "right");
    EXPECT_EQ(sheet["E6"].value, "G1");
    EXPECT_EQ(sheet["F6"].value, "Z2");
    EXPECT_EQ(sheet["G6"].value, "Z-S3");
    // The date is written as text in this list, while the register list writes real dates.
    EXPECT_EQ(sheet["H6"].value, "05.03.24");
    EXPECT_EQ(sheet["H6"].format, "@");
    // An empty date writes nothing.
    EXPECT_EQ(sheet.count("H4"), 0u);
    EXPECT_EQ(sheet["A4"].bold, "False");
    // The template's column widths stay: the sheet is not fitted.
    const auto widths = readback::python(
        "import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "print(sorted(k for k, d in ws.column_dimensions.items() if d.customWidth))",
        {(proj / "AFL.xlsx").string()});
    // The script prints the columns with a width of their own. The template has none, and fitting
    // the columns to their texts would have added some.
    EXPECT_EQ(widths.out, "[]\n");
    // LibreOffice Calc opens the list and reads the same cells.
    const std::string written = (proj / "AFL.xlsx").string();
    const std::string csv = readback::convertWithCalc(written, "csv", proj / "calc");
    // An empty path means that the conversion gave no file; the comparison needs both files.
    ASSERT_FALSE(csv.empty());
    const auto same = readback::python(readback::kCompareCsv, {written, csv});
    EXPECT_EQ(same.status, 0) << same.out;
}

TEST_F(CustomerListEnv, AflWithoutTheOwnersTableWritesNothing) {
    const auto& r = report(5, aflColumns());
    OXREPORTSDIALOG dlg(*owner, 5);
    // openAflTable was not called, so the owner's table pointer is still empty.
    EXPECT_FALSE(dlg.REPAFL(r));
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / "AFL.xlsx"));
}

// ---- drawing-number register lists

// Numbers A, B, C; indexes D, E, F; dates G, H, I; title J; status block 1
// from K, block 2 from S, block 3 from AA; building AI, group AJ,
// reference AK and its index AL; editor AM.
std::vector<std::pair<long, std::string>> registerColumns(bool statusBlocks = true) {
    std::vector<std::pair<long, std::string>> cols = {{101, "A"},  {118, "B"},  {119, "C"},  {103, "D"},  {120, "E"},
                                                      {121, "F"},  {104, "G"},  {122, "H"},  {123, "I"},  {105, "J"},
                                                      {106, "AI"}, {115, "AJ"}, {116, "AK"}, {117, "AL"}, {140, "AM"}};
    // Leaves out all 24 status columns, to test that a status without a column writes no cross.
    if (!statusBlocks) return cols;
    const std::string letters[] = {"K", "L", "M", "N", "O",  "P",  "Q",  "R",  "S",  "T",  "U",  "V",
                                   "W", "X", "Y", "Z", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH"};
    // Code i + 1 of each block goes to the same place in its group of eight letters. Shown status
    // 3 gives "M", internal status 4 gives letters[11], "V", and external status 6 gives
    // letters[21], "AF".
    for (long i = 0; i < 8; ++i) {
        cols.emplace_back(107 + i, letters[i]);
        cols.emplace_back(124 + i, letters[8 + i]);
        cols.emplace_back(132 + i, letters[16 + i]);
    }
    return cols;
}

// Internal index, date and editor, then external index and date; the last two are the internal and
// the external status. The blanks around the 6 check that a status is trimmed before it is
// matched.
const ZLINDEXENTRY kRegisterCurrent = {
    "B", Date::fromYmd(2024, 5, 6), "mk", "2", Date::fromYmd(2024, 6, 7), "ext", "4", " 6 "};
// Has no external date, so that column must stay empty, and an external status 9, which has no
// column.
const ZLINDEXENTRY kRegisterOlder = {"A", Date::fromYmd(2023, 1, 2), "mk", "1", Date(), "", "2", "9"};

// The given status is the one shown in the list and applies to the current row; the older row has
// a fixed 2.
void addRegisterRows(CustomerListOwner& owner, const std::string& status) {
    owner.addItem({{"ZL_INTERN", "I-100"},
                   {"ZL_EXTERN", "E-100"},
                   {"ZL_TITEL", "Lageplan"},
                   {"ZL_INDEX", "B"},
                   {"ZL_INDDAT", "06.05.24"},
                   {"ZL_INDBY", "mk"},
                   {"ZL_STATUS", status},
                   {"ZL_GEB", "H1"},
                   {"ZL_GRUPPE", "G2"},
                   {"ZL_XREF", "X-1"},
                   {"ZL_INDEXXREF", "c"}},
                  &kRegisterCurrent);
    // The older index of the same number: only its index columns.
    owner.addItem({{"ZL_INDEX", "A"}, {"ZL_INDDAT", "02.01.23"}, {"ZL_INDBY", "mk"}, {"ZL_STATUS", "2"}},
                  &kRegisterOlder);
}

TEST_F(CustomerListEnv, RegisterEmptyListFillsTheHeaderOnly) {
    owner->registerName = "Kundenregister";
    const auto& zl = report(3, registerColumns());
    OXREPORTSDIALOG dlg(*owner, 3);
    ASSERT_TRUE(dlg.REPZL(zl));
    EXPECT_EQ(dlg._XILASTROW, 4);
    auto sheet = readBack("Zeichnungsliste-Status.xlsx")["Zeichnungen"];
    EXPECT_EQ(cellCount(sheet), 0u);
    // "$RV" is no placeholder of this list; "$D$" after it is the date.
    EXPECT_EQ(sheet["header"].value, "Kundenregister|Neubau Halle|P-4711|$RV" + dtoc(Date::today()));

    const auto& oxzl = report(11, registerColumns());
    // The dialog is opened for report 3 but the writer gets report 11: it works from the report
    // passed in, not from the one selected.
    OXREPORTSDIALOG second(*owner, 3);
    ASSERT_TRUE(second.REPOXZL(oxzl));
    EXPECT_EQ(second._XILASTROW, 4);
    sheet = readBack("Zeichnungsliste.xlsx")["Zeichnungen"];
    EXPECT_EQ(cellCount(sheet), 0u);
    EXPECT_EQ(sheet["header"].value.find("$D$"), std::string::npos) << sheet["header"].value;
}

TEST_F(CustomerListEnv, RegisterListRowsHistoryAndStatusCrosses) {
    addRegisterRows(*owner, " 3 ");
    report(3, registerColumns());
    OXREPORTSDIALOG dlg(*owner, 3);
    dlg.PBOK();
    EXPECT_EQ(dlg.endCode(), 0);
    // The current row and its older index fill rows 4 and 5.
    EXPECT_EQ(dlg._XILASTROW, 6);
    auto sheet = readBack("Zeichnungsliste-Status.xlsx")["Zeichnungen"];
    // The register OXZL has no designation: its placeholder goes empty.
    EXPECT_EQ(sheet["header"].value, "|Neubau Halle|P-4711|$RV" + dtoc(Date::today()));
    // A and B agree because field 101 follows the owner's choice of internal numbers, while 118 is
    // the internal number in either case. D comes from the text shown in the list, E and F from
    // the entry behind the row.
    const std::map<std::string, std::string> first = {{"A4", "I-100"},
                                                      {"B4", "I-100"},
                                                      {"C4", "E-100"},
                                                      {"D4", "B"},
                                                      {"E4", "B"},
                                                      {"F4", "2"},
                                                      // Dates are dates, shown in the program's date format.
                                                      {"G4", "2024-05-06 00:00:00"},
                                                      {"H4", "2024-05-06 00:00:00"},
                                                      {"I4", "2024-06-07 00:00:00"},
                                                      {"J4", "Lageplan"},
                                                      {"AI4", "H1"},
                                                      {"AJ4", "G2"},
                                                      {"AK4", "X-1"},
                                                      {"AL4", "c"},
                                                      // Shown status 3, internal 4, external " 6 ".
                                                      {"M4", "x"},
                                                      {"V4", "x"},
                                                      {"AF4", "x"}};
    for (const auto& [ref, value] : first) EXPECT_EQ(sheet[ref].value, value) << ref;
    // The dots are escaped, so they are shown literally in whatever language the workbook is
    // opened.
    EXPECT_EQ(sheet["G4"].format, "DD\\.MM\\.YY");
    EXPECT_EQ(sheet["A4"].bold, "False");
    EXPECT_EQ(sheet["AI4"].horizontal, "right");
    EXPECT_EQ(sheet["AK4"].horizontal, "right");
    EXPECT_EQ(sheet.count("AM4"), 0u);
    // The history row: its index columns, no number, title or building;
    // internal status 2 crosses, external 9 does not.
    for (const char* empty : {"A5", "B5", "C5", "J5", "AI5", "AK5", "I5"}) EXPECT_EQ(sheet.count(empty), 0u) << empty;
    EXPECT_EQ(sheet["D5"].value, "A");
    EXPECT_EQ(sheet["H5"].value, "2023-01-02 00:00:00");
    // Status 2 is the second letter of its block: "L" for the shown status and "T" for the
    // internal one.
    EXPECT_EQ(sheet["L5"].value, "x");
    EXPECT_EQ(sheet["T5"].value, "x");
    std::size_t crosses = 0;
    for (const auto& [ref, cell] : sheet) crosses += cell.value == "x" ? 1 : 0;
    // Three crosses in row 4 and two in row 5. Counting over the whole sheet also finds crosses in
    // columns that are not checked singly.
    EXPECT_EQ(crosses, 5u);
}

TEST_F(CustomerListEnv, RegisterStatusMarksOnlyCodesOneToEight) {
    // Values next to the valid range, an empty one, and "3 4", which must not be taken for its
    // leading 3.
    for (const std::string status : {"9", "", "0", "3 4"}) {
        // The owner serves all four passes, so the row of the previous pass has to go first.
        owner->list->deleteAll();
        owner->addItem({{"ZL_INTERN", "I-1"}, {"ZL_STATUS", status}});
        const auto& r = report(3, registerColumns());
        OXREPORTSDIALOG dlg(*owner, 3);
        ASSERT_TRUE(dlg.REPZL(r)) << status;
        auto sheet = readBack("Zeichnungsliste-Status.xlsx")["Zeichnungen"];
        // Just the number in A4 and B4. The count comes before the access by reference below,
        // which could add a cell.
        EXPECT_EQ(cellCount(sheet), 2u) << status;
        EXPECT_EQ(sheet["A4"].value, "I-1") << status;
    }
}

TEST_F(CustomerListEnv, RegisterExternalNumbersAndNoStatusColumns) {
    owner->internal = false;
    addRegisterRows(*owner, "3");
    const auto& zl = report(3, registerColumns(false));
    OXREPORTSDIALOG dlg(*owner, 3);
    ASSERT_TRUE(dlg.REPZL(zl));
    auto sheet = readBack("Zeichnungsliste-Status.xlsx")["Zeichnungen"];
    EXPECT_EQ(sheet["A4"].value, "E-100");
    // Both rows carry valid statuses, but without status columns there is no place for a cross.
    for (const auto& [ref, cell] : sheet) EXPECT_NE(cell.value, "x") << ref;

    const auto& oxzl = report(11, registerColumns());
    OXREPORTSDIALOG second(*owner, 3);
    ASSERT_TRUE(second.REPOXZL(oxzl));
    sheet = readBack("Zeichnungsliste.xlsx")["Zeichnungen"];
    EXPECT_EQ(sheet["A4"].value, "E-100");
}

TEST_F(CustomerListEnv, OxzlBoldNumberAndTitleStatusTextAndEditor) {
    addRegisterRows(*owner, "3");
    report(11, registerColumns());
    OXREPORTSDIALOG dlg(*owner, 11);
    dlg.PBOK();
    EXPECT_EQ(dlg.endCode(), 0);
    EXPECT_EQ(dlg._XILASTROW, 6);
    auto sheet = readBack("Zeichnungsliste.xlsx")["Zeichnungen"];
    EXPECT_EQ(sheet["A4"].value, "I-100");
    // Number and title stand out in this list; the internal number in B, although it has the same
    // text, does not.
    EXPECT_EQ(sheet["A4"].bold, "True");
    EXPECT_EQ(sheet["J4"].value, "Lageplan");
    EXPECT_EQ(sheet["J4"].bold, "True");
    EXPECT_EQ(sheet["B4"].bold, "False");
    // The status code as a number in field 107 (K), the editor in 140 (AM).
    EXPECT_EQ(sheet["K4"].value, "3");
    // In this list field 107 takes the code itself, while the status list uses it as the cross
    // column for status 1.
    EXPECT_EQ(sheet["K4"].format, "0");
    EXPECT_EQ(sheet["AM4"].value, "mk");
    EXPECT_EQ(sheet["K5"].value, "2");
    EXPECT_EQ(sheet["AM5"].value, "mk");
    // No crosses, no building or group.
    for (const char* none : {"M4", "V4", "AF4", "AI4", "AJ4"}) EXPECT_EQ(sheet.count(none), 0u) << none;
    EXPECT_EQ(sheet["AK4"].horizontal, "right");
    EXPECT_EQ(sheet["header"].value.find("$PB$"), std::string::npos);
}

// ---- cable list of one distribution point

struct RvCableRecord {
    // A cable with its board and circuit, its number and its two ends; the point's list sees it as
    // incoming when "nach" is the point and as outgoing when "von" is.
    std::string board, circuit, knr, von, nach;
    double menge = 1;
};

// Writes the cable list the dialog reads. Both ends are 254 characters wide, so a long route is
// kept whole and it is the writer that has to wrap it.
void writeRvCables(const std::string& dir, const std::vector<RvCableRecord>& rows) {
    dbf::Table t;
    ASSERT_TRUE(t.create(dir + "/KL.DBF", {{"BEZ_VERT", 'C', 12, 0},
                                           {"STRKRNR", 'C', 8, 0},
                                           {"KNR", 'C', 30, 0},
                                           {"KURZTEXT1", 'C', 40, 0},
                                           {"MENGE", 'N', 10, 2},
                                           {"VON", 'C', 254, 0},
                                           {"NACH", 'C', 254, 0}}));
    for (const auto& r : rows) {
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("BEZ_VERT", r.board));
        EXPECT_TRUE(t.putString("STRKRNR", r.circuit));
        EXPECT_TRUE(t.putString("KNR", r.knr));
        EXPECT_TRUE(t.putString("KURZTEXT1", "Text " + r.knr));
        EXPECT_TRUE(t.putNumber("MENGE", r.menge));
        EXPECT_TRUE(t.putString("VON", r.von));
        EXPECT_TRUE(t.putString("NACH", r.nach));
        EXPECT_TRUE(t.commit());
    }
    // Sorts by board, circuit and cable number as text, which puts circuit "12" before circuit
    // "3".
    ASSERT_TRUE(t.createIndex(dir + "/KL.NTX", "BEZ_VERT + STRKRNR + KNR"));
    t.close();
}

// Board A, circuit B; incoming C, D, E; outgoing F, G, H; the wrapped
// lines of the incoming cable I, of the outgoing one J.
std::vector<std::pair<long, std::string>> rvColumns() {
    return {{1, "A"}, {2, "B"}, {11, "C"}, {12, "D"}, {13, "E"}, {14, "F"}, {15, "G"}, {16, "H"}, {17, "I"}, {18, "J"}};
}

TEST_F(CustomerListEnv, RvGroupsPairsAndWrappedLines) {
    // 91 characters with a single blank after the first 60: the text breaks there into one line of
    // 60 and one of 30.
    const std::string longRoute = std::string(60, 'a') + " " + std::string(30, 'b');
    // UV2 is written first but must come last by the index. The routes cover a cable into the
    // point, one out of it, one that does both and one that does neither.
    writeRvCables(proj.string(), {
                                     {"UV2", "1", "K5", "", "VT"},
                                     {"UV1", "12", "K1", longRoute, "VT"},
                                     {"UV1", "12", "K2", "VT", "Raum 1"},
                                     {"UV1", "12", "K3", "VT", "VT", 2.5},
                                     {"UV1", "3", "K4", "UV0", "Raum 2"},
                                     {"UV1", "3", "K6", "VT", "Raum 3"},
                                 });
    const auto& r = report(1, rvColumns());
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRV(r, "VT"));
    auto sheet = readBack("Kabelzugliste VT.xlsx")["Zeichnungen"];
    // Groups by board and circuit: circuits 12 and 3 of UV1 apart, and of
    // circuit 3 only K6, since K4 does not touch the point.
    EXPECT_EQ(sheet["A4"].value, "UV1");
    EXPECT_EQ(sheet["A4"].bold, "True");
    EXPECT_EQ(sheet["B4"].value, "12");
    EXPECT_EQ(sheet["B4"].horizontal, "right");
    // Incoming K1 (two VON lines) beside outgoing K2 (one NACH line).
    EXPECT_EQ(sheet["C4"].value, "K1");
    EXPECT_EQ(sheet["D4"].value, "Text K1");
    EXPECT_EQ(sheet["E4"].value, "1");
    EXPECT_EQ(sheet["E4"].horizontal, "right");
    EXPECT_EQ(sheet["I4"].value, std::string(60, 'a'));
    EXPECT_EQ(sheet["I5"].value, std::string(30, 'b'));
    EXPECT_EQ(sheet["F4"].value, "K2");
    EXPECT_EQ(sheet["J4"].value, "Raum 1");
    // The pair takes as many rows as its longer side: two for K1, one for K2. J5 therefore stays
    // empty and the next pair starts in row 6.
    EXPECT_EQ(sheet.count("J5"), 0u);
    // K3 ends and starts at the point: in both lists.
    EXPECT_EQ(sheet["C6"].value, "K3");
    EXPECT_EQ(sheet["F6"].value, "K3");
    EXPECT_EQ(sheet["H6"].value, "2.5");
    EXPECT_EQ(sheet["I6"].value, "VT");
    EXPECT_EQ(sheet["J6"].value, "VT");
    // The next group after one blank row: the other circuit of the same board.
    EXPECT_EQ(sheet.count("A7"), 0u);
    EXPECT_EQ(sheet["A8"].value, "UV1");
    EXPECT_EQ(sheet["B8"].value, "3");
    EXPECT_EQ(sheet.count("C8"), 0u);
    EXPECT_EQ(sheet["F8"].value, "K6");
    EXPECT_EQ(sheet["J8"].value, "Raum 3");
    // Row 9 is the blank row after the one pair of circuit 3.
    EXPECT_EQ(sheet.count("A9"), 0u);
    EXPECT_EQ(sheet["A10"].value, "UV2");
    EXPECT_EQ(sheet["B10"].value, "1");
    EXPECT_EQ(sheet["C10"].value, "K5");
    // An incoming cable without a route still takes its row.
    EXPECT_EQ(sheet.count("I10"), 0u);
    // The last cable is in row 10; its group ends with a blank row 11, so the next free row is 12.
    EXPECT_EQ(dlg._XILASTROW, 12);
    // Here "$RV" is a placeholder and is replaced by the name of the point.
    EXPECT_EQ(sheet["header"].value.find("$RV"), std::string::npos) << sheet["header"].value;
    EXPECT_NE(sheet["header"].value.find("VT"), std::string::npos) << sheet["header"].value;
}

TEST_F(CustomerListEnv, RvEmptyPairsKeepTheirRows) {
    // A board name of twelve characters, some of them two bytes long.
    writeRvCables(proj.string(), {{"ÜVÄÖ-Kühlung", "07", "K1", "", "VT"}, {"ÜVÄÖ-Kühlung", "07", "K2", "", "VT"}});
    const auto& r = report(1, rvColumns());
    OXREPORTSDIALOG dlg(*owner, 1);
    ASSERT_TRUE(dlg.REPRV(r, "VT"));
    auto sheet = readBack("Kabelzugliste VT.xlsx")["Zeichnungen"];
    EXPECT_EQ(sheet["A4"].value, "ÜVÄÖ-Kühlung");
    // The leading zero of the circuit "07" is dropped.
    EXPECT_EQ(sheet["B4"].value, "7");
    EXPECT_EQ(sheet["C4"].value, "K1");
    EXPECT_EQ(sheet["C5"].value, "K2");
    // Rows 4 and 5 for the two cables, one blank row, then 7. If empty routes took no row, K2
    // would overwrite K1.
    EXPECT_EQ(dlg._XILASTROW, 7);
}

TEST_F(CustomerListEnv, RvPointNameStaysOneFileNameInTheProject) {
    writeRvCables(proj.string(), {{"UV1", "1", "K1", "x", "a/../b"}});
    const auto& r = report(1, rvColumns());
    OXREPORTSDIALOG dlg(*owner, 1);
    // The cable is looked up by the unchanged name; the slashes are replaced for the file name
    // alone.
    ASSERT_TRUE(dlg.REPRV(r, "a/../b"));
    EXPECT_TRUE(oxm_test::stdfs::exists(proj / "Kabelzugliste a_.._b.xlsx"));
    // Taken as a path, "Kabelzugliste a/../b.xlsx" would end up as "b.xlsx" in the project folder.
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / "b.xlsx"));
    EXPECT_EQ(readBack("Kabelzugliste a_.._b.xlsx")["Zeichnungen"]["C4"].value, "K1");
}

TEST_F(CustomerListEnv, RvWithoutCableListWritesNothing) {
    const auto& r = report(1, rvColumns());
    OXREPORTSDIALOG dlg(*owner, 1);
    // Answers the prompt for the missing cable list with No, which ends the attempt.
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(dlg.REPRV(r, "VT"));
    EXPECT_FALSE(oxm_test::stdfs::exists(proj / "Kabelzugliste VT.xlsx"));
}

}  // namespace

namespace {

// A folder where the workbook goes: every writer answers FALSE after the
// writer's message, and the AFL dialog's table stays where it was.
TEST_F(CustomerListEnv, WorkbookThatCannotBeWrittenIsNoSuccess) {
    writeZuvMaterial(proj.string(), {{"101", "K1", "1"}});
    writeRvCables(proj.string(), {{"UV1", "1", "K1", "x", "VT"}});
    openAflTable(*owner, proj.string(), {{"S1", 1, 1}, {"S2", 2, 2}});
    // Moves to the second record, since a writer that merely returned to the top would go
    // unnoticed if the table stood on the first.
    ASSERT_TRUE(owner->afl->goTop());
    ASSERT_TRUE(owner->afl->skip(1));
    const auto aflRecord = owner->afl->recNo();
    addRegisterRows(*owner, "3");
    struct Case {
        long id;
        std::string target;
    };
    for (const Case& c :
         {Case{14, "Massenermittlung.xlsx"}, Case{5, "AFL.xlsx"}, Case{3, "Zeichnungsliste-Status.xlsx"},
          Case{11, "Zeichnungsliste.xlsx"}, Case{1, "Kabelzugliste VT.xlsx"}}) {
        // A folder under the target name keeps the workbook from being written, whatever rights
        // the user has.
        oxm_test::stdfs::create_directories(proj / c.target);
        // One set of columns serves all five writers: 101 for the take-off and register lists, 200
        // for the AFL list, 11 for the cables and 301 for the material sheet.
        const auto& r = report(c.id, {{101, "A"}, {200, "A"}, {11, "C"}}, {{301, "A"}});
        CustomerListDialog dlg(*owner, c.id);
        const std::size_t boxes = gui::test::shownBoxes().size();
        gui::test::queueAnswer(gui::IDOK);
        // Starts as true, so the check below passes just when the called writer has answered FALSE
        // itself.
        bool written = true;
        switch (c.id) {
        case 14: written = dlg.REPZUVMAT(r); break;
        case 5: written = dlg.REPAFL(r); break;
        case 3: written = dlg.REPZL(r); break;
        case 11: written = dlg.REPOXZL(r); break;
        default: written = dlg.REPRV(r, "VT"); break;
        }
        EXPECT_FALSE(written) << c.id;
        // Exactly one message per failed list.
        EXPECT_EQ(gui::test::shownBoxes().size(), boxes + 1) << c.id;
        EXPECT_TRUE(oxm_test::stdfs::is_directory(proj / c.target)) << c.id;
        // The folder goes again before the next case, and its removal needs it to be empty.
        oxm_test::stdfs::remove(proj / c.target);
    }
    // The AFL writer runs through the owner's own table, so it has to return to the record where
    // the dialog stood, even after a failure.
    EXPECT_EQ(owner->afl->recNo(), aflRecord);
}

}  // namespace
