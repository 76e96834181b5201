// The exchange-file import dialog: caption, check box and routine by
// identifier (the routines replaced by recording fakes), the preview, the
// messages, the remembered folder and the end codes.
#include "tender/legacy/gaebindlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Returns the full path for a screenshot in the build tree. The folder is created first because
// the later savePng needs it to exist; create_directories accepts a folder that is already there,
// so repeated runs are fine.
std::string gaebInDialogPng(const std::string& name) {
    const stdfs::path dir = stdfs::path(TAMO_BINARY_DIR) / "screenshots" / "legacy";
    stdfs::create_directories(dir);
    return (dir / name).string();
}

// Every routine records its name and arguments and answers `result`.
struct GaebInRecorder {
    // Calls pile up in the order made. Tests compare the whole vector, so a second or an
    // unexpected call fails them just as a wrong argument does.
    std::vector<std::string> calls;
    // Read through the captured this pointer at the moment a routine is called, so a test can
    // change it after the routines have been installed.
    bool result = true;

    // The lambdas hold a pointer to this recorder, not a copy of it. The recorder must therefore
    // stay at its address and outlive the time its routines are installed.
    GaebInRoutines routines() {
        GaebInRoutines r;
        const auto flag = [](bool b) { return std::string(b ? "T" : "F"); };
        // Joins the four fields with commas and keeps empty ones, so four empty names read ",,,".
        const auto prices = [](const PriceFields& p) { return p[0] + "," + p[1] + "," + p[2] + "," + p[3]; };
        // Writes identifier, bare file name, the character set flag directly followed by the
        // project flag, bidder and price fields, e.g. "GAEBIN 82 lv.d81 FF 0 ,,,". Dropping the
        // folder keeps the expected text independent of where the test environment lies.
        r.GAEBIN = [=, this](GAEBINDIALOG&, int id, const std::string& path, bool oem, bool project, int bidder,
                             const PriceFields& p) {
            calls.push_back("GAEBIN " + std::to_string(id) + " " + stdfs::path(path).filename().string() + " " +
                            flag(oem) + flag(project) + " " + std::to_string(bidder) + " " + prices(p));
            return result;
        };
        r.GAEB84IN = [=, this](GAEBINDIALOG&, const std::string& path, bool oem, int bidder, const PriceFields& p) {
            calls.push_back("GAEB84IN " + stdfs::path(path).filename().string() + " " + flag(oem) + " " +
                            std::to_string(bidder) + " " + prices(p));
            return result;
        };
        r.ZVEHLVIN = [=, this](GAEBINDIALOG&, int id, const std::string& path, bool oem) {
            calls.push_back("ZVEHLVIN " + std::to_string(id) + " " + stdfs::path(path).filename().string() + " " +
                            flag(oem));
            return result;
        };
        // Builds the fake for the routines that take only a path and the character set flag. The
        // inner lambda copies the name pointer, which stays valid after this returns because
        // string literals are passed.
        const auto pathRoutine = [=, this](const char* name) {
            return [=, this](GAEBINDIALOG&, const std::string& path, bool oem) {
                calls.push_back(std::string(name) + " " + stdfs::path(path).filename().string() + " " + flag(oem));
                return result;
            };
        };
        r.GENERICGAEBIN = pathRoutine("GENERICGAEBIN");
        r.IMPORTIN = pathRoutine("IMPORTIN");
        r.IMPORTKELVOR = pathRoutine("IMPORTKELVOR");
        r.IMPORTVT = pathRoutine("IMPORTVT");
        r.IMPORTORX = pathRoutine("IMPORTORX");
        r.IMPORTWENDRIK = pathRoutine("IMPORTWENDRIK");
        return r;
    }
};

class GaebInDialogEnv : public tender_test::TenderEnv {
protected:
    // The base set-up runs first because the file path is built from root. The fakes are in place
    // before a test constructs its dialog, and the one-line file gives the dialog something it can
    // open.
    void SetUp() override {
        TenderEnv::SetUp();
        setGaebInRoutines(recorder.routines());
        file = (root / "in" / "lv.d81").string();
        testsupport::writeAll(file, "00 Kopf\r\n");
    }
    // The installed fakes point into recorder, a member of this fixture, so the defaults must be
    // back before the fixture is destroyed.
    void TearDown() override {
        setGaebInRoutines(defaultGaebInRoutines());
        TenderEnv::TearDown();
    }
    GaebInRecorder recorder;
    std::string file;
};

// Runs the import once per identifier and checks which routine is chosen and with which arguments.
// Identifiers without a caption of their own, such as 200 or 85, show the one for 81; 85 still
// reaches GAEBIN with its own number.
TEST_F(GaebInDialogEnv, IdentifierTable) {
    const PriceFields prices = {"EP_2", "EP1_2", "EP2_2", "GP_2"};
    struct Case {
        int id;
        const char* caption;
        bool boxShown;
        const char* call;
    };
    const std::string p = "EP_2,EP1_2,EP2_2,GP_2";
    // Expected calls that end in "2 " stop after the bidder number, and the price fields are added
    // in the loop. The others end in the character set flag and are compared as they stand.
    const std::vector<Case> cases = {
        {81, "GAEB-Datensatz (Kennung 81) einlesen", true, "GAEBIN 81 lv.d81 TT 2 "},
        {82, "GAEB-Datensatz (Kennung 82) einlesen", true, "GAEBIN 82 lv.d81 TT 2 "},
        {83, "GAEB-Datensatz (Kennung 83) einlesen", true, "GAEBIN 83 lv.d81 TT 2 "},
        {86, "GAEB-Datensatz (Kennung 86) einlesen", true, "GAEBIN 86 lv.d81 TT 2 "},
        {84, "GAEB-Datensatz (Kennung 84) einlesen", false, "GAEB84IN lv.d81 T 2 "},
        {100, "ZVEH-Auschreibungstexte (Kennung 81) einlesen", false, "ZVEHLVIN 100 lv.d81 T"},
        {13, "Austauschdatei MORVEN einlesen", true, "GAEBIN 13 lv.d81 TT 2 "},
        {200, "GAEB-Datensatz (Kennung 81) einlesen", true, "GENERICGAEBIN lv.d81 T"},
        {300, "GAEB-Datensatz (Kennung 81) einlesen", true, "IMPORTIN lv.d81 T"},
        {400, "GAEB-Datensatz (Kennung 81) einlesen", true, "IMPORTKELVOR lv.d81 T"},
        {11, "GAEB-Datensatz (Kennung 81) einlesen", false, "IMPORTVT lv.d81 T"},
        {12, "GAEB-Datensatz (Kennung 81) einlesen", true, "IMPORTORX lv.d81 T"},
        {14, "GAEB-Datensatz (Kennung 81) einlesen", true, "IMPORTWENDRIK lv.d81 T"},
        {85, "GAEB-Datensatz (Kennung 81) einlesen", true, "GAEBIN 85 lv.d81 TT 2 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The recorder lives for the whole test, so without this the calls of earlier identifiers
        // would be compared too.
        recorder.calls.clear();
        GAEBINDIALOG dlg(nullptr, c.id, prices, 2);
        EXPECT_EQ(dlg.caption(), c.caption);
        EXPECT_EQ(dlg.get<gui::Button>("THECHECKBOX1").isVisible(), c.boxShown);
        // The project flag is checked only where the box is shown; the routines behind the hidden
        // box do not receive that flag at all.
        if (c.boxShown) {
            EXPECT_TRUE(dlg.projectData());
        }
        EXPECT_TRUE(dlg.oem());
        EXPECT_FALSE(dlg.errorLine()->isVisible());
        dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(file);
        dlg.PUSHBUTTON3();
        std::string expected = c.call;
        // For 84, "GAEB84IN lv.d81 T 2 " becomes "GAEB84IN lv.d81 T 2 EP_2,EP1_2,EP2_2,GP_2",
        // while "IMPORTVT lv.d81 T" stays unchanged.
        if (expected.ends_with("2 ")) expected += p;
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{expected}));
    }
}

// Leaving out the last two constructor arguments gives bidder 0 and four empty price fields, hence
// "0 ,,,". The blanks around the path must be gone before the routine is called, otherwise the
// recorded file name would carry a trailing one.
TEST_F(GaebInDialogEnv, AnsiAndNoProjectDataReachTheRoutine) {
    GAEBINDIALOG dlg(nullptr, 82);
    ASSERT_TRUE(dlg.radioGroup("CHARSET")->check("THERADIOBUTTON2"));
    dlg.get<gui::Button>("THECHECKBOX1").setChecked(false);
    dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(" " + file + " ");
    dlg.PUSHBUTTON3();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"GAEBIN 82 lv.d81 FF 0 ,,,"}));
}

// Drives each dialog through its modal run. Identifier 100 stays open after the import whether or
// not it succeeded; 81 and 300 end by themselves, with 0 on success and 2 on failure.
TEST_F(GaebInDialogEnv, EndCodes) {
    struct Case {
        const char* name;
        int id;
        bool result;
        bool runImport;
        int code;  // -1: the dialog stays open
    };
    const std::vector<Case> cases = {
        {"Ende", 81, true, false, 0},
        {"import succeeds", 81, true, true, 0},
        {"import fails", 300, false, true, 2},
        {"ZVEH import fails, stays open", 100, false, true, -1},
        {"ZVEH import succeeds, stays open", 100, true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.result = c.result;
        // Registered before execModal, which does not return until the dialog has ended; the
        // handler does the user's part in between.
        gt::onDialog("GAEBINDIALOG", [&](gui::Dialog& d) {
            auto& g = dynamic_cast<GAEBINDIALOG&>(d);
            g.get<gui::Edit>("THESINGLELINEEDIT1").setText(file);
            if (c.runImport) g.press("PUSHBUTTON3");
            // Reached when no import was run or when the import must leave the dialog open.
            // PUSHBUTTON4 then ends it, without which the modal run would not finish.
            if (!c.runImport || c.code < 0) {
                EXPECT_FALSE(g.isEnded());
                g.press("PUSHBUTTON4");
            }
        });
        GAEBINDIALOG dlg(nullptr, c.id);
        // The code is 2 from construction on, so a 0 after the run must have been set by the way
        // the dialog ended.
        EXPECT_EQ(dlg._XSIRC, 2);
        const int got = dlg.execModal();
        // The marker -1 is never a real code: those dialogs are closed with PUSHBUTTON4 and so
        // give 0, even after a failed import.
        EXPECT_EQ(dlg._XSIRC, c.code < 0 ? 0 : c.code);
        EXPECT_EQ(got, dlg._XSIRC);
    }
}

TEST_F(GaebInDialogEnv, MessagesAndNothingRun) {
    GAEBINDIALOG dlg(nullptr, 81);
    // A field of blanks counts as empty, for the import as well as for the preview.
    for (const std::string& field : {std::string(), std::string("   ")}) {
        dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(field);
        dlg.PUSHBUTTON3();
        EXPECT_EQ(dlg.errorLine()->caption(), "Keine GAEB-Austauschdatei angegeben.");
        dlg.PUSHBUTTON2();
        EXPECT_EQ(dlg.errorLine()->caption(), "Keine GAEB-Austauschdatei angegeben.");
    }
    // The second path exists but is a folder; it has to be refused with the same message as a
    // missing file.
    for (const std::string& unreadable : {(root / "fehlt.d81").string(), (root / "in").string()}) {
        dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(unreadable);
        dlg.PUSHBUTTON3();
        EXPECT_EQ(dlg.errorLine()->caption(), "Kann Austauschdatei nicht öffnen.");
        dlg.PUSHBUTTON2();
        EXPECT_EQ(dlg.errorLine()->caption(), "Kann Austauschdatei nicht öffnen.");
    }
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(dlg.isEnded());
}

TEST_F(GaebInDialogEnv, PreviewWidthByIdentifierAndCharacterSet) {
    std::string bytes;
    // The parts add up to 2 + 78 + 70 + 4 + 6 = 160 characters. A cut at 80 falls just after the
    // last 'a', one at 150 just before "ende", so an error of one character shows.
    const std::string line160 = "21" + std::string(78, 'a') + std::string(70, 'b') + "ende" + std::string(6, 'c');
    for (int i = 1; i <= 120; ++i) bytes += (i == 1 ? line160 : "Zeile " + std::to_string(i) + "   ") + "\r\n";
    bytes += cp::fromUtf8("Größe\r\n", cp::CodePage::CP850);
    testsupport::writeAll(file, bytes);
    struct Case {
        int id;
        std::size_t width;
    };
    for (const Case& c : {Case{13, 150}, Case{81, 80}, Case{300, 80}}) {
        SCOPED_TRACE(c.id);
        GAEBINDIALOG dlg(nullptr, c.id);
        dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(file);
        dlg.PUSHBUTTON2();
        const std::string text = dlg.get<gui::Edit>("THEMULTILINEEDIT1").text();
        EXPECT_EQ(text.substr(0, text.find("\r\n")), line160.substr(0, c.width));
        EXPECT_NE(text.find("Zeile 100\r\n"), std::string::npos);
        // The file goes on past this line, so its absence shows that the preview stops after 100
        // lines.
        EXPECT_EQ(text.find("Zeile 101"), std::string::npos);
        EXPECT_EQ(dlg.get<gui::FixedText>("FTPREVIEW").caption(), "Vorschau [" + file + "]:");
        EXPECT_FALSE(dlg.errorLine()->isVisible());
        // The preview must leave neither of these two files behind in the project folder.
        EXPECT_FALSE(stdfs::exists(project / "GAEBIN.ASC"));
        EXPECT_FALSE(stdfs::exists(project / "GAEBIN.TMP"));
        if (c.id == 81) {
            dlg.show();
            EXPECT_TRUE(dlg.savePng(gaebInDialogPng("GAEBINDIALOG.png")));
        }
    }
    // The character set decides how the lines read.
    testsupport::writeAll(file, cp::fromUtf8("Größe\r\n", cp::CodePage::CP850));
    // A new dialog starts with the OEM character set, so the CP850 bytes first read correctly.
    GAEBINDIALOG dlg(nullptr, 81);
    dlg.get<gui::Edit>("THESINGLELINEEDIT1").setText(file);
    dlg.PUSHBUTTON2();
    EXPECT_EQ(dlg.get<gui::Edit>("THEMULTILINEEDIT1").text(), "Größe\r\n");
    ASSERT_TRUE(dlg.radioGroup("CHARSET")->check("THERADIOBUTTON2"));
    dlg.PUSHBUTTON2();
    // The expected text is computed by reading the same CP850 bytes as CP1252, so the test need
    // not spell out the garbled letters.
    EXPECT_EQ(dlg.get<gui::Edit>("THEMULTILINEEDIT1").text(),
              cp::toUtf8(cp::fromUtf8("Größe", cp::CodePage::CP850), cp::CodePage::CP1252) + "\r\n");
}

TEST_F(GaebInDialogEnv, FileChoiceStartsInUserFolderThenInTheStoredOne) {
    const char* oldHome = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may become invalid when setenv changes the
    // variable.
    const std::string keptHome = oldHome ? oldHome : "";
    ::setenv("HOME", (root / "home").c_str(), 1);
    GAEBINDIALOG dlg(nullptr, 81);
    // The answer has to be queued before the button is pressed, since the file request takes it
    // during the call.
    gt::queueFileAnswer({file});
    dlg.PUSHBUTTON1();
    ASSERT_EQ(gt::fileRequests().size(), 1u);
    EXPECT_EQ(gt::fileRequests()[0].initialDir, (root / "home").string());
    EXPECT_EQ(gt::fileRequests()[0].caption, "Austauschdatei");
    EXPECT_EQ(dlg.get<gui::Edit>("THESINGLELINEEDIT1").text(), file);
    // The chosen file's folder is stored with a closing slash, and the second request starts from
    // exactly that text.
    EXPECT_EQ(getIni("tamoCAD path", "GAEBIN"), (root / "in").string() + "/");
    // An empty answer stands for a cancelled choice: the path already in the field must survive
    // it.
    gt::queueFileAnswer({});
    dlg.PUSHBUTTON1();
    ASSERT_EQ(gt::fileRequests().size(), 2u);
    EXPECT_EQ(gt::fileRequests()[1].initialDir, (root / "in").string() + "/");
    EXPECT_EQ(dlg.get<gui::Edit>("THESINGLELINEEDIT1").text(), file);
    // The environment belongs to the whole process, so it is put back for later tests. A variable
    // that was not set is removed, not left as an empty string.
    if (oldHome) {
        ::setenv("HOME", keptHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

}  // namespace
