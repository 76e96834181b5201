// The batch plot's files: the format files offered under their first
// lines, the script and exchange file for one and three drawings, long and
// blank answer lines, old plot files, the partner edition's closing line,
// and drawing paths that would change the script's commands.
#include "drawings/plot/serienplot.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPixmap>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/ui/oxbasedialog.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "drawings/install.h"
#include "platform/codepage/asciicase.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/faultloop.h"

namespace {

namespace pfs = std::filesystem;
namespace gui = tamo::gui;
using tamo::drawings::CREATE_SPLOT_SCRIPT_ACAD;
using tamo::drawings::GET_FMT_FILES_ACAD;
using tamo::drawings::PlotFormat;

class BatchPlotFiles : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        data = setup->CDAT();
        pfs::create_directories(data);
    }
    void format(const std::string& name, const std::string& content) const {
        std::ofstream(pfs::path(data) / name, std::ios::binary) << content;
    }
    std::string script() const { return tamo::testsupport::readAll(project / "PLOTJOB.SCR"); }
    static std::vector<std::string> exchange() {
        std::string status;
        std::vector<std::string> parameters;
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
    format("WINPLOTA.FMT", "A3 hoch\r\n");
    format("WINPLOT12.FMT", "kein Format\r\n");
    format("PLOT1.FMT", "kein Format\r\n");
    std::vector<PlotFormat> formats;
    ASSERT_TRUE(GET_FMT_FILES_ACAD(formats));
    ASSERT_EQ(formats.size(), 2u);
    // The description is the work table's 60-character field.
    EXPECT_EQ(formats[0].description, "A4 quer" + std::string(53, ' '));
    EXPECT_EQ(formats[0].path, (pfs::path(data) / "WINPLOT1.FMT").string());
    EXPECT_EQ(formats[1].description, "A3 hoch" + std::string(53, ' '));
}

TEST_F(BatchPlotFiles, NoFormatFileIsReported) {
    gui::test::queueAnswer(gui::IDOK);
    std::vector<PlotFormat> formats;
    EXPECT_FALSE(GET_FMT_FILES_ACAD(formats));
    EXPECT_TRUE(formats.empty());
    EXPECT_NE(gui::test::shownBoxes().back().text.find("Es sind keine *.FMT-Dateien"), std::string::npos);
}

TEST_F(BatchPlotFiles, ScriptsForOneAndThreeDrawings) {
    const std::string longLine(70, 'x');
    format("WINPLOT1.FMT", "A4 quer\r\n  J  \r\n   \r\n" + longLine + "\r\n");
    const std::string answers = "J\r\n\r\n" + std::string(60, 'x') + "\r\n";
    std::ofstream(project / "Plan2.PLT") << "alt";

    ASSERT_TRUE(CREATE_SPLOT_SCRIPT_ACAD(0, {"Plan1"}, (pfs::path(data) / "WINPLOT1.FMT").string()));
    EXPECT_EQ(script(), "_PLOT\r\n" + answers + "_FILEDIA 1\r\n");
    EXPECT_EQ(exchange(),
              (std::vector<std::string>{"_SPLOT", dwg("PLOTJOB.SCR"), tamo::cp::upperAscii(dwg("Plan1.DWG"))}));

    ASSERT_TRUE(
        CREATE_SPLOT_SCRIPT_ACAD(0, {"Plan1", "Plan2", "IN-0003"}, (pfs::path(data) / "WINPLOT1.FMT").string()));
    EXPECT_EQ(script(), "_PLOT\r\n" + answers + "_OPEN\r\n\"" + dwg("Plan2") + "\"\r\n_PLOT\r\n" + answers +
                            "_OPEN\r\n\"" + dwg("IN-0003") + "\"\r\n_PLOT\r\n" + answers + "_FILEDIA 1\r\n");
    EXPECT_EQ(exchange().size(), 5u);
    EXPECT_FALSE(pfs::exists(project / "Plan2.PLT"));
}

TEST_F(BatchPlotFiles, ADescriptionOnlyFormatAndThePartnerEdition) {
    format("WINPLOT1.FMT", "nur Beschreibung\r\n");
    setup->CLICENSE(tamo::app::OYSETUP::KPARTNER);
    ASSERT_TRUE(CREATE_SPLOT_SCRIPT_ACAD(0, {"A", "B"}, (pfs::path(data) / "WINPLOT1.FMT").string()));
    EXPECT_EQ(script(), "_PLOT\r\n_OPEN\r\n\"" + dwg("B") + "\"\r\n_PLOT\r\n_FILEDIA 1\r\n._QUIT _Y\r\n");
}

TEST_F(BatchPlotFiles, APathThatWouldChangeTheScriptIsRefused) {
    format("WINPLOT1.FMT", "A4\r\nJ\r\n");
    for (const std::string& bad : {std::string("Plan\"\r\n_ERASE"), std::string("Plan\n1"), std::string("Pl\tan")}) {
        gui::test::queueAnswer(gui::IDOK);
        EXPECT_FALSE(CREATE_SPLOT_SCRIPT_ACAD(0, {"Gut", bad}, (pfs::path(data) / "WINPLOT1.FMT").string()));
        EXPECT_NE(gui::test::shownBoxes().back().text.find(dwg(bad)), std::string::npos);
        EXPECT_FALSE(pfs::exists(project / "PLOTJOB.SCR"));
    }
}

namespace {

// Hands the dialog fixed drawings and records nothing else.
class BatchPlotTestOwner : public tamo::drawings::SerienPlotOwner {
public:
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
    gui::test::queueAnswer(gui::IDOK);
    BatchPlotTestOwner owner;
    tamo::drawings::SERIENPLOTDIALOG d(nullptr, owner);
    EXPECT_FALSE(d.control("LBSCRIPTS")->isEnabled());
    EXPECT_FALSE(d.control("PBSTART")->isEnabled());
    EXPECT_TRUE(d.control("PBCANCEL")->isEnabled());
    d.PBCANCEL();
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
        EXPECT_EQ(list.currentItemNo(), 1);
        (void)d.TRANSLATE();
        const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
        QDir().mkpath(dir);
        d.window()->grab().save(dir + "/SERIENPLOTWIN.png");
        // The refused path and then the failure are both reported.
        gui::test::queueAnswer(gui::IDOK);
        gui::test::queueAnswer(gui::IDOK);
        d.PBSTART();
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(gui::test::shownBoxes().back().text, "Der Serienplot konnte nicht vorbereitet werden.");
        EXPECT_FALSE(pfs::exists(project / "PLOTJOB.SCR"));
    }
    owner.drawings.pop_back();
    tamo::drawings::SERIENPLOTDIALOG d(nullptr, owner);
    d.get<gui::ListBox>("LBSCRIPTS").setCurrentItemNo(2);
    d.PBSTART();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(script(), "_PLOT\r\nN\r\n_FILEDIA 1\r\n");
}

// Each write of the batch plot fails in turn (the work table, the script,
// the exchange file), as a disk that fills there and as one I/O error: the
// old script and plot file stay byte for byte, the dialog stays open, and a
// box names the file and why.
TEST_F(BatchPlotFiles, EveryWriteFailsInTurnAndTheOldScriptStays) {
    format("WINPLOT1.FMT", "A4 quer\r\nJ\r\n");
    setup->SICADSYSTEM(0);  // no CAD system: nothing is sent
    std::ofstream(project / "Plan1.PLT", std::ios::binary) << "alter Plot";
    std::ofstream(project / "PLOTJOB.SCR", std::ios::binary) << "_PLOT\r\nalt\r\n_FILEDIA 1\r\n";
    BatchPlotTestOwner owner;
    owner.add("Plan1");
    gui::test::setActive(true);
    gui::test::setFailureHandler([](const std::string&) {});
    // The work table is made anew for each format file read.
    const auto withoutWorkTable = [](std::map<std::string, std::string>& state) { state.erase("PLOTFMT.TMP"); };
    std::string wrong;
    for (const auto& [error, onwards] : tamo::testsupport::kFaultModes) {
        const auto counts = tamo::testsupport::faultLoop(
            project.string(), error, onwards,
            [&] {
                const std::size_t shown = gui::test::shownBoxes().size();
                tamo::testsupport::RunAnswer a;
                {
                    tamo::drawings::SERIENPLOTDIALOG d(nullptr, owner);
                    if (d.control("PBSTART")->isEnabled()) d.PBSTART();
                    a.ok = d.isEnded() && d._XSIRC == 0;
                }
                a.box = tamo::testsupport::boxesSince(shown);
                if (a.ok != a.box.empty()) wrong += "the dialog ended and said: " + a.box + "\n";
                if (a.ok && script() != "_PLOT\r\nJ\r\n_FILEDIA 1\r\n") wrong += "script " + script() + "\n";
                return a;
            },
            withoutWorkTable);
        tamo::testsupport::printFaultLoop("batch plot", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 8);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        for (const auto& e : pfs::directory_iterator(project))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
    EXPECT_EQ(wrong, "");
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
    gui::test::onDialog("SERIENPLOTDIALOG", [](gui::Dialog& dlg) { dlg.press("PBSTART"); });
    const auto outcome = tamo::app::showLaterDialog("SERIENPLOTDIALOG", tamo::app::handleOf(owner.window()));
    gui::test::removeDialogHandler("SERIENPLOTDIALOG");
    tamo::app::unregisterLaterDialog("SERIENPLOTDIALOG");
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->status, 0);
    EXPECT_EQ(script(), "_PLOT\r\nJ\r\n_FILEDIA 1\r\n");
}

// The drawing module's set-up makes the batch plot openable by name: asked
// without a plot owner it answers "not valid" instead of "not there". Asked in
// a process of its own, so that the module's registrations stay out of the
// other tests.
TEST(BatchPlotInstall, TheModulesSetUpRegistersTheBatchPlot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            gui::ensureApplication();
            gui::test::reset();
            gui::test::setActive(true);
            gui::test::queueAnswer(gui::IDOK);
            tamo::drawings::install();
            const auto outcome = tamo::app::showLaterDialog("SERIENPLOTDIALOG", 0);
            std::cerr << (outcome ? "status " + std::to_string(outcome->status) : std::string("none"));
            std::_Exit(outcome && outcome->status == -1 && gui::test::shownBoxes().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "status -1");
}

// Starting the batch plot on the CAD side, played against the CAD simulator
// and a stand-in CAD program that records how it was started.
#include "cadlink/tamocadole.h"
#include "ox_c2.h"
#include "platform/automation/window.h"
#include "platform/fs/fs.h"
#include "testsupport/programcad.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

namespace {

class BatchPlotStart : public tamo::testsupport::ProgramCadTest<BatchPlotFiles> {
protected:
    void SetUp() override {
        BatchPlotFiles::SetUp();
        ASSERT_NO_FATAL_FAILURE(connect("plot"));
        ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().c_str(), 1);
        oxDDEStart();
        fakeCad_ = root / "fakecad.sh";
        // The record's path comes beside the script, never inside its text:
        // the folder's name may hold blanks and quotes.
        std::ofstream(fakeCad_) << "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/started.txt\"\n";
        pfs::permissions(fakeCad_, pfs::perms::owner_all);
        format("WINPLOT1.FMT", "A4 quer\r\nJ\r\n");
        owner_.add("Plan1");
    }
    void TearDown() override {
        oxDDEStop();
        windows_.clear();
        stopProgram();
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        BatchPlotFiles::TearDown();
    }
    // The program's settings object as the CAD link, over the [CAD] settings.
    void program(int cadSystem, const std::string& version, bool lt, bool withCadProgram = true) {
        setIni("CAD", "CADEXE", withCadProgram ? fakeCad_.string() : (root / "no-such-cad").string());
        setIni("CAD", "Version", version);
        setIni("CAD", "LT", lt ? "1" : "0");
        tamo::profile::clearCache();
        makeProgram("NET");
        tamo::app::setIniDirectory(ini.string());  // the constructor points it at the program folder
        ole_->SETUP();
        ole_->SICADSYSTEM(static_cast<std::int16_t>(cadSystem));
        ole_->setBus(program_);
    }
    // A running AutoCAD answering DDE under the service of its version.
    void runningAutoCad(const std::string& ddeService) {
        sim_ = std::make_unique<tamo::cadsim::CadSim>(cad_, 6002, "AutoCAD 2004 - [Plan1.dwg]", "AfxFrame");
        ASSERT_TRUE(sim_->start());
        ASSERT_TRUE(sim_->serveDde(ddeService, "System"));
    }
    tamo::automation::WindowPublisher& publish(std::uint32_t id, const std::string& title, const std::string& cls) {
        static int k = 0;
        auto bus = tamo::automation::Bus::connect(bus_.address(), "plotwin" + std::to_string(++k));
        windows_.push_back(std::make_unique<tamo::automation::WindowPublisher>(bus, id, title, cls));
        EXPECT_TRUE(windows_.back()->publish());
        return *windows_.back();
    }
    // Presses start on a fresh dialog; whether it ended.
    bool start() {
        tamo::drawings::SERIENPLOTDIALOG d(nullptr, owner_);
        d.PBSTART();
        EXPECT_EQ(script(), "_PLOT\r\nJ\r\n_FILEDIA 1\r\n");
        return d.isEnded() && d._XSIRC == 0;
    }
    std::string started() const {
        const pfs::path f = root / "started.txt";
        tamo::automation::processEventsUntil(
            [&] {
                const std::string t = tamo::testsupport::readAll(f);
                return !t.empty() && t.back() == '\n';
            },
            3000);
        return pfs::exists(f) ? tamo::testsupport::readAll(f) : std::string();
    }
    static std::string startScript() {
        const pfs::path f = tamo::fs::exchangeFolder() / "OXSTART.SCR";
        return pfs::exists(f) ? tamo::testsupport::readAll(f) : std::string("<none>");
    }

    std::vector<std::unique_ptr<tamo::automation::WindowPublisher>> windows_;
    pfs::path fakeCad_;
    BatchPlotTestOwner owner_;
};

}  // namespace

// Without AutoCAD running it is started through its start script: the module
// load of version 16, of the other versions, none on the light edition, then
// the batch plot command; nothing is sent by DDE then.
TEST_F(BatchPlotStart, AutoCadIsStartedWithTheCommandsOfItsVersion) {
    struct Case {
        const char* version;
        bool lt;
        const char* script;
    };
    for (const Case& c :
         {Case{"16", false, "(load \"ox4r2k4\")\r\noxMDISPlot\r\n"},
          Case{"15", false, "(load \"ox4r2k\")\r\noxMDISPlot\r\n"},
          Case{"14", false, "(load \"ox4r2k\")\r\noxMDISPlot\r\n"}, Case{"16", true, "oxMDISPlot\r\n"}}) {
        SCOPED_TRACE(std::string(c.version) + (c.lt ? " LT" : ""));
        pfs::remove(root / "started.txt");
        program(tamo::app::OYSETUP::KRUNNINGONACAD, c.version, c.lt);
        EXPECT_TRUE(start());
        EXPECT_EQ(startScript(), c.script);
        EXPECT_EQ(started(), "/b " + (tamo::fs::exchangeFolder() / "OXSTART").string() + "\n");
    }
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

// With AutoCAD running, the module is loaded into it and the batch plot
// command goes as "[^3^3oxMDISPlot^13]" through DDE; the program starts
// nothing.
TEST_F(BatchPlotStart, ARunningAutoCadGetsTheCommandByDde) {
    struct Case {
        const char* version;
        bool lt;
        const char* service;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"16",
         false,
         "AutoCAD.r16.DDE",
         {"AutoCAD.r16.DDE|System|[^3^3(load \"OX4R2K4\") ]", "AutoCAD.r16.DDE|System|[^3^3oxMDISPlot^13]"}},
        {"15",
         false,
         "AutoCAD.r15.DDE",
         {"AutoCAD.r15.DDE|System|[^3^3(load \"OX4R2K\") ]", "AutoCAD.r15.DDE|System|[^3^3oxMDISPlot^13]"}},
        {"16", true, "AutoCAD LT.DDE", {"AutoCAD LT.DDE|System|[^3^3oxMDISPlot^13]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.lt ? " LT" : ""));
        runningAutoCad(c.service);
        program(tamo::app::OYSETUP::KRUNNINGONACAD, c.version, c.lt);
        EXPECT_TRUE(start());
        EXPECT_EQ(sim_->ddeCommands(), c.commands);
        EXPECT_EQ(startScript(), "<none>");
        sim_.reset();
    }
    EXPECT_FALSE(pfs::exists(root / "started.txt"));
}

// AutoCAD neither running nor startable: the dialog stays open, silently.
TEST_F(BatchPlotStart, AnAutoCadThatCannotStartKeepsTheDialogOpen) {
    program(tamo::app::OYSETUP::KRUNNINGONACAD, "16", false, false);
    EXPECT_FALSE(start());
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

// The keystroke CAD gets Escape, "SPLOT" and Enter typed into its command
// window, then its frame is brought to the front.
TEST_F(BatchPlotStart, TheKeystrokeCadGetsSplotAndTheFocus) {
    auto& frame = publish(5001, "FCAD", "FCADFRAME");
    auto& input = publish(5002, "", "FCADTEXT");
    program(tamo::app::OYSETUP::KRUNNINGONFCAD, "16", false);
    EXPECT_TRUE(start());
    tamo::automation::processEventsUntil([&] { return input.record().size() >= 7; }, 3000);
    std::string typed;
    for (const std::string& r : input.record()) {
        ASSERT_EQ(r.rfind("Keys ", 0), 0u) << r;
        typed += r.substr(5);
    }
    EXPECT_EQ(typed, "\x1bSPLOT\r");
    tamo::automation::processEventsUntil([&] { return !frame.record().empty(); }, 3000);
    EXPECT_NE(std::find(frame.record().begin(), frame.record().end(), "Raise"), frame.record().end());
    EXPECT_EQ(startScript(), "<none>");
}

// Without its command window the keystroke CAD is not reachable: the dialog
// stays open, silently.
TEST_F(BatchPlotStart, AnUnreachableKeystrokeCadKeepsTheDialogOpen) {
    program(tamo::app::OYSETUP::KRUNNINGONFCAD, "16", false);
    EXPECT_FALSE(start());
    EXPECT_TRUE(gui::test::shownBoxes().empty());
}

// Any other CAD system: the script and exchange file are written, but no
// CAD is started, typed into or called.
TEST_F(BatchPlotStart, AnotherCadSystemGetsNothing) {
    auto& input = publish(5002, "", "FCADTEXT");
    publish(5001, "FCAD", "FCADFRAME");
    runningAutoCad("AutoCAD.r16.DDE");
    program(3, "16", false);
    EXPECT_TRUE(start());
    EXPECT_EQ(exchange().front(), "_SPLOT");
    EXPECT_TRUE(input.record().empty());
    EXPECT_TRUE(sim_->ddeCommands().empty());
    EXPECT_EQ(startScript(), "<none>");
    EXPECT_FALSE(pfs::exists(root / "started.txt"));
}
