// Export-file proposals per mode, the two STF file dialogs, the stored
// program paths with their dialog, and the start of a program on a file.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <QDialog>
#include <QDir>

#include "app/values/oyinifile.h"
#include "common/strings.h"
#include "lighting/dlxcfg.h"
#include "lighting/oxdlx.h"
#include "lighting/tests/exchangefixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "testsupport/testsupport.h"

namespace exchange_test {

using namespace tamo::lighting;
namespace gt = tamo::gui::test;
using Lines = std::vector<std::string>;

// Creates the screenshot folder first, since a fresh build directory may not have it. A failed
// save is recorded as a test failure but does not stop the caller, so a dialog handler that takes
// a picture still goes on to press its buttons.
void saveDlxShot(gui::Dialog& d, const std::string& name) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/" + name + ".png"));
}

// Sends the text byte by byte as typed characters, so the control's length limit applies; setText
// goes past that limit, as the 66-character program path further down shows. The cast keeps bytes
// above 127, such as parts of an umlaut, from turning negative.
void typeInto(gui::Control& c, const std::string& text) {
    for (char ch : text) c.sendChar(static_cast<unsigned char>(ch));
}

// Gives each test its own user preference directory below dir_, so that stored program paths
// neither come from nor reach the directory that was set before.
class DlxFilesTest : public ExchangeTest {
protected:
    // The base set-up has to run first because the lines below build on dir_. The old preference
    // directory is read before it is replaced, otherwise TearDown would have nothing to go back
    // to.
    void SetUp() override {
        ExchangeTest::SetUp();
        oldUser_ = app::userPrefDirectory();
        xfs::create_directories(dir_ / "user");
        app::setUserPrefDirectory((dir_ / "user").string());
        // The settings object's start-up moved the INI directory to the program's.
        app::setIniDirectory(dir_.string());
    }
    // The dialog handlers capture local variables of the test bodies by reference, so they must
    // not stay registered once a test has ended.
    void TearDown() override {
        app::setUserPrefDirectory(oldUser_);
        for (const char* c : {"DLXFILESDIALOG", "DLXNEWFILEDIALOG", "DLXCFGDIALOG"}) gt::removeDialogHandler(c);
        ExchangeTest::TearDown();
    }
    std::string inProject(const std::string& name) const { return project() + "/" + name; }
    // Opens the user's INI file anew for each question, so the answer is what has been stored
    // there. The default "(none)" tells an absent key from one stored with an empty value.
    std::string userValue(const std::string& key) const {
        return app::OYINIFILE(setup_->CUSERINIFILE()).GETSTRINGVALUE("MVLT path", key, "(none)");
    }

    std::string oldUser_;
};

// Stands in for the window that owns the path dialog. The dialog asks it for the two mode flags
// and picks its caption, its label and the key it stores under accordingly.
struct Owner : DLXCFGOWNER {
    bool relux = false, lxi = false;
    bool _XLRELUX() const override { return relux; }
    bool _XLLXI() const override { return lxi; }
};

// The three files set up the numbering. Raum1.STF and raum3.stf leave 2 as the first free number,
// so a gap is filled rather than 4 proposed. Raum1.ASC blocks number 1 for the RELUX mode alone,
// and with no .LXI file there the third mode starts at 1.
TEST_F(DlxFilesTest, ProposalsPerMode) {
    writeText(inProject("Raum1.STF"), "");
    writeText(inProject("raum3.stf"), "");
    writeText(inProject("Raum1.ASC"), "");
    struct Case {
        bool relux, lxi;
        std::string extension, next;
    };
    // The third case sets both flags and still expects .LXI, so the interchange mode takes
    // precedence over RELUX.
    for (const auto& c : {Case{false, false, ".STF", "Raum2.STF"}, Case{true, false, ".ASC", "Raum2.ASC"},
                          Case{true, true, ".LXI", "Raum1.LXI"}, Case{false, true, ".LXI", "Raum1.LXI"}}) {
        SCOPED_TRACE(c.extension);
        OXDLX dlx;
        dlx._XLRELUX = c.relux;
        dlx._XLLXI = c.lxi;
        EXPECT_EQ(dlx.EXTENSION(), c.extension);
        // An empty path means no earlier choice: the folder becomes the project directory and the
        // name is the next free number.
        dlx.SETEXPORTDEFAULTFILE("");
        EXPECT_EQ(dlx._XCEXPORTDIR, project());
        EXPECT_EQ(dlx._XCEXPORTFILENAME, c.next);
    }

    // A typed path: its folder and its name with the mode's extension.
    xfs::create_directories(dir_ / "Projekt");
    OXDLX typed;
    // The folder exists, so it is kept and gains a closing slash, while .txt gives way to .STF:
    // Halle.txt becomes Halle.STF.
    typed.SETEXPORTDEFAULTFILE((dir_ / "Projekt" / "Halle.txt").string());
    EXPECT_EQ(typed._XCEXPORTDIR, (dir_ / "Projekt").string() + "/");
    EXPECT_EQ(typed._XCEXPORTFILENAME, "Halle.STF");
    // A folder that cannot take the file (missing, or a file in the way; the
    // tests run as a user whom permissions do not stop): the next numbered
    // name in the project directory.
    for (const auto& blocked : {dir_ / "Fehlt" / "Halle.txt", xfs::path(inProject("Raum1.STF")) / "Halle.txt"}) {
        // The object still holds the Projekt folder and Halle.STF from the call above, so the
        // fall-back has to replace both fields and not just the one that failed.
        typed.SETEXPORTDEFAULTFILE(blocked.string());
        EXPECT_EQ(typed._XCEXPORTDIR, project()) << blocked;
        EXPECT_EQ(typed._XCEXPORTFILENAME, "Raum2.STF") << blocked;
    }
}

// The check has to answer without side effects in three situations: a folder that does not exist
// is refused and not created, a new name is accepted but no file remains, and a present file is
// accepted with its content unchanged.
TEST_F(DlxFilesTest, ValidFileNameLeavesNothingAndTouchesNothing) {
    const std::string missing = (dir_ / "Fehlt" / "a.STF").string();
    EXPECT_FALSE(VALIDFILENAME(missing));
    EXPECT_FALSE(xfs::exists(dir_ / "Fehlt"));
    const std::string fresh = inProject("neu.STF");
    EXPECT_TRUE(VALIDFILENAME(fresh));
    EXPECT_FALSE(xfs::exists(fresh));
    writeText(inProject("da.STF"), "Inhalt");
    EXPECT_TRUE(VALIDFILENAME(inProject("da.STF")));
    EXPECT_EQ(readText(inProject("da.STF")), "Inhalt");
}

TEST_F(DlxFilesTest, FileListShowsNamedRoomsOnly) {
    writeText(inProject("A.STF"), "[Room1]\r\nName=Halle\r\n");
    // Only the name of the first room counts. Room1 has none here, so the file stays out of the
    // list although Room2 is called Flur.
    writeText(inProject("B.STF"), "[Room1]\r\nHeight=3\r\n[Room2]\r\nName=Flur\r\n");
    // 45 characters, to show that the room name is cut to 40 in the list entry.
    writeText(inProject("C.stf"), "[Room1]\r\nName=" + std::string(45, 'x') + "\r\n");
    writeText(inProject("D.ASC"), "[Room1]\r\nName=Halle\r\n");
    Lines entries;
    // The return value is the number of entries. Each entry is the file name as spelled on disk, a
    // tab and the room name; the dialog later takes the part before the tab as its result.
    EXPECT_EQ(GETDLXFILES(entries), 2);
    EXPECT_EQ(entries, (Lines{"A.STF\tHalle", "C.stf\t" + std::string(40, 'x')}));

    // act is run inside the open dialog; irc and file are what the dialog object must hold once
    // SHOW has returned.
    struct Case {
        const char* name;
        std::function<void(DLXFILESDIALOG&)> act;
        int irc;
        std::string file;
    };
    const Case cases[] = {
        {"OK takes the name before the tab",
         [](DLXFILESDIALOG& d) {
             // List items count from 1, so item 2 is C.stf. The double-click case leaves the
             // selection at its initial item 1 and therefore gets A.STF.
             d.get<gui::ListBox>("THELISTBOX1").setCurrentItemNo(2);
             d.press("PUSHBUTTON1");
         },
         0, "C.stf"},
        {"double click",
         [](DLXFILESDIALOG& d) { d.get<gui::ListBox>("THELISTBOX1").notify(gui::Event::DoubleClicked); }, 0, "A.STF"},
        {"Abbruch", [](DLXFILESDIALOG& d) { d.press("PUSHBUTTON3"); }, 3, ""},
        {"closed otherwise", [](DLXFILESDIALOG& d) { d.pressEscape(); }, 2, ""},
    };
    bool shot = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be registered before SHOW, which runs it while the dialog is open. It is set
        // again in each round because it refers to that round's case.
        gt::onDialog("DLXFILESDIALOG", [&](gui::Dialog& g) {
            auto& d = dynamic_cast<DLXFILESDIALOG&>(g);
            EXPECT_EQ(d.get<gui::ListBox>("THELISTBOX1").itemCount(), 2);
            EXPECT_EQ(d.get<gui::ListBox>("THELISTBOX1").currentItemNo(), 1);
            EXPECT_TRUE(d.get<gui::Button>("PUSHBUTTON1").isEnabled());
            if (!shot) saveDlxShot(d, "DLXFilesWIN");
            shot = true;
            c.act(d);
        });
        DLXFILESDIALOG d(nullptr);
        d.SHOW();
        // 0 means a file was taken, 3 the cancel button and 2 any other way of closing. In the
        // last two cases the file name stays empty, so a caller can rely on either field.
        EXPECT_EQ(d.IRC, c.irc);
        EXPECT_EQ(d.CSTFFILE, c.file);
    }

    // What remains is B.STF, whose first room has no name, and D.ASC, which has the wrong
    // extension. The list is therefore empty and OK must be disabled, as there is nothing to take.
    for (const char* f : {"A.STF", "C.stf"}) xfs::remove(inProject(f));
    DLXFILESDIALOG empty(nullptr);
    EXPECT_FALSE(empty.get<gui::Button>("PUSHBUTTON1").isEnabled());
}

TEST_F(DlxFilesTest, NewFileName) {
    writeText(inProject("Da.STF"), "[Room1]\r\nName=Halle\r\n");
    {
        DLXNEWFILEDIALOG d(nullptr);
        auto& edit = d.get<gui::Edit>("THESINGLELINEEDIT1");
        // The edit takes eight characters, so the closing 9 is dropped and no error text appears
        // for it.
        typeInto(edit, "Neunzehn9");
        EXPECT_EQ(edit.text(), "Neunzehn") << "nine characters cannot be typed";
        EXPECT_FALSE(d.get<gui::FixedText>("ERRMSG").isVisible());
    }
    struct Case {
        std::string typed, error;
    };
    // "Da" is typed without an extension and still collides with Da.STF, so the extension is added
    // before the check. The other two hold characters that a plain file name must not have.
    for (const auto& c : {Case{"Da", "Datei ist bereits vorhanden."}, Case{"../x", "Ungüliger Dateiname."},
                          Case{"a*b", "Ungüliger Dateiname."}}) {
        SCOPED_TRACE(c.typed);
        DLXNEWFILEDIALOG d(nullptr);
        d.get<gui::Edit>("THESINGLELINEEDIT1").setText(c.typed);
        // The button method is called directly, without SHOW, so IRC keeps the 2 of a dialog that
        // has not been confirmed.
        d.PUSHBUTTON1();
        EXPECT_EQ(d.IRC, 2) << "the dialog stays open";
        EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), c.error);
        EXPECT_TRUE(d.get<gui::FixedText>("ERRMSG").isVisible());
    }
    // The refused "../x" must not have left a file in dir_.
    EXPECT_FALSE(xfs::exists(dir_ / "x.STF"));

    // "Neu" of the list: a refused name keeps the inner dialog open, a good one ends both.
    int inner = 0;
    gt::onDialog("DLXNEWFILEDIALOG", [&](gui::Dialog& g) {
        auto& d = dynamic_cast<DLXNEWFILEDIALOG&>(g);
        ++inner;
        if (inner == 1) saveDlxShot(d, "DLXNewFileWIN");
        d.get<gui::Edit>("THESINGLELINEEDIT1").setText("Da");
        d.press("PUSHBUTTON1");
        EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), "Datei ist bereits vorhanden.");
        if (inner == 1) saveDlxShot(d, "DLXNewFileWIN-error");
        // The blanks around Halle2 are trimmed before the name is checked and returned. The other
        // branch cancels, so an unexpected second opening would end instead of running through the
        // same input again.
        d.get<gui::Edit>("THESINGLELINEEDIT1").setText(inner == 1 ? " Halle2 " : "x");
        d.press(inner == 1 ? "PUSHBUTTON1" : "PUSHBUTTON2");
    });
    // This handler just presses "Neu" and never closes the list itself. SHOW returns with 0
    // because the accepted name from the inner dialog ends the list too.
    gt::onDialog("DLXFILESDIALOG", [&](gui::Dialog& g) { g.press("PUSHBUTTON2"); });
    DLXFILESDIALOG list(nullptr);
    list.SHOW();
    EXPECT_EQ(list.IRC, 0);
    EXPECT_EQ(list.CSTFFILE, "Halle2.STF");
    EXPECT_FALSE(xfs::exists(inProject("Halle2.STF"))) << "the test file is removed again";
}

TEST_F(DlxFilesTest, ProgramPathsAndTheirDialog) {
    EXPECT_EQ(GETDIALUXPATH(false), "");
    // Written to the main settings file and not to the user's, to show the order of lookup: the
    // user's file has no entry yet, so the main one answers.
    app::OYINIFILE(setup_->CINIFILE()).SETSTRINGVALUE("MVLT path", "DIALUX", "/opt/DIALux/DIALux.exe");
    EXPECT_EQ(GETDIALUXPATH(false), "/opt/DIALux/DIALux.exe") << "the main settings file is the fall-back";
    // RELUX has a key of its own and does not fall back to the DIALux path.
    EXPECT_EQ(GETDIALUXPATH(true), "");

    // Without an owner (the LiTG dialog) the DIALux path.
    bool shot = false;
    gt::onDialog("DLXCFGDIALOG", [&](gui::Dialog& g) {
        EXPECT_EQ(g.get<gui::Edit>("SLEPATH").text(), "/opt/DIALux/DIALux.exe");
        if (!shot) saveDlxShot(g, "DLXCFGWIN");
        shot = true;
        g.press("PUSHBUTTON1");
    });
    // Confirming without a change copies the path that came from the main file into the user's
    // file, which the next line reads.
    DLXCFGDIALOG(nullptr, nullptr).SHOW();
    EXPECT_EQ(userValue("DIALUX"), "/opt/DIALux/DIALux.exe");
    gt::removeDialogHandler("DLXCFGDIALOG");

    {
        DLXCFGDIALOG d(nullptr, nullptr);
        auto& edit = d.get<gui::Edit>("SLEPATH");
        edit.setText("");
        typeInto(edit, std::string(41, 'p'));
        EXPECT_EQ(edit.text().size(), 40u) << "41 characters cannot be typed";
        edit.setText("");
        d.PUSHBUTTON1();
        EXPECT_EQ(userValue("DIALUX"), "/opt/DIALux/DIALux.exe") << "an empty edit keeps the stored path";
    }
    {
        // A longer path chosen in the file dialog is taken as chosen.
        const std::string chosen = "/opt/" + std::string(50, 'l') + "/DIALux.exe";
        // The answer has to be queued before the button opens the file dialog. The path has 66
        // characters, well over the 40 that can be typed.
        gt::queueFileAnswer({chosen});
        DLXCFGDIALOG d(nullptr, nullptr);
        d.PUSHBUTTON3();
        ASSERT_FALSE(gt::fileRequests().empty());
        EXPECT_EQ(gt::fileRequests().back().filters.at(0).second, "*.exe");
        EXPECT_EQ(d.get<gui::Edit>("SLEPATH").text(), chosen);
        d.get<gui::Edit>("SLEPATH").setText(chosen + "   ");
        d.PUSHBUTTON1();
        EXPECT_EQ(userValue("DIALUX"), chosen) << "trimmed at the end";
    }

    struct Case {
        bool relux, lxi;
        std::string caption, label;
    };
    // The order matters for the checks after the loop. RELUX stores /opt/relux, GPX then
    // overwrites the same key with /opt/gpx, and the DIALux round writes /opt/relux under DIALUX,
    // leaving the RELUX key alone.
    for (const auto& c : {Case{true, false, "RELUX konfigurieren", "Pfad zu RELUX:"},
                          Case{true, true, "GPX konfigurieren", "Pfad zu GPX:"},
                          Case{false, false, "DIALux konfigurieren", "Pfad zu DIALux:"}}) {
        SCOPED_TRACE(c.caption);
        Owner owner;
        owner.relux = c.relux;
        owner.lxi = c.lxi;
        DLXCFGDIALOG d(nullptr, &owner);
        if (c.lxi) saveDlxShot(d, "DLXCFGWIN-GPX");
        EXPECT_EQ(d.caption(), c.caption);
        EXPECT_EQ(d.get<gui::FixedText>("FTFILE").caption(), c.label);
        d.get<gui::Edit>("SLEPATH").setText(c.lxi ? "/opt/gpx" : "/opt/relux");
        d.PUSHBUTTON1();
    }
    EXPECT_EQ(userValue("RELUX"), "/opt/gpx") << "the interchange-file owner uses the RELUX key too";
    EXPECT_EQ(GETDIALUXPATH(true), "/opt/gpx");

    // Cancelling must leave the stored value as the last round of the loop wrote it.
    DLXCFGDIALOG cancelled(nullptr, nullptr);
    cancelled.get<gui::Edit>("SLEPATH").setText("/anders");
    cancelled.PUSHBUTTON2();
    EXPECT_EQ(cancelled._XSIRC, 2);
    EXPECT_NE(userValue("DIALUX"), "/anders");
}

// The stored path is the program and the file its one argument, whatever
// blanks and quotes they hold; nothing is read by a shell.
TEST_F(DlxFilesTest, LaunchStartsTheStoredProgramOnTheFile) {
    EXPECT_FALSE(LAUNCHDIALUX(inProject("Raum1.STF"), false)) << "no program stored";

    const xfs::path folder = dir_ / "Pro gramme \"neu\"";
    xfs::create_directories(folder);
    const std::string record = (dir_ / "launch.txt").string();
    const std::string stub = (folder / "DIA Lux.sh").string();
    // The script writes its own path, each argument and its working directory on separate lines.
    // It writes to a .tmp file and renames that at the end, so once the record exists it is
    // complete and the waiting loop cannot read half of it.
    writeText(stub, "#!/bin/sh\n{ for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; } > " +
                        testsupport::shellWord(record + ".tmp") + "\nmv " + testsupport::shellWord(record + ".tmp") +
                        " " + testsupport::shellWord(record) + "\n");
    // The script is started as a program, so it needs the execute permission.
    xfs::permissions(stub, xfs::perms::owner_all);

    struct Case {
        bool relux;
        std::string file;
    };
    // The second name holds blanks, quotes and a semicolon. Read by a shell it would fall into
    // several words and run "touch x.ASC", which the check after the loop would find in the
    // current directory.
    for (const auto& c : {Case{false, inProject("Raum 1.STF")}, Case{true, inProject("a\" b \"c; touch x.ASC")}}) {
        SCOPED_TRACE(c.file);
        // Without this the second round would find the record of the first at once and compare the
        // wrong lines.
        xfs::remove(record);
        ASSERT_TRUE(SETDIALUXPATH(stub, c.relux));
        ASSERT_TRUE(LAUNCHDIALUX(c.file, c.relux));
        // The launch does not wait for the program, so the test looks for the record every 10 ms,
        // 500 times at most, which gives the script about five seconds.
        for (int i = 0; i < 500 && !xfs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Exactly three lines: the program, one argument and the working directory of the test. A
        // file name split at its blanks would give more.
        EXPECT_EQ(common::MEMO2ARRAYCRLF(readText(record)), (Lines{stub, c.file, xfs::current_path().string()}));
    }
    EXPECT_FALSE(xfs::exists(xfs::current_path() / "x.ASC"));
}

}  // namespace exchange_test
