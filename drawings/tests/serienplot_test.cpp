// The batch plot's files: the format files offered under their first
// lines, the script and exchange file for one and three drawings, long and
// blank answer lines, old plot files, the partner edition's closing line,
// and drawing paths that would change the script's commands.
#include "drawings/plot/serienplot.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPixmap>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/appvalues.h"
#include "app/exchangefile.h"
#include "app/laterdialog.h"
#include "app/oxbasedialog.h"
#include "app/oysetup.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"

namespace {

namespace pfs = std::filesystem;
namespace gui = tamo::gui;
using tamo::drawings::CREATE_SPLOT_SCRIPT_ACAD;
using tamo::drawings::GET_FMT_FILES_ACAD;
using tamo::drawings::PlotFormat;

// Runs the batch plot's script writer and its dialog on format files that each test writes into
// the data folder, then compares the results byte for byte. Data flows from a WINPLOT format file
// and a list of drawing names into PLOTJOB.SCR in the project folder and into the parameters of
// the exchange file; the fixture's helpers write the first and read back the other two. Where a
// call shows a message box, the answer is queued before that call. The dialog tests take their
// drawings from a small owner object and end in the same script check.
class BatchPlotFiles : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        data = setup->CDAT();
        // The folder has to exist before format() runs, because an ofstream creates no directories
        // and would silently write nothing. A folder that is already there is no error.
        pfs::create_directories(data);
    }
    void format(const std::string& name, const std::string& content) const {
        // Binary mode keeps the given \r\n as it stands on every platform. The temporary stream is
        // closed at the end of the statement, so the content is on disk before the next call reads
        // it.
        std::ofstream(pfs::path(data) / name, std::ios::binary) << content;
    }
    std::string script() const {
        // A missing script reads as an empty string, so a comparison with expected text fails
        // instead of throwing.
        std::ifstream in(project / "PLOTJOB.SCR", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<std::string> exchange() {
        std::string status;
        std::vector<std::string> parameters;
        // EXPECT rather than ASSERT, because this helper returns a value and an ASSERT may only be
        // used in a function returning void.
        EXPECT_TRUE(tamo::app::OXCDGETPARAMETERS(status, parameters));
        EXPECT_EQ(status, "CALL_INITIAL");
        return parameters;
    }
    std::string dwg(const std::string& name) const { return (project / name).string(); }
    std::string data;
};

}  // namespace

TEST_F(BatchPlotFiles, FormatFilesAreOfferedUnderTheirFirstLines) {
    format("WINPLOT1.FMT", "A4 quer\r\nJ\r\n");
    // The character after WINPLOT may be a letter as well as a digit. Two characters, as in
    // WINPLOT12, or another beginning, as in PLOT1, keep a file out of the list.
    format("WINPLOTA.FMT", "A3 hoch\r\n");
    format("WINPLOT12.FMT", "kein Format\r\n");
    format("PLOT1.FMT", "kein Format\r\n");
    std::vector<PlotFormat> formats;
    ASSERT_TRUE(GET_FMT_FILES_ACAD(formats));
    ASSERT_EQ(formats.size(), 2u);
    // The description is the work table's 60-character field.
    EXPECT_EQ(formats[0].description, "A4 quer" + std::string(53, ' '));
    EXPECT_EQ(formats[0].path, (pfs::path(data) / "WINPLOT1.FMT").string());
    // "A3 hoch" has 7 characters, and 53 blanks fill it up to 60.
    EXPECT_EQ(formats[1].description, "A3 hoch" + std::string(53, ' '));
}

TEST_F(BatchPlotFiles, NoFormatFileIsReported) {
    // The box for the missing format files takes its answer from this queue, so the answer must be
    // there before the call.
    gui::test::queueAnswer(gui::IDOK);
    std::vector<PlotFormat> formats;
    EXPECT_FALSE(GET_FMT_FILES_ACAD(formats));
    EXPECT_TRUE(formats.empty());
    EXPECT_NE(gui::test::shownBoxes().back().text.find("Es sind keine *.FMT-Dateien"), std::string::npos);
}

TEST_F(BatchPlotFiles, ScriptsForOneAndThreeDrawings) {
    const std::string longLine(70, 'x');
    format("WINPLOT1.FMT", "A4 quer\r\n  J  \r\n   \r\n" + longLine + "\r\n");
    // What remains of the four format lines: the description is dropped, "  J  " is trimmed to
    // "J", the blank line stays as an empty answer, and the 70 characters are cut to 60.
    const std::string answers = "J\r\n\r\n" + std::string(60, 'x') + "\r\n";
    // A plot file left from an earlier run. It belongs to Plan2, so it matters only for the second
    // call below, which has to remove it.
    std::ofstream(project / "Plan2.PLT") << "alt";

    ASSERT_TRUE(CREATE_SPLOT_SCRIPT_ACAD(0, {"Plan1"}, (pfs::path(data) / "WINPLOT1.FMT").string()));
    // The script has no _OPEN for the first drawing. Its path travels in the exchange file
    // instead, in upper case.
    EXPECT_EQ(script(), "_PLOT\r\n" + answers + "_FILEDIA 1\r\n");
    EXPECT_EQ(exchange(), (std::vector<std::string>{"_SPLOT", dwg("PLOTJOB.SCR"), tamo::gui::upperAscii(dwg("Plan1.DWG"))}));

    // Each drawing after the first adds _OPEN with its quoted path, then _PLOT and the same
    // answers again. _FILEDIA 1 comes once, at the very end.
    ASSERT_TRUE(CREATE_SPLOT_SCRIPT_ACAD(0, {"Plan1", "Plan2", "IN-0003"}, (pfs::path(data) / "WINPLOT1.FMT").string()));
    EXPECT_EQ(script(), "_PLOT\r\n" + answers + "_OPEN\r\n\"" + dwg("Plan2") + "\"\r\n_PLOT\r\n" + answers +
                            "_OPEN\r\n\"" + dwg("IN-0003") + "\"\r\n_PLOT\r\n" + answers + "_FILEDIA 1\r\n");
    // One drawing gave three parameters and three drawings give five: two fixed ones and one for
    // each drawing.
    EXPECT_EQ(exchange().size(), 5u);
    EXPECT_FALSE(pfs::exists(project / "Plan2.PLT"));
}

TEST_F(BatchPlotFiles, ADescriptionOnlyFormatAndThePartnerEdition) {
    format("WINPLOT1.FMT", "nur Beschreibung\r\n");
    setup->CLICENSE(tamo::app::OYSETUP::KPARTNER);
    ASSERT_TRUE(CREATE_SPLOT_SCRIPT_ACAD(0, {"A", "B"}, (pfs::path(data) / "WINPLOT1.FMT").string()));
    // With no answer lines, _PLOT is followed directly by the next command. The partner edition
    // adds the quit line after _FILEDIA 1.
    EXPECT_EQ(script(), "_PLOT\r\n_OPEN\r\n\"" + dwg("B") + "\"\r\n_PLOT\r\n_FILEDIA 1\r\n._QUIT _Y\r\n");
}

TEST_F(BatchPlotFiles, APathThatWouldChangeTheScriptIsRefused) {
    format("WINPLOT1.FMT", "A4\r\nJ\r\n");
    // A quote would end the quoted path early and a line break would start a new command line; a
    // tab is refused as well.
    for (const std::string& bad : {std::string("Plan\"\r\n_ERASE"), std::string("Plan\n1"), std::string("Pl\tan")}) {
        gui::test::queueAnswer(gui::IDOK);
        EXPECT_FALSE(CREATE_SPLOT_SCRIPT_ACAD(0, {"Gut", bad}, (pfs::path(data) / "WINPLOT1.FMT").string()));
        EXPECT_NE(gui::test::shownBoxes().back().text.find(dwg(bad)), std::string::npos);
        // The first drawing, "Gut", is acceptable, yet no partly written script may remain when a
        // later one is refused.
        EXPECT_FALSE(pfs::exists(project / "PLOTJOB.SCR"));
    }
}

namespace {

// Hands the dialog fixed drawings and records nothing else.
class BatchPlotTestOwner : public tamo::drawings::SerienPlotOwner {
public:
    // Returns the member itself, not a copy, so later changes to the drawings show in the next
    // call.
    const std::vector<tamo::drawings::OXDWGPTR>& ADWGS() const override { return drawings; }
    std::vector<tamo::drawings::OXDWGPTR> drawings;
    void add(const std::string& physicalName) {
        auto d = std::make_shared<tamo::drawings::OXDWG>(nullptr);
        d->_XCPHYSICALNAME = physicalName;
        drawings.push_back(d);
    }
};

}  // namespace

TEST_F(BatchPlotFiles, DialogWithoutFormatsOffersOnlyCancel) {
    // The missing formats are reported while the dialog is being constructed, so the answer is
    // queued before that.
    gui::test::queueAnswer(gui::IDOK);
    BatchPlotTestOwner owner;
    tamo::drawings::SERIENPLOTDIALOG d(nullptr, owner);
    EXPECT_FALSE(d.control("LBSCRIPTS")->isEnabled());
    EXPECT_FALSE(d.control("PBSTART")->isEnabled());
    EXPECT_TRUE(d.control("PBCANCEL")->isEnabled());
    d.PBCANCEL();
    // Cancelling leaves 1 here, while a successful start leaves 0 in the next test.
    EXPECT_EQ(d._XSIRC, 1);
}

TEST_F(BatchPlotFiles, DialogStartsOrStaysOpenWhenNoScriptWasWritten) {
    format("WINPLOT1.FMT", "A4 quer\r\nJ\r\n");
    format("WINPLOT2.FMT", "A3 hoch\r\nN\r\n");
    setup->SICADSYSTEM(0);  // no CAD system: nothing is sent
    BatchPlotTestOwner owner;
    owner.add("Plan1");
    owner.add("Pl\"an2");
    {
        tamo::drawings::SERIENPLOTDIALOG d(nullptr, owner);
        auto& list = d.get<gui::ListBox>("LBSCRIPTS");
        ASSERT_EQ(list.itemCount(), 2);
        // List positions count from 1, so the first format is preselected.
        EXPECT_EQ(list.currentItemNo(), 1);
        (void)d.TRANSLATE();
        const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
        QDir().mkpath(dir);
        // The result of save() is not checked, so a screenshot that cannot be written does not
        // fail the test.
        d.window()->grab().save(dir + "/SERIENPLOTWIN.png");
        // The refused path and then the failure are both reported.
        gui::test::queueAnswer(gui::IDOK);
        gui::test::queueAnswer(gui::IDOK);
        d.PBSTART();
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(gui::test::shownBoxes().back().text, "Der Serienplot konnte nicht vorbereitet werden.");
        EXPECT_FALSE(pfs::exists(project / "PLOTJOB.SCR"));
    }
    // Without the refused drawing the same owner now yields a plottable list.
    owner.drawings.pop_back();
    tamo::drawings::SERIENPLOTDIALOG d(nullptr, owner);
    // The second format answers N and the first J, so the script below shows which one was used.
    d.get<gui::ListBox>("LBSCRIPTS").setCurrentItemNo(2);
    d.PBSTART();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(script(), "_PLOT\r\nN\r\n_FILEDIA 1\r\n");
}

TEST_F(BatchPlotFiles, OpenedByNameForAnOwnerWindowWithItsDrawings) {
    format("WINPLOT1.FMT", "A4 quer\r\nJ\r\n");
    setup->SICADSYSTEM(0);
    tamo::drawings::installSerienPlot();
    // An owner window that is a dialog holding the drawings.
    struct PlotOwnerDialog : tamo::app::_OXBASEDIALOG, BatchPlotTestOwner {
        PlotOwnerDialog() : _OXBASEDIALOG(nullptr, "SERIENPLOTWIN") {}
    } owner;
    owner.add("Plan1");
    // The handler is registered before the dialog opens and presses the button in place of a user.
    gui::test::onDialog("SERIENPLOTDIALOG", [](gui::Dialog& dlg) { dlg.press("PBSTART"); });
    const auto outcome =
        tamo::app::showLaterDialog("SERIENPLOTDIALOG", tamo::app::handleOf(owner.window()));
    // Both registrations outlive this test unless they are removed, and other tests open dialogs
    // too.
    gui::test::removeDialogHandler("SERIENPLOTDIALOG");
    tamo::app::unregisterLaterDialog("SERIENPLOTDIALOG");
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->status, 0);
    EXPECT_EQ(script(), "_PLOT\r\nJ\r\n_FILEDIA 1\r\n");
}
