// The drawing export the CAD side opens with service 504: the layer list
// file, the mapping list and its buttons, the file choice and the job file
// with the answer.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "data/tablechecks.h"
#include "drawings/dwgexport.h"
#include "drawings/dwgexportcfg.h"
#include "drawings/mvltexport.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

namespace dwgexport_test {

using namespace tamo;
using drawings::DwgLayerMapping;
using drawings::EXPORTDWGDIALOG;
namespace gt = tamo::gui::test;
namespace sfs = std::filesystem;

// Runs the export dialog against a folder of its own that holds the exchange files (temp), the
// master data (data/METADATA) and the project (proj). Nested dialogs are answered by handlers that
// have to be registered before the button that opens them is pressed.
class DwgExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gt::reset();
        gt::setActive(true);
        folder_.emplace("dwgexp");
        dir_ = folder_->path();
        for (const char* d : {"temp", "data/METADATA", "proj"}) sfs::create_directories(dir_ / d);
        ::setenv("TEMP", (dir_ / "temp").c_str(), 1);
        // Read before the setup object exists, since building that object changes the setting;
        // TearDown restores this value.
        oldIni_ = app::iniDirectory();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        // Stops the test here if the settings still resolve to a folder outside this run, before
        // anything is written to them.
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        EXPECT_TRUE(profile::writeString(app::OYSETUP::startupFile(), setup_->directorySection(), "DATA",
                                         (dir_ / "data").string()));
        // Comes after the DATA entry is written, so that the master data is looked up in this
        // run's folder and not elsewhere.
        setup_->SETUP();
        app::setAppObject(setup_.get());
        oldProject_ = app::currentProjectDirectory();
        app::setCurrentProjectDirectory((dir_ / "proj").string());
    }
    void TearDown() override {
        app::setCurrentProjectDirectory(oldProject_);
        // The program keeps a plain pointer to the setup object, so it is cleared before the
        // object is destroyed.
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        gt::reset();
        folder_.reset();
    }

    std::string temp(const std::string& name) const { return (dir_ / "temp" / name).string(); }
    void writeLayers(const std::string& text) const { std::ofstream(temp("OXLAYER.DAT"), std::ios::binary) << text; }
    void call(const std::vector<std::string>& params) const {
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(app::kStatusCallInitial, params));
    }

    // The dialog as service 504 opens it, over the layers A, B, C, D.
    std::unique_ptr<EXPORTDWGDIALOG> open(const std::string& layers = "A\r\nB\r\nC\r\nD\r\n") {
        // The layer file and the call parameters are in place before the constructor runs; the
        // dialog takes its layers and its base name "A01" from them.
        writeLayers(layers);
        call({"A01"});
        return std::make_unique<EXPORTDWGDIALOG>(nullptr, true);
    }

    // Picks these layers in the pick dialog (offered names recorded).
    void pick(EXPORTDWGDIALOG& dlg, const std::vector<std::string>& names) {
        // Registered anew on each pick with its own copy of the names. offered_ is cleared inside,
        // so it holds what the latest pick dialog offered and nothing from the one before.
        gt::onDialog("EXPORTDWGGETLAYERDIALOG", [this, names](gui::Dialog& d) {
            auto& lb = d.get<gui::ListBox>("LBOTHERLAYERS");
            offered_.clear();
            for (int i = 1; i <= lb.itemCount(); ++i) offered_.push_back(lb.itemText(i));
            for (const auto& n : names) lb.selectItem(lb.findText(n));
            // Raised by hand after the selections made in code, so that the dialog reacts as it
            // would to a user's click before OK is pressed.
            lb.notify(gui::Event::SelectionChanged);
            d.press("PBOK");
        });
        dlg.PBADD();
    }

    static app::OXLV& lv(EXPORTDWGDIALOG& dlg) { return dlg.get<app::OXLV>("LVLAYERS"); }
    // A click on a row (0: none), as the user's selection reaches the dialog.
    static void selectRow(EXPORTDWGDIALOG& dlg, int row) {
        if (row > 0)
            lv(dlg).setCurrentItemNo(row);
        else
            lv(dlg).deselectAll();
        lv(dlg).notify(gui::Event::SelectionChanged);
    }
    static bool enabled(EXPORTDWGDIALOG& dlg, const char* name) { return dlg.control(name)->isEnabled(); }
    // "-" stands for no selected row, which keeps that case apart from a row whose text is empty.
    static std::string selectedSource(EXPORTDWGDIALOG& dlg) {
        const int row = lv(dlg).currentItemNo();
        return row > 0 ? lv(dlg).text(row, "SOURCE_LAYER") : std::string("-");
    }
    void choose(EXPORTDWGDIALOG& dlg, const std::string& file) {
        // The answer has to be queued before the button is pressed, because PBBROWSE asks for the
        // file at once.
        gt::queueFileAnswer({file});
        dlg.PBBROWSE();
    }

    std::optional<tamo::testsupport::TempFolder> folder_;
    sfs::path dir_;
    std::string oldIni_, oldProject_;
    std::unique_ptr<app::OYSETUP> setup_;
    std::vector<std::string> offered_;
};

TEST_F(DwgExportTest, LayerListFileIsWrappedSortedAndTrimmed) {
    // 100 characters against a width of 80: the line comes back as two layers, the 80 a's and the
    // 20 b's, and the rest is not cut off.
    const std::string longName = std::string(80, 'a') + std::string(20, 'b');
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> layers;
    } cases[] = {
        {"long name", longName + "\r\n", {std::string(80, 'a'), std::string(20, 'b')}},
        {"sorted and trimmed", "Wand\r\nDecke \r\nBoden\r\n", {"Boden", "Decke", "Wand"}},
        // Sorted before the trim: a leading blank sorts first.
        {"blank first", "B\r\n  Z\r\n", {"Z", "B"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        writeLayers(c.text);
        EXPECT_EQ(drawings::readDwgLayerList(temp("OXLAYER.DAT")), c.layers) << c.what;
    }
    // A missing file counts as a drawing without layers, with the same result as the empty file
    // above.
    EXPECT_TRUE(drawings::readDwgLayerList(temp("NONE.DAT")).empty());
}

TEST_F(DwgExportTest, JobFileFollowsTheRenameAndModifyRule) {
    // The replacement text makes a missing fixture fail the comparison; an empty string could pass
    // for an empty job.
    auto golden = [](const std::string& name) {
        return fs::readFile(std::string(TAMO_SOURCE_DIR) + "/drawings/tests/fixtures/" + name).value_or("<missing>");
    };
    // The mappings cover two sources sharing one new target (B and D to C), a target that is
    // itself a source (E to A), two names exchanged, nothing changed, and a target that differs
    // from a source in case alone.
    struct Case {
        const char* file;
        std::vector<DwgLayerMapping> mappings;
    } cases[] = {
        {"oxlayer_mixed.cad", {{"A", "A"}, {"B", "C"}, {"D", "C"}, {"E", "A"}}},
        {"oxlayer_swap.cad", {{"A", "B"}, {"B", "A"}}},
        {"oxlayer_kept.cad", {{"A", "A"}, {"B", "B"}}},
        {"oxlayer_case.cad", {{"A", "A"}, {"b", "a"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(drawings::dwgExportJobText(c.mappings), golden(c.file)) << c.file;
}

TEST_F(DwgExportTest, MissingLayerFileOffersNothingAndAllMappedLikewise) {
    // Two ways to have nothing left: the first round has an empty layer file, the second has both
    // layers of the drawing mapped already.
    for (const char* layers : {"", "A\r\nB\r\n"}) {
        auto dlg = open(layers);
        const bool none = std::string(layers).empty();
        if (!none) pick(*dlg, {"A", "B"});
        // Counts the calls of the handler. Without it the checks inside would pass unnoticed if
        // the pick dialog did not open.
        int shown = 0;
        gt::onDialog("EXPORTDWGGETLAYERDIALOG", [&](gui::Dialog& d) {
            ++shown;
            EXPECT_EQ(d.get<gui::ListBox>("LBOTHERLAYERS").itemCount(), 0);
            EXPECT_FALSE(d.control("PBOK")->isEnabled());
            d.press("PBCANCEL");
        });
        dlg->PBADD();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(dlg->EXPORTLAYERS().size(), none ? 0u : 2u);
    }
}

TEST_F(DwgExportTest, PickOffersUnmappedLayersAndAddingKeepsTheSelection) {
    auto dlg = open();
    pick(*dlg, {"B", "D"});
    EXPECT_EQ(offered_, (std::vector<std::string>{"A", "B", "C", "D"}));
    // Row 2 is D. Adding A in front moves D to row 3, so the dialog has to restore the selection
    // by source layer and not by row number.
    selectRow(*dlg, 2);
    ASSERT_EQ(selectedSource(*dlg), "D");
    pick(*dlg, {"A"});
    EXPECT_EQ(offered_, (std::vector<std::string>{"A", "C"}));
    // New mappings start with the target equal to the source and are filed by source name,
    // whatever the order of picking.
    EXPECT_EQ(dlg->EXPORTLAYERS(), (std::vector<DwgLayerMapping>{{"A", "A"}, {"B", "B"}, {"D", "D"}}));
    EXPECT_EQ(selectedSource(*dlg), "D");
    // Cancelled: nothing changes.
    gt::onDialog("EXPORTDWGGETLAYERDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    dlg->PBADD();
    EXPECT_EQ(dlg->EXPORTLAYERS().size(), 3u);
}

// The first layers added select a row: its buttons can be used at once.
TEST_F(DwgExportTest, FirstLayersAddedEnableTheRowButtons) {
    auto dlg = open();
    // The list is still empty here, so there is no row for these buttons to act on.
    for (const char* b : {"PBCHANGE", "PBDEL", "PBSTORELAYERS"}) EXPECT_FALSE(enabled(*dlg, b)) << b;
    pick(*dlg, {"B", "C"});
    EXPECT_EQ(selectedSource(*dlg), "B");
    for (const char* b : {"PBCHANGE", "PBDEL", "PBSTORELAYERS"}) EXPECT_TRUE(enabled(*dlg, b)) << b;
}

// The first row selected, a layer added before it: the selection moves with the row.
TEST_F(DwgExportTest, AddingBeforeTheFirstRowKeepsItSelected) {
    auto dlg = open();
    pick(*dlg, {"B"});
    selectRow(*dlg, 1);
    pick(*dlg, {"A"});
    // B was row 1 and is row 2 once A stands before it. Keeping the number 1 would silently put
    // the selection on A.
    EXPECT_EQ(lv(*dlg).currentItemNo(), 2);
    EXPECT_EQ(selectedSource(*dlg), "B");
}

TEST_F(DwgExportTest, RemovingSelectsTheRowBeforeAndTheLastDisablesTheButtons) {
    auto dlg = open();
    pick(*dlg, {"A", "B", "C"});
    // Trace of the selection: deleting A at row 1 has no row before it, so the new first row B is
    // taken. With A added again, deleting C at row 3 selects B, deleting B selects A, and deleting
    // A leaves the list empty.
    selectRow(*dlg, 1);
    dlg->PBDEL();
    EXPECT_EQ(selectedSource(*dlg), "B");
    pick(*dlg, {"A"});
    selectRow(*dlg, 3);
    dlg->PBDEL();
    EXPECT_EQ(selectedSource(*dlg), "B");
    dlg->PBDEL();
    EXPECT_EQ(selectedSource(*dlg), "A");
    EXPECT_TRUE(enabled(*dlg, "PBCHANGE"));
    dlg->PBDEL();
    EXPECT_TRUE(dlg->EXPORTLAYERS().empty());
    for (const char* b : {"PBOK", "PBCHANGE", "PBDEL", "PBSTORELAYERS"}) EXPECT_FALSE(enabled(*dlg, b)) << b;
    // What does not depend on a row stays usable, so that the user can start over from an empty
    // list.
    for (const char* b : {"PBADD", "PBBROWSE", "PBCANCEL", "RBDXF", "RBDWG"}) EXPECT_TRUE(enabled(*dlg, b)) << b;
}

TEST_F(DwgExportTest, OkNeedsASelectedRowAndAFile) {
    auto dlg = open();
    pick(*dlg, {"A"});
    // The pick has selected row A already, so the missing file alone holds OK back here.
    EXPECT_FALSE(enabled(*dlg, "PBOK"));
    choose(*dlg, "/d/Plan.dxf");
    EXPECT_TRUE(enabled(*dlg, "PBOK"));
    // The reverse case: the file stays chosen, but without a selected row OK goes off again.
    selectRow(*dlg, 0);
    EXPECT_FALSE(enabled(*dlg, "PBOK"));
    EXPECT_FALSE(enabled(*dlg, "PBSTORELAYERS"));
}

TEST_F(DwgExportTest, ChangingATargetTakesTheTrimmedTextAndAcceptsEmpty) {
    auto dlg = open();
    pick(*dlg, {"A", "B"});
    selectRow(*dlg, 2);
    std::vector<std::string> seen;
    // Three edits in a row: a text with blanks around it, an empty text, and one that is typed but
    // cancelled.
    for (const char* typed : {" Neu ", "", "x"}) {
        gt::onDialog("EXPORTDWGEDITLAYERDIALOG", [&](gui::Dialog& d) {
            seen.push_back(d.get<gui::Edit>("SLELAYER").text());
            d.get<gui::Edit>("SLELAYER").setText(typed);
            d.press(std::string(typed) == "x" ? "PBCANCEL" : "PBOK");
        });
        dlg->PBCHANGE();
    }
    // Each edit dialog opens with the target as it stands: first B, then "Neu" without the typed
    // blanks, then the empty text. The cancelled "x" shows up nowhere.
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "Neu", ""}));
    EXPECT_EQ(dlg->EXPORTLAYERS(), (std::vector<DwgLayerMapping>{{"A", "A"}, {"B", ""}}));
    EXPECT_EQ(lv(*dlg).text(2, "TARGET_LAYER"), "");
    EXPECT_EQ(selectedSource(*dlg), "B");
}

TEST_F(DwgExportTest, FileChoiceProposesTheBaseNameAndAppendsTheExtension) {
    auto dlg = open();
    // An empty answer is a cancelled file choice. The request is recorded all the same, which is
    // what the checks below read.
    gt::queueFileAnswer({});
    dlg->PBBROWSE();
    dlg->radioGroup("RADIOBUTTONGROUP1")->check("RBDWG");
    gt::queueFileAnswer({});
    dlg->PBBROWSE();
    ASSERT_EQ(gt::fileRequests().size(), 2u);
    EXPECT_EQ(gt::fileRequests()[0].kind, "save");
    // Put together from "EX", the base name A01 of the call and the extension of the pressed
    // format button.
    EXPECT_EQ(gt::fileRequests()[0].fileName, "EXA01.DXF");
    EXPECT_EQ(gt::fileRequests()[1].fileName, "EXA01.DWG");
    EXPECT_EQ(gt::fileRequests()[0].initialDir, (dir_ / "proj").string());
    EXPECT_TRUE(gt::fileRequests()[0].createPrompt);
    EXPECT_TRUE(gt::fileRequests()[0].overwritePrompt);
    EXPECT_EQ(dlg->get<gui::Edit>("SLEFILE").text(), "");

    // The extension is compared without regard to case, so "Plan.dxf" stays as chosen under DXF. A
    // different one counts as part of the name: "Plan.dwg" under DXF becomes "Plan.dwg.DXF".
    struct Case {
        const char* radio;
        const char* chosen;
        const char* field;
        const char* type;
        const char* path;
    } cases[] = {
        {"RBDXF", "/d/Plan.dxf", "/d/Plan.dxf", ".DXF", "/d/Plan"},
        {"RBDXF", "/d/Plan.dwg", "/d/Plan.dwg.DXF", ".DXF", "/d/Plan.dwg"},
        {"RBDWG", "/d/Plan", "/d/Plan.DWG", ".DWG", "/d/Plan"},
    };
    for (const auto& c : cases) {
        dlg->radioGroup("RADIOBUTTONGROUP1")->check(c.radio);
        choose(*dlg, c.chosen);
        EXPECT_EQ(dlg->get<gui::Edit>("SLEFILE").text(), c.field) << c.chosen;
        // Splits at the last extension and gives the type in capitals: "/d/Plan.dwg.DXF" becomes
        // ".DXF" and "/d/Plan.dwg".
        const auto t = drawings::dwgExportTarget(c.field);
        EXPECT_EQ(t.type, c.type) << c.chosen;
        EXPECT_EQ(t.path, c.path) << c.chosen;
    }
    // A later radio change keeps the chosen name.
    dlg->radioGroup("RADIOBUTTONGROUP1")->check("RBDXF");
    EXPECT_EQ(dlg->get<gui::Edit>("SLEFILE").text(), "/d/Plan.DWG");
}

TEST_F(DwgExportTest, NoBaseNameProposesExAndTheExtension) {
    writeLayers("A\r\n");
    // open() passes a base name each time, so the dialog is built by hand here, with a call that
    // has no parameters.
    call({});
    EXPORTDWGDIALOG dlg(nullptr, true);
    gt::queueFileAnswer({});
    dlg.PBBROWSE();
    ASSERT_EQ(gt::fileRequests().size(), 1u);
    EXPECT_EQ(gt::fileRequests()[0].fileName, "EX.DXF");
}

TEST_F(DwgExportTest, OkWritesTheJobFileAndAnswersTypeAndPath) {
    auto dlg = open();
    pick(*dlg, {"A", "B", "D"});
    gt::onDialog("EXPORTDWGEDITLAYERDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLELAYER").setText("A");
        d.press("PBOK");
    });
    selectRow(*dlg, 2);
    dlg->PBCHANGE();
    choose(*dlg, "/d/Plan.dwg");
    // An older job is already there, so the comparison below also proves that it is replaced and
    // not added to.
    std::ofstream(temp("OXLAYER.CAD")) << "old job";
    dlg->PBOK();
    EXPECT_TRUE(dlg->isEnded());
    EXPECT_EQ(dlg->statusToSend(), "TERMINATE");
    // The format is still DXF, so the chosen "Plan.dwg" got a second extension in the field and
    // its first one stays part of the path.
    EXPECT_EQ(dlg->resultsToSend(), (std::vector<std::string>{".DXF", "/d/Plan.dwg"}));
    // B goes to A, and A is itself among the exported layers, so the pair stands under MODIFY and
    // RENAME stays empty. A and D keep their names and appear in the WBLOCK part alone.
    EXPECT_EQ(fs::readFile(temp("OXLAYER.CAD")).value_or(""),
              "***WBLOCK\r\nA\r\nB\r\nD\r\n***ENDWBLOCK\r\n***RENAME\r\n***ENDRENAME\r\n"
              "***MODIFY\r\nB\r\nA\r\n***ENDMODIFY\r\n");
}

TEST_F(DwgExportTest, CancelAnswersCancelAndWritesNoJob) {
    auto dlg = open();
    pick(*dlg, {"A"});
    // A row and a file are both set, so OK would have been possible; cancelling still has to leave
    // no trace of it.
    choose(*dlg, "/d/Plan.dxf");
    dlg->press("PBCANCEL");
    EXPECT_TRUE(dlg->isEnded());
    EXPECT_EQ(dlg->statusToSend(), "CANCEL");
    EXPECT_TRUE(dlg->resultsToSend().empty());
    EXPECT_FALSE(sfs::exists(temp("OXLAYER.CAD")));
}

TEST_F(DwgExportTest, UnwritableJobFileKeepsTheDialogOpenWithCancel) {
    auto dlg = open();
    pick(*dlg, {"A"});
    choose(*dlg, "/d/Plan.dxf");
    // A folder with the job file's name makes the write fail without any change of access rights.
    sfs::create_directories(temp("OXLAYER.CAD"));
    dlg->PBOK();
    EXPECT_FALSE(dlg->isEnded());
    EXPECT_EQ(dlg->statusToSend(), "CANCEL");
    // Type and path are handed out after a successful write only; otherwise the CAD side would go
    // looking for a job that is not there.
    EXPECT_TRUE(dlg->resultsToSend().empty());
    EXPECT_EQ(dlg->control("ERRMSG")->caption(), "Die Auftragsdatei OXLAYER.CAD kann nicht geschrieben werden.");
}

// A disk that fills at the job file's first, second or last call, and one
// I/O error there: the dialog stays open with "CANCEL", the job before stays
// byte for byte with nothing beside it, and the error line says why.
TEST_F(DwgExportTest, AJobFileTheDiskDoesNotTakeKeepsTheOldOneAndSaysWhy) {
    for (const auto& [error, onwards] : testsupport::kFaultModes)
        for (long n = 1; n <= 4; ++n) {
            SCOPED_TRACE(std::to_string(error) + " at call " + std::to_string(n));
            auto dlg = open();
            pick(*dlg, {"A"});
            choose(*dlg, "/d/Plan.dxf");
            // Written afresh in each round, so that a job damaged in one round cannot carry over
            // into the next.
            testsupport::writeAll(temp("OXLAYER.CAD"), "old job");
            // The last argument is how many calls fail: -1 keeps failing from call n on, like a
            // full disk, and 1 fails that single call.
            fs::failCalls(error, n, onwards ? -1 : 1);
            dlg->PBOK();
            const long failed = fs::faultsInjected();
            // Lifted before the checks, which read the job file through the same fs functions.
            fs::clearFault();
            // One fault even when failing goes on: the writer stops at the first refused call. If
            // it ever needs fewer than four calls, the last round injects nothing and stops the
            // test here; if it needs more, the loop bound has to grow with it.
            ASSERT_EQ(failed, 1) << "the job file takes four calls";
            EXPECT_FALSE(dlg->isEnded());
            EXPECT_EQ(dlg->statusToSend(), "CANCEL");
            EXPECT_EQ(fs::readFile(temp("OXLAYER.CAD")).value_or(""), "old job");
            EXPECT_EQ(dlg->control("ERRMSG")->caption(),
                      "Die Auftragsdatei OXLAYER.CAD kann nicht geschrieben werden. " + app::writeFailureReason(error));
            for (const auto& e : sfs::directory_iterator(sfs::path(temp("OXLAYER.CAD")).parent_path()))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
}

// The saved layer mappings: "EXPDWG.DBF" in the master data.
class DwgExportCfgTest : public DwgExportTest {
protected:
    std::string table() const { return (dir_ / "data/METADATA/EXPDWG.DBF").string(); }
    // Records appended straight into the table, in order.
    void writeCfgs(const std::vector<std::array<std::string, 3>>& recs) const {
        ASSERT_TRUE(data::CHECK_EXPDWG((dir_ / "data/METADATA").string()));
        dbf::Table t;
        ASSERT_TRUE(t.open(table(), dbf::Share::Exclusive));
        // One record per pair of layers, in the order DESCR, LSOURCE, LTARGET. A mapping is the
        // set of records that share a description, and these need not stand next to each other.
        for (const auto& r : recs) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("DESCR", r[0]));
            ASSERT_TRUE(t.putString("LSOURCE", r[1]));
            ASSERT_TRUE(t.putString("LTARGET", r[2]));
            ASSERT_TRUE(t.commit());
        }
        t.close();
    }
    // "descr|source|target" of every record, in record order.
    std::vector<std::string> records() const {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(table(), dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1))
            out.push_back(t.getString("DESCR", true) + "|" + t.getString("LSOURCE", true) + "|" +
                          t.getString("LTARGET", true));
        return out;
    }
    // Saves the mapping list under the typed description; the error line
    // when the dialog refused and was cancelled.
    std::string save(EXPORTDWGDIALOG& dlg, const std::string& typed) {
        std::string error;
        gt::onDialog("EXPORTDWGSAVECFGDIALOG", [&](gui::Dialog& d) {
            d.get<gui::Edit>("SLEDESCR").setText(typed);
            d.press("PBOK");
            // An ended dialog means the mapping was accepted, and the returned text stays empty. A
            // refusal leaves the dialog open, so the message is read first and the dialog then
            // cancelled.
            if (d.isEnded()) return;
            error = d.control("ERRMSG")->caption();
            d.press("PBCANCEL");
        });
        dlg.PBSTORELAYERS();
        return error;
    }
    // Loads the description through the load dialog; the notice's layers.
    std::vector<std::string> load(EXPORTDWGDIALOG& dlg, const std::string& descr) {
        std::vector<std::string> notice;
        gt::onDialog("EXPORTDWGLOADCFGDIALOG", [&](gui::Dialog& d) {
            auto& lb = d.get<gui::ListBox>("LBCFGS");
            lb.setCurrentItemNo(lb.findText(descr));
            d.press("PBLOAD");
        });
        // Registered for each load, though the notice appears just when layers are missing. An
        // empty result therefore means that no notice was shown.
        gt::onDialog("EXPORTDWGNOTFOUNDDIALOG", [&](gui::Dialog& d) {
            auto& lb = d.get<gui::ListBox>("LBNOTFOUND");
            for (int i = 1; i <= lb.itemCount(); ++i) notice.push_back(lb.itemText(i));
            EXPECT_EQ(lb.currentItemNo(), 1);
            d.press("PBCLOSE");
        });
        dlg.PBLOADLAYERS();
        return notice;
    }
};

TEST_F(DwgExportCfgTest, TableOfTheFirstLayoutIsWidenedWithItsRowsKept) {
    // Three records but two descriptions: "Alt" spans two of them and must appear once in CFGS().
    writeCfgs({{"Alt", "A", "B"}, {"Alt", "C", "C"}, {"Zwei", "D", "D"}});
    auto dlg = open();
    dbf::Table t;
    // Opened while the export dialog is still alive, which shows that the dialog does not keep the
    // table to itself.
    ASSERT_TRUE(t.open(table(), dbf::Share::Shared));
    EXPECT_EQ(t.field(t.fieldPos("DESCR")).length, 40);
    EXPECT_EQ(t.field(t.fieldPos("LSOURCE")).length, 80);
    EXPECT_EQ(t.field(t.fieldPos("LTARGET")).length, 80);
    t.close();
    EXPECT_EQ(records(), (std::vector<std::string>{"Alt|A|B", "Alt|C|C", "Zwei|D|D"}));
    EXPECT_EQ(dlg->CFGS(), (std::vector<std::string>{"Alt", "Zwei"}));
    EXPECT_TRUE(enabled(*dlg, "PBLOADLAYERS"));
}

TEST_F(DwgExportCfgTest, SavingBesideASimilarNameAndLoadingOnlyItsRecords) {
    // "Plan A" begins with "Plan", so a search that compared beginnings would mix the two mappings
    // or refuse the new name as taken.
    writeCfgs({{"Plan A", "C", "X"}});
    auto dlg = open();
    EXPECT_FALSE(enabled(*dlg, "PBSTORELAYERS"));
    pick(*dlg, {"A", "B"});
    gt::onDialog("EXPORTDWGEDITLAYERDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLELAYER").setText("C");
        d.press("PBOK");
    });
    selectRow(*dlg, 2);
    dlg->PBCHANGE();
    // One row is selected before saving, yet both mappings have to reach the table.
    selectRow(*dlg, 1);
    EXPECT_EQ(save(*dlg, "  Plan "), "");
    EXPECT_EQ(dlg->CFGS(), (std::vector<std::string>{"Plan", "Plan A"}));
    // Stored under the trimmed name and appended behind the existing record, one record for each
    // row of the list.
    EXPECT_EQ(records(), (std::vector<std::string>{"Plan A|C|X", "Plan|A|A", "Plan|B|C"}));
    EXPECT_TRUE(load(*dlg, "Plan").empty());
    EXPECT_EQ(dlg->EXPORTLAYERS(), (std::vector<DwgLayerMapping>{{"A", "A"}, {"B", "C"}}));
    EXPECT_EQ(load(*dlg, "Plan A"), std::vector<std::string>{});
    // Loading replaces the list: A and B from the mapping before are gone.
    EXPECT_EQ(dlg->EXPORTLAYERS(), (std::vector<DwgLayerMapping>{{"C", "X"}}));
}

TEST_F(DwgExportCfgTest, LoadingLeavesOutAndNamesLayersTheDrawingLacks) {
    // Stored as E, B, A on purpose. The drawing below has "E-NEU" but no "E", and a layer that
    // merely begins alike must not count as found.
    writeCfgs({{"Cfg", "E", "E"}, {"Cfg", "B", "C"}, {"Cfg", "A", "A"}});
    {
        auto dlg = open("A\r\nB\r\nX\r\nE-NEU\r\n");
        EXPECT_EQ(load(*dlg, "Cfg"), std::vector<std::string>{"E"});
        // The loaded list is in order of source layer although the records are not, and its first
        // row is selected.
        EXPECT_EQ(dlg->EXPORTLAYERS(), (std::vector<DwgLayerMapping>{{"A", "A"}, {"B", "C"}}));
        EXPECT_EQ(selectedSource(*dlg), "A");
    }
    auto dlg = open("X\r\n");
    // The notice keeps the record order E, B, A. With none of the layers in the drawing the list
    // ends up empty and the load is not refused.
    EXPECT_EQ(load(*dlg, "Cfg"), (std::vector<std::string>{"E", "B", "A"}));
    EXPECT_TRUE(dlg->EXPORTLAYERS().empty());
    EXPECT_EQ(lv(*dlg).itemCount(), 0);
}

TEST_F(DwgExportCfgTest, SaveRefusesBadDescriptionsAndOverlongTextsWithoutStoring) {
    writeCfgs({{"Plan", "A", "A"}});
    auto dlg = open();
    pick(*dlg, {"A"});
    // Blanks alone count as no description, and " Plan " is taken because the trimmed text is
    // compared. 41 characters are one more than the DESCR column holds.
    struct Case {
        std::string typed;
        const char* error;
    } cases[] = {
        {"", "Ungültige Beschreibung."},
        {"   ", "Ungültige Beschreibung."},
        {" Plan ", "Diese Bezeichnung wird bereits verwendet."},
        {std::string(41, 'x'), "Die Bezeichnung ist länger als 40 Zeichen."},
    };
    for (const auto& c : cases) EXPECT_EQ(save(*dlg, c.typed), c.error) << c.typed;
    // The edit dialog takes a name of 81 characters; it is the save that refuses it, since LTARGET
    // holds 80.
    gt::onDialog("EXPORTDWGEDITLAYERDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLELAYER").setText(std::string(81, 'L'));
        d.press("PBOK");
    });
    dlg->PBCHANGE();
    EXPECT_EQ(save(*dlg, "Neu"), "Ein Layername ist länger als 80 Zeichen.");
    // Five refusals later the table still has its first record alone, so nothing is stored before
    // all checks have passed.
    EXPECT_EQ(records(), std::vector<std::string>{"Plan|A|A"});
    // Exactly at the widths: stored whole.
    gt::onDialog("EXPORTDWGEDITLAYERDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLELAYER").setText(std::string(80, 'L'));
        d.press("PBOK");
    });
    dlg->PBCHANGE();
    EXPECT_EQ(save(*dlg, std::string(40, 'x')), "");
    EXPECT_EQ(records().back(), std::string(40, 'x') + "|A|" + std::string(80, 'L'));
}

TEST_F(DwgExportCfgTest, RenamingChecksAgainstTheDescriptionsOfTheMoment) {
    // Trace of the descriptions, starting from A, C, A: A to A is accepted as its own name, A to C
    // is refused, A to B changes both A records and gives B, C, B. C to A is now allowed because A
    // has become free, giving B, A, B, and the last step, A to B, is refused.
    writeCfgs({{"A", "A", "A"}, {"C", "B", "B"}, {"A", "C", "C"}});
    auto dlg = open();
    std::vector<std::string> errors;
    std::vector<std::string> captions;
    // Each rename: the entry to pick and the new text.
    std::vector<std::pair<std::string, std::string>> steps = {
        {"A", "A"}, {"A", "C"}, {"A", "B"}, {"C", "A"}, {"A", "B"}};
    gt::onDialog("EXPORTDWGLOADCFGDIALOG", [&](gui::Dialog& d) {
        auto& lb = d.get<gui::ListBox>("LBCFGS");
        for (const auto& [from, to] : steps) {
            // Registered inside the load dialog's handler, because each press of PBEDIT opens a
            // second dialog on top. The capture to = to makes a copy, as C++17 does not let a
            // lambda capture a structured binding by its name.
            gt::onDialog("EXPORTDWGSAVECFGDIALOG", [&, to = to](gui::Dialog& s) {
                captions.push_back(s.caption());
                s.get<gui::Edit>("SLEDESCR").setText(to);
                s.press("PBOK");
                errors.push_back(s.isEnded() ? std::string() : s.control("ERRMSG")->caption());
                if (!s.isEnded()) s.press("PBCANCEL");
            });
            lb.setCurrentItemNo(lb.findText(from));
            d.press("PBEDIT");
        }
        // The entry renamed last is the selected one; "Laden" loads it by its new name.
        EXPECT_EQ(lb.itemText(lb.currentItemNo()), "A");
        d.press("PBLOAD");
    });
    dlg->PBLOADLAYERS();
    EXPECT_EQ(captions.front(), "Layerzuordnung umbennenen");
    EXPECT_EQ(errors, (std::vector<std::string>{"", "Diese Bezeichnung wird bereits verwendet.", "", "",
                                                "Diese Bezeichnung wird bereits verwendet."}));
    EXPECT_EQ(records(), (std::vector<std::string>{"B|A|A", "A|B|B", "B|C|C"}));
    EXPECT_EQ(dlg->CFGS(), (std::vector<std::string>{"A", "B"}));
    // Loaded under the name A, which by then belongs to the record that was called C, so its
    // mapping B to B arrives.
    EXPECT_EQ(dlg->EXPORTLAYERS(), (std::vector<DwgLayerMapping>{{"B", "B"}}));
}

TEST_F(DwgExportCfgTest, DeletingAsksAndTheLastDisablesLoading) {
    writeCfgs({{"Eins", "A", "A"}, {"Zwei", "B", "B"}, {"Eins", "C", "C"}});
    auto dlg = open();
    std::vector<bool> enabledAfter;
    gt::onDialog("EXPORTDWGLOADCFGDIALOG", [&](gui::Dialog& d) {
        auto& lb = d.get<gui::ListBox>("LBCFGS");
        EXPECT_EQ(lb.currentItemNo(), 1);
        // The list holds "Eins" and "Zwei". "Zwei" is selected; the answer No keeps both, Yes
        // removes it and selects "Eins", and the next Yes empties the list.
        lb.setCurrentItemNo(2);
        // Queued before the press, because the question is asked while PBDEL is still running.
        gt::queueAnswer(gui::IDNO);
        d.press("PBDEL");
        EXPECT_EQ(lb.itemCount(), 2);
        gt::queueAnswer(gui::IDYES);
        d.press("PBDEL");
        EXPECT_EQ(lb.itemText(lb.currentItemNo()), "Eins");
        gt::queueAnswer(gui::IDYES);
        d.press("PBDEL");
        EXPECT_EQ(lb.itemCount(), 0);
        for (const char* b : {"PBLOAD", "PBEDIT", "PBDEL"}) enabledAfter.push_back(d.control(b)->isEnabled());
        d.press("PBCANCEL");
    });
    dlg->PBLOADLAYERS();
    ASSERT_EQ(gt::shownBoxes().size(), 3u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Wollen Sie diese Layerzuordnung wirlich löschen ?");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Anfrage"), std::string::npos);
    // The second button is the default, so pressing Enter without reading does not delete the
    // mapping.
    EXPECT_TRUE(gt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2);
    EXPECT_EQ(enabledAfter, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(records().empty());
    EXPECT_FALSE(enabled(*dlg, "PBLOADLAYERS"));
    // Packed: no deleted record stays behind.
    dbf::Table t;
    ASSERT_TRUE(t.open(table(), dbf::Share::Shared));
    EXPECT_EQ(t.lastRec(), 0u);
}

TEST_F(DwgExportCfgTest, LoadDialogWithoutMappingsOffersNothingToLoad) {
    writeCfgs({});
    for (const bool any : {false, true}) {
        // Built directly with the descriptions passed in, since the export dialog disables its own
        // load button when there are none and could not lead here.
        drawings::EXPORTDWGLOADCFGDIALOG load(nullptr, any ? common::StringArray{"Plan"} : common::StringArray{});
        ASSERT_NE(load._XSIRC, -1);
        for (const char* b : {"PBLOAD", "PBEDIT", "PBDEL"}) EXPECT_EQ(load.control(b)->isEnabled(), any) << b;
    }
}

TEST_F(DwgExportCfgTest, TableHeldElsewhereGivesTheRetryPromptsAndStoresNothing) {
    writeCfgs({{"Plan", "A", "A"}});
    auto dlg = open();
    pick(*dlg, {"B"});
    const std::string file = table();
    testsupport::HoldingChild holder([file] {
        // Static, so that the table stays open after the lambda returns and the exclusive hold
        // lasts until release().
        static dbf::Table held;
        return held.open(file, dbf::Share::Exclusive) ? 'y' : 'n';
    });
    // Waits until the table is really held; going on earlier could let the save through.
    ASSERT_EQ(holder.answer(), 'y');
    // Saving: retried once, then given up; the dialog stays open.
    bool stayedOpen = false;
    gt::onDialog("EXPORTDWGSAVECFGDIALOG", [&](gui::Dialog& d) {
        d.get<gui::Edit>("SLEDESCR").setText("Neu");
        // Yes asks for another try and No gives up, so this one press of OK brings up two
        // questions.
        gt::queueAnswer(gui::IDYES);
        gt::queueAnswer(gui::IDNO);
        d.press("PBOK");
        stayedOpen = !d.isEnded();
        d.press("PBCANCEL");
    });
    dlg->PBSTORELAYERS();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
    // Loading: the dialog is not shown.
    gt::queueAnswer(gui::IDNO);
    dlg->PBLOADLAYERS();
    // Loading adds one question, answered with No, to the two from saving.
    EXPECT_EQ(gt::shownBoxes().size(), 3u);
    for (const auto& c : gt::shownDialogs()) EXPECT_NE(c, "EXPORTDWGLOADCFGDIALOG");
    // Has to come before records(), which opens the same table.
    holder.release();
    EXPECT_EQ(records(), std::vector<std::string>{"Plan|A|A"});
    EXPECT_EQ(dlg->EXPORTLAYERS(), (std::vector<DwgLayerMapping>{{"B", "B"}}));
}

// The 3D export (service 804): the drawing "plan" in the folder "dwg".
class MvltExportTest : public DwgExportTest {
protected:
    void SetUp() override {
        DwgExportTest::SetUp();
        // "dwg" holds the source drawing and "x" is a target folder that exists. "fehlt" is used
        // below and deliberately not created.
        for (const char* d : {"dwg", "x"}) sfs::create_directories(dir_ / d);
    }
    std::string at(const std::string& rel) const { return (dir_ / rel).string(); }
    std::unique_ptr<drawings::MVLTEXPORTDIALOG> open3d() {
        // The folder arrives with its closing backslash, as the CAD side sends it.
        call({"plan", at("dwg") + "\\"});
        return std::make_unique<drawings::MVLTEXPORTDIALOG>(nullptr, true);
    }
    static std::string field(drawings::MVLTEXPORTDIALOG& d) { return d.get<gui::Edit>("SLEFILE").text(); }
    // A result of 0 is what the tests take as a tag with no stored default.
    int stored(const char* tag) const { return setup_->_XODEFAULTS->SEEKDEFAULT(tag); }
};

TEST_F(MvltExportTest, FirstCallPressesDwgAndProposesTheProjectFolder) {
    auto d = open3d();
    EXPECT_TRUE(d->dwg());
    // The proposal joins the project folder, the drawing's name and the pressed format; the source
    // file below stays in the folder that the call named.
    EXPECT_EQ(field(*d), at("proj") + "/plan.DWG");
    EXPECT_EQ(d->sourceFile(), at("dwg") + "/plan.DGN");
    // The answer is "CANCEL" from the start, so a dialog that ends in any way other than an
    // accepted OK reports a cancellation.
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    // The format buttons keep their texts untranslated.
    EXPECT_FALSE(d->DOTRANSLATION(*d->control("RBDWG")));
    EXPECT_FALSE(d->DOTRANSLATION(*d->control("RBDGN")));
}

TEST_F(MvltExportTest, OkChecksTheTargetAndAnswersPathAndFormat) {
    // The cases from "dwg" show that the target is compared with plan.DGN without extension and
    // without regard to case: both plan.DWG and PLAN.DWG are refused. An invalid name such as
    // "a*b" is shown as typed, while a missing folder is noticed after the extension has been
    // added.
    struct Case {
        const char* radio;
        std::string typed;
        std::string error;   // empty: accepted
        std::string shown;   // the field afterwards
        std::string answer;  // path without extension
        const char* flag;
    } cases[] = {
        {"RBDWG", at("x/plan"), "", at("x/plan.DWG"), at("x/plan"), "1"},
        {"RBDWG", at("x/plan.dgn"), "", at("x/plan.dgn.DWG"), at("x/plan.dgn"), "1"},
        {"RBDGN", " " + at("x/plan.dgn") + " ", "", " " + at("x/plan.dgn") + " ", at("x/plan"), "0"},
        {"RBDWG", at("x/a*b"), "Ungueltiger Dateiname", at("x/a*b"), "", ""},
        {"RBDWG", at("fehlt/plan"), "Ungueltiger Dateiname", at("fehlt/plan.DWG"), "", ""},
        {"RBDWG", at("dwg/plan"), "Exportdatei ist gleich Ausgangsdatei.", at("dwg/plan.DWG"), "", ""},
        {"RBDWG", at("dwg/PLAN.DWG"), "Exportdatei ist gleich Ausgangsdatei.", at("dwg/PLAN.DWG"), "", ""},
    };
    for (const auto& c : cases) {
        auto d = open3d();
        // Set in each case, because an accepted OK stores its format as the default and the DGN
        // case would otherwise decide the format of the dialogs after it.
        d->radioGroup("RADIOBUTTONGROUP1")->check(c.radio);
        d->get<gui::Edit>("SLEFILE").setText(c.typed);
        d->PBOK();
        // For the DGN case the blanks stay in the field although the answer comes back without
        // them.
        EXPECT_EQ(field(*d), c.shown) << c.typed;
        EXPECT_EQ(d->isEnded(), c.error.empty()) << c.typed;
        if (!c.error.empty()) {
            EXPECT_EQ(d->control("ERRMSG")->caption(), c.error) << c.typed;
            EXPECT_EQ(d->statusToSend(), "CANCEL") << c.typed;
            EXPECT_TRUE(d->resultsToSend().empty()) << c.typed;
            // A refused dialog has no result to compare, so the checks for an accepted one are
            // skipped.
            continue;
        }
        EXPECT_EQ(d->statusToSend(), "TERMINATE") << c.typed;
        EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{c.answer, c.flag})) << c.typed;
    }
    // The check left no file behind.
    EXPECT_FALSE(sfs::exists(at("x/plan.DWG")));
}

TEST_F(MvltExportTest, FormatButtonReplacesTheExtension) {
    auto d = open3d();
    d->get<gui::Edit>("SLEFILE").setText(at("x/plan.DWG"));
    d->press("RBDGN");
    EXPECT_EQ(field(*d), at("x/plan.DGN"));
    d->press("RBDWG");
    EXPECT_EQ(field(*d), at("x/plan.DWG"));
    // A lower-case extension is recognised as well: "plan.dwg" turns into "plan.DGN" and comes
    // back as "plan.DWG", not as "plan.dwg.DGN".
    d->get<gui::Edit>("SLEFILE").setText(at("x/plan.dwg"));
    d->press("RBDGN");
    d->press("RBDWG");
    EXPECT_EQ(field(*d), at("x/plan.DWG"));
}

TEST_F(MvltExportTest, BrowseProposesTheNameAndAppendsTheExtension) {
    auto d = open3d();
    d->get<gui::Edit>("SLEFILE").setText(at("x/plan.DWG"));
    gt::queueFileAnswer({});
    d->PBBROWSE();
    ASSERT_EQ(gt::fileRequests().size(), 1u);
    EXPECT_EQ(gt::fileRequests()[0].kind, "save");
    // The save dialog gets the bare name and, apart from it, the folder that stands in the field,
    // not the project folder.
    EXPECT_EQ(gt::fileRequests()[0].fileName, "plan");
    EXPECT_EQ(gt::fileRequests()[0].initialDir, at("x"));
    EXPECT_TRUE(gt::fileRequests()[0].createPrompt);
    EXPECT_TRUE(gt::fileRequests()[0].overwritePrompt);
    EXPECT_EQ(field(*d), at("x/plan.DWG"));
    struct Case {
        const char* chosen;
        const char* shown;
    } cases[] = {{"/y/neu", "/y/neu.DWG"}, {"/y/neu.dwg", "/y/neu.dwg"}, {"/y/neu.dgn", "/y/neu.dgn.DWG"}};
    // DWG is pressed throughout: a missing extension is added, ".dwg" is kept as chosen, and
    // ".dgn" counts as part of the name and gets ".DWG" behind it.
    for (const auto& c : cases) {
        gt::queueFileAnswer({c.chosen});
        d->PBBROWSE();
        EXPECT_EQ(field(*d), c.shown) << c.chosen;
    }
}

TEST_F(MvltExportTest, DefaultsChangeOnlyOnOk) {
    {
        auto d = open3d();
        d->press("RBDGN");
        // With DGN pressed this is the source drawing itself, so OK is refused and the dialog has
        // to be cancelled.
        d->get<gui::Edit>("SLEFILE").setText(at("dwg/plan"));
        d->PBOK();  // refused
        d->press("PBCANCEL");
        EXPECT_EQ(d->statusToSend(), "CANCEL");
    }
    // Neither the refused OK nor the changed format button may leave a default behind.
    EXPECT_EQ(stored("MVLT3DEXPORT_PATH"), 0);
    EXPECT_EQ(stored("MVLT3DEXPORT_FORMAT_DWG"), 0);
    {
        auto d = open3d();
        d->press("RBDGN");
        d->get<gui::Edit>("SLEFILE").setText(at("x/neu"));
        d->PBOK();
        ASSERT_TRUE(d->isEnded());
    }
    auto d = open3d();
    EXPECT_FALSE(d->dwg());
    // Folder and format come from the accepted export, but the name is again that of the drawing:
    // "plan", not the "neu" typed last time.
    EXPECT_EQ(field(*d), at("x/plan.DGN"));
}

}  // namespace dwgexport_test
