// The built tamocad started by hand, without a display and without the CAD
// side: what it says and the status it ends with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "shell/mainwincmds.h"
#include "testsupport/runprogram.h"
#include "testsupport/testsupport.h"

namespace ts = tamo::testsupport;
namespace stdfs = std::filesystem;

namespace {

const std::string kProgram = std::string(TAMO_BINARY_DIR) + "/tamocad";

class ProgramByHand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stdfs::exists(kProgram)) << kProgram;
        for (auto d : {"temp", "run", "prog"}) stdfs::create_directories(tmp.path() / d);
        // The program keeps its settings file in its own folder: a copy of its
        // own, so that runs side by side share none.
        program = tmp.path() / "prog" / "tamocad";
        stdfs::copy_file(kProgram, program);
        stdfs::permissions(tmp.path() / "run", stdfs::perms::owner_all);
        // No display, no QT_QPA_PLATFORM, no session bus: a bare terminal.
        env = {{"PATH", "/usr/bin:/bin"},
               {"HOME", tmp.path().string()},
               {"TEMP", (tmp.path() / "temp").string()},
               {"XDG_RUNTIME_DIR", (tmp.path() / "run").string()}};
    }
    ts::ProgramResult run(const std::vector<std::string>& args = {}) {
        return ts::runProgram(program.string(), args, env, tmp.path());
    }

    ts::TempFolder tmp{"tamo-bycli"};
    std::map<std::string, std::string> env;
    stdfs::path program;
};

}  // namespace

TEST_F(ProgramByHand, HelpPrintsUsageCommandsAndServices) {
    const auto r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: tamocad", 0), 0u) << r.out;
    // Commands by name with how they are reached here and what each opens,
    // no path of a menu this system never shows; the services.
    EXPECT_NE(r.out.find("each command runs in the\nrunning program with `cadsim command <name>`"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find(" > Leistungsverzeichnis"), std::string::npos) << r.out;
    for (const std::string line : {"\n  OXLVEVENT                BOQ Editor\n", "\n  ZVEVENT                  ",
                                   "\n  787   dialog DWGXMANDIALOG (TRUE)\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    // An operation that shows nothing of its own is not offered, nor the
    // translator the installation does not ship.
    for (const char* absent : {"LVSPECEVENT", "TRANSLATIONEVENT", "MANTRANSEVENT"})
        EXPECT_EQ(r.out.find(absent), std::string::npos) << absent << "\n" << r.out;
    // Reading the menus needs no display and says nothing.
    EXPECT_EQ(r.err, "");
}

// The command texts are those of the edition the start-up file sets up:
// the English menus' in the British and American editions, the German
// menu's in the German one; without the file the desktop's language decides.
TEST_F(ProgramByHand, HelpSpeaksTheStartupFilesEdition) {
    const std::string startup = (tmp.path() / "temp/MVLT_STARTUP.INI").string();
    struct Case {
        const char* edition;  // none: no start-up file
        const char* lang;
        const char* line;
    } cases[] = {
        {"UK", "de_DE.UTF-8", "\n  OXLVEVENT                BOQ Editor\n"},
        {"US", "de_DE.UTF-8", "\n  OXLVEVENT                BOQ Editor\n"},
        {"DE", "en_GB.UTF-8", "\n  OXLVEVENT                LV-Navigator\n"},
        {nullptr, "en_GB.UTF-8", "\n  OXLVEVENT                BOQ Editor\n"},
        {nullptr, "de_DE.UTF-8", "\n  OXLVEVENT                LV-Navigator\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edition ? c.edition : "no file") + " " + c.lang);
        stdfs::remove(startup);
        if (c.edition) ts::writeAll(startup, std::string("[LOCALIZATION]\r\nMVLTVER=") + c.edition + "\r\n");
        env["LANG"] = c.lang;
        const auto r = run({"--help"});
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
        if (std::string(c.line).find("BOQ") != std::string::npos)
            for (const char* german : {"LV-Navigator", "Leistungsverzeichnis", "Stammdaten"})
                EXPECT_EQ(r.out.find(german), std::string::npos) << german << "\n" << r.out;
    }
}

// Every command of the installation, in each edition, says what it opens in
// the edition's words: its own menu's item where it has one, else the window
// it opens; no command without its text, none of the translator, and the
// American edition reads no British item.
TEST_F(ProgramByHand, HelpNamesWhatEveryCommandOpensInEachEdition) {
    const std::string startup = (tmp.path() / "temp/MVLT_STARTUP.INI").string();
    struct Case {
        const char* edition;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    } cases[] = {
        {"DE",
         {"CMEVENT                  Verkabelungsstruktur", "ZVEVENT                  Zeichnungsnummern",
          "UVMANEVENT1P             Verteiler-Manager einpolig", "ZUVSERIENPLOTEVENT       Serienplots",
          "HOMEPAGEEVENT            tamoSystem HomePage"},
         {"Manager, single-line"}},
        {"UK",
         {"CMEVENT                  Cabling structure", "UVMANEVENT3P             Distribution Manager, all-pole",
          "TOOLSEVENT               Tools and add-ins", "LVGAEBINEVENT            Import BOQ via GAEB",
          "ZUVMASSENEVENT           Quantity take-off", "HOMEPAGEEVENT            tamoCAD HomePage UK",
          "OXLVEVENT                BOQ Editor"},
         {"Verteiler", "Zeichnungs", "Stammdaten", "LV ", "Massen", "Hilfe"}},
        {"US",
         {"CMEVENT                  Cabling structure", "UVMANEVENT1P             Distribution Manager, single-line",
          "ZVEVENT                  Drawing numbers", "HOMEPAGEEVENT            tamoCAD home page",
          "SUPPORTEVENT             tamoCAD support", "ABOUTEVENT               About MVLT Database Server ..."},
         {" UK", "Verteiler", "Zeichnungs", "Stammdaten", "LV ", "Massen", "Hilfe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        ts::writeAll(startup, std::string("[LOCALIZATION]\r\nMVLTVER=") + c.edition + "\r\n");
        env["LANG"] = "de_DE.UTF-8";
        const auto r = run({"--help"});
        ASSERT_EQ(r.status, 0);
        for (const auto& line : c.lines) EXPECT_NE(r.out.find("\n  " + line + "\n"), std::string::npos) << line;
        for (const auto& word : c.absent) EXPECT_EQ(r.out.find(word), std::string::npos) << word << "\n" << r.out;
        for (const char* fallback : {"(no item text)", "(opens no window", "(öffnet kein", "TRANSLATIONEVENT"})
            EXPECT_EQ(r.out.find(fallback), std::string::npos) << fallback << "\n" << r.out;
        for (const auto& name : tamo::shell::mainWindowCommandNames()) {
            if (!tamo::shell::userCommand(name) || name == "TRANSLATIONEVENT" || name == "MANTRANSEVENT") continue;
            const auto at = r.out.find("\n  " + name + " ");
            ASSERT_NE(at, std::string::npos) << name;
            // The name, its padding, then a text on the same line.
            const std::string line = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
            EXPECT_GT(line.size(), 28u) << line;
        }
    }
}

TEST_F(ProgramByHand, MissingStartupFileIsNamedWithWhereItWasLookedFor) {
    const auto r = run();
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 2) << r.err;
    // Offscreen, and said so, instead of Qt aborting for want of a display.
    EXPECT_NE(r.err.find("tamocad: no display (DISPLAY and WAYLAND_DISPLAY unset): running offscreen\n"),
              std::string::npos)
        << r.err;
    const std::string startup = (tmp.path() / "temp/MVLT_STARTUP.INI").string();
    EXPECT_NE(r.err.find("tamocad: start-up file not found: " + startup + " (exchange folder from $TEMP"),
              std::string::npos)
        << r.err;
}

// Each folder is named with what is wrong with it and where it is set, in
// the edition's language.
TEST_F(ProgramByHand, BrokenInstallationNamesEachFolderAndWhatIsWrong) {
    const stdfs::path bin = tmp.path() / "nobin", data = tmp.path() / "data";
    // The master data folder is a file: there, but no folder.
    stdfs::create_directories(data);
    ts::writeAll(data / "METADATA", "x");
    const std::string startup = (tmp.path() / "temp/MVLT_STARTUP.INI").string();
    const std::string binDir = (bin / "SERVERAPP/BIN").string(), dataDir = (data / "METADATA").string();
    const struct {
        std::string edition, line;
    } cases[] = {
        {"US", "tamocad: installation check failed: the server program folder " + binDir +
                   " does not exist; the master data folder " + dataDir +
                   " is not a folder (set by BIN, DATA [US_DIRECTORY_NET] " + startup + ")\n"},
        {"DE", "tamocad: Prüfung der Installation fehlgeschlagen: der Server-Programmordner " + binDir +
                   " existiert nicht; der Stammdatenordner " + dataDir +
                   " ist kein Ordner (eingestellt in BIN, DATA [DE_DIRECTORY_NET] " + startup + ")\n"},
    };
    env["QT_QPA_PLATFORM"] = "offscreen";
    for (const auto& c : cases) {
        ts::writeAll(startup, "[LOCALIZATION]\r\nMVLTVER=" + c.edition + "\r\n[" + c.edition +
                                  "_DIRECTORY_NET]\r\nBIN=" + bin.string() + "\r\nDATA=" + data.string() + "\r\n");
        const auto r = run();
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err.find("running offscreen"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
    }
}

// A master data folder that is not there is said to be missing, not to be
// unwritable; the server program folder that is in order is not named.
TEST_F(ProgramByHand, MissingMasterDataFolderIsToldMissing) {
    const stdfs::path bin = tmp.path() / "bin", data = tmp.path() / "nodata";
    stdfs::create_directories(bin / "SERVERAPP/BIN");
    const std::string startup = (tmp.path() / "temp/MVLT_STARTUP.INI").string();
    ts::writeAll(startup, "[LOCALIZATION]\r\nMVLTVER=UK\r\n[UK_DIRECTORY_NET]\r\nBIN=" + bin.string() +
                              "\r\nDATA=" + data.string() + "\r\n");
    env["QT_QPA_PLATFORM"] = "offscreen";
    const auto r = run();
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("tamocad: installation check failed: the master data folder " + (data / "METADATA").string() +
                         " does not exist (set by DATA [UK_DIRECTORY_NET] " + startup + ")\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("written"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("server program folder"), std::string::npos) << r.err;
}

// -LOCAL with a start-up file that has only the network section: the
// missing section is what is told, in the edition's language.
TEST_F(ProgramByHand, LocalStartWithoutItsSectionNamesTheSection) {
    const std::string startup = (tmp.path() / "temp/MVLT_STARTUP.INI").string();
    env["QT_QPA_PLATFORM"] = "offscreen";
    const struct {
        std::string edition, line;
    } cases[] = {
        {"DE", "tamocad: Prüfung der Installation fehlgeschlagen: die Startdatei " + startup +
                   " hat keinen Abschnitt [DE_DIRECTORY_LOCAL] mit den Ordnern BIN und DATA (-LOCAL liest ihn; ohne "
                   "-LOCAL [DE_DIRECTORY_NET])\n"},
        {"UK", "tamocad: installation check failed: the start-up file " + startup +
                   " has no section [UK_DIRECTORY_LOCAL] with the folders BIN and DATA (-LOCAL reads it; without "
                   "-LOCAL [UK_DIRECTORY_NET])\n"},
    };
    for (const auto& c : cases) {
        ts::writeAll(startup, "[LOCALIZATION]\r\nMVLTVER=" + c.edition + "\r\n[" + c.edition +
                                  "_DIRECTORY_NET]\r\nBIN=/x\r\nDATA=/y\r\n");
        const auto r = run({"-LOCAL"});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("SERVERAPP"), std::string::npos) << r.err;
    }
}

// Without a start-up file the edition is not known: the desktop's language
// speaks, and the demo is named as this tree lays it out.
TEST_F(ProgramByHand, MissingStartupFileSpeaksTheDesktopsLanguage) {
    env["QT_QPA_PLATFORM"] = "offscreen";
    const std::string startup = (tmp.path() / "temp/MVLT_STARTUP.INI").string();
    auto r = run();
    EXPECT_NE(r.err.find("tamocad: start-up file not found: " + startup +
                         " (exchange folder from $TEMP; the CAD side writes it, for the demo scripts/demo-install)\n"),
              std::string::npos)
        << r.err;
    env["LANG"] = "de_DE.UTF-8";
    r = run();
    EXPECT_NE(
        r.err.find("tamocad: Startdatei nicht gefunden: " + startup +
                   " (Austauschordner aus $TEMP; die CAD-Seite schreibt sie, für die Demo scripts/demo-install)\n"),
        std::string::npos)
        << r.err;
}

// Without a usable TEMP the line says which folder was used and why; a start
// that fails takes back the exchange folder and the lock it made.
TEST_F(ProgramByHand, FailedStartNamesTheExchangeFolderAndLeavesNothingBehind) {
    const stdfs::path run = tmp.path() / "run";
    const stdfs::path missing = tmp.path() / "gone";
    const struct {
        const char* name;
        std::map<std::string, std::string> set;  // empty value: unset
        std::string origin;
    } cases[] = {
        {"no TEMP",
         {{"TEMP", ""}},
         "exchange folder from the private folder " + (run / "tamocad").string() +
             ", as neither $TEMP nor $TMP is set; "},
        {"TEMP missing",
         {{"TEMP", missing.string()}},
         "exchange folder from $TEMP, which names the missing folder " + missing.string() + "; "},
        {"TMP only", {{"TEMP", ""}, {"TMP", (tmp.path() / "temp").string()}}, "exchange folder from $TMP; "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = env;
        for (const auto& [k, v] : c.set) {
            if (v.empty())
                e.erase(k);
            else
                e[k] = v;
        }
        const auto r = ts::runProgram(program.string(), {}, e, tmp.path());
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.origin), std::string::npos) << r.err;
        EXPECT_FALSE(stdfs::exists(run / "tamocad")) << r.err;
        EXPECT_FALSE(stdfs::exists(run / "tamocad.lock")) << r.err;
        EXPECT_FALSE(stdfs::exists(missing));
    }
}

// Without XDG_RUNTIME_DIR the toolkit gets a private one and says nothing.
TEST_F(ProgramByHand, NoRuntimeFolderWarningWithoutXdgRuntimeDir) {
    env.erase("XDG_RUNTIME_DIR");
    const stdfs::path lock = "/tmp/tamocad-" + std::to_string(::getuid()) + ".lock";
    const bool lockBefore = stdfs::exists(lock);
    const auto r = run();
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("tamocad: start-up file not found"), std::string::npos) << r.err;
    if (!lockBefore) EXPECT_FALSE(stdfs::exists(lock));
}

TEST_F(ProgramByHand, ListServicesIsTheDispatchTableOneLineEach) {
    const auto r = run({"--list-services"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\n  785   dialog OXMDIALOG (TRUE); the CAD window stays enabled\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\n  2     dialog OB3VDIALOG; not in this program: answered as unknown\n"), std::string::npos);
    EXPECT_EQ(r.out.find("usage"), std::string::npos);
}

TEST_F(ProgramByHand, UnknownOptionIsOneLineAndStatusTwo) {
    for (const std::string bad : {"--bogus", "-x", "project", "-LOCALX", "--help=1"}) {
        const auto r = run({bad});
        EXPECT_EQ(r.status, 2) << bad;
        // Refused before anything starts: not even the offscreen notice.
        EXPECT_EQ(r.err, "tamocad: unknown option " + bad + " (tamocad --help lists the options)\n") << bad;
        EXPECT_EQ(r.out, "") << bad;
    }
    // One bad among good ones is refused just the same.
    const auto r = run({"-LOCAL", "--nope"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "tamocad: unknown option --nope (tamocad --help lists the options)\n");
}

TEST_F(ProgramByHand, NetworkModeOptionIsTakenInAnyCase) {
    for (const std::string local : {"-LOCAL", "-local", "-Local"}) {
        // Past the options: the start goes on to the missing start-up file.
        const auto r = run({local});
        EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << local << r.err;
        EXPECT_NE(r.err.find("tamocad: start-up file not found"), std::string::npos) << local << r.err;
    }
}
