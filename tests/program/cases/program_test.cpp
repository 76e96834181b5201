// The real program in a demo installation, driven through the bus as the
// CAD side drives it, its dialogs and boxes answered by script.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "common/numtext.h"
#include "common/strings.h"
#include "platform/automation/bus.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

bool allEnabled(const std::vector<cadsim::CadSim::MenuItem>& menu) {
    return !menu.empty() && std::all_of(menu.begin(), menu.end(), [](const auto& m) { return m.enabled; });
}

bool noneEnabled(const std::vector<cadsim::CadSim::MenuItem>& menu) {
    return !menu.empty() && std::none_of(menu.begin(), menu.end(), [](const auto& m) { return m.enabled; });
}

// The boxes shown whose text contains `text`.
std::vector<std::vector<std::string>> boxes(const Program& p, const std::string& text) {
    std::vector<std::vector<std::string>> out;
    for (const auto& b : p.shown("box"))
        if (b.at(2).find(text) != std::string::npos) out.push_back(b);
    return out;
}

std::string appName(Program& p) {
    auto c = p.cad().client().property("cApplicationName");
    c.wait(5000);
    return automation::toText(c.result());
}

TEST(Program, DemoRunChoosesProjectsServesAndEnds) {
    Program p("demo", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The second project is the user's own, made through the navigator.
    const NewProject made = newProject(p, "Second");
    p.setScript(made.script);
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();

    // Before a project: the caption without one.
    const std::string before = cad.caption();
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before.find('['), std::string::npos) << before;
    EXPECT_FALSE(cad.menu().empty());
    ASSERT_TRUE(made.make(p)) << dump(p);

    p.setScript(std::string(kChooseDemo) +
                "dialog DBREORGDIALOG\n"
                "  press PBOK\n"
                "  press PBCANCEL\n"
                "box 1 Error\n");
    p.shownFromHere();

    // The CAD side works in the demo project: no dialog.
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    EXPECT_TRUE(classes(p).empty()) << dump(p);
    const std::string demoDir = p.layout().projects() + "/Demo";
    EXPECT_EQ(cad.caption(), before + "   [" + demoDir + "]") << dump(p);
    EXPECT_TRUE(allEnabled(cad.menu())) << dump(p);
    EXPECT_TRUE(stdfs::exists(demoDir + "/PLAN_LIS.DBF"));

    // Service 769 switches to the second project.
    const std::string second = made.folder;
    ASSERT_TRUE(cad.writeRequest("", {}, cadsim::ProjectSync{second, "Plan.dwg", ""}));
    ASSERT_TRUE(p.service(769)) << dump(p);
    EXPECT_EQ(cad.caption(), before + "   [" + second + "]") << dump(p);
    EXPECT_TRUE(allEnabled(cad.menu()));

    // A service with a dialog: the script answers it.
    ASSERT_TRUE(p.service(799)) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"DBREORGDIALOG"})) << dump(p);

    // An unknown service: the box through MBOX, the exchange file says CANCEL.
    ASSERT_TRUE(p.service(4242)) << dump(p);
    // Text and caption are the translations of the German terms, the
    // number after the text.
    auto unknown = boxes(p, " 4242");
    ASSERT_EQ(unknown.size(), 1u) << dump(p);
    EXPECT_EQ(unknown[0].at(1), appName(p) + " Error");
    EXPECT_EQ(cad.readAnswer().status, "CANCEL");

    // Pictures of the dialog, taken once it filled itself, and of the box
    // for the unknown service.
    auto pngs = p.shown("png");
    EXPECT_EQ(pngs.size(), 2u) << dump(p);
    // Kept are these and the new project's notice its making showed.
    EXPECT_EQ(p.keepPictures().size(), 3u) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);

    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(Program, WithoutScriptOffscreenNamesTheBoxAndKeepsServing) {
    Program p("noscript", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    ASSERT_TRUE(p.start(false)) << p.problem();
    // The box waits for someone to answer it; the call stays open meanwhile.
    auto call = p.cad().service(4242);
    const bool named = automation::processEventsUntil(
        [&] { return p.errorOutput().find("waiting for box") != std::string::npos; }, 10000);
    EXPECT_TRUE(named) << p.errorOutput();
    const std::string out = p.errorOutput();
    const auto at = out.find("waiting for box \"");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string line = out.substr(at, out.find('\n', at) - at);
    EXPECT_NE(line.find(" Error\": "), std::string::npos) << out;
    EXPECT_NE(line.find(" 4242"), std::string::npos) << out;
    auto name = p.cad().client().property("cApplicationName");
    EXPECT_TRUE(name.wait(5000) && !name.isError());
    EXPECT_FALSE(call.finished());
    EXPECT_TRUE(p.running());
    // Without a script the driver is published as well (a user's cadsim
    // runs commands through it): it answers with the window's caption.
    EXPECT_NE(p.cad().caption(1000), "");
}

// The navigator's ">>" opens the project version dialog for the chosen folder.
// The navigator of the German customer edition, whose menu offers it.
TEST(Program, NavigatorOpensTheVersionDialog) {
    Program p("version", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBCONFIG\n"
        "  press OCCPBCANCEL\n"
        "dialog VERSIONDIALOG\n"
        "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject());
    EXPECT_EQ(classes(p), (std::vector<std::string>{"CADPNDIALOG", "VERSIONDIALOG"})) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Runs of one test process share bus daemons, but a run never meets what a
// run before it left on its bus: a connection that lingers there sends the
// next run to a daemon of its own.
TEST(Program, ARunNeverMeetsAConnectionARunBeforeLeftOnItsBus) {
    std::string first;
    automation::Bus lingering;
    {
        Program p("bus-first");
        ASSERT_TRUE(p.laidOut()) << p.problem();
        ASSERT_TRUE(p.start()) << p.problem();
        first = p.busAddress();
        lingering = automation::Bus::connect(first, "bus-lingering");
        ASSERT_TRUE(lingering.requestName("org.tamo.Lingering"));
        EXPECT_TRUE(p.end()) << p.problem();
    }
    Program p("bus-second");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    ASSERT_TRUE(p.start()) << p.problem();
    EXPECT_NE(p.busAddress(), first);
    auto probe = automation::Bus::connect(p.busAddress(), "bus-probe");
    const auto names = probe.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "org.tamo.Lingering"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "MVLT.OLE"), 1);
    probe.disconnect();
    lingering.disconnect();
    EXPECT_TRUE(p.end()) << p.problem();
}

// A picture folder the caller names gets a folder per run, with the pictures
// of its dialogs and pages, and keeps them after the run.
TEST(Program, PicturesStayInTheCallersFolder) {
    const char* callers = std::getenv("TAMO_GUI_PNG_DIR");
    const std::string before = callers ? callers : "";
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / ("png-callers-" + std::to_string(::getpid()));
    stdfs::remove_all(dir);
    ::setenv("TAMO_GUI_PNG_DIR", dir.c_str(), 1);
    {
        Program p("pictures");
        ASSERT_TRUE(p.laidOut()) << p.problem();
        p.setScript(std::string(kChooseDemo) +
                    "dialog LVDIALOG\n"
                    "  set TABINPUT TABNACHL\n"
                    "  press PBEND\n");
        ASSERT_TRUE(p.start()) << p.problem();
        EXPECT_EQ(p.pictureDir(), (dir / "pictures").string());
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        ASSERT_TRUE(p.cad().command("OXLVEVENT")) << dump(p);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
    if (before.empty()) {
        ::unsetenv("TAMO_GUI_PNG_DIR");
    } else {
        ::setenv("TAMO_GUI_PNG_DIR", before.c_str(), 1);
    }
    for (const char* name : {"LVDIALOG.png", "LVDIALOG-TABNACHL.png"})
        EXPECT_TRUE(stdfs::exists(dir / "pictures" / name)) << name;
    stdfs::remove_all(dir);
}

// The English editions' navigator has no version button. No English
// edition's menu offers the navigator: its command, so that it stays so.
TEST(Program, EnglishNavigatorHasNoVersionButton) {
    Program p("version-us", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  show OCCPBCONFIG\n"
        "  press OCCPBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.cad().command("PROJEKTWAHLEVENT"));
    EXPECT_EQ(classes(p), std::vector<std::string>{"CADPNDIALOG"}) << dump(p);
    const auto button = p.shown("control");
    ASSERT_EQ(button.size(), 1u) << dump(p);
    EXPECT_EQ(button[0].back(), "hidden") << dump(p);
    EXPECT_TRUE(boxes(p, "not available").empty()) << dump(p);
    // Cancelled without a project: the database-server menu has neither
    // navigator nor exit command, so all of it is disabled.
    EXPECT_EQ(p.cad().caption().find('['), std::string::npos);
    EXPECT_TRUE(noneEnabled(p.cad().menu())) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Service 789 says the drawing database was reorganised only when it was.
TEST(Program, DrawingReorganisationClaimsNothingItDidNotDo) {
    Program p("reorg", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) + "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject());
    ASSERT_TRUE(p.service(789)) << dump(p);
    EXPECT_EQ(boxes(p, "Drawing database reorganised.").size(), 1u) << dump(p);
    // Without the drawing groups' ordering system the list cannot be
    // opened: no claim of success.
    std::filesystem::remove(p.layout().data() + "/METADATA/DWGMAN.INI.R4.3");
    std::filesystem::remove(p.layout().data() + "/METADATA/DWGMAN.INI");
    ASSERT_TRUE(p.service(789)) << dump(p);
    EXPECT_EQ(boxes(p, "Drawing database reorganised.").size(), 1u) << dump(p);
    // Room polygons for CAD need the drawing's settings record; without a
    // drawing the services say so and answer CANCEL, never a job done.
    for (int service : {728, 762, 763}) {
        ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
        ASSERT_TRUE(p.service(service)) << dump(p);
        EXPECT_EQ(p.cad().readAnswer().status, "CANCEL") << service;
    }
    EXPECT_EQ(boxes(p, "Cannot find the CAD settings.").size(), 3u) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The automation interface as the CAD side sees it: assignable settings,
// the settings object's methods and the defaults store.
TEST(Program, AutomationSettingsMethodsAndDefaultsStore) {
    Program p("automation", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject());
    auto& c = p.cad().client();
    auto answer = [](automation::Call call) {
        EXPECT_TRUE(call.wait(5000));
        EXPECT_FALSE(call.isError()) << call.errorText();
        return automation::toText(call.result());
    };
    auto property = [&](const char* name) { return answer(c.property(name)); };

    answer(c.method("Setup", {}));
    answer(c.method("PostInit", {}));
    answer(c.method("SetcApplicationName", {std::string("Harness CAD")}));
    EXPECT_EQ(property("cApplicationName"), "Harness CAD");
    answer(c.method("SetsiCADSystem", {std::int32_t{2}}));
    EXPECT_EQ(property("siCADSystem"), "2");
    answer(c.method("SetcBuildInfo", {std::string("build 7")}));
    EXPECT_EQ(property("cBuildInfo"), "build 7");
    answer(c.method("SetlDBPath", {true}));
    EXPECT_EQ(property("lDBPath"), "true");
    answer(c.method("SetcVARIVO", {p.layout().projects()}));
    EXPECT_EQ(property("cVARIVO"), p.layout().projects());

    const int decimals = std::stoi(property("siDecimals"));
    const std::string rounded = answer(c.method("Round", {std::string("2.123456789")}));
    ASSERT_FALSE(rounded.empty());
    EXPECT_NEAR(tamo::num::leadingNumber(rounded), 2.123456789, 0.5 * std::pow(10.0, -decimals) + 1e-12);
    EXPECT_EQ(answer(c.method("Round", {std::string("zwei")})), "");
    EXPECT_EQ(answer(c.method("PFTestReset", {})), "true");
    // The timers work only with debug messages on (off in the demo).
    const std::string timing = property("lDebugMsg");
    EXPECT_EQ(answer(c.method("PFTestStart", {std::string("T1"), false})), timing);
    EXPECT_EQ(answer(c.method("PfTestStop", {std::string("T1")})), timing);

    // The defaults store of the current project.
    const std::string demoDir = p.layout().projects() + "/Demo";
    EXPECT_EQ(answer(c.defaults("SetDefault", {std::string("HARNESS_TAG"), std::string("abc")})), "true");
    EXPECT_EQ(answer(c.defaults("GetDefault", {std::string("harness_tag "), std::string("x")})), "abc");
    EXPECT_GT(std::stoi(answer(c.defaults("SeekDefault", {std::string("HARNESS_TAG")}))), 0);
    EXPECT_EQ(answer(c.defaults("GetDefault", {std::string("NEW_TAG"), std::string("first")})), "first");
    EXPECT_EQ(answer(c.defaults("MakePersistent", {})), "true");
    EXPECT_NE(testsupport::readAll(demoDir + "/OXDEFAULTS.INI").find("abc"), std::string::npos);
    EXPECT_EQ(answer(c.defaults("GetVersionString", {demoDir})), "4.3");
    answer(c.defaults("SetVersion", {demoDir, std::string("4.21")}));
    EXPECT_EQ(answer(c.defaults("GetVersionString", {demoDir})), "4.21");
    answer(c.defaults("TPXGet_CABLE", {}));
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The how-to's order: right after start no project is open and the editor
// says so; once the navigator opened the demo, the editor opens.
TEST(Program, EditorBeforeAndAfterTheProjectIsOpened) {
    Program p("editor-project");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) + "box 1\ndialog LVDIALOG\n  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(cad.runCommand("OXLVEVENT").outcome == cadsim::CadSim::CommandOutcome::Done) << dump(p);
    EXPECT_EQ(boxes(p, "Es ist kein Projekt geöffnet.").size(), 1u) << dump(p);
    EXPECT_TRUE(boxes(p, "Kein Basis-LV definiert.").empty()) << dump(p);
    EXPECT_TRUE(classes(p).empty()) << dump(p);
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(cad.command("OXLVEVENT")) << dump(p);
    const auto shown = classes(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "LVDIALOG"), shown.end()) << dump(p);
    EXPECT_EQ(boxes(p, "Es ist kein Projekt geöffnet.").size(), 1u) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Help opens the help file the installation holds, whatever the case of its
// name; without one the user hears that no help is installed. The customer
// editions' menus hold help; the English box is shown by an English edition,
// whose window offers no help, so it takes the command.
TEST(Program, HelpOpensTheInstalledFileOrSaysThereIsNone) {
    const struct {
        const char* file;  // written into the program folder; empty: none
        const char* edition;
        const char* box;  // the box shown, empty: none
    } cases[] = {{"", "VELSK-ST", "Für tamoCAD ist keine Hilfe installiert."},
                 {"", "UK", "No help is installed for tamoCAD."},
                 {"OXP4.CHM", "VELSK-ST", ""},
                 {"oxp4.chm", "VELSK-ST", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.file);
        Program p(std::string("help-") + c.edition + (*c.file ? std::string("-") + c.file : std::string()), c.edition);
        ASSERT_TRUE(p.laidOut()) << p.problem();
        p.allowWrittenBeforeStart("program/SERVERAPP/BIN/OXP4.CHM", "the help file the installer ships");
        p.allowWrittenBeforeStart("program/SERVERAPP/BIN/oxp4.chm", "the help file the installer ships");
        const std::string folder = p.layout().program() + "/SERVERAPP/BIN";
        if (*c.file) std::ofstream(folder + "/" + c.file, std::ios::binary) << "help";
        p.setScript(std::string(kChooseDemo) + "box 1\n");
        ASSERT_TRUE(p.start()) << p.problem();
        auto& cad = p.cad();
        ASSERT_TRUE(p.chooseProject()) << dump(p);
        (void)cad.command("TAMOCADHELPEVENT");
        if (*c.box) {
            const auto shown = boxes(p, c.box);
            ASSERT_EQ(shown.size(), 1u) << dump(p);
            EXPECT_NE(shown[0].at(2).find(folder + "/OXP4.CHM"), std::string::npos) << dump(p);
            EXPECT_EQ(p.opened(), "");
        } else {
            ASSERT_TRUE(automation::processEventsUntil([&] { return !p.opened().empty(); }, 5000)) << dump(p);
            EXPECT_NE(p.opened().find(folder + "/" + c.file), std::string::npos) << p.opened();
            EXPECT_TRUE(p.shown("box").empty()) << dump(p);
        }
        // An operation that shows nothing of its own is no command of the
        // driver (no menu holds it: asked once, in the English run).
        if (std::string(c.edition) == "UK")
            EXPECT_EQ(cad.runCommand("LVSPECEVENT").outcome, cadsim::CadSim::CommandOutcome::Unknown);
        EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    }
}

// The plant-code and address managers, the batch plot and the drawing
// manager keep their own steps (German edition: the texts stand as the
// program has them). The CAD side opens the managers; the batch plot is a
// command of the ZUV menu.
TEST(Program, ManagersKeepTheirSteps) {
    Program p("commands", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "box 6 Anfrage\nbox 1\ndialog DWGXMANDIALOG\n  escape\ndialog OXADRRAMDIALOG\n  press PBSTRUCT\n"
                "  press PBCLOSE\ndialog OSYSTEMDIALOG\n  escape\ndialog ZUVBATCHPLOTDIALOG\n  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);

    // No ordering system for plant codes: the manager says so. The demo's
    // address system opens in the explorer from the address manager.
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"OXAOK"}));
    ASSERT_TRUE(p.service(507)) << dump(p);
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"OXADR"}));
    ASSERT_TRUE(p.service(507)) << dump(p);
    auto notConfigured = boxes(p, "Beschriftungs-Manager ist nicht konfiguriert.");
    ASSERT_EQ(notConfigured.size(), 1u) << dump(p);
    EXPECT_EQ(notConfigured[0].at(1), appName(p) + " Info");
    const auto explorers = classes(p);
    EXPECT_EQ(std::count(explorers.begin(), explorers.end(), "OXADRRAMDIALOG"), 1) << dump(p);
    EXPECT_EQ(std::count(explorers.begin(), explorers.end(), "OSYSTEMDIALOG"), 1) << dump(p);

    // The batch plot and the drawing manager open their windows, without
    // the not-available notice.
    const auto before = boxes(p, "noch nicht freigeschaltet").size();
    ASSERT_TRUE(cad.command("ZUVSERIENPLOTEVENT"));
    ASSERT_TRUE(p.service(787)) << dump(p);
    EXPECT_EQ(boxes(p, "noch nicht freigeschaltet").size(), before) << dump(p);
    const auto shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "ZUVBATCHPLOTDIALOG"), 1) << dump(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "DWGXMANDIALOG"), 1) << dump(p);
    EXPECT_FALSE(cad.command("NOSUCHEVENT"));
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// New terms carry the call chain of the running program: the dialog a CAD
// service opened and the routines that led there.
TEST(Program, NewTermsCarryTheCallChainOfTheService) {
    Program p("chain", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.keepOutOfEnglishCensus("the case takes the start button's term out of the table");
    // The shipped table translates the reorganisation dialog's start button:
    // the user clears it in the term-table editor, so the dialog records
    // where it asked for it.
    p.allowWrittenBeforeStart("data/METADATA/OXLANG.INI",
                              "no dialog writes [GENERAL] GUI-TRANSLATOR of OXLANG.INI: the administrator switches the "
                              "translator on in the file, which the configuration manager does not list");
    ASSERT_TRUE(profile::writeString(p.layout().data() + "/METADATA/OXLANG.INI", "GENERAL", "GUI-TRANSLATOR", "1"));
    p.setScript(std::string(kChooseDemo) +
                "dialog OYTRANSTABLEDIALOG\n"
                "  check RBALL 1\n"
                "  set LVTERMS \"Reorganisation starten\"\n"
                "  show SLETFOR\n"
                "  set SLETFOR \"\"\n"
                "  return SLETFOR\n"
                "  press PBCLOSE\n"
                "dialog DBREORGDIALOG\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject());
    ASSERT_TRUE(p.cad().command("TRANSLATIONEVENT")) << dump(p);
    bool picked = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "SLETFOR" && c.at(3).find("Start reorganisation") != std::string::npos) picked = true;
    ASSERT_TRUE(picked) << dump(p);
    {
        dbf::Table terms;
        ASSERT_TRUE(terms.open(p.layout().data() + "/METADATA/OXLANG.DBF", dbf::Share::Shared, std::nullopt, true));
        int cleared = 0;
        for (std::uint32_t r = 1; r <= terms.lastRec(); ++r) {
            terms.goTo(r);
            if (common::trimSpaces(terms.getString("TNAT")) == "Reorganisation starten" &&
                common::trimSpaces(terms.getString("TFOR")).empty())
                ++cleared;
        }
        ASSERT_EQ(cleared, 1) << dump(p);
    }
    ASSERT_TRUE(p.service(799)) << dump(p);
    std::vector<std::string> chains;
    {
        dbf::Table terms;
        ASSERT_TRUE(terms.open(p.layout().data() + "/METADATA/OXLANG.DBF", dbf::Share::Shared, std::nullopt, true));
        for (std::uint32_t r = 1; r <= terms.lastRec(); ++r) {
            terms.goTo(r);
            const std::string chain = terms.getString("TCODE");
            if (chain.find("DBREORGDIALOG") != std::string::npos) chains.push_back(chain);
        }
    }
    ASSERT_FALSE(chains.empty()) << dump(p);
    std::string all;
    for (const auto& x : chains) all += x + "\n";
    // The terms of the dialog's own texts, translated once it is shown.
    auto shown = std::find_if(chains.begin(), chains.end(),
                              [](const std::string& x) { return x.find("DBREORGDIALOG:SHOW(") != std::string::npos; });
    ASSERT_NE(shown, chains.end()) << all;
    const std::string& c = *shown;
    EXPECT_EQ(c.rfind("DBREORGDIALOG >>", 0), 0u) << c;
    EXPECT_NE(c.find("TAMOCADCOM:IPCDISPATCH("), std::string::npos) << c;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// In translator mode each dialog starts fresh hit statistics, and the
// translator's own dialog shows the hits of the dialog before it.
TEST(Program, TranslatorShowsTheHitsOfTheDialogBefore) {
    Program p("hits", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("data/METADATA/OXLANG.INI",
                              "no dialog writes [GENERAL] GUI-TRANSLATOR of OXLANG.INI: the administrator switches the "
                              "translator on in the file, which the configuration manager does not list");
    EXPECT_TRUE(profile::writeString(p.layout().data() + "/METADATA/OXLANG.INI", "GENERAL", "GUI-TRANSLATOR", "1"));
    p.setScript(std::string(kChooseDemo) +
                "dialog STATIONIDEDITDIALOG\n"
                "  press PBCANCEL\n"
                "dialog OYTRANSTABLEDIALOG\n"
                "  check RBHITS 1\n"
                "  show LVTERMS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject());
    // The dialog before: the workstation name the CAD side opens (788).
    ASSERT_TRUE(p.service(788));
    ASSERT_TRUE(p.cad().command("TRANSLATIONEVENT"));
    const auto lists = p.shown("control");
    ASSERT_EQ(lists.size(), 1u) << dump(p);
    // The workstation dialog's translated button is among the hits.
    EXPECT_NE(lists[0].at(3).find("PUSHBUTTON;Abbruch;Cancel;"), std::string::npos) << lists[0].at(3);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Room outlines the CAD side sends with service 729 land in the project's
// building structure, in the item's region block; the room keeps the rest
// of its data.
TEST(Program, RoomOutlinesGoIntoTheBuildingStructure) {
    Program p("outlines", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The US demo names its rooms in English.
    const std::string table = p.layout().projects() + "/Demo/OXOBS.DBF";
    const auto roomData = [&] {
        std::string data;
        dbf::Table t;
        EXPECT_TRUE(t.open(table, dbf::Share::Shared, std::nullopt, true));
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            if (t.getString("DESCR", true) == "Office 1") data = t.getMemo("DATA");
        }
        return data;
    };
    const std::string before = roomData();
    const auto uda = before.find("[UDA]");
    ASSERT_NE(uda, std::string::npos) << before;
    ASSERT_EQ(before.find("[REGION]\r\n0,0\r\n4,0\r\n4,3\r\n[ENDREGION]"), std::string::npos) << before;
    p.setScript(kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject());
    std::ofstream(p.layout().temp() + "/OXRP.RP", std::ios::binary)
        << "[OBJECT]\r\n\r\nOffice 1\r\n\r\n[REGION]\r\n0,0\r\n4,0\r\n4,3\r\n[ENDREGION]\r\n[ENDOBJECT]\r\n";
    p.allowFile("OXRP.RP");
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(729)) << dump(p);
    const std::string data = roomData();
    EXPECT_NE(data.find(before.substr(uda)), std::string::npos) << data;
    EXPECT_NE(data.find("[REGION]\r\n0,0\r\n4,0\r\n4,3\r\n[ENDREGION]"), std::string::npos) << data << dump(p);
    // The demo's outline is replaced, not kept beside the new one.
    EXPECT_EQ(data.find("[REGION]"), data.rfind("[REGION]")) << data;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
