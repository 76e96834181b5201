// The census of what a user reaches. It starts from the code: every report
// writer of the output dialog's dispatch, every filter the launcher has a
// routine for, every application code the object property frame knows and
// every main-window command is offered by a row of the shipped master data
// or an edition's menu, or README's "What the program does not offer" names
// it with its reason. Then every dialog resource of the program and every
// list of the output lists' report table is opened by at least one program
// case through a user path (menu command, service, button), or stands below
// with the reason it is not. Each run of the harness notes what
// it opened (censusFolder()); this census reads those notes once all program
// cases have run (ctest: test_program_census) and fails on a dialog or list
// that is neither opened nor named below, and on a name below that a case
// opens now.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>

#include <cstdio>

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "objects/dialogs/oxprop.h"
#include "results/output/oxreportsdialog.h"
#include "shell/mainwincmds.h"
#include "tender/filters/kxfilters.h"
#include "tender/install.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

constexpr const char* kLegacy = "legacy bill of quantities and text books: no window opens them (README)";
constexpr const char* kFullMode = "drawing manager's full mode, off in this build (README)";
constexpr const char* kNormalRevisions = "revision manager's normal mode, which nothing opens (README)";

// Dialog resources (upper case) no program case opens, and why.
const std::map<std::string, std::string> kCensusDialogsNotOpened = {
    {"AMTECHSELECTCABLEWIN", "AMTECH picker: its button \"Auswahl ...\" of the cable type dialog is always hidden"},
    {"ATTLISTPAGEWIN",
     "stand-in attribute page for a program without the schematic data, which the program always installs"},
    {"CONFWORDWIN", "Word settings of the output print setup: no menu, service or dialog opens it"},
    {"DIALUXMATCHWIN", "matching table of the lighting dialog: its button \"Symbole zuordnen\" is always hidden"},
    {"DIN276WIN", kLegacy},
    {"DLXFILESWIN", "lighting program's file list: neither the lighting exchange nor the LiTG dialog opens it"},
    {"DLXNEWFILEWIN", "new file of the lighting program's file list, which nothing opens"},
    {"DWGXMANCHECKINCHECKOUTWIN", std::string(kFullMode) + "; check-in and check-out are off in the demo"},
    {"DWGXMANINOUTWIN", kFullMode},
    {"DWGXMANPICKWIN", std::string(kFullMode) + ": the base link button of its drawing page"},
    {"DWGXMANPRINTWIN", std::string(kFullMode) + ": the basic mode hides \"Druckausgabe\""},
    {"DWGXMANTABINOUTWIN", std::string(kFullMode) + "; service 746 needs a drawing file"},
    {"EIGENESTLBTEXTEWIN", kLegacy},
    {"GAEBINWIN", kLegacy},
    {"GAEBSANOTSUPPORTEDWIN", kLegacy},
    {"GETDIGROUPWIN", kLegacy},
    {"GUITESTWIN", "no class builds it"},
    {"KILLDIRERRWIN", "shown only when entries block the removal of a folder"},
    {"KXGAEB84INWIN", "GAEB bidder import: no menu, button or service opens it"},
    {"KXMANMERGEWIN", kNormalRevisions},
    {"KXMANPROPDETAILWIN", kNormalRevisions},
    {"LBEINWIN", kLegacy},
    {"LBINWIN", kLegacy},
    {"LVBROWSERWIN", kLegacy},
    {"LVPMASSENWIN",
     "quantity options of the Word print: its button stays off, the editor's print leaves the quantity option false"},
    {"LVTITELWIN", kLegacy},
    {"LVWIN_1",
     "bill-of-quantities editor's layout for screens wider than 1000 pixels: the program cases run on an offscreen screen 800 pixels wide"},
    {"NEUESLBWIN", kLegacy},
    {"OSYSTEMINFOWIN", "no window opens it"},
    {"OXCIRCUITWIN", "circuit item editor: no part of the system constructs it or registers it with the explorer"},
    {"OXDIAGPAGEWIN", "page set-up of the schematic output: nothing in the system opens it"},
    {"OXDIAGWIN",
     "older overview schematic: only the result manager's older run-list command opens it, and it has no button and no caller"},
    {"OXISETTINGSGETDISTANCEWIN", "distance of the drawing settings: neither the dialog nor a service opens it"},
    {"OXISETTINGSTABDWGWIN", "drawing page of the drawing settings: neither the dialog nor a service opens it"},
    {"OXLEGEDITWIN", "short-text editor of the legend dialog: no control of the legend dialog calls its edit"},
    {"OXMATGREDITGROUPWIN", kLegacy},
    {"OXMATGREDITWIN", kLegacy},
    {"OXMKXEXPORTWIN", "no window opens it"},
    {"OXMVERTLINKWIN", "result manager's \"Verteiler ...\": hidden in this build (database-server switch)"},
    {"OXPROPTABMATMENGEWIN",
     "quantity of an object's material entry: no window opens it (the material tab opens the bill's quantity dialog)"},
    {"OXSLDIMWIN",
     "symbol sizes at insertion: no symbol of the demo library is inserted by a size given at insertion (insert mode 3)"},
    {"OYERRORWIN", "shown only on an internal program error"},
    {"OYERRORWIN_UK", "shown only on an internal program error"},
    {"RWDEFAULTSWIN", "no window opens it"},
    {"SLIDEPREVIEWWIN", "no window opens it"},
    {"STATIONIDWIN", "shown only when the settings name no workstation; the demo installation names one"},
    {"STLBINHALTEDITWIN", kLegacy},
    {"STLBINHALTWIN", kLegacy},
    {"SYMBOLREPLACEWIN", "symbol replacement of one picked length: no service or window opens it"},
    {"SYMSWAPWIN", "symbol swap of service 766: needs selected symbols"},
    {"TEKTWIN",
     "short-text supplement of the StLB browser: the demo's text book has no short-text supplement (its one supplement is in a long text)"},
    {"TESTWMFWIN", "no window opens it"},
    {"TITELABGLEICHWIN", kLegacy},
    {"TRINFOTRUNKWIN", "raceway information's trunk page: the demo's raceways have no trunk"},
    {"USPANELSETUPWIN", "slots of the US panel schedules: the panel window never shows its set-up button"},
    {"UVMANGENWIN", "result manager's distributor generation: hidden in this build (database-server switch)"},
    {"ZAZATABBIETERWIN", "bidder tab of the bill-of-quantities editor: no window opens the editor in bidder mode"},
    {"ZVEHINWIN", kLegacy},
};

// Report ids of the report table no program case writes, and why.
const std::map<std::string, std::string> kCensusReportsNotWritten = {
    {"2", "result manager's cable take-off: hidden in this build (database-server switch)"},
    {"20", std::string(kFullMode) + ": its \"Druckausgabe\" writes the drawing lists"},
    {"21", std::string(kFullMode) + ": its \"Druckausgabe\" writes the drawing lists"},
    {"22", std::string(kFullMode) + ": its \"Druckausgabe\" writes the drawing lists"},
};

// ---- what the code builds against what the installation offers

// README's section "What the program does not offer": what it names in
// backticks is named there with its reason.
std::string censusReadmeNotOffered() {
    std::ifstream in(std::string(TAMO_SOURCE_DIR) + "/README.md");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    const auto from = text.find("\n## What the program does not offer");
    if (from == std::string::npos) return {};
    const auto to = text.find("\n## ", from + 1);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The TAB-separated lines of a master-data source, comments left out.
std::vector<std::vector<std::string>> censusRows(const std::string& file) {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        for (std::string x; std::getline(ss, x, '\t');) f.push_back(x);
        out.push_back(f);
    }
    return out;
}

std::string censusMasterData(const std::string& relative) {
    return (stdfs::path(TAMO_SOURCE_DIR) / "resources/masterdata" / relative).string();
}

// Each of `all` (name -> offered) is offered or excused with a reason that
// README's list names it under, never both; an excuse names one of `all`.
void censusOfferedOrExcused(const char* kind, const std::map<std::string, bool>& all,
                            const std::map<std::string, std::string>& excused) {
    const std::string readme = censusReadmeNotOffered();
    ASSERT_FALSE(readme.empty()) << "README.md has no section \"What the program does not offer\"";
    for (const auto& [name, offered] : all) {
        const auto why = excused.find(name);
        if (offered) {
            EXPECT_EQ(why, excused.end()) << kind << " " << name << " is offered now: strike its excuse";
            continue;
        }
        if (why == excused.end()) {
            ADD_FAILURE() << kind << " " << name << " is built but offered by no shipped row or menu: ship its row, "
                          << "or name why not (here and in README's \"What the program does not offer\")";
            continue;
        }
        EXPECT_FALSE(why->second.empty()) << kind << " " << name;
        EXPECT_NE(readme.find("`" + name + "`"), std::string::npos)
            << kind << " " << name << " is not named in README's \"What the program does not offer\"";
    }
    for (const auto& [name, why] : excused) EXPECT_TRUE(all.count(name)) << kind << " " << name << " is gone";
}

// Report writers of the output dialog that no shipped definition reaches, and why.
const std::map<std::string, std::string> kCensusWritersNotOffered = {
    {"REPINDBS",
     "panel schedule from a format file (report id 43): the installation ships no panel schedule format file "
     "(*.BSF), and no output dialog lists group 43"},
};

TEST(ProgramCensusOfCode, EveryReportWriterOfTheDispatchHasAShippedDefinition) {
    std::set<long> shipped;
    for (const char* table : {"oxreps.tsv", "ENGLISH/oxreps.tsv"})
        for (const auto& row : censusRows(censusMasterData(table)))
            if (!row.empty()) shipped.insert(std::atol(row[0].c_str()));
    ASSERT_GT(shipped.size(), 10u);
    std::map<std::string, bool> writers;
    for (long id = 0; id < 1000; ++id) {
        const auto call = results::OXREPORTSDIALOG::writerOf(id);
        if (call.writer.empty()) continue;
        writers[call.writer] = writers[call.writer] || shipped.count(id) > 0;
    }
    ASSERT_GT(writers.size(), 15u);
    censusOfferedOrExcused("report writer", writers, kCensusWritersNotOffered);
}

// Filter routines of the launcher without a row in the filter table, and why.
const std::map<std::string, std::string> kCensusFiltersNotOffered = {
    {"filter 107", "the RUDURAZ customer's import placeholder: it only shows a notice and imports nothing"},
};

TEST(ProgramCensusOfCode, EveryFilterTheLauncherRunsHasAShippedRow) {
    tender::install();
    std::set<std::string> rows;
    for (const auto& row : censusRows(censusMasterData("kxfilter.tsv")))
        if (row.size() > 2) rows.insert(row[2]);
    std::map<std::string, bool> filters;
    for (const int id : tender::filters::launcherFilterIds())
        if (tender::filters::filterRoutineInstalled(id))
            filters["filter " + std::to_string(id)] = rows.count(std::to_string(id)) > 0;
    ASSERT_GT(filters.size(), 15u);
    censusOfferedOrExcused("filter", filters, kCensusFiltersNotOffered);
}

// Application codes of the object property frame without an item of their
// own in the library's application tree, and why.
const std::map<std::string, std::string> kCensusTabCodesWithoutItem = {
    {"code 027", "the individual symbol text: the frame makes its application item itself"},
    {"code 031", "the symbol replacement: the frame shows it under the type item 001"},
};

TEST(ProgramCensusOfCode, EveryApplicationCodeOfThePropertyFrameHasAnItem) {
    std::set<std::string> items;
    for (const auto& row : censusRows(censusMasterData("symbols/oxslgr.tsv")))
        if (!row.empty() && row[0].size() == 6 && row[0].rfind("004", 0) == 0) items.insert(row[0].substr(3));
    std::map<std::string, bool> codes;
    for (const auto& code : objects::propTabCodes()) codes["code " + code] = items.count(code) > 0;
    ASSERT_GT(codes.size(), 5u);
    // The excuses stand in README as the codes do.
    std::map<std::string, std::string> excused;
    for (const auto& [code, why] : kCensusTabCodesWithoutItem) excused[code] = why;
    const std::string readme = censusReadmeNotOffered();
    for (const auto& [code, offered] : codes)
        if (!offered) EXPECT_TRUE(excused.count(code)) << code << " has no application item in symbols/oxslgr.tsv";
    for (const auto& [code, why] : excused) {
        EXPECT_TRUE(codes.count(code)) << code << " is gone";
        EXPECT_FALSE(codes[code]) << code << " has an item now: strike its excuse";
    }
}

// The menus the editions' main windows show (shell: chooseMenu): the
// customer editions' own, every other edition the database server's.
const char* const kCensusEditionMenus[] = {"MVLTMENU_US", "TAMOCADMENU_ZUV", "TAMOCADMENU_VELSK_ST",
                                           "TAMOCADMENU_RUDURAZ"};

// Main-window commands no edition's menu offers, and why.
const std::map<std::string, std::string> kCensusCommandsNotOffered = {
    {"ADREVENT", "the building tree explorer, in no menu at all"},
    {"CLASHEVENT", "the clash review of the full menu, which no edition installs"},
    {"CMEVENT", "the cabling-structure explorer, in no menu at all"},
    {"LVEXCELIMPORTEVENT", "the Excel position import of the full menu, which no edition installs"},
    {"OXADREVENT", "the address system's explorer, in no menu at all"},
    {"RVGAEBOUTEVENT", "the navigator's GAEB export of the full menu, which no edition installs"},
    {"RVINDOUTEVENT", "the navigator's company-interface export of the full menu, which no edition installs"},
    {"RVNAVEVENT", "the bill-of-quantities navigator of the full menu, which no edition installs"},
    {"STVERT1EVENT", "the single-line board definitions of the full menu, which no edition installs"},
    {"STVERTEVENT", "the board definitions of the full menu, which no edition installs"},
    {"UVMANEVENT1P", "the distribution manager of the full menu, which no edition installs"},
    {"UVMANEVENT3P", "the distribution manager of the full menu, which no edition installs"},
    {"ZVEVENT", "the plain drawing register, in no menu at all; the ZUV menu's drawing list opens it in ZUV's form"},
};

TEST(ProgramCensusOfCode, EveryMainWindowCommandIsOnAnEditionsMenu) {
    std::set<std::string> onMenus;
    for (const char* menu : kCensusEditionMenus) {
        std::ifstream in(std::string(TAMO_SOURCE_DIR) + "/resources/menus/" + menu + ".menu");
        ASSERT_TRUE(in) << menu;
        for (std::string line; std::getline(in, line);) {
            std::stringstream ss(line);
            std::string word, last;
            ss >> word;
            if (word != "ITEM") continue;
            while (ss >> word) last = word;
            onMenus.insert(last);
        }
    }
    std::map<std::string, bool> commands;
    for (const auto& name : shell::mainWindowCommandNames())
        if (shell::userCommand(name)) commands[name] = onMenus.count(name) > 0;
    ASSERT_GT(commands.size(), 30u);
    censusOfferedOrExcused("main-window command", commands, kCensusCommandsNotOffered);
}

// The sources of the program (not its tests), upper-cased, one text.
const std::string& censusProgramSources() {
    static const std::string all = [] {
        std::string text;
        std::error_code ec;
        for (auto it = stdfs::recursive_directory_iterator(TAMO_SOURCE_DIR, ec);
             !ec && it != stdfs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string rel = stdfs::relative(it->path(), TAMO_SOURCE_DIR, ec).string();
            const std::string leaf = it->path().filename().string();
            // Build folders ("build", "build-fuzz" ...) and tests hold no program source.
            if (it->is_directory() &&
                (rel == "build" || rel.rfind("build-", 0) == 0 || leaf == "tests" || leaf.rfind('.', 0) == 0)) {
                it.disable_recursion_pending();
                continue;
            }
            const std::string ext = it->path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(it->path());
            std::stringstream ss;
            ss << in.rdbuf();
            text += ss.str();
        }
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }();
    return all;
}

std::string censusUpper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "dialog <RESOURCE>" and "report <id>" of every run's notes.
std::set<std::string> censusOpened() {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : stdfs::directory_iterator(censusFolder(), ec)) {
        if (e.path().filename() == "written-before-start.txt" || e.is_directory()) continue;
        std::ifstream in(e.path());
        std::string kind, what;
        while (in >> kind >> what) out.insert(kind + " " + (kind == "report" ? what : censusUpper(what)));
    }
    return out;
}

// The name on the first line of every dialog resource ("DIALOG <name> ...").
std::set<std::string> censusDialogResources() {
    std::set<std::string> out;
    for (const auto& e : stdfs::directory_iterator(sourceDialogFolder())) {
        if (e.path().extension() != ".dlg") continue;
        std::ifstream in(e.path());
        std::string word, name;
        if (in >> word >> name && word == "DIALOG") out.insert(censusUpper(name));
    }
    return out;
}

std::set<std::string> censusReportIds() {
    std::set<std::string> out;
    std::ifstream in(sourceReportTable());
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') out.insert(line.substr(0, line.find('\t')));
    return out;
}

// Each of `all` is opened or listed, never both; the list names only members of `all`.
void censusCheck(const char* kind, const std::set<std::string>& all, const std::set<std::string>& opened,
                 const std::map<std::string, std::string>& listed) {
    for (const auto& name : all) {
        const bool isOpened = opened.count(std::string(kind) + " " + name) > 0;
        const auto reason = listed.find(name);
        if (isOpened)
            EXPECT_EQ(reason, listed.end()) << kind << " " << name << " is opened by a program case now: take it off "
                                            << "the census list";
        else
            EXPECT_NE(reason, listed.end()) << kind << " " << name << " is opened by no program case: open it through "
                                            << "a user path in a case, or name why not in the census list";
    }
    for (const auto& [name, why] : listed) {
        EXPECT_TRUE(all.count(name)) << kind << " " << name << " of the census list is no longer there";
        EXPECT_FALSE(why.empty()) << name;
    }
}

// An excuse that no class builds a dialog is true: no source of the
// program names its resource.
TEST(ProgramCensusOfCode, ADialogNoClassBuildsIsNamedByNoSource) {
    const std::string& sources = censusProgramSources();
    ASSERT_GT(sources.size(), 1000000u);
    for (const auto& [name, why] : kCensusDialogsNotOpened)
        if (why.find("no class builds it") != std::string::npos)
            EXPECT_EQ(sources.find("\"" + name + "\""), std::string::npos)
                << name << ": the census says no class builds it, but a source of the program names it";
}

TEST(ProgramCensus, EveryDialogAndReportIsOpenedOrSaysWhyNot) {
    if (!std::getenv("TAMO_PROGRAM_CENSUS"))
        GTEST_SKIP() << "reads what the program cases opened: ctest runs it after them (test_program_census)";
    const std::set<std::string> opened = censusOpened();
    ASSERT_FALSE(opened.empty()) << "no notes in " << censusFolder();
    const std::set<std::string> dialogs = censusDialogResources();
    ASSERT_GT(dialogs.size(), 300u) << sourceDialogFolder();
    censusCheck("dialog", dialogs, opened, kCensusDialogsNotOpened);
    const std::set<std::string> reports = censusReportIds();
    ASSERT_GT(reports.size(), 10u) << sourceReportTable();
    censusCheck("report", reports, opened, kCensusReportsNotWritten);
}

// The files the cases wrote into the installation, the master data or the
// projects before the program ran, with the reasons they gave: printed, so
// that each such write stays in sight until the case meets the demo as
// shipped or makes its data through the program; a write without a reason
// fails.
TEST(ProgramCensus, FilesWrittenBeforeTheProgramStartedAreListed) {
    if (!std::getenv("TAMO_PROGRAM_CENSUS"))
        GTEST_SKIP() << "reads what the program cases wrote: ctest runs it after them (test_program_census)";
    std::ifstream in(censusFolder() + "/written-before-start.txt");
    std::map<std::string, std::size_t> byFile;
    std::set<std::string> runs;
    std::size_t withReason = 0, lines = 0;
    for (std::string line; std::getline(in, line);) {
        const auto tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
        ++lines;
        runs.insert(line.substr(0, tab1));
        ++byFile[line.substr(tab1 + 1, tab2 - tab1 - 1)];
        if (line.substr(tab2 + 1) != "-")
            ++withReason;
        else
            ADD_FAILURE() << "run " << line.substr(0, tab1) << " wrote " << line.substr(tab1 + 1, tab2 - tab1 - 1)
                          << " before the program started without a reason: make it through the program, or name "
                          << "why a user's world has it so (Program::allowWrittenBeforeStart)";
    }
    std::printf("%zu runs wrote %zu files before the program started (%zu with a reason); most often:\n", runs.size(),
                lines, withReason);
    std::vector<std::pair<std::size_t, std::string>> often;
    often.reserve(byFile.size());
    for (const auto& [file, n] : byFile) often.emplace_back(n, file);
    std::sort(often.rbegin(), often.rend());
    for (std::size_t i = 0; i < often.size() && i < 15; ++i)
        std::printf("  %3zu  %s\n", often[i].first, often[i].second.c_str());
}

// The dialogs only German runs open: "<RESOURCE> TAB <why>" a line.
std::map<std::string, std::string> censusGermanRunsOnly() {
    std::map<std::string, std::string> out;
    std::ifstream in(sourceGermanRunsOnlyList());
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        out[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return out;
}

// A dialog a German run opens is opened in an English edition's run too, so
// that the census of English screens sees it; or its list names why not yet
// (a dialog of a German-only subsystem, or a case still to be run in
// English). A listed dialog an English run opens now is struck from the list.
TEST(ProgramCensus, EveryDialogOpenedInGermanIsOpenedInAnEnglishEdition) {
    if (!std::getenv("TAMO_PROGRAM_CENSUS"))
        GTEST_SKIP() << "reads what the program cases opened: ctest runs it after them (test_program_census)";
    const std::set<std::string> opened = censusOpened();
    ASSERT_FALSE(opened.empty()) << "no notes in " << censusFolder();
    const auto listed = censusGermanRunsOnly();
    std::size_t dialogs = 0, english = 0;
    for (const auto& entry : opened) {
        if (entry.rfind("dialog ", 0) != 0) continue;
        const std::string name = entry.substr(7);
        ++dialogs;
        const bool inEnglish = opened.count("english-dialog " + name) > 0;
        english += inEnglish ? 1 : 0;
        const auto reason = listed.find(name);
        if (inEnglish)
            EXPECT_EQ(reason, listed.end())
                << name << " is opened in an English edition now: strike it from " << sourceGermanRunsOnlyList();
        else
            EXPECT_NE(reason, listed.end()) << name << " is opened in German runs only: run its case in the US or "
                                            << "UK edition too, or name why not in " << sourceGermanRunsOnlyList();
    }
    for (const auto& [name, why] : listed) {
        EXPECT_TRUE(opened.count("dialog " + name))
            << name << " of " << sourceGermanRunsOnlyList() << " is opened by no run now";
        EXPECT_FALSE(why.empty()) << name << " of " << sourceGermanRunsOnlyList() << " gives no reason";
    }
    std::printf("%zu dialogs opened, %zu of them in an English edition; %zu listed as German runs only\n", dialogs,
                english, listed.size());
}

// A case gives a main-window command by name only where its edition's menu
// offers it (a user chooses it there, with its key or its toolbar button), or
// the list names why it may: a case reaching a dialog of another edition, or
// what no menu of the edition holds. A listed command no case gives so any
// more is struck from the list.
TEST(ProgramCensus, CommandsGivenByNameAreOnTheEditionsMenu) {
    if (!std::getenv("TAMO_PROGRAM_CENSUS"))
        GTEST_SKIP() << "reads what the program cases gave: ctest runs it after them (test_program_census)";
    const std::set<std::string> opened = censusOpened();
    ASSERT_FALSE(opened.empty()) << "no notes in " << censusFolder();
    std::map<std::string, std::string> listed;  // "<edition>:<command>" -> why
    std::ifstream in(sourceCommandsOutsideMenusList());
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        if (t1 == std::string::npos) continue;
        listed[line.substr(0, t1) + ":" + line.substr(t1 + 1, t2 == std::string::npos ? t2 : t2 - t1 - 1)] =
            t2 == std::string::npos ? "" : line.substr(t2 + 1);
    }
    std::set<std::string> given;
    for (const auto& entry : opened)
        if (entry.rfind("command-outside ", 0) == 0) given.insert(entry.substr(16));
    for (const auto& g : given)
        EXPECT_TRUE(listed.count(g)) << g << " is given by a case although the edition's menu does not offer it: "
                                     << "choose it where a user can, or name why in "
                                     << sourceCommandsOutsideMenusList();
    for (const auto& [g, why] : listed) {
        EXPECT_TRUE(given.count(g)) << g << " of " << sourceCommandsOutsideMenusList()
                                    << " is given outside the menu by no case now: strike it";
        EXPECT_FALSE(why.empty()) << g << " of " << sourceCommandsOutsideMenusList() << " gives no reason";
    }
    std::printf("%zu commands given outside their edition's menu, each with its reason\n", given.size());
}

// What the English editions' screens showed of German words and untranslated
// marks, by (where, what): the editions and runs that showed it and a line.
struct CensusShown {
    std::set<std::string> editions, runs;
    std::string text;
};

std::map<std::pair<std::string, std::string>, CensusShown> censusEnglishFindings(std::size_t& runs) {
    std::map<std::pair<std::string, std::string>, CensusShown> out;
    runs = 0;
    std::error_code ec;
    for (const auto& e : stdfs::directory_iterator(englishCensusFolder(), ec)) {
        if (e.path().extension() != ".tsv") continue;
        ++runs;
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> f;
            std::stringstream ss(line);
            for (std::string x; std::getline(ss, x, '\t');) f.push_back(x);
            if (f.size() < 4) continue;
            CensusShown& s = out[{f[1], f[2]}];
            s.editions.insert(f[0]);
            s.runs.insert(e.path().stem().string());
            if (s.text.empty()) s.text = f[3];
        }
    }
    return out;
}

// The list of findings still open: "<where> TAB <what> TAB <why>" a line.
std::map<std::pair<std::string, std::string>, std::string> censusEnglishOpen() {
    std::map<std::pair<std::string, std::string>, std::string> out;
    std::ifstream in(sourceEnglishOpenList());
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const auto t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        if (t1 == std::string::npos) continue;
        out[{line.substr(0, t1), line.substr(t1 + 1, t2 == std::string::npos ? t2 : t2 - t1 - 1)}] =
            t2 == std::string::npos ? "" : line.substr(t2 + 1);
    }
    return out;
}

// Screens that show the German edition's texts by design, and why.
const std::map<std::string, std::string> kScreensShowingGerman = {
    {"OYLANGTABLEDIALOG", "the data term table's editor lists each German term beside its English one"},
};

// Every dialog, page and box the program cases opened in the US and UK
// editions shows no word of the German edition and no untranslated mark,
// but for those the list of open findings names; a listed finding that no
// longer shows is struck from the list, so that it only shrinks.
TEST(ProgramCensus, EnglishScreensShowNoGermanWord) {
    if (!std::getenv("TAMO_PROGRAM_CENSUS"))
        GTEST_SKIP() << "reads what the program cases showed: ctest runs it after them (test_program_census)";
    std::size_t runs = 0;
    const auto found = censusEnglishFindings(runs);
    ASSERT_GT(runs, 20u) << "too few runs of the English editions in " << englishCensusFolder();
    const auto open = censusEnglishOpen();
    const auto join = [](const std::set<std::string>& s) {
        std::string out;
        for (const auto& x : s) out += (out.empty() ? "" : ", ") + x;
        return out;
    };
    for (const auto& [key, shown] : found)
        if (!open.count(key) && !kScreensShowingGerman.count(key.first))
            ADD_FAILURE() << key.first << " shows \"" << key.second << "\" in " << join(shown.editions) << " ("
                          << join(shown.runs) << "): \"" << shown.text << "\"; put it in English, or name it in "
                          << sourceEnglishOpenList();
    for (const auto& [key, why] : open) {
        EXPECT_TRUE(found.count(key)) << key.first << " no longer shows \"" << key.second << "\": strike it from "
                                      << sourceEnglishOpenList();
        EXPECT_FALSE(why.empty()) << key.first << " " << key.second << " of the open list gives no reason";
    }
    std::printf("%zu runs of the English editions; %zu findings still open\n", runs, open.size());
}

// The findings of one run, as the census reads them: from the texts beside
// the pictures (boxes' pictures left to their log lines) and from the log's
// boxes, captions and layout findings.
TEST(EnglishScreenFindings, GermanWordsAndUntranslatedMarksOfPicturesAndBoxes) {
    const stdfs::path dir = stdfs::path(::testing::TempDir()) / ("esf-" + std::to_string(::getpid()));
    stdfs::remove_all(dir);
    stdfs::create_directories(dir);
    std::ofstream(dir / "OXFOODIALOG.txt") << "Settings\nCancel\nAbbruch\nAbbruch again\n";
    std::ofstream(dir / "OXFOODIALOG-Page_one.txt") << "<<untranslated>>\nRooms\n";
    std::ofstream(dir / "OXBARDIALOG.txt") << "Luminaire\nSocket outlet\n";
    std::ofstream(dir / "MBOX-1.txt") << "Abbruch\n";  // told by the box's log line
    std::ofstream(dir / "OXFOODIALOG.png") << "Abbruch\n";
    const std::vector<std::vector<std::string>> shown = {
        {"box", "Query", "Abbruch?", "6", "&Yes|&No"},
        {"box", "Query", "Abbruch!", "6", "&Yes|&No"},
        {"dialog", "OXBAZDIALOG", "Leuchte", "OXBAZWIN"},
        {"layout", "OXQUXDIALOG", "OXQUXWIN", "LVLIST", "untranslated", "header 2"},
        {"layout", "OXQUXDIALOG", "OXQUXWIN", "LVLIST", "cell", "Abbruch"},
        {"control", "OXQUXDIALOG", "LVLIST", "Cancel"},
    };
    std::vector<std::string> got;
    for (const auto& f : englishScreenFindings(dir.string(), shown))
        got.push_back(f.where + "|" + f.what + "|" + f.text);
    stdfs::remove_all(dir);
    const std::vector<std::string> want = {
        "OXFOODIALOG-Page_one|<<untranslated>>|<<untranslated>>",
        "OXFOODIALOG|Abbruch|Abbruch",
        "box|Abbruch|Abbruch?",
        "OXBAZDIALOG|Leuchte|Leuchte",
        "OXQUXDIALOG OXQUXWIN|<<untranslated>>|<<untranslated>> LVLIST: header 2",
    };
    EXPECT_EQ(got, want);
    EXPECT_TRUE(englishScreenFindings((dir / "gone").string(), {}).empty());
}

}  // namespace
}  // namespace tamo::harness
