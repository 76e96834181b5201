/*
 * Drives OYERRORHANDLER with built records, thrown tamo::Error objects and a service object's
 * reports, and checks what comes out: the result, the two error flags, the dialog, the log and the
 * request for a viewer. Scripted dialog functions press the buttons while the handler runs, so a
 * test reads its results once the handler has returned. The step that would end the program is
 * replaced by a counter, and viewer requests are read back as lists of arguments. Flags,
 * application object, program-end step and installed handler outlast a single call, so the fixture
 * or the test that changes them puts them back.
 */
#include "app/ui/errorhandler.h"

#include <cstdlib>
#include <ctime>

#include "app/tests/lang_testenv.h"
#include "app/values/exchangefile.h"
#include "cadlink/tamocadcom.h"
#include "common/date.h"
#include "common/trace.h"
#include "platform/gui/controls.h"

using namespace tamo::app;
using namespace lang_test;
namespace gt = tamo::gui::test;
namespace gui = tamo::gui;

namespace {

class ErrorHandler : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        // The handler writes both flags, so a test has to start from a known state rather than
        // from what the previous one left.
        OLEERRORFLAG = false;
        THUMBERRORFLAG = false;
        clearViewerRequests();
        // The end step only counts, which lets the handler return after an abort so that the test
        // can go on checking. The lambda holds a pointer to this fixture and must not outlive it.
        setProgramEndStep([this] { ++programEnds; });
        setup->CBUILDINFO("tamoCAD R4.3 Build 815");
    }
    void TearDown() override {
        // Removed before the fixture goes away, because the installed lambda would otherwise write
        // to a destroyed programEnds.
        setProgramEndStep(nullptr);
        clearViewerRequests();
        LangEnv::TearDown();
    }
    // The dialog answers with this button (after the steps before it).
    void answer(const std::string& dialogClass, const std::vector<std::string>& buttons) {
        // The buttons are captured by value because the function runs later, inside the handler,
        // when the caller's temporary list is gone.
        gt::onDialog(dialogClass, [buttons, this](gui::Dialog& d) {
            // Read before the presses, since one of them may end the dialog.
            shownCaption = d.caption();
            for (const auto& b : buttons) d.press(b);
        });
    }
    // Sets just the two fields that decide the routing; the rest keep the defaults of ErrorRecord.
    static ErrorRecord record(std::string subsystem, std::string function) {
        ErrorRecord r;
        r.subsystem = std::move(subsystem);
        r.function = std::move(function);
        return r;
    }

    int programEnds = 0;
    // Caption of the last dialog served through answer(); functions passed straight to onDialog do
    // not update it.
    std::string shownCaption;
};

}  // namespace

// In these rows a true result means that the record was settled without a dialog, and false that
// the dialog came up. The OLE and Excel rows raise the OLE flag and leave the thumbnail flag
// alone, the OXTHUMB row raises the thumbnail flag and clears the OLE flag, and the remaining rows
// clear both. DBSERVER is recognised in either case, but is silent for INIT and not for SKIP or an
// empty function.
TEST_F(ErrorHandler, RoutingTable) {
    answer("OYERRORDIALOG", {"PBCONTINUE"});
    struct Case {
        std::string subsystem, function;
        bool oleBefore, thumbBefore;
        bool result, dialog, oleAfter, thumbAfter;
    } cases[] = {
        {"OLE Automation Client", "INVOKE", false, false, true, false, true, false},
        {"Microsoft Excel", "RANGE", false, true, true, false, true, true},  // thumbnail flag untouched
        {"OXTHUMB", "LOAD", true, false, true, false, false, true},
        {"DBSERVER", "INIT", true, true, true, false, false, false},
        {"dbserver", "INIT", false, false, true, false, false, false},
        {"dbserver", "SKIP", false, false, false, true, false, false},
        {"DBSERVER", "", true, true, false, true, false, false},
        {"microsoft excel", "RANGE", true, false, false, true, false, false},  // exact spelling only
        {"Kabelmanager", "INIT", false, true, false, true, false, false},
    };
    for (const auto& c : cases) {
        // Both flags are set anew for each row, because the call before has changed them. Rows
        // with true before and false after prove that a flag is really cleared and was not just
        // never set.
        OLEERRORFLAG = c.oleBefore;
        THUMBERRORFLAG = c.thumbBefore;
        // The driver's list keeps growing through the loop, so the difference in size tells what
        // this row added: 1 with a dialog, 0 without.
        const auto before = gt::shownDialogs().size();
        EXPECT_EQ(OYERRORHANDLER(record(c.subsystem, c.function)), c.result) << c.subsystem << " " << c.function;
        EXPECT_EQ(gt::shownDialogs().size() - before, c.dialog ? 1u : 0u) << c.subsystem << " " << c.function;
        EXPECT_EQ(OLEERRORFLAG, c.oleAfter) << c.subsystem;
        EXPECT_EQ(THUMBERRORFLAG, c.thumbAfter) << c.subsystem;
    }
    EXPECT_EQ(programEnds, 0);
}

TEST_F(ErrorHandler, ContinueAndEscapeGoOn) {
    answer("OYERRORDIALOG", {"PBCONTINUE"});
    EXPECT_FALSE(OYERRORHANDLER(record("DBSERVER", "SKIP")));
    EXPECT_EQ(shownCaption, "Fehler in tamoCAD R4.3 Build 815");
    // Escape must end like PBCONTINUE: the result is false and the end step is not run.
    gt::onDialog("OYERRORDIALOG", [](gui::Dialog& d) { d.pressEscape(); });
    EXPECT_FALSE(OYERRORHANDLER(record("DBSERVER", "SKIP")));
    EXPECT_EQ(programEnds, 0);
}

// An abort has two effects outside the dialog: the parameters held for the CAD link are replaced
// by the status CANCEL, and the end step runs once. The result is still false, as after
// PBCONTINUE.
TEST_F(ErrorHandler, AbortResetsTheCadLinkAndEndsTheProgram) {
    auto cad = std::make_unique<tamo::cadlink::TAMOCADCOM>("MVLT.INI", "NET");
    setAppObject(cad.get());
    // The language comes from the current application object, which is now cad, so the answer
    // below is given for the UK dialog class.
    cad->_XLUK = true;
    // Puts JOB in place first, so that the CANCEL read at the end can only have come from the
    // abort.
    EXPECT_TRUE(tamo::app::OXCDPUTPARAMETERS("JOB", {"x"}));
    answer("OYERRORDIALOG_UK", {"PBCANCEL"});
    EXPECT_FALSE(OYERRORHANDLER(record("DBSERVER", "SKIP")));
    EXPECT_EQ(programEnds, 1);
    std::string status;
    std::vector<std::string> params;
    tamo::app::OXCDGETPARAMETERS(status, params);
    EXPECT_EQ(status, "CANCEL");
    // cad is destroyed when this test returns, so the application object must point back to setup
    // before that.
    setAppObject(setup.get());
}

TEST_F(ErrorHandler, DialogsInBothLanguages) {
    struct Case {
        bool uk;
        const char* dialogClass;
        // The order must match the order in which the dialog function below collects the texts,
        // because the two lists are compared as a whole.
        std::vector<std::string> texts;  // caption, FIXEDTEXT1, PBPRINT, PBCONTINUE, PBCANCEL
    } cases[] = {
        {false,
         "OYERRORDIALOG",
         {"Fehler in tamoCAD R4.3 Build 815", "Bei der Ausführung der letzten Operation ist ein Fehler aufgetreten.",
          "Fehlerprotokoll", "Ausführung fortsetzen", "Programm beenden"}},
        {true,
         "OYERRORDIALOG_UK",
         {"Error in tamoCAD R4.3 Build 815",
          // One text over two lines, joined on purpose.
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
          "We are sorry, an application error has occured. In order to help us solve the problem, please send "
          "in the Error-Log.",
          "Error-Log", "Continue", "Abort"}},
    };
    for (const auto& c : cases) {
        // Switching the flag on setup is enough to select the other dialog class, as setup is the
        // application object here.
        setup->_XLUK = c.uk;
        std::vector<std::string> seen;
        // Captures seen by reference, which holds because the dialog runs inside the
        // OYERRORHANDLER call of the same pass.
        gt::onDialog(c.dialogClass, [&seen](gui::Dialog& d) {
            seen.push_back(d.caption());
            for (const char* n : {"FIXEDTEXT1", "PBPRINT", "PBCONTINUE", "PBCANCEL"})
                seen.push_back(d.control(n)->caption());
            EXPECT_NE(d.control("GROUPBOX1"), nullptr);
            EXPECT_EQ(d.control("PBPRINT")->resource().id, 101);
            d.press("PBCONTINUE");
        });
        // X is none of the routed subsystems, so the dialog is certain to come up.
        EXPECT_FALSE(OYERRORHANDLER(record("X", "Y")));
        EXPECT_EQ(seen, c.texts);
    }
}

TEST_F(ErrorHandler, ProgramErrorReachesTheDialogAndTheLogListsItsRoutines) {
    answer("OYERRORDIALOG", {"PBPRINT", "PBCONTINUE"});
    int raiseLine = 0, pbokLine = 0, loopLine = 0;
    {
        // The statement after each trace stores __LINE__ - 1, the line of the trace itself. The
        // two must stay on adjacent lines, without even a comment between them, or the numbers
        // expected in the call stack are off.
        TAMO_TRACE("EVENTLOOP");
        loopLine = __LINE__ - 1;
        try {
            TAMO_TRACE("CABLEDIALOG:PBOK");
            pbokLine = __LINE__ - 1;
            TAMO_TRACE("OXDBSERVER:SKIP");
            raiseLine = __LINE__ - 1;
            throw tamo::Error("Lesefehler", "DBSERVER", "SKIP", 23, "KABEL.DBF");
        } catch (const tamo::Error& e) {
            // Locals of the try block are destroyed before this body runs, yet the log must still
            // name OXDBSERVER:SKIP and CABLEDIALOG:PBOK. The handler therefore cannot rely on the
            // scopes that are still open here.
            EXPECT_FALSE(handleError(e));
        }
    }
    const std::string log = readAll(md / "vltError.LOG");
    // Code 23 is logged with its own description, Read error, and not with the text Lesefehler
    // given to the exception.
    EXPECT_NE(log.find("Subsystem  : DBSERVER\r\nFunction   : SKIP\r\nError-Code : (23) Read error\r\n"
                       "Argument   : KABEL.DBF\r\n\r\n"),
              std::string::npos);
    const auto cs = log.find("CallStack  :\r\n");
    ASSERT_NE(cs, std::string::npos);
    // 14 is the length of the heading searched for above: 12 characters up to the colon, then CR
    // and LF.
    const std::string stack = log.substr(cs + 14);
    const std::string pad(13, ' ');
    // 16 is the length of the routine name with the blank and the bracket. The handler's own line
    // number is left out of the comparison, as it moves with the handler's source.
    EXPECT_EQ(stack.substr(0, pad.size() + 16), pad + "OYERRORHANDLER (");
    const std::string rest = stack.substr(stack.find("\r\n") + 2);
    // Innermost routine first. The comparison runs to the end of the log, so nothing may follow
    // the EVENTLOOP line.
    EXPECT_EQ(rest, pad + "OXDBSERVER:SKIP (" + std::to_string(raiseLine) + ")\r\n" + pad + "CABLEDIALOG:PBOK (" +
                        std::to_string(pbokLine) + ")\r\n" + pad + "EVENTLOOP (" + std::to_string(loopLine) + ")\r\n");
    // The viewer is asked for, with the log's path as one argument, not started.
    ASSERT_EQ(viewerRequests().size(), 1u);
    EXPECT_EQ(viewerRequests()[0], (std::vector<std::string>{"xdg-open", (md / "vltError.LOG").string()}));
}

// A standard exception carries no subsystem, so the log has to name the program itself, and the
// dialog is shown once as for a tamo::Error.
TEST_F(ErrorHandler, OtherExceptionsReachTheDialogToo) {
    answer("OYERRORDIALOG", {"PBPRINT", "PBCONTINUE"});
    handleException(std::make_exception_ptr(std::runtime_error("vector::at")));
    EXPECT_EQ(gt::shownDialogs().size(), 1u);
    EXPECT_NE(readAll(md / "vltError.LOG").find("Subsystem  : tamoCAD\r\n"), std::string::npos);
}

TEST_F(ErrorHandler, LogWrittenTwiceHoldsTheSecondContent) {
    answer("OYERRORDIALOG", {"PBPRINT"});
    gt::onDialog("OYERRORDIALOG", [this](gui::Dialog& d) {
        d.press("PBPRINT");
        // Changing the build text between two prints from the same dialog makes it visible which
        // of the two writes the file holds.
        setup->CBUILDINFO("zweiter Stand");
        d.press("PBPRINT");
        d.press("PBCONTINUE");
    });
    OYERRORHANDLER(record("DBSERVER", "SKIP"));
    const std::string log = readAll(md / "vltError.LOG");
    EXPECT_EQ(log.find("Build 815"), std::string::npos);
    // The first complete new line and the last label must be at the same place; a further
    // Build-Info line behind it would move rfind on.
    EXPECT_EQ(log.find("Build-Info : zweiter Stand\r\n"), log.rfind("Build-Info : "));
    EXPECT_EQ(log.rfind("MVLT Database Server Error Log"), log.find("MVLT Database Server Error Log"));
    EXPECT_EQ(viewerRequests().size(), 2u);
}

TEST_F(ErrorHandler, UnwritableLogLeavesTheDialogOpenAndStartsNothing) {
    // The master-data "directory" is a regular file: no log can be written (also as root).
    stdfs::remove_all(md);
    writeAll(md, "kein Ordner");
    // Both start with the opposite of the expected value, so the test also fails if the dialog
    // function is not run.
    bool printed = true, stillOpen = false;
    gt::onDialog("OYERRORDIALOG", [&](gui::Dialog& d) {
        // PBPRINT is called on the concrete class because its return value is needed, which a
        // press through the driver does not give.
        auto* dlg = dynamic_cast<OYERRORDIALOG*>(&d);
        ASSERT_NE(dlg, nullptr);
        printed = dlg->PBPRINT();
        // Must be read before the next press, which ends the dialog.
        stillOpen = !d.isEnded();
        d.press("PBCONTINUE");
    });
    EXPECT_FALSE(OYERRORHANDLER(record("DBSERVER", "SKIP")));
    EXPECT_FALSE(printed);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(viewerRequests().empty());
}

TEST_F(ErrorHandler, LogLayoutInBothLanguages) {
    const char* oldTz = std::getenv("TZ");
    // Copied at once, since the pointer from getenv may become invalid when setenv changes the
    // variable.
    const std::string keepTz = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take over the new zone. The log prints local time, so without UTC the
    // expected 22:13:20 would depend on the machine: 1700000000 leaves 80000 seconds of the day,
    // which is 22 hours, 13 minutes and 20 seconds.
    tzset();
    ErrorRecord e = record("DBSERVER", "SKIP");
    e.genCode = 21;
    e.description = genCodeDescription(21);
    e.argument = "KABEL.DBF";
    // Passing the frames in keeps the call stack independent of real traces and of source lines.
    const std::vector<ErrorRecord::Frame> frames = {{"OYERRORHANDLER", 140}, {"OXDBSERVER:SKIP", 12}, {"START", 3}};
    const std::time_t when = 1700000000;  // 2023-11-14 22:13:20 UTC
    const std::string date = tamo::dtoc(tamo::Date::fromYmd(2023, 11, 14));
    const std::string eq(34, '='), dash(81, '-');
    // Builds the complete log for one language. The OS line differs between machines and is
    // therefore handed in.
    auto expected = [&](bool english, const std::string& os) {
        std::string s = eq + "\r\nMVLT Database Server Error Log\r\n" + eq + "\r\n\r\n" + dash + "\r\n";
        s += english ? "In order to analyse the problem asap, we kindly ask you to describe the\r\n"
                       "circumstances under which the error occured.\r\n"
                     : "Um das aufgetretene Problem moeglichst schnell zu analysieren, moechten wir      \r\n"
                       "Sie freundlich bitten die Situation zu beschreiben waehrend der es auftrat.      \r\n";
        s += dash + "\r\n" + (english ? "Circumstances    : " : "Situationsbeschreibung: ") + "\r\n\r\n\r\n\r\n\r\n";
        s += dash + "\r\n" + (english ? "Internal Data" : "Interne Daten") + "\r\n" + dash + "\r\n\r\n";
        s += os + "\r\n\r\n";
        s += "Build-Info : tamoCAD R4.3 Build 815\r\nDate       : " + date + "\r\nTime       : 22:13:20\r\n\r\n";
        s += "BIN        : " + (root / "bin").string() + "\r\nDATA       : " + (root / "data").string() +
             "\r\nPROJECTS   : " + (root / "projects").string() + "\r\n\r\n";
        s +=
            "Subsystem  : DBSERVER\r\nFunction   : SKIP\r\nError-Code : (21) Open error\r\nArgument   : KABEL.DBF\r\n\r\n";
        s += "CallStack  :\r\n             OYERRORHANDLER (140)\r\n             OXDBSERVER:SKIP (12)\r\n"
             "             START (3)\r\n";
        return s;
    };
    for (bool english : {false, true}) {
        const std::string text = ERRORLOGTEXT(e, english, frames, when);
        const auto osPos = text.find("OS         : ");
        ASSERT_NE(osPos, std::string::npos);
        // Cuts the OS line out of the text under test, without its CR and LF, for use in the
        // expected text.
        const std::string os = text.substr(osPos, text.find("\r\n", osPos) - osPos);
        // The label alone has 13 characters, so a longer line means that a system name follows it.
        EXPECT_GT(os.size(), 13u);
        EXPECT_EQ(text, expected(english, os)) << (english ? "English" : "German");
    }
    // A variable that was not set is removed again, as setting it to an empty text would not be
    // the same state.
    if (oldTz)
        setenv("TZ", keepTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ErrorHandler, ServiceDispatchErrorsReachTheHandlerOnceInstalled) {
    auto cad = std::make_unique<tamo::cadlink::TAMOCADCOM>("MVLT.INI", "NET");
    setAppObject(cad.get());
    installErrorHandler();
    answer("OYERRORDIALOG", {"PBCONTINUE"});
    // Reported through the service object and not by a direct call, so the dialog proves that
    // installErrorHandler has made the connection.
    cad->reportError(tamo::Error("Satz gesperrt", "DBSERVER", "RLOCK", 41, "KABEL.DBF"));
    EXPECT_EQ(gt::shownDialogs(), (std::vector<std::string>{"OYERRORDIALOG"}));
    // The flag-only kinds stay silent there too.
    cad->reportError(tamo::Error("Excel", "Microsoft Excel", "OPEN"));
    EXPECT_TRUE(OLEERRORFLAG);
    EXPECT_EQ(gt::shownDialogs().size(), 1u);
    // The installed handler would otherwise stay in force for the tests that follow.
    tamo::gui::setErrorHandler(nullptr);
    setAppObject(setup.get());
}
