// The result manager window headless: enabling and hiding, the list
// buttons, DEFAULT.OXM, the base bill of quantities, the drawing locks and
// the incompleteness counters with their list dialog.
#include "results/oxmdialog.h"

#include <set>

#include <QDialog>

#include "app/ui/laterdialog.h"
#include "tender/lvlink.h"

#include "app/ui/oxlv.h"
#include "common/tenderlink.h"
#include "data/oyrltc.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "results/oxm.h"
#include "results/tests/otherstation.h"
#include "results/tests/oxm_fixture.h"
#include "shell/startup.h"
#include "tender/model/kxtables.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
namespace drv = tamo::gui::test;
using tamo::testsupport::readAll;
using tamo::testsupport::writeAll;

namespace {

// The ids whose enabled state the tests compare; a control outside this list goes unnoticed by
// enabled(). 129 and 138 belong to it although no case in EnablingByTheDrawingList wants them:
// they have to stay disabled for all four drawing lists.
const std::vector<int> kButtons = {101, 102, 103, 104, 105, 106, 107, 108, 114, 115, 116, 117, 118, 119, 120,
                                   121, 122, 123, 124, 125, 127, 128, 129, 130, 131, 132, 133, 134, 138};

// Drives the dialog object directly, mostly without showing it. The helpers rely on the project
// folder, the setup flags and the report tables that OxmEnv puts in place, so its SetUp has to run
// first and its TearDown last.
class OxmDialog : public OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        // Edition and revision number are set through free functions and belong to no dialog, so a
        // value left by another test would carry over. Server edition and revision 0 are the
        // common starting point.
        app::setDbServerEdition(true);
        common::setCurrentRevisionNumber(0);
    }
    void TearDown() override {
        app::setDbServerEdition(true);
        OxmEnv::TearDown();
    }
    // Constructs the window without showing it; SHOW() is a separate step. The constructor already
    // reports its result in _XSIRC: 2 when the dialog is usable, -1 when it could not be opened.
    std::unique_ptr<OXMDIALOG> open() { return std::make_unique<OXMDIALOG>(nullptr, false); }
    // Fills the list without going through the file dialog. The drawings go into the model first,
    // then into the list view; after that the selection is taken over and the buttons are set.
    // Leaving out MODECONTROLS would let enabled() see the state from before the new list.
    void add(OXMDIALOG& d, const std::vector<std::string>& names) {
        std::vector<std::string> files;
        files.reserve(names.size());
        for (const auto& n : names) files.push_back(file(n));
        d.OM().FILES2DWGS(files);
        d.OM().DWGS2LV(d.get<app::OXLV>("LVDWGS"), 1);
        d.SETSELECTED();
        d.MODECONTROLS();
    }
    // Visibility plays no part here: a button that is hidden by the edition but enabled is still
    // in the result, as with 106 and 108 in the plain server build.
    static std::set<int> enabled(const OXMDIALOG& d) {
        std::set<int> out;
        for (int id : kButtons)
            if (d.control(id)->isEnabled()) out.insert(id);
        return out;
    }
    // Works on a dialog that has not been shown, so it reads the visibility set for the control
    // itself, not whether it is on the screen. Every id from 100 to 139 except 136 is dereferenced
    // and therefore has to exist in the dialog.
    static std::set<int> hidden(const OXMDIALOG& d) {
        std::set<int> out;
        // 136 is the error line, shown only while it has a text.
        for (int id = 100; id <= 139; ++id)
            if (id != 136 && !d.control(id)->isVisible()) out.insert(id);
        return out;
    }
    static std::string errorLine(const OXMDIALOG& d) { return d.control("ERRMSG")->caption(); }
    // Writes a picture for looking at; it is not compared with a stored one. The test fails just
    // when the file can't be written.
    void savePng(gui::Dialog& d, const std::string& name) {
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        stdfs::create_directories(stdfs::path(png).parent_path());
        EXPECT_TRUE(d.savePng(png));
    }
};

TEST_F(OxmDialog, EnablingByTheDrawingList) {
    // Enabled even while the list is empty; the sets for the other cases build on this one.
    const std::set<int> always = {101, 104, 105, 106, 107, 108, 118, 122, 134};
    // Wanted just in the case where the whole list consists of IN drawings. A single other entry,
    // such as A.TQF beside IN-0001.TDB, is enough to keep these twelve disabled.
    const std::set<int> allIn = {115, 116, 117, 119, 120, 121, 123, 125, 127, 130, 131, 132};
    // Takes its set by value, so the insertions leave the shared base set unchanged for the next
    // case.
    auto with = [](std::set<int> a, std::initializer_list<int> b) {
        a.insert(b);
        return a;
    };
    std::set<int> allInSet = with(always, {102, 103, 114, 124, 133});
    allInSet.insert(allIn.begin(), allIn.end());
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::set<int> want;
    };
    // Any entry at all brings in 102, 103, 114, 124 and 133. Board drawings add 128, which stays
    // off when all are IN: that case ends with 9 + 5 + 12 = 26 of the 29 ids, without 128, 129 and
    // 138.
    const Case cases[] = {
        {"empty", {}, always},
        {"IN with a quantity file", {"IN-0001.TDB", "A.TQF"}, with(always, {102, 103, 114, 124, 133})},
        {"board drawings only", {"1P-0001.MAS", "3P-0007.MAS"}, with(always, {102, 103, 114, 124, 133, 128})},
        {"all IN", {"IN-0001.TDB", "IN-0002.TDB"}, allInSet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        add(*d, c.files);
        EXPECT_EQ(enabled(*d), c.want);
    }
}

// The list names each drawing's file as it is on disk, whatever case the
// drawing list spells its name in.
TEST_F(OxmDialog, ListNamesTheChosenFileAsItIsOnDisk) {
    // The first drawing's file is on disk in lower case; the second's is not
    // there at all and keeps the name the drawing list gives it.
    writeAll(file("in-0001.TDB"), "x");
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    // Both names are passed in lower case. The second comes back in upper case, which is the
    // drawing list's spelling; the first can have its lower case only from the file found on disk.
    add(*d, {"in-0001.TDB", "in-0002.TDB"});
    const auto& dwgs = d->OM()._XODWGS.ADWGS();
    ASSERT_EQ(dwgs.size(), 2u);
    EXPECT_EQ(dwgs[0]->_XCMATFILE, file("in-0001.TDB"));
    EXPECT_EQ(dwgs[1]->_XCMATFILE, file("IN-0002.TDB"));
}

TEST_F(OxmDialog, HidingByEditionAndBuildFlags) {
    // The rows are groups of controls that are hidden together. The cases combine them: plain
    // German, for instance, hides rows 4 and 5 and with them 117, 118 and 120, while 126 is added
    // by join.
    const std::set<int> row1 = {138, 125, 127, 129, 131, 132}, row2 = {128, 130, 133, 106, 108, 113},
                        row3 = {135, 124, 105, 107}, row4 = {120}, row5 = {117, 118};
    auto join = [](std::initializer_list<std::set<int>> sets) {
        std::set<int> out = {126};  // hidden in the layout
        for (const auto& s : sets) out.insert(s.begin(), s.end());
        return out;
    };
    struct Case {
        const char* what;
        bool uk, us, translate, dbServer;
        std::set<int> want;
    };
    const Case cases[] = {
        {"German, server build", false, false, false, true, join({row1, row2, row4, row5})},
        {"German", false, false, false, false, join({row4, row5})},
        {"English", true, false, false, false, join({row1, row3, row5})},
        {"US", false, true, false, false, join({row2})},
        {"translation mode", false, false, true, false, join({row3, row4, row5})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags and the edition must be set before open(): hidden() is read straight after
        // construction, with no call in between that could apply them later.
        setup->_XLUK = c.uk;
        setup->_XLUS = c.us;
        setup->_XLTRANSLATE = c.translate;
        app::setDbServerEdition(c.dbServer);
        auto d = open();
        EXPECT_EQ(hidden(*d), c.want);
        if (c.us) savePng(*d, "OXMDIALOG-US");
    }
    // The last case left translation mode switched on; without the reset the dialog below would
    // hide other rows.
    setup->_XLUK = setup->_XLUS = setup->_XLTRANSLATE = false;
    // Hidden buttons follow the list all the same.
    app::setDbServerEdition(true);
    auto d = open();
    add(*d, {"IN-0001.TDB"});
    // With the server build 125 is in a hidden row, yet a list of nothing but IN drawings enables
    // it. Hiding and enabling are two separate states.
    EXPECT_FALSE(d->control(125)->isVisible());
    EXPECT_TRUE(d->control(125)->isEnabled());
    EXPECT_FALSE(d->control(138)->isEnabled());
}

TEST_F(OxmDialog, RemovingMakesTheEntryBeforeCurrent) {
    // Given in the order in which the list shows them, so that a position in this vector plus one
    // is the item number in the list.
    const std::vector<std::string> five = {"1P-0001.MAS", "3P-0007.MAS", "IN-0001.TDB", "IN-0002.TDB", "KELLER.TDB"};
    struct Case {
        int select;
        int current;
        std::string currentName;
    };
    // Removing item 3 (IN-0001) makes item 2, 3P-0007, current. Removing item 1 has no entry
    // before it, so the new first one, again 3P-0007, takes over. Select 0 stands for no
    // selection, and item 1 is then still 1P-0001.
    const Case cases[] = {{1, 1, "3P-0007"}, {3, 2, "3P-0007"}, {0, 1, "1P-0001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        auto d = open();
        add(*d, five);
        auto& lv = d->get<app::OXLV>("LVDWGS");
        // Clears the selection that filling the list may have left, so that the case with 0 really
        // starts with nothing selected.
        lv.deselectAll();
        if (c.select) lv.setCurrentItemNo(c.select);
        // A released key in the list takes its selection.
        gui::KeyEvent up;
        up.type = gui::KeyEvent::KeyUp;
        up.key = 0x10;  // Shift: moves nothing
        lv.sendKey(up);
        EXPECT_EQ(d->selectedItems(), c.select ? std::vector<int>{c.select} : std::vector<int>{});
        d->PBDEL();
        EXPECT_EQ(lv.itemCount(), c.select ? 4 : 5);
        // Nothing selected: the list stays as it is.
        EXPECT_EQ(lv.currentItemNo(), c.select ? c.current : 0);
        EXPECT_EQ(lv.text(c.select ? lv.currentItemNo() : 1, "DWG_LOGICAL"), c.currentName);
        // The entry that became current is also taken as the selected drawing, without another key
        // or click in the list.
        EXPECT_EQ(d->selectedDrawings().size(), c.select ? 1u : 0u);
    }
}

TEST_F(OxmDialog, ClosingWritesTheDefaultListAndTheNextOpeningStartsFromIt) {
    const std::string def = file("DEFAULT.OXM");
    // Both ways out have to write the list, though they end with different codes: 2 for Escape and
    // 0 for PBCLOSE. The second file differs between the rounds, so a list left from the first
    // round would show up in the second.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        // Without the file the first dialog opens empty, and finding it afterwards proves that
        // this round wrote it.
        stdfs::remove(def);
        {
            // Lives in its own block so that it is gone before the file is looked for and the next
            // dialog opens.
            auto d = open();
            EXPECT_EQ(d->get<app::OXLV>("LVDWGS").itemCount(), 0);
            add(*d, {"IN-0002.TDB", escape ? "A.TQF" : "IN-0001.TDB"});
            // Has to be registered before SHOW(), which comes back after this handler has ended
            // the dialog.
            drv::onDialog("OXMDIALOG", [escape](gui::Dialog& dlg) {
                // Shown on top of the other windows.
                EXPECT_TRUE(dlg.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                if (escape)
                    dlg.pressEscape();
                else
                    dlg.press("PBCLOSE");
            });
            d->SHOW();
            EXPECT_EQ(d->endCode(), escape ? 2 : 0);
        }
        ASSERT_TRUE(stdfs::exists(def));
        auto again = open();
        auto& lv = again->get<app::OXLV>("LVDWGS");
        ASSERT_EQ(lv.itemCount(), 2);
        EXPECT_EQ(lv.currentItemNo(), 1);
        // The file added second stands first after reopening: the list is ordered by name, not by
        // the order of adding.
        EXPECT_EQ(lv.text(1, "DWG_PHYSICAL"), file(escape ? "A.TQF" : "IN-0001.TDB"));
    }
}

TEST_F(OxmDialog, ListButtonsUseTheFileDialogs) {
    auto d = open();
    // The answer has to be queued before the button's method runs, since the file dialog is
    // answered from the queue. Three files are chosen but two entries result: IN-0001 comes in
    // once although both its .MAS and its .TDB were picked.
    drv::queueFileAnswer({file("IN-0002.TDB"), file("IN-0001.MAS"), file("IN-0001.TDB")});
    d->PBADD();
    ASSERT_EQ(drv::fileRequests().size(), 1u);
    const auto& req = drv::fileRequests()[0];
    EXPECT_EQ(req.kind, "open");
    EXPECT_EQ(req.caption, "Zeichnungen hinzufügen");
    EXPECT_EQ(req.initialDir, proj.string());
    ASSERT_EQ(req.filters.size(), 1u);
    EXPECT_EQ(req.filters[0].second, "*.TDB;*.MAS;*.TQF");
    EXPECT_EQ(req.filters[0].first, "tamoCAD-Massendatei");
    EXPECT_EQ(d->get<app::OXLV>("LVDWGS").itemCount(), 2);

    drv::queueFileAnswer({file("MY.OXM")});
    d->PBSAVE();
    ASSERT_EQ(drv::fileRequests().size(), 2u);
    EXPECT_EQ(drv::fileRequests()[1].kind, "save");
    EXPECT_EQ(drv::fileRequests()[1].caption, "Zeichnungsliste für Auswertungen");
    EXPECT_EQ(drv::fileRequests()[1].fileName, "OUTPUT.OXM");
    EXPECT_NE(readAll(file("MY.OXM")).find("HowMany=2"), std::string::npos);

    // An empty answer stands for a cancelled file dialog; the list keeps its two entries.
    drv::queueFileAnswer({});
    d->PBADD();
    EXPECT_EQ(d->get<app::OXLV>("LVDWGS").itemCount(), 2);

    // Loading replaces the list instead of adding to it: the two entries from before give way to
    // the single one named here.
    writeAll(file("ONE.OXM"), "[Drawings]\r\nHowMany=1\r\nFile1=" + file("A.TQF") + "\r\n");
    drv::queueFileAnswer({file("ONE.OXM")});
    d->PBLOAD();
    EXPECT_EQ(drv::fileRequests().back().kind, "open");
    EXPECT_EQ(drv::fileRequests().back().fileName, "OUTPUT.OXM");
    EXPECT_EQ(d->get<app::OXLV>("LVDWGS").itemCount(), 1);
    EXPECT_TRUE(d->control(128)->isEnabled() == false);
}

TEST_F(OxmDialog, MissingReportTableLeavesTheDialogUnopened) {
    stdfs::remove(master / "OXREPS.DBF");
    // The constructor itself puts up the box about the missing table, so the answer must be
    // waiting before open(). Each further attempt below needs an answer of its own.
    drv::queueAnswer(gui::IDNO);
    auto d = open();
    EXPECT_EQ(d->_XSIRC, -1);
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_NE(drv::shownBoxes()[0].text.find("OXREPS.DBF"), std::string::npos);
    // Not shown, so nothing written on its end either.
    d.reset();
    EXPECT_FALSE(stdfs::exists(file("DEFAULT.OXM")));
    // Closed all the same (a caller that shows it regardless), it leaves the
    // user's default list as it was: nothing was loaded into it.
    writeAll(file("DEFAULT.OXM"), "[Drawings]\r\nHowMany=1\r\nFile1=" + file("A.TQF") + "\r\n");
    drv::queueAnswer(gui::IDNO);
    auto unopened = open();
    ASSERT_EQ(unopened->_XSIRC, -1);
    // Closing is allowed, but the file must keep its content byte for byte. Had the empty list
    // been saved, the entry for A.TQF would be lost.
    EXPECT_TRUE(unopened->QUERYCLOSE(false));
    EXPECT_EQ(readAll(file("DEFAULT.OXM")), "[Drawings]\r\nHowMany=1\r\nFile1=" + file("A.TQF") + "\r\n");
    unopened.reset();
    stdfs::remove(file("DEFAULT.OXM"));
    // The main window's door answers -1 the same way.
    installResultManager();
    drv::queueAnswer(gui::IDNO);
    const auto outcome = app::showLaterDialog("OXMDIALOG", 0);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, -1);
    // Message boxes are recorded separately in shownBoxes(), so the question about the table does
    // not count here; the result window itself did not appear.
    EXPECT_TRUE(drv::shownDialogs().empty());
}

TEST_F(OxmDialog, BaseBillOfQuantities) {
    const std::string mvlt = file("MVLT.INI");
    // The table name carries the revision number, and 7 is also the BASE_LV used in the cases, so
    // CHECKBASELV looks for exactly this file.
    const std::string positions = file(tender::KXDBNAME(7, "KXLVPOS.DBF"));
    auto d = open();
    struct Case {
        const char* what;
        std::string base;  // empty: no key
        int positions;     // -1: no table
        bool quiet;
        std::string box;
        bool ok;
    };
    // Quiet suppresses the boxes for a missing link and for an empty table, but not the one for a
    // table that can't be found. The return value is the same with and without quiet.
    const Case cases[] = {
        {"none", "", -1, false, "Kein Basis-LV definiert.", false},
        {"none, quiet", "", -1, true, "", false},
        {"absent", "7", -1, false, "Kann Basis-LV nicht finden.", false},
        {"absent, quiet", "7", -1, true, "Kann Basis-LV nicht finden.", false},
        {"empty", "7", 0, false, "Basis-LV enthält keine Positionen.", false},
        {"empty, quiet", "7", 0, true, "", false},
        {"ok", "7", 2, false, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the previous case recorded, so that the box counts below belong to this case
        // alone.
        drv::reset();
        drv::setActive(true);
        // A number other than 7, so that the check at the end can tell whether CHECKBASELV
        // switched the revision.
        common::setCurrentRevisionNumber(3);
        stdfs::remove(mvlt);
        if (!c.base.empty()) writeAll(mvlt, "[LVLINK]\r\nBASE_LV=" + c.base + "\r\n");
        // MVLT.INI was just removed or rewritten past the profile functions; a cached copy would
        // still give the previous case's link.
        profile::clearCache();
        stdfs::remove(positions);
        // With 0 the table exists without records, with -1 there is no file at all; the two lead
        // to different messages.
        if (c.positions >= 0) {
            dbf::Table t;
            ASSERT_TRUE(t.create(positions, {{"OZ", 'C', 20, 0}}));
            for (int i = 0; i < c.positions; ++i) {
                // Blank records will do: the table has to count as filled because of its two
                // records, although no OZ is entered.
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.commit());
            }
        }
        if (!c.box.empty()) drv::queueAnswer(gui::IDOK);
        EXPECT_EQ(d->CHECKBASELV(c.quiet), c.ok);
        if (c.box.empty()) {
            EXPECT_TRUE(drv::shownBoxes().empty());
        } else {
            ASSERT_EQ(drv::shownBoxes().size(), 1u);
            EXPECT_EQ(drv::shownBoxes()[0].text, c.box);
            EXPECT_EQ(drv::shownBoxes()[0].flags & gui::MB_ICONINFORMATION, gui::MB_ICONINFORMATION);
        }
        // Success makes the base bill of quantities the current revision; every failure leaves the
        // 3 set above.
        EXPECT_EQ(common::currentRevisionNumber(), c.ok ? 7 : 3);
    }
}

TEST_F(OxmDialog, BaseLinkKeys) {
    const std::string mvlt = file("MVLT.INI");
    struct Case {
        std::string text;
        int base, dbcad;
    };
    // 0 stands for no link, whether the key is missing, empty or in another section. Numbers are
    // read from the front: leading blanks are skipped and reading ends at the first character that
    // is no digit, so " 5x" gives 5 and "abc" gives 0.
    const Case cases[] = {
        {"[LVLINK]\r\nBASE_LV=7\r\n", 7, 0},
        {"[LVLINK]\r\nBASE_LV=\r\n", 0, 0},
        {"[OTHER]\r\nBASE_LV=7\r\n", 0, 0},
        {"[LVLINK]\r\nDBCAD_LV=4\r\n", 0, 4},
        {"[LVLINK]\r\nBASE_LV= 5x\r\nDBCAD_LV=abc\r\n", 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeAll(mvlt, c.text);
        profile::clearCache();
        EXPECT_EQ(tender::LVLINKGETBASELV(), c.base);
        EXPECT_EQ(tender::LVLINKGETDBCADLV(), c.dbcad);
    }
    EXPECT_TRUE(tender::LVLINKSETBASELV("12", "Angebot 2"));
    // There is no clearCache() in between: the getter has to see the new number straight after the
    // write.
    EXPECT_EQ(tender::LVLINKGETBASELV(), 12);
    EXPECT_EQ(profile::getString(mvlt, "LVLINK", "BASE_LV_DESCR", ""), "Angebot 2");
    // The last case left DBCAD_LV=abc in the file, and setting the base link does not turn that
    // into a number.
    EXPECT_EQ(tender::LVLINKGETDBCADLV(), 0);

    // A project folder that takes no file: the write answers FALSE.
    const stdfs::path ro = root / "readonly";
    stdfs::create_directories(ro);
    stdfs::permissions(ro, stdfs::perms::owner_read | stdfs::perms::owner_exec);
    std::string folder = ro.string();
    // Being able to create the probe means that the permissions just set don't hold for this user.
    if (std::ofstream(ro / "probe")) {
        // Root writes anywhere: a read-only system folder instead.
        stdfs::remove(ro / "probe");
        folder = "/sys/kernel";
    }
    app::setCurrentProjectDirectory(folder);
    EXPECT_FALSE(tender::LVLINKSETBASELV("3", "x"));
    // The project directory is a program-wide setting and goes back to the fixture's folder before
    // anything else relies on it.
    app::setCurrentProjectDirectory(proj.string());
    stdfs::permissions(ro, stdfs::perms::owner_all);
}

TEST_F(OxmDialog, LockingTheListedInstallationDrawings) {
    const stdfs::path iniB = twoWorkstations();
    for (const char* n : {"IN-0001.DWG", "IN-0002.DWG", "1P-0001.DWG"}) writeAll(file(n), "dwg");
    data::OYRLTC a(master.string());
    ASSERT_TRUE(a.LINIT());
    // Registers a pointer to a local object. It has to be taken back before the test returns, or
    // the program would keep pointing at a destroyed one.
    data::setProgramRltc(&a);

    auto d = open();
    add(*d, {"IN-0001.TDB", "IN-0002.TDB", "1P-0001.MAS"});
    // This workstation's own lock is no conflict.
    data::RLTCDWG own;
    // These fields have to describe the same drawing that the dialog derives from IN-0002.TDB;
    // otherwise the two locks would concern different resources and the step would prove nothing.
    own._XCLOGICALNAME = "IN-0002";
    own._XCPHYSICALNAME = "IN-0002";
    own._XCPATH = proj.string();
    own._XCDWGWITHOUTEXTENSION = file("IN-0002");
    auto mine = a.BUILDRESFROMDWGOBJECT(own);
    // Taken outside the dialog's transaction, so it is given back on its own at the end of the
    // test.
    ASSERT_TRUE(a.LOCKRES(*mine));
    EXPECT_TRUE(d->LOCKTDBS());
    EXPECT_TRUE(drv::shownDialogs().empty());
    ASSERT_TRUE(d->lockTransaction());
    EXPECT_EQ(d->lockTransaction()->IHOWMANY(), 2);  // the board drawing is not locked
    EXPECT_TRUE(d->UNLOCKTDBS());

    // Held by another workstation: only "Transaktion abbrechen" is offered.
    testsupport::HoldingChild b(
        results_test::holdDrawingElsewhere(iniB.string(), master.string(), proj.string(), file("IN-0001")));
    // Waits for the other side to report that it holds IN-0001; trying earlier could find the
    // drawing still free.
    ASSERT_EQ(b.answer(), 'y');
    // Both start with the opposite of what is expected, so a handler that doesn't run makes the
    // checks below fail.
    bool continueEnabled = true, cancelEnabled = false;
    drv::onDialog("TRANSMANDIALOG", [&](gui::Dialog& dlg) {
        continueEnabled = dlg.control("PBOK")->isEnabled();
        cancelEnabled = dlg.control("PBCANCEL")->isEnabled();
        dlg.press("PBCANCEL");
    });
    EXPECT_FALSE(d->LOCKTDBS());
    EXPECT_EQ(drv::shownDialogs(), std::vector<std::string>{"TRANSMANDIALOG"});
    EXPECT_FALSE(continueEnabled);
    EXPECT_TRUE(cancelEnabled);
    d->UNLOCKTDBS();
    // The dialog goes first, while the lock object it worked with is still registered and alive;
    // then the own lock is released and the registration removed.
    d.reset();
    a.UNLOCKRES(*mine);
    data::setProgramRltc(nullptr);
    // The patience is a static setting of OYRLTC and would outlast this test's object.
    data::OYRLTC::setLockPatience(3000);
}

TEST_F(OxmDialog, IncompletenessCounters) {
    auto d = open();
    // Runs parallel to zero: the same index means the same counter in both, and index 3 is
    // PBERRVERT, the one expected to come on below.
    const char* buttons[] = {"PBERRKABZL", "PBERRKABEL", "PBERREIB", "PBERRVERT", "PBERRVS"};
    const char* zero[] = {"Kabelzug [0]", "Kabel [0]", "ETS2 [0]", "Verteiler [0]", "Sonstige [0]"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(d->control(buttons[i])->caption(), zero[i]);
        EXPECT_FALSE(d->control(buttons[i])->isEnabled());
    }
    EXPECT_EQ(errorLine(*d), "");
    savePng(*d, "OXMDIALOG");

    // The entries are put straight into the error lists, without running an evaluation.
    // DISPLAYERRORS then derives captions and enabling from the sizes of the lists.
    d->OM()._XAVERTERRORS.push_back(std::make_shared<OXMVERTERROR>("UV", "AP", "keine LV-Verknüpfung"));
    EXPECT_TRUE(d->DISPLAYERRORS());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d->control(buttons[i])->isEnabled(), i == 3) << buttons[i];
    EXPECT_EQ(d->control("PBERRVERT")->caption(), "Verteiler [1]");
    EXPECT_EQ(errorLine(*d), "<< Hinweis >> Im Zuge der letzen Auswertung sind Fehler aufgetreten.");

    // Emptied again: the buttons follow, the summary stays.
    d->OM()._XAVERTERRORS.clear();
    d->OM()._XAVSERRORS.push_back(std::make_shared<OXMVSERROR>("Kanal", "60x100", "OZ nicht gefunden"));
    d->OM()._XAVSERRORS.push_back(std::make_shared<OXMVSERROR>("Rinne", "", "keine LV-Verknüpfung"));
    // Two added and one taken away: the caption has to show the present size, 1, not the number of
    // errors ever entered.
    d->OM()._XAVSERRORS.pop_back();
    EXPECT_TRUE(d->DISPLAYERRORS());
    EXPECT_EQ(d->control("PBERRVS")->caption(), "Sonstige [1]");
    EXPECT_FALSE(d->control("PBERRVERT")->isEnabled());
    d->OM()._XAVSERRORS.clear();
    // The return value tells whether any list holds an error now, whereas the error line keeps
    // reporting the last evaluation.
    EXPECT_FALSE(d->DISPLAYERRORS());
    EXPECT_EQ(errorLine(*d), "<< Hinweis >> Im Zuge der letzen Auswertung sind Fehler aufgetreten.");

    // PBERRVS was disabled by the empty lists, so it needs an entry and a fresh DISPLAYERRORS
    // before it can be pressed.
    d->OM()._XAVSERRORS.push_back(std::make_shared<OXMVSERROR>("Kanal", "60x100", "OZ nicht gefunden"));
    d->DISPLAYERRORS();
    std::string caption, first;
    std::vector<int> selected;
    // The handler runs inside the press below and copies what it sees into the locals, because the
    // list dialog is gone by the time they are compared.
    drv::onDialog("OXMERRDIALOG", [&](gui::Dialog& dlg) {
        caption = dlg.caption();
        auto& lv = dlg.get<gui::ListView>("LVERR");
        first = lv.text(1, "VS_DESCR");
        selected = lv.selectedItems();
        // The folder is there already: saving the OXMDIALOG picture earlier in this test created
        // it.
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/OXMERRDIALOG.png";
        EXPECT_TRUE(dlg.savePng(png));
        dlg.pressEscape();
    });
    d->press("PBERRVS");
    EXPECT_EQ(caption, "Unvollständigkeiten Verlegesysteme");
    EXPECT_EQ(first, "Kanal");
    // Item numbers start at 1, so the dialog opens with its first row selected.
    EXPECT_EQ(selected, std::vector<int>{1});
}

}  // namespace
