// The drawing manager window, its base data, the pickers and the hand-over
// of drawings to the CAD side, on a project of its own with an application
// object (master data, seed drawings, defaults store).
#include "app/tests/lang_testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>

#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "shell/mainwincmds.h"

#include "app/values/exchangefile.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/projectsync.h"
#include "data/dbstruct.h"
#include "data/oyrltc.h"
#include "data/tablechecks.h"
#include "drawings/customer/dwggroups.h"
#include "drawings/dgnreg.h"
#include "drawings/dwghistory.h"
#include "drawings/dwgrename.h"
#include "drawings/dwgsetindex.h"
#include "drawings/dwgxman.h"
#include "drawings/tests/dwg_fixture.h"
#include "platform/automation/window.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/profile/profile.h"
#include "results/tests/otherstation.h"
#include "shell/startup.h"
#include "testsupport/drawingfile.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::drawings;

namespace {

namespace sfs = std::filesystem;
using dwg_test::Row;

// Pictures of the dialogs, for reviewers.
std::string pngDir() {
    const sfs::path p = sfs::path(TAMO_BINARY_DIR) / "gui-png";
    sfs::create_directories(p);
    return p.string();
}

class DwgManWindow : public lang_test::LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        proj_ = root / "projects" / "P1";
        sfs::create_directories(proj_);
        sfs::create_directories(setup->CPROTO());
        oldProject_ = app::currentProjectDirectory();
        app::setCurrentProjectDirectory(proj_.string());
        dbf::setDeletedHidden(true);
        for (const char* n : {"DWGMAN.INI", "DWGMAN.INI.R4.3"}) lang_test::writeAll(md / n, dwg_test::kDwgmanIni);
        ASSERT_TRUE(data::CHECK_PLAN_LIS(proj_.string()));
        data::CHECKDBFSTRUCTURE(proj_.string() + "/PLAN_LIS.DBF", data::layouts::planLisWanted());
        ASSERT_TRUE(data::CHECKKXOBS(proj_.string() + "/DWGMAN.DBF"));
        dbf::Table t;
        ASSERT_TRUE(t.open(proj_.string() + "/DWGMAN.DBF", dbf::Share::Exclusive));
        for (const char* oz : {"01", "0102", "02", "03", "05"}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", std::string("001") + oz));
            EXPECT_TRUE(t.putString("DESCR", std::string("Gruppe ") + oz));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        oldEdition_ = app::dbServerEdition();
        app::setDbServerEdition(true);
    }
    void TearDown() override {
        app::setDbServerEdition(oldEdition_);
        app::setCurrentProjectDirectory(oldProject_);
        LangEnv::TearDown();
    }

    void addRows(const std::vector<Row>& rows) { dwg_test::writeRows(proj_.string(), rows); }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(proj_.string() + "/PLAN_LIS.DBF", dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1))
            out.push_back(GETLOGICALDWGNAME(t) + "@" + t.getString("OZ", true) + "=" + GETPHYSICALDWGNAME(t));
        return out;
    }
    void touch(const std::string& name) { lang_test::writeAll(proj_ / name, "x"); }
    bool has(const std::string& name) { return sfs::exists(proj_ / name); }

    static std::vector<std::string> names(const gui::ListView& lv, const std::string& col = "DWGS_DWGNR") {
        std::vector<std::string> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.itemRef(i)->text(col));
        return out;
    }
    static gui::ListView& list(DWGXMANDIALOG& w) { return w.get<gui::ListView>("LVDWGS"); }
    static void selectGroup(DWGXMANDIALOG& w, const std::string& oz) {
        auto& tv = w.get<gui::TreeView>("TVSTRUCT");
        ASSERT_TRUE(tv.selectItem(oz));
        w.TREEVIEWSELECTIONCHANGED();
    }
    static void selectRows(DWGXMANDIALOG& w, const std::vector<int>& nos) {
        auto& lv = list(w);
        lv.deselectAll();
        for (int n : nos) lv.selectItem(n);
        w.DISPATCHLVS("LVDWGS");
    }
    std::string zvCad() { return lang_test::readAll(sfs::path(setup->CTEMP()) / "ZV.CAD"); }

    sfs::path proj_;
    std::string oldProject_;
    bool oldEdition_ = true;
};

TEST_F(DwgManWindow, ModesHideButtonsSeekModesAndColumns) {
    addRows({{"IN", 1, "01", "", "Keller"}, {"IN", 2, "01", "", "Erdgeschoss"}});
    struct Case {
        bool basic;
        int seekModes;
        bool dateColumn;
    };
    for (const Case c : {Case{true, 3, false}, Case{false, 5, true}}) {
        SCOPED_TRACE(c.basic ? "basic" : "full");
        DWGXMANDIALOG w(nullptr, false, c.basic);
        for (const char* b : {"PBNEW", "PBMARK", "PBUNMARK", "PBPLOT", "PBPRINT"})
            EXPECT_EQ(w.get<gui::Button>(b).isVisible(), !c.basic) << b;
        // Not in the database-server edition, and check-in/out is off.
        for (const char* b : {"PBCV41", "PBCHECKIN", "PBCHECKOUT"})
            EXPECT_FALSE(w.get<gui::Button>(b).isVisible()) << b;
        EXPECT_EQ(w.get<gui::ComboBox>("CBSEEKWHAT").itemCount(), c.seekModes);
        EXPECT_EQ(list(w).columnNo("DWGS_DATE") != 0, c.dateColumn);
        EXPECT_EQ(list(w).columnNo("DWGS_INDEX") != 0, c.dateColumn);
        EXPECT_EQ(w.get<gui::TabControl>("TABINPUT").pageCount(), c.basic ? 1 : 3);
        EXPECT_EQ(w.currentGroup(), "01");
        EXPECT_EQ(names(list(w)), (std::vector<std::string>{"IN-0001", "IN-0002"}));
        w.savePng(pngDir() + (c.basic ? "/DWGXMANDIALOG-basic.png" : "/DWGXMANDIALOG-full.png"));
    }
}

TEST_F(DwgManWindow, SavedGroupAndRecordComeBack) {
    addRows({{"IN", 1, "01"}, {"IN", 2, "02"}, {"IN", 3, "02"}, {"IN", 4, "02"}});
    {
        DWGXMANDIALOG w(nullptr, false, true);
        selectGroup(w, "02");
        selectRows(w, {2});
        ASSERT_TRUE(w.currentDrawing());
        EXPECT_EQ(w.currentDrawing()->_XCLOGICALNAME, "IN-0003");
        w.CLEANUP();
    }
    DWGXMANDIALOG w(nullptr, false, true);
    EXPECT_EQ(w.currentGroup(), "02");
    ASSERT_TRUE(w.currentDrawing());
    EXPECT_EQ(w.currentDrawing()->_XCLOGICALNAME, "IN-0003");
    // The base page shows it; a group without drawings empties and disables it.
    auto& name = w.basePage()->get<gui::Edit>("SLENAME");
    EXPECT_EQ(name.text(), "IN-0003");
    selectGroup(w, "05");
    EXPECT_EQ(name.text(), "");
    EXPECT_FALSE(name.isEnabled());
    EXPECT_FALSE(w.get<gui::Button>("PBLAUNCH").isEnabled());
    EXPECT_FALSE(w.get<gui::Button>("PBDEL").isEnabled());
}

TEST_F(DwgManWindow, NewCopiesTheSeedAndSelectsTheRow) {
    lang_test::writeAll(sfs::path(setup->CPROTO()) / "PROTAMOI.DWG", "seed-in");
    addRows({{"IN", 1, "01"}});
    DWGXMANDIALOG w(nullptr, false, false);
    w.PBNEW();
    EXPECT_EQ(lang_test::readAll(proj_ / "IN-0002.DWG"), "seed-in");
    ASSERT_TRUE(w.currentDrawing());
    EXPECT_EQ(w.currentDrawing()->_XCLOGICALNAME, "IN-0002");

    // A missing seed creates nothing: error, and the row is gone again.
    sfs::remove(sfs::path(setup->CPROTO()) / "PROTAMOI.DWG");
    gui::test::queueAnswer(gui::IDOK);
    w.PBNEW();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_TRUE(gui::test::shownBoxes()[0].caption.ends_with("Fehler"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@01=IN-0001", "IN-0002@01=IN-0002"}));
}

// With prototypes to choose from, the chosen one is the new drawing's seed;
// a cancelled choice makes no drawing.
TEST_F(DwgManWindow, NewTakesTheChosenPrototypeAndACancelMakesNone) {
    for (const char* n : {"DWGMAN.INI", "DWGMAN.INI.R4.3"})
        lang_test::writeAll(md / n,
                            std::string(dwg_test::kDwgmanIni) + "[PROTO_IN]\r\nHowMany=2\r\nItem1=EG\r\nItem2=OG\r\n");
    profile::clearCache();
    for (const char* n : {"EG", "OG"})
        lang_test::writeAll(sfs::path(setup->CPROTO()) / (std::string(n) + ".DWG"), std::string("seed-") + n);
    addRows({{"IN", 1, "01"}});
    DWGXMANDIALOG w(nullptr, false, false);
    gui::test::onDialog("PICKCOLLECTIONDIALOG", [](gui::Dialog& dlg) {
        EXPECT_EQ(dlg.caption(), "Prototyp wählen");
        dlg.get<gui::ListBox>("LBCOLLECTION").setCurrentItemNo(2);
        dlg.press("PBOK");
    });
    w.PBNEW();
    EXPECT_EQ(lang_test::readAll(proj_ / "IN-0002.DWG"), "seed-OG");
    gui::test::onDialog("PICKCOLLECTIONDIALOG", [](gui::Dialog& dlg) { dlg.pressEscape(); });
    w.PBNEW();
    gui::test::removeDialogHandler("PICKCOLLECTIONDIALOG");
    EXPECT_FALSE(has("IN-0003.DWG"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@01=IN-0001", "IN-0002@01=IN-0002"}));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(DwgManWindow, DeleteRemovesFilesAndSelectsTheRowAbove) {
    addRows({{"IN", 1, "01"}, {"IN", 2, "01"}, {"IN", 3, "01"}, {"IN", 4, "01"}, {"IN", 5, "01"}});
    for (const char* f : {"IN-0003.DWG", "IN-0003.TDB", "IN-0003.KLM", "IN-0004.DWG", "IN-0004.EX1"}) touch(f);
    DWGXMANDIALOG w(nullptr, false, true);
    selectRows(w, {3, 4});
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDYES);
    w.PBDEL();
    for (const char* f : {"IN-0003.DWG", "IN-0003.TDB", "IN-0003.KLM", "IN-0004.DWG", "IN-0004.EX1"})
        EXPECT_FALSE(has(f)) << f;
    EXPECT_EQ(names(list(w)), (std::vector<std::string>{"IN-0001", "IN-0002", "IN-0005"}));
    EXPECT_EQ(list(w).currentItemNo(), 2);

    // A missing CAD file: the box names it, the row stays.
    selectRows(w, {1});
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDOK);
    w.PBDEL();
    const auto& box = gui::test::shownBoxes().back();
    EXPECT_TRUE(box.caption.ends_with("Fehler"));
    EXPECT_EQ(box.text,
              "Kann Datei " + (proj_ / "IN-0001").string() + " nicht löschen.\nSchließen Sie ggf. die Datei.");
    EXPECT_EQ(names(list(w)), (std::vector<std::string>{"IN-0001", "IN-0002", "IN-0005"}));

    // "No" to the second question deletes nothing.
    selectRows(w, {2});
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDNO);
    w.PBDEL();
    EXPECT_EQ(list(w).itemCount(), 3);
}

// The first opening builds the list's index; each call of the file layer
// fails in turn as it does, as a full disk and as one I/O error: the window
// shows the drawings, or ends with a box naming the index and why, never an
// empty list as if the project had no drawings.
TEST_F(DwgManWindow, AnIndexTheDiskDoesNotTakeIsSaidNotShownAsAnEmptyList) {
    addRows({{"IN", 1, "01", "Keller"}, {"IN", 2, "01"}});
    const std::string index = (proj_ / "PLAN_LIS.NTX").string();
    long refused = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 100; ++n) {
            sfs::remove(index);
            bool ended = false;
            int shown = 0;
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                arm();
                DWGXMANDIALOG w(nullptr, false, true);
                ended = w.isEnded();
                shown = list(w).itemCount();
                return !ended;
            });
            const std::string at = "at call " + std::to_string(n) + ": ";
            if (!ended && shown != 2) wrong += at + "the window shows " + std::to_string(shown) + " drawings\n";
            if (!run.faulted) {
                if (ended) wrong += "no window without a fault: " + run.said + "\n";
                break;
            }
            if (!ended) continue;
            ++refused;
            if (run.said.find(index) == std::string::npos ||
                run.said.find(app::writeFailureReason(error)) == std::string::npos)
                wrong += at + "the box names no index or reason: " + run.said + "\n";
        }
    EXPECT_GT(refused, 1);
    EXPECT_EQ(wrong, "");
}

TEST_F(DwgManWindow, CutPasteMovesCopyPasteNumbersAnew) {
    addRows({{"IN", 1, "01", "Keller"}, {"IN", 2, "01"}, {"SO", 1, "02", "Schnitt"}});
    touch("Keller.DWG");
    touch("Keller.TDB");
    DWGXMANDIALOG w(nullptr, false, true);
    selectRows(w, {1});
    w.PBCUT();
    EXPECT_EQ(names(list(w)), (std::vector<std::string>{"IN-0002"}));
    EXPECT_TRUE(w.get<gui::Button>("PBPASTE").isEnabled());
    selectGroup(w, "05");
    w.PBPASTE();
    EXPECT_EQ(names(list(w)), (std::vector<std::string>{"IN-0001"}));
    EXPECT_TRUE(w.clipboard().empty());
    EXPECT_TRUE(has("Keller.DWG"));
    EXPECT_EQ(rows()[0], "IN-0001@05=Keller");

    // Copies: two numbers, two copy names, the originals untouched.
    selectRows(w, {1});
    w.PBCOPY();
    w.PBPASTE();
    w.PBPASTE();
    EXPECT_EQ(w.clipboard().size(), 1u);
    EXPECT_EQ(names(list(w), "DWGS_NAME"),
              (std::vector<std::string>{"Keller", "Kopie (1) von Keller", "Kopie (2) von Keller"}));
    EXPECT_EQ(names(list(w)), (std::vector<std::string>{"IN-0001", "IN-0003", "IN-0004"}));
    EXPECT_TRUE(has("Kopie (1) von Keller.DWG"));
    EXPECT_TRUE(has("Kopie (2) von Keller.TDB"));
    EXPECT_TRUE(has("Keller.DWG"));

    // A copy of a drawing without its CAD file still gets a name of its own.
    selectGroup(w, "02");
    selectRows(w, {1});
    w.PBCOPY();
    w.PBPASTE();
    w.PBPASTE();
    EXPECT_EQ(names(list(w), "DWGS_NAME"),
              (std::vector<std::string>{"Schnitt", "Kopie (1) von Schnitt", "Kopie (2) von Schnitt"}));
}

// After a cut the list is filled afresh from its top and scrolled only as far
// as the row above the cut one, which is selected: the rows below it stay
// out of view, whichever drawing the table holds first.
TEST_F(DwgManWindow, CutScrollsTheListOnlyToTheRowSelected) {
    std::vector<Row> group = {{"IN", 60, "01"}};  // the table's first record lists last
    for (int nr = 1; nr < 60; ++nr) group.push_back({"IN", nr, "01"});
    addRows(group);
    DWGXMANDIALOG w(nullptr, false, true);
    w.show();
    QApplication::processEvents();
    auto* view = static_cast<QTreeWidget*>(list(w).widget());
    ASSERT_EQ(list(w).itemCount(), 60);
    selectRows(w, {59});
    w.PBCUT();
    ASSERT_EQ(list(w).itemCount(), 59);
    EXPECT_EQ(list(w).currentItemNo(), 58);
    const auto shown = [&](int no) {
        return view->visualItemRect(view->topLevelItem(no - 1)).intersects(view->viewport()->rect());
    };
    EXPECT_TRUE(shown(58));
    EXPECT_FALSE(shown(59));
}

TEST_F(DwgManWindow, SeekGoesOnAcrossGroupsThenReportsNotFound) {
    addRows({{"IN", 1, "01", "", "Keller"}, {"IN", 2, "02", "", "Keller Nord"}, {"IN", 3, "03", "", "Dach"}});
    DWGXMANDIALOG w(nullptr, false, true);
    auto& mode = w.get<gui::ComboBox>("CBSEEKWHAT");
    mode.selectValue(std::to_string(DWGMAN::KSEEKTITLE));
    w.get<gui::ComboBox>("CBSEEK").setCaption("keller");
    w.PBSEEK();
    EXPECT_EQ(w.currentDrawing()->_XCLOGICALNAME, "IN-0001");
    w.PBSEEK();
    EXPECT_EQ(w.currentGroup(), "02");
    EXPECT_EQ(w.currentDrawing()->_XCLOGICALNAME, "IN-0002");
    EXPECT_EQ(w.get<gui::ComboBox>("CBSEEK").itemCount(), 1);
    gui::test::queueAnswer(gui::IDOK);
    w.PBSEEK();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Suchbegriff nicht gefunden.");
    EXPECT_EQ(w.currentDrawing()->_XCLOGICALNAME, "IN-0002");
}

TEST_F(DwgManWindow, LaunchInTheDatabaseServerEditionAnswersAJob) {
    addRows({{"IN", 1, "01", "", "Keller"}, {"IN", 2, "01", "", "Dach"}});
    DWGXMANDIALOG w(nullptr, true, true);
    EXPECT_EQ(w.statusToSend(), "TERMINATE");
    selectRows(w, {1, 2});
    EXPECT_FALSE(w.get<gui::Button>("PBLAUNCH").isEnabled());
    w.PBLAUNCH();
    EXPECT_TRUE(w.isEnded());
    EXPECT_EQ(w.endCode(), 0);
    EXPECT_EQ(w.statusToSend(), "JOB");
    EXPECT_EQ(w.resultsToSend(), (std::vector<std::string>{(proj_ / "IN-0001").string()}));
    std::string status;
    std::vector<std::string> pars;
    app::OXCDGETPARAMETERS(status, pars);
    EXPECT_EQ(status, "JOB");
    const std::string zv = zvCad();
    EXPECT_NE(zv.find("Keller"), std::string::npos);
    EXPECT_EQ(zv.find("Dach"), std::string::npos);
}

// "> CAD" with workstation locking on, two drawings chosen and the first
// held by a second workstation (a process of its own): the lock manager
// names it and lets the user go on, and the CAD side gets the second.
TEST_F(DwgManWindow, LaunchWithLockingOnGoesOnWithTheDrawingsNotHeldElsewhere) {
    addRows({{"IN", 1, "01", "", "Keller"}, {"IN", 2, "01", "", "Dach"}});
    for (const char* f : {"IN-0001.DWG", "IN-0002.DWG"}) lang_test::writeAll(proj_ / f, "dwg");
    ASSERT_TRUE(profile::writeString((ini / "MVLT.INI").string(), "RLTC", "IsActive", "1"));
    ASSERT_TRUE(profile::writeString((ini / "MVLT.INI").string(), "Login", "StationID", "A"));
    const sfs::path iniB = root / "iniB";
    lang_test::writeAll(iniB / "MVLT.INI", "[Login]\r\nStationID=B\r\n[RLTC]\r\nIsActive=1\r\n");
    profile::clearCache();
    data::OYRLTC::setLockPatience(200);
    data::OYRLTC a(md.string());
    ASSERT_TRUE(a.LINIT());
    data::setProgramRltc(&a);
    testsupport::HoldingChild other(
        results_test::holdDrawingElsewhere(iniB.string(), md.string(), proj_.string(), (proj_ / "IN-0001").string()));
    ASSERT_EQ(other.answer(), 'y');
    bool offered = false;
    gui::test::onDialog("TRANSMANDIALOG", [&](gui::Dialog& d) {
        offered = d.get<gui::Button>("PBOK").isEnabled();
        d.press(offered ? "PBOK" : "PBCANCEL");
    });
    DWGXMANDIALOG w(nullptr, true, true);
    selectRows(w, {1, 2});
    w.PBLAUNCH();
    data::setProgramRltc(nullptr);
    EXPECT_EQ(gui::test::shownDialogs(), std::vector<std::string>{"TRANSMANDIALOG"});
    EXPECT_TRUE(offered) << "the user may go on with the drawings not held";
    EXPECT_TRUE(w.isEnded());
    EXPECT_EQ(w.statusToSend(), "JOB");
    EXPECT_EQ(w.resultsToSend(), (std::vector<std::string>{(proj_ / "IN-0002").string()}));
}

// Each write of the launch fails in turn (the title-block file, the drawing
// names, the answer), as a disk that fills there and as one I/O error:
// nothing is handed to the CAD side, the window stays open with its answer
// as before, the title-block file before stays byte for byte, and the box
// names the file and why.
TEST_F(DwgManWindow, EveryWriteOfTheLaunchFailsInTurnAndNothingIsHandedOver) {
    addRows({{"IN", 1, "01", "", "Keller"}, {"IN", 2, "01", "", "Dach"}});
    const sfs::path temp = setup->CTEMP();
    lang_test::writeAll(temp / "ZV.CAD", "[IN-0009]\r\nTITEL=alt\r\n");
    const std::string oldZv = zvCad(), oldNames = "[ID]\r\nalt=IN-0009\r\n";
    gui::test::setActive(true);
    gui::test::setFailureHandler([](const std::string&) {});
    // The title-block file is judged here: written before the drawing names
    // failed it stays, harmless, as no job tells the CAD side to read it.
    const auto withoutTitleBlock = [](std::map<std::string, std::string>& state) { state.erase("ZV.CAD"); };
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            temp.string(), error, onwards,
            [&] {
                const std::size_t shown = gui::test::shownBoxes().size();
                testsupport::writeAll(proj_ / "PLAN_LIS.CAD", oldNames);
                // A window ends with the launch and closes its list. Not
                // called by the CAD side: its closing writes no second answer.
                DWGXMANDIALOG w(nullptr, false, true);
                selectRows(w, {1, 2});
                const std::string status = w.statusToSend();
                w.PBLAUNCH();
                testsupport::RunAnswer a;
                a.ok = w.statusToSend() == "JOB";
                a.box = testsupport::boxesSince(shown);
                if (a.ok != a.box.empty()) wrong += "the launch answered " + w.statusToSend() + " and said: " + a.box;
                if (!a.ok && (w.statusToSend() != status || !w.resultsToSend().empty()))
                    wrong += "a failed launch answers " + w.statusToSend() + "\n";
                if (a.box.find("ZV.CAD") != std::string::npos && zvCad() != oldZv) wrong += "ZV.CAD " + zvCad();
                if (a.ok && zvCad().find("Keller") == std::string::npos) wrong += "ZV.CAD " + zvCad();
                if (a.ok && lang_test::readAll(proj_ / "PLAN_LIS.CAD") == oldNames)
                    wrong += "handed over with the old drawing names\n";
                if (!a.ok && lang_test::readAll(proj_ / "PLAN_LIS.CAD") != oldNames &&
                    a.box.find("PLAN_LIS.CAD") != std::string::npos)
                    wrong += "PLAN_LIS.CAD changed\n";
                return a;
            },
            withoutTitleBlock);
        testsupport::printFaultLoop("drawing launch", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 9);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        for (const sfs::path& folder : {temp, proj_})
            for (const auto& e : sfs::directory_iterator(folder)) {
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
                EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos) << e.path();
            }
    }
    EXPECT_EQ(wrong, "");
}

TEST_F(DwgManWindow, LaunchOnAutocadHandsEveryDrawingOver) {
    app::setDbServerEdition(false);
    addRows({{"IN", 1, "01"}, {"IN", 2, "01"}, {"IN", 3, "01"}});
    DWGXMANDIALOG w(nullptr, false, false);
    selectRows(w, {1, 2, 3});
    // No AutoCAD to reach: whatever the link reports is answered.
    gui::test::setFailureHandler([](const std::string&) {});
    w.PBLAUNCH();
    EXPECT_EQ(w.endCode(), 0);
    const std::string ipc = (sfs::path(app::OXCDGETTEMP()) / "OXIPC.DAT").string();
    EXPECT_EQ(profile::getString(ipc, "IPC", "STATUS", ""), "CALL_INITIAL");
    EXPECT_EQ(profile::getString(ipc, "PARAMETERS", "PARCOUNT", ""), "6");
    EXPECT_EQ(profile::getString(ipc, "PARAMETERS", "PAR1", ""), "_OXOPEN");
    EXPECT_EQ(profile::getString(ipc, "PARAMETERS", "PAR2", ""), "4");
    const std::string third = (proj_ / "IN-0003").string() + setup->CCADEXTENSION();
    EXPECT_EQ(profile::getString(ipc, "PARAMETERS", "PAR5", ""), third);
    EXPECT_EQ(profile::getString(ipc, "PARAMETERS", "PAR6", ""), third);
}

TEST_F(DwgManWindow, SavingBaseDataRenamesAndRefusesUnsafeNames) {
    addRows({{"IN", 1, "01", "Keller"}, {"1P", 1, "01"}});
    touch("Keller.DWG");
    touch("Keller.TDB");
    DWGXMANDIALOG w(nullptr, false, true);
    selectRows(w, {2});
    ASSERT_EQ(w.currentDrawing()->_XCLOGICALNAME, "IN-0001");
    auto& name = w.basePage()->get<gui::Edit>("SLENAME");
    for (const char* bad : {"a/b", "a\\b", "..", "a=b", "a\nb", " "}) {
        SCOPED_TRACE(bad);
        name.setText(bad);
        gui::test::queueAnswer(gui::IDOK);
        w.basePage()->press("PBSAVE");
        ASSERT_FALSE(gui::test::shownBoxes().empty());
        EXPECT_EQ(gui::test::shownBoxes().back().text, "Ungültiger Dateiname oder Zeichnung z.Z. geöffnet.");
        EXPECT_TRUE(has("Keller.DWG"));
    }
    EXPECT_EQ(rows()[0], "IN-0001@01=Keller");
    w.DISPLAYDWG();
    name.setText("Untergeschoss");
    w.basePage()->get<gui::Edit>("SLEDESCR").setText("  UG  ");
    w.basePage()->get<gui::Edit>("SLEBLATT").setText("2x");
    w.basePage()->press("PBSAVE");
    EXPECT_TRUE(has("Untergeschoss.DWG"));
    EXPECT_TRUE(has("Untergeschoss.TDB"));
    EXPECT_FALSE(has("Keller.DWG"));
    EXPECT_EQ(rows()[0], "IN-0001@01=Untergeschoss");
    EXPECT_EQ(w.currentDrawing()->_XCZVDESCR, "UG");
    EXPECT_EQ(w.currentDrawing()->_XIBLATT, 2);

    // A board drawing: the type box shows nothing and saving keeps type and number.
    selectRows(w, {1});
    ASSERT_EQ(w.currentDrawing()->_XCLOGICALNAME, "1P-0001");
    EXPECT_EQ(w.basePage()->get<gui::ComboBox>("CBTYPE").currentItemNo(), 0);
    w.basePage()->press("PBSAVE");
    EXPECT_EQ(rows()[1], "1P-0001@01=1P-0001");
}

// Each write of a drawing's save fails in turn, as a full disk and as one
// I/O error: the drawing list is as before or as saved, and a box names the
// file and why. The drawing names for the CAD side follow the saved list: a
// save whose names could not be written stands, the box says so and the
// names before stay byte for byte.
TEST_F(DwgManWindow, EveryWriteOfASaveFailsInTurnAndIsSaid) {
    addRows({{"IN", 1, "01", "Keller", "Keller"}});
    DWGXMANDIALOG w(nullptr, false, true);
    selectRows(w, {1});
    const sfs::path names = proj_ / "PLAN_LIS.CAD";
    // Other names than the save writes, so that a file left as it was shows.
    const std::string oldNames = "[ID]\r\nalt=IN-0009\r\n";
    gui::test::setActive(true);
    gui::test::setFailureHandler([](const std::string&) {});
    const auto withoutNames = [](std::map<std::string, std::string>& state) { state.erase("PLAN_LIS.CAD"); };
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            proj_.string(), error, onwards,
            [&] {
                testsupport::writeAll(names, oldNames);
                const std::size_t shown = gui::test::shownBoxes().size();
                w.DISPLAYDWG();
                w.basePage()->get<gui::Edit>("SLEDESCR").setText("Untergeschoss");
                w.basePage()->press("PBSAVE");
                testsupport::RunAnswer a;
                a.box = testsupport::boxesSince(shown);
                a.ok = a.box.empty();
                const std::string now = lang_test::readAll(names);
                if (a.ok && now.find("IN-0001") == std::string::npos) wrong += "saved with the old names: " + now;
                if (!a.ok && now != oldNames) wrong += "the names changed as the save failed: " + now;
                return a;
            },
            withoutNames);
        testsupport::printFaultLoop("drawing save", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 4);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
    EXPECT_EQ(wrong, "");
}

TEST_F(DwgManWindow, RenameGivesEarlierFilesBackWhenOneFails) {
    touch("A.DWG");
    touch("A.TDB");
    touch("B.TDB");  // in the way
    EXPECT_FALSE(RENAMEDWG((proj_ / "A").string(), (proj_ / "B").string()));
    EXPECT_TRUE(has("A.DWG"));
    EXPECT_TRUE(has("A.TDB"));
    EXPECT_FALSE(has("B.DWG"));
}

// A group the user clicks in the tree fills the list with its drawings.
TEST_F(DwgManWindow, ClickingAGroupListsItsDrawings) {
    addRows({{"IN", 1, "01"}, {"IN", 2, "02"}, {"IN", 3, "02"}});
    DWGXMANDIALOG w(nullptr, false, true);
    selectGroup(w, "01");
    ASSERT_EQ(names(list(w)), std::vector<std::string>{"IN-0001"});
    auto& tv = w.get<gui::TreeView>("TVSTRUCT");
    ASSERT_TRUE(tv.selectItem("02"));
    tv.notify(gui::Event::SelectionChanged);
    EXPECT_EQ(w.currentGroup(), "02");
    EXPECT_EQ(names(list(w)), (std::vector<std::string>{"IN-0002", "IN-0003"}));
}

TEST_F(DwgManWindow, PickerPicksOneDrawingByDoubleClick) {
    addRows({{"IN", 1, "01", "", "Keller"}, {"IN", 2, "02", "", "Dach"}, {"IN", 3, "02"}});
    OXDWG first;
    first._XCOZ = "02";
    first._XIRECNO = 3;
    DWGXMANPICKDIALOG pick(nullptr, false, first);
    auto& lv = pick.get<gui::ListView>("LVDWGS");
    EXPECT_EQ(names(lv), (std::vector<std::string>{"IN-0002", "IN-0003"}));
    EXPECT_EQ(lv.currentItemNo(), 2);
    EXPECT_EQ(pick.get<gui::ComboBox>("CBSEEKWHAT").itemCount(), 5);
    // Two rows selected: a double click picks nothing.
    lv.selectItem(1);
    pick.DISPATCHLVS("LVDWGS");
    pick.LISTVIEWMOUSEBUTTONDOUBLECLICK();
    EXPECT_FALSE(pick.isEnded());
    lv.setCurrentItemNo(1);
    pick.DISPATCHLVS("LVDWGS");
    pick.savePng(pngDir() + "/DWGXMANPICKDIALOG.png");
    pick.LISTVIEWMOUSEBUTTONDOUBLECLICK();
    EXPECT_EQ(pick._XSIRC, 0);
    ASSERT_TRUE(pick._XODWG);
    EXPECT_EQ(pick._XODWG->_XCLOGICALNAME, "IN-0002");
}

// The picker's seek box shows the mode's history after every find, also when
// the text found is in it already.
TEST_F(DwgManWindow, PickerSeekBoxShowsTheModesHistoryAfterEachFind) {
    addRows({{"IN", 1, "01", "", "Keller"}, {"IN", 2, "02", "", "Dach"}});
    OXDWG first;
    first._XCOZ = "01";
    first._XIRECNO = 1;
    DWGXMANPICKDIALOG pick(nullptr, false, first);
    auto& box = pick.get<gui::ComboBox>("CBSEEK");
    struct Case {
        int mode;
        const char* typed;
        std::vector<std::string> list;
        std::string shown;
    };
    for (const Case& c : {Case{DWGMAN::KSEEKTITLE, "keller", {"keller"}, "keller"},
                          Case{DWGMAN::KSEEKID, "in-0002", {"in-0002"}, "in-0002"},
                          Case{DWGMAN::KSEEKTITLE, " KELLER ", {"keller"}, "KELLER"}}) {
        SCOPED_TRACE(c.typed);
        pick.get<gui::ComboBox>("CBSEEKWHAT").selectValue(std::to_string(c.mode));
        box.setCaption(c.typed);
        pick.PBSEEK();
        std::vector<std::string> list;
        for (int i = 1; i <= box.itemCount(); ++i) list.push_back(box.itemText(i));
        EXPECT_EQ(list, c.list);
        EXPECT_EQ(box.currentText(), c.shown);
    }
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

TEST_F(DwgManWindow, PreviewReadsTheStoredPicture) {
    EXPECT_EQ(readDrawingPreview((proj_ / "none.DWG").string()), PreviewState::Failed);
    lang_test::writeAll(proj_ / "text.DWG", "not a drawing at all, only text");
    EXPECT_EQ(readDrawingPreview((proj_ / "text.DWG").string()), PreviewState::Failed);
    lang_test::writeAll(proj_ / "plain.DWG", tamo::testsupport::drawingFile());
    EXPECT_EQ(readDrawingPreview((proj_ / "plain.DWG").string()), PreviewState::Empty);
    // A drawing with a PNG in its preview block.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
    }
    const std::string file = tamo::testsupport::drawingFile(
        std::string(png.constData(), static_cast<std::size_t>(png.size())));
    lang_test::writeAll(proj_ / "pic.DWG", file);
    std::vector<unsigned char> out;
    EXPECT_EQ(readDrawingPreview((proj_ / "pic.DWG").string(), &out), PreviewState::Image);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(png.size()));
}

// A bitmap preview is stored without its file header: it gets one in front.
TEST_F(DwgManWindow, PreviewBitmapGetsItsFileHeader) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bmp;
    {
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "BMP");
    }
    const std::string dib(bmp.constData() + 14, static_cast<std::size_t>(bmp.size()) - 14);
    std::string file = tamo::testsupport::drawingFile(dib);
    file[0x40 + 21] = 2;
    lang_test::writeAll(proj_ / "bmp.DWG", file);
    std::vector<unsigned char> out;
    ASSERT_EQ(readDrawingPreview((proj_ / "bmp.DWG").string(), &out), PreviewState::Image);
    ASSERT_EQ(out.size(), dib.size() + 14);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 2), "BM");
    EXPECT_EQ(std::string(out.begin() + 6, out.begin() + 10), std::string(4, '\0'));
    QImage back;
    ASSERT_TRUE(back.loadFromData(out.data(), static_cast<int>(out.size())));
    EXPECT_EQ(back.pixel(0, 0), img.pixel(0, 0));
}

// Preview blocks a foreign or damaged drawing holds: no picture, never a
// read past the file.
TEST_F(DwgManWindow, PreviewOfADamagedBlockIsEmpty) {
    auto put32 = [](std::string& file, std::size_t pos, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) file[pos + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
    };
    // One bitmap entry (type 2) of `size` bytes at the end of the file.
    auto bitmapEntry = [&](std::uint32_t size) {
        std::string file = tamo::testsupport::drawingFile(std::string(size, '\x28'));
        file[0x40 + 21] = 2;
        return file;
    };
    std::string farBlock = tamo::testsupport::drawingFile("x");
    put32(farBlock, 0x0D, 0xFFFFFFF0u);  // the block's place beyond any file
    struct Case {
        const char* what;
        std::string file;
    };
    for (const Case& c :
         {Case{"bitmap of one byte", bitmapEntry(1)}, Case{"bitmap shorter than its header", bitmapEntry(39)},
          Case{"block beyond the file", farBlock}}) {
        SCOPED_TRACE(c.what);
        lang_test::writeAll(proj_ / "bad.DWG", c.file);
        std::vector<unsigned char> out;
        EXPECT_EQ(readDrawingPreview((proj_ / "bad.DWG").string(), &out), PreviewState::Empty);
        EXPECT_TRUE(out.empty());
    }
}

TEST_F(DwgManWindow, MainWindowCommandAndCadServiceOpenTheBasicWindow) {
    installDrawingManager();
    EXPECT_TRUE(cadlink::dialogClassRegistered("DWGXMANDIALOG"));
    bool basic = false, byCad = true;
    gui::test::onDialog("DWGXMANDIALOG", [&](gui::Dialog& d) {
        basic = static_cast<DWGXMANDIALOG&>(d).basicMode();
        byCad = static_cast<DWGXMANDIALOG&>(d).LCALLEDBYCAD();
        d.press("PBCLOSE");
    });
    sfs::remove(app::exchangeFilePath());
    EXPECT_TRUE(shell::runMainWindowCommand("DWGMANEVENT"));
    EXPECT_EQ(gui::test::shownDialogs(), (std::vector<std::string>{"DWGXMANDIALOG"}));
    EXPECT_TRUE(basic);
    // Opened from the main window, it leaves the CAD side's exchange file alone.
    EXPECT_FALSE(byCad);
    EXPECT_FALSE(sfs::exists(app::exchangeFilePath()));
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    app::unregisterLaterDialog("DWGXMANDIALOG");
    cadlink::unregisterDialogClass("DWGXMANDIALOG");
}

}  // namespace

namespace {

class DwgManCheckInOut : public DwgManWindow {
protected:
    void SetUp() override {
        DwgManWindow::SetUp();
        std::string ini = dwg_test::kDwgmanIni;
        const auto pos = ini.find("ENABLECHECKINCHECKOUT\r\nAPPDATA5VAL=0");
        ini.replace(ini.find("APPDATA5VAL=0", pos), 13, "APPDATA5VAL=1");
        for (const char* n : {"DWGMAN.INI", "DWGMAN.INI.R4.3"}) lang_test::writeAll(md / n, ini);
        srv_ = root / "server";
        sfs::create_directories(srv_);
        addRows({{"IN", 1, "01"}, {"IN", 2, "01"}});
        dbf::Table t;
        ASSERT_TRUE(t.open(proj_.string() + "/PLAN_LIS.DBF", dbf::Share::Exclusive));
        for (std::uint32_t r : {1u, 2u}) {
            t.goTo(r);
            EXPECT_TRUE(t.putString("EXTDWG", (srv_ / (r == 1 ? "A.DWG" : "B.DWG")).string()));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        lang_test::writeAll(srv_ / "A.DWG", "server A");
        lang_test::writeAll(srv_ / "B.DWG", "server B");
        lang_test::writeAll(proj_ / "IN-0001.DWG", "local 1");
        lang_test::writeAll(proj_ / "IN-0002.DWG", "local 2");
        // The local drawings are the newer ones.
        const auto later = sfs::last_write_time(srv_ / "A.DWG") + std::chrono::hours(1);
        for (const char* f : {"IN-0001.DWG", "IN-0002.DWG"}) sfs::last_write_time(proj_ / f, later);
    }
    // The CAD program becomes a small script that records its start in the
    // file answered.
    // `cad`: further lines of the settings' [CAD] section.
    sfs::path useFakeCad(const std::string& cad = {}) {
        const sfs::path fakeCad = root / "fakecad.sh";
        sfs::path started = root / "started.txt";
        // The record's path comes beside the script, never inside its text:
        // the folder's name may hold blanks and quotes.
        std::ofstream(fakeCad) << "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n";
        sfs::permissions(fakeCad, sfs::perms::owner_all);
        lang_test::writeAll(ini / "MVLT.INI", "[TYSOFT_DIRECTORY_NET]\r\nPROJECTS=" + (root / "projects").string() +
                                                  "\r\n[CAD]\r\nCADEXE=" + fakeCad.string() + "\r\n" + cad);
        setup->SETUP();
        EXPECT_EQ(setup->CCADCOMMAND(), fakeCad.string());
        return started;
    }
    // The last line of the CAD program's start script.
    // The start script is in the Windows code page; its text here in UTF-8.
    static std::string startScriptText(const sfs::path& file = fs::exchangeFolder() / "OXSTART.SCR") {
        return cp::toUtf8(lang_test::readAll(file), cp::CodePage::CP1252);
    }
    static std::string lastStartCommand() {
        std::string text = startScriptText();
        if (text.ends_with("\r\n")) text.resize(text.size() - 2);
        const auto cut = text.rfind("\r\n");
        return cut == std::string::npos ? text : text.substr(cut + 2);
    }
    sfs::path srv_;
};

// With check-in and check-out on, an imported drawing keeps its source as
// server copy only when the user asks for the link.
TEST_F(DwgManCheckInOut, ImportLinksTheSourceOnlyWhenAsked) {
    const sfs::path outside = root / "outside";
    sfs::create_directories(outside);
    const struct {
        int answer;
        const char* file;
        bool linked;
    } cases[] = {{gui::IDYES, "NEU1.DWG", true}, {gui::IDNO, "NEU2.DWG", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        lang_test::writeAll(outside / c.file, "dwg");
        DWGXMANDIALOG w(nullptr, false, false);
        selectGroup(w, "01");
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::queueFileAnswer({(outside / c.file).string()});
        gui::test::queueAnswer(c.answer);   // "Check-In / Check-Out link erstellen ?"
        gui::test::queueAnswer(gui::IDNO);  // "Index erstellen ?"
        w.PBREG();
        ASSERT_FALSE(gui::test::shownBoxes().empty());
        EXPECT_EQ(gui::test::shownBoxes()[0].text, "Check-In / Check-Out link erstellen ?");
        ASSERT_TRUE(w.currentDrawing());
        EXPECT_EQ(w.currentDrawing()->_XCEXTDWG, c.linked ? (outside / c.file).string() : std::string());
        dbf::Table t;
        ASSERT_TRUE(t.open(proj_.string() + "/PLAN_LIS.DBF", dbf::Share::Shared));
        t.goBottom();
        EXPECT_EQ(t.getMemo("EXTDWG"), c.linked ? (outside / c.file).string() : std::string());
    }
}

TEST_F(DwgManCheckInOut, CheckInReplacesOnlyByACompleteCopy) {
    DWGXMANDIALOG w(nullptr, false, true);
    EXPECT_TRUE(w.get<gui::Button>("PBCHECKIN").isVisible());
    selectRows(w, {1, 2});
    EXPECT_TRUE(w.get<gui::Button>("PBCHECKIN").isEnabled());
    std::vector<std::string> scopes;
    gui::test::onDialog("DWGXMANCHECKINCHECKOUTDIALOG", [&](gui::Dialog& d) {
        auto& lv = d.get<gui::ListView>("LVDATE");
        for (int i = 1; i <= lv.itemCount(); ++i) scopes.push_back(lv.itemRef(i)->text("CICO_SCOPE"));
        EXPECT_TRUE(d.get<gui::Button>("PBOK").isEnabled());
        d.savePng(pngDir() + "/DWGXMANCHECKINCHECKOUTDIALOG.png");
        // The second server copy goes away before it is copied.
        sfs::remove(srv_ / "B.DWG");
        d.press("PBOK");
    });
    gui::test::setFailureHandler([](const std::string&) {});
    w.PBCHECKIN();
    EXPECT_EQ(scopes, (std::vector<std::string>{"Local", "Local"}));
    EXPECT_EQ(lang_test::readAll(proj_ / "IN-0001.DWG"), "server A");
    EXPECT_EQ(lang_test::readAll(proj_ / "IN-0002.DWG"), "local 2");
    EXPECT_FALSE(has("IN-0002.DWG.oxcopy"));
    const std::string script = lang_test::readAll(fs::exchangeFolder() / "oxCheckIn.SCR");
    EXPECT_NE(script.find("_open \"" + (proj_ / "IN-0001").string() + "\"\r\noxJ8CheckIN\r\n_save \r\n"),
              std::string::npos);
    EXPECT_EQ(script.find("IN-0002"), std::string::npos);
    bool reported = false;
    for (const auto& b : gui::test::shownBoxes())
        reported = reported ||
                   b.text == "Diese Zeichnungen konnten nicht kopiert werden:\n" + (srv_ / "B.DWG").string();
    EXPECT_TRUE(reported);
    EXPECT_EQ(w.endCode(), 0);
}

// Check-in with copies that cannot be made (a folder stands where the copy
// beside the drawing goes): the CAD program, a small script recording its
// start, gets a script only for the drawings copied, and nothing at all when
// no copy was made.
TEST_F(DwgManCheckInOut, CheckInStartsTheCadOnlyForCopiesMade) {
    const sfs::path started = useFakeCad();
    const sfs::path script = fs::exchangeFolder() / "oxCheckIn.SCR", startScript = fs::exchangeFolder() / "OXSTART.SCR";
    const std::string a = (srv_ / "A.DWG").string(), b = (srv_ / "B.DWG").string();
    struct Case {
        const char* why;
        std::vector<const char*> blocked;    // drawings whose copy cannot be made
        std::vector<const char*> checkedIn;  // in the script
        std::string message;                 // "": none
    };
    const std::string failed = "Diese Zeichnungen konnten nicht kopiert werden:\n";
    for (const Case& c : {Case{"every copy made", {}, {"IN-0001", "IN-0002"}, ""},
                          Case{"the second copy fails", {"IN-0002"}, {"IN-0001"}, failed + b},
                          Case{"every copy fails", {"IN-0001", "IN-0002"}, {}, failed + a + "\n" + b}}) {
        SCOPED_TRACE(c.why);
        gui::test::reset();
        for (const sfs::path& f : {script, startScript, started}) sfs::remove(f);
        for (const char* n : {"IN-0001", "IN-0002"}) {
            sfs::remove_all(proj_ / (std::string(n) + ".DWG.oxcopy"));
            lang_test::writeAll(proj_ / (std::string(n) + ".DWG"), std::string("local ") + n);
            sfs::last_write_time(proj_ / (std::string(n) + ".DWG"),
                                 sfs::last_write_time(srv_ / "A.DWG") + std::chrono::hours(1));
        }
        for (const char* n : c.blocked) sfs::create_directories(proj_ / (std::string(n) + ".DWG.oxcopy"));
        DWGXMANDIALOG w(nullptr, false, true);
        selectRows(w, {1, 2});
        gui::test::onDialog("DWGXMANCHECKINCHECKOUTDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
        if (!c.message.empty()) gui::test::queueAnswer(gui::IDOK);
        w.PBCHECKIN();
        std::vector<std::string> boxes;
        for (const auto& box : gui::test::shownBoxes()) boxes.push_back(box.text);
        EXPECT_EQ(boxes, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        for (const char* n : {"IN-0001", "IN-0002"}) {
            const bool copied = std::find(c.checkedIn.begin(), c.checkedIn.end(), std::string(n)) != c.checkedIn.end();
            EXPECT_EQ(lang_test::readAll(proj_ / (std::string(n) + ".DWG")),
                      copied ? (std::string(n) == "IN-0001" ? "server A" : "server B") : std::string("local ") + n)
                << n;
        }
        if (c.checkedIn.empty()) {
            EXPECT_FALSE(sfs::exists(script));
            EXPECT_FALSE(sfs::exists(startScript));
            automation::processEventsUntil([&] { return sfs::exists(started); }, 300);
            EXPECT_FALSE(sfs::exists(started));
            EXPECT_FALSE(w.isEnded());
            continue;
        }
        const std::string text = lang_test::readAll(script);
        for (const char* n : {"IN-0001", "IN-0002"}) {
            const bool in = std::find(c.checkedIn.begin(), c.checkedIn.end(), std::string(n)) != c.checkedIn.end();
            EXPECT_EQ(text.find("_open \"" + (proj_ / n).string() + "\"\r\noxJ8CheckIN\r\n") != std::string::npos, in)
                << n;
        }
        EXPECT_EQ(lastStartCommand(), "filedia 0 script \"" + (fs::exchangeFolder() / "oxCheckIn").string() + "\"");
        automation::processEventsUntil([&] { return sfs::exists(started); }, 3000);
        EXPECT_TRUE(sfs::exists(started));
        EXPECT_EQ(w.endCode(), 0);
    }
}

// Check-out starts a CAD program of its own, whatever runs already; its
// start script runs the check-out script and turns the file dialogs back on.
TEST_F(DwgManCheckInOut, CheckOutStartsACadOfItsOwn) {
    const sfs::path started = useFakeCad();
    const std::string base = (fs::exchangeFolder() / "oxCheckOut").string();
    DWGXMANDIALOG w(nullptr, false, true);
    selectRows(w, {1, 2});
    w.PBCHECKOUT();
    EXPECT_EQ(lastStartCommand(), "filedia 0 script \"" + base + "\" filedia 1");
    EXPECT_TRUE(lang_test::readAll(base + ".SCR")
                    .ends_with("_open \"" + (proj_ / "IN-0002").string() +
                               "\"\r\noxJ8CheckOut\r\n_filedia 1\r\n_expert 0\r\n_quit\r\n"));
    automation::processEventsUntil([&] { return lang_test::readAll(started).ends_with("\n"); }, 3000);
    EXPECT_EQ(lang_test::readAll(started), "/b " + (fs::exchangeFolder() / "OXSTART").string() + "\n");
    EXPECT_EQ(w.endCode(), 0);
}

// Each call of the file layer fails in turn during a check-out, as a full
// disk and as one I/O error: no CAD program starts, and the box names the
// file that failed and why.
TEST_F(DwgManCheckInOut, CheckOutOnAFailedWriteStartsNoCadAndSaysWhy) {
    const sfs::path started = useFakeCad();
    // Each CAD program started adds a line to the record, a moment later.
    const auto starts = [&] {
        const std::string text = lang_test::readAll(started);
        return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    };
    long expected = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 100; ++n) {
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                DWGXMANDIALOG w(nullptr, false, true);
                selectRows(w, {1, 2});
                arm();
                w.PBCHECKOUT();
                return w.isEnded() && w.endCode() == 0;
            });
            if (run.ok) ++expected;
            automation::processEventsUntil([&] { return starts() >= expected; }, 3000);
            automation::processEventsUntil([&] { return starts() > expected; }, 200);
            const std::string at = "at call " + std::to_string(n) + ": ";
            if (starts() != expected) wrong += at + "a CAD program started as the check-out failed: " + run.said + "\n";
            expected = starts();
            if (!run.faulted) {
                if (!run.ok) wrong += "no check-out without a fault\n";
                break;
            }
            if (run.ok) continue;
            if (run.said.find(fs::exchangeFolder().string()) == std::string::npos ||
                run.said.find(app::writeFailureReason(error)) == std::string::npos)
                wrong += at + "the box names no file or reason: " + run.said + "\n";
        }
    EXPECT_EQ(wrong, "");
}

// An exchange folder whose name has a blank: the start script names the
// check-out script quoted, so that AutoCAD takes the whole path.
TEST_F(DwgManCheckInOut, CheckOutScriptInAFolderWithABlankIsNamedQuoted) {
    const sfs::path started = useFakeCad();
    const sfs::path temp = sfs::path(::getenv("TEMP")).parent_path() / "Temp Ordner";
    sfs::create_directories(temp);
    const std::string was = ::getenv("TEMP");
    ::setenv("TEMP", temp.c_str(), 1);
    DWGXMANDIALOG w(nullptr, false, true);
    selectRows(w, {1, 2});
    w.PBCHECKOUT();
    const std::string base = (temp / "oxCheckOut").string();
    EXPECT_TRUE(sfs::exists(base + ".SCR"));
    EXPECT_EQ(lastStartCommand(), "filedia 0 script \"" + base + "\" filedia 1");
    ::setenv("TEMP", was.c_str(), 1);
}

// Check-out and "> CAD" start AutoCAD with the same lines: the module load
// of the AutoCAD version (none on AutoCAD LT) before their own command.
TEST_F(DwgManCheckInOut, StartScriptsLoadTheModuleOfTheAutocadVersion) {
    struct Case {
        const char* cad;   // lines of the settings' [CAD] section
        const char* load;  // the first line of the start script, if any
    };
    const Case cases[] = {
        {"", "(load \"ox4r2k\")\r\n"},
        {"Version=15\r\n", "(load \"ox4r2k\")\r\n"},
        {"Version=16\r\n", "(load \"ox4r2k4\")\r\n"},
        {"Version=16\r\nLT=1\r\n", ""},
    };
    const sfs::path startScript = fs::exchangeFolder() / "OXSTART.SCR";
    const std::string checkOut = "filedia 0 script \"" + (fs::exchangeFolder() / "oxCheckOut").string() +
                                 "\" filedia 1\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cad);
        const sfs::path started = useFakeCad(c.cad);
        sfs::remove(started);
        DWGXMANDIALOG out(nullptr, false, true);
        selectRows(out, {1, 2});
        out.PBCHECKOUT();
        EXPECT_EQ(startScriptText(startScript), c.load + checkOut);

        // "> CAD" with AutoCAD as the host.
        app::setDbServerEdition(false);
        DWGXMANDIALOG launch(nullptr, false, false);
        selectRows(launch, {1});
        gui::test::setFailureHandler([](const std::string&) {});
        launch.PBLAUNCH();
        app::setDbServerEdition(true);
        EXPECT_EQ(launch.endCode(), 0);
        EXPECT_EQ(startScriptText(startScript), std::string(c.load) + "oxMDIOpenM\r\n");
        // Both started the CAD program.
        automation::processEventsUntil(
            [&] {
                const std::string lines = lang_test::readAll(started);
                return std::count(lines.begin(), lines.end(), '\n') >= 2;
            },
            3000);
    }
}

// "> CAD" of the index and in/out pages: the CAD program set up is started
// with the start script and the open job names the linked file with its
// extension; the window stays open with its caption. Without a CAD program
// to start and none running, a box says so.
TEST_F(DwgManCheckInOut, LinkedFileIsOpenedByStartingTheCadProgram) {
    const sfs::path started = useFakeCad();
    app::setDbServerEdition(false);
    const std::string linked = (proj_ / "IN-0001.DWG").string();
    {
        DWGXMANDIALOG w(nullptr, false, false);
        const std::string caption = w.caption();
        w.LAUNCHDWG("  " + linked + " ");
        EXPECT_FALSE(w.isEnded());
        EXPECT_EQ(w.caption(), caption);
        std::string status;
        std::vector<std::string> pars;
        app::OXCDGETPARAMETERS(status, pars);
        EXPECT_EQ(status, "CALL_INITIAL");
        EXPECT_EQ(pars, (std::vector<std::string>{"_OXOPEN", "1", linked}));
        EXPECT_EQ(lastStartCommand(), "oxMDIOpenM");
        automation::processEventsUntil([&] { return lang_test::readAll(started).ends_with("\n"); }, 3000);
        EXPECT_EQ(lang_test::readAll(started), "/b " + (fs::exchangeFolder() / "OXSTART").string() + "\n");
        EXPECT_TRUE(gui::test::shownBoxes().empty());
        // An empty link opens nothing.
        sfs::remove(started);
        w.LAUNCHDWG("  ");
        EXPECT_FALSE(sfs::exists(started));
    }
    // No CAD program set up.
    lang_test::writeAll(ini / "MVLT.INI",
                        "[TYSOFT_DIRECTORY_NET]\r\nPROJECTS=" + (root / "projects").string() + "\r\n");
    setup->SETUP();
    gui::test::reset();
    gui::test::queueAnswer(gui::IDOK);
    {
        DWGXMANDIALOG w(nullptr, false, false);
        w.LAUNCHDWG(linked);
        EXPECT_FALSE(w.isEnded());
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes()[0].text, "Das CAD-Programm konnte nicht gestartet werden.");
    }
    app::setDbServerEdition(true);
}

// Before "> CAD" opens drawings, server copies newer than the project's files
// are shown; cancelled there, nothing is opened.
TEST_F(DwgManCheckInOut, LaunchShowsNewerServerCopiesFirst) {
    struct Case {
        const char* why;
        int serverLater;     // hours the server copy is later than the local file
        const char* button;  // pressed in the manager dialog
        std::vector<std::string> shown;
        bool opened;
    };
    const std::string a = (srv_ / "A.DWG").string();
    const Case cases[] = {
        {"the local files are newer", -2, "", {}, true},
        {"a server copy as old as the local file", 0, "", {}, true},
        {"a newer server copy, cancelled", 2, "PBCANCEL", {"Server " + a}, false},
        {"a newer server copy, continued", 2, "PBOK", {"Server " + a}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        gui::test::reset();
        const auto local = sfs::last_write_time(proj_ / "IN-0002.DWG");
        sfs::last_write_time(proj_ / "IN-0001.DWG", local);
        sfs::last_write_time(srv_ / "A.DWG", local + std::chrono::hours(c.serverLater));
        std::vector<std::string> shown;
        if (*c.button)
            gui::test::onDialog("DWGXMANCHECKINCHECKOUTDIALOG", [&](gui::Dialog& d) {
                auto& lv = d.get<gui::ListView>("LVDATE");
                for (int i = 1; i <= lv.itemCount(); ++i)
                    shown.push_back(lv.itemRef(i)->text("CICO_SCOPE") + " " + lv.itemRef(i)->text("CICO_FILE"));
                d.press(c.button);
            });
        // The database-server edition: "> CAD" answers the CAD side a job.
        DWGXMANDIALOG w(nullptr, true, true);
        selectRows(w, {1, 2});
        w.PBLAUNCH();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(gui::test::shownDialogs().size(), c.shown.size());
        EXPECT_EQ(w.isEnded(), c.opened);
        EXPECT_EQ(w.statusToSend(), c.opened ? "JOB" : "TERMINATE");
    }
}

TEST_F(DwgManCheckInOut, FilesInUseLeaveOnlyCancel) {
    DWGXMANDIALOG w(nullptr, false, true);
    selectRows(w, {1, 2});
    sfs::remove(srv_ / "B.DWG");  // a missing copy counts as in use
    gui::test::onDialog("DWGXMANCHECKINCHECKOUTDIALOG", [&](gui::Dialog& d) {
        EXPECT_FALSE(d.get<gui::Button>("PBOK").isEnabled());
        EXPECT_EQ(d.get<gui::ListBox>("LBFILESLOCKED").itemCount(), 1);
        d.press("PBCANCEL");
    });
    w.PBCHECKOUT();
    EXPECT_FALSE(w.isEnded());
    EXPECT_FALSE(sfs::exists(fs::exchangeFolder() / "oxCheckOut.SCR"));
    EXPECT_EQ(lang_test::readAll(proj_ / "IN-0001.DWG"), "local 1");
}

}  // namespace

// Service 787 as the CAD side calls it, through the simulator.
#include "cadlink/tamocadole.h"
#include "platform/automation/window.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

namespace {

class DwgManService : public testsupport::ProgramCadTest<DwgManWindow> {
protected:
    void SetUp() override {
        DwgManWindow::SetUp();
        ASSERT_NO_FATAL_FAILURE(startProgram("dwg", "NET"));
        readSettings(ini, root / "data");
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
        installDrawingManager();
        addRows({{"IN", 1, "01", "", "Keller"}});
    }
    void TearDown() override {
        app::unregisterLaterDialog("DWGXMANDIALOG");
        cadlink::unregisterDialogClass("DWGXMANDIALOG");
        stopProgram();
        DwgManWindow::TearDown();
    }
    // Dispatches 787 and waits until the CAD window got control back.
    std::pair<std::string, std::vector<std::string>> serve() {
        const std::size_t from = sim_->windowRecord().size();
        ole_->IPCDISPATCH(787);
        automation::processEventsUntil(
            [&] {
                const auto& r = sim_->windowRecord();
                return std::find(r.begin() + static_cast<long>(from), r.end(), "Raise") != r.end();
            },
            5000);
        std::pair<std::string, std::vector<std::string>> out;
        app::OXCDGETPARAMETERS(out.first, out.second);
        return out;
    }
};

TEST_F(DwgManService, OpensTheBasicWindowAndAnswersTerminateOrJob) {
    bool basic = false, byCad = false;
    gui::test::onDialog("DWGXMANDIALOG", [&](gui::Dialog& d) {
        auto& w = static_cast<DWGXMANDIALOG&>(d);
        basic = w.basicMode();
        byCad = w.LCALLEDBYCAD();
        d.press("PBCLOSE");
    });
    auto answer = serve();
    EXPECT_TRUE(basic);
    EXPECT_TRUE(byCad);
    EXPECT_EQ(answer.first, "TERMINATE");

    gui::test::onDialog("DWGXMANDIALOG", [&](gui::Dialog& d) {
        auto& w = static_cast<DWGXMANDIALOG&>(d);
        ASSERT_EQ(w.get<gui::ListView>("LVDWGS").currentItemNo(), 1);
        d.press("PBLAUNCH");
    });
    answer = serve();
    EXPECT_EQ(answer.first, "JOB");
    EXPECT_EQ(answer.second, (std::vector<std::string>{(proj_ / "IN-0001").string()}));
}

}  // namespace

namespace {

TEST_F(DwgManWindow, ExplorerAndBatchPlotAreLaterDialogs) {
    addRows({{"IN", 1, "01"}, {"IN", 2, "01"}});
    DWGXMANDIALOG w(nullptr, false, false);
    std::vector<std::string> plotted;
    app::registerLaterDialog("SERIENPLOTDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
        for (const auto& d : w.ADWGS()) plotted.push_back(d->_XCLOGICALNAME);
        return app::DialogOutcome{0, {}};
    });
    int explorer = 0;
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
        ++explorer;
        return app::DialogOutcome{2, {}};
    });
    selectRows(w, {1, 2});
    w.PBPLOT();
    EXPECT_EQ(plotted, (std::vector<std::string>{"IN-0001", "IN-0002"}));
    // A cancelled explorer reads the tree again and keeps the group.
    w.PBSTRUCT();
    EXPECT_EQ(explorer, 1);
    EXPECT_EQ(w.currentGroup(), "01");
    EXPECT_EQ(list(w).itemCount(), 2);
    app::unregisterLaterDialog("SERIENPLOTDIALOG");
    app::unregisterLaterDialog("OSYSTEMDIALOG");
    // Without their subsystem: the notice that the step is not available.
    gui::test::queueAnswer(gui::IDOK);
    w.PBPLOT();
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
}

}  // namespace

namespace {

TEST_F(DwgManWindow, FailedSaveGivesTheFilesTheirNamesBack) {
    addRows({{"IN", 1, "01", "Keller"}});
    touch("Keller.DWG");
    touch("Keller.TDB");
    DWGXMANDIALOG w(nullptr, false, false);
    ASSERT_TRUE(w.currentDrawing());
    w.basePage()->get<gui::Edit>("SLENAME").setText("Untergeschoss");
    // The external index is longer than its field: the row refuses it.
    w.basePage()->get<gui::Edit>("SLEZNREIND").setText("ABCDEFGHIJKLMNOP");
    gui::test::queueAnswer(gui::IDOK);
    w.basePage()->press("PBSAVE");
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("ZVNREIND"), std::string::npos);
    EXPECT_TRUE(has("Keller.DWG"));
    EXPECT_TRUE(has("Keller.TDB"));
    EXPECT_FALSE(has("Untergeschoss.DWG"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@01=Keller"}));
    EXPECT_EQ(w.currentDrawing()->_XCPHYSICALNAME, "Keller");
}

}  // namespace

namespace {

TEST_F(DwgManWindow, SimplePickerPreselectsTheCurrentDrawing) {
    OXDWGS dwgs;
    for (const char* n : {"IN-0001", "IN-0002", "IN-0003"}) {
        auto d = std::make_shared<OXDWG>();
        d->_XCLOGICALNAME = d->_XCPHYSICALNAME = n;
        dwgs.ADDDWG(d);
    }
    OXPICKDWGDIALOG pick(nullptr, false, dwgs, *dwgs.GETDWGBYINDEX(2));
    auto& lb = pick.get<gui::ListBox>("LBDWGS");
    EXPECT_EQ(lb.currentItemNo(), 2);
    pick.savePng(pngDir() + "/OXPICKDWGDIALOG.png");
    lb.setCurrentItemNo(3);
    pick.press("PBOK");
    EXPECT_EQ(pick._XSIRC, 0);
    ASSERT_TRUE(pick._XODWG);
    EXPECT_EQ(pick._XODWG->_XCLOGICALNAME, "IN-0003");
}

}  // namespace

namespace {

TEST_F(DwgManWindow, ColumnClicksSortAndFilterNarrows) {
    addRows({{"IN", 1, "01", "Zeta", "Bad"}, {"IN", 2, "01", "Alpha", "Dach"}, {"SO", 1, "01", "Mitte", "Keller"}});
    DWGXMANDIALOG w(nullptr, false, true);
    auto& lv = list(w);
    EXPECT_EQ(lv.column(lv.columnNo("DWGS_DWGNR")).caption, "*Plan-Nr.");
    w.LISTVIEWCOLUMNCLICK("DWGS_NAME");
    EXPECT_EQ(names(lv, "DWGS_NAME"), (std::vector<std::string>{"Alpha", "Mitte", "Zeta"}));
    EXPECT_EQ(lv.column(lv.columnNo("DWGS_NAME")).caption, "*Zeichnungs-Name");
    EXPECT_EQ(lv.column(lv.columnNo("DWGS_DWGNR")).caption, "Plan-Nr.");
    for (const char* ignored : {"DWGS_BLATT", "DWGS_VON", "DWGS_IMAGE"}) w.LISTVIEWCOLUMNCLICK(ignored);
    EXPECT_EQ(w.SSORTMODE(), "DWGS_NAME");
    EXPECT_EQ(names(lv, "DWGS_NAME"), (std::vector<std::string>{"Alpha", "Mitte", "Zeta"}));

    // The filter lists the matches of the seek text; the text alone changes nothing.
    w.get<gui::ComboBox>("CBSEEKWHAT").selectValue(std::to_string(DWGMAN::KSEEKTITLE));
    w.get<gui::ComboBox>("CBSEEK").setCaption("ach");
    EXPECT_EQ(lv.itemCount(), 3);
    w.get<gui::Button>("CBFILTER").press();
    EXPECT_EQ(names(lv, "DWGS_NAME"), (std::vector<std::string>{"Alpha"}));
    w.get<gui::Button>("CBFILTER").press();
    EXPECT_EQ(lv.itemCount(), 3);
    // The sort column outlives the window.
    w.CLEANUP();
    DWGXMANDIALOG again(nullptr, false, true);
    EXPECT_EQ(again.SSORTMODE(), "DWGS_NAME");
}

// The table check of the program, narrowed to the drawing tables.
class DrawingTablesShell : public cadlink::CadShell {
public:
    bool CADCHECK_DATABASES() override {
        const std::string& dir = app::currentProjectDirectory();
        if (!data::CHECK_PLAN_LIS(dir)) return false;
        data::CHECKDBFSTRUCTURE(dir + "/PLAN_LIS.DBF", data::layouts::planLisWanted());
        return data::CHECKKXOBS(dir + "/DWGMAN.DBF");
    }
    void PNSETLASTLOGIN(const std::string& context, const std::string& directory) override {
        logins.push_back(context + "=" + directory);
    }
    std::vector<std::string> logins;
};

class DgnRegService : public DwgManService {
protected:
    void SetUp() override {
        DwgManService::SetUp();
        installDrawingRegistration();
        cadlink::setCadShell(&shell_);
    }
    DrawingTablesShell shell_;
    void TearDown() override {
        cadlink::setCadShell(nullptr);
        cadlink::unregisterDialogClass("DGNREGDIALOG");
        DwgManService::TearDown();
    }
    std::pair<std::string, std::vector<std::string>> serve786(const std::vector<std::string>& params) {
        EXPECT_TRUE(app::OXCDPUTPARAMETERS("", params));
        const std::size_t from = sim_->windowRecord().size();
        ole_->IPCDISPATCH(786);
        automation::processEventsUntil(
            [&] {
                const auto& r = sim_->windowRecord();
                return std::find(r.begin() + static_cast<long>(from), r.end(), "Raise") != r.end();
            },
            5000);
        std::pair<std::string, std::vector<std::string>> out;
        app::OXCDGETPARAMETERS(out.first, out.second);
        return out;
    }
};

TEST_F(DgnRegService, RefusesUncheckedParametersUnseen) {
    const std::string folder = (root / "projects" / "NEU").string();
    for (const auto& params : std::vector<std::vector<std::string>>{{"PLAN.DGN"},
                                                                    {"../PLAN.DGN", folder},
                                                                    {"sub/PLAN.DGN", folder},
                                                                    {"PLAN.DGN", "projects/NEU"},
                                                                    {"PLAN.DGN", folder + "/../P1"}}) {
        SCOPED_TRACE(params.size() > 1 ? params[0] + " " + params[1] : params[0]);
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::queueAnswer(gui::IDOK);
        const auto answer = serve786(params);
        EXPECT_EQ(answer.first, "CANCEL");
        // No dialog, but a word why.
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes()[0].text,
                  "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.");
    }
    EXPECT_TRUE(gui::test::shownDialogs().empty());
    EXPECT_FALSE(sfs::exists(root / "projects" / "NEU"));
}

TEST_F(DgnRegService, SetsUpANewFolderAndRegistersTheFile) {
    const sfs::path folder = root / "projects" / "NEU";
    std::string message;
    gui::test::onDialog("DGNREGDIALOG", [&](gui::Dialog& d) {
        message = d.get<gui::Edit>("MLEMSG").text();
        d.savePng(pngDir() + "/DGNREGDIALOG.png");
        d.press("PBOK");
    });
    const auto answer = serve786({"PLAN.DGN", folder.string()});
    EXPECT_EQ(answer.first, "CANCEL");
    EXPECT_NE(message.find("PLAN.DGN"), std::string::npos);
    EXPECT_NE(message.find("Projektdatenbank wird eingerichtet."), std::string::npos);
    EXPECT_TRUE(sfs::exists(folder / "PLAN_LIS.DBF"));
    EXPECT_EQ(app::OYDEFAULTS::GETVERSIONSTRING(folder.string()), "4.3");
    dbf::Table t;
    ASSERT_TRUE(t.open((folder / "PLAN_LIS.DBF").string(), dbf::Share::Shared));
    std::vector<std::string> rows;
    for (t.goTop(); !t.eof(); t.skip(1)) rows.push_back(GETLOGICALDWGNAME(t) + "=" + GETPHYSICALDWGNAME(t));
    EXPECT_EQ(rows, (std::vector<std::string>{"IN-0001=PLAN.DGN"}));
    EXPECT_EQ(shell_.logins, (std::vector<std::string>{"CAD=" + folder.string()}));
}

// A file name wider than the list's field: the drawing is not entered, the
// user is told, and the request is not answered as a registration.
TEST_F(DgnRegService, AFileTheListCannotHoldIsRefusedWithABox) {
    const sfs::path folder = root / "projects" / "NEU";
    const std::string file = std::string(120, 'P') + ".DGN";
    bool endedByOk = false;
    gui::test::onDialog("DGNREGDIALOG", [&](gui::Dialog& d) {
        d.press("PBOK");
        endedByOk = d.isEnded();
        if (!endedByOk) d.press("PBCANCEL");
    });
    gui::test::queueAnswer(gui::IDOK);
    const auto answer = serve786({file, folder.string()});
    EXPECT_EQ(answer.first, "CANCEL");
    EXPECT_FALSE(endedByOk);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    const std::string& told = gui::test::shownBoxes()[0].text;
    EXPECT_NE(told.find(file), std::string::npos) << told;
    EXPECT_NE(told.find("FNAME"), std::string::npos) << told;
    dbf::Table t;
    ASSERT_TRUE(t.open((folder / "PLAN_LIS.DBF").string(), dbf::Share::Shared));
    EXPECT_EQ(t.lastRec(), 0u);
}

// Registration in a project whose disk fills up from the Nth call on files
// of the project folder: the drawing is registered whole or not at all, and
// whatever was not written (the list, the drawing names for the CAD side) is
// said in a box naming the file and the full disk.
TEST_F(DgnRegService, AFullProjectDiskIsSaidWithTheFileThatFailed) {
    addRows({{"IN", 1, "01", "", "Keller"}});
    const sfs::path full = proj_ / ".disk-full";
    testsupport::writeAll(proj_ / "PLAN_LIS.CAD", "[ID]\r\nalt=IN-0009\r\n");
    std::string wrong;
    long n = 1;
    for (;; ++n) {
        ASSERT_LT(n, 100) << "the registration never ran through";
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::setFailureHandler([](const std::string&) {});
        testsupport::writeAll(full, "");
        ASSERT_TRUE(fs::armFault("ENOSPC:" + std::to_string(n) + "+@" + full.string()));
        gui::test::onDialog("DGNREGDIALOG", [&](gui::Dialog& d) {
            d.press("PBOK");
            if (!d.isEnded()) d.press("PBCANCEL");
        });
        const auto rowsBefore = rows().size();
        (void)serve786({"NEU" + std::to_string(n) + ".DGN", proj_.string()});
        const long failed = fs::faultsInjected();
        fs::clearFault();
        // Out of the trigger's mode again: no later request looks for it.
        (void)fs::armFault("ENOSPC:1");
        fs::clearFault();
        sfs::remove(full);
        std::string said;
        for (const auto& b : gui::test::shownBoxes()) said += b.text + "\n";
        const bool registered = rows().size() > rowsBefore;
        const bool named = lang_test::readAll(proj_ / "PLAN_LIS.CAD").find("NEU" + std::to_string(n)) !=
                           std::string::npos;
        const std::string at = "at call " + std::to_string(n) + ": ";
        if (failed == 0) {
            if (!registered || !named || !said.empty()) wrong += at + "no fault and not registered: " + said;
            break;
        }
        if (registered && named) continue;  // the fault met what follows
        if (said.find(proj_.string()) == std::string::npos ||
            said.find(app::writeFailureReason(ENOSPC)) == std::string::npos)
            wrong += at + "the box names no file or not the full disk: " + said;
        if (!registered && named) wrong += at + "names of a drawing not registered\n";
    }
    EXPECT_GE(n, 3);
    EXPECT_EQ(wrong, "");
}

// Each call of the file layer fails in turn as a drawing is registered, as a
// full disk and as one I/O error: a drawing the box says was not entered has
// no live row in the list, the box names the file and why, and with room
// again the drawing is entered and found through the list's index.
TEST_F(DgnRegService, ADrawingSaidNotEnteredLeavesNoRow) {
    addRows({{"IN", 1, "01", "", "Keller"}});
    const std::string notEntered = "Die Zeichnung konnte nicht in die Zeichnungsliste eingetragen werden:";
    const std::string mayBeLeft = "Die Zeile der Zeichnung ist womöglich in der Zeichnungsliste geblieben.";
    long saidNotEntered = 0;
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n < 200; ++n) {
            const auto rowsBefore = rows();
            const std::string file = "NEU" + std::to_string(n) + (onwards ? "F" : "E") + ".DGN";
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                bool ended = false;
                gui::test::onDialog("DGNREGDIALOG", [&](gui::Dialog& d) {
                    arm();
                    d.press("PBOK");
                    ended = d.isEnded();
                    if (!ended) d.press("PBCANCEL");
                });
                (void)serve786({file, proj_.string()});
                return ended;
            });
            const auto rowsAfter = rows();
            const std::string at = "at call " + std::to_string(n) + ": ";
            if (run.said.find(notEntered) != std::string::npos) {
                ++saidNotEntered;
                if (rowsAfter != rowsBefore && run.said.find(mayBeLeft) == std::string::npos)
                    wrong += at + "said not entered, but the row stays\n";
                if (run.said.find("PLAN_LIS") == std::string::npos ||
                    run.said.find(app::writeFailureReason(error)) == std::string::npos)
                    wrong += at + "the box names no file or no reason: " + run.said + "\n";
            }
            if (!run.faulted) {
                if (!run.ok) wrong += "not registered without a fault: " + run.said + "\n";
                dbf::Table t;
                EXPECT_TRUE(t.open(proj_.string() + "/PLAN_LIS.DBF", dbf::Share::Shared));
                EXPECT_TRUE(t.openIndex(proj_.string() + "/PLAN_LIS.NTX", true));
                std::size_t indexed = 0;
                bool found = false;
                for (t.goTop(); !t.eof(); t.skip(1)) {
                    ++indexed;
                    found = found || GETPHYSICALDWGNAME(t) == file;
                }
                if (indexed != rowsAfter.size() || !found) wrong += "the index misses a row\n";
                break;
            }
        }
    EXPECT_GT(saidNotEntered, 1);
    EXPECT_EQ(wrong, "");
}

class SetIndexService : public DwgManService {
protected:
    void SetUp() override {
        DwgManService::SetUp();
        addRows({{"IN", 2, "01", "", "Erdgeschoss"}, {"IN", 3, "0102", "", "Obergeschoss", "Z-3"}});
        installSetIndexDialog();
    }
    void TearDown() override {
        cadlink::unregisterDialogClass("DWGXMANSETINDEXDIALOG");
        DwgManService::TearDown();
    }
    std::pair<std::string, std::vector<std::string>> serve746(const std::string& file) {
        EXPECT_TRUE(app::OXCDPUTPARAMETERS("", {file}));
        const std::size_t from = sim_->windowRecord().size();
        ole_->IPCDISPATCH(746);
        automation::processEventsUntil(
            [&] {
                const auto& r = sim_->windowRecord();
                return std::find(r.begin() + static_cast<long>(from), r.end(), "Raise") != r.end();
            },
            5000);
        std::pair<std::string, std::vector<std::string>> out;
        app::OXCDGETPARAMETERS(out.first, out.second);
        return out;
    }
};

TEST_F(SetIndexService, OpensTheNamedDrawingAndRewritesItsTitleBlockFile) {
    // A file that is not in the drawing list: no dialog, a word why and a cancel.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_EQ(serve746("IN-0009.DWG").first, "CANCEL");
    EXPECT_TRUE(gui::test::shownDialogs().empty());
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.");
    lang_test::writeAll(sfs::path(setup->CTEMP()) / "ZV.CAD", "old");
    std::string shown;
    gui::test::onDialog("DWGXMANSETINDEXDIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<DWGXMANSETINDEXDIALOG&>(d);
        ASSERT_TRUE(dlg._XODWG);
        shown = dlg._XODWG->_XCLOGICALNAME + "/" + dlg.basePage()->get<gui::Edit>("SLEDESCR").text();
        d.press("PBCLOSE");
    });
    const auto answer = serve746("IN-0003.DWG");
    EXPECT_EQ(answer.first, "CANCEL");
    EXPECT_TRUE(answer.second.empty());
    EXPECT_EQ(shown, "IN-0003/Obergeschoss");
    const std::string zv = zvCad();
    EXPECT_NE(zv.find("Obergeschoss"), std::string::npos) << zv;
    EXPECT_NE(zv.find("Z-3"), std::string::npos) << zv;
    EXPECT_EQ(zv.find("Erdgeschoss"), std::string::npos) << zv;
    EXPECT_EQ(zv.find("old"), std::string::npos) << zv;
}
// The title-block file written as the dialog closes fails at each of its
// calls in turn, as a full disk and as one I/O error: the box names it and
// why, and no file is left for the CAD side to fill this drawing's title
// block from (neither a cut one nor the one before of another drawing).
TEST_F(SetIndexService, ATitleBlockFileThatCannotBeWrittenIsSaidAndNoneIsLeft) {
    const sfs::path zv = sfs::path(setup->CTEMP()) / "ZV.CAD";
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1;; ++n) {
            lang_test::writeAll(zv, "[IN-0002]\r\nTITEL=Erdgeschoss\r\n");
            const auto run = testsupport::runWithFailedCall(error, onwards, n, [&](const auto& arm) {
                // Only the closing meets the fault.
                gui::test::onDialog("DWGXMANSETINDEXDIALOG", [&](gui::Dialog& d) {
                    arm();
                    d.press("PBCLOSE");
                });
                return serve746("IN-0003.DWG").first == "CANCEL";
            });
            const std::string at = " at call " + std::to_string(n) + ": ";
            const bool written = zvCad().find("Obergeschoss") != std::string::npos;
            if (!run.faulted || written) {
                // The file came through: the fault met only what follows it.
                if (!written) wrong += "no title-block file without a fault\n";
                EXPECT_GE(n, 4) << "the file was written with its first calls failing";
                break;
            }
            if (run.said.find(zv.string()) == std::string::npos ||
                run.said.find(app::writeFailureReason(error)) == std::string::npos)
                wrong += at + "the box names no file or reason: " + run.said + "\n";
            if (sfs::exists(zv)) wrong += at + "a title-block file is left: " + zvCad() + "\n";
            for (const auto& e : sfs::directory_iterator(zv.parent_path()))
                if (e.path().filename().string().find(".new") != std::string::npos) wrong += at + "left beside it\n";
        }
    EXPECT_EQ(wrong, "");
}

}  // namespace

// ---- revision index and in/out history

namespace {

gui::ListView& indexList(DWGXMANDIALOG& w) { return w.indexPage()->get<gui::ListView>("LVINDEX"); }
gui::ListView& inoutList(DWGXMANDIALOG& w) { return w.inoutPage()->get<gui::ListView>("LVINOUT"); }
std::string errLine(gui::Dialog& d) { return d.control("ERRMSG")->caption(); }

}  // namespace

TEST_F(DwgManWindow, IndexEntriesAreCheckedSavedAndMarkedCurrent) {
    addRows({{"IN", 1, "01", "", "Keller"}});
    touch("REV1.dwg");
    touch("REV1.TXT");
    {
        DWGXMANDIALOG w(nullptr, false, false);
        selectRows(w, {1});
        ASSERT_TRUE(w.currentDrawing());
        EXPECT_EQ(indexList(w).itemCount(), 0);
        EXPECT_TRUE(w.indexPage()->get<gui::Button>("PBINDEXNEW").isEnabled());
        EXPECT_FALSE(w.indexPage()->get<gui::Button>("PBINDEXEDIT").isEnabled());
        EXPECT_FALSE(w.indexPage()->get<gui::Button>("PBINDEXCAD").isEnabled());
        w.get<gui::TabControl>("TABINPUT").selectPage("INDEX");
        w.savePng(pngDir() + "/DWGXMANDIALOG-index.png");

        // The first entry: "0"/"Erstellt" with today's dates; the link is checked.
        gui::test::onDialog("DWGXMANINDEXDIALOG", [&](gui::Dialog& d) {
            auto& dlg = static_cast<DWGXMANINDEXDIALOG&>(d);
            EXPECT_EQ(d.get<gui::Edit>("SLEINDEX").text(), "0");
            EXPECT_EQ(d.get<gui::Edit>("SLENOTE").text(), "Erstellt");
            EXPECT_EQ(d.get<gui::DatePicker>("BYDATE").date(),
                      (gui::DateValue{Date::today().year(), Date::today().month(), Date::today().day()}));
            EXPECT_TRUE(d.get<gui::DatePicker>("CHKDATE").canBeEmptied());
            d.get<gui::DatePicker>("CHKDATE").setDate(std::nullopt);
            d.get<gui::Edit>("SLEINDEX").setText("  ");
            d.press("PBOK");
            EXPECT_EQ(errLine(d), "Kein Index angegeben.");
            d.get<gui::Edit>("SLEINDEX").setText("0");
            d.get<gui::Edit>("SLELINK").setText((proj_ / "MISSING.DWG").string());
            d.press("PBOK");
            EXPECT_EQ(errLine(d), "Verknüpfte Datei nicht gefunden.");
            d.get<gui::Edit>("SLELINK").setText((proj_ / "REV1.TXT").string());
            d.press("PBOK");
            EXPECT_EQ(errLine(d), "Ungültiger Dateityp.");
            EXPECT_FALSE(d.isEnded());
            d.savePng(pngDir() + "/DWGXMANINDEXDIALOG.png");
            // Only the letter case differs from the CAD host's extension.
            d.get<gui::Edit>("SLELINK").setText((proj_ / "REV1.dwg").string());
            dlg.PBOK();
        });
        gui::test::queueAnswer(gui::IDYES);  // "Index aktuell setzen ?"
        // The foreign file in the link has no preview; each look says so.
        for (int i = 0; i < 10; ++i) gui::test::queueAnswer(gui::IDOK);
        w.PBINDEXNEW();
        ASSERT_GE(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes()[0].text, "Index aktuell setzen ?");
        ASSERT_EQ(w.currentDrawing()->_XAINDEX.size(), 1u);
        const auto& first = *w.currentDrawing()->_XAINDEX[0];
        EXPECT_EQ(first._XCINDEX, "0");
        EXPECT_TRUE(first._XLCURRENT);
        EXPECT_TRUE(first._XDCHKDATE.isEmpty());
        EXPECT_EQ(first._XCLINK, (proj_ / "REV1.dwg").string());

        // Edited again: the empty check date shows empty and stays empty through OK;
        // the link browsed for opens beside the linked file and takes the file chosen.
        touch("REV2.DWG");
        gui::test::onDialog("DWGXMANINDEXDIALOG", [&](gui::Dialog& d) {
            EXPECT_TRUE(d.get<gui::DatePicker>("CHKDATE").isEmpty());
            EXPECT_FALSE(d.get<gui::DatePicker>("DRAWNDATE").isEmpty());
            gui::test::queueFileAnswer({(proj_ / "REV2.DWG").string()});
            d.press("PBBROWSE");
            EXPECT_EQ(gui::test::fileRequests().size(), 1u);
            if (!gui::test::fileRequests().empty()) {
                EXPECT_EQ(gui::test::fileRequests().back().initialDir, proj_.string());
                EXPECT_EQ(gui::test::fileRequests().back().fileName, "REV1.dwg");
            }
            EXPECT_EQ(d.get<gui::Edit>("SLELINK").text(), (proj_ / "REV2.DWG").string());
            d.press("PBOK");
        });
        for (int i = 0; i < 10; ++i) gui::test::queueAnswer(gui::IDOK);
        indexList(w).setCurrentItemNo(1);
        w.PBINDEXEDIT();
        ASSERT_EQ(w.currentDrawing()->_XAINDEX.size(), 1u);
        EXPECT_TRUE(w.currentDrawing()->_XAINDEX[0]->_XDCHKDATE.isEmpty());
        EXPECT_EQ(w.currentDrawing()->_XAINDEX[0]->_XDDRAWNDATE, Date::today());
        EXPECT_EQ(w.currentDrawing()->_XAINDEX[0]->_XCLINK, (proj_ / "REV2.DWG").string());
    }
    gui::test::reset();
    for (int i = 0; i < 10; ++i) gui::test::queueAnswer(gui::IDOK);
    // Read back: a second entry copies the first but not its note "Erstellt".
    DWGXMANDIALOG w(nullptr, false, false);
    selectRows(w, {1});
    ASSERT_EQ(indexList(w).itemCount(), 1);
    EXPECT_TRUE(w.currentDrawing()->_XAINDEX[0]->_XDCHKDATE.isEmpty());
    EXPECT_EQ(w.currentDrawing()->_XAINDEX[0]->_XCNOTE, "Erstellt");
    while (gui::test::pendingAnswers() > 0) gui::test::reset();
    gui::test::onDialog("DWGXMANINDEXDIALOG", [&](gui::Dialog& d) {
        EXPECT_EQ(d.get<gui::Edit>("SLEINDEX").text(), "0");
        EXPECT_EQ(d.get<gui::Edit>("SLENOTE").text(), "");
        d.get<gui::Edit>("SLEINDEX").setText("A");
        d.get<gui::Edit>("SLELINK").setText("");
        d.press("PBOK");
    });
    gui::test::queueAnswer(gui::IDNO);
    for (int i = 0; i < 10; ++i) gui::test::queueAnswer(gui::IDOK);
    w.PBINDEXNEW();
    ASSERT_EQ(w.currentDrawing()->_XAINDEX.size(), 2u);
    // Answered No: the copy of the current entry is not current, the first stays it.
    for (const auto& e : w.currentDrawing()->_XAINDEX) EXPECT_EQ(e->_XLCURRENT, e->_XCINDEX == "0") << e->_XCINDEX;
    // Delete the current entry: the newest shows as current after the re-read.
    indexList(w).setCurrentItemNo(1);
    w.MODEINDEXCONTROLS();
    ASSERT_EQ(indexList(w).itemRef(1)->text("INDEX_INDEX"), "0");
    gui::test::reset();
    gui::test::queueAnswer(gui::IDYES);
    w.PBINDEXDEL();
    ASSERT_EQ(w.currentDrawing()->_XAINDEX.size(), 1u);
    EXPECT_EQ(w.currentDrawing()->_XAINDEX[0]->_XCINDEX, "A");
    EXPECT_TRUE(w.currentDrawing()->_XAINDEX[0]->_XLCURRENT);
    // A dialog closed without OK changes nothing.
    gui::test::onDialog("DWGXMANINDEXDIALOG", [&](gui::Dialog& d) {
        d.get<gui::Edit>("SLEINDEX").setText("B");
        d.press("PBCANCEL");
    });
    w.PBINDEXEDIT();
    EXPECT_EQ(w.currentDrawing()->_XAINDEX[0]->_XCINDEX, "A");
}

TEST_F(DwgManWindow, InOutEntryFromAnIndexEntryStoresItsPartner) {
    addRows({{"IN", 1, "01", "", "Keller"}});
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(proj_.string() + "/DWGMAN.DBF", dbf::Share::Exclusive));
        EXPECT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("OZ", "00201"));
        EXPECT_TRUE(t.putString("DESCR", "Architekt"));
        EXPECT_TRUE(t.commit());
    }
    DWGXMANDIALOG w(nullptr, false, false);
    selectRows(w, {1});
    auto idx = std::make_shared<OXDWGINDEX>();
    idx->_XCINDEX = "B";
    idx->_XCSTATUS = "Frei";
    idx->_XCBY = "MK";
    idx->_XDBYDATE = Date::fromYmd(2020, 1, 2);
    w.currentDrawing()->ADDINDEX(idx);
    w.currentDrawing()->INDEX2LV(indexList(w), 0);
    w.MODEINDEXCONTROLS();
    ASSERT_TRUE(w.indexPage()->get<gui::Button>("PBINDEXIN").isEnabled());

    // Cancel first: nothing changes, the page stays.
    gui::test::onDialog("DWGXMANINOUTDIALOG", [&](gui::Dialog& d) { d.press("PBCANCEL"); });
    w.get<gui::TabControl>("TABINPUT").selectPage("INDEX");
    w.PBINDEXIN();
    EXPECT_TRUE(w.currentDrawing()->_XAINOUT.empty());
    EXPECT_EQ(w.get<gui::TabControl>("TABINPUT").currentPage(), "INDEX");

    gui::test::onDialog("DWGXMANINOUTDIALOG", [&](gui::Dialog& d) {
        EXPECT_EQ(d.get<gui::Edit>("SLEINDEX").text(), "B");
        EXPECT_EQ(d.get<gui::Edit>("SLESTATUS").text(), "Frei");
        EXPECT_EQ(d.get<gui::Edit>("SLEBY").text(), "MK");
        EXPECT_EQ(d.get<gui::DatePicker>("BYDATE").date(),
                  (gui::DateValue{Date::today().year(), Date::today().month(), Date::today().day()}));
        EXPECT_EQ(d.get<gui::ComboBox>("CBINOUT").caption(), "Eingang");
        auto& tv = d.get<gui::TreeView>("TVPARTNER");
        EXPECT_EQ(tv.text(tv.selectedItem()), "<ohne>");
        d.savePng(pngDir() + "/DWGXMANINOUTDIALOG.png");
        // A link to a file gone: browsing and cancelling says so at once,
        // a file chosen then clears the line.
        d.get<gui::Edit>("SLELINK").setText((proj_ / "GONE.DWG").string());
        gui::test::queueFileAnswer({});
        d.press("PBBROWSE");
        EXPECT_EQ(errLine(d), "Verknüpfte Datei nicht gefunden.");
        touch("INOUT.DWG");
        gui::test::queueFileAnswer({(proj_ / "INOUT.DWG").string()});
        d.press("PBBROWSE");
        EXPECT_EQ(errLine(d), "");
        d.get<gui::Edit>("SLELINK").setText("");
        d.press("PBOK");
    });
    w.PBINDEXIN();
    EXPECT_EQ(w.get<gui::TabControl>("TABINPUT").currentPage(), "INOUT");
    ASSERT_EQ(inoutList(w).itemCount(), 1);
    const auto& io = *w.currentDrawing()->_XAINOUT.at(0);
    EXPECT_EQ(io._XCINDEX, "B");
    EXPECT_FALSE(io._XLOUT);
    EXPECT_EQ(io._XCWHO, "0");
    EXPECT_EQ(inoutList(w).itemRef(1)->text("INOUT_WHO"), "<ohne>");
    w.savePng(pngDir() + "/DWGXMANDIALOG-inout.png");

    // A partner chosen in the tree is stored by its key. The entry's dialog
    // belongs to the manager's window, not to the CAD side.
    gui::test::onDialog("DWGXMANINOUTDIALOG", [&](gui::Dialog& d) {
        EXPECT_FALSE(dynamic_cast<app::_OXBASEDIALOG&>(d).LCALLEDBYCAD());
        auto& tv = d.get<gui::TreeView>("TVPARTNER");
        std::string architect;
        for (const auto& n : tv.visibleItems())
            if (tv.text(n).find("Architekt") != std::string::npos) architect = n;
        ASSERT_FALSE(architect.empty());
        tv.selectItem(architect);
        d.press("PBOK");
    });
    w.PBINOUTEDIT();
    EXPECT_EQ(w.currentDrawing()->_XAINOUT.at(0)->_XCWHO, "01");
    EXPECT_NE(inoutList(w).itemRef(1)->text("INOUT_WHO").find("Architekt"), std::string::npos);

    // Deleted after the question: the entry leaves the drawing and its list,
    // also when the drawing's save then refuses the name typed meanwhile.
    w.basePage()->get<gui::Edit>("SLENAME").setText("a:b");
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDOK);
    w.PBINOUTDEL();
    EXPECT_TRUE(w.currentDrawing()->_XAINOUT.empty());
    EXPECT_EQ(inoutList(w).itemCount(), 0);
    ASSERT_FALSE(gui::test::shownBoxes().empty());
    EXPECT_EQ(gui::test::shownBoxes().back().text, "Ungültiger Dateiname oder Zeichnung z.Z. geöffnet.");
}

TEST_F(DwgManWindow, ImportRefusesOtherTypesAndCopiesUnderAFreeName) {
    addRows({{"IN", 1, "01", "PLAN"}});
    touch("PLAN.DWG");
    const sfs::path outside = root / "outside";
    sfs::create_directories(outside);
    lang_test::writeAll(outside / "PLAN.DWG", "dwg");
    lang_test::writeAll(outside / "PLAN.XYZ", "x");
    DWGXMANDIALOG w(nullptr, false, false);
    selectGroup(w, "01");

    gui::test::queueFileAnswer({(outside / "PLAN.XYZ").string()});
    gui::test::queueAnswer(gui::IDOK);
    w.PBREG();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Falscher Dateityp: *.XYZ");
    EXPECT_EQ(rows().size(), 1u);

    // The name is taken in the project: the copy gets a copy name; no index wanted.
    gui::test::queueFileAnswer({(outside / "PLAN.DWG").string()});
    gui::test::queueAnswer(gui::IDNO);  // "Index erstellen ?"
    w.PBREG();
    const auto all = rows();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], "IN-0002@01=Kopie (1) von PLAN");
    EXPECT_TRUE(has("Kopie (1) von PLAN.DWG"));
    ASSERT_TRUE(w.currentDrawing());
    EXPECT_EQ(w.currentDrawing()->_XCLOGICALNAME, "IN-0002");
}

// ---- the set-index dialog of a generated drawing

TEST_F(DwgManWindow, SetIndexDialogEditsThePassedRecordWithoutFirstEntryDefaults) {
    addRows({{"IN", 1, "01", "", "Keller"}});
    OXDWGPTR rec;
    {
        DWGXMANDIALOG w(nullptr, false, false);
        selectRows(w, {1});
        ASSERT_TRUE(w.currentDrawing());
        rec = std::make_shared<OXDWG>(*w.currentDrawing());
    }
    {
        DWGXMANSETINDEXDIALOG dlg(nullptr, false, rec);
        ASSERT_EQ(dlg._XODWG.get(), rec.get());
        app::_OXBASEDIALOG& base = *dlg.basePage();
        EXPECT_FALSE(base.get<gui::Edit>("SLENAME").isEnabled());
        EXPECT_TRUE(base.get<gui::Edit>("SLEZNRE").isEnabled());
        dlg.savePng(pngDir() + "/DWGXMANSETINDEXDIALOG.png");

        // A first entry starts empty here.
        gui::test::onDialog("DWGXMANINDEXDIALOG", [&](gui::Dialog& d) {
            EXPECT_EQ(d.get<gui::Edit>("SLEINDEX").text(), "");
            EXPECT_EQ(d.get<gui::Edit>("SLENOTE").text(), "");
            d.get<gui::Edit>("SLEINDEX").setText("A");
            d.press("PBOK");
        });
        gui::test::queueAnswer(gui::IDYES);  // "Index aktuell setzen ?"
        base.get<gui::Edit>("SLEDESCR").setText("  Keller neu ");
        dlg.history()->PBINDEXNEW();
        ASSERT_EQ(rec->_XAINDEX.size(), 1u);
        EXPECT_EQ(rec->_XAINDEX[0]->_XCINDEX, "A");
        EXPECT_EQ(rec->_XCZVDESCR, "Keller neu");
        // One entry selected: the buttons come on, "> CAD" never does.
        EXPECT_TRUE(dlg.history()->indexPage()->get<gui::Button>("PBINDEXEDIT").isEnabled());
        EXPECT_FALSE(dlg.history()->indexPage()->get<gui::Button>("PBINDEXCAD").isEnabled());

        // A base link disables the external number; releasing keeps its values.
        rec->_XCZVLINK = "SO-0001";
        rec->_XCZVNRE = "X-1";
        dlg.DISPLAYDWG();
        EXPECT_FALSE(base.get<gui::Edit>("SLEZNRE").isEnabled());
        dlg.PBBASELINKDEL();
        EXPECT_TRUE(base.get<gui::Edit>("SLEZNRE").isEnabled());
        EXPECT_EQ(base.get<gui::Edit>("SLEZNRE").text(), "X-1");
    }
    gui::test::reset();
    for (int i = 0; i < 10; ++i) gui::test::queueAnswer(gui::IDOK);
    DWGXMANDIALOG w(nullptr, false, false);
    selectRows(w, {1});
    ASSERT_TRUE(w.currentDrawing());
    ASSERT_EQ(w.currentDrawing()->_XAINDEX.size(), 1u);
    EXPECT_EQ(w.currentDrawing()->_XAINDEX[0]->_XCINDEX, "A");
    EXPECT_TRUE(w.currentDrawing()->_XAINDEX[0]->_XLCURRENT);
    EXPECT_EQ(w.currentDrawing()->_XCZVDESCR, "Keller neu");
}

// A link planted under the script's name in an exchange folder that others
// can write (here leading to a file outside it) is not followed: the script
// replaces the link, the file it led to stays as it was.
TEST_F(DwgManCheckInOut, ALinkPlantedUnderTheScriptsNameIsNotFollowed) {
    const sfs::path victim = root / "victim.txt", script = fs::exchangeFolder() / "oxCheckIn.SCR";
    lang_test::writeAll(victim, "not yours");
    sfs::remove(script);
    sfs::create_symlink(victim, script);
    DWGXMANDIALOG w(nullptr, false, true);
    selectRows(w, {1});
    gui::test::onDialog("DWGXMANCHECKINCHECKOUTDIALOG", [&](gui::Dialog& d) { d.press("PBOK"); });
    gui::test::setFailureHandler([](const std::string&) {});
    w.PBCHECKIN();
    EXPECT_EQ(lang_test::readAll(victim), "not yours");
    // The link leads out of the folder: the script is refused, with a message naming it.
    bool named = false;
    for (const auto& b : gui::test::shownBoxes()) named = named || b.text.find(script.string()) != std::string::npos;
    EXPECT_TRUE(named);
    sfs::remove(script);
}

// Deleting an index entry in the set-index dialog selects the entry above it,
// the first one when the first was deleted; the record keeps the others.
TEST_F(DwgManWindow, SetIndexDialogSelectsTheEntryAboveADeletedOne) {
    addRows({{"IN", 1, "01", "", "Keller"}});
    OXDWGPTR base;
    {
        DWGXMANDIALOG w(nullptr, false, false);
        selectRows(w, {1});
        ASSERT_TRUE(w.currentDrawing());
        base = std::make_shared<OXDWG>(*w.currentDrawing());
    }
    struct Case {
        int deleted;
        int selected;
        std::string selectedIndex, left;
    };
    for (const Case& c : {Case{3, 2, "B", "A,B"}, Case{2, 1, "A", "A,C"}, Case{1, 1, "B", "B,C"}}) {
        SCOPED_TRACE(c.deleted);
        auto rec = std::make_shared<OXDWG>(*base);
        rec->_XAINDEX.clear();
        int day = 1;
        for (const char* ix : {"A", "B", "C"}) {
            auto e = std::make_shared<OXDWGINDEX>();
            e->_XCINDEX = ix;
            e->_XDBYDATE = Date::fromYmd(2024, 3, day++);
            rec->ADDINDEX(e);
        }
        rec->SORTINDEX();
        DWGXMANSETINDEXDIALOG dlg(nullptr, false, rec);
        auto& lv = dlg.history()->indexPage()->get<gui::ListView>("LVINDEX");
        ASSERT_EQ(lv.itemCount(), 3);
        lv.setCurrentItemNo(c.deleted);
        gui::test::reset();
        gui::test::queueAnswer(gui::IDYES);
        for (int i = 0; i < 10; ++i) gui::test::queueAnswer(gui::IDOK);
        dlg.history()->PBINDEXDEL();
        std::string left;
        for (const auto& e : rec->_XAINDEX) left += (left.empty() ? "" : ",") + e->_XCINDEX;
        EXPECT_EQ(left, c.left);
        ASSERT_EQ(lv.itemCount(), 2);
        EXPECT_EQ(lv.selectedItems(), std::vector<int>{c.selected});
        EXPECT_EQ(lv.itemRef(c.selected)->text("INDEX_INDEX"), c.selectedIndex);
        EXPECT_TRUE(dlg.history()->indexPage()->get<gui::Button>("PBINDEXEDIT").isEnabled());
    }
    // The last entry deleted: nothing left to select, and nothing to edit,
    // delete or take out.
    auto rec = std::make_shared<OXDWG>(*base);
    rec->_XAINDEX.clear();
    auto only = std::make_shared<OXDWGINDEX>();
    only->_XCINDEX = "A";
    only->_XDBYDATE = Date::fromYmd(2024, 3, 1);
    rec->ADDINDEX(only);
    DWGXMANSETINDEXDIALOG dlg(nullptr, false, rec);
    auto& lv = dlg.history()->indexPage()->get<gui::ListView>("LVINDEX");
    ASSERT_EQ(lv.itemCount(), 1);
    lv.setCurrentItemNo(1);
    gui::test::reset();
    gui::test::queueAnswer(gui::IDYES);
    for (int i = 0; i < 10; ++i) gui::test::queueAnswer(gui::IDOK);
    dlg.history()->PBINDEXDEL();
    EXPECT_TRUE(rec->_XAINDEX.empty());
    EXPECT_EQ(lv.itemCount(), 0);
    for (const char* b : {"PBINDEXEDIT", "PBINDEXDEL", "PBINDEXOUT", "PBINDEXCURRENT"})
        EXPECT_FALSE(dlg.history()->indexPage()->get<gui::Button>(b).isEnabled()) << b;
    EXPECT_TRUE(dlg.history()->indexPage()->get<gui::Button>("PBINDEXNEW").isEnabled());
}
