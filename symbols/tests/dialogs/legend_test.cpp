// The legend generator: entries gathered from the CAD side's objects, the
// luminaire filter, moving and removing rows, the spacing check, the answer
// on OK, the "*.LE4" configurations, and the legend made from a cell list.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "data/dbstruct.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "symbols/dialogs/oxlegdialog.h"
#include "symbols/dialogs/oxlegende.h"
#include "symbols/tests/placefixture.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::symbols::testing {
namespace {

namespace lgfs = std::filesystem;

// Binary reading keeps the CR/LF ends that the job file comparison contains. A missing file gives
// an empty string.
std::string legendRead(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Objects of the drawing: luminaires (consumer class 1) and other devices
// (class 2) of three library symbols in two types, one symbol the library
// does not know, a symbol without type and a route of raceway type 7.
const std::vector<cadsim::ObjectProperties> kLegendObjects = {
    {{1, "oxISym"}, {2, "H1"}, {3, "00201010002"}, {4, "001001"}, {436, "1"}},
    {{1, "oxISym"}, {2, "H2"}, {3, "00201010001"}, {4, "001002"}, {436, "2"}},
    {{1, "oxISym"}, {2, "H3"}, {3, "00201010001"}, {4, "001001"}, {436, "1"}},
    {{1, "oxISym"}, {2, "H4"}, {3, "00201010001"}, {4, "001001"}, {436, "1"}},
    {{1, "oxISym"}, {2, "H5"}, {3, "00209990001"}, {4, "001001"}, {436, "1"}},
    {{1, "oxITr"}, {2, "T1"}, {102, "7"}},
    {{1, "oxISym"}, {2, "H6"}, {3, "00201010003"}, {436, "2"}},
};

// Prepares what the legend dialog takes in while it is constructed: settings files, the drawing's
// objects in OXIDB.IPC and the edition flag. Tests that need other objects or settings change them
// before they build an OXLEGDIALOG.
class LegendFixture : public PlaceDialogFixture {
protected:
    void SetUp() override {
        PlaceDialogFixture::SetUp();
        library();
        // The raceway types file is read in the copy of the program's release.
        std::ofstream(master() + "/OXVS.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING()),
                      std::ios::binary)
            << "[VSTYPES]\r\nItem7LegendSym=00201010004\r\nItem7Layer=E-TRASSE\r\n";
        // Type 1 is marked as luminaire and type 2 is not. The objects carry their class under tag
        // 436, so "1" passes the luminaire filter and "2" does not.
        std::ofstream(master() + "/OXV.INI" + app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING()),
                      std::ios::binary)
            << "[UVGEN]\r\nTypes=2\r\nType1_Name=Leuchten\r\nType1_Lum=1\r\nType2_Name=Steckdosen\r\nType2_Lum=0\r\n";
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", kLegendObjects));
        // This flag is not part of the fixture and would outlive it, so TearDown sets it back for
        // the next test.
        app::setDbServerEdition(true);
    }
    void TearDown() override {
        app::setDbServerEdition(false);
        PlaceDialogFixture::TearDown();
    }
    std::string cell(const std::string& name) const { return (dir_ / "data/SYMLIBS/002" / name).string(); }
    static Strings column(gui::Dialog& d, const std::string& name) {
        Strings out;
        auto& lv = d.get<app::OXLV>("LVLEG");
        for (int row = 1; row <= lv.itemCount(); ++row) out.push_back(lv.text(row, name));
        return out;
    }
    // Joins description and type shortcut, so a row without a type ends in a bare slash, as in
    // "Pendel/".
    static Strings rows(gui::Dialog& d) {
        Strings out;
        auto& lv = d.get<app::OXLV>("LVLEG");
        for (int row = 1; row <= lv.itemCount(); ++row)
            out.push_back(lv.text(row, "SYM_DESCR") + "/" + lv.text(row, "SYM_TYPESHORTCUT"));
        return out;
    }
    // Enabled states of "OK", "Up", "Down", "Entfernen".
    static std::vector<bool> rowButtons(gui::Dialog& d) {
        std::vector<bool> out;
        for (const char* b : {"PBOK", "PBUP", "PBDOWN", "PBDEL"}) out.push_back(enabled(d, b));
        return out;
    }
    // Setting the current row and telling the dialog are two steps here: the handler is called so
    // that the button states follow the new row.
    static void select(gui::Dialog& d, int row) {
        d.get<app::OXLV>("LVLEG").CURRENTITEMNO(row);
        static_cast<OXLEGDIALOG&>(d).LISTVIEWITEMCHANGED();
    }
    // The question box appears inside the press, so the Yes must be queued before it.
    static void removeRow(gui::Dialog& d, int row) {
        select(d, row);
        gui::test::queueAnswer(gui::IDYES);
        d.press("PBDEL");
    }
    // A press toggles the box; pressing only on a difference gives the wanted state whatever it
    // was before.
    static void lumsOnly(OXLEGDIALOG& d, bool on) {
        if (d.get<gui::Button>("CBLUMSONLY").isChecked() != on) d.press("CBLUMSONLY");
    }
    std::string config(const std::string& name) const { return project() + "/" + name; }
    void saveConfig(OXLEGDIALOG& d, const std::string& file) {
        gui::test::queueFileAnswer({file});
        d.press("PBSAVECONFIG");
    }
    void loadConfig(OXLEGDIALOG& d, const std::string& file) {
        gui::test::queueFileAnswer({file});
        d.press("PBLOADCONFIG");
    }
    // A configuration table written directly: {OZ, ATYPE, DEL}.
    void writeConfig(const std::string& file, const std::vector<std::tuple<std::string, std::string, bool>>& recs) {
        // Uses the same three fields as a saved configuration, so a test can load states of its
        // own making, such as a repeated key or one that no entry has.
        ASSERT_TRUE(data::CREATEDBF(file, {{"OZ", 'C', 20, 0}, {"ATYPE", 'C', 20, 0}, {"DEL", 'L', 1, 0}}));
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        for (const auto& [oz, type, del] : recs) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("OZ", oz));
            ASSERT_TRUE(t.putString("ATYPE", type));
            ASSERT_TRUE(t.putLogical("DEL", del));
            ASSERT_TRUE(t.commit());
        }
        // The table was opened exclusively, so it is closed before the dialog loads the file.
        t.close();
    }
    // Records as another reader sees them: OZ|ATYPE|DEL.
    static Strings dbfreadRecords(const std::string& file) {
        // The first line lists the fields as name, type and length; one line per record follows.
        // `DEL` is an ordinary logical field, not the table's own mark for deleted records, so
        // removed entries are still returned.
        return readback::pythonLines(
            "import sys, dbfread\n"
            "t = dbfread.DBF(sys.argv[1])\n"
            "print(','.join(f.name + f.type + str(f.length) for f in t.fields))\n"
            "for r in t:\n"
            "  print('|'.join([r['OZ'].strip(), r['ATYPE'].strip(), str(r['DEL'])]))\n",
            {file});
    }
    void legendScreenshot(gui::Dialog& d, const std::string& name) {
        const lgfs::path dir = lgfs::path(TAMO_BINARY_DIR) / "screenshots" / "symbols";
        lgfs::create_directories(dir);
        d.show();
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (dir / (name + ".png")).string()));
    }

    // Seven objects give five rows. H3 and H4 share symbol and type and become one row; H5 has a
    // number the library does not know and gets none. The order is by number, then type: no
    // number, 00201010001 with 001001 and with 001002, 00201010002, 00201010003.
    const Strings kAllRows = {"Pendel/", "Deckenleuchte/AB", "Deckenleuchte/EB", "Lichtband/AB", "Ohne Modus/"};
};

// ---- entries and the luminaire filter

using LegendEntries = LegendFixture;

TEST_F(LegendEntries, OneRowPerSymbolAndTypeSortedWithTheRacewayRow) {
    OXLEGDIALOG d(nullptr, false);
    ASSERT_EQ(d._XSIRC, 2);
    // The route's entry has no symbol number or type: its key sorts first.
    EXPECT_EQ(rows(d), kAllRows);
    // Type 001001 is "Aufbauleuchte" with the shortcut AB, 001002 is "Einbauleuchte" with EB. An
    // entry without a type shows "<ohne>" here but has an empty shortcut.
    EXPECT_EQ(column(d, "SYM_TYPE"), (Strings{"<ohne>", "Aufbauleuchte", "Einbauleuchte", "Aufbauleuchte", "<ohne>"}));
    EXPECT_EQ(d.currentRow(), 1);
    EXPECT_EQ(d.window()->windowTitle().toStdString(), "Legenden-Manager");
    EXPECT_FALSE(d.get<gui::Button>("CBNOEXPLODE").isVisible());
    legendScreenshot(d, "oxlegwin");
}

TEST_F(LegendEntries, LuminairesOnlyAndBackToAllInTheDrawingsOrder) {
    OXLEGDIALOG d(nullptr, false);
    // This move and the removal are made in order to be lost: switching the filter builds the list
    // again from the drawing's objects.
    select(d, 3);
    d.press("PBDOWN");
    removeRow(d, 1);
    lumsOnly(d, true);
    // Of the class 1 objects H1, H3, H4 and H5 the last is unknown to the library, which leaves
    // two rows. "Deckenleuchte/EB" goes because its only object, H2, has class 2.
    EXPECT_EQ(rows(d), (Strings{"Deckenleuchte/AB", "Lichtband/AB"}));
    EXPECT_EQ(d.currentRow(), 1);
    d.press("PBDOWN");
    EXPECT_EQ(rows(d), (Strings{"Lichtband/AB", "Deckenleuchte/AB"}));
    lumsOnly(d, false);
    EXPECT_EQ(rows(d), kAllRows);
    EXPECT_EQ(d.currentRow(), 1);
}

TEST_F(LegendEntries, StoredLuminaireChoiceAppliesOnOpening) {
    // Set before the dialog is built, since the stored choice already decides how the list is
    // first filled.
    settings_.defaults["OXLEG_LUMSONLY"] = Value(1);
    OXLEGDIALOG d(nullptr, false);
    EXPECT_TRUE(d.get<gui::Button>("CBLUMSONLY").isChecked());
    EXPECT_EQ(rows(d), (Strings{"Deckenleuchte/AB", "Lichtband/AB"}));
}

// ---- rows

using LegendRows = LegendFixture;

TEST_F(LegendRows, UpAndDownFollowTheCurrentRow) {
    OXLEGDIALOG d(nullptr, false);
    // Row 1 has nothing above it, so only Up is off; for row 5 it is Down.
    EXPECT_EQ(rowButtons(d), (std::vector<bool>{true, false, true, true}));
    select(d, 5);
    EXPECT_EQ(rowButtons(d), (std::vector<bool>{true, true, false, true}));
    d.press("PBUP");
    // The selection moves with the entry, from 5 to 4, so repeated presses keep moving the same
    // one.
    EXPECT_EQ(d.currentRow(), 4);
    EXPECT_EQ(rows(d)[3], "Ohne Modus/");
    d.press("PBDOWN");
    EXPECT_EQ(rows(d), kAllRows);
    // Removing row 1 four times leaves one of five rows, which is first and last at once: both
    // move buttons go off, while OK and removal stay on.
    for (int n = 0; n < 4; ++n) removeRow(d, 1);
    ASSERT_EQ(rows(d).size(), 1u);
    EXPECT_EQ(rowButtons(d), (std::vector<bool>{true, false, false, true}));
}

TEST_F(LegendRows, RemovingAsksAndSelectsTheRowAbove) {
    OXLEGDIALOG d(nullptr, false);
    select(d, 3);
    gui::test::queueAnswer(gui::IDNO);
    d.press("PBDEL");
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    const auto& box = gui::test::shownBoxes()[0];
    EXPECT_EQ(box.text, "Sind Sie sicher, daß Sie dieses Symbol entfernen wollen ?");
    EXPECT_NE(box.caption.find("Anfrage"), std::string::npos) << box.caption;
    // This mask keeps the button set and the default button, the next one the icon. The second
    // button, No, is the default, so a hasty Enter removes nothing.
    EXPECT_EQ(box.flags & 0xF0F, gui::MB_YESNO | gui::MB_DEFBUTTON2);
    EXPECT_EQ(box.flags & 0xF0, gui::MB_ICONQUESTION);
    EXPECT_EQ(rows(d), kAllRows);

    removeRow(d, 3);
    // The row above becomes current, 3 - 1 = 2. Row 1 has none above it, so after its removal
    // below the new first row is taken.
    EXPECT_EQ(d.currentRow(), 2);
    removeRow(d, 1);
    EXPECT_EQ(d.currentRow(), 1);
    EXPECT_EQ(rows(d), (Strings{"Deckenleuchte/AB", "Lichtband/AB", "Ohne Modus/"}));
    // The two confirmed removals are recorded, the one answered with No is not.
    ASSERT_EQ(d.removed().size(), 2u);
    while (!rows(d).empty()) removeRow(d, 1);
    // An empty list has the current row 0, and without rows even OK is off.
    EXPECT_EQ(d.currentRow(), 0);
    EXPECT_EQ(rowButtons(d), (std::vector<bool>{false, false, false, false}));
}

TEST_F(LegendRows, SpacingsAreChecked) {
    // The limits 0.001 and 9999 themselves are allowed and blanks around a number are ignored, but
    // text behind it, as in "2 m", is refused. The row spacing is checked first: with "abc" and
    // "x" only its message appears.
    struct Case {
        std::string row, col;
        bool ok;
        std::string message, focus;
    } cases[] = {
        {"0.001", "9999", true, "", ""},
        {" 1.5 ", "2", true, "", ""},
        {"0", "2", false, "Ungültiger Wert Zeilenabstand [0.001 - 9999].", "SLEROW"},
        {"0.0009", "2", false, "Ungültiger Wert Zeilenabstand [0.001 - 9999].", "SLEROW"},
        {"10000", "2", false, "Ungültiger Wert Zeilenabstand [0.001 - 9999].", "SLEROW"},
        {"abc", "x", false, "Ungültiger Wert Zeilenabstand [0.001 - 9999].", "SLEROW"},
        {"", "2", false, "Ungültiger Wert Zeilenabstand [0.001 - 9999].", "SLEROW"},
        {"1", "", false, "Ungültiger Wert Spaltenabstand [0.001 - 9999].", "SLECOL"},
        {"1", "2 m", false, "Ungültiger Wert Spaltenabstand [0.001 - 9999].", "SLECOL"},
        {"1", "10000", false, "Ungültiger Wert Spaltenabstand [0.001 - 9999].", "SLECOL"},
    };
    OXLEGDIALOG d(nullptr, false);
    d.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row + "/" + c.col);
        set(d, "SLEROW", c.row);
        set(d, "SLECOL", c.col);
        EXPECT_EQ(d.CHECKINPUT(), c.ok);
        EXPECT_EQ(text(d, "ERRMSG"), c.message);
        if (!c.ok) {
            EXPECT_EQ(d.window()->focusWidget(), d.control(c.focus)->widget());
        }
    }
}

// ---- OK and cancel through the CAD side

using LegendAnswer = LegendFixture;

TEST_F(LegendAnswer, OkHandsTheRowsOverInRowOrder) {
    // A stored 0 does not clear this box: it opens checked, and OK stores 1.
    settings_.defaults["OXLEG_NOEXPLODE"] = Value(0);
    const auto a = open("OXLEGDIALOG", 505, {}, [](gui::Dialog& d) {
        EXPECT_TRUE(d.get<gui::Button>("CBNOEXPLODE").isChecked());
        // Removed from below, so the first removal does not shift the number of the second: row 4
        // is "Lichtband/AB", row 3 "Deckenleuchte/EB".
        removeRow(d, 4);
        removeRow(d, 3);
        set(d, "SLEROW", " 2.5 ");
        set(d, "SLECOL", "3");
        d.press("PBOK");
    });
    EXPECT_EQ(a.status, "TERMINATE");
    // Row spacing, column spacing and the CBNOEXPLODE choice come first, with the blanks of " 2.5
    // " trimmed. Then five values follow per row: shortcut, description with the type behind a
    // comma, cell file, layer, and a last one that is empty for the raceway and -1 for the two
    // symbols. The raceway row takes its cell and layer from the entries for type 7 in OXVS.INI.
    EXPECT_EQ(a.parameters, (Strings{"2.5", "3", "1", "", "Pendel", cell("PEND.DWG"), "E-TRASSE", "", "AB",
                                     "Deckenleuchte,Aufbauleuchte", cell("LAMP1.DWG"), "", "-1", "", "Ohne Modus",
                                     cell("ODD.DWG"), "", "-1"}));
    const auto handed = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(handed.has_value());
    Strings handles;
    for (const auto& o : *handed)
        for (const auto& [tag, value] : o)
            if (tag == 2) handles.push_back(value);
    // One object is handed over per remaining row, in row order. H3 stands for itself and H4, as
    // it comes first in the drawing.
    EXPECT_EQ(handles, (Strings{"T1", "H3", "H6"}));
    EXPECT_EQ(stored("OXLEG_ROW"), "2.5");
    EXPECT_EQ(stored("OXLEG_COL"), "3");
    EXPECT_EQ(stored("OXLEG_NOEXPLODE"), "1");
    EXPECT_EQ(stored("OXLEG_LUMSONLY"), "0");

    // The next opening shows the stored values.
    OXLEGDIALOG again(nullptr, false);
    EXPECT_EQ(text(again, "SLEROW"), "2.5");
    EXPECT_EQ(text(again, "SLECOL"), "3");
}

TEST_F(LegendAnswer, CancelStoresNothingAndLeavesTheObjectFile) {
    // A file with other content is put there first, so that writing by the dialog would be
    // noticed.
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXICAD.IPC", {{{1, "oxISym"}, {2, "X"}}}));
    const std::string before = legendRead(cadsim::CadSim::exchangeFolder() + "/OXICAD.IPC");
    const auto a = open("OXLEGDIALOG", 505, {}, [](gui::Dialog& d) {
        set(d, "SLEROW", "7");
        d.press("CBLUMSONLY");
        d.press("PBCANCEL");
    });
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
    // Even the toggled filter is not stored without OK.
    EXPECT_TRUE(settings_.defaults.empty());
    EXPECT_EQ(legendRead(cadsim::CadSim::exchangeFolder() + "/OXICAD.IPC"), before);
}

TEST_F(LegendAnswer, FirstOpeningShowsTheEditionsSpacings) {
    // The flag sits in the application object, beyond this test's own dialogs. The spacings are
    // filled in while the dialog is built, so it is switched back right after.
    app::appObject()->_XLUS = true;
    OXLEGDIALOG us(nullptr, false);
    app::appObject()->_XLUS = false;
    EXPECT_EQ(text(us, "SLEROW"), "4");
    EXPECT_EQ(text(us, "SLECOL"), "40");
    // Cleared so that the second dialog finds no stored spacings either and has to take those of
    // its edition.
    settings_.defaults.clear();
    OXLEGDIALOG other(nullptr, false);
    EXPECT_EQ(text(other, "SLEROW"), "1");
    EXPECT_EQ(text(other, "SLECOL"), "2");
}

// ---- configurations

using LegendConfig = LegendFixture;

TEST_F(LegendConfig, SavedTableReadBackByAnotherReader) {
    OXLEGDIALOG d(nullptr, false);
    // Row 4, "Lichtband/AB", moves above "Deckenleuchte/EB". Then the last row and the first are
    // removed, in the order in which the saved table lists its two True records.
    select(d, 4);
    d.press("PBUP");
    removeRow(d, 5);
    removeRow(d, 1);
    saveConfig(d, config("Konfiguration1.LE4"));
    ASSERT_FALSE(gui::test::fileRequests().empty());
    const auto& req = gui::test::fileRequests().back();
    EXPECT_EQ(req.kind, "save");
    EXPECT_EQ(req.caption, "Legenden-Konfiguration speichern");
    EXPECT_EQ(req.fileName, "Konfiguration1.LE4");
    EXPECT_EQ(fs::normalizeSeparators(req.initialDir), project());
    EXPECT_TRUE(req.overwritePrompt);
    // The listed rows come first in their order, then the removed ones with `DEL` set. The raceway
    // entry has neither number nor type, so its record has both fields empty.
    EXPECT_EQ(dbfreadRecords(config("Konfiguration1.LE4")),
              (Strings{"OZC20,ATYPEC20,DELL1", "00201010001|001001|False", "00201010002|001001|False",
                       "00201010001|001002|False", "00201010003||True", "||True"}));
    EXPECT_FALSE(lgfs::exists(config("Konfiguration1.DBT")));

    // Nothing in the list and nothing removed: a table without records.
    OXLEGDIALOG empty(nullptr, false);
    while (!rows(empty).empty()) {
        select(empty, 1);
        // Deleted straight from the list view, past the dialog's own removal, so that nothing is
        // noted as removed and the saved table stays without records.
        empty.get<app::OXLV>("LVLEG").deleteItem(1);
    }
    saveConfig(empty, config("leer.LE4"));
    EXPECT_EQ(dbfreadRecords(config("leer.LE4")), (Strings{"OZC20,ATYPEC20,DELL1"}));
    loadConfig(empty, config("leer.LE4"));
    // Loading starts from the drawing's entries, not from the rows on screen: a table without
    // records brings all five rows back.
    EXPECT_EQ(rows(empty), kAllRows);
}

TEST_F(LegendConfig, LoadingRemovesPlacesAndSkipsUnknownKeys) {
    // A known key moves its row to the next place; an unknown one uses up no place. From Pendel,
    // AB, EB, Lichtband, Ohne Modus the first record makes Ohne Modus, Pendel, AB, EB, Lichtband.
    // Lichtband then goes to place 2 and EB to 3. The repeated Ohne Modus takes place 4, giving
    // Lichtband, EB, Pendel, Ohne Modus, AB, and the last record drops AB.
    writeConfig(config("k.LE4"), {{"00201010003", "", false},
                                  {"00299990001", "001001", false},
                                  {"00201010002", "001001", false},
                                  {"00201010001", "001002", false},
                                  {"00201010003", "", false},
                                  {"00201010001", "001001", true}});
    OXLEGDIALOG d(nullptr, false);
    loadConfig(d, config("k.LE4"));
    EXPECT_EQ(gui::test::fileRequests().back().kind, "open");
    EXPECT_EQ(gui::test::fileRequests().back().caption, "Legenden-Konfiguration laden");
    // only configurations are offered
    const std::vector<std::pair<std::string, std::string>> onlyConfigs = {{"*.LE4", "*.LE4"}};
    EXPECT_EQ(gui::test::fileRequests().back().filters, onlyConfigs);
    // "Ohne Modus" was placed first, then moved again by its second record:
    // it ends at the fourth place and "Pendel" moves up.
    EXPECT_EQ(rows(d), (Strings{"Lichtband/AB", "Deckenleuchte/EB", "Pendel/", "Ohne Modus/"}));
    EXPECT_EQ(d.currentRow(), 1);
    // Loading leaves the removed list alone.
    EXPECT_TRUE(d.removed().empty());

    // With the filter on, only "Deckenleuchte/AB" and "Lichtband/AB" are there to begin with.
    // Records for other rows are passed over, so loading does not bring filtered entries back.
    lumsOnly(d, true);
    loadConfig(d, config("k.LE4"));
    EXPECT_EQ(rows(d), (Strings{"Lichtband/AB"}));
}

TEST_F(LegendConfig, AKeyTooLongForItsFieldIsRefused) {
    // The type has 21 characters and the `ATYPE` field holds 20. A shortened key would no longer
    // match its entry on loading, so the save is refused as a whole and the box names the key.
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISym"}, {2, "H1"}, {3, "00201010001"}, {4, "001001001001001001001"}}}));
    OXLEGDIALOG d(nullptr, false);
    ASSERT_EQ(rows(d).size(), 1u);
    gui::test::queueAnswer(gui::IDOK);
    saveConfig(d, config("lang.LE4"));
    EXPECT_FALSE(lgfs::exists(config("lang.LE4")));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("001001001001001001001"), std::string::npos);
}

// A configuration that cannot be written (a full disk, an I/O error at any
// call) keeps the one before under its name, whole; the box names the file
// and why.
TEST_F(LegendConfig, AConfigurationThatCannotBeWrittenKeepsTheOneBefore) {
    writeConfig(config("k.LE4"), {{"00201010003", "", false}, {"00201010001", "001001", true}});
    OXLEGDIALOG d(nullptr, false);
    // The removal makes the new table differ from the old one, so it can be told which of them a
    // failed save left behind.
    removeRow(d, 5);
    const std::string reason = app::writeFailureReason(ENOSPC);
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(project(), error, onwards, [&] {
            // Clears the boxes and answers of the run before, so that a run is judged by its own
            // box. No box counts as a claimed success.
            gui::test::reset();
            gui::test::setFailureHandler([](const std::string&) {});
            gui::test::queueAnswer(gui::IDOK);
            saveConfig(d, config("k.LE4"));
            const std::string box = testsupport::boxesSince(0);
            return testsupport::RunAnswer{box.empty(), box};
        });
        testsupport::printFaultLoop("legend configuration", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Without failed calls the zero counts below would prove nothing; this makes sure that the
        // loop reached the writing.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed, 0);
        EXPECT_EQ(counts.empty, 0);
        EXPECT_EQ(counts.successes, 0);
        EXPECT_EQ(counts.unnamed, 0);
    }
    // The box names the configuration itself, not the table built aside.
    gui::test::reset();
    gui::test::queueAnswer(gui::IDOK);
    fs::failCalls(ENOSPC, 1, -1);
    saveConfig(d, config("k.LE4"));
    // Lifted right after the save, so that the failure stays limited to the step under test.
    fs::clearFault();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Die Daten konnten nicht gespeichert werden:\r\n" + config("k.LE4") + ": " + reason);
    EXPECT_EQ(dbfreadRecords(config("k.LE4")),
              (Strings{"OZC20,ATYPEC20,DELL1", "00201010003||False", "00201010001|001001|True"}));
    std::vector<std::string> names;
    for (const auto& e : lgfs::directory_iterator(project())) names.push_back(e.path().filename().string());
    // No file with a leading dot may stay in the project folder: a failed save clears away what it
    // built aside.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == '.'; }), 0);
}

// ---- without a symbol library

TEST_F(LegendAnswer, WithoutASymbolLibraryNoDialogAndTheCadWindowBack) {
    // Taking the document manager away is what makes the library unavailable. It is installed
    // globally, so it is put back before the checks.
    objects::installDocManager(nullptr);
    {
        OXLEGDIALOG d(nullptr, false);
        EXPECT_EQ(d._XSIRC, -1);
    }
    // The handler would press OK but must not run. The status stays at the CALL_INITIAL of the
    // request, so no answer replaced it, yet the CAD window has to be enabled again or the user
    // could not go on.
    const auto a = open("OXLEGDIALOG", 505, {}, [](gui::Dialog& d) { d.press("PBOK"); });
    objects::installDocManager(docs_.get());
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(a.status, "CALL_INITIAL");
    EXPECT_TRUE(sim_->window().enabled());
}

// ---- legend from a cell list

class LegendCells : public LegendFixture {
protected:
    // The name is fixed, so a second call in a test replaces the list of the first.
    std::string cellList(const std::string& text) {
        std::string file = project() + "/cells.txt";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // A cell takes nine lines: its name and eight numbers. Callers must give eight, as the count
    // is not checked here.
    static std::string record(const std::string& name, const std::vector<double>& n) {
        std::string out = name + "\r\n";
        for (double v : n) out += fmt::format("{:f}", v) + "\r\n";
        return out;
    }
    void toolbox(const std::vector<std::pair<std::string, std::string>>& descriptions) {
        const std::string dir = app::appObject()->CTB();
        lgfs::create_directories(dir);
        ASSERT_TRUE(data::CREATEDBF(dir + "/TB.DBF", {{"SYM_NAME", 'C', 20, 0}, {"SYM_DESCR", 'C', 40, 0}}));
        dbf::Table t;
        ASSERT_TRUE(t.open(dir + "/TB.DBF", dbf::Share::Exclusive));
        for (const auto& [name, descr] : descriptions) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("SYM_NAME", name));
            ASSERT_TRUE(t.putString("SYM_DESCR", descr));
            ASSERT_TRUE(t.commit());
        }
        t.close();
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. The table is
    // handed over open and just after its last append, so CONFIG has to go to the first record
    // itself.
    std::unique_ptr<app::OXDBSERVER> cellConfig(const std::vector<std::tuple<std::string, std::string, bool>>& recs) {
        const std::string file = project() + "/cellconf.dbf";
        EXPECT_TRUE(data::CREATEDBF(file, {{"CADSYM", 'C', 20, 0}, {"DESCR", 'C', 40, 0}, {"DEL", 'L', 1, 0}}));
        auto t = std::make_unique<app::OXDBSERVER>();
        EXPECT_TRUE(t->open(file, dbf::Share::Exclusive));
        for (const auto& [name, descr, del] : recs) {
            EXPECT_TRUE(t->appendBlank());
            EXPECT_TRUE(t->putString("CADSYM", name));
            EXPECT_TRUE(t->putString("DESCR", descr));
            EXPECT_TRUE(t->putLogical("DEL", del));
            EXPECT_TRUE(t->commit());
        }
        return t;
    }
    const std::vector<double> kNoNumbers = std::vector<double>(8, 0.0);
    static Strings names(const std::vector<LEGCELL>& cells) {
        Strings out;
        for (const auto& c : cells) out.push_back(c.name + "=" + c.descr);
        return out;
    }
};

TEST_F(LegendCells, CellListSortedWithoutIumassAndNamedFromTheToolbox) {
    toolbox({{"LAMP", "Leuchte"}, {"OTHER", "Anders"}});
    // The leading blank line is skipped, "  zeta " is trimmed, and names are turned to capitals,
    // which lets "lamp" match LAMP in the toolbox table. ZETA is not listed there and is described
    // by its own name.
    const std::string file = cellList("\r\n  zeta \r\n" + std::string("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n") +
                                      record("IUMASS", {0, 0, 0, 0, 0, 0, 0, 0}) +
                                      record("lamp", {9, 8, 7, 6, 5, 4, 3, 2}));
    OXLEGENDE leg;
    leg.INIT(file);
    EXPECT_EQ(leg._XSIRC, 0);
    ASSERT_EQ(names(leg._XAENTRIES), (Strings{"LAMP=Leuchte", "ZETA=ZETA"}));
    // The numbers must move with their cell when the list is sorted: LAMP comes last in the file
    // and first in the result.
    EXPECT_EQ(leg._XAENTRIES[0].numbers, (std::array<double, 8>{9, 8, 7, 6, 5, 4, 3, 2}));

    OXLEGENDE missing;
    missing.INIT(project() + "/none.txt");
    EXPECT_EQ(missing._XSIRC, -1);
    // A failed read returns false and leaves the entries already held as they are.
    EXPECT_FALSE(leg.GETDATA(project() + "/none.txt"));
    EXPECT_EQ(leg._XAENTRIES.size(), 2u);

    // A record cut short by the end of the file.
    OXLEGENDE cut;
    cut.INIT(cellList("CUT\r\n1.5\r\n2"));
    ASSERT_EQ(cut._XAENTRIES.size(), 1u);
    // Two of eight numbers are there, the last without a line end; both count, and the other six
    // become 0.
    EXPECT_EQ(cut._XAENTRIES[0].numbers, (std::array<double, 8>{1.5, 2, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LegendCells, ConfigurationRepeatsDropsAndOrdersCells) {
    toolbox({});
    const std::string file = cellList(record("A", kNoNumbers) + record("B", kNoNumbers) + record("C", kNoNumbers) +
                                      record("D", kNoNumbers));
    // A record puts its cell at the next place, and a cell named again is repeated, so C appears
    // three times with different texts. Once B is dropped, the later record for B does not bring
    // it back, and X is not in the cell list. A and D have no record and follow in their old
    // order.
    auto table = cellConfig({{"C", "eins", false},
                             {"C", "zwei", false},
                             {"C", "drei", false},
                             {"B", "", true},
                             {"B", "wieder", false},
                             {"X", "fehlt", false}});
    OXLEGENDE leg;
    leg.CONFIG(*table, file);
    EXPECT_EQ(names(leg._XAENTRIES), (Strings{"C=eins", "C=zwei", "C=drei", "A=A", "D=D"}));
}

TEST_F(LegendCells, EditCopyAndTheLegendJobFile) {
    toolbox({});
    // In the job file the first number minus the fifth and the second minus the sixth give the
    // position, the third and fourth are passed on, and the eighth minus the sixth is the height.
    // For C that is 5 - 4 = 1, 5 - 3 = 2 and a height of 5 - 3 = 2.
    const std::string file = cellList(record("A", {10, 20, 1, 2, 8, 15, 12, 17}) +
                                      record("B", {0, 0, 3, 4, 0, 0, 5, 2}) + record("C", {5, 5, 0, 0, 4, 3, 9, 5}));
    OXLEGENDE leg;
    leg.INIT(file);
    OXLEGDIALOG d(nullptr, false);
    auto& lv = d.get<app::OXLV>("LVLEG");
    // Puts the cells into the dialog's list in place of the drawing's entries, with columns of
    // their own, so that its edit and copy commands work on cells.
    leg.LEG2LV(lv);
    EXPECT_EQ(lv.currentItemNo(), 1);
    EXPECT_EQ(lv.column(lv.columnNo("OXLEG_NAME")).caption, "Zelle");

    gui::test::onDialog("OXLEGEDITDIALOG", [this](gui::Dialog& e) {
        EXPECT_EQ(text(e, "SLEKURZTEXT"), "B");
        EXPECT_EQ(e.window()->windowTitle().toStdString(), "Kurztext editieren");
        legendScreenshot(e, "oxlegeditwin");
        set(e, "SLEKURZTEXT", "  Zweite  ");
        e.press("PBOK");
    });
    // PBEDIT and PBCOPY work on the current row, so it is set before them. The edited text loses
    // its outer blanks, and the copy of row 1 lands next to it and pushes B to row 3.
    lv.CURRENTITEMNO(2);
    d.PBEDIT();
    lv.CURRENTITEMNO(1);
    d.PBCOPY();
    EXPECT_EQ(names(d.GETDATA()), (Strings{"A=A", "A=A", "B=Zweite", "C=C"}));
    gui::test::onDialog("OXLEGEDITDIALOG", [](gui::Dialog& e) {
        set(e, "SLEKURZTEXT", "nicht");
        e.press("PBCANCEL");
    });
    d.PBEDIT();
    EXPECT_EQ(lv.text(1, "OXLEG_DESCR"), "A");

    set(d, "SLEROW", "2.9");
    set(d, "SLECOL", "-3.7");
    // The spacings are cut toward zero, 2.9 to 2 and -3.7 to -3; rounding would give 3 and -4.
    ASSERT_TRUE(d.CREATELEG());
    // Spacing 2 (cut), heights 2, 2, 2 and 2: row bases 0, -4, -8, -12.
    const std::string job = legendRead(project() + "/OXLEG.CAD");
    // A block holds name, position, two passed-on numbers, description, column spacing and row
    // base. The base falls by height plus spacing, 2 + 2 = 4, from row to row and is added to the
    // second position value: for C in row 4 that is 2 - 12 = -10, for B in row 3 it is 0 - 8 = -8.
    const std::string expected =
        "A\r\n2.00\r\n5.00\r\n1.00\r\n2.00\r\nA\r\n-3.00\r\n0.00\r\n"
        "A\r\n2.00\r\n1.00\r\n1.00\r\n2.00\r\nA\r\n-3.00\r\n-4.00\r\n"
        "B\r\n0.00\r\n-8.00\r\n3.00\r\n4.00\r\nZweite\r\n-3.00\r\n-8.00\r\n"
        "C\r\n1.00\r\n-10.00\r\n0.00\r\n0.00\r\nC\r\n-3.00\r\n-12.00\r\n";
    EXPECT_EQ(job, expected);
    // The cut values are stored, not the typed ones.
    EXPECT_EQ(profile::getString(ole_->CINIFILE(), "OXLEG", "DISTROW", ""), "2.00");
    EXPECT_EQ(profile::getString(ole_->CINIFILE(), "OXLEG", "DISTCOL", ""), "-3.00");

    // The first row is edited as any other.
    gui::test::onDialog("OXLEGEDITDIALOG", [](gui::Dialog& e) {
        set(e, "SLEKURZTEXT", "Erste");
        e.press("PBOK");
    });
    lv.CURRENTITEMNO(1);
    d.PBEDIT();
    EXPECT_EQ(lv.text(1, "OXLEG_DESCR"), "Erste");
}

}  // namespace
}  // namespace tamo::symbols::testing
