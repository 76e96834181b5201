// The cable run list from the result manager: the evaluation's own checks
// before the cable engine fills "OXKL.DBF", the options dialog with its
// remembered choices, the line output history with its filter dialog, and
// the run list and cable take-off buttons with the report dialog faked.
#include <QDialog>
#include <regex>

#include "app/ui/laterdialog.h"
#include "tender/lvlink.h"

#include "app/ui/oxlv.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/date.h"
#include "common/tenderlink.h"
#include "data/dbstruct.h"
#include "data/oyrltc.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/oxkltables.h"
#include "results/oxm.h"
#include "results/oxmdialog.h"
#include "results/oxmkabzldialog.h"
#include "results/oxmlines.h"
#include "results/resultlinks.h"
#include "results/tests/oxm_fixture.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
namespace crl = tamo::gui::test;

namespace {

// Stands at file scope because the holder's function returns its answer while the table has to
// stay open and locked until release(). A table local to that function would go out of scope right
// after answering.
dbf::Table g_cableRunListHeld;

// One row for CMSTRUCT.DBF: the key with the system's OZ in front, and the name. Nodes read back
// from the tree carry the key without the system, so "0050101" here is "0101" in a node's _XCOZ.
struct CrlItem {
    std::string oz, descr;
};

class CableRunList : public OxmEnv {
protected:
    // The base fixture comes first because the paths below master and proj are used from here on.
    // The driver is reset before it is switched on, so boxes and dialogs recorded earlier do not
    // count in this test. Revision 0 is the neutral start; tests that need positions set 3 or have
    // the dialog do it.
    void SetUp() override {
        OxmEnv::SetUp();
        crl::reset();
        crl::setActive(true);
        common::setCurrentRevisionNumber(0);
        writeSystems("");
        writeStructure({{"00501", "UV 1"},
                        {"0050101", "L1"},
                        {"0050102", "L2"},
                        {"0050103", "L3"},
                        {"00502", "UV 2"},
                        {"0050201", "L4"},
                        {"0050202", "L5"},
                        {"00101", "HV"},
                        {"0010101", "S1"}});
        // The cable engine's tables, empty, and its riser structure's system.
        for (const char* name : {"OXI.INI", "OXI.INI.R4.3"})
            testsupport::writeAll((master / name).string(),
                                  "[OSYSTEMDEF]\r\nHowMany=4\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=11\r\n"
                                  "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\n[OSYSTEM3]\r\nOZ=003\r\n"
                                  "Levels=1\r\nOZMask=11\r\n[OSYSTEM4]\r\nOZ=004\r\nLevels=3\r\nOZMask=112233\r\n");
        // These checks create the tables, and the last one brings CMDATA.DBF to the wanted layout,
        // with -1 as its failure value. They have to succeed before a run list is evaluated,
        // otherwise a later failure would say nothing about the run list itself.
        ASSERT_TRUE(data::CHECKKXOBS(file("CMLINKS.DBF")));
        ASSERT_TRUE(data::CHECKCMDATA(file("CMDATA.DBF")));
        ASSERT_NE(data::CHECKDBFSTRUCTURE(file("CMDATA.DBF"), data::layouts::cmdataWanted()), -1);
    }
    void TearDown() override {
        app::unregisterLaterDialog("OXREPORTSDIALOG");
        common::setCurrentRevisionNumber(0);
        crl::reset();
        OxmEnv::TearDown();
    }
    // System 005 (distributors and lines) first, then 001 with the given
    // application data line.
    void writeSystems(const std::string& appData001) {
        // The given lines have no section header of their own and must therefore stay at the very
        // end, where they fall into [OSYSTEM2], the section of system 001. Appending another
        // section before them would hand the application data to that one instead.
        std::string ini =
            "[OSYSTEMDEF]\r\nHowMany=2\r\n"
            "[OSYSTEM1]\r\nOZ=005\r\nDescr=Bus\r\nLevels=2\r\nOZMask=1122\r\n"
            "LEVEL1Descr=Verteiler\r\nLEVEL2Descr=Linie\r\nLEVEL1ClassID=20\r\nLEVEL2ClassID=22\r\n"
            "[OSYSTEM2]\r\nOZ=001\r\nDescr=Starkstrom\r\nLevels=2\r\nOZMask=1122\r\n"
            "LEVEL1Descr=Verteiler\r\nLEVEL2Descr=Stromkreis\r\nLEVEL1ClassID=20\r\nLEVEL2ClassID=22\r\n" +
            appData001;
        // The release's copy is the one read.
        for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"}) testsupport::writeAll((master / name).string(), ini);
        // Tests call this more than once, some after the file has already been read. Without
        // dropping the cached contents the next reading could still return the previous text.
        profile::clearCache();
    }
    // Replaces the whole structure table, so it can be called again within a test to set up a
    // different tree. Trees built earlier are separate objects and have to be built anew to show
    // the new rows.
    void writeStructure(const std::vector<CrlItem>& items) {
        dbf::Table t;
        // A failing ASSERT leaves only this function, not the test that called it. The caller goes
        // on, so a failure here can be followed by others that merely result from it.
        ASSERT_TRUE(
            t.create(file("CMSTRUCT.DBF"), {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}, {"SHORTCUT", 'C', 35, 0}}));
        for (const auto& i : items) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", i.oz));
            EXPECT_TRUE(t.putString("DESCR", i.descr));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // The indexes belong to the table that was just replaced. Left in place, they would lead
        // to records by the old keys, so they are removed and have to be built again from the new
        // rows.
        for (const char* ix : {"CMSTRUCT.IX1", "CMSTRUCT.NTX"}) stdfs::remove(proj / ix);
    }
    // Each call reads the files again and returns a new tree. A test that wants to change a node
    // the dialog also works with must keep the returned pointer and pass that same tree on,
    // instead of calling this twice.
    std::shared_ptr<classification::OYOBS> tree(const std::string& systemOz = "005") {
        classification::OYOSYSTEMS systems((master / "OXCM.INI").string());
        return std::make_shared<classification::OYOBS>(file("CMSTRUCT.DBF"), systems.GETOSYSTEMBYOZ(systemOz));
    }
    // Row numbers of the list view start at 1 and include itemCount(), hence the loop bounds here
    // and in checks(). An empty list gives an empty vector.
    static std::vector<std::string> column(const gui::ListView& lv, const std::string& name) {
        std::vector<std::string> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, name));
        return out;
    }
    static std::vector<bool> checks(const gui::ListView& lv) {
        std::vector<bool> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.isChecked(i));
        return out;
    }
    // The defaulted comparison is what lets whole vectors of rows be compared in one EXPECT_EQ,
    // order included.
    struct HisRow {
        std::string oz, date, name;
        bool operator==(const HisRow&) const = default;
    };
    // Returns the records in table order, leaving out deleted ones. The date comes in the same
    // form as Date::dtos(), not in the form the list shows.
    std::vector<HisRow> history(const char* name = "KZLHIS.DBF") {
        std::vector<HisRow> out;
        dbf::Table t;
        // A table that cannot be opened gives one marker row instead of an empty vector. Otherwise
        // a test that expects an empty history would also pass when there is no readable history
        // at all.
        if (!t.open(file(name), dbf::Share::Shared)) return {{"<not readable>", "", ""}};
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted())
                out.push_back({t.getString("OZ", true), t.getDate("PRDATE"), t.getString("PRTIME", true)});
        return out;
    }
    // The application's live defaults, the same object the options dialog reads and writes. Values
    // have to be put in before the dialog is constructed, since its constructor is where the
    // remembered choices are applied.
    static app::OYDEFAULTS& store() { return *app::appObject()->_XODEFAULTS; }
    static std::vector<std::string> selectedTexts(const gui::ListBox& lb) {
        std::vector<std::string> out;
        for (int no : lb.selectedItems()) out.push_back(lb.itemText(no));
        return out;
    }
    // Checks only that the picture can be written; nothing compares its contents. The directory is
    // created first because a fresh build tree does not have it.
    void savePng(gui::Dialog& d, const std::string& name) {
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        stdfs::create_directories(stdfs::path(png).parent_path());
        EXPECT_TRUE(d.savePng(png));
    }
};

// The lines of system 005 in the order the list shows them. Row n of the history dialog is entry
// n-1 here, which is how the row numbers in the tests translate to names.
const std::vector<std::string> kCrlAllLines = {"L1", "L2", "L3", "L4", "L5"};

// ---- the output history

TEST_F(CableRunList, FirstHistoryOpeningCreatesTheTableAndChecksEveryLine) {
    // Constructing the export object is what creates the table and its index; no dialog is needed
    // for that. _XSIRC is 0 when the history can be used and -1 when it cannot.
    OXMLINESEXPORT h(tree());
    ASSERT_EQ(h._XSIRC, 0);
    EXPECT_TRUE(stdfs::exists(proj / "KZLHIS.DBF"));
    EXPECT_TRUE(stdfs::exists(proj / "KZLHIS.IX1"));
    EXPECT_TRUE(h._XLPRINT);
    {
        // The power-calculation history is a table of its own.
        OXMLINESEXPORT power(tree(), true);
        EXPECT_EQ(power._XSIRC, 0);
        EXPECT_TRUE(stdfs::exists(proj / "TPIHIS.DBF"));
        EXPECT_TRUE(stdfs::exists(proj / "TPIHIS.IX1"));
    }
    OXMLINESDIALOG d(nullptr, false, h);
    const auto& lv = d.get<app::OXLV>("LVLINES");
    EXPECT_EQ(column(lv, "OXMLINES_LINE"), kCrlAllLines);
    // With no marks in the history and no previous choice handed in, each line starts out checked.
    // The two empty columns below confirm that the fresh table supplied no marks.
    EXPECT_EQ(checks(lv), std::vector<bool>(5, true));
    EXPECT_EQ(column(lv, "OXMLINES_PRDATE"), std::vector<std::string>(5, ""));
    EXPECT_EQ(column(lv, "OXMLINES_PRTIME"), std::vector<std::string>(5, ""));
    // The opening time is the default designation.
    EXPECT_TRUE(std::regex_match(d.get<gui::Edit>("SLENAME").caption(), std::regex("\\d\\d:\\d\\d:\\d\\d")));
    d.TRANSLATE();
    savePng(d, "OXMLINESDIALOG");
}

TEST_F(CableRunList, ConfirmingWritesTheCheckedLinesAndHandsBackTheOthers) {
    const std::string today = Date::today().dtos();
    // Longer than the history's name field on purpose. The edit control keeps all 30 characters,
    // but the record holds the first 20, "Abgabe an Elektropla".
    const std::string typed = "Abgabe an Elektroplanung Los 3";  // 30 characters
    {
        OXMLINESEXPORT h(tree());
        OXMLINESDIALOG d(nullptr, false, h);
        auto& lv = d.get<app::OXLV>("LVLINES");
        // Rows 1, 3 and 4 are L1, L3 and L4, so "0101", "0103" and "0201" come back in
        // _XADONTPRINT. The rows left checked, L2 and L5, are the ones recorded, under "0050102"
        // and "0050202" with the system in front. The caller thus gets the lines to leave out, not
        // those to print.
        for (int no : {1, 3, 4}) lv.setCheckedByUser(no, false);
        d.get<gui::Edit>("SLENAME").setCaption(typed);
        EXPECT_EQ(d.get<gui::Edit>("SLENAME").caption(), typed);
        d.PBOK();
        EXPECT_EQ(d.endCode(), 0);
        EXPECT_TRUE(h._XLPRINT);
        EXPECT_EQ(h._XADONTPRINT, (std::vector<std::string>{"0101", "0103", "0201"}));
    }
    const std::string stored = typed.substr(0, 20);
    EXPECT_EQ(history(), (std::vector<HisRow>{{"0050102", today, stored}, {"0050202", today, stored}}));

    // The next opening shows the marks; a line output again is overwritten.
    OXMLINESEXPORT h(tree());
    OXMLINESDIALOG d(nullptr, false, h);
    auto& lv = d.get<app::OXLV>("LVLINES");
    // The list shows the date in display form while the table is compared in dtos() form, so the
    // same day needs two expected strings.
    const std::string shown = dtoc(Date::today());
    EXPECT_EQ(column(lv, "OXMLINES_PRDATE"), (std::vector<std::string>{"", shown, "", "", shown}));
    EXPECT_EQ(column(lv, "OXMLINES_PRTIME"), (std::vector<std::string>{"", stored, "", "", stored}));
    d.PBNONE();
    // Only L2 is confirmed this time. Its record takes the new name without a second one being
    // added, and the record of L5 keeps the name of the first output.
    lv.setCheckedByUser(2, true);
    d.get<gui::Edit>("SLENAME").setCaption("zweite");
    d.PBOK();
    EXPECT_EQ(history(), (std::vector<HisRow>{{"0050102", today, "zweite"}, {"0050202", today, stored}}));
}

// A line whose key is longer than the history's OZ field is not recorded
// under a cut key (it would share a record with another line); it is named.
TEST_F(CableRunList, ALineWhoseKeyDoesNotFitIsNamedNotCut) {
    // The tree is held by the test because the key is changed after the dialog has been filled.
    // The dialog works on the same nodes, so PBOK meets the longer key although the list was built
    // with the short one.
    const auto t = tree();
    OXMLINESEXPORT h(t);
    OXMLINESDIALOG d(nullptr, false, h);
    auto line = t->SEEKOB("0102");
    ASSERT_TRUE(line);
    line->_XCOZ = "01020304050607080910";  // with the system's "005": 23 characters
    // The box comes up inside PBOK, so its answer has to be queued before the call.
    crl::queueAnswer(gui::IDOK);
    d.PBOK();
    ASSERT_EQ(crl::shownBoxes().size(), 1u);
    EXPECT_NE(crl::shownBoxes()[0].text.find("\r\n00501020304050607080910"), std::string::npos);
    // This is the first 20 of the 23 characters. The loop alone would also pass on an empty
    // history, so the count below is needed to show that the other lines were still recorded.
    for (const HisRow& row : history()) EXPECT_NE(row.oz, "00501020304050607080");  // never the cut key
    EXPECT_EQ(history().size(), 4u);                                                // the other four lines
}

TEST_F(CableRunList, QuickSelectionsFollowTheOutputMarks) {
    {
        OXMLINESEXPORT h(tree());
        OXMLINESDIALOG d(nullptr, false, h);
        auto& lv = d.get<app::OXLV>("LVLINES");
        // Leaves rows 2 and 4 checked, so L2 and L4 are the lines with a mark when the dialog is
        // opened again.
        for (int no : {1, 3, 5}) lv.setCheckedByUser(no, false);
        d.PBOK();
    }
    OXMLINESEXPORT h(tree());
    OXMLINESDIALOG d(nullptr, false, h);
    const auto& lv = d.get<app::OXLV>("LVLINES");
    struct Case {
        const char* button;
        std::vector<bool> want;
    };
    // The order matters, since each button starts from the state the one before left. After
    // "PBALREADY" rows 2 and 4 are checked, and "PBNOTALREADY" has to clear them as well as check
    // 1, 3 and 5. This shows that it sets the whole column and does not merely add to it.
    const Case cases[] = {
        {"PBNONE", {false, false, false, false, false}},
        {"PBALREADY", {false, true, false, true, false}},
        {"PBNOTALREADY", {true, false, true, false, true}},
        {"PBALL", {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        d.press(c.button);
        EXPECT_EQ(checks(lv), c.want);
    }
}

TEST_F(CableRunList, NothingCheckedWritesNothing) {
    OXMLINESEXPORT h(tree());
    OXMLINESDIALOG d(nullptr, false, h);
    d.PBNONE();
    d.PBOK();
    EXPECT_EQ(d.endCode(), 0);
    EXPECT_FALSE(h._XLPRINT);
    // All five lines are handed back as not chosen even though nothing is to be printed. A caller
    // must look at _XLPRINT first: the list alone does not tell it that the output is off.
    EXPECT_EQ(h._XADONTPRINT.size(), 5u);
    EXPECT_TRUE(history().empty());
}

TEST_F(CableRunList, RootAndPreviousChoiceDecideTheRows) {
    struct Case {
        const char* what;
        std::string root;
        std::vector<std::string> previous;
        std::vector<std::string> rows;
        std::vector<bool> checked;
    };
    // An empty root lists the whole tree, a distributor lists its lines, and a line used as root
    // lists itself. The previous choice names the lines that were not chosen: "0102" and "0202"
    // are rows 2 and 5, and exactly these start unchecked.
    const Case cases[] = {
        {"whole tree", "", {}, kCrlAllLines, std::vector<bool>(5, true)},
        {"a distributor", "02", {}, {"L4", "L5"}, {true, true}},
        {"a line as root", "0201", {}, {"L4"}, {true}},
        {"previous not-chosen list", "", {"0102", "0202"}, kCrlAllLines, {true, false, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OXMLINESEXPORT h(tree(), false, c.root);
        OXMLINESDIALOG d(nullptr, false, h, c.previous);
        const auto& lv = d.get<app::OXLV>("LVLINES");
        EXPECT_EQ(column(lv, "OXMLINES_LINE"), c.rows);
        EXPECT_EQ(checks(lv), c.checked);
    }
}

TEST_F(CableRunList, ItemsWithoutLevelWarnOncePerFilling) {
    // The mask 1122 covers four digits after the system. "005010101" has six, so it fits neither
    // of the two levels. Two such items are written to show that one filling gives one box and not
    // one for each item.
    writeStructure({{"00501", "UV 1"}, {"0050101", "L1"}, {"005010101", "zu tief"}, {"005010102", "auch"}});
    OXMLINESEXPORT h(tree());
    crl::queueAnswer(gui::IDOK);
    OXMLINESDIALOG d(nullptr, false, h);
    ASSERT_EQ(crl::shownBoxes().size(), 1u);
    EXPECT_NE(crl::shownBoxes()[0].text.find("(005) wurde geändert."), std::string::npos);
    EXPECT_EQ(column(d.get<app::OXLV>("LVLINES"), "OXMLINES_LINE"), std::vector<std::string>{"L1"});
    // Filling the list again raises the warning again, so it needs an answer of its own. The total
    // of two boxes shows that the warning is counted for each filling, not once for the object.
    crl::queueAnswer(gui::IDOK);
    h.LINES2LV(d.get<app::OXLV>("LVLINES"), {});
    EXPECT_EQ(crl::shownBoxes().size(), 2u);
}

TEST_F(CableRunList, HistoryRecordHeldElsewhereKeepsItsOldMark) {
    {
        OXMLINESEXPORT h(tree());
        OXMLINESDIALOG d(nullptr, false, h);
        d.get<gui::Edit>("SLENAME").setCaption("erste");
        // All lines are checked, so the records are written in list order and record 2 belongs to
        // L2. The lock taken below by record number relies on this.
        d.PBOK();
    }
    const std::string table = file("KZLHIS.DBF");
    // The conditions run in order: open, go to record 2, lock it. 'L' is answered only when all
    // three succeed, so the ASSERT that follows stops the test early if there is no lock to run
    // into.
    testsupport::HoldingChild holder([&] {
        return (g_cableRunListHeld.open(table, dbf::Share::Shared) && g_cableRunListHeld.goTo(2) &&
                g_cableRunListHeld.rlock())
                   ? 'L'
                   : 'x';
    });
    ASSERT_EQ(holder.answer(), 'L');
    OXMLINESEXPORT h(tree());
    OXMLINESDIALOG d(nullptr, false, h);
    d.get<gui::Edit>("SLENAME").setCaption("zweite");
    // The answer to the one box that names the locked line. The remaining lines must still be
    // written after it, which the final loop checks: index 1 is record 2 and keeps "erste", the
    // other four read "zweite".
    crl::queueAnswer(gui::IDNO);
    d.PBOK();
    ASSERT_EQ(crl::shownBoxes().size(), 1u);
    EXPECT_NE(crl::shownBoxes()[0].text.find("'L2'"), std::string::npos);
    // Still chosen: the caller leaves it in its output.
    EXPECT_TRUE(h._XADONTPRINT.empty());
    holder.release();
    const auto rows = history();
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].name, i == 1 ? "erste" : "zweite") << i;
}

TEST_F(CableRunList, UnreadableHistoryShowsNoFilterDialog) {
    // A directory under the table's name can be neither opened nor created as a table, which makes
    // the history unusable without depending on file permissions.
    stdfs::create_directories(proj / "KZLHIS.DBF");  // not a table
    // Answers for the boxes that the failed openings may raise. How many are shown is not part of
    // what this test checks.
    for (int i = 0; i < 4; ++i) crl::queueAnswer(gui::IDNO);
    OXMLINESEXPORT h(tree());
    EXPECT_EQ(h._XSIRC, -1);
    OXMKABZLDIALOG d(nullptr, false, false);
    // A filter is set beforehand so that the test can tell "left as it was" from "cleared". Giving
    // up on the history must not lose an earlier choice.
    d._XALINEFILTER = {"0101"};
    d.PBLINEFILTER();
    EXPECT_TRUE(crl::shownDialogs().empty());
    EXPECT_EQ(d._XALINEFILTER, std::vector<std::string>{"0101"});
}

// ---- the options dialog

TEST_F(CableRunList, FirstOpeningChoosesTheFirstSystemAndItsDistributors) {
    struct Case {
        bool single;
        std::vector<std::string> selected;
    };
    // The two modes keep their defaults under different prefixes and also start differently.
    // Without anything remembered, the multiple mode selects each distributor of the system, the
    // single mode just the first, so that OK is available at once in both.
    for (const auto& c : {Case{false, {"UV 1", "UV 2"}}, Case{true, {"UV 1"}}}) {
        SCOPED_TRACE(c.single);
        OXMKABZLDIALOG d(nullptr, false, c.single);
        EXPECT_EQ(d.keyPrefix(), c.single ? "KABZL_SINGLE_" : "KABZL_MULTI_");
        const auto& systems = d.get<gui::ListBox>("LBSYSTEMS");
        ASSERT_EQ(systems.itemCount(), 2);
        EXPECT_EQ(systems.currentItemNo(), 1);
        ASSERT_TRUE(d._XOOSYSTEM);
        EXPECT_EQ(d._XOOSYSTEM->_XCOZ, "005");
        EXPECT_TRUE(d.get<gui::CheckBox>("CBCOMPLETE").isChecked());
        EXPECT_EQ(selectedTexts(d.get<gui::ListBox>("LBDIST")), c.selected);
        EXPECT_TRUE(d.control("PBOK")->isEnabled());
        EXPECT_FALSE(d.control("PBSELECTALL")->isVisible());
    }
}

TEST_F(CableRunList, RememberedDistributorsThatAreGoneAreIgnored) {
    struct Case {
        const char* what;
        std::vector<std::string> remembered;
        std::vector<std::string> selected;
    };
    // In the first case "99" is skipped and "02" still selects UV 2. In the second nothing
    // remembered is left, and the dialog falls back to the selection of a first opening instead of
    // starting with none.
    const Case cases[] = {
        {"one gone", {"99", "02"}, {"UV 2"}},
        {"all gone", {"98", "99"}, {"UV 1", "UV 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Remembered distributors are stored as a count and entries numbered from 1:
        // "..._Defaults" = 2, then "..._Def1" and "..._Def2". Both cases store two entries, so the
        // second fully overwrites the first.
        store().SETDEFAULT("KABZL_MULTI_005_Defaults", Value(static_cast<int>(c.remembered.size())));
        for (std::size_t i = 0; i < c.remembered.size(); ++i)
            store().SETDEFAULT("KABZL_MULTI_005_Def" + std::to_string(i + 1), Value(c.remembered[i]));
        OXMKABZLDIALOG d(nullptr, false, false);
        EXPECT_EQ(selectedTexts(d.get<gui::ListBox>("LBDIST")), c.selected);
    }
}

TEST_F(CableRunList, AnotherSystemReloadsItsSelectionAndClearsTheFilter) {
    store().SETDEFAULT("KABZL_MULTI_001_Defaults", Value(1));
    store().SETDEFAULT("KABZL_MULTI_001_Def1", Value("01"));
    OXMKABZLDIALOG d(nullptr, false, false);
    d._XALINEFILTER = {"0101"};
    // The handler receives only the control's name and takes the selection from the control, so
    // the item has to be set before LISTBOXSELECT is called.
    d.get<gui::ListBox>("LBSYSTEMS").setCurrentItemNo(2);
    d.LISTBOXSELECT("LBSYSTEMS");
    EXPECT_EQ(d._XOOSYSTEM->_XCOZ, "001");
    EXPECT_EQ(selectedTexts(d.get<gui::ListBox>("LBDIST")), std::vector<std::string>{"HV"});
    EXPECT_TRUE(d._XALINEFILTER.empty());
}

TEST_F(CableRunList, SingleModeWantsExactlyOneDistributor) {
    struct Case {
        bool single;
        std::vector<int> selected;
        bool enabled;
    };
    // Single mode accepts exactly one distributor; multiple mode accepts one or more, and neither
    // accepts none. The line filter button follows the same condition as OK, as its history dialog
    // needs a valid selection too.
    const Case cases[] = {
        {true, {1}, true}, {true, {1, 2}, false}, {true, {}, false}, {false, {1, 2}, true}, {false, {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.single) + "/" + std::to_string(c.selected.size()));
        OXMKABZLDIALOG d(nullptr, false, c.single);
        auto& dist = d.get<gui::ListBox>("LBDIST");
        // The opening selection depends on the mode, so it is cleared first. The handler is called
        // once after the whole selection has been made, and only this final state decides the
        // buttons.
        dist.deselectAll();
        for (int no : c.selected) dist.selectItem(no, true);
        d.LISTBOXSELECT("LBDIST");
        EXPECT_EQ(d.control("PBOK")->isEnabled(), c.enabled);
        EXPECT_EQ(d.control("PBLINEFILTER")->isEnabled(), c.enabled);
    }
}

TEST_F(CableRunList, LineFilterComesFromTheHistoryDialog) {
    OXMKABZLDIALOG d(nullptr, false, false);
    // Only UV 2: the history lists its lines alone.
    auto& dist = d.get<gui::ListBox>("LBDIST");
    dist.deselectAll();
    dist.selectItem(2, true);
    d.LISTBOXSELECT("LBDIST");
    std::vector<std::string> listed;
    // Registered before the button is pressed because the history dialog runs inside PBLINEFILTER,
    // and this function operates it there. The rows are copied out, since the dialog is gone when
    // the checks run.
    crl::onDialog("OXMLINESDIALOG", [&](gui::Dialog& dlg) {
        auto& lv = dlg.get<app::OXLV>("LVLINES");
        listed = column(lv, "OXMLINES_LINE");
        lv.setCheckedByUser(1, false);
        dlg.press("PBOK");
    });
    d.PBLINEFILTER();
    EXPECT_EQ(listed, (std::vector<std::string>{"L4", "L5"}));
    // Row 1 of this shorter list is L4, so unchecking it gives "0201". The filter names the lines
    // to leave out, as _XADONTPRINT does.
    EXPECT_EQ(d._XALINEFILTER, std::vector<std::string>{"0201"});
    // No line chosen, or cancelled: the old filter stays.
    crl::onDialog("OXMLINESDIALOG", [](gui::Dialog& dlg) {
        dlg.press("PBNONE");
        dlg.press("PBOK");
    });
    d.PBLINEFILTER();
    EXPECT_EQ(d._XALINEFILTER, std::vector<std::string>{"0201"});
    crl::onDialog("OXMLINESDIALOG", [](gui::Dialog& dlg) { dlg.press("PBCANCEL"); });
    d.PBLINEFILTER();
    EXPECT_EQ(d._XALINEFILTER, std::vector<std::string>{"0201"});
    // A changed distributor selection discards it.
    dist.selectItem(1, true);
    d.LISTBOXSELECT("LBDIST");
    EXPECT_TRUE(d._XALINEFILTER.empty());
}

TEST_F(CableRunList, OkStoresTheResultsAndTheModesDefaults) {
    // An entry without a count: system 001 has no "..._Defaults" value yet, so this must not be
    // taken as a remembered distributor. It also serves to show later that saving one entry leaves
    // higher numbers alone.
    store().SETDEFAULT("KABZL_MULTI_001_Def2", Value("0199"));
    OXMKABZLDIALOG d(nullptr, false, false);
    d.get<gui::ListBox>("LBSYSTEMS").setCurrentItemNo(2);
    d.LISTBOXSELECT("LBSYSTEMS");
    d.get<gui::CheckBox>("CBCOMPLETE").setChecked(false);
    d._XALINEFILTER = {"0101"};
    d.PBOK();
    EXPECT_EQ(d.endCode(), 0);
    EXPECT_FALSE(d._XLCOMPLETE);
    EXPECT_EQ(d._XADISTFILTER, std::vector<std::string>{"01"});
    EXPECT_EQ(d._XALINEFILTER, std::vector<std::string>{"0101"});
    // The system is remembered by its position in the list, 2, and not by its OZ "001". The
    // fallbacks in these reads are chosen to differ from the expected values, so an absent entry
    // cannot pass as a stored one.
    EXPECT_EQ(store().GETDEFAULT("KABZL_MULTI_OSYSTEM", Value()).numberOr(-1), 2);
    EXPECT_FALSE(store().GETDEFAULT("KABZL_MULTI_Complete", Value(true)).logicalOr(true));
    EXPECT_EQ(store().GETDEFAULT("KABZL_MULTI_001_Defaults", Value()).numberOr(-1), 1);
    EXPECT_EQ(store().GETDEFAULT("KABZL_MULTI_001_Def1", Value()).textOr(), "01");
    // Beyond the count: left as it was.
    EXPECT_EQ(store().GETDEFAULT("KABZL_MULTI_001_Def2", Value()).textOr(), "0199");
    // The other mode is untouched.
    EXPECT_TRUE(store().GETDEFAULT("KABZL_SINGLE_OSYSTEM", Value()).isNil());
    // Remembered on the next opening.
    OXMKABZLDIALOG again(nullptr, false, false);
    // A second dialog reads the store that the first one wrote. It opens on system 001 and not on
    // the first in the list, with the check box cleared.
    EXPECT_EQ(again._XOOSYSTEM->_XCOZ, "001");
    EXPECT_FALSE(again.get<gui::CheckBox>("CBCOMPLETE").isChecked());
}

TEST_F(CableRunList, OptionsDialogPicture) {
    OXMKABZLDIALOG d(nullptr, false, false);
    d.TRANSLATE();
    savePng(d, "OXMKABZLDIALOG");
}

// ---- the evaluation's own checks

TEST_F(CableRunList, EvaluationWithoutPositionsCreatesTheTableForTheEngine) {
    OXM m;
    // A leftover from an earlier run. The evaluation has to clear the list at its start, or
    // messages of one run would be shown with the next.
    m._XAKABZLERRORS.push_back(std::make_shared<OXMKABZLERROR>("K1", "IN-0001", "Kein Startkabel gefunden."));
    ASSERT_TRUE(m.KABZL(nullptr, tree(), false, false, true, {}));
    EXPECT_TRUE(m._XAKABZLERRORS.empty());
    ASSERT_TRUE(m._XAREFERENCEDLEVELS.has_value());
    dbf::Table t;
    ASSERT_TRUE(t.open(file("OXKL.DBF"), dbf::Share::Shared));
    // The table must exist with its full set of fields even though no cable yields a row. The next
    // step opens it without knowing whether there was anything to record.
    EXPECT_EQ(t.fieldCount(), 36);
    EXPECT_EQ(t.lastRec(), 0u);
}

// The settings the options dialog changed are written with the run list,
// not only when the program ends.
TEST_F(CableRunList, TheSettingsOfTheRunAreWrittenWithTheRunList) {
    store().SETDEFAULT("KABZL_MULTI_OSYSTEM", Value(2));
    OXM m;
    ASSERT_TRUE(m.KABZL(nullptr, tree(), false, false, true, {}));
    // Read straight from the file while the application is still running, so a value held only in
    // memory is not enough. A file that cannot be read becomes an empty text and fails the search
    // below, which then prints what was found.
    const std::string written = tamo::fs::readFile(file("OXDEFAULTS.INI")).value_or("");
    EXPECT_NE(written.find("KABZL_MULTI_OSYSTEM"), std::string::npos) << written;
}

// The device types at both ends are whole numbers of up to three digits:
// each is stored and read back as it was.
TEST_F(CableRunList, TheRunListHoldsTheDeviceTypesOfBothEnds) {
    app::OXDBSERVERPTR t;
    ASSERT_TRUE(CREATEOXKL(t, proj.string()));
    // One, two and three digits. The widest value is the one that matters for the field: a numeric
    // field of two places could not hold 123.
    for (const double type : {4.0, 12.0, 123.0}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(t->appendBlank());
        EXPECT_TRUE(t->putNumber("VONTYPE", type));
        EXPECT_TRUE(t->putNumber("NACHTYPE", type));
        ASSERT_TRUE(t->commit());
    }
    // Closed before the table is opened again through a different class, so the values compared
    // below come from the file and not from the writer's record buffer.
    app::CLOSEDB(t.get());
    dbf::Table back;
    ASSERT_TRUE(back.open(file("OXKL.DBF"), dbf::Share::Shared));
    std::vector<double> from, to;
    for (std::uint32_t r = 1; r <= back.lastRec(); ++r) {
        ASSERT_TRUE(back.goTo(r));
        from.push_back(back.getNumber("VONTYPE"));
        to.push_back(back.getNumber("NACHTYPE"));
    }
    EXPECT_EQ(from, (std::vector<double>{4, 12, 123}));
    EXPECT_EQ(to, from);
}

// Each write of the run list fails in turn: the run list of the run before
// (a row), the cable table and the settings stay whole, or the new list is
// there with the settings of its run.
TEST_F(CableRunList, EveryWriteFailsInTurnAndTheRunListIsWhollyOldOrWhollyNew) {
    OXM m;
    // A project that has had a run list: its version noted, the structure's index built.
    ASSERT_TRUE(m.KABZL(nullptr, tree(), false, false, true, {}));
    {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(CREATEOXKL(t, proj.string()));
        // The old list gets a row and a memo because a run without drawings gives an empty list.
        // An old state that was empty too could not be told from a new one. The memo also brings
        // the memo file into the comparison.
        ASSERT_TRUE(t->appendBlank());
        ASSERT_TRUE(t->putString("DIST", "UV 1"));
        ASSERT_TRUE(t->putMemo("VONOBJ", "a run before"));
        ASSERT_TRUE(t->commit());
        app::CLOSEDB(t.get());
    }
    // Changed after the first run, so each run in the loop has a setting to write together with
    // its list.
    store().SETDEFAULT("KABZL_MULTI_OSYSTEM", Value(2));
    // Which boxes appear depends on the write that fails, so the driver's own complaints are
    // silenced here. The boxes are not lost: they go into the answer of each run, where the loop
    // judges them.
    crl::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(
            proj.string(), error, onwards,
            [&] {
                // The number of boxes before the run, so that boxesSince() collects only those of
                // this run and not the ones from earlier rounds.
                const std::size_t shown = crl::shownBoxes().size();
                tamo::testsupport::RunAnswer a;
                a.ok = m.KABZL(nullptr, tree(), false, false, true, {});
                a.box = tamo::testsupport::notSavedBox(m._XCNOTSAVED) + tamo::testsupport::boxesSince(shown);
                return a;
            },
            [&](std::map<std::string, std::string>& state) {
                // The cable table is undone in place; its indexes' update counters
                // only move on, so they count as old when they match the table.
                for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"}) {
                    // Indexes that are not in the recorded state are left out, so this step never
                    // adds an entry of its own.
                    if (!state.count(ix)) continue;
                    dbf::Table t;
                    const bool matches = t.open(file("CMDATA.DBF"), dbf::Share::Shared, std::nullopt, true) &&
                                         t.openIndex(file(ix)) && t.verifyIndex(1);
                    // The bytes are replaced by a verdict. Two indexes with different counters
                    // compare as equal if both match the table, whereas a damaged one still stands
                    // out by its different text.
                    state[ix] = matches ? "an index that matches its table" : "an index that does not";
                }
            });
        tamo::testsupport::printFaultLoop("cable run list", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop that passes because hardly any write was made to fail.
        EXPECT_GT(counts.failedCalls, 3);
    }
}

TEST_F(CableRunList, PositionsNeedSettingsMaskAndAFreePositionTable) {
    const std::string settings = file("KXSET.DBF");
    // The number 3 has to agree with the revision set further down, since the evaluation looks for
    // the position table of the current revision.
    const std::string positions = file(tender::KXDBNAME(3, "KXLVPOS.DBF"));
    struct Case {
        const char* what;
        std::string mask;  // empty: no settings table
        bool held;
    };
    const Case cases[] = {
        {"no settings", "", false},
        {"invalid mask", "1X2", false},
        {"position table held elsewhere", "1122PPPPI", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        crl::reset();
        crl::setActive(true);
        // Each case starts without settings and without a run list. Settings from an earlier case
        // would change the reason for the failure, and an old OXKL.DBF would spoil the check at
        // the end.
        for (const char* f : {"KXSET.DBF", "OXKL.DBF", "OXKL.DBT"}) stdfs::remove(proj / f);
        if (!c.mask.empty()) {
            tender::CHECK_KXSET(settings);
            tender::KXPROJEKTANGABEN stored(settings);
            stored._XCOZMASKE = c.mask;
            ASSERT_TRUE(stored.SAVE2DB(settings));
        }
        // The position table exists in each case, so its absence cannot be the reason for the
        // refusal. In the first two cases only the settings are at issue.
        ASSERT_TRUE(tender::CHECKKXLVPOS(positions));
        common::setCurrentRevisionNumber(3);
        std::unique_ptr<testsupport::HoldingChild> holder;
        if (c.held) {
            // The holder opens the table merely shared, and that is already enough for the
            // evaluation to refuse.
            holder = std::make_unique<testsupport::HoldingChild>(
                [&] { return g_cableRunListHeld.open(positions, dbf::Share::Shared) ? 'o' : 'x'; });
            ASSERT_EQ(holder->answer(), 'o');
        }
        for (int i = 0; i < 6; ++i) crl::queueAnswer(gui::IDNO);
        OXM m;
        EXPECT_FALSE(m.KABZL(nullptr, tree(), true, false, true, {}));
        // A refused run must not leave an empty run list behind, which would look like a result
        // without cables.
        EXPECT_FALSE(stdfs::exists(proj / "OXKL.DBF"));
        if (holder) holder->release();
    }
}

// ---- the buttons of the result manager

class CableRunListButtons : public CableRunList {
protected:
    void SetUp() override {
        // The project and its systems must be in place before the dialog is opened, because it
        // reads them.
        CableRunList::SetUp();
        dialog = openWithDrawing();
        app::registerLaterDialog("OXREPORTSDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            // Records the first argument of each report call, or -1 when there is none or it is no
            // number. An empty vector therefore means that no report was opened, which several
            // tests rely on.
            groups.push_back(args.empty() ? -1 : static_cast<int>(args[0].numberOr(-1)));
            lockedDuringReport = dialog && dialog->lockTransaction() != nullptr;
            return app::DialogOutcome{reportAnswer, {}};
        });
    }
    void TearDown() override {
        // The dialog goes first, while the project it works on is still there.
        dialog.reset();
        CableRunList::TearDown();
    }
    // The output buttons want installation drawings only on the list.
    std::unique_ptr<OXMDIALOG> openWithDrawing() {
        // The order follows the data: the file becomes a drawing, the drawing a row in the list,
        // then the selection is taken over, and MODECONTROLS() comes last because it sets the
        // buttons by what is selected.
        auto d = std::make_unique<OXMDIALOG>(nullptr, false);
        std::vector<std::string> files = {file("IN-0001.TDB")};
        d->OM().FILES2DWGS(files);
        d->OM().DWGS2LV(d->get<app::OXLV>("LVDWGS"), 1);
        d->SETSELECTED();
        d->MODECONTROLS();
        return d;
    }
    void answerOptions(const char* button) {
        crl::onDialog("OXMKABZLDIALOG", [button](gui::Dialog& d) { d.press(button); });
    }
    std::unique_ptr<OXMDIALOG> dialog;
    std::vector<int> groups;
    // Starts as true so that a test expecting false cannot pass unless the report dialog was
    // really reached.
    bool lockedDuringReport = true;
    std::int16_t reportAnswer = 0;
};

TEST_F(CableRunListButtons, CancelledOptionsLockAndEvaluateNothing) {
    // A plain string serves as a marker in the std::any. If cancelling stored a system after all,
    // the cast at the end would throw instead of returning "kept".
    dialog->_XOCABLINGSYSTEM = std::string("kept");
    answerOptions("PBCANCEL");
    EXPECT_FALSE(dialog->PBKABZL());
    EXPECT_EQ(dialog->lockTransaction(), nullptr);
    EXPECT_FALSE(stdfs::exists(proj / "OXKL.DBF"));
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(std::any_cast<std::string>(dialog->_XOCABLINGSYSTEM), "kept");
}

TEST_F(CableRunListButtons, RunListReleasesTheLockBeforeTheReportDialog) {
    struct Case {
        const char* what;
        std::int16_t answer;
        bool closed;
    };
    for (const auto& c : {Case{"report OK", 0, true}, Case{"report cancelled", 2, false}}) {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, because a report ended with OK closes the result manager too,
        // and the end code would carry over.
        dialog = openWithDrawing();
        groups.clear();
        reportAnswer = c.answer;
        answerOptions("PBOK");
        EXPECT_TRUE(dialog->PBKABZL());
        EXPECT_EQ(groups, std::vector<int>{1});
        EXPECT_FALSE(lockedDuringReport);
        EXPECT_EQ(dialog->endCode() == 0, c.closed);
        EXPECT_TRUE(stdfs::exists(proj / "OXKL.DBF"));
        // The chosen system becomes the dialog's current one.
        auto system = std::any_cast<std::shared_ptr<classification::OYOSYSTEM>>(dialog->_XOCABLINGSYSTEM);
        ASSERT_TRUE(system);
        EXPECT_EQ(system->_XCOZ, "005");
        EXPECT_EQ(dialog->control("ERRMSG")->caption(), "");
    }
    // Evaluate only: no report dialog.
    groups.clear();
    // The last dialog can be used again here, since its report was cancelled and it stayed open.
    answerOptions("PBOK");
    EXPECT_TRUE(dialog->PBKABZL(true));
    EXPECT_TRUE(groups.empty());
}

TEST_F(CableRunListButtons, TakeOffButtonsCheckTheBaseFirstAndRunWithPositions) {
    // No base bill of quantities: nothing runs.
    for (const char* button : {"PBKABAFM", "PBKABAFMDETAIL"}) {
        SCOPED_TRACE(button);
        crl::reset();
        crl::setActive(true);
        crl::queueAnswer(gui::IDOK);
        dialog->press(button);
        EXPECT_TRUE(crl::shownDialogs().empty());
        ASSERT_EQ(crl::shownBoxes().size(), 1u);
        EXPECT_EQ(crl::shownBoxes()[0].text, "Kein Basis-LV definiert.");
    }
    // A base without settings: the options dialog, then the evaluation
    // fails; the lock is released and the progress text stays.
    testsupport::writeAll(file("MVLT.INI"), "[LVLINK]\r\nBASE_LV=3\r\n");
    // The first round has already looked for the base and found none. The cached answer has to go
    // before the new file can take effect.
    profile::clearCache();
    {
        dbf::Table t;
        // One field and one row are enough to get past the check for a base. The settings table is
        // deliberately not created, and this is what makes the evaluation fail afterwards.
        ASSERT_TRUE(t.create(file(tender::KXDBNAME(3, "KXLVPOS.DBF")), {{"OZ", 'C', 20, 0}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.commit());
    }
    for (const char* button : {"PBKABAFM", "PBKABAFMDETAIL"}) {
        SCOPED_TRACE(button);
        crl::reset();
        crl::setActive(true);
        answerOptions("PBOK");
        for (int i = 0; i < 4; ++i) crl::queueAnswer(gui::IDNO);
        dialog->press(button);
        EXPECT_EQ(crl::shownDialogs(), std::vector<std::string>{"OXMKABZLDIALOG"});
        // The button makes the base bill the current revision before it evaluates, and that stays
        // so after the failure.
        EXPECT_EQ(common::currentRevisionNumber(), 3);
        EXPECT_EQ(dialog->lockTransaction(), nullptr);
        EXPECT_EQ(dialog->control("ERRMSG")->caption(), "Erstelle Kabelzugliste ...");
        EXPECT_TRUE(groups.empty());
        EXPECT_FALSE(stdfs::exists(proj / "OXKL.DBF"));
    }
}

// What the sequence hands the evaluation, and what it does when that fails.
class CrlRecordingDialog : public OXMDIALOG {
public:
    using OXMDIALOG::OXMDIALOG;
    // Filled by position in runKabzl(), and four of the members are neighbouring flags of the same
    // type. If their order changes here, the initializer there must change with it, as the
    // compiler would not notice a swap.
    struct Call {
        std::vector<std::string> items;
        bool positions, split, floors;
        std::vector<std::string> lines;
        bool swadr, sameEnds;
        bool locked;
    };
    std::vector<Call> calls;
    bool answer = true;

protected:
    // Takes the place of the evaluation itself: the dialog's sequence around it runs unchanged,
    // but no table is written. Whether the lock is held is noted at the moment of the call, since
    // it is released again before the sequence returns.
    bool runKabzl(std::shared_ptr<classification::OYOBS> structure, bool positions, bool directionSplit,
                  bool floorSpanning, const std::vector<std::string>& lineFilter, bool softwareAddress,
                  bool sameEnds) override {
        Call c{{},         positions,       directionSplit, floorSpanning,
               lineFilter, softwareAddress, sameEnds,       lockTransaction() != nullptr};
        // Guards against a null structure, in which case the recorded list of keys stays empty.
        for (int i = 1; structure && i <= structure->IHOWMANY(); ++i)
            c.items.push_back(structure->GETOBBYINDEX(i)->_XCOZ);
        calls.push_back(c);
        return answer;
    }
};

TEST_F(CableRunListButtons, TheSequenceHandsTheOptionsToTheEvaluation) {
    writeSystems("APPDATACOUNT=1\r\nAPPDATA1KEY=OXCM_FORCESWADR\r\nAPPDATA1VAL=1\r\n");
    auto d = std::make_unique<CrlRecordingDialog>(nullptr, false);
    // System 005, distributor UV 2 only, not across levels, one line left out.
    crl::onDialog("OXMKABZLDIALOG", [](gui::Dialog& o) {
        auto& dist = o.get<gui::ListBox>("LBDIST");
        dist.deselectAll();
        dist.selectItem(2, true);
        auto& k = dynamic_cast<OXMKABZLDIALOG&>(o);
        k.LISTBOXSELECT("LBDIST");
        // Must come after LISTBOXSELECT, which discards the line filter when the distributors
        // change. Set earlier, it would be gone before OK is pressed.
        k._XALINEFILTER = {"0201"};
        o.get<gui::CheckBox>("CBCOMPLETE").setChecked(false);
        o.press("PBOK");
    });
    ASSERT_TRUE(d->PBKABZL(true, false, false, true, false, true));
    ASSERT_EQ(d->calls.size(), 1u);
    auto c = d->calls[0];
    // The structure is cut down to UV 2 and its lines. Line "0201" is still part of it: the filter
    // travels separately in lines, and leaving the line out is up to the evaluation.
    EXPECT_EQ(c.items, (std::vector<std::string>{"02", "0201", "0202"}));
    EXPECT_FALSE(c.positions);
    EXPECT_TRUE(c.split);
    EXPECT_FALSE(c.floors);
    EXPECT_EQ(c.lines, std::vector<std::string>{"0201"});
    EXPECT_FALSE(c.swadr);
    EXPECT_TRUE(c.sameEnds);
    EXPECT_TRUE(c.locked);

    // System 001 forces the software addresses.
    crl::onDialog("OXMKABZLDIALOG", [](gui::Dialog& o) {
        o.get<gui::ListBox>("LBSYSTEMS").setCurrentItemNo(2);
        dynamic_cast<OXMKABZLDIALOG&>(o).LISTBOXSELECT("LBSYSTEMS");
        o.press("PBOK");
    });
    ASSERT_TRUE(d->PBKABZL(true));
    // This call does not ask for software addresses. The flag comes from the application data of
    // system 001, which the first call, on system 005, did not pick up.
    EXPECT_TRUE(d->calls.back().swadr);
    EXPECT_EQ(std::any_cast<std::shared_ptr<classification::OYOSYSTEM>>(d->_XOCABLINGSYSTEM)->_XCOZ, "001");

    // A failed evaluation: no report, the lock released, the progress text kept.
    d->answer = false;
    answerOptions("PBOK");
    // Called without the evaluate-only argument, so a report would normally follow. The empty
    // groups below thus show that the failure stopped it.
    EXPECT_FALSE(d->PBKABZL());
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(d->lockTransaction(), nullptr);
    EXPECT_EQ(d->control("ERRMSG")->caption(), "Erstelle Kabelzugliste ...");
}

TEST_F(CableRunListButtons, BothTakeOffButtonsRunTheSameTakeOff) {
    testsupport::writeAll(file("MVLT.INI"), "[LVLINK]\r\nBASE_LV=3\r\n");
    profile::clearCache();
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(file(tender::KXDBNAME(3, "KXLVPOS.DBF")), {{"OZ", 'C', 20, 0}}));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.commit());
    }
    auto d = std::make_unique<CrlRecordingDialog>(nullptr, false);
    // The recording dialog needs the same steps as openWithDrawing(), which cannot be used because
    // it creates a plain OXMDIALOG.
    std::vector<std::string> files = {file("IN-0001.TDB")};
    d->OM().FILES2DWGS(files);
    d->OM().DWGS2LV(d->get<app::OXLV>("LVDWGS"), 1);
    d->SETSELECTED();
    d->MODECONTROLS();
    // A cancelled report keeps the dialog open, so the second button can be pressed on the same
    // one.
    reportAnswer = 2;
    for (const char* button : {"PBKABAFM", "PBKABAFMDETAIL"}) {
        SCOPED_TRACE(button);
        answerOptions("PBOK");
        d->press(button);
    }
    ASSERT_EQ(d->calls.size(), 2u);
    for (const auto& c : d->calls) {
        EXPECT_TRUE(c.positions);
        EXPECT_FALSE(c.split);
        EXPECT_FALSE(c.swadr);
        EXPECT_FALSE(c.sameEnds);
        EXPECT_TRUE(c.floors);
    }
    // The take-off opens the report with group 2, while the plain run list uses group 1. Both
    // buttons give the same group.
    EXPECT_EQ(groups, (std::vector<int>{2, 2}));
}

}  // namespace

// The overview schematic runs the run list for one distributor without its
// report, then the schematic doors.
TEST_F(CableRunListButtons, OverviewSchematicFollowsTheAnalysis) {
    struct Case {
        const char* what;
        const char* options;  // button of the options dialog
        std::string appData;  // of system 001
        bool analysisOk;
        std::int16_t outAnswer;
        int oneLine;
        bool outShown, logShown, closed;
        std::string errorLine;
    };
    // The 4 is expected to arrive in the generator's _XIONELINE; without this entry it is 0.
    const std::string oneLine4 = "APPDATACOUNT=1\r\nAPPDATA1KEY=DIAG_ONELINE_NEW\r\nAPPDATA1VAL=4\r\n";
    const Case cases[] = {
        {"options cancelled", "PBCANCEL", oneLine4, true, 0, 0, false, false, false, ""},
        {"no one-line setting", "PBOK", "", true, 2, 0, true, false, false, ""},
        {"diagram OK", "PBOK", oneLine4, true, 0, 4, true, false, true, ""},
        {"analysis fails", "PBOK", oneLine4, false, 0, 4, false, true, false, "Schema-Generierung Phase 1 ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the dialog is opened, so that the dialog meets the systems of this case.
        writeSystems(c.appData);
        dialog = openWithDrawing();
        groups.clear();
        // The -1 differs from both expected values, 0 and 4, so it shows up if the generator was
        // started without being given a setting.
        int initRuns = 0, logs = 0, outs = 0, oneLine = -1;
        std::shared_ptr<OXDIAGOUTARGS> handed;
        SchematicDoorLinks links;
        links.initData = [&](SchematicGeneratorDoor& d) {
            ++initRuns;
            oneLine = d._XIONELINE;
            return c.analysisOk;
        };
        links.launchLog = [&](std::uintptr_t, bool calledByCad) {
            EXPECT_FALSE(calledByCad);
            ++logs;
        };
        setSchematicLinks(links);
        app::registerLaterDialog("OXDIAGOUTDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
            ++outs;
            // The arguments are taken only if there are exactly two. With any other number handed
            // stays null and the ASSERT further down reports it.
            if (args.size() == 2) handed = args[1].objectAs<OXDIAGOUTARGS>();
            return app::DialogOutcome{c.outAnswer, {}};
        });
        crl::onDialog("OXMKABZLDIALOG", [&](gui::Dialog& d) {
            // The system with the setting: 001, second on the list.
            d.get<gui::ListBox>("LBSYSTEMS").setCurrentItemNo(2);
            dynamic_cast<OXMKABZLDIALOG&>(d).LISTBOXSELECT("LBSYSTEMS");
            d.press(c.options);
        });
        const auto before = dialog->_XODIAG;
        dialog->PBDIAG();
        setSchematicLinks({});
        app::unregisterLaterDialog("OXDIAGOUTDIALOG");
        // A new generator by every run.
        ASSERT_TRUE(std::any_cast<std::shared_ptr<SchematicGeneratorDoor>>(&dialog->_XODIAG));
        EXPECT_TRUE(groups.empty()) << "no report dialog";
        EXPECT_EQ(dialog->lockTransaction(), nullptr);
        // Cancelling the options must stop the sequence before the analysis. After OK it runs
        // exactly once, and its result decides whether the output dialog or the log comes next.
        EXPECT_EQ(initRuns, std::string(c.options) == "PBOK" ? 1 : 0);
        if (initRuns) {
            EXPECT_EQ(oneLine, c.oneLine);
        }
        EXPECT_EQ(outs, c.outShown ? 1 : 0);
        EXPECT_EQ(logs, c.logShown ? 1 : 0);
        EXPECT_EQ(dialog->endCode() == 0, c.closed);
        EXPECT_EQ(dialog->control("ERRMSG")->caption(), c.errorLine);
        if (c.outShown) {
            ASSERT_TRUE(handed);
            // The output dialog must receive the very object the result manager keeps, not a
            // second generator that has not been through the analysis.
            EXPECT_EQ(handed->generator, std::any_cast<std::shared_ptr<SchematicGeneratorDoor>>(dialog->_XODIAG));
            ASSERT_TRUE(handed->system);
            EXPECT_EQ(handed->system->_XCOZ, "001");
        }
    }
}
