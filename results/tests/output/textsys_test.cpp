// Text system settings, the hand-over to a plain program, to Word and to
// WordPerfect (served by fake DDE servers on a private bus), and the Word
// command translation.
#include <gtest/gtest.h>

#include <memory>

#include "app/text/translator.h"
#include "app/ui/apphelpers.h"
#include "ox_c2.h"
#include "platform/automation/privatebus.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/dde/dde.h"
#include "platform/gui/messagebox.h"
#include "results/output/textsys.h"
#include "results/tests/textsys_fixture.h"

namespace textsys_test {
namespace {

using namespace tamo;
using namespace tamo::results;
namespace gt = tamo::gui::test;

class TextSysTest : public TextSysEnv {
protected:
    static void SetUpTestSuite() { bus_ = std::make_unique<automation::PrivateBus>(true); }
    static void TearDownTestSuite() { bus_.reset(); }
    // gtest runs SetUpTestSuite before the first SetUp, so bus_ is set here. A bus that did not
    // come up fails the test at this point with the bus's own error text, before DDE is started on
    // it.
    void SetUp() override {
        TextSysEnv::SetUp();
        ASSERT_TRUE(bus_->running()) << bus_->error();
        ASSERT_EQ(oxDDEStart(), 0);
    }
    // Undoes SetUp with the base last. The export file goes first, while the project folder is
    // still there, and the empty window source removes what windowOpen set, so the next test does
    // not see a running Word.
    void TearDown() override {
        removeTextSysExport();
        app::setForeignWindowSource({});
        oxDDEStop();
        TextSysEnv::TearDown();
    }
    // Word or WordPerfect appears to run already: nothing is started, no wait.
    static void windowOpen(const std::string& title) {
        // The title is captured by value because the source is called after this function has
        // returned.
        app::setForeignWindowSource([title] { return std::vector<app::TopWindow>{{4711, title, "", false}}; });
    }
    static Lines commands(const dde::Endpoint& server) {
        Lines out;
        for (const auto& e : server.received()) out.push_back(e.text());
        return out;
    }
    static std::string boxText(std::size_t i = 0) {
        return gt::shownBoxes().size() > i ? gt::shownBoxes()[i].text : std::string("(no box)");
    }

    static std::unique_ptr<automation::PrivateBus> bus_;
};
std::unique_ptr<automation::PrivateBus> TextSysTest::bus_;

TEST_F(TextSysTest, SettingsReadWithDefaultsMarkerAndBufferSizes) {
    const std::string ini = mainIni().string();
    // No section at all.
    EXPECT_EQ(GETTEXTSYSTOPMARGIN(ini), 0);
    EXPECT_EQ(GETTEXTSYSLEFTMARGIN(ini), 0);
    EXPECT_EQ(GETTEXTSYSPAGELENGTH(ini), 63);
    EXPECT_EQ(GETTEXTSYSEXEC(ini), "NOTEPAD");
    EXPECT_EQ(GETWINWORDVERSION(), 0);
    EXPECT_EQ(GETWINWORDLOCATION(), "");

    // Each value goes into both keys. Leading blanks are skipped and digits read up to the first
    // other character, so " 12 lines" gives 12. The marker TAMO_NIL, text without digits and a
    // negative number give the defaults, 0 for the margin and 63 for the page length.
    struct Case {
        const char* value;
        int top, pageLength;
    } cases[] = {
        {"TAMO_NIL", 0, 63}, {"7", 7, 7},   {" 12 lines", 12, 12},
        {"abc", 0, 63},      {"-3", 0, 63},  // what no page can be printed with
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        setIni("Textsystem", "TOPMARGIN", c.value);
        setIni("Textsystem", "PAGELENGTH", c.value);
        EXPECT_EQ(GETTEXTSYSTOPMARGIN(ini), c.top);
        EXPECT_EQ(GETTEXTSYSPAGELENGTH(ini), c.pageLength);
    }
    setIni("Textsystem", "EXEC", "TAMO_NIL");
    EXPECT_EQ(GETTEXTSYSEXEC(ini), "NOTEPAD");
    // Longer values are cut, not refused: 79 characters of the program and 127 of the Word path
    // remain, what buffers of 80 and 128 hold beside the closing null.
    setIni("Textsystem", "EXEC", std::string(100, 'x'));
    EXPECT_EQ(GETTEXTSYSEXEC(ini), std::string(79, 'x'));
    setIni("WORD", "PATH", std::string(200, 'w'));
    EXPECT_EQ(GETWINWORDLOCATION(), std::string(127, 'w'));
    setIni("WORD", "VERSION", "11");
    EXPECT_EQ(GETWINWORDVERSION(), 11);

    // The start values of -1 and three different settings make an unset or swapped result show.
    // The program is still the one cut to 79 characters above.
    int top = -1, left = -1, length = -1;
    std::string program;
    setIni("Textsystem", "TOPMARGIN", "2");
    setIni("Textsystem", "LEFTMARGIN", "5");
    setIni("Textsystem", "PAGELENGTH", "60");
    EXPECT_TRUE(GETTEXTSYSCFG(top, left, length, program));
    EXPECT_EQ((std::vector<int>{top, left, length}), (std::vector<int>{2, 5, 60}));
    EXPECT_EQ(program, std::string(79, 'x'));
}

TEST_F(TextSysTest, SettingsWrittenAndAFailedWriteIsReported) {
    const std::string ini = mainIni().string();
    EXPECT_TRUE(SETTEXTSYSTOPMARGIN(ini, 3));
    EXPECT_TRUE(SETTEXTSYSLEFTMARGIN(ini, 4));
    EXPECT_TRUE(SETTEXTSYSPAGELENGTH(ini, 99));
    // The blanks around the program are part of the value. They are written as given, which is why
    // the check further down searches the raw file text.
    EXPECT_TRUE(SETTEXTSYSEXEC(ini, " /usr/bin/prog "));
    EXPECT_TRUE(SETWINWORDVERSION(2));
    EXPECT_TRUE(SETWINWORDLOCATION("/opt/word"));
    EXPECT_EQ(getIni("Textsystem", "TOPMARGIN"), "3");
    EXPECT_EQ(getIni("Textsystem", "PAGELENGTH"), "99");
    EXPECT_EQ(getIni("WORD", "VERSION"), "2");
    EXPECT_EQ(getIni("WORD", "PATH"), "/opt/word");
    EXPECT_NE(projects_test::readAll(mainIni()).find("EXEC= /usr/bin/prog "), std::string::npos);

    // A folder where the settings file goes: nothing can be written.
    const std::string blocked = (root / "blocked.ini").string();
    stdfs::create_directories(blocked);
    EXPECT_FALSE(SETTEXTSYSTOPMARGIN(blocked, 1));
    EXPECT_FALSE(SETTEXTSYSEXEC(blocked, "x"));
}

// The names come without the .DOT ending, which the hand-over to Word adds. A kind outside 1 to 3
// has no template, even 11 and 0, which are in the list of kinds.
TEST_F(TextSysTest, WordTemplateAndKindsList) {
    struct Case {
        const char* version;
        std::string dot;
    } cases[] = {{"1", (master / "ESW6").string()},
                 {"2", (master / "ESW7").string()},
                 {"3", (master / "ESW97").string()},
                 {"11", ""},
                 {"0", ""},
                 {"5", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        setIni("WORD", "VERSION", c.version);
        EXPECT_EQ(GETWINWORDDOTFILE(), c.dot);
    }
    const std::vector<std::pair<std::string, int>> kinds = {
        {"Winword 6", 1}, {"Winword 7", 2}, {"Word 97", 3}, {"Wordperfect 6.x", 11}, {"Anderes", 0}};
    EXPECT_EQ(OYGETTEXTSYS(), kinds);
}

// Kind 3 is translated, kind 1 passes unchanged. A command is replaced as a whole: EinfügenDatei
// becomes InsertFile although it contains Datei, which alone becomes File. Each quote switches
// translation off or on, so in [Datei "a" Datei "Datei" Datei] three of the four words change, and
// a quote left open protects the rest.
TEST_F(TextSysTest, WordCommandsTranslatedForWord97OutsideQuotes) {
    struct Case {
        const char* command;
        int kind;
        const char* expected;
    } cases[] = {
        {"EinfügenDatei", 3, "InsertFile"},
        {"EinfügenDatei", 1, "EinfügenDatei"},
        {"[EinfügenSeitenzahlen .Art = 1, .ErsteSeite = 0]", 3, "[InsertPageNumbers .Type = 1, .FirstPage = 0]"},
        {"[DateiNeu .DokVorlage = \"/m/ESW97.DOT\"]", 3, "[FileNew .Template = \"/m/ESW97.DOT\"]"},
        {"[AnsichtKopfFußzeileSchließen]", 3, "[CloseViewHeaderFooter]"},
        {"[Schriftart \"Arial\", 10]", 3, "[Font \"Arial\", 10]"},
        {"[BearbeitenAllesMarkieren][Fett 1][Kursiv 0]", 3, "[EditSelectAll][Bold 1][Italic 0]"},
        // Quoted paths and texts stay as they are.
        {"[EinfügenDatei \"/p/Dateien/Art/PRINT.TXT\"]", 3, "[InsertFile \"/p/Dateien/Art/PRINT.TXT\"]"},
        {"[AnwAktivieren \"Microsoft Word\", 1]", 3, "[AppActivate \"Microsoft Word\", 1]"},
        {"[Datei \"a\" Datei \"Datei\" Datei]", 3, "[File \"a\" File \"Datei\" File]"},
        {"[Datei \"open", 3, "[File \"open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(WORDTRANSLATETOKEN(c.command, c.kind), c.expected);
    }
}

TEST_F(TextSysTest, WordVersionNumber) {
    struct Case {
        const char* version;
        int number;
    } cases[] = {{"8.0", 8}, {"11.0", 11}, {"9", 9}, {"", 0}};
    // The digits before the dot count, all of them: "11.0" gives 11. An empty version gives 0.
    for (const auto& c : cases) EXPECT_EQ(WORD97APPLICATION{c.version}.IVERSION(), c.number) << c.version;
}

TEST_F(TextSysTest, MissingProgramShowsTheErrorAndStartsNothing) {
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(LAUNCHTEXTSYS("NOTEPAD", (proj / "PRINT.TXT").string(), false));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(boxText(), "Fehler: Kann Textsystem \r\nNOTEPADnicht aufrufen.\r\n-> 'Textsystem konfigurieren'");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    EXPECT_EQ(gt::shownBoxes()[0].flags & gui::MB_ICONERROR, gui::MB_ICONERROR);
}

TEST_F(TextSysTest, OtherProgramGetsTheFileAsItsOneArgument) {
    const std::string record = (root / "args.txt").string();
    const std::string program = recordingProgram("viewer", record);
    // Neither file has to exist, as only the passing on of the name matters. The second name would
    // run "touch hacked" if it went through a shell command line; handed over as a single argument
    // it arrives unchanged, quotes and semicolon included.
    for (const std::string file : {"/p/with blank/PRINT.TXT", "/p/x; touch hacked \"q\".TXT"}) {
        SCOPED_TRACE(file);
        stdfs::remove(record);
        EXPECT_TRUE(LAUNCHTEXTSYS(program, file, false));
        EXPECT_EQ(recorded(record), Lines{file});
    }
    EXPECT_FALSE(stdfs::exists(stdfs::current_path() / "hacked"));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(TextSysTest, WordGetsItsFiveCommandsPerKind) {
    dde::Endpoint word("WinWord", "System");
    ASSERT_TRUE(word.isRegistered()) << word.error();
    windowOpen("Microsoft Word - Dokument1");
    const std::string file = (proj / "Dateien" / "PRINT.TXT").string();
    const std::string dot = master.string();
    // The sequence is the same for each kind: bring Word to the front, new document from the
    // template, page view, insert the file, front again. Kind 3 sends it in English through the
    // translation, with ESW97 as template. Kind 5 has no template name, so just the ending .DOT is
    // left.
    struct Case {
        const char* kind;
        Lines commands;
    } cases[] = {
        {"1",
         {"[AnwAktivieren \"Microsoft Word\", 1]", "[DateiNeu .DokVorlage = \"" + dot + "/ESW6.DOT\"]",
          "[AnsichtLayout]", "[EinfügenDatei \"" + file + "\"]", "[AnwAktivieren \"Microsoft Word\", 1]"}},
        {"2",
         {"[AnwAktivieren \"Microsoft Word\", 1]", "[DateiNeu .DokVorlage = \"" + dot + "/ESW7.DOT\"]",
          "[AnsichtLayout]", "[EinfügenDatei \"" + file + "\"]", "[AnwAktivieren \"Microsoft Word\", 1]"}},
        // The path's "Dateien" arrives as it is.
        {"3",
         {"[AppActivate \"Microsoft Word\", 1]", "[FileNew .Template = \"" + dot + "/ESW97.DOT\"]", "[ViewPage]",
          "[InsertFile \"" + file + "\"]", "[AppActivate \"Microsoft Word\", 1]"}},
        // A kind the list does not know: the Word loader with an empty template.
        {"5",
         {"[AnwAktivieren \"Microsoft Word\", 1]", "[DateiNeu .DokVorlage = \".DOT\"]", "[AnsichtLayout]",
          "[EinfügenDatei \"" + file + "\"]", "[AnwAktivieren \"Microsoft Word\", 1]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        setIni("WORD", "VERSION", c.kind);
        word.clearReceived();
        EXPECT_TRUE(LAUNCHTEXTSYS("/bin/true", file, false));
        EXPECT_EQ(commands(word), c.commands);
    }
    EXPECT_TRUE(gt::shownBoxes().empty());
}

// No window is announced here, so the loader has to start the program itself. The existing record
// shows that it ran, the empty list that it got no file name: the text reaches Word through the
// five commands.
TEST_F(TextSysTest, WordNotRunningIsStartedWithoutArguments) {
    dde::Endpoint word("WinWord", "System");
    ASSERT_TRUE(word.isRegistered()) << word.error();
    const std::string record = (root / "word.txt").string();
    const std::string program = recordingProgram("winword", record);
    setIni("WORD", "VERSION", "1");
    EXPECT_TRUE(WORDLOADTEXT(program, (proj / "PRINT.TXT").string()));
    EXPECT_TRUE(stdfs::exists(record));
    EXPECT_EQ(recorded(record), Lines{});
    EXPECT_EQ(word.received().size(), 5u);
    // The conversation ends with the hand-over.
    EXPECT_EQ(oxDDEDelete(), 0);
}

TEST_F(TextSysTest, NoServerGivesTheConnectionMessages) {
    // One title with both names makes either program look as if it were running, so each pass goes
    // straight to the connection that nobody serves.
    windowOpen("Microsoft Word - WordPerfect");
    struct Case {
        const char* kind;
        const char* message;
    } cases[] = {{"3", "Kann keine Verbindung zu MS-Word aufnehmen."},
                 {"11", "Kann keine Verbindung zu Wordperfect aufnehmen."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Clears the boxes of the pass before, so that the count of 1 below covers this pass
        // alone; the test driver is then switched on again.
        gt::reset();
        gt::setActive(true);
        setIni("WORD", "VERSION", c.kind);
        gt::queueAnswer(gui::IDOK);
        // The hand-over failed, yet the result is true: the loader has shown its message, and
        // false is what a plain program that cannot be started gives.
        EXPECT_TRUE(LAUNCHTEXTSYS("/bin/true", (proj / "PRINT.TXT").string(), false));
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(boxText(), c.message);
        EXPECT_NE(gt::shownBoxes()[0].caption.find("Info"), std::string::npos);
        EXPECT_FALSE(stdfs::exists(proj / "WPEXP.TXT"));
    }
}

TEST_F(TextSysTest, WordPerfectGetsTheCopyAndItsThreeCommands) {
    dde::Endpoint wp("WPWIN60_Macros", "Commands");
    ASSERT_TRUE(wp.isRegistered()) << wp.error();
    windowOpen("WordPerfect - Dokument1");
    setIni("WORD", "VERSION", "11");
    // A cp1252 print with a form feed and an umlaut.
    const std::string file = (proj / "PRINT.TXT").string();
    // The bytes DF and F6 are sharp s and o umlaut in cp1252 and come out as E1 and 94 in cp850.
    // The form feed stays, and the last line, written here without an end, gets its CR LF.
    projects_test::writeAll(file, "Ma\xDF\r\n\fH\xF6he\r\nEnde");
    const std::string exportFile = (proj / "WPEXP.TXT").string();
    std::string copyAtInsert = "(not read)";
    // Reads the copy at the moment the insert command arrives. The command list alone would not
    // show whether the file was complete before WordPerfect was told to open it.
    wp.setHandler([&](const dde::Execute& e) {
        if (e.text().rfind("FileInsert(", 0) == 0) copyAtInsert = projects_test::readAll(exportFile);
        return true;
    });
    struct Case {
        bool alternative;
        const char* macro;
    } cases[] = {{false, "oyWP.WCM"}, {true, "oyWPQ.WCM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.macro);
        wp.clearReceived();
        EXPECT_TRUE(LAUNCHTEXTSYS("/bin/true", file, c.alternative));
        EXPECT_EQ(commands(wp), (Lines{"FileNew()", "FileInsert(\"" + exportFile + "\";YES!;INSERT!)",
                                       "MacroFilePlay(\"" + (master / c.macro).string() + "\")"}));
        // cp850 with CR LF, there while WordPerfect inserts it.
        EXPECT_EQ(copyAtInsert, "Ma\xE1\r\n\fH\x94he\r\nEnde\r\n");
    }
    // The copy stays for WordPerfect and goes at the next hand-over.
    EXPECT_TRUE(stdfs::exists(exportFile));
    // Moving to another project before the next hand-over shows that the old copy is found where
    // it was written, not looked for in the current project folder.
    const stdfs::path other = projects / "Other";
    stdfs::create_directories(other);
    app::setCurrentProjectDirectory(other.string());
    EXPECT_TRUE(WPLOADTEXT("/bin/true", file, false));
    EXPECT_EQ(oxDDEDelete(), 0);
    EXPECT_FALSE(stdfs::exists(exportFile));
    EXPECT_TRUE(stdfs::exists(other / "WPEXP.TXT"));
    removeTextSysExport();
    EXPECT_FALSE(stdfs::exists(other / "WPEXP.TXT"));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(TextSysTest, PathWithADoubleQuoteIsRefusedAndNothingSent) {
    dde::Endpoint word("WinWord", "System");
    ASSERT_TRUE(word.isRegistered()) << word.error();
    windowOpen("Microsoft Word");
    setIni("WORD", "VERSION", "3");
    // Placed between quotes in a command, this name would end the quoted text after the a and open
    // a second command in brackets. Hence the loader refuses the path before it sends anything,
    // the activation included.
    const std::string file = (proj / "a\"] [Datei Schliessen \"b.TXT").string();
    gt::queueAnswer(gui::IDOK);
    EXPECT_TRUE(LAUNCHTEXTSYS("/bin/true", file, false));
    EXPECT_TRUE(word.received().empty());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(boxText(), "Pfad für das Textsystem ungültig:\r\n" + file);
    // Asked directly, the loaders answer the refusal as a failure.
    gt::reset();
    gt::setActive(true);
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(WORDLOADTEXT("/bin/true", file));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(boxText(), "Pfad für das Textsystem ungültig:\r\n" + file);
    EXPECT_TRUE(word.received().empty());
}

// The refusal is put together from a translated text and the path: it is
// shown as it is, not looked up as a whole a second time.
TEST_F(TextSysTest, RefusedPathSpeaksTheInterfaceLanguage) {
    const stdfs::path md = setup->CSOFT2();
    stdfs::create_directories(md);
    {
        // Held in a block of its own, so the table, opened exclusively, is gone before the
        // translator reads the file.
        dbf::Table t;
        ASSERT_TRUE(t.create((md / "OXLANG.DBF").string(),
                             {{"TTAG", 'C', 40, 0}, {"TNAT", 'C', 60, 0}, {"TFOR", 'C', 60, 0}, {"TCODE", 'C', 120, 0}},
                             dbf::Share::Exclusive, cp::CodePage::CP1252));
        // The native text is keyed with ue where the box shows ü, so a lookup has to use that
        // spelling. The second entry is for the caption.
        for (const auto& [nat, foreign] :
             {std::pair{"Pfad fuer das Textsystem ungueltig:", "Invalid text system path:"},
              std::pair{"Fehler", "Error"}}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("TTAG", "MBOX"));
            EXPECT_TRUE(t.putString("TNAT", nat));
            EXPECT_TRUE(t.putString("TFOR", foreign));
            ASSERT_TRUE(t.commit());
        }
    }
    setup->_XLTRANSLATE = true;
    app::T translator;
    app::setTranslator(&translator);
    const std::string file = (proj / "a\"b.TXT").string();
    gt::queueAnswer(gui::IDOK);
    const bool loaded = WORDLOADTEXT("/bin/true", file);
    // The result is kept and the translator taken back before the first check. An ASSERT leaves
    // the test at once, and the global setting would then still point to the local translator
    // after its end.
    app::setTranslator(nullptr);
    setup->_XLTRANSLATE = false;
    EXPECT_FALSE(loaded);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(boxText(), "Invalid text system path:\r\n" + file);
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Error"), std::string::npos) << gt::shownBoxes()[0].caption;
}

TEST_F(TextSysTest, ClientRecordsErrorReports) {
    dde::Endpoint server("WPWIN60_Macros", "Commands");
    ASSERT_TRUE(server.isRegistered()) << server.error();
    OXIPCCLIENT client("WPWIN60_Macros", "Commands");
    EXPECT_TRUE(client._XLINIT);
    // Error types count from 0, so they are stored one higher and 0 is left to mean success, which
    // the EXECUTE below then gives.
    for (int type : {0, 1, 2, 3}) {
        client.CLIENTERROR(type);
        EXPECT_EQ(client.ISUCCESS, type + 1);
    }
    client.EXECUTE("Commands", "", "FileNew()");
    EXPECT_EQ(client.ISUCCESS, 0);
    client.DESTROY();
    OXIPCCLIENT none("NoSuchService", "Commands");
    EXPECT_FALSE(none._XLINIT);
}

}  // namespace
}  // namespace textsys_test
