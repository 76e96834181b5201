// The cable link dialog over a project with a base revision: opening,
// picks through a stand-in picker, removal, OK, and the position table
// held elsewhere.
#include "results/oxmkablinkdialog.h"

#include <cerrno>

#include "app/ui/laterdialog.h"
#include "tender/lvlink.h"

#include "app/ui/oxlv.h"
#include "common/tenderlink.h"
#include "data/projnav.h"
#include "data/tablechecks.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/oxmcabledata.h"
#include "results/oxmdialog.h"
#include "results/tests/oxm_fixture.h"
#include "shell/startup.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
namespace kld = tamo::gui::test;

namespace {

// Runs the cable link dialog against real DBF tables in the fixture's project by calling its
// button and list handlers directly. The fixture creates the tables first, because the dialog
// fills its list while it is constructed; a test that needs cable types rewrites the export table
// before that. Message boxes take answers queued beforehand, and other dialogs are replaced by
// registered functions that hand back results. What was saved is then read from KABLINK.DBF, not
// from the dialog. This table sits at file scope so that it stays open after the function that
// opens it in the holding process has returned.
dbf::Table g_kabLinkDlgHeld;

}  // namespace

class KabLinkDialog : public OxmEnv {
protected:
    // The base fixture comes first because pf() builds on its project folder. The settings table
    // must exist before the position mask can be saved into it.
    void SetUp() override {
        OxmEnv::SetUp();
        kld::setActive(true);
        const std::string settings = pf("KXSET.DBF");
        tender::CHECK_KXSET(settings);
        tender::KXPROJEKTANGABEN stored(settings);
        // The mask shapes the positions used below: 01.02.0003 fills two, two and four places, and
        // one more place follows them.
        stored._XCOZMASKE = "1122PPPPI";
        ASSERT_TRUE(stored.SAVE2DB(settings));
        ASSERT_TRUE(tender::CHECKKXLVTITEL(pf("3__KXLVTITEL.DBF")));
        ASSERT_TRUE(tender::CHECKKXLVPOS(pf("3__KXLVPOS.DBF")));
        // The revision number matches the 3__ prefix of the two tables just made; TearDown sets it
        // back to 0 because it is held outside the fixture.
        common::setCurrentRevisionNumber(3);
        ASSERT_TRUE(data::CHECKKABLINK(pf("KABLINK.DBF")));
        // An export table without rows, so a test that adds no types opens on an empty list.
        exportTypes({});
    }
    void TearDown() override {
        // The registered picker captures this fixture, so it has to go before the fixture does.
        app::unregisterLaterDialog("KXLVPICKDIALOG");
        common::setCurrentRevisionNumber(0);
        kld::reset();
        OxmEnv::TearDown();
    }
    std::string pf(const std::string& name) const { return (proj / name).string(); }
    // Builds the export table anew, so a second call replaces the rows of the first. The rows
    // differ in the cable type alone. A failed ASSERT here leaves this helper, not the calling
    // test.
    void exportTypes(const std::vector<std::string>& arts) {
        dbf::Table t;
        ASSERT_TRUE(t.create(pf("CMEXPORT.DBF"), cableExportLayout()));
        for (const auto& a : arts) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("KABEL_ART", a));
            EXPECT_TRUE(t.putString("KABEL_DIM", "3x1,5"));
            EXPECT_TRUE(t.putString("VA", "A"));
            EXPECT_TRUE(t.commit());
        }
    }
    // True when the four buttons that act on selected rows are all enabled; 105 and 106 are left
    // out because they work without rows.
    bool rowButtonsEnabled(const OXMKABLINKDIALOG& d) const {
        for (int id : {101, 102, 103, 104})
            if (!d.control(id)->isEnabled()) return false;
        return true;
    }
    // List items count from 1. The dialog's handler is called once after the whole selection is
    // made, as the tests do after each change of selection.
    void selectAll(OXMKABLINKDIALOG& d) {
        auto& lv = d.get<app::OXLV>("LVLINKS");
        for (int i = 1; i <= lv.itemCount(); ++i) lv.selectItem(i, true);
        d.DISPATCHLVS("LVLINKS");
    }
    // The stand-in picker answers `oz` (external) and records its presets.
    void picker(int status, const std::string& oz) {
        // Status and position are captured by value because the function runs long after picker()
        // has returned. Registering again under the same name changes the answer for later picks.
        // A second argument that is missing or not text is recorded as "?", so it cannot pass for
        // an empty preset.
        app::registerLaterDialog("KXLVPICKDIALOG", [this, status, oz](app::WindowHandle, const std::vector<Value>& a) {
            presets.push_back(a.size() > 1 && a[1].isText() ? a[1].text() : std::string("?"));
            // The results are filled in for a cancelling status too, which lets a test prove that
            // the dialog goes by the status and not by the presence of a position.
            app::DialogOutcome out{static_cast<std::int16_t>(status), {}};
            out.results["_XCOZ"] = Value(oz);
            out.results["_XCLBUB"] = Value(std::string(""));
            out.results["_XCUPOS"] = Value(std::string("000"));
            return out;
        });
    }
    // One entry for each picker call in call order, cancelled calls included.
    std::vector<std::string> presets;
};

TEST_F(KabLinkDialog, EmptyProjectOpensWithRowButtonsDisabled) {
    OXMKABLINKDIALOG d(nullptr);
    // -1 is the mark of a failed opening; going on with such a dialog would make the later checks
    // meaningless.
    ASSERT_NE(d._XSIRC, -1);
    EXPECT_EQ(d.get<app::OXLV>("LVLINKS").itemCount(), 0);
    EXPECT_FALSE(d.control(101)->isEnabled());
    EXPECT_FALSE(d.control(104)->isEnabled());
    EXPECT_TRUE(d.control(105)->isEnabled());
    EXPECT_TRUE(d.control(106)->isEnabled());
}

TEST_F(KabLinkDialog, OnePickSetsEverySelectedRowAndOkDropsTheEmptyOnes) {
    exportTypes({"NYM", "NYY", "J-Y", "H07"});
    OXMKABLINKDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    auto& lv = d.get<app::OXLV>("LVLINKS");
    ASSERT_EQ(lv.itemCount(), 4);
    // Clears whatever the opening selected, so the selection is exactly rows 1 to 3.
    lv.deselectAll();
    for (int i : {1, 2, 3}) lv.selectItem(i, true);
    d.DISPATCHLVS("LVLINKS");
    EXPECT_TRUE(rowButtonsEnabled(d));
    // Cancelled: nothing changes, not even the last pick.
    picker(2, "01.02.0003");
    d.PBKABEL();
    EXPECT_EQ(lv.item(1)->text("KAB_OZKAB"), "");
    picker(0, "01.02.0003");
    d.PBKABEL();
    for (int i : {1, 2, 3}) {
        EXPECT_FALSE(lv.item(i)->text("KAB_OZKAB").empty()) << i;
        // The position table has no rows, so the text lookup fails, yet the picked position is
        // kept in the row.
        EXPECT_EQ(lv.item(i)->text("KAB_KTKAB"), "Pos nicht gefunden !") << i;
    }
    EXPECT_EQ(lv.item(4)->text("KAB_OZKAB"), "");
    // The next pick is preset from the first selected row.
    d.PBKABEL();
    // Three calls so far: the cancelled one, the first real pick and the pick just made. The
    // preset to examine is therefore at index 2.
    ASSERT_EQ(presets.size(), 3u);
    EXPECT_EQ(presets[0], "");
    const auto* mask = d.OOZMASKE();
    // The expected text goes through the mask in both directions, because the dialog hands over
    // the position in the mask's own external form, which need not equal the text typed here.
    EXPECT_EQ(presets[2], mask->OZINTERN2EXTERN(mask->OZEXTERN2INTERN("01.02.0003")));
    // Removing the conduit position leaves the cable position.
    d.PBDELROHR();
    EXPECT_FALSE(lv.item(1)->text("KAB_OZKAB").empty());
    // Row 4 alone: preset from the last pick.
    lv.deselectAll();
    lv.selectItem(4, true);
    d.DISPATCHLVS("LVLINKS");
    d.PBROHR();
    // This is the first conduit pick, so the preset is empty although cable positions were picked
    // before: the two kinds do not share their last pick.
    EXPECT_EQ(presets.back(), "");
    EXPECT_FALSE(lv.item(4)->text("KAB_OZROHR").empty());
    // Row 4 is the one selected, so this takes away its conduit position and leaves it with
    // neither kind.
    d.PBDELROHR();
    d.PBOK();
    EXPECT_EQ(d.endCode(), 0);
    // Row 4 has no position left: not saved.
    OXMKABELLINKS saved(pf("KABLINK.DBF"), nullptr, true);
    // Four rows were listed; rows 1 to 3 still carry a cable position and row 4 carries none,
    // hence 3.
    EXPECT_EQ(saved.IHOWMANY(), 3);
}

// OK on a disk that fills up from any write on: the dialog stays open with
// the picks, KABLINK.DBF as it was, and a box names it and the reason.
TEST_F(KabLinkDialog, OkOnAFullDiskKeepsTheTableAndSaysWhichAndWhy) {
    exportTypes({"NYM"});
    OXMKABLINKDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    selectAll(d);
    picker(0, "01.02.0003");
    d.PBKABEL();
    // The bytes on disk before the first attempt; each failed attempt must leave exactly these.
    const std::string before = tamo::testsupport::readAll(pf("KABLINK.DBF"));
    // n is the file call from which the disk counts as full. Each pass lets one more call succeed,
    // so every step of the save gets its turn to fail first, until a pass needs fewer than n calls
    // and saves.
    long n = 1;
    for (;; ++n) {
        const std::size_t boxes = kld::shownBoxes().size();
        kld::queueAnswer(gui::IDOK);
        tamo::fs::failCalls(ENOSPC, n, -1);
        d.PBOK();
        const long injected = tamo::fs::faultsInjected();
        tamo::fs::clearFault();
        // No failure was injected, so this save ran through and the dialog has ended; the checks
        // below hold for failed saves alone.
        if (injected == 0) break;
        // The queued answer was taken, so a box really was shown.
        EXPECT_EQ(kld::pendingAnswers(), 0) << "call " << n;
        EXPECT_FALSE(d.isEnded()) << "call " << n;
        EXPECT_EQ(tamo::testsupport::readAll(pf("KABLINK.DBF")), before) << "call " << n;
        // The list of boxes grows over the passes, so the count is compared with the one taken at
        // the start of this pass.
        ASSERT_EQ(kld::shownBoxes().size(), boxes + 1) << "call " << n;
        EXPECT_NE(kld::shownBoxes().back().text.find("KABLINK.DBF"), std::string::npos);
        EXPECT_NE(kld::shownBoxes().back().text.find("Der Datenträger ist voll."), std::string::npos);
        // Stops the loop should the save never come through.
        ASSERT_LT(n, 200);
    }
    // With n still 1 no write would have failed, and the checks inside the loop would not have
    // run.
    EXPECT_GT(n, 1);
    EXPECT_EQ(d.endCode(), 0);
    EXPECT_EQ(OXMKABELLINKS(pf("KABLINK.DBF"), nullptr, true).IHOWMANY(), 1);
}

TEST_F(KabLinkDialog, PositionTableHeldElsewhereKeepsItClosed) {
    const std::string table = pf("3__KXLVPOS.DBF");
    // The table is opened in a second process and held there until release(); 'o' reports that the
    // hold is in place. A shared hold is enough to make the dialog's opening fail.
    testsupport::HoldingChild holder([&] { return g_kabLinkDlgHeld.open(table, dbf::Share::Shared) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    // Each No declines one offer to try the held table again; they are queued before the
    // constructor because the prompts come from inside it.
    for (int i = 0; i < 4; ++i) kld::queueAnswer(gui::IDNO);
    OXMKABLINKDIALOG d(nullptr);
    EXPECT_EQ(d._XSIRC, -1);
    holder.release();
}

TEST_F(KabLinkDialog, Picture) {
    exportTypes({"NYM", "NHXH-J FE180/E30"});
    OXMKABLINKDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    d.TRANSLATE();
    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/OXMKABLINKDIALOG.png";
    projects_test::stdfs::create_directories(projects_test::stdfs::path(png).parent_path());
    // Proves that the dialog can be drawn and saved; the picture itself is not compared.
    EXPECT_TRUE(d.savePng(png));
}

TEST_F(KabLinkDialog, ResultManagerButtonWithoutBaseOpensNothing) {
    app::setDbServerEdition(true);
    // Taken away so that its absence at the end shows that no collection ran.
    projects_test::stdfs::remove(pf("CMEXPORT.DBF"));
    OXMDIALOG d(nullptr, false);
    kld::queueAnswer(gui::IDOK);
    d.PBLINKKABEL();
    ASSERT_FALSE(kld::shownBoxes().empty());
    EXPECT_EQ(kld::shownBoxes().back().text, "Kein Basis-LV definiert.");
    EXPECT_FALSE(projects_test::stdfs::exists(pf("CMEXPORT.DBF")));
}

TEST_F(KabLinkDialog, CopyFromAnotherProjectMergesAndCancelKeepsTheTable) {
    exportTypes({"NYM", "NYY"});
    {
        OXMKABELLINKS here(pf("KABLINK.DBF"), nullptr, true);
        // Type, dimension and VA equal those of the exported NYM row, so the link belongs to that
        // row instead of adding one.
        auto l = here.newLink();
        l->_XCKABELART = "NYM";
        l->_XCKABELDIM = "3x1,5";
        l->_XCVA = "A";
        l->_XCOZ1 = "0101";
        l->_XCOZ2 = "0202";
        ASSERT_TRUE(here.ADDLINK(l));
        ASSERT_TRUE(here.SAVE2DB());
    }
    const auto other = projects / "Other";
    projects_test::stdfs::create_directories(other);
    {
        dbf::Table t;
        ASSERT_TRUE(t.create((other / "KABLINK.DBF").string(), data::layouts::kablink()));
        // The columns are type, dimension, VA, cable position and conduit position. NYM meets the
        // link stored above with an empty cable position; J-Y exists in the other project alone.
        const std::vector<std::vector<std::string>> rows{{"NYM", "3x1,5", "A", "", "0909"},
                                                         {"J-Y", "2x2x0,8", "E", "0707", ""}};
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("KABEL_ART", r[0]));
            EXPECT_TRUE(t.putString("KABEL_DIM", r[1]));
            EXPECT_TRUE(t.putString("VA", r[2]));
            EXPECT_TRUE(t.putString("OZ1", r[3]));
            EXPECT_TRUE(t.putString("OZ2", r[4]));
            EXPECT_TRUE(t.commit());
        }
    }
    int mode = 0;
    // Answers the project chooser with the other project's folder and notes the mode it was opened
    // in. The handler refers to local variables, so it is removed again as soon as the copy is
    // done.
    kld::onDialog("PROJECTNAVDIALOG", [&](gui::Dialog& dlg) {
        auto& nav = dynamic_cast<data::PROJECTNAVDIALOG&>(dlg);
        mode = nav.mode();
        nav._XCPATH = other.string();
        nav.ENDDIALOG(0);
    });
    OXMKABLINKDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    d.PBCOPYPROJECT();
    kld::removeDialogHandler("PROJECTNAVDIALOG");
    EXPECT_EQ(mode, 3);
    auto& lv = d.get<app::OXLV>("LVLINKS");
    // Two exported types plus J-Y from the other project; NYM is merged into its row.
    ASSERT_EQ(lv.itemCount(), 3);
    std::vector<std::string> rows;
    for (int i = 1; i <= 3; ++i)
        rows.push_back(lv.item(i)->text("KAB_ART") + ":" + (lv.item(i)->text("KAB_OZKAB").empty() ? "-" : "cable") +
                       ":" + (lv.item(i)->text("KAB_OZROHR").empty() ? "-" : "conduit"));
    // The missing link is added; the other project's empty cable position clears the one here.
    EXPECT_EQ(rows, (std::vector<std::string>{"J-Y:cable:-", "NYM:-:conduit", "NYY:-:-"}));
    d.PBCANCEL();
    OXMKABELLINKS stored(pf("KABLINK.DBF"), nullptr, true);
    // Three rows were on screen, but Cancel leaves the table with its single link and the old
    // cable position 0101.
    ASSERT_EQ(stored.IHOWMANY(), 1);
    EXPECT_EQ(stored.link(1)->_XCOZ1.substr(0, 4), "0101");
}

TEST_F(KabLinkDialog, ResultManagerButtonOpensNothingWhenTheCollectionFails) {
    app::setDbServerEdition(true);
    // Revision 3 becomes the base, which leads to the 3__ tables of SetUp. The profile cache is
    // emptied so that the new file is read.
    testsupport::writeAll(proj / "MVLT.INI", "[LVLINK]\r\nBASE_LV=3\r\n");
    profile::clearCache();
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(pf("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        // One position, so that the base table is not empty.
        EXPECT_TRUE(t.putString("OZ", "0101000100"));
        EXPECT_TRUE(t.commit());
    }
    int shown = 0;
    // Ends the link dialog at once if it does appear, so that a wrong opening shows up in the
    // count instead of waiting for input.
    kld::onDialog("OXMKABLINKDIALOG", [&](gui::Dialog& dlg) {
        ++shown;
        dlg.endDialog(2);
    });
    OXMDIALOG d(nullptr, false);
    // The base passes; the cable table cannot be opened, so nothing opens.
    projects_test::stdfs::remove(pf("CMDATA.DBF"));
    // A folder under the table's name makes opening it as a file fail.
    projects_test::stdfs::create_directories(proj / "CMDATA.DBF");
    for (int i = 0; i < 8; ++i) kld::queueAnswer(gui::IDNO);
    d.PBLINKKABEL();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(common::currentRevisionNumber(), 3);
    kld::removeDialogHandler("OXMKABLINKDIALOG");
}

TEST_F(KabLinkDialog, ResultManagerButtonDoesNotShowADialogThatFailedToOpen) {
    app::setDbServerEdition(true);
    testsupport::writeAll(proj / "MVLT.INI", "[LVLINK]\r\nBASE_LV=3\r\n");
    profile::clearCache();
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(pf("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", "0101000100"));
        EXPECT_TRUE(t.commit());
    }
    // An empty cable table and raceway links: the collection runs.
    ASSERT_TRUE(data::CHECKCMDATA(pf("CMDATA.DBF")));
    ASSERT_TRUE(data::CHECKKXOBS(pf("CMLINKS.DBF")));
    // Both file names get the same four systems, so the result does not depend on which of them is
    // read.
    for (const char* name : {"OXI.INI", "OXI.INI.R4.3"})
        testsupport::writeAll(master / name,
                              "[OSYSTEMDEF]\r\nHowMany=4\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=1\r\nOZMask=11\r\n"
                              "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=11\r\n[OSYSTEM3]\r\nOZ=003\r\n"
                              "Levels=1\r\nOZMask=11\r\n[OSYSTEM4]\r\nOZ=004\r\nLevels=1\r\nOZMask=11\r\n");
    // Removed so that its presence at the end proves that the collection ran before the link
    // dialog failed.
    projects_test::stdfs::remove(pf("CMEXPORT.DBF"));
    int shown = 0;
    kld::onDialog("OXMKABLINKDIALOG", [&](gui::Dialog& dlg) {
        ++shown;
        dlg.endDialog(2);
    });
    OXMDIALOG d(nullptr, false);
    // The collection succeeds; the base position table is then held by a
    // second process, so the link dialog's own opening fails (-1).
    testsupport::HoldingChild holder(
        [&] { return g_kabLinkDlgHeld.open(pf("3__KXLVPOS.DBF"), dbf::Share::Shared) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    for (int i = 0; i < 8; ++i) kld::queueAnswer(gui::IDNO);
    d.PBLINKKABEL();
    holder.release();
    kld::removeDialogHandler("OXMKABLINKDIALOG");
    EXPECT_TRUE(projects_test::stdfs::exists(pf("CMEXPORT.DBF")));
    EXPECT_EQ(shown, 0);
    // The refusal was told: the table's prompt was shown.
    EXPECT_FALSE(kld::shownBoxes().empty());
}
