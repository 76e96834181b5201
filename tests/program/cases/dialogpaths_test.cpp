// Short user paths to dialogs that open from a button, a page or a
// property ID of a dialog a menu command or a service shows: each path
// opens its dialogs in the running program on the demo as shipped, takes
// their pictures and closes them again without a failure line. Several
// paths share one program run, so the walk stays fast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/tests/workbook_readback.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

std::string pathsUpper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One path: the answers, the step that opens the first dialog, and the
// dialog resources (and pages) the path must show.
struct DialogPath {
    std::string what;
    std::string script;
    std::function<bool(Program&)> open;
    std::vector<std::string> resources;
};

// Walks the paths one after the other in the one run of `p`.
void walkPaths(Program& p, const std::vector<DialogPath>& paths) {
    for (const auto& path : paths) {
        SCOPED_TRACE(path.what);
        const std::size_t before = p.shown().size();
        p.setScript(path.script);
        EXPECT_TRUE(path.open(p)) << dump(p);
        const auto all = p.shown();
        std::set<std::string> resources;
        std::size_t pictures = 0, fails = 0;
        for (std::size_t i = before; i < all.size(); ++i) {
            const auto& f = all[i];
            if (f.size() > 3 && (f[0] == "dialog" || f[0] == "window-shown")) resources.insert(pathsUpper(f[3]));
            if (f.size() > 2 && f[0] == "page") resources.insert(pathsUpper(f[2]));
            if (!f.empty() && f[0] == "png") ++pictures;
            if (!f.empty() && f[0] == "fail") ++fails;
        }
        for (const auto& r : path.resources) EXPECT_TRUE(resources.count(r)) << r << " not shown" << dump(p);
        EXPECT_GE(pictures, 1u) << dump(p);
        EXPECT_EQ(fails, 0u) << dump(p);
    }
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

std::function<bool(Program&)> serviceStep(int number, const std::vector<std::string>& parameters = {},
                                          const std::vector<cadsim::ObjectProperties>& objects = {}) {
    return [=](Program& p) {
        const std::string demo = p.layout().projects() + "/Demo";
        if (!objects.empty() && !cadsim::CadSim::writeObjects("OXIDB.IPC", objects)) return false;
        return p.cad().writeRequest("CALL_INITIAL", parameters, cadsim::ProjectSync{demo, "in-0001", "IN"}) &&
               p.service(number);
    };
}

std::function<bool(Program&)> commandStep(const std::string& command) {
    return [=](Program& p) { return p.cad().command(command); };
}

// A command only the German customer editions' menus hold: chosen there, by
// name in an English run.
std::function<bool(Program&)> menuStep(const std::string& command) {
    return [=](Program& p) { return menuCommand(p, command); };
}

// A program run on the demo project, chosen through the project navigator.
bool startOnDemo(Program& p) {
    if (!p.laidOut()) return false;
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(kChooseDemo);
    return p.start() && p.chooseProject();
}

// The editions a path runs in: those whose menus hold the main window's
// commands it starts from (DE, UK; the US menu holds none of them), and those
// of the CAD side's services, which every edition serves.
class DialogPathsOfTheMenu : public ::testing::TestWithParam<std::string> {};
class DialogPathsOfTheCad : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, DialogPathsOfTheMenu, ::testing::Values("DE", "UK"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Editions, DialogPathsOfTheCad, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });
// Paths from a command only the German customer editions' menus hold: the
// German user chooses it in the VELSK-ST edition's menu; no English edition's
// menu offers it, so the UK run gives it by name to keep its English screens
// checked.
class DialogPathsOfTheVelskMenu : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, DialogPathsOfTheVelskMenu, ::testing::Values("VELSK-ST", "UK"),
                         [](const auto& info) { return editionParamName(info.param); });

// A German customer edition's run keeps the name of the case.
std::string customerRun(const std::string& name, const std::string& edition) {
    return edition == "VELSK-ST" || edition == "RUDURAZ" ? name : editionRun(name, edition);
}

const std::vector<cadsim::ObjectProperties> kRouteLine = {{{1, "oxITr"}, {2, "2B0"}, {100, "Trasse Flur"}, {102, "1"}}};

const std::vector<cadsim::ObjectProperties> kSettings = {
    {{1, "oxISettings"}, {1000, "100"}, {1003, "0.1"}, {1004, "01"}, {1020, "10.000000"}}};

TEST_P(DialogPathsOfTheCad, PropertyPagesAndSettingsPages) {
    Program p(editionRun("dialogpaths-pages", GetParam()), GetParam());
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    std::vector<DialogPath> paths;
    // The caption the CAD side gives the page, in its own edition's language.
    const std::string page = GetParam() == "DE" ? "Seite" : "Page";
    // The route line pages of the single-property dialog, by property ID.
    for (const auto& [id, resource] :
         std::vector<std::pair<std::string, std::string>>{{"80", "OXPROPGLOBALTABSUBLINEWIN"},
                                                          {"90", "OXPROPGLOBALTABEXTREFWIN"},
                                                          {"101", "OXPROPGLOBALTABTRVAWIN"},
                                                          {"112", "OXPROPGLOBALTABTRTEXTWIN"},
                                                          {"392", "OXPROPGLOBALTABCLINEFREEZEWIN"},
                                                          {"55", "OXPROPGLOBALTABSTATUSWIN"}})
        paths.push_back({"route line page " + id,
                         "dialog OXPROPGLOBALDIALOG\n  escape\n",
                         serviceStep(724, {page, id}, kRouteLine),
                         {resource}});
    // The consumer classes of the connected-value page, and a new one.
    paths.push_back({"connected value, consumer classes",
                     "dialog OXPROPGLOBALDIALOG\n  press PBTYPES\n  escape\n"
                     "dialog OXVGDIALOG\n  press PBNEW\n  escape\ndialog OXVGPROPDIALOG\n  escape\n",
                     serviceStep(724, {page, "200"}, {{{1, "oxISym"}, {2, "3B0"}, {3, "00201010001"}}}),
                     {"OXVGWIN", "OXVGPROPWIN"}});
    // The material tab of a symbol: a base position taken, then its quantity.
    paths.push_back({"material tab, quantity",
                     "box 1\ndialog OXPROPDIALOG\n  press PBNEW\n  set LVSPECS " +
                         scriptWord(p.dataText("Einbauleuchte LED 1x20W")) +
                         "\n"
                         "  press PBMENGE\n  escape\n"
                         "dialog KXLVPICKDIALOG\n  press PBOK\ndialog MSPTABLVMENGEDIALOG\n  escape\n",
                     serviceStep(708, {"003"}, {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}}}),
                     {"MSPTABLVMENGEWIN"}});
    // The building page of the drawing settings.
    paths.push_back({"drawing settings, building page",
                     "dialog OXISETTINGSDIALOG\n  set TABDEF OB3\n  escape\n",
                     [](Program& q) {
                         auto open = q.cad().client().OpenDWG(q.layout().projects() + "/Demo/in-0001.dwg");
                         return open.wait(10000) && serviceStep(703, {}, kSettings)(q);
                     },
                     {"OXISETTINGSTABOB3WIN"}});
    // The cable types of the cable settings: a type and a size.
    paths.push_back({"cable type and size",
                     "dialog KMSETTINGSDIALOG\n  set TABSETTINGS TABKABEL\n  press PBARTEDIT\n  press PBDIMEDIT\n"
                     "  escape\n"
                     "dialog OXKABELPROPDIALOG\n  escape\n"
                     "dialog OXKABELDIMPROPDIALOG\n  escape\n",
                     serviceStep(511),
                     {"OXKABELPROPWIN", "OXKABELDIMPROPWIN"}});
    walkPaths(p, paths);
}

// The bill-of-quantities editor of the main window's menu and what its
// buttons and pages open.
TEST_P(DialogPathsOfTheVelskMenu, BillOfQuantitiesEditor) {
    Program p(customerRun("dialogpaths-boq", GetParam()), GetParam());
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    const std::string copyFromDemo =
        "dialog PNCOPYREVDIALOG\n  set ODCTVDIR Demo\n  window PNCOPYREVCHILDDIALOG\n  set ODCLVGROUP " +
        scriptWord(p.dataText("Angebot")) +
        "\n"
        "  press PBOK\n";
    // A step's editions: the UK edition's editor shows no contract clauses, no Word output and no
    // German text browsers (StLB, ZVEH).
    struct Step {
        std::string script;
        std::vector<std::string> resources;
        std::set<std::string> editions = {"VELSK-ST", "UK"};
    };
    const bool english = GetParam() == "UK";
    const std::vector<Step> steps = {
        {"  press PBSORTLV\ndialog LVSORTDIALOG\n  escape\n", {"LVSORTWIN"}},
        {"  set TABINPUT TABEDIT\n  press PBLANGTEXT\ndialog KXLVTABLTDIALOG\n  escape\n", {"KXLVTABLTWIN"}},
        {"  set TABINPUT TABNT\n", {"ZAZATABNTWIN"}},
        // The long text of a preliminary remark, on the entry page of the clauses before the bill.
        {"  set TVTITEL " + scriptWord(p.uiText("Vertragliche Regelungen vor dem LV")) +
             "\n  set TABINPUT TABNEW\n  press PBLANGTEXTVR\n"
             "dialog KXLVTABLTVRDIALOG\n  escape\n",
         {"KXLVTABLTVRWIN"},
         {"VELSK-ST"}},
        {"  press PBSTRUCT\ndialog LVSTRUKTDIALOG\n  press PBNEW\n  escape\ndialog LVSTRUKTEDITDIALOG\n  escape\n",
         {"LVSTRUKTWIN", "LVSTRUKTEDITWIN"}},
        {"  press PBSTRUCT\ndialog LVSTRUKTDIALOG\n  press PBCOPYPROJECT\n  escape\n" + copyFromDemo +
             "dialog LVSTRUKTPICKMULTIPLEDIALOG\n  escape\n",
         {"LVSTRUKTPICKMULTIPLEWIN"}},
        {"  press PBPRINTW\ndialog LVPDIALOG\n  check CBOZFROM 1\n  press PBFROMOZ\n  escape\n"
         "dialog LVSTRUKTPICKDIALOG\n  escape\n",
         {"LVPWIN", "LVSTRUKTPICKWIN"},
         {"VELSK-ST"}},
        // The option pages of the tender reports and the workbook print options (the report
        // names of the edition's own report table).
        {"  press PBPRINT\ndialog KXREPORTDIALOG\n  set CBREPORTS " +
             scriptWord(english ? "Cost calculation" : "Kostenermittlung") +
             "\n  set TABOPTIONS ANLR\n"
             "  set CBREPORTS " +
             scriptWord(english ? "Take-off summary, internal" : "Aufmaß-Zusammenstellung intern") +
             "\n  set TABOPTIONS AUFMZ\n  press PBOPTIONS\n  escape\n"
             "dialog XLSPRINTOPTIONSDIALOG\n  escape\n",
         {"KXREPORTWIN", "KXREPORTANLROPTIONSWIN", "KXREPORTAUFMZOPTIONSWIN", "XLSPRINTOPTIONSWIN"}},
        // The text browsers of a position: the StLB level choice and the ZVEH options.
        {"  set TVTITEL " + scriptWord(" 2  " + p.dataText("Steckdosen und Schalter")) + "\n  set LVPOS " +
             scriptWord(p.dataText("Mantelleitung NYM-J 3x1,5")) +
             "\n  press PBTEXTE\n"
             "dialog STLBBROWSERDIALOG\n  press T1WAHL\n  escape\ndialog T1LEVELDIALOG\n  escape\n",
         {"STLBBROWSERWIN", "TLEVELWIN"},
         {"VELSK-ST"}},
        {"  set TVTITEL " + scriptWord(" 1  " + p.dataText("Beleuchtung")) + "\n  set LVPOS " +
             scriptWord(p.dataText("Notleuchte mit Piktogramm")) +
             "\n  press PBEP\n"
             "dialog ZVEHDIALOG\n  press PBSETTINGS\n  escape\ndialog ZVEHOPTIONDIALOG\n  escape\n",
         {"ZVEHWIN", "ZVEHOPTIONWIN"},
         {"VELSK-ST"}},
    };
    std::vector<DialogPath> paths;
    for (const auto& [script, resources, editions] : steps) {
        if (!editions.count(GetParam())) continue;
        // The editor's own actions come first, then its end; the dialogs it opens answer below.
        const auto split = script.find("dialog ");
        const std::string own = script.substr(0, split);
        const std::string rest = split == std::string::npos ? std::string() : script.substr(split);
        paths.push_back({resources.front(), "dialog LVDIALOG\n" + own + "  press PBEND\n" + rest, menuStep("OXLVEVENT"),
                         resources});
    }
    walkPaths(p, paths);
}

// The configuration manager's version and a new value of a file it edits.
DialogPath configManagerPath(const Program& p) {
    return {"configuration manager, version and new value",
            "dialog CONFIGMANDIALOG\n  set LVINIFILES " + scriptWord(p.uiText("Adress-Manager")) +
                "\n  press PBVERSION\n  press PBEDIT\n"
                "  press PBCANCEL\n"
                "dialog CFGMANVERSIONDIALOG\n  escape\n"
                "dialog INIEDITORDIALOG\n  set TREEVIEW1 " +
                scriptWord(p.uiText("Adressen")) +
                "\n  press PBCOPY\n  press PBCANCEL\n"
                "dialog INIEDITORVALUEDIALOG\n  escape\n",
            menuStep("CFGMANEVENT"),
            {"CFGMANVERSIONEDIT", "INIEDITORVALUEWIN"}};
}

// The German user's configuration manager: the RUDURAZ edition's menu, the
// German one that holds it.
TEST(DialogPaths, ConfigurationManagerOfTheRudurazMenu) {
    Program p("dialogpaths-config", "RUDURAZ");
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    walkPaths(p, {configManagerPath(p)});
}

// Commands of the main window's menu and the buttons of what they show.
TEST_P(DialogPathsOfTheMenu, MainWindowCommands) {
    Program p(editionRun("dialogpaths-main", GetParam()), GetParam());
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    std::vector<DialogPath> paths = {
        {"project navigator, new and renamed project",
         "dialog CADPNDIALOG\n  set ODCTVDIR Demo\n  press OCCPBNEW\n  press OCCPBEDIT\n  press OCCPBOK\n"
         "dialog PROJECTNAVDIRDIALOG\n  escape\n",
         commandStep("PROJEKTWAHLEVENT"),
         {"PROJECTNAVDIRWIN"}},
        {"customer drawing manager, drawing copy",
         "dialog DWGMANDIALOG\n  press PBCOPY\n  press PBCLOSE\n"
         "dialog PNCOPYDWGDIALOG\n  window PNCOPYDWGCHILDDIALOG\n  press PBCANCEL\n",
         commandStep("ZUVDWGMANEVENT"),
         {"PNCOPYDWGCHILDWIN"}},
        // The room manager's explorer: new rooms of a storey, the standard macro of a new storey.
        {"building structure, new rooms and standard macro",
         "box 6 Anfrage\nbox 1\ndialog DWGXMANDIALOG\n  escape\n"
         "dialog BMDIALOG\n  press PBSTRUCT\n  press PBCLOSE\n"
         "dialog OSYSTEMDIALOG\n  set TVOSYSTEM " +
             scriptWord("[ 1. 2]  " + p.dataText("Erdgeschoss")) +
             "\n  press PBNEW\n"
             "  set TVOSYSTEM " +
             scriptWord("[ 1]  " + p.dataText("Bürohaus")) +
             "\n  press PBNEW\n  press PBCANCEL\n"
             "dialog OXBMNEWUDADIALOG\n  escape\n"
             "dialog OBNEWDIALOG\n  press PBSTANDARDMACRO\n  escape\ndialog OBDEFMACRODIALOG\n  escape\n",
         serviceStep(4),
         {"OXBMNEWUDAWIN", "OBDEFMACROWIN"}},
        // A new project has no positions yet, so its OZ mask is open to the mask help.
        {"new project, OZ mask help",
         "dialog CADPNDIALOG\n  press OCCPBNEW\n  set ODCTVDIR Neubau\n  press OCCPBOK\n"
         "dialog PROJECTNAVDIRDIALOG\n  set ODCSLEDIR Neubau\n  press PBOK\n"
         "box 6 " +
             std::string(GetParam() == "DE" ? "Einrichten" : "Set one up") + "\n",
         commandStep("PROJEKTWAHLEVENT"),
         {"PROJECTNAVDIRWIN"}},
        {"project settings, OZ mask help",
         "dialog KXSETDIALOG\n  set TABPA LV\n  press PBOZMASKEHELP\n  escape\ndialog OZMASKEHELPDIALOG\n  escape\n",
         commandStep("PROJEKTANGABENEVENT"),
         {"OZMASKEHELPWIN"}},
    };
    // The German user's configuration manager is the RUDURAZ menu's (above); no English edition's
    // menu offers it, so the UK run gives it by name.
    if (GetParam() != "DE") paths.push_back(configManagerPath(p));
    // The customer drawing manager is a command of the ZUV menu only, which no English menu holds.
    if (GetParam() != "DE")
        std::erase_if(paths, [](const DialogPath& d) { return d.what == "customer drawing manager, drawing copy"; });
    walkPaths(p, paths);
}

// The term table of the data language: the English data language of the US
// edition has one.
TEST(DialogPaths, TermTableOfTheEnglishDataLanguage) {
    Program p("dialogpaths-language", "US");
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    walkPaths(p, {{"language settings, term table",
                   "dialog OYLANGDIALOG\n  set LBLANG English\n  press PBTABLE\n  escape\n"
                   "dialog OYLANGTABLEDIALOG\n  escape\n",
                   commandStep("OYLANGEVENT"),
                   {"OYLANGTABLEWIN"}}});
}

// The resource overview, once the administrator has switched the workgroup's
// lock subsystem on.
TEST_P(DialogPathsOfTheVelskMenu, ResourceOverviewOfTheLockSubsystem) {
    Program p(customerRun("dialogpaths-locks", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart(
        "program/MVLT.INI",
        "no dialog writes [RLTC] IsActive of MVLT.INI: the administrator switches the lock subsystem on "
        "in the file, which the configuration manager does not list");
    ASSERT_TRUE(profile::writeString(p.layout().program() + "/MVLT.INI", "RLTC", "IsActive", "1"));
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    walkPaths(p,
              {{"resource overview", "dialog LANMANDIALOG\n  escape\n", menuStep("RLTCLANMANEVENT"), {"LANMANWIN"}}});
}

// Services of the CAD side's menus and the buttons of the dialogs they show.
TEST_P(DialogPathsOfTheCad, CadServices) {
    Program p(editionRun("dialogpaths-cad", GetParam()), GetParam());
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    p.allowFile("OXIPC.SEQ");
    const std::vector<DialogPath> paths = {
        {"symbol manager, new tag style and tag entry",
         "dialog SYMMANDIALOG\n  set TVOBS 0030101\n  set LVSYMS " + scriptWord(p.dataText("Wandleuchte")) +
             "\n  set TABPROP SYMAN_SYM\n"
             "  press PBNEWTS\n  set TABPROP SYMAN_LIB\n  set LVATT TYP\n  press PBEDITATT\n  press PBCLOSE\n"
             "dialog OXTAGSTYLEDIALOG\n  escape\n"
             "dialog SYMMANATTEDITDIALOG\n  escape\n",
         serviceStep(701),
         {"OXTAGSTYLEWIN", "SYMMANATTEDITWIN"}},
        // The types of a symbol group in the explorer, with their sub-type editors.
        {"symbol group types, sub-type editors",
         "dialog SYMMANDIALOG\n  set TVOBS 0030101\n  set TABPROP SYMAN_GROUP\n  press PBSTRUCTTYPE\n"
         "  press PBCLOSE\n"
         "dialog OSYSTEMDIALOG\n  set TVOSYSTEM " +
             scriptWord("[  1.  1]  " + p.dataText("Aufbauleuchte")) +
             "\n  press PBEDIT\n"
             "  set TVOSYSTEM " +
             scriptWord("[  1]  " + p.dataText("Leuchten")) +
             "\n  press PBNEW\n  press PBCANCEL\n"
             "dialog OXSUBTYPEDIALOG\n  escape\ndialog OXSUBTYPENEWDIALOG\n  escape\n",
         serviceStep(701),
         {"OXSUBTYPEWIN", "OXSUBTYPENEWWIN"}},
        // The lighting calculation of a room in the DIALux mode: its program settings.
        {"lighting calculation, program settings",
         "dialog DIALUXDIALOG\n  press PBDLXCFG\n  press PBCANCEL\ndialog DLXCFGDIALOG\n  escape\n",
         serviceStep(19,
                     {p.dataText("Büro 1"), "3", "1.01", "", "0,0,0", "4000,0,0", "4000,3000,0", "0,3000,0", "0,0,0"},
                     {{{1, "oxISym"}, {2, "1A0"}, {3, "00201010001"}, {9, "1000,1000,2500"}}}),
         {"DLXCFGWIN"}},
        // A circuit's text of the schematic labelling, and the values used for it before.
        {"schematic labelling, value history",
         "dialog OXVATTEDITDIALOG\n  press PBEDIT\n  escape\n"
         "dialog OXVATTEDITINPUTDIALOG\n  press PBBROWSE\n  escape\ndialog OXVATTEDITPICKVALDIALOG\n  escape\n",
         serviceStep(520, {"LS1", "|L1|3|SV1|", "1000", "", "1070", ""}),
         {"OXVATTEDITPICKVALWIN"}},
        // A socket of the demo library: its group has three layers to choose from.
        {"symbol insertion, layer choice",
         "dialog OXSLPICKLAYERDIALOG\n  escape\n",
         serviceStep(725, {"S=00202010001"}),
         {"OXSLPICKLAYERWIN"}},
        // Copying a line's cables from another: the riser feeder has cables on both drawings, so the
        // drawing to copy from is asked (and the copy left).
        {"cable manager, copy from a line on two drawings",
         "dialog OXCMDIALOG\n  set TVSYSTEM 0101\n  press PBCOPY\n  press PBCLOSE\n"
         "dialog OSYSTEMPICKDIALOG\n  set TVOSYSTEM " +
             scriptWord(p.dataText("Zuleitung UV-OG") + " | W3") +
             "\n  press PBOK\n"
             "dialog OXPICKDWGDIALOG\n  escape\n",
         serviceStep(506),
         {"OXPICKDWGWIN"}},
        {"hangers of symbols, style",
         "dialog OXHANGERSYMDIALOG\n  press PBSTYLE\n  escape\ndialog OXHANGERSYMSTYLEDIALOG\n  escape\n",
         serviceStep(777, {}, {{{1, "oxISym"}, {2, "3C0"}}}),
         {"OXHANGERSYMSTYLEWIN"}},
    };
    walkPaths(p, paths);
}

// The US edition: a slot of the panel schedule the cable manager shows.
TEST(DialogPaths, PanelSlotOfTheUsEdition) {
    Program p("dialogpaths-us", "US");
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    walkPaths(p, {{"panel schedule, slot",
                   "dialog OXCMDIALOG\n  set CBSYSTEM Power\n  set TVSYSTEM 01\n  press PBPANEL\n  press PBCLOSE\n"
                   "dialog USPANELDIALOG\n  set LVCIRC1 \"Office lights\"\n  press PBEDIT1\n  press PBCANCEL\n"
                   "dialog USPANELSLOTDIALOG\n  escape\n",
                   serviceStep(506),
                   {"USPANELSLOTWIN"}}});
}

// The result manager's overview schematic for the demo's sub-board: its
// wiring options.
TEST_P(DialogPathsOfTheCad, WiringOptionsOfTheSchematicOutput) {
    Program p(editionRun("dialogpaths-schematic", GetParam()), GetParam());
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    const std::string demo = p.layout().projects() + "/Demo";
    walkPaths(p, {{"schematic output, wiring options",
                   "file " + demo +
                       "/IN-0001.TDB\n"
                       "dialog OXMKABZLDIALOG\n  set LBDIST " +
                       p.dataText("UV-EG") +
                       "\n  press PBOK\n"
                       "dialog OXMDIALOG\n  press PBADD\n  press PBDIAG\n  press PBCLOSE\n"
                       "dialog OXDIAGOUTDIALOG\n  check RBWIRING 1\n  press PBWIRINGOPTIONS\n  press PBCANCEL\n"
                       "dialog OXWIRINGOPTIONSDIALOG\n  escape\n",
                   [](Program& q) { return q.service(785); },
                   {"OXWIRINGOPTIONSWIN"}}});
}

// The ZUV edition's project dialog for a new plain project: a new register link.
TEST(DialogPaths, ProjectLinkOfTheZuvEdition) {
    Program p("dialogpaths-zuv", "ZUV");
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    walkPaths(
        p, {{"ZUV project, new link",
             "dialog CADPNDIALOG\n  set ODCTVDIR " + scriptWord(p.layout().projects() + " <Projekt-Stammverzeichnis>") +
                 "\n  press OCCPBNEW\n  set ODCTVDIR Demo\n  press OCCPBOK\n"
                 "dialog ZUVPROJECTDIALOG\n  check CBZFX 0\n  press PBLINKNEW\n  escape\n"
                 "dialog ZUVPROJECTLINKNEWDIALOG\n  escape\n",
             commandStep("PROJEKTWAHLEVENT"),
             {"ZUVPROJECTLINKNEWWIN"}}});
}

// The import command's questions about a file that does not fit the bill:
// prices of a KDX file whose positions the demo's bill does not hold, and a
// MORVEN file whose OZ mask the program cannot read.
TEST_P(DialogPathsOfTheVelskMenu, ImportsOfFilesThatDoNotFitTheBill) {
    Program p(customerRun("dialogpaths-imports", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/FREMD.DAT", "an exchange file the user received");
    p.allowWrittenBeforeStart("projects/PREISE.KDX", "an exchange file the user received");
    const std::string kdx = p.layout().projects() + "/PREISE.KDX";
    const std::string morven = p.layout().projects() + "/FREMD.DAT";
    const std::string fixtures = std::string(TAMO_SOURCE_DIR) + "/tender/tests/fixtures";
    {
        // An English edition's user receives the tender in English: the short texts the
        // import names of the positions the bill lacks.
        std::ifstream in(fixtures + "/zept/demo.kdx", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (GetParam() == "UK")
            for (const auto& [german, english] : std::vector<std::pair<std::string, std::string>>{
                     {"Mantelleitung NYM-J 3x1,5", p.dataText("Mantelleitung NYM-J 3x1,5")},
                     {"Leitung", "Cable"},
                     {"Befestigung", "Fixing"},
                     {"Schalter \"Feuchtraum\"", "Switch \"damp room\""}}) {
                const std::string line = "KurzText1=" + german + "\r\n";
                const auto at = text.find(line);
                ASSERT_NE(at, std::string::npos) << line;
                text.replace(at, line.size(), "KurzText1=" + english + "\r\n");
            }
        std::ofstream(kdx, std::ios::binary) << text;
    }
    {
        std::ifstream in(fixtures + "/morven_demo.dat", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto at = text.find("021122PPPPIUUU");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 14, "02QQQQQQQQQQQQ");
        std::ofstream(morven, std::ios::binary) << text;
    }
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    walkPaths(
        p, {{"KDX prices of positions the bill lacks",
             "dialog KXFILTERDIALOG\n  set LBFILTERS " + scriptWord(p.dataText("KDX-Austauschdatei einlesen")) +
                 "\n  set SLEFILE " + scriptWord(kdx) +
                 "\n  press PBOK\n"
                 "dialog KDXOPTIONSDIALOG\n  check CBPOS 0\n  check CBPREISE 1\n  press PBOK\n"
                 "box 6 " +
                 p.uiText("Fortfahren") + "\ndialog OZNOGOODDIALOG\n  escape\n",
             menuStep("LVIMPORTEVENT"),
             {"OZNOGOODWIN"}},
            {"MORVEN file with a foreign OZ mask",
             "dialog KXFILTERDIALOG\n  set LBFILTERS " + scriptWord(p.dataText("MORVEN-Kalkulationsdatei einlesen")) +
                 "\n  set SLEFILE " + scriptWord(morven) + "\n  press PBOK\ndialog OZMASKEDIALOG\n  escape\n",
             menuStep("LVIMPORTEVENT"),
             {"OZMASKEWIN"}}});
}

// The Excel import of a workbook: a field of its settings and the messages
// of one of its rows.
TEST_P(DialogPathsOfTheMenu, ExcelImportFieldAndRowMessages) {
    Program p(editionRun("dialogpaths-excel", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string book = p.layout().home() + "/Leistungen.xlsx";
    const auto written = readback::python(
        "import sys, openpyxl\n"
        "wb = openpyxl.Workbook(); ws = wb.active\n"
        "for row in [['3'], ['3.1.10'], ['abc']]: ws.append(row)\n"
        "wb.save(sys.argv[1])\n",
        {book});
    ASSERT_EQ(written.status, 0) << written.out;
    p.allowFile("IMPLOG.DAT");
    ASSERT_TRUE(startOnDemo(p)) << p.problem() << dump(p);
    walkPaths(p, {{"Excel import, field and row messages",
                   "dialog EXCELIMPORTDIALOG\n  press PBCONF\n  press PBGETDATA\n  show LVDATA\n"
                   "  set LVDATA abc\n  press PBRECINFO\n  press PBCLOSE\n"
                   "dialog XLIMPCONFDIALOG\n  set LVCONF " +
                       scriptWord(p.uiText("OZ")) +
                       "\n  press PBEDIT\n  escape\n"
                       "dialog XLIMPEDITDIALOG\n  escape\n"
                       "file " +
                       book +
                       "\n"
                       "dialog IMPSTATUSDIALOG\n  escape\n",
                   commandStep("LVEXCELIMPORTEVENT"),
                   {"XLIMPEDITWIN", "IMPSTATUSWIN"}}});
}

}  // namespace
}  // namespace tamo::harness
