// The toolbox dialog of service 23 on the fixture library: through the
// simulator and driven directly, with the symbol chooser answered by a fake
// that records how it was opened.
#include <QDialog>
#include <QDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "common/oxicon.h"
#include "common/tests/iconfixtures.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/profile/profile.h"
#include "symbols/dialogs/oxslpick.h"
#include "symbols/dialogs/oxslpicklayer.h"
#include "symbols/dialogs/tbdialog.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsl.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/programcad.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::symbols::testing {
namespace {

namespace tbfs = std::filesystem;
namespace tbgt = gui::test;

// Called from inside a dialog handler or while the dialog is otherwise alive, since it grabs the
// window as it looks at that moment.
void saveToolboxPng(gui::Dialog& d, const std::string& name) {
    const tbfs::path dir = tbfs::path(TAMO_BINARY_DIR) / "screenshots" / "symbols";
    QDir().mkpath(QString::fromStdString(dir.string()));
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (dir / (name + ".png")).string()));
}

// Tests reach the dialog in two ways. open() builds a TBDIALOG directly and the test calls its
// button methods; serve23() goes through the CAD simulator, with handlers registered beforehand
// that act once a dialog appears. Both work on an installed copy under dir_, so TB.INI can be
// written and compared freely. Symbols come from a fake chooser that answers with chooseOz_ and
// keeps its arguments in chooserArgs_.
class ToolboxDialogTest : public testsupport::InstalledProgramCadTest {
protected:
    void SetUp() override {
        // A failed ASSERT inside install() would leave only that function. The wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(install("tbdialog", {"data/SYMLIBS/002"}));
        // The station's name becomes part of a key in TB.INI: a toolbox ticked here is stored with
        // WS1_Visible=1.
        EXPECT_TRUE(profile::writeString(ole_->CINIFILE(), "Login", "STATIONID", "WS1"));
        settings_.master = (dir_ / "data/METADATA").string();
        settings_.symbols = (dir_ / "data/SYMLIBS").string();
        // The settings are handed over as a pointer to a member, so TearDown has to reset it
        // before the fixture goes away.
        setSymbolSettings(&settings_);
        // buildLibrary is called on an object here. The empty TestBody makes the struct concrete,
        // and the using declaration makes the method callable from outside.
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildLibrary;
        } builder;
        builder.buildLibrary(settings_.master);
        ASSERT_NO_FATAL_FAILURE(startCad());
        installSymbolDialogs();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        symbols::installDocumentSymbolLibrary();
        objects::installDocManager(docs_.get());
        ASSERT_TRUE(docs_->SETCURRENTSYMLIBOZ("002"));
        // Every small bitmap there already: saves convert nothing.
        for (const char* cell : {"LAMP1", "BAND", "ODD", "PEND"})
            testsupport::writeAll(dir_ / "data/SYMLIBS/002" / (std::string(cell) + "_35.BMP"), "x");
        app::registerLaterDialog("OXSLPICKDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            chooserArgs_.push_back(args);
            app::DialogOutcome out;
            // An empty chooseOz_ plays the user who cancels: the outcome goes back without a
            // status or a symbol.
            if (chooseOz_.empty()) return out;
            out.status = 0;
            // The toolbox takes the symbol object itself, looked up in the current library, and
            // not just its number.
            out.results["_XOSYM"] = Value(documentLibrary()->_XOSYMS->GETSYM(chooseOz_));
            return out;
        });
    }
    // Whatever refers to the fixture is taken back first: the global manager pointer, the fake
    // chooser that holds this, and the settings. The installed copy is removed last.
    void TearDown() override {
        objects::installDocManager(nullptr);
        objects::setSymbolLibraryFactory(nullptr);
        docs_.reset();
        cadlink::unregisterDialogClass("OXSLPICKDIALOG");
        cadlink::unregisterDialogClass("TBDIALOG");
        app::unregisterLaterDialog("OXSLPICKDIALOG");
        setSymbolDialogLinks(nullptr);
        setSymbolSettings(nullptr);
        uninstall();
    }

    std::string tbFile() const { return (dir_ / "data/SYMLIBS/002/TB.INI").string(); }
    // Writes n toolboxes named "Kasten 1" to "Kasten n". The extra text follows the last section,
    // so its keys belong to toolbox n: with n = 1, "Syms=2" describes ToolBar_1.
    void toolboxes(int n, const std::string& extra = {}) {
        std::string text = "[ToolBars]\r\nHowMany=" + std::to_string(n) + "\r\n";
        for (int i = 1; i <= n; ++i)
            text += "[ToolBar_" + std::to_string(i) + "]\r\nDescr=Kasten " + std::to_string(i) + "\r\n";
        testsupport::writeAll(tbFile(), text + extra);
    }
    std::unique_ptr<TBDIALOG> open() {
        auto d = std::make_unique<TBDIALOG>(nullptr, false);
        // -1 marks a dialog that could not start up, as happens without a document manager.
        EXPECT_NE(d->_XSIRC, -1);
        return d;
    }
    static app::OXLV& list(TBDIALOG& d) { return d.get<app::OXLV>("LVTB"); }
    // The row is set from code, and the event is then sent by hand so that the dialog updates its
    // buttons and places.
    static void select(TBDIALOG& d, int row) {
        list(d).setCurrentItemNo(row);
        list(d).notify(gui::Event::SelectionChanged);
    }
    static std::vector<std::string> enabledButtons(TBDIALOG& d) {
        std::vector<std::string> out;
        // The fixed order of the names lets a test compare the result with a literal list.
        for (const char* b : {"PBNEW", "PBEDIT", "PBDEL", "PBICONADD", "PBICONDEL", "PBOK", "PBCANCEL"})
            if (d.control(b)->isEnabled()) out.push_back(b);
        return out;
    }
    static std::vector<std::string> descriptions(TBDIALOG& d) {
        std::vector<std::string> out;
        for (int no = 1; no <= list(d).itemCount(); ++no) out.push_back(list(d).text(no, kToolbarDescrColumn));
        return out;
    }
    // The name dialog answers with `text` (refused ones first).
    void answerName(const std::vector<std::string>& texts) {
        // The handler runs long after answerName has returned, so the texts are captured by value.
        tbgt::onDialog("TBEDITDIALOG", [this, texts](gui::Dialog& d) {
            nameCaption_ = d.caption();
            nameShown_ = d.get<gui::Edit>("SLEDESCR").text();
            for (const auto& t : texts) {
                d.get<gui::Edit>("SLEDESCR").setText(t);
                d.press("PBOK");
                // Stops at the first accepted text. With "   " and "Steckdosen  " the blank one is
                // refused and leaves one error text, and the second closes the dialog.
                if (dynamic_cast<app::_OXBASEDIALOG&>(d).isGone()) break;
                nameErrors_.push_back(d.control("ERRMSG")->isVisible() ? d.control("ERRMSG")->caption() : "");
            }
        });
    }
    cadsim::Exchange serve23() {
        // The exchange starts out as CALL_INITIAL. If the service writes no answer, that is still
        // the status read back.
        EXPECT_TRUE(sim_->writeRequest("CALL_INITIAL", {}));
        auto c = sim_->service(23);
        EXPECT_TRUE(c.wait(10000));
        EXPECT_FALSE(c.isError()) << c.errorText();
        return sim_->readAnswer();
    }

    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
    FakeSettings settings_;
    std::vector<std::vector<Value>> chooserArgs_;
    std::string chooseOz_;
    std::string nameCaption_, nameShown_;
    std::vector<std::string> nameErrors_;
};

}  // namespace

TEST_F(ToolboxDialogTest, WithoutToolboxesOnlyNewOkAndCancelAct) {
    auto d = open();
    EXPECT_EQ(list(*d).itemCount(), 0);
    EXPECT_FALSE(d->currentToolbar());
    EXPECT_EQ(enabledButtons(*d), (std::vector<std::string>{"PBNEW", "PBOK", "PBCANCEL"}));
    // A toolbox has fourteen places, and all their text fields are empty when there is no toolbox.
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(d->get<gui::Edit>("SLE" + std::to_string(i)).text(), "") << i;
    EXPECT_EQ(list(*d).columnCount(), 2);
}

TEST_F(ToolboxDialogTest, NewRefusesAnEmptyNameAndAppendsAnUncheckedToolbox) {
    toolboxes(2);
    auto d = open();
    select(*d, 2);
    answerName({"   ", "Steckdosen  "});
    d->PBNEW();
    EXPECT_EQ(nameCaption_, "Neuen Werkzeugkasten anlegen");
    EXPECT_EQ(nameShown_, "");
    EXPECT_EQ(nameErrors_, std::vector<std::string>{"Ungültige Bezeichnung."});
    // The trailing blanks of the typed name are gone.
    EXPECT_EQ(descriptions(*d), (std::vector<std::string>{"Kasten 1", "Kasten 2", "Steckdosen"}));
    // The ID is made of the library's number and a running number: 002 and 00003 for the third
    // toolbox.
    EXPECT_EQ(list(*d).text(3, kToolbarIdColumn), "00200003");
    EXPECT_FALSE(list(*d).isChecked(3));
    // The new toolbox is appended without becoming current; the row selected before stays so.
    EXPECT_EQ(list(*d).currentItemNo(), 2);
    EXPECT_EQ(d->toolbars()->_XATOOLBARS.back()->IHOWMANY(), 0);

    // A cancelled name adds nothing.
    tbgt::onDialog("TBEDITDIALOG", [](gui::Dialog& n) { n.press("PBCANCEL"); });
    d->PBNEW();
    EXPECT_EQ(list(*d).itemCount(), 3);
}

TEST_F(ToolboxDialogTest, TicksSurviveNewEditAndDelete) {
    toolboxes(3);
    auto d = open();
    // Row 2 gets the tick, while adding, renaming and deleting all concern other rows. The tick
    // has to stay with "Kasten 2" each time.
    ASSERT_TRUE(list(*d).setCheckedByUser(2, true));
    answerName({"Neu"});
    d->PBNEW();
    EXPECT_TRUE(list(*d).isChecked(2));
    select(*d, 1);
    answerName({"Erster"});
    d->PBEDIT();
    EXPECT_EQ(nameCaption_, "Bezeichnung Werkzeugkasten editieren");
    EXPECT_EQ(nameShown_, "Kasten 1");
    EXPECT_EQ(list(*d).text(1, kToolbarDescrColumn), "Erster");
    EXPECT_TRUE(list(*d).isChecked(2));
    select(*d, 3);
    tbgt::queueAnswer(gui::IDYES);
    d->PBDEL();
    EXPECT_EQ(descriptions(*d), (std::vector<std::string>{"Erster", "Kasten 2", "Neu"}));
    EXPECT_TRUE(list(*d).isChecked(2));
    // Row 3 is now "Neu", which moved up when "Kasten 3" was deleted and must not have picked up a
    // tick.
    EXPECT_FALSE(list(*d).isChecked(3));
}

TEST_F(ToolboxDialogTest, DeletingMakesTheItemAboveCurrent) {
    // Deleting row 3 of 3 makes row 2 current. Row 1 has nothing above it, so row 1 stays current
    // and now shows "Kasten 2".
    const struct {
        int row, current;
        const char* currentDescr;
    } cases[] = {{1, 1, "Kasten 2"}, {3, 2, "Kasten 2"}};
    for (const auto& c : cases) {
        toolboxes(3);
        auto d = open();
        select(*d, c.row);
        // Each case first declines the question and then confirms it, so both answers are checked
        // on the same row. An answer must be queued before PBDEL, which asks at once.
        tbgt::queueAnswer(gui::IDNO);
        d->PBDEL();
        EXPECT_EQ(list(*d).itemCount(), 3) << c.row;
        tbgt::queueAnswer(gui::IDYES);
        d->PBDEL();
        ASSERT_FALSE(tbgt::shownBoxes().empty());
        EXPECT_EQ(tbgt::shownBoxes().back().text, "Diesen Werkzeugkasten löschen ?");
        EXPECT_EQ(list(*d).itemCount(), 2) << c.row;
        EXPECT_EQ(list(*d).currentItemNo(), c.current) << c.row;
        ASSERT_TRUE(d->currentToolbar());
        EXPECT_EQ(d->currentToolbar()->_XCDESCR, c.currentDescr) << c.row;
        EXPECT_EQ(d->toolbars()->IHOWMANY(), 3);  // kept, marked deleted
    }
}

TEST_F(ToolboxDialogTest, AddStartsTheChooserAtTheLastSymbolAndFillsToFourteen) {
    toolboxes(1);
    auto d = open();
    chooseOz_ = "00201010002";
    d->PBICONADD();
    chooseOz_ = "00201010004";
    d->PBICONADD();
    ASSERT_EQ(chooserArgs_.size(), 2u);
    EXPECT_FALSE(chooserArgs_[0].at(0).logical());
    // The third argument is the symbol the chooser starts at. It holds no text on the first call,
    // and on the second it is the symbol just added.
    EXPECT_FALSE(chooserArgs_[0].at(2).isText());  // no start symbol yet
    EXPECT_EQ(chooserArgs_[1].at(2).textOr(), "00201010002");
    EXPECT_EQ(d->get<gui::Edit>("SLE2").text(), "Pendel");
    EXPECT_EQ(d->lastSymbolOz(), "00201010004");

    // A cancelled choice adds nothing.
    chooseOz_.clear();
    d->PBICONADD();
    EXPECT_EQ(d->currentToolbar()->IHOWMANY(), 2);

    // Two places are filled, so twelve more additions of the same symbol are expected before
    // PBICONADD is disabled at 14. The bound of 20 only ends the loop if the button stays enabled.
    chooseOz_ = "00201010001";
    while (d->control("PBICONADD")->isEnabled() && d->currentToolbar()->IHOWMANY() < 20) d->PBICONADD();
    EXPECT_EQ(d->currentToolbar()->IHOWMANY(), 14);
    EXPECT_EQ(d->get<gui::Edit>("SLE14").text(), "Deckenleuchte");
    while (d->control("PBICONDEL")->isEnabled() && d->currentToolbar()->IHOWMANY() > 0) d->PBICONDEL();
    EXPECT_EQ(d->currentToolbar()->IHOWMANY(), 0);
    // Emptied places can be filled again, so the button for adding comes back.
    EXPECT_TRUE(d->control("PBICONADD")->isEnabled());
    EXPECT_EQ(d->get<gui::Edit>("SLE1").text(), "");
}

TEST_F(ToolboxDialogTest, ClickingAPlaceReplacesOnlyAFilledOne) {
    // These keys follow the only section and so fill the first two places of toolbox 1.
    toolboxes(1, "Syms=2\r\nSym_1_OZ=00201010001\r\nSym_2_OZ=00201010002\r\n");
    auto d = open();
    ASSERT_EQ(d->currentToolbar()->IHOWMANY(), 2);
    chooseOz_ = "00201010004";
    // Place 5 is empty, so a click on it does not even open the chooser.
    d->OXICONCLICKED(d->get<common::OXICON>("OXICON5"));
    EXPECT_TRUE(chooserArgs_.empty());
    d->OXICONCLICKED(d->get<common::OXICON>("OXICON2"));
    ASSERT_EQ(chooserArgs_.size(), 1u);
    // When a place is replaced, the chooser starts at the symbol that stands there, not at the one
    // added last.
    EXPECT_EQ(chooserArgs_[0].at(2).textOr(), "00201010002");
    EXPECT_EQ(d->currentToolbar()->GETSYMBYINDEX(1)->_XCOZ, "00201010001");
    EXPECT_EQ(d->currentToolbar()->GETSYMBYINDEX(2)->_XCOZ, "00201010004");
    EXPECT_EQ(d->get<gui::Edit>("SLE2").text(), "Pendel");
    // Replacing does not count as adding: the start symbol for the next addition is still unset.
    EXPECT_EQ(d->lastSymbolOz(), "");
}

TEST_F(ToolboxDialogTest, CancelLeavesTheFileAsItWas) {
    // The tick in the file belongs to station WS2, while the test runs as WS1. The whole text is
    // compared later, so another station's entry must survive too.
    toolboxes(2, "WS2_Visible=1\r\n");
    const std::string before = testsupport::readAll(tbFile());
    tbgt::onDialog("TBDIALOG", [this](gui::Dialog& g) {
        auto& d = dynamic_cast<TBDIALOG&>(g);
        // The name dialog opens from within PBNEW, so its answer is registered just before the
        // call.
        answerName({"Neu"});
        d.PBNEW();
        ASSERT_TRUE(list(d).setCheckedByUser(1, true));
        d.press("PBCANCEL");
    });
    const auto a = serve23();
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_EQ(testsupport::readAll(tbFile()), before);
}

TEST_F(ToolboxDialogTest, OkThroughTheServiceWritesTheFileAndAnswersJob) {
    // The real chooser, answered by the driver at the symbol it starts with.
    installSymbolChooser();
    // Gives LAMP1 a small slide to draw: a square with one diagonal.
    iconfix::writeSlide((dir_ / "data/SYMLIBS/002/LAMP1.SLD").string(),
                        {{0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 100}, {0, 100, 0, 0}, {0, 0, 100, 100}});
    // This setting is the symbol the real chooser starts with while the toolbox has none to
    // suggest. Pressing OK there therefore takes 00201010001.
    settings_.defaults["OXSLPICK_"] = Value("00201010001");
    int choices = 0;
    tbgt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    tbgt::onDialog("OXSLPICKDIALOG", [&choices](gui::Dialog& d) {
        ++choices;
        d.press("PBOK");
    });
    bool shown = false;
    tbgt::onDialog("TBDIALOG", [&shown](gui::Dialog& g) {
        shown = true;
        auto& d = dynamic_cast<TBDIALOG&>(g);
        d.PBNEW();
        // The new toolbox is selected explicitly, because PBICONADD works on the current one.
        select(d, 1);
        d.PBICONADD();
        EXPECT_EQ(d.lastSymbolOz(), "00201010001");
        ASSERT_TRUE(list(d).setCheckedByUser(1, true));
        saveToolboxPng(d, "TBDIALOG");
        d.press("PBOK");
    });
    tbgt::onDialog("TBEDITDIALOG", [](gui::Dialog& n) {
        n.get<gui::Edit>("SLEDESCR").setText("Steckdosen");
        saveToolboxPng(n, "TBEDITDIALOG");
        n.press("PBOK");
    });
    const auto a = serve23();
    EXPECT_TRUE(shown);
    EXPECT_EQ(choices, 1);
    // The fake recorded no call, so the symbol did come from the real chooser.
    EXPECT_TRUE(chooserArgs_.empty());
    EXPECT_EQ(a.status, "JOB");
    const struct {
        const char *section, *key, *value;
    } cases[] = {{"ToolBars", "HowMany", "1"},
                 {"Toolbar_1", "ID", "00200001"},
                 {"Toolbar_1", "Descr", "Steckdosen"},
                 {"Toolbar_1", "WS1_Visible", "1"},
                 {"Toolbar_1", "Syms", "1"},
                 {"Toolbar_1", "Sym_1_OZ", "00201010001"},
                 {"Toolbar_1", "Sym_1_BMP", "002\\LAMP1_35.BMP"}};
    for (const auto& c : cases) EXPECT_EQ(profile::getString(tbFile(), c.section, c.key, "<none>"), c.value) << c.key;
}

TEST_F(ToolboxDialogTest, AFailedSaveIsReportedAndTheDialogStays) {
    auto d = open();
    answerName({"Neu"});
    d->PBNEW();
    // The folder is created only after the dialog has opened, so loading works as usual and just
    // the save on OK fails.
    tbfs::create_directories(tbFile());  // a folder where the file goes
    tbgt::queueAnswer(gui::IDOK);
    d->PBOK();
    EXPECT_FALSE(d->isGone());
    // The status is still CANCEL, so a dialog left after the failed save does not report a job
    // done.
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    ASSERT_EQ(tbgt::shownBoxes().size(), 1u);
    EXPECT_NE(tbgt::shownBoxes()[0].text.find("TB.INI"), std::string::npos) << tbgt::shownBoxes()[0].text;
    // The toolbox just added is kept in the list.
    EXPECT_EQ(list(*d).itemCount(), 1);
}

TEST_F(ToolboxDialogTest, WithoutTheSymbolLibraryNothingIsShown) {
    objects::installDocManager(nullptr);
    {
        // This dialog lives in a block of its own and is gone before the service is called.
        TBDIALOG d(nullptr, false);
        EXPECT_EQ(d._XSIRC, -1);
    }
    bool shown = false;
    tbgt::onDialog("TBDIALOG", [&shown](gui::Dialog& d) {
        shown = true;
        d.press("PBOK");
    });
    const auto a = serve23();
    // The manager is put back before the checks, so the fixture is in its usual state whatever
    // they find.
    objects::installDocManager(docs_.get());
    EXPECT_FALSE(shown);
    // The status is the one written with the request: the service sent no answer, not even CANCEL.
    EXPECT_EQ(a.status, "CALL_INITIAL");
    // The CAD window must be usable again although no dialog appeared.
    EXPECT_TRUE(sim_->window().enabled());
}

}  // namespace tamo::symbols::testing
