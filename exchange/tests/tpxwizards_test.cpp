// The package wizards: the wizard base with two pages of the test's own, the
// export wizard on a small project, the import file page on packages the
// export wrote, and the reconciliation dialog on check summaries.
#include "exchange/tpxwizards.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ui/laterdialog.h"
#include "common/value.h"
#include "exchange/kxassist.h"
#include "exchange/lastpaths.h"
#include "exchange/tests/tpx_testenv.h"
#include "exchange/tpx.h"
#include "exchange/tpxtask.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace tpxwizards_test {

using namespace tamo;
namespace xfs = std::filesystem;
namespace gt = tamo::gui::test;
using testsupport::outputLines;
using testsupport::readAll;
using testsupport::writeAll;

// The folder lies under the build tree and is made on demand. create_directories accepts one that
// already exists, so the tests can call this in whatever order they run.
std::string tpxWizardPngDir() {
    const xfs::path p = xfs::path(TAMO_BINARY_DIR) / "screenshots" / "exchange";
    xfs::create_directories(p);
    return p.string();
}

// A picture that cannot be saved marks the test as failed and names the picture, but the test goes
// on, since EXPECT does not return.
void tpxWizardPicture(const gui::Dialog& dlg, const std::string& name) {
    EXPECT_TRUE(dlg.savePng(tpxWizardPngDir() + "/" + name + ".png")) << name;
}

// A missing line and a hidden one both read as empty text. A caption left behind in a hidden line
// therefore does not count as a message, and comparing with "" means that the user sees none.
std::string errorLineOf(const app::_OXBASEDIALOG& dlg) {
    const gui::Control* line = dlg.errorLine();
    return line && line->isVisible() ? line->caption() : std::string();
}

// --- the wizard base with pages of the test's own ------------------------------------

// What the fake pages and the fake task were asked.
struct KxAssistRecord {
    // The record lives outside the wizard: wizard and pages hold it by reference, so it has to be
    // declared before them and outlive them.
    int checks = 0;
    int tasks = 0;
    int pages = 0;  // pages made
    // The two answers steer the fakes: taskAnswer decides whether the last step may end the
    // wizard, setDataAnswer whether a page takes its data. Set setDataAnswer before the wizard is
    // built, because its constructor already fills the first page.
    bool taskAnswer = true;
    bool setDataAnswer = true;
    std::vector<std::string> setData;  // the text each page was filled with
};

// A page whose data is its edit field's text; "bad" is invalid input.
class KxAssistFakePage : public exchange::KXASSISTPAGE {
public:
    // The page borrows the export page's window template, which brings the edit field SLEEXPORT
    // that the text is read from and written to.
    KxAssistFakePage(exchange::KXASSISTDIALOG& wizard, KxAssistRecord& record, int step)
        : KXASSISTPAGE(wizard, "TPXOUTTABEXPORTWIN"), record_(record), step_(step) {}
    std::string CAPTION() const override { return "Seite " + std::to_string(step_); }
    // The call is counted before the text is looked at, so refused input counts as well. The page
    // itself puts the reason on the wizard's error line; the caller gets just the answer.
    bool CHECKINPUT() override {
        ++record_.checks;
        if (text() == "bad") {
            wizard().ERRMSG("Eingabe " + std::to_string(step_) + " ungültig", true);
            return false;
        }
        return true;
    }
    // The list holds one std::any with a std::string in it. SETDATA casts back to exactly that
    // type; another type stored here would make its any_cast throw.
    exchange::KXSTEPDATA GETDATA() override { return {text()}; }
    // An empty list means that nothing is stored for the step yet and is noted as "<leer>": the
    // first visit to step 2 gives "2:<leer>", a return after typing "zwei" gives "2:zwei". The
    // note is made before the answer, so a refused filling is recorded too.
    bool SETDATA(const exchange::KXSTEPDATA& data) override {
        const std::string value = data.empty() ? std::string("<leer>") : std::any_cast<std::string>(data[0]);
        record_.setData.push_back(std::to_string(step_) + ":" + value);
        if (!data.empty()) get<gui::Edit>("SLEEXPORT").setText(value);
        return record_.setDataAnswer;
    }
    std::string text() const { return get<gui::Edit>("SLEEXPORT").text(); }

private:
    KxAssistRecord& record_;
    int step_;
};

class KxAssistFakeWizard : public exchange::KXASSISTDIALOG {
public:
    // Steps count from 1 in the order of kinds. DISPLAYSTEP is called here because a virtual call
    // made while the base is still being constructed would not reach this class's createPage.
    // After the constructor the first page is there and filled.
    KxAssistFakeWizard(KxAssistRecord& record, const std::vector<std::int16_t>& kinds)
        : KXASSISTDIALOG(nullptr), record_(record) {
        setClassName("KXASSISTFAKE");
        for (const std::int16_t kind : kinds) addStep(kind);
        setCurrentStep(1);
        DISPLAYSTEP();
    }
    // True lets the last step's PBNEXT end the wizard with code 0; false leaves it open on that
    // step, where another press runs the task again.
    bool EXECUTETASK() override {
        ++record_.tasks;
        return record_.taskAnswer;
    }
    // The cast holds because createPage below makes no other kind of page.
    KxAssistFakePage& page() const { return static_cast<KxAssistFakePage&>(*currentPage()); }

protected:
    // Counting here lets a test see whether a request for a step made a page or was turned down
    // before that.
    std::unique_ptr<exchange::KXASSISTPAGE> createPage(int step) override {
        ++record_.pages;
        return std::make_unique<KxAssistFakePage>(*this, record_, step);
    }

private:
    KxAssistRecord& record_;
};

class KxAssistTest : public lang_test::LangEnv {
protected:
    using W = exchange::KXASSISTDIALOG;
    // As a member of the fixture the record starts fresh for each test and outlives the wizard
    // that the test body declares.
    KxAssistRecord record;
};

// One wizard walks through the table, so the rows must stay in step order. The third press comes
// on the last step: it runs the task and ends the wizard, which is why the end is checked after
// the loop.
TEST_F(KxAssistTest, ButtonsFollowTheKindOfTheStep) {
    KxAssistFakeWizard w(record, {W::KSTEPFIRST, W::KSTEPMIDDLE, W::KSTEPLAST});
    const struct {
        int step;
        bool back;
        const char* next;
    } cases[] = {{1, false, "&Weiter"}, {2, true, "&Weiter"}, {3, true, "&Fertig"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_EQ(w.currentStep(), c.step);
        EXPECT_EQ(w.control("PBBACK")->isVisible(), c.back);
        EXPECT_EQ(w.control("PBNEXT")->caption(), c.next);
        auto& tabs = w.get<gui::TabControl>("TABSTEP");
        // The tab control holds a single page at a time, the one of the current step, and not one
        // tab for each step.
        ASSERT_EQ(tabs.pageCount(), 1);
        EXPECT_EQ(tabs.attachedPage(tabs.currentPage()), w.currentPage());
        w.PBNEXT();
    }
    EXPECT_EQ(record.tasks, 1);
    EXPECT_TRUE(w.isEnded());
    EXPECT_EQ(w.endCode(), 0);
}

// Back checks the input just as Next does. The refused text stays in the field, so the same wizard
// can be used for both buttons without typing it again.
TEST_F(KxAssistTest, InvalidInputKeepsTheStepForNextAndBack) {
    KxAssistFakeWizard w(record, {W::KSTEPFIRST, W::KSTEPLAST});
    w.PBNEXT();
    ASSERT_EQ(w.currentStep(), 2);
    w.page().get<gui::Edit>("SLEEXPORT").setText("bad");
    for (const char* button : {"PBBACK", "PBNEXT"}) {
        SCOPED_TRACE(button);
        w.press(button);
        EXPECT_EQ(w.currentStep(), 2);
        EXPECT_EQ(errorLineOf(w), "Eingabe 2 ungültig");
        EXPECT_EQ(w.page().text(), "bad");
    }
    EXPECT_EQ(record.tasks, 0);
    EXPECT_FALSE(w.isEnded());
    EXPECT_TRUE(w.GETSTEPDATA(2).empty()) << "nothing stored of invalid input";
}

// Leaving a step in either direction stores its input, and showing a step hands the stored input
// to its page.
TEST_F(KxAssistTest, InputChangedOnAStepComesBackAfterBackAndForward) {
    KxAssistFakeWizard w(record, {W::KSTEPFIRST, W::KSTEPLAST});
    w.page().get<gui::Edit>("SLEEXPORT").setText("eins");
    w.PBNEXT();
    w.page().get<gui::Edit>("SLEEXPORT").setText("zwei");
    w.PBBACK();
    ASSERT_EQ(w.currentStep(), 1);
    EXPECT_EQ(w.page().text(), "eins");
    w.PBNEXT();
    ASSERT_EQ(w.currentStep(), 2);
    EXPECT_EQ(w.page().text(), "zwei");
    // The constructor fills step 1 with nothing, the first Next fills step 2 with nothing, Back
    // brings "eins" to step 1 and the second Next brings "zwei" to step 2. That makes four
    // fillings, in this order.
    EXPECT_EQ(record.setData, (std::vector<std::string>{"1:<leer>", "2:<leer>", "1:eins", "2:zwei"}));
    // Each step's stored input by its number; none before the first or after the last.
    ASSERT_EQ(w.GETSTEPDATA(1).size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(w.GETSTEPDATA(1).at(0)), "eins");
    EXPECT_EQ(std::any_cast<std::string>(w.GETSTEPDATA(2).at(0)), "zwei");
    EXPECT_TRUE(w.GETSTEPDATA(0).empty());
    EXPECT_TRUE(w.GETSTEPDATA(3).empty());
}

// With two steps, -1 and 3 lie outside. GETTAB has to turn them down before it makes a page, and
// the page on show must stay the current one; the values taken first are there to compare with.
TEST_F(KxAssistTest, NoPageBeforeTheFirstOrAfterTheLastStep) {
    KxAssistFakeWizard w(record, {W::KSTEPFIRST, W::KSTEPLAST});
    const int pages = record.pages;
    const exchange::KXASSISTPAGE* shown = w.currentPage();
    for (const int step : {-1, 3}) EXPECT_EQ(w.GETTAB(step), nullptr) << step;
    EXPECT_EQ(record.pages, pages);
    EXPECT_EQ(w.currentPage(), shown);
}

TEST_F(KxAssistTest, PageRefusingItsDataEndsTheWizardBeforeItIsShown) {
    // This has to come before the wizard is built: the refusal happens while the constructor shows
    // step 1, so the wizard has already ended when the constructor returns.
    record.setDataAnswer = false;
    KxAssistFakeWizard w(record, {W::KSTEPFIRST, W::KSTEPLAST});
    EXPECT_TRUE(w.isEnded());
    EXPECT_EQ(w.endCode(), 2);
    EXPECT_EQ(w._XSIRC, 2);
    // Showing a wizard that has ended must return without opening a window, so no handler is set
    // up for one.
    w.SHOW();
    EXPECT_TRUE(gt::shownDialogs().empty());
}

// A failed task is not final: the wizard stays on step 2 with "daten" in the field, and once the
// task succeeds the next press on the same wizard ends it.
TEST_F(KxAssistTest, FailingTaskKeepsTheLastStepWithItsData) {
    record.taskAnswer = false;
    KxAssistFakeWizard w(record, {W::KSTEPFIRST, W::KSTEPLAST});
    w.PBNEXT();
    w.page().get<gui::Edit>("SLEEXPORT").setText("daten");
    w.PBNEXT();
    EXPECT_EQ(record.tasks, 1);
    EXPECT_FALSE(w.isEnded());
    EXPECT_EQ(w.currentStep(), 2);
    EXPECT_EQ(w.page().text(), "daten");
    record.taskAnswer = true;
    w.PBNEXT();
    EXPECT_TRUE(w.isEnded());
    EXPECT_EQ(w.endCode(), 0);
}

TEST_F(KxAssistTest, CancelAndEscapeEndWithoutChecks) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        // Each round has its own record, so calls counted while cancelling cannot add up with
        // those of the Escape round.
        KxAssistRecord r;
        KxAssistFakeWizard w(r, {W::KSTEPFIRST, W::KSTEPLAST});
        // CHECKINPUT would refuse this text. That the wizard still ends, with no check counted,
        // shows that both ways out go past the check.
        w.page().get<gui::Edit>("SLEEXPORT").setText("bad");
        // The handler is found by the class name the fake wizard gave itself. It must be in place
        // before SHOW, because it does the pressing while the dialog is up.
        gt::onDialog("KXASSISTFAKE", [escape](gui::Dialog& d) {
            if (escape)
                d.pressEscape();
            else
                d.press("PBCANCEL");
        });
        w.SHOW();
        EXPECT_TRUE(w.isEnded());
        EXPECT_EQ(w.endCode(), 2);
        EXPECT_EQ(r.checks, 0);
        EXPECT_EQ(r.tasks, 0);
    }
}

// --- export wizard -------------------------------------------------------------------

class TpxOutWizardTest : public tpx_test::TpxProjectEnv {
protected:
    // The base goes first, since root and docs_ come from it. The folder OUT receives the
    // packages; NOFOLDER in the name checks is left missing on purpose.
    void SetUp() override {
        TpxProjectEnv::SetUp();
        objects::installDocManager(&docs_);
        // Takes the place of the log viewer: it notes the path it was asked to show and opens
        // nothing. " oem" is added unless the second argument is false, so a bare path in viewer
        // also proves that false was passed.
        app::registerLaterDialog("KXFILTERLOGFILEDIALOG", [this](app::WindowHandle, const std::vector<Value>& a) {
            viewer.push_back(a.at(0).text() + (a.at(1).logicalOr(true) ? " oem" : ""));
            return app::DialogOutcome{};
        });
        xfs::create_directories(root / "OUT");
    }
    // Undone before the base is torn down: the registered function captures this fixture and must
    // not outlive it, and the document manager must no longer be installed when the base cleans
    // up.
    void TearDown() override {
        app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
        objects::installDocManager(nullptr);
        TpxProjectEnv::TearDown();
    }
    // A wizard on its export page.
    std::unique_ptr<exchange::TPXOUTDIALOG> onExportPage() {
        // The welcome page needs no input, so one Next reaches the export page. The step is
        // checked with EXPECT because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        auto w = std::make_unique<exchange::TPXOUTDIALOG>(nullptr);
        w->PBNEXT();
        EXPECT_EQ(w->currentStep(), 2);
        return w;
    }
    // Looks the field up on the current page at each call, so it follows the wizard when the page
    // changes. It is meant for the export page, step 2.
    static gui::Edit& field(const exchange::KXASSISTDIALOG& w) { return w.currentPage()->get<gui::Edit>("SLEEXPORT"); }
    std::string package() const { return (root / "OUT" / "PROJ.TPX").string(); }
    std::vector<std::string> viewer;
};

TEST_F(TpxOutWizardTest, OpensOnTheWelcomePage) {
    exchange::TPXOUTDIALOG w(nullptr);
    EXPECT_EQ(w.caption(), "tamoCAD Export-Assistent");
    EXPECT_EQ(w.currentPage()->className(), "TPXTABWELCOMEDIALOG");
    EXPECT_EQ(w.currentPage()->control("FTWELCOME")->caption(), "Willkommen zum tamoCAD Export-Assistenten.");
    EXPECT_FALSE(w.control("PBBACK")->isVisible());
    tpxWizardPicture(w, "TPXOUTDIALOG-Willkommen");
    w.PBNEXT();
    auto& page = *w.currentPage();
    EXPECT_EQ(page.className(), "TPXOUTTABEXPORTDIALOG");
    EXPECT_TRUE(page.get<gui::Button>("RBSYSONLY").isChecked());
    EXPECT_FALSE(page.get<gui::Button>("RBALL").isChecked());
    EXPECT_EQ(w.control("PBNEXT")->caption(), "&Fertig");
    // The entries just fill the page for the picture. The wizard is not finished, so no package is
    // written.
    page.get<gui::Edit>("SLEEXPORT").setText(package());
    page.get<gui::Edit>("MLEDESCR").setText("Stand März\r\nzweite Zeile");
    tpxWizardPicture(w, "TPXOUTDIALOG-Export-Datei");
}

TEST_F(TpxOutWizardTest, NameChecksShowTheirMessage) {
    auto w = onExportPage();
    // The rows run on one wizard, so the valid name at the end also has to clear the message of
    // the row before it. That name stands between blanks: the check must trim it before it tries
    // the file.
    const struct {
        std::string name;
        const char* message;  // nullptr: valid
    } cases[] = {
        {"", "Name für Exportdatei nicht angegeben."},
        {"    ", "Name für Exportdatei nicht angegeben."},
        {(root / "NOFOLDER" / "P.TPX").string(), "Ungültiger Dateiname für Exportdatei."},
        {(root / "OUT").string(), "Ungültiger Dateiname für Exportdatei."},
        {"  " + package() + "  ", nullptr},
    };
    // The test file is closed again: a check that kept it open would use up
    // the program's descriptors one name at a time.
    const auto openOnTheName = [this] {
        // Counts the descriptors whose link target begins with the package path; rfind with
        // position 0 is a prefix test. It also catches a file already removed but still open,
        // which Linux lists as the path followed by " (deleted)".
        int n = 0;
        for (const auto& fd : xfs::directory_iterator("/proc/self/fd")) {
            // With the error code a descriptor that has gone by the time it is read gives an empty
            // path, which does not match, instead of an exception.
            std::error_code ec;
            if (xfs::read_symlink(fd.path(), ec).string().rfind(package(), 0) == 0) ++n;
        }
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field(*w).setText(c.name);
        EXPECT_EQ(w->currentPage()->CHECKINPUT(), c.message == nullptr);
        EXPECT_EQ(errorLineOf(*w), c.message ? c.message : "");
    }
    EXPECT_FALSE(xfs::exists(package())) << "the test file goes again";
    EXPECT_EQ(openOnTheName(), 0);
    // An existing file passes as it is.
    writeAll(package(), "earlier");
    field(*w).setText(package());
    // The check tries whether the file can be written, but must neither empty nor remove one that
    // was there before.
    EXPECT_TRUE(w->currentPage()->CHECKINPUT());
    EXPECT_EQ(readAll(package()), "earlier");
}

TEST_F(TpxOutWizardTest, NameGetsTheExtensionUnlessItHoldsOne) {
    auto w = onExportPage();
    // The extension is looked for anywhere in the name and in either case: "proj.tpx" and
    // "proj.TPX.old" stay as typed, while "/x/proj" has none and becomes "/x/proj.TPX". Blanks
    // around the name go first.
    const std::pair<std::string, std::string> cases[] = {{"/x/proj", "/x/proj.TPX"},
                                                         {"  /x/proj  ", "/x/proj.TPX"},
                                                         {"proj.tpx", "proj.tpx"},
                                                         {"proj.TPX.old", "proj.TPX.old"}};
    for (const auto& [typed, stored] : cases) {
        field(*w).setText(typed);
        w->currentPage()->get<gui::Button>("RBALL").setChecked(true);
        w->currentPage()->get<gui::Edit>("MLEDESCR").setText("Kommentar  \r\n");
        // GETDATA runs without CHECKINPUT here, so the folder /x need not exist. The list holds
        // the name, the comment without its trailing blanks and line break, and whether RBALL is
        // checked, in this order.
        const exchange::KXSTEPDATA data = w->currentPage()->GETDATA();
        ASSERT_EQ(data.size(), 3u);
        EXPECT_EQ(std::any_cast<std::string>(data[0]), stored) << typed;
        EXPECT_EQ(std::any_cast<std::string>(data[1]), "Kommentar");
        EXPECT_TRUE(std::any_cast<bool>(data[2]));
    }
}

TEST_F(TpxOutWizardTest, BackNeedsAValidNameAndKeepsTheChoices) {
    auto w = onExportPage();
    // Back stores the page's input, so it asks for the same valid name as finishing does; the
    // empty field holds the wizard on step 2.
    w->PBBACK();
    EXPECT_EQ(w->currentStep(), 2);
    EXPECT_EQ(errorLineOf(*w), "Name für Exportdatei nicht angegeben.");
    field(*w).setText((root / "OUT" / "proj").string());
    w->currentPage()->get<gui::Button>("RBALL").setChecked(true);
    w->currentPage()->get<gui::Edit>("MLEDESCR").setText("Kommentar");
    w->PBBACK();
    ASSERT_EQ(w->currentStep(), 1);
    EXPECT_EQ(errorLineOf(*w), "");
    w->PBNEXT();
    // The name was typed without an extension. It comes back with one because the step keeps what
    // GETDATA returned, not the raw text.
    EXPECT_EQ(field(*w).text(), (root / "OUT" / "proj.TPX").string());
    EXPECT_TRUE(w->currentPage()->get<gui::Button>("RBALL").isChecked());
    EXPECT_FALSE(w->currentPage()->get<gui::Button>("RBSYSONLY").isChecked());
    EXPECT_EQ(w->currentPage()->get<gui::Edit>("MLEDESCR").text(), "Kommentar");
}

// The page shows the choice it is given, whichever it showed before.
TEST_F(TpxOutWizardTest, ThePageShowsTheChoiceItIsGiven) {
    auto w = onExportPage();
    auto& page = static_cast<exchange::TPXOUTTABEXPORTDIALOG&>(*w->currentPage());
    // The order switches the choice in both directions. A page that checked the button for the
    // given value but left the other one checked would fail from the second round on.
    for (bool all : {true, false, true}) {
        // The comment is wrapped in std::string because the list holds std::any: a bare literal
        // would be stored as const char* and not match a cast to std::string.
        ASSERT_TRUE(page.SETDATA({std::string(package()), std::string("Stand"), all}));
        EXPECT_EQ(page.get<gui::Button>("RBALL").isChecked(), all) << all;
        EXPECT_EQ(page.get<gui::Button>("RBSYSONLY").isChecked(), !all) << all;
        EXPECT_EQ(std::any_cast<bool>(page.GETDATA().at(2)), all) << all;
    }
}

TEST_F(TpxOutWizardTest, BrowseStartsInTheLastFolderOrTheNamesFolderAndKeepsTheChoice) {
    ASSERT_TRUE(exchange::KXEXPORTSETLASTPATH((root / "LAST").string() + "/"));
    auto w = onExportPage();
    auto& page = static_cast<exchange::TPXOUTTABEXPORTDIALOG&>(*w->currentPage());
    const std::string chosen = (root / "OUT" / "NEU.TPX").string();
    // The answer has to be queued before PBBROWSE, which asks for the file while it runs. An empty
    // list, as queued for the next two calls, stands for a cancelled dialog.
    gt::queueFileAnswer({chosen});
    page.PBBROWSE();
    gt::queueFileAnswer({});
    field(*w).setText("/elsewhere/sub/x.TPX");
    page.PBBROWSE();
    EXPECT_EQ(field(*w).text(), "/elsewhere/sub/x.TPX") << "a cancelled dialog changes nothing";
    gt::queueFileAnswer({});
    field(*w).setText("bare.TPX");
    page.PBBROWSE();

    const auto& asked = gt::fileRequests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].kind, "save");
    // The field was empty on the first call, so the dialog starts in the stored folder and
    // suggests a name. With a name in the field its folder part counts: "/elsewhere/sub/x.TPX"
    // gives "/elsewhere/sub/", and "bare.TPX", which has none, gives "/".
    EXPECT_EQ(asked[0].initialDir, (root / "LAST").string() + "/");
    EXPECT_EQ(asked[0].fileName, "EXPORT.TPX");
    EXPECT_EQ(asked[0].filters,
              (std::vector<std::pair<std::string, std::string>>{{"tamoCAD Project eXchange", "*.TPX"}}));
    EXPECT_TRUE(asked[0].overwritePrompt);
    EXPECT_TRUE(asked[0].createPrompt);
    EXPECT_EQ(asked[1].initialDir, "/elsewhere/sub/");
    EXPECT_EQ(asked[2].initialDir, "/");
    // The chosen file's folder replaced LAST; the two cancelled dialogs after it did not store
    // theirs.
    EXPECT_EQ(exchange::KXEXPORTGETLASTPATH(), (root / "OUT").string() + "/");
}

TEST_F(TpxOutWizardTest, MissingMandatoryFileWritesTheLogAndShowsIt) {
    // The export cannot do without this file, so the task fails while collecting, before a package
    // is written.
    xfs::remove(project / "KXSET.DBF");
    auto w = onExportPage();
    field(*w).setText(package());
    w->PBNEXT();
    EXPECT_FALSE(w->isEnded());
    EXPECT_EQ(w->currentStep(), 2);
    EXPECT_EQ(readAll(project / "TPXOUT.LOG"), "Fehler beim Kopieren der Datei: KXSET.DBF\r\n");
    // The path stands without " oem", so the viewer was asked with false as its second argument.
    EXPECT_EQ(viewer, (std::vector<std::string>{(project / "TPXOUT.LOG").string()}));
    EXPECT_FALSE(xfs::exists(package()));
    // The package is first packed under the name with ".part", so a failed export must leave
    // neither that file nor the final one.
    EXPECT_FALSE(xfs::exists(package() + ".part"));
}

TEST_F(TpxOutWizardTest, UnwritableLogIsReportedInABox) {
    xfs::remove(project / "KXSET.DBF");
    // A folder of the log's name, and not an empty one: it cannot be opened for writing as a file,
    // nor taken away by a simple remove.
    xfs::create_directories(project / "TPXOUT.LOG" / "inside");
    auto w = onExportPage();
    field(*w).setText(package());
    // The box is answered while PBNEXT runs, so its answer must be waiting. With no log to show,
    // the text meant for it appears in the box and the viewer stays unused.
    gt::queueAnswer(gui::IDOK);
    w->PBNEXT();
    EXPECT_FALSE(w->isEnded());
    EXPECT_TRUE(viewer.empty());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Fehler beim Kopieren der Datei: KXSET.DBF\r\n");
    EXPECT_FALSE(xfs::exists(package()));
}

TEST_F(TpxOutWizardTest, UnwrittenPackageKeepsTheWizardOpenAndSaysSo) {
    // A folder holding a file where the package is first packed: no archive can be written there.
    xfs::create_directories(xfs::path(package() + ".part") / "inside");
    auto w = onExportPage();
    field(*w).setText(package());
    w->PBNEXT();
    EXPECT_FALSE(w->isEnded());
    EXPECT_TRUE(viewer.empty());
    // The message names the package the user asked for, not the ".part" name on which the writing
    // failed.
    EXPECT_EQ(w->get<gui::FixedText>("ERRMSG").caption(), "Datei kann nicht geschrieben werden: " + package());
    EXPECT_FALSE(xfs::exists(package()));
}

TEST_F(TpxOutWizardTest, GoodExportThroughTheRegisteredWizardEndsWithZero) {
    exchange::installTpxWizards();
    // The cast in the handler holds because the dialog registered under this name is a
    // TPXOUTDIALOG. The name is typed without an extension, and the package is later opened as
    // PROJ.TPX.
    gt::onDialog("TPXOUTDIALOG", [this](gui::Dialog& d) {
        auto& w = static_cast<exchange::TPXOUTDIALOG&>(d);
        d.press("PBNEXT");
        field(w).setText((root / "OUT" / "PROJ").string());
        w.currentPage()->get<gui::Edit>("MLEDESCR").setText("Kommentar");
        d.press("PBNEXT");
    });
    const auto out = app::showLaterDialog("TPXOUTDIALOG", 0);
    // Both wizards that installTpxWizards registered are taken out before the ASSERT, so a failed
    // one cannot leave them behind for later tests.
    app::unregisterLaterDialog("TPXOUTDIALOG");
    app::unregisterLaterDialog("TPXINDIALOG");
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->status, 0);
    EXPECT_TRUE(viewer.empty());
    // A second TPX reads the package back from disk, so the comment is shown to have been written
    // and not just held by the wizard.
    exchange::TPX read(project.string());
    ASSERT_TRUE(read.OPEN(package()));
    EXPECT_EQ(read.comment(), "Kommentar");
    EXPECT_EQ(exchange::TPXOUTDIALOG(nullptr).GETDATATAGS().size(), 0u);
}

// --- import wizard -------------------------------------------------------------------

// Records every text the error line was given.
class TpxErrorLineRecorder : public gui::FixedText {
public:
    using FixedText::FixedText;
    // Texts are kept in the order they were set, before they are shown. A test can so see messages
    // that are replaced within one call, such as the one shown during the analysis, which is gone
    // when PBBROWSE returns.
    void setCaption(const std::string& text) override {
        shown.push_back(text);
        FixedText::setCaption(text);
    }
    std::vector<std::string> shown;
};

class TpxInWizardRecording : public exchange::TPXINDIALOG {
public:
    // The recorder is put in under the error line's name, then setErrorLine makes the wizard write
    // to it. The base constructor has run by then, so texts it may have set are not in the record.
    TpxInWizardRecording() : TPXINDIALOG(nullptr), line(adopt<TpxErrorLineRecorder>("ERRMSG")) { setErrorLine(&line); }
    TpxErrorLineRecorder& line;
};

class TpxInWizardTest : public TpxOutWizardTest {
protected:
    void SetUp() override {
        TpxOutWizardTest::SetUp();
        exchange::TPX tpx(project.string());
        // PREPAREZIP gathers the project's files and ZIP writes them, so this order matters. The
        // comment carries runs of blanks so that a test can see whether the page keeps them.
        ASSERT_TRUE(tpx.PREPAREZIP("Kommentar\r\nSpalte  1   2"));
        ASSERT_TRUE(tpx.ZIP(package()));
        writeAll(root / "OUT" / "NONE.TPX", "no package");
    }
    static gui::Edit& file(const exchange::KXASSISTDIALOG& w) { return w.currentPage()->get<gui::Edit>("SLEIMPORT"); }
    static gui::Edit& info(const exchange::KXASSISTDIALOG& w) { return w.currentPage()->get<gui::Edit>("MLEDESCR"); }
    // The cast holds on step 2, where the current page is the import file page; the welcome page
    // before it is of another type.
    static exchange::TPXINTABIMPORTDIALOG& page(const exchange::KXASSISTDIALOG& w) {
        return static_cast<exchange::TPXINTABIMPORTDIALOG&>(*w.currentPage());
    }
};

TEST_F(TpxInWizardTest, ChosenPackageIsAnalysedAndShown) {
    ASSERT_TRUE(exchange::KXEXPORTSETLASTPATH((root / "OUT").string() + "/"));
    TpxInWizardRecording w;
    EXPECT_EQ(w.caption(), "tamoCAD Import-Assistent");
    EXPECT_EQ(w.currentPage()->control("FTDESCR")->caption(),
              "Der Assistent wird Sie durch die notwendigen Schritte führen um Projekt-Daten einzulesen.");
    tpxWizardPicture(w, "TPXINDIALOG-Willkommen");
    w.PBNEXT();
    ASSERT_EQ(w.currentStep(), 2);
    EXPECT_TRUE(w.control("PBBACK")->isVisible());
    EXPECT_EQ(w.control("PBNEXT")->caption(), "&Fertig");
    // Drops the texts of the earlier steps, so that the first one recorded below comes from the
    // browsing.
    w.line.shown.clear();
    gt::queueFileAnswer({package()});
    page(w).PBBROWSE();
    ASSERT_FALSE(gt::fileRequests().empty());
    EXPECT_EQ(gt::fileRequests()[0].kind, "open");
    EXPECT_EQ(gt::fileRequests()[0].initialDir, (root / "OUT").string() + "/");
    EXPECT_EQ(file(w).text(), package());
    // The analysis announces itself first and clears the line at the end; further texts in between
    // are allowed.
    ASSERT_GE(w.line.shown.size(), 2u);
    EXPECT_EQ(w.line.shown.front(), "Analysiere " + package() + " ...");
    EXPECT_EQ(w.line.shown.back(), "");
    ASSERT_NE(page(w).package(), nullptr);
    EXPECT_EQ(info(w).text(), page(w).package()->CINFO());
    EXPECT_NE(info(w).text().find("Spalte  1   2"), std::string::npos);
    EXPECT_TRUE(w.currentPage()->CHECKINPUT());
    tpxWizardPicture(w, "TPXINDIALOG-Import-Datei");
}

TEST_F(TpxInWizardTest, FileThatIsNoPackageCannotBeFinished) {
    TpxInWizardRecording w;
    w.PBNEXT();
    gt::queueFileAnswer({(root / "OUT" / "NONE.TPX").string()});
    page(w).PBBROWSE();
    EXPECT_EQ(errorLineOf(w), "Ungültiges Dateiformat.");
    EXPECT_EQ(page(w).package(), nullptr);
    EXPECT_EQ(info(w).text(), "");
    // Next checks the page again, finds no opened package and refuses before the import starts, so
    // no question is asked and the project keeps its files.
    w.PBNEXT();
    EXPECT_FALSE(w.isEnded());
    EXPECT_EQ(errorLineOf(w), "Ungültiges Dateiformat.");
    EXPECT_TRUE(gt::shownBoxes().empty()) << "the import never asked";
    EXPECT_TRUE(xfs::exists(project / "A.DWG"));
}

// A file step refused keeps the user on it, forward and back alike, with the
// error line saying why and the focus in the file field: first with the
// field empty, then with a file that is no package.
TEST_F(TpxInWizardTest, ARefusedFileKeepsTheStepWithTheFocusInTheField) {
    TpxInWizardRecording w;
    // Shown and active, so that the focus can move.
    w.show();
    // Qt gives the keyboard focus to a control just in the active window; without this line
    // hasFocus would stay false whatever the wizard does.
    QApplication::setActiveWindow(w.window());
    w.PBNEXT();
    ASSERT_EQ(w.currentStep(), 2);
    const struct {
        std::string file;
        const char* error;
    } cases[] = {{"", "Keine Importdatei gewählt."}, {(root / "OUT" / "NONE.TPX").string(), "Ungültiges Dateiformat."}};
    // The wizard is kept between the cases, so the empty field has to come first: once a file was
    // chosen the field is filled.
    for (const auto& c : cases) {
        if (!c.file.empty()) {
            gt::queueFileAnswer({c.file});
            page(w).PBBROWSE();
        }
        for (const bool back : {false, true}) {
            SCOPED_TRACE(c.error + std::string(back ? " back" : " forward"));
            // Moves the focus away first. Otherwise it could still be in the field from the round
            // before, and the check would pass without the wizard having set it.
            w.control("PBNEXT")->setFocus();
            back ? w.PBBACK() : w.PBNEXT();
            EXPECT_EQ(w.currentStep(), 2);
            EXPECT_FALSE(w.isEnded());
            EXPECT_EQ(errorLineOf(w), c.error);
            EXPECT_TRUE(file(w).hasFocus());
        }
    }
    EXPECT_TRUE(gt::shownBoxes().empty()) << "the import never asked";
}

// A package whose entry carries zip64 sizes without the field that holds
// them cannot be read whole: the box names the entry.
TEST_F(TpxInWizardTest, APackageWithAnEntryItCannotReadNamesTheEntry) {
    std::string bytes = readAll(package());
    // The first entry's header stands at offset 0; searching from 4 skips it and finds the header
    // of the second entry.
    const auto second = bytes.find("PK\x03\x04", 4);
    ASSERT_NE(second, std::string::npos);
    // The name's length is a 16-bit number with the low byte first: 09 00 gives 9. The casts keep
    // a byte from 0x80 up from becoming negative. The name itself follows the fixed header of 30
    // bytes.
    const std::size_t nameLength = static_cast<unsigned char>(bytes[second + 26]) |
                                   (static_cast<unsigned char>(bytes[second + 27]) << 8);
    const std::string entry = bytes.substr(second + 30, nameLength);
    // Offsets 18 and 22 hold the compressed and the plain size, four bytes each. With all bits set
    // they refer to a zip64 field, which this entry lacks. Replacing 8 bytes by 8 leaves the
    // offsets of the other entries as they were.
    bytes.replace(second + 18, 8, std::string(8, '\xFF'));
    const std::string broken = (root / "OUT" / "ZIP64.TPX").string();
    writeAll(broken, bytes);
    TpxInWizardRecording w;
    w.PBNEXT();
    gt::queueAnswer(gui::IDOK);
    gt::queueFileAnswer({broken});
    page(w).PBBROWSE();
    EXPECT_EQ(errorLineOf(w), "Ungültiges Dateiformat.");
    EXPECT_EQ(page(w).package(), nullptr);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Dieser Eintrag des Pakets kann nicht gelesen werden:\n" + entry);
}

TEST_F(TpxInWizardTest, EmptyFieldAndCancelledDialog) {
    TpxInWizardRecording w;
    w.PBNEXT();
    // The first Next leaves the welcome page; this one is pressed on the file page while its field
    // is still empty.
    w.PBNEXT();
    EXPECT_EQ(errorLineOf(w), "Keine Importdatei gewählt.");
    EXPECT_FALSE(w.isEnded());
    gt::queueFileAnswer({package()});
    page(w).PBBROWSE();
    // Kept to compare with after the cancelled dialog: the page must still hold the same package
    // object, not one opened anew or none.
    const auto held = page(w).package();
    const std::string shownInfo = info(w).text();
    gt::queueFileAnswer({});
    page(w).PBBROWSE();
    EXPECT_EQ(file(w).text(), package());
    EXPECT_EQ(info(w).text(), shownInfo);
    EXPECT_EQ(page(w).package(), held);
    ASSERT_EQ(gt::fileRequests().size(), 2u);
    EXPECT_EQ(gt::fileRequests()[1].initialDir, (root / "OUT").string() + "/");
}

TEST_F(TpxInWizardTest, BackAndForwardKeepTheOpenedPackage) {
    TpxInWizardRecording w;
    w.PBNEXT();
    gt::queueFileAnswer({package()});
    page(w).PBBROWSE();
    const auto held = page(w).package();
    ASSERT_NE(held, nullptr);
    w.PBBACK();
    ASSERT_EQ(w.currentStep(), 1);
    w.PBNEXT();
    // Comparing the pointers shows that the step kept the opened package itself and did not read
    // the file a second time.
    EXPECT_EQ(page(w).package(), held);
    EXPECT_EQ(file(w).text(), package());
    EXPECT_EQ(info(w).text(), held->CINFO());
}

// --- reconciliation ------------------------------------------------------------------

class TpxInDetailTest : public lang_test::LangEnv {
protected:
    // Names are the same for all rows, so the cases differ just in their counts. Each row gets a
    // head of its own.
    static exchange::TpxSummaryRow row(long added, long changed, long incompatible) {
        exchange::TpxSummaryRow r;
        r.head = std::make_shared<exchange::TPXTASK>();
        r.head->_XCSUBSYS = "Kabel";
        r.head->_XCCLASS = "Stammdaten";
        r.added = added;
        r.changed = changed;
        r.incompatible = incompatible;
        return r;
    }
};

TEST_F(TpxInDetailTest, StandardButtonOnlyWithoutChangedOrIncompatibleRows) {
    // A single changed or incompatible entry in one row is enough to block the standard button: in
    // "Changed" the first row has two new entries, yet the one change in the second row disables
    // it. No rows at all leave it enabled.
    const struct {
        const char* name;
        std::vector<exchange::TpxSummaryRow> rows;
        bool standard;
    } cases[] = {{"OnlyNew", {row(2, 0, 0), row(1, 0, 0)}, true},
                 {"Changed", {row(2, 0, 0), row(0, 1, 0)}, false},
                 {"Incompatible", {row(0, 0, 1)}, false},
                 {"Empty", {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exchange::TPX tpx(app::kUndefinedProject);
        // The results are set by hand, so neither a project nor a check is needed. They must be
        // there before the dialog is built, because its list and buttons are read without showing
        // it.
        tpx._XARESULT = c.rows;
        exchange::TPXINDETAILDIALOG d(nullptr, false, tpx);
        EXPECT_EQ(d.get<gui::ListView>("LVRESULT").itemCount(), static_cast<int>(c.rows.size()));
        EXPECT_EQ(d.control("PBSTANDARD")->isEnabled(), c.standard);
        EXPECT_TRUE(d.control("PBREDIR")->isEnabled());
        tpxWizardPicture(d, std::string("TPXINDETAILDIALOG-") + c.name);
    }
}

TEST_F(TpxInDetailTest, ButtonsGiveTheChoice) {
    const struct {
        const char* button;  // nullptr: Escape
        int choice;
    } cases[] = {{"PBSTANDARD", 1}, {"PBREDIR", 2}, {"PBCANCEL", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "Escape");
        exchange::TPX tpx(app::kUndefinedProject);
        // A row with nothing but new entries leaves PBSTANDARD enabled, so that it can be pressed.
        tpx._XARESULT = {row(1, 0, 0)};
        // Capturing c by reference is enough: the handler runs inside tpxChooseInstallation,
        // within the same round of the loop.
        gt::onDialog("TPXINDETAILDIALOG", [&c](gui::Dialog& d) {
            if (c.button)
                d.press(c.button);
            else
                d.pressEscape();
        });
        EXPECT_EQ(exchange::tpxChooseInstallation(nullptr, tpx), c.choice);
    }
}

// A package without master data: the check finds nothing to reconcile.
class TpxInRunTest : public TpxInWizardTest {
protected:
    void SetUp() override {
        TpxInWizardTest::SetUp();
        // Written before PREPAREZIP, so that the new package is packed under these settings. It
        // replaces the one the base SetUp wrote under the same name.
        writeAll(md / "TPX.INI", "[SUBSYSTEMS]\r\nV=0\r\nEIB=0\r\nCABLE=0\r\nILIB=0\r\n");
        exchange::TPX tpx(project.string());
        ASSERT_TRUE(tpx.PREPAREZIP(""));
        ASSERT_TRUE(tpx.ZIP(package()));
    }
};

TEST_F(TpxInRunTest, CancelledReconciliationLeavesTheProjectAlone) {
    // Lists the names at the top level of the project. Contents are not compared here; for
    // KXSET.DBF that is done separately.
    const auto before = [this] {
        std::vector<std::string> names;
        for (const auto& e : xfs::directory_iterator(project)) names.push_back(e.path().filename().string());
        return names;
    };
    const auto files = before();
    const std::string kxset = readAll(project / "KXSET.DBF");
    TpxInWizardRecording w;
    w.PBNEXT();
    gt::queueFileAnswer({package()});
    page(w).PBBROWSE();
    // Two questions come up before the reconciliation; with both answered yes the import goes on
    // as far as the dialog that is then cancelled.
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    gt::onDialog("TPXINDETAILDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    w.PBNEXT();
    // Cancelling counts as a failed task, so the wizard stays on the file step with the package
    // still chosen.
    EXPECT_FALSE(w.isEnded());
    EXPECT_EQ(w.currentStep(), 2);
    EXPECT_EQ(file(w).text(), package());
    // Proves that the import got as far as the reconciliation. Without this an import that stopped
    // earlier would leave the project unchanged too and pass.
    EXPECT_EQ(gt::shownDialogs(), (std::vector<std::string>{"TPXINDETAILDIALOG"}));
    EXPECT_EQ(before(), files);
    EXPECT_EQ(readAll(project / "KXSET.DBF"), kxset);
}

}  // namespace tpxwizards_test
