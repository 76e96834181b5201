// The drawing-list printout of the drawing manager window. The window shows
// "&Druckausgabe" only in its full mode, which no entry of the program opens,
// so the printout is driven here through the window in full mode.
#include "app/tests/lang_testenv.h"
#include "testsupport/drawingfile.h"

#include <filesystem>

#include <QBuffer>
#include <QImage>
#include <QLabel>

#include "app/dialogs/xlsprintoptions.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "data/dbstruct.h"
#include "data/oxreports.h"
#include "data/tablechecks.h"
#include "drawings/dwgprint.h"
#include "drawings/dwgxman.h"
#include "drawings/tests/dwg_fixture.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/office/xlsx.h"
#include "shell/startup.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"

using namespace tamo;
using namespace tamo::drawings;

namespace {

namespace sfs = std::filesystem;

// Creates the picture folder on demand. An existing folder is accepted, so every test can call
// this without checking first.
std::string printPngDir() {
    const sfs::path p = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(p);
    return p.string();
}

// Each pair assigns a report field number to a sheet column. The numbers need not follow the
// letters: 419 sits in B between 401 and 402. The two lists below start with a semicolon because
// they are appended to this one, and both begin at column I, so a report takes one of them, not
// both.
constexpr const char* kDrawingColumns = "401=A;419=B;402=C;403=D;404=E;405=F;406=G;407=H";
constexpr const char* kIndexColumns = ";408=I;409=J;410=K;411=L;412=M;413=N;414=O;415=P;416=Q";
constexpr const char* kInOutColumns = ";408=I;409=J;410=K;411=L;412=M;417=N;418=O";

// Builds one revision entry whose three dates share the day but differ in the month, so a date
// printed in the wrong column shows. Day 3 gives 3 March for the entry, 3 February for drawn and 3
// April for checked. The dates are set even when the matching name is empty, which lets a test see
// that the printout drops a date without a name.
OXDWGINDEXPTR indexEntry(const std::string& index, int day, const std::string& note = {},
                         const std::string& drawnBy = "AB", const std::string& checker = {}) {
    auto e = std::make_shared<OXDWGINDEX>();
    e->_XCINDEX = index;
    e->_XCSTATUS = "S" + index;
    e->_XCBY = "MK";
    e->_XDBYDATE = Date::fromYmd(2026, 3, day);
    e->_XCNOTE = note;
    e->_XCDRAWNBY = drawnBy;
    e->_XDDRAWNDATE = Date::fromYmd(2026, 2, day);
    e->_XCCHK = checker;
    e->_XDCHKDATE = Date::fromYmd(2026, 4, day);
    return e;
}

// Builds one in/out entry. Its date lies in May, apart from the months of indexEntry, and its note
// is derived from the index ("Post B" for "B"), so a cell taken from the wrong history is noticed.
// The partner is passed as a key: "01" finds the record 00201 of DWGMAN.DBF, "0" stands for no
// partner.
OXDWGINOUTPTR inOutEntry(const std::string& index, int day, bool out, const std::string& who) {
    auto e = std::make_shared<OXDWGINOUT>();
    e->_XCINDEX = index;
    e->_XCSTATUS = "Frei";
    e->_XCBY = "MK";
    e->_XDBYDATE = Date::fromYmd(2026, 5, day);
    e->_XLOUT = out;
    e->_XCNOTE = "Post " + index;
    e->_XCWHO = who;
    return e;
}

// A drawing file whose preview block holds the picture as PNG.
void writeDrawingWithPicture(const sfs::path& path, const QImage& img) {
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    const std::string file = testsupport::drawingFile(
        std::string(png.constData(), static_cast<std::size_t>(png.size())));
    lang_test::writeAll(path, file);
}

// Fixture with a project of its own, the report table and three template workbooks. Tests first
// add drawings, then open the window in full mode, run the print dialog and read the written
// workbook back from the project folder.
class DwgFullWindow : public lang_test::LangEnv {
protected:
    void SetUp() override {
        // The base class comes first: root, md and setup, used in all that follows, belong to it.
        LangEnv::SetUp();
        proj_ = root / "projects" / "P1";
        sfs::create_directories(proj_);
        sfs::create_directories(setup->CPROTO());
        // The current project is remembered before it is replaced, so that TearDown can restore it
        // for the next test.
        oldProject_ = app::currentProjectDirectory();
        app::setCurrentProjectDirectory(proj_.string());
        dbf::setDeletedHidden(true);
        for (const char* n : {"DWGMAN.INI", "DWGMAN.INI.R4.3"}) lang_test::writeAll(md / n, dwg_test::kDwgmanIni);
        ASSERT_TRUE(data::CHECK_PLAN_LIS(proj_.string()));
        // The drawing list is created first and then brought to the wanted layout, because
        // addDrawings later writes fields such as ZVINOUT, ZVMARK and IST into it.
        data::CHECKDBFSTRUCTURE(proj_.string() + "/PLAN_LIS.DBF", data::layouts::planLisWanted());
        ASSERT_TRUE(data::CHECKKXOBS(proj_.string() + "/DWGMAN.DBF"));
        dbf::Table t;
        ASSERT_TRUE(t.open(proj_.string() + "/DWGMAN.DBF", dbf::Share::Exclusive));
        // The first three digits tell the kind of record and the rest is its key: 00101 and 00102
        // are the drawing groups "01" and "02", while 00201 is the partner "01" that the in/out
        // report prints as "Architekt Meier".
        for (const char* oz : {"00101", "00102", "00201"}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(
                t.putString("DESCR", std::string(oz) == "00201" ? "Architekt Meier" : std::string("Gruppe ") + oz));
            EXPECT_TRUE(t.commit());
        }
        // The table was opened exclusively, so it is closed before any window needs it.
        t.close();
        oldEdition_ = app::dbServerEdition();
        app::setDbServerEdition(true);
        writeReports(5);
        // Each template has its heading in row 3 and its data is to start in row 5, so row 4 stays
        // free and a printout without drawings still ends at row 3. In the page header, $PB$ is
        // replaced by the project description and $D$ by the print date.
        for (const char* f : {"ZL.xlsx", "ZLH.xlsx", "ZLE.xlsx"}) {
            office::Workbook wb;
            ASSERT_TRUE(wb.open(office::emptyWorkbook("Tabelle1")));
            wb.setCell("A", 3, "Z-Nr. intern", {"", true, false});
            wb.setHeader("&L$PB$&R$D$");
            ASSERT_TRUE(wb.save((md / f).string()));
        }
    }
    void TearDown() override {
        app::setDbServerEdition(oldEdition_);
        app::setCurrentProjectDirectory(oldProject_);
        LangEnv::TearDown();
    }

    // Writes the report table from scratch, so a test can call it again to change the offer. The
    // start row applies to every report. Without the drawing lists, rows 20 to 22 are left out
    // while 23 and 30 stay, which leaves a table that is not empty but has nothing for the print
    // dialog.
    void writeReports(long startRow, bool withDrawingList = true) {
        const std::string table = (md / "OXREPS.DBF").string();
        sfs::remove(table);
        dbf::Structure s;
        for (const auto& f : data::reportTableLayout()) s.push_back({f.name, f.type, f.length, f.decimals});
        dbf::Table t;
        ASSERT_TRUE(t.create(table, s));
        // Only the first three rows may be offered by the print dialog. Row 23 has the right group
        // but type 2, and row 30 has type 1 but another group, so each of them fails exactly one
        // of the two conditions.
        const struct {
            long id, group;
            const char *descr, *file, *types;
            std::string cols;
        } rows[] = {
            {20, 20, "Zeichnungsliste", "ZL.xlsx", "1", std::string(kDrawingColumns) + kIndexColumns},
            {21, 20, "Zeichnungsliste mit Historie", "ZLH.xlsx", "1", std::string(kDrawingColumns) + kIndexColumns},
            {22, 20, "Ein-/Ausgang", "ZLE.xlsx", "1", std::string(kDrawingColumns) + kInOutColumns},
            {23, 20, "Andere Art", "ZL.xlsx", "2", kDrawingColumns},
            {30, 6, "Kabelliste", "ZL.xlsx", "1", kDrawingColumns},
        };
        for (const auto& r : rows) {
            if (!withDrawingList && r.group == 20 && r.id != 23) continue;
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("RID", r.id));
            EXPECT_TRUE(t.putNumber("RGROUP", r.group));
            EXPECT_TRUE(t.putString("RDESCR", r.descr));
            EXPECT_TRUE(t.putString("FNAME", r.file));
            EXPECT_TRUE(t.putString("GTYPES", r.types));
            EXPECT_TRUE(t.putNumber("STARTROW", startRow));
            EXPECT_TRUE(t.putString("COLS", r.cols));
            EXPECT_TRUE(t.commit());
        }
    }

    // One drawing as a test describes it: the list row, its two histories, the mark and the sheet
    // number. The member order matters, since the tests fill it by nested braces, and the defaults
    // let them leave out the tail.
    struct Drawing {
        dwg_test::Row row;
        std::vector<OXDWGINDEXPTR> index{};
        std::vector<OXDWGINOUTPTR> inout{};
        bool marked = false;
        int sheet = 1;
    };
    void addDrawings(const std::vector<Drawing>& drawings) {
        std::vector<dwg_test::Row> rows;
        for (const auto& d : drawings) rows.push_back(d.row);
        // The plain rows are written first. The fields that writeRows does not take from a Drawing
        // are filled in afterwards, record by record.
        dwg_test::writeRows(proj_.string(), rows);
        dbf::Table t;
        ASSERT_TRUE(t.open(proj_.string() + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        // The new records are the last ones of the table, in the order given. With three drawings
        // and a last record 3, the first is 3 - 3 + 1 = 1; had one record been there before, it
        // would be 2.
        const std::uint32_t first = t.lastRec() - static_cast<std::uint32_t>(drawings.size()) + 1;
        for (std::size_t i = 0; i < drawings.size(); ++i) {
            // A temporary drawing serves only to turn the entries into the memo text that the
            // window reads back, so the tests do not depend on the form of that text.
            OXDWG d;
            for (const auto& e : drawings[i].index) d.ADDINDEX(e);
            for (const auto& e : drawings[i].inout) d.ADDINOUT(e);
            ASSERT_TRUE(t.goTo(first + static_cast<std::uint32_t>(i)));
            EXPECT_TRUE(t.putMemo("ZVINDEX", d.INDEXARRAY2MEMO()));
            EXPECT_TRUE(t.putMemo("ZVINOUT", d.INOUTARRAY2MEMO()));
            EXPECT_TRUE(t.putLogical("ZVMARK", drawings[i].marked));
            EXPECT_TRUE(t.putNumber("IST", drawings[i].sheet));
            // The second title line is set only beside a first one. A drawing with an empty title
            // therefore has both lines empty, and its title cell must stay empty too.
            EXPECT_TRUE(t.putString("ZVDESCR2", drawings[i].row.title.empty() ? "" : "2. Zeile"));
            EXPECT_TRUE(t.putString("ZVSIZE", "A1"));
            EXPECT_TRUE(t.putString("ZVSCALE", "1:50"));
            EXPECT_TRUE(t.commit());
        }
    }
    void setProjectDescription(const std::string& text) {
        // The project description is kept in KXSET.DBF, which has to exist before the record can
        // be saved. The printout puts this text in place of $PB$.
        const std::string file = (proj_ / "KXSET.DBF").string();
        ASSERT_TRUE(tender::CHECK_KXSET(file));
        tender::KXPROJEKTANGABEN pa(file);
        pa._XCPROJEKTBEZ = text;
        ASSERT_TRUE(pa.SAVE2DB(file));
    }

    // Runs the printout of one output through the window's button.
    void print(DWGXMANDIALOG& w, const std::string& output, std::function<void(gui::Dialog&)> choices = {}) {
        // The handler is set before the button is pressed, because the press opens the dialog. The
        // output is selected first, then the test makes its own choices, and OK comes last so that
        // it acts on both.
        gui::test::onDialog("DWGXMANPRINTDIALOG", [&](gui::Dialog& d) {
            EXPECT_TRUE(d.get<gui::ComboBox>("CBREPORTS").selectText(output)) << output;
            if (choices) choices(d);
            d.press("PBOK");
        });
        w.get<gui::Button>("PBPRINT").press();
    }
    // Loads a finished printout from the project folder. The file name is fixed for each kind of
    // output and can differ from the name shown in the dialog: "Zeichnungsliste mit Historie" is
    // written to Zeichnungsliste-Historie.xlsx.
    office::Workbook output(const std::string& name) {
        office::Workbook wb;
        EXPECT_TRUE(wb.load((proj_ / name).string())) << name;
        return wb;
    }
    // Column A of rows 5.. up to the last row: the drawings' places.
    static std::vector<std::string> columnA(const office::Workbook& wb) {
        // Row 5 matches the start row that SetUp gives writeReports, so the two must change
        // together. A row without a drawing number gives an empty string, which shows the rows
        // taken by histories and gaps. A sheet ending above row 5 gives an empty list.
        std::vector<std::string> out;
        for (long r = 5; r <= wb.lastRow(); ++r) out.push_back(wb.cellText("A" + std::to_string(r)));
        return out;
    }

    sfs::path proj_;
    std::string oldProject_;
    bool oldEdition_ = false;
};

}  // namespace

TEST_F(DwgFullWindow, LatestIndexEntryPerDrawingSortedByNumber) {
    setProjectDescription("Neubau Halle 3");
    // The drawing numbers run against the table order: the second record holds Z-001. Sorting by
    // number therefore gives a different order from the table. The first drawing has three entries
    // of which only C may be printed, and the note " erstellt " has blanks and a small initial to
    // be tidied.
    addDrawings({
        {{"IN", 1, "01", "EG", "Erdgeschoss", "Z-002", "K-9"},
         {indexEntry("A", 1, "erstellt"), indexEntry("B", 2), indexEntry("C", 3, "Türen", "", "PR")}},
        {{"IN", 2, "02", "OG", "Obergeschoss", "Z-001"}, {indexEntry("0", 4, " erstellt ")}},
        {{"IN", 3, "01", "KG", "", "Z-003"}},
    });
    DWGXMANDIALOG w(nullptr, false, false);
    ASSERT_TRUE(w.get<gui::Button>("PBPRINT").isVisible());
    print(w, "Zeichnungsliste");
    office::Workbook wb = output("Zeichnungsliste.xlsx");
    EXPECT_EQ(wb.cellText("A3"), "Z-Nr. intern");  // the template stays
    EXPECT_EQ(columnA(wb), (std::vector<std::string>{"Z-001", "Z-002", "Z-003"}));
    // Z-001: its only entry, the note "erstellt" printed as "Erstellt".
    EXPECT_EQ(wb.cellText("K5"), "Erstellt");
    EXPECT_EQ(wb.cellText("I5"), "0");
    // Z-002: one row with the last of its three entries.
    EXPECT_EQ(wb.cellText("B6"), "K-9");
    EXPECT_TRUE(wb.cellBold("A6"));
    EXPECT_TRUE(wb.cellBold("B6"));
    EXPECT_EQ(wb.cellText("C6"), "Erdgeschoss\n2. Zeile");
    EXPECT_TRUE(wb.cellBold("C6"));
    EXPECT_TRUE(wb.cellWraps("C6"));
    EXPECT_EQ(wb.cellText("D6"), "EG.DWG");
    EXPECT_FALSE(wb.cellBold("D6"));
    // "@" is the text format of Excel: a drawing name that looks like a number or a date stays as
    // it was written.
    EXPECT_EQ(wb.cellNumberFormat("D6"), "@");
    EXPECT_EQ(wb.cellText("E6"), "A1");
    EXPECT_EQ(wb.cellText("F6"), "1:50");
    EXPECT_EQ(wb.cellText("G6"), "1");
    EXPECT_EQ(wb.cellText("H6"), "1");
    EXPECT_EQ(wb.cellText("I6"), "C");
    EXPECT_EQ(wb.cellText("J6"), "SC");
    EXPECT_EQ(wb.cellText("K6"), "Türen");
    EXPECT_EQ(wb.cellText("L6"), "MK");
    EXPECT_EQ(wb.cellText("M6"), dtoc(Date::fromYmd(2026, 3, 3)));
    // No drawn-by name: neither name nor date; a checker with the date.
    EXPECT_EQ(wb.cellText("N6"), "");
    EXPECT_EQ(wb.cellText("O6"), "");
    EXPECT_EQ(wb.cellText("P6"), "PR");
    EXPECT_EQ(wb.cellText("Q6"), dtoc(Date::fromYmd(2026, 4, 3)));
    // This entry was built with the default name "AB", so its drawn date is printed: day 4 gives 4
    // February.
    EXPECT_EQ(wb.cellText("O5"), dtoc(Date::fromYmd(2026, 2, 4)));
    EXPECT_EQ(wb.cellText("Q5"), "");  // no checker, no date
    // Z-003: no entry, an empty first title.
    EXPECT_EQ(wb.cellText("C7"), "");
    EXPECT_EQ(wb.cellText("I7"), "");
    // The dialog's date was not touched, so today's date is printed.
    EXPECT_EQ(wb.header(), "&LNeubau Halle 3&R" + dtoc(Date::today()));
    EXPECT_TRUE(wb.columnWidth("C"));
}

TEST_F(DwgFullWindow, AllIndexEntriesGiveEachDrawingItsRows) {
    // Zero to three entries per drawing show how many rows each takes. Z-1 without entries takes
    // rows 5 and 6, Z-2 with one entry takes 7 to 9, and Z-3 with two also takes three rows, 10 to
    // 12. The space is thus not simply the number of entries plus one. Z-4 fills 13 to 15, where
    // the sheet ends.
    addDrawings({
        {{"IN", 1, "01", "D0", "Null", "Z-1"}},
        {{"IN", 2, "01", "D1", "Eins", "Z-2"}, {indexEntry("A", 1)}},
        {{"IN", 3, "01", "D2", "Zwei", "Z-3"}, {indexEntry("A", 1), indexEntry("B", 2)}},
        {{"IN", 4, "01", "D3", "Drei", "Z-4"}, {indexEntry("A", 1), indexEntry("B", 2), indexEntry("C", 3)}},
    });
    DWGXMANDIALOG w(nullptr, false, false);
    print(w, "Zeichnungsliste mit Historie");
    office::Workbook wb = output("Zeichnungsliste-Historie.xlsx");
    // Start row 5: the drawings start in rows 5, 7, 10 and 13.
    EXPECT_EQ(columnA(wb), (std::vector<std::string>{"Z-1", "", "Z-2", "", "", "Z-3", "", "", "Z-4", "", ""}));
    EXPECT_EQ(wb.cellText("I7"), "A");
    // The newest entry in the drawing's row, the older ones below.
    EXPECT_EQ(wb.cellText("I10"), "B");
    EXPECT_EQ(wb.cellText("I11"), "A");
    EXPECT_EQ(wb.cellText("I13"), "C");
    EXPECT_EQ(wb.cellText("I14"), "B");
    EXPECT_EQ(wb.cellText("I15"), "A");
    EXPECT_EQ(wb.cellText("C14"), "");  // drawing data only in its first row
}

TEST_F(DwgFullWindow, InOutHistoryWithDirectionAndPartner) {
    addDrawings({
        {{"IN", 1, "01", "D0", "Null", "Z-1"}},
        {{"IN", 2, "01", "D2", "Zwei", "Z-2"},
         {indexEntry("A", 1)},
         {inOutEntry("A", 1, true, "01"), inOutEntry("B", 2, false, "0")}},
    });
    DWGXMANDIALOG w(nullptr, false, false);
    print(w, "Ein-/Ausgang");
    office::Workbook wb = output("Zeichnungs-Ein-Ausgang.xlsx");
    // Start row 5: the drawings start in rows 5 and 7.
    EXPECT_EQ(columnA(wb), (std::vector<std::string>{"Z-1", "", "Z-2", ""}));
    EXPECT_EQ(wb.cellText("I7"), "B");
    EXPECT_EQ(wb.cellText("N7"), "Eingang");
    EXPECT_EQ(wb.cellText("O7"), "");  // "<ohne>": no partner item, no cell
    EXPECT_EQ(wb.cellText("K7"), "Post B");
    EXPECT_EQ(wb.cellText("I8"), "A");
    EXPECT_EQ(wb.cellText("N8"), "Ausgang");
    EXPECT_EQ(wb.cellText("O8"), "Architekt Meier");
    EXPECT_EQ(wb.cellText("M8"), dtoc(Date::fromYmd(2026, 5, 1)));
    EXPECT_EQ(wb.cellText("P7"), "");  // no index columns in this form
}

TEST_F(DwgFullWindow, SelectionMarksFilterPagesAndWindowSort) {
    // Each drawing has its own reason to appear or not: Z-2 is not marked, and Z-3 is marked but
    // is sheet 2 of a 1P drawing. The names are chosen so that the order by name (Z-3, Z-1, Z-2,
    // Z-4) differs from the order by number.
    addDrawings({
        {{"IN", 2, "01", "B-NAME", "Keller", "Z-1"}, {}, {}, true},
        {{"IN", 1, "02", "C-NAME", "Dach", "Z-2"}, {}, {}, false},
        {{"1P", 1, "01", "A-NAME", "Schema", "Z-3"}, {}, {}, true, 2},
        {{"IN", 3, "01", "D-NAME", "Keller Ost", "Z-4"}, {}, {}, true},
    });
    DWGXMANDIALOG w(nullptr, false, false);
    w.ODWGMAN()->_XL1PPAGE1ONLY = true;
    // Sorted as the window sorts (by physical name), the 1P sheet 2 left out, marked only.
    w.LISTVIEWCOLUMNCLICK("DWGS_NAME");
    print(w, "Zeichnungsliste", [](gui::Dialog& d) {
        d.get<gui::Button>("RBMARKED").press();
        d.get<gui::Button>("RBSORTDWGMAN").press();
    });
    EXPECT_EQ(columnA(output("Zeichnungsliste.xlsx")), (std::vector<std::string>{"Z-1", "Z-4"}));
    // The choices were stored and come back.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("DWGXMAN_XLS_MARKED", Value(0)).numberOr(0), 1);
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("DWGXMAN_XLS_SORTZNR", Value(1)).numberOr(1), 0);
    // With the restriction lifted, the marked sheet 2 comes back. The order now tells the two
    // sorts apart: by number it is Z-1, Z-3, Z-4, by name Z-3 would be first.
    w.ODWGMAN()->_XL1PPAGE1ONLY = false;
    print(w, "Zeichnungsliste", [](gui::Dialog& d) {
        EXPECT_TRUE(d.get<gui::Button>("RBMARKED").isChecked());
        EXPECT_TRUE(d.get<gui::Button>("RBSORTDWGMAN").isChecked());
        d.get<gui::Button>("RBSORTZNR").press();
    });
    EXPECT_EQ(columnA(output("Zeichnungsliste.xlsx")), (std::vector<std::string>{"Z-1", "Z-3", "Z-4"}));

    // The window's filter takes only matching drawings of the whole list.
    w.get<gui::ComboBox>("CBSEEKWHAT").setCurrentItemNo(2);  // "Titel"
    // The seek text is in small letters while the titles are "Keller" and "Keller Ost", so the
    // match ignores case and also takes longer titles.
    w.get<gui::ComboBox>("CBSEEK").setCaption("keller");
    w.get<gui::Button>("CBFILTER").setChecked(true);
    // The stored choice is still "marked only", so all drawings are chosen explicitly. Then only
    // the filter can drop Z-2 ("Dach") and Z-3 ("Schema").
    print(w, "Zeichnungsliste", [](gui::Dialog& d) { d.get<gui::Button>("RBALL").press(); });
    EXPECT_EQ(columnA(output("Zeichnungsliste.xlsx")), (std::vector<std::string>{"Z-1", "Z-4"}));
}

TEST_F(DwgFullWindow, NoMarkedDrawingLeavesOnlyTheTemplate) {
    // In an Excel page header "&" starts a control code, so the one in the project name has to be
    // doubled or it would not be printed as a character.
    setProjectDescription("Projekt & Partner");
    addDrawings({{{"IN", 1, "01", "A", "Keller", "Z-1"}}});
    DWGXMANDIALOG w(nullptr, false, false);
    print(w, "Ein-/Ausgang", [](gui::Dialog& d) {
        d.get<gui::Button>("RBMARKED").press();
        d.get<gui::DatePicker>("PRINTDATE").setCaption("24.12.2026");
    });
    office::Workbook wb = output("Zeichnungs-Ein-Ausgang.xlsx");
    // Row 3 is the template's heading. No row was added from row 5 on, yet the file is written and
    // its header is filled in.
    EXPECT_EQ(wb.lastRow(), 3);
    EXPECT_EQ(wb.cellText("A3"), "Z-Nr. intern");
    EXPECT_EQ(wb.header(), "&LProjekt && Partner&R" + dtoc(Date::fromYmd(2026, 12, 24)));
}

TEST_F(DwgFullWindow, OutputsOfferedAndMissingTemplateOrListHandled) {
    addDrawings({{{"IN", 1, "01", "A", "Keller", "Z-1"}}});
    DWGXMANDIALOG w(nullptr, false, false);
    {
        // The dialog is built directly on the window instead of through the button, so its state
        // can be checked before and after each step.
        DWGXMANPRINTDIALOG dlg(w);
        auto& cb = dlg.get<gui::ComboBox>("CBREPORTS");
        ASSERT_EQ(cb.itemCount(), 3);  // group 20 with type 1, in table order
        EXPECT_EQ(cb.itemText(1), "Zeichnungsliste");
        EXPECT_EQ(cb.itemText(3), "Ein-/Ausgang");
        EXPECT_EQ(cb.currentItemNo(), 1);
        EXPECT_TRUE(dlg.get<gui::Button>("RBALL").isChecked());
        EXPECT_TRUE(dlg.get<gui::Button>("RBSORTZNR").isChecked());
        EXPECT_TRUE(dlg.get<gui::Button>("PBOPTIONS").isVisible());
        EXPECT_EQ(dlg.get<gui::DatePicker>("PRINTDATE").date(),
                  (gui::DateValue{Date::today().year(), Date::today().month(), Date::today().day()}));
        EXPECT_TRUE(dlg.savePng(printPngDir() + "/DWGXMANPRINTDIALOG.png"));
        // A missing template: the writer says so, nothing is written, the dialog ends.
        sfs::remove(md / "ZL.xlsx");
        // The answer has to be queued before OK is pressed, because the message box opens during
        // that call.
        gui::test::queueAnswer(gui::IDOK);
        dlg.PBOK();
        EXPECT_TRUE(dlg.isEnded());
        EXPECT_FALSE(sfs::exists(proj_ / "Zeichnungsliste.xlsx"));
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_NE(gui::test::shownBoxes()[0].text.find("Excel-Export"), std::string::npos);
    }
    // The English editions have no print options.
    setup->_XLUK = true;
    {
        DWGXMANPRINTDIALOG dlg(w);
        EXPECT_FALSE(dlg.get<gui::Button>("PBOPTIONS").isVisible());
    }
    // The setting is switched back before the next part, which is to depend on the report table
    // alone.
    setup->_XLUK = false;
    // Without a drawing-list output "> Excel" does nothing.
    writeReports(5, false);
    // A new window and dialog are built after the table was rewritten. With no output to select,
    // OK leaves the dialog open and only Cancel ends it.
    DWGXMANDIALOG w2(nullptr, false, false);
    DWGXMANPRINTDIALOG dlg(w2);
    EXPECT_EQ(dlg.get<gui::ComboBox>("CBREPORTS").itemCount(), 0);
    dlg.PBOK();
    EXPECT_FALSE(dlg.isEnded());
    dlg.PBCANCEL();
    EXPECT_TRUE(dlg.isEnded());
}

TEST_F(DwgFullWindow, PrintOptionsStoreThePrinterAndLanguage) {
    DWGXMANDIALOG w(nullptr, false, false);
    app::OYINIFILE(setup->CINIFILE()).SETSTRINGVALUE("XLSPRINT", "Name", "Alt auf LPT2:");
    // Takes the place of the system's printer dialog and always returns driver, device and port.
    // The dialog shows device and port joined by a word in the chosen language, "P auf LPT1:" or
    // "P on LPT1:", and switching the language rewrites that word.
    app::setPrinterSetupStep([](QWidget*, const app::PrinterChoice&) {
        return std::optional<app::PrinterChoice>(app::PrinterChoice{"drv", "P", "LPT1:"});
    });
    gui::test::onDialog("XLSPRINTOPTIONSDIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<app::XLSPRINTOPTIONSDIALOG&>(d);
        auto& name = d.get<gui::Edit>("SLEPRINTER");
        EXPECT_EQ(name.text(), "Alt auf LPT2:");
        EXPECT_TRUE(d.get<gui::Button>("RBGERMAN").isChecked());
        d.press("PBPICKCALC");
        EXPECT_EQ(name.text(), "P auf LPT1:");
        d.get<gui::Button>("RBENGLISH").press();
        EXPECT_EQ(name.text(), "P on LPT1:");
        d.get<gui::Button>("RBGERMAN").press();
        EXPECT_EQ(name.text(), "P auf LPT1:");
        d.get<gui::Button>("RBENGLISH").press();
        d.savePng(printPngDir() + "/XLSPRINTOPTIONSDIALOG.png");
        // Stored without surrounding blanks.
        name.setText("  " + name.text() + " ");
        dlg.PBOK();
    });
    // Both handlers are in place before the printout starts, since the options dialog opens from
    // within the print dialog. Cancelling the print dialog afterwards does not undo the options
    // already stored by their own OK.
    gui::test::onDialog("DWGXMANPRINTDIALOG", [&](gui::Dialog& d) {
        d.press("PBOPTIONS");
        d.press("PBCANCEL");
    });
    w.PBPRINT();
    app::OYINIFILE ini(setup->CINIFILE());
    EXPECT_EQ(ini.GETSTRINGVALUE("XLSPRINT", "Name"), "P on LPT1:");
    EXPECT_EQ(ini.GETSTRINGVALUE("XLSPRINT", "Device"), "P");
    EXPECT_EQ(ini.GETSTRINGVALUE("XLSPRINT", "Port"), "LPT1:");
    EXPECT_EQ(ini.GETINTVALUE("XLSPRINT", "ENGLISH"), 1);
    EXPECT_FALSE(sfs::exists(proj_ / "Zeichnungsliste.xlsx"));  // cancelled: nothing written

    // "Löschen" and OK store an empty name; a cancelled setup changes nothing;
    // Cancel writes nothing.
    app::setPrinterSetupStep(nullptr);
    gui::test::onDialog("XLSPRINTOPTIONSDIALOG", [&](gui::Dialog& d) {
        d.press("PBPICKCALC");
        EXPECT_EQ(d.get<gui::Edit>("SLEPRINTER").text(), "P on LPT1:");
        d.press("PBDELCALC");
        d.press("PBOK");
    });
    {
        DWGXMANPRINTDIALOG dlg(w);
        dlg.PBOPTIONS();
    }
    EXPECT_EQ(app::OYINIFILE(setup->CINIFILE()).GETSTRINGVALUE("XLSPRINT", "Name"), "");
    // This handler takes the place of the previous one. It switches to German and cancels, so the
    // stored value must still be 1.
    gui::test::onDialog("XLSPRINTOPTIONSDIALOG", [&](gui::Dialog& d) {
        d.get<gui::Button>("RBGERMAN").press();
        d.press("PBCANCEL");
    });
    {
        DWGXMANPRINTDIALOG dlg(w);
        dlg.PBOPTIONS();
    }
    EXPECT_EQ(app::OYINIFILE(setup->CINIFILE()).GETINTVALUE("XLSPRINT", "ENGLISH"), 1);
}

TEST_F(DwgFullWindow, HistoryPagesPreviewTheLinkedDrawing) {
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    writeDrawingWithPicture(proj_ / "PIC.DWG", red);
    // This file has the beginning of a drawing but only zero bytes after it, 32 bytes in all. It
    // counts as a drawing without a picture, unlike TEXT.DWG, which cannot be read as a drawing at
    // all.
    std::string plain = "AC1018";
    plain.resize(0x20, '\0');
    lang_test::writeAll(proj_ / "PLAIN.DWG", plain);
    lang_test::writeAll(proj_ / "TEXT.DWG", "only text");
    auto linked = [](OXDWGINDEXPTR e, const std::string& link) {
        e->_XCLINK = link;
        return e;
    };
    auto io = inOutEntry("A", 1, true, "0");
    io->_XCLINK = (proj_ / "TEXT.DWG").string();
    addDrawings({{{"IN", 1, "01", "D1", "Eins", "Z-1"},
                  {linked(indexEntry("A", 1), (proj_ / "PIC.DWG").string()), indexEntry("B", 2),
                   linked(indexEntry("C", 3), (proj_ / "PLAIN.DWG").string())},
                  {io}}});
    // The in/out page shows its newest entry at once: its foreign file is said so.
    for (int i = 0; i < 10; ++i) gui::test::queueAnswer(gui::IDOK);
    DWGXMANDIALOG w(nullptr, false, false);
    ASSERT_TRUE(w.get<gui::TreeView>("TVSTRUCT").selectItem("01"));
    w.TREEVIEWSELECTIONCHANGED();
    auto& lv = w.get<gui::ListView>("LVDWGS");
    lv.setCurrentItemNo(1);
    w.DISPATCHLVS("LVDWGS");
    ASSERT_TRUE(w.currentDrawing());
    // The count so far is the base line: later checks compare with it, so the boxes shown while
    // the window was set up do not matter.
    const std::size_t boxes = gui::test::shownBoxes().size();
    ASSERT_GE(boxes, 1u);
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Keine Voransicht möglich. DWG-Datei ggf. wiederherstellen.");
    auto& index = w.indexPage()->get<gui::ListView>("LVINDEX");
    auto* shown = static_cast<QLabel*>(w.indexPage()->get<gui::BitmapControl>("INDEXPREVIEW").widget());
    // The entry is looked up by its index text, as the list has its own order. The controls are
    // then refreshed by an explicit call, so the preview and the button states belong to the entry
    // just selected.
    auto select = [&](const std::string& entry) {
        for (int i = 1; i <= index.itemCount(); ++i)
            if (index.itemRef(i)->text("INDEX_INDEX") == entry) index.setCurrentItemNo(i);
        w.MODEINDEXCONTROLS();
    };
    auto cad = [&] { return w.indexPage()->get<gui::Button>("PBINDEXCAD").isEnabled(); };
    select("A");
    EXPECT_TRUE(w.INDEXPREVIEW());
    ASSERT_FALSE(shown->pixmap().isNull());
    const QImage pic = shown->pixmap().toImage();
    // The middle of the picture is compared, away from its borders, so the test does not depend on
    // the size at which the preview is shown.
    EXPECT_EQ(pic.pixelColor(pic.width() / 2, pic.height() / 2), QColor(Qt::red));
    EXPECT_TRUE(cad());
    w.get<gui::TabControl>("TABINPUT").selectPage("INDEX");
    w.savePng(printPngDir() + "/DWGXMANDIALOG-indexpreview.png");
    // No link: the preview is emptied, "> CAD" off.
    select("B");
    EXPECT_TRUE(shown->pixmap().isNull());
    EXPECT_FALSE(cad());
    // A drawing without a stored picture: an empty frame, still openable.
    select("C");
    EXPECT_FALSE(shown->pixmap().isNull());
    EXPECT_TRUE(cad());
    // Nothing selected: empty again.
    index.deselectAll();
    w.MODEINDEXCONTROLS();
    EXPECT_TRUE(shown->pixmap().isNull());
    // None of the four states of the index page, with picture, without link, without stored
    // picture and with nothing selected, may open a box.
    EXPECT_EQ(gui::test::shownBoxes().size(), boxes);
    // A file the preview cannot read says so each time; "> CAD" stays off.
    auto& inout = w.inoutPage()->get<gui::ListView>("LVINOUT");
    // Selecting the entry again gives exactly one more box, so the message is repeated for each
    // look and not doubled within one.
    inout.setCurrentItemNo(1);
    w.MODEINOUTCONTROLS();
    ASSERT_EQ(gui::test::shownBoxes().size(), boxes + 1);
    EXPECT_FALSE(w.inoutPage()->get<gui::Button>("PBINOUTCAD").isEnabled());
}
