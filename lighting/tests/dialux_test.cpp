// The lighting exchange dialog as the CAD side opens it: the three modes, the
// room read from the parameters, the object list the filter leaves, the
// button states by program path, the file proposals, the export and import
// checks and writers, and closing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <QDialog>
#include <QPixmap>

#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "cadlink/cadroutines.h"
#include "common/numtext.h"
#include "data/tablechecks.h"
#include "lighting/dialux.h"
#include "lighting/dialuxmatchsym.h"
#include "lighting/dlxcfg.h"
#include "lighting/dlxmatch.h"
#include "lighting/tests/exchangefixture.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"

namespace exchange_test {

using namespace tamo::lighting;
namespace gt = tamo::gui::test;
using Params = std::vector<std::string>;

// Symbols whose OZ starts with the lighting group belong to the lighting exchange.
class LightingGroups : public cadlink::CadSymbolLibrary {
public:
    bool usable() override { return true; }
    std::optional<bool> groupAppDefined(const std::string& oz, const std::string& application) override {
        if (oz.rfind("0020101", 0) == 0) return application == "005";
        return oz.rfind("0020201", 0) == 0 ? std::optional<bool>(false) : std::nullopt;
    }
};

// A closed outline in millimetres: five points, the fifth the first again.
const Params kClosedRoom = {"Büro 1",      "3",           "1.01",        "",           "2000,1000,0",
                            "6000,1000,0", "6000,4000,0", "2000,4000,0", "2000,1000,0"};

class DialuxDialogTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        gt::reset();
        // Program paths go into a user settings file of the test's own.
        oldUser_ = app::userPrefDirectory();
        xfs::create_directories(dir_ / "user");
        app::setUserPrefDirectory((dir_ / "user").string());
        gt::setActive(true);
        makeBuildingTable();
        openDrawing("0");
        cadlink::setCadSymbolLibrary(&groups_);
        // No program paths unless a test stores one.
        SETDIALUXPATH("", false);
        SETDIALUXPATH("", true);
    }
    void TearDown() override {
        app::setUserPrefDirectory(oldUser_);
        cadlink::setCadSymbolLibrary(nullptr);
        gt::reset();
        ExchangeTest::TearDown();
    }

    std::unique_ptr<DIALUXDIALOG> open(int mode, const Params& params = kClosedRoom) {
        EXPECT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", params));
        return std::make_unique<DIALUXDIALOG>(nullptr, true, mode);
    }
    // The object file of the CAD side with the given symbols (OZ, position).
    void writeObjectFile(const std::vector<std::pair<std::string, std::string>>& symbols) {
        OXIDATAIPC list;
        for (const auto& [oz, at] : symbols) {
            auto o = luminaireSymbol(at, "0", "");
            o->SETPROPVALUE(OXI::KPROPSYMOZ, oz);
            list._XAOBJECTS.push_back(o);
        }
        ASSERT_TRUE(list.PUTDATA());
        xfs::rename(dir_ / "OXICAD.IPC", dir_ / "OXIDB.IPC");
    }
    // A program stub that writes its arguments, one a line, into a file.
    std::string stub(const std::string& name) {
        std::string script = path(name + ".sh");
        writeText(script, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > \"" + path(name + ".args") + ".tmp\"\nmv \"" +
                              path(name + ".args") + ".tmp\" \"" + path(name + ".args") + "\"\n");
        xfs::permissions(script, xfs::perms::owner_all);
        return script;
    }
    std::string waitArgs(const std::string& name) {
        for (int i = 0; i < 200 && !xfs::exists(path(name + ".args")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return readText(path(name + ".args"));
    }
    std::string inProject(const std::string& name) const { return project() + "/" + name; }
    static std::string text(DIALUXDIALOG& d, const char* name) { return d.control(name)->caption(); }
    static bool enabled(DIALUXDIALOG& d, const char* name) { return d.control(name)->isEnabled(); }
    static void setFile(DIALUXDIALOG& d, const std::string& file) { d.get<gui::Edit>("SLEFILE").setText(file); }
    std::string defaultText(const std::string& tag) {
        const Value v = setup_->_XODEFAULTS->GETDEFAULT(tag, Value(std::string("-")));
        return v.isText() ? v.text() : num::toText(v.number(), 0);
    }

    LightingGroups groups_;
    std::string oldUser_;
};

TEST_F(DialuxDialogTest, ModesReplaceTheProgramNameAndHideTheirButtons) {
    struct Case {
        int mode;
        const char* caption;
        const char* fileText;
        const char* launch;
        bool launchVisible;
        const char* status;  // no program set up: the path the mode reads
    };
    const char* relux = "Kein RELUX-Programm eingerichtet: MVLT.INI [MVLT path] RELUX=<Programmdatei>";
    const Case cases[] = {
        {0, "Beleuchtungsberechnung DIALux", "DIALux-Projektdatei (*.STF):", "STF-Datei -> DIALux", true,
         "Kein DIALux-Programm eingerichtet: MVLT.INI [MVLT path] DIALUX=<Programmdatei>"},
        {1, "Beleuchtungsberechnung RELUX", "RELUX-Projektdatei (*.ASC):", "ASC-Datei -> RELUX", true, relux},
        {2, "Beleuchtungsberechnung GPX", "GPX-Projektdatei (*.LXI):", "LXI-Datei -> GPX", false, relux},
    };
    for (const auto& c : cases) {
        auto d = open(c.mode);
        ASSERT_EQ(d->_XSIRC, 2) << c.mode;
        EXPECT_EQ(d->caption(), c.caption);
        EXPECT_EQ(text(*d, "FTFILE"), c.fileText);
        EXPECT_EQ(text(*d, "PBLAUNCH"), c.launch);
        EXPECT_EQ(text(*d, "FTPROGRAM"), c.status);
        EXPECT_TRUE(d->control("FTPROGRAM")->isVisible()) << c.mode;
        EXPECT_EQ(d->control("PBLAUNCH")->isVisible(), c.launchVisible) << c.mode;
        EXPECT_EQ(d->control("PBDLXCFG")->isVisible(), c.launchVisible) << c.mode;
        EXPECT_FALSE(d->control("BMPLOGO")->isVisible()) << c.mode;
        EXPECT_FALSE(d->control("PBSTAMM")->isVisible()) << c.mode;
        EXPECT_EQ(d->_XLRELUX(), c.mode != 0);
        EXPECT_EQ(d->_XLLXI(), c.mode == 2);
        EXPECT_FALSE(d->_XLLUXOMA());
        d->TRANSLATE();
        const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
        xfs::create_directories(dir);
        EXPECT_TRUE(
            tamo::gui::savePng(d->window()->grab().toImage(), dir + "/DIALuxWIN-" + std::to_string(c.mode) + ".png"));
    }
}

TEST_F(DialuxDialogTest, RoomOutlineInMetresShiftedToTheOriginOnlyForDialux) {
    auto d = open(0);
    EXPECT_EQ(d->_XAOUTLINE, (OUTLINE{{0, 0}, {4, 0}, {4, 3}, {0, 3}}));
    EXPECT_DOUBLE_EQ(d->_XFORIGINX, 2);
    EXPECT_DOUBLE_EQ(d->_XFORIGINY, 1);
    EXPECT_DOUBLE_EQ(d->_XFHEIGHT, 3);
    EXPECT_EQ(d->_XCROOMKEY, "1.01");
    auto r = open(1);
    EXPECT_EQ(r->_XAOUTLINE, (OUTLINE{{2, 1}, {6, 1}, {6, 4}, {2, 4}}));
    EXPECT_DOUBLE_EQ(r->_XFORIGINX, 0);
    // A room read again without the shift has no origin of the one before.
    OUTLINE outline;
    std::string name, key;
    double height = 0;
    ASSERT_TRUE(d->_XOSETTINGS);
    EXPECT_TRUE(DIALUX(kClosedRoom, *d->_XOSETTINGS, outline, name, height, false, d->_XFORIGINX, d->_XFORIGINY, key));
    EXPECT_EQ(outline, (OUTLINE{{2, 1}, {6, 1}, {6, 4}, {2, 4}}));
    EXPECT_DOUBLE_EQ(d->_XFORIGINX, 0);
    EXPECT_DOUBLE_EQ(d->_XFORIGINY, 0);
    EXPECT_EQ(TRANSFORMPOINTS({{1, 2}}, {3, 4}, 2), (OUTLINE{{7, 10}}));
}

TEST_F(DialuxDialogTest, ObjectListKeepsOnlyTheLightingSymbols) {
    writeObjectFile({{"00201010001", "1000,1000,2500"},
                     {"00202010001", "500,500,300"},
                     {"00201010002", "1,1,1"},
                     {"00301010001", "1,1,1"}});
    auto d = open(0);
    ASSERT_EQ(d->_XOOBJECTS->IHOWMANY(), 2);
    for (const auto& o : d->_XOOBJECTS->_XAOBJECTS) EXPECT_EQ(o->GETPROPVALUE(OXI::KPROPSYMOZ).rfind("0020101", 0), 0u);
}

TEST_F(DialuxDialogTest, NoDrawingSettingsMeansNotShown) {
    dm_.CLOSEDOCS();
    EXPECT_EQ(open(0)->_XSIRC, -1);
}

TEST_F(DialuxDialogTest, ButtonsFollowTheProgramPathOfTheMode) {
    const char* buttons[] = {"PBEXPORT", "PBIMPORT", "PBBROWSE", "PBLAUNCH"};
    auto none = open(0);
    EXPECT_EQ(GETDIALUXPATH(false), "");
    for (const char* b : buttons) EXPECT_FALSE(enabled(*none, b)) << b;

    ASSERT_TRUE(SETDIALUXPATH("/opt/dialux", false));
    auto lxiWithoutRelux = open(2);
    EXPECT_FALSE(enabled(*lxiWithoutRelux, "PBEXPORT"));
    auto dialux = open(0);
    for (const char* b : buttons) EXPECT_TRUE(enabled(*dialux, b)) << b;

    // One point: only the export needs an outline; none: the dialog still opens.
    auto onePoint = open(0, {"R", "3", "K", "", "1000,1000,0"});
    EXPECT_FALSE(enabled(*onePoint, "PBEXPORT"));
    for (const char* b : {"PBIMPORT", "PBBROWSE", "PBLAUNCH"}) EXPECT_TRUE(enabled(*onePoint, b)) << b;
    EXPECT_EQ(onePoint->_XAOUTLINE, (OUTLINE{{0, 0}}));
    auto noPoint = open(0, {"R", "3", "K", ""});
    EXPECT_EQ(noPoint->_XSIRC, 2);
    EXPECT_TRUE(noPoint->_XAOUTLINE.empty());
    EXPECT_DOUBLE_EQ(noPoint->_XFORIGINX, 0);

    ASSERT_TRUE(SETDIALUXPATH("/opt/relux", true));
    EXPECT_TRUE(enabled(*open(2), "PBEXPORT"));
}

TEST_F(DialuxDialogTest, FileProposalsAndTheDialuxModeAlwaysNew) {
    auto unnamed = open(0, {"", "3", "K", ""});
    EXPECT_EQ(text(*unnamed, "SLEFILE"), inProject("Raum1.STF"));
    EXPECT_FALSE(enabled(*unnamed, "RBRECALC"));
    EXPECT_FALSE(enabled(*unnamed, "RBCALCEXTERNAL"));
    EXPECT_TRUE(unnamed->get<gui::RadioButton>("RBCALCNEW").isChecked());

    auto named = open(0);
    EXPECT_EQ(text(*named, "SLEFILE"), inProject("Büro 1.STF"));
    named->get<gui::CheckBox>("CBINDROOMNAME").press();
    EXPECT_EQ(text(*named, "SLEFILE"), inProject("Büro 1_1.01.STF"));
    named->CLEANUP();
    EXPECT_EQ(defaultText("LIGHTCALC_INDROOMNAME"), "1");
    // The box comes back ticked; the RELUX mode finds the existing file and updates it.
    writeText(inProject("Büro 1_1.01.ASC"), "");
    auto relux = open(1);
    EXPECT_TRUE(relux->get<gui::CheckBox>("CBINDROOMNAME").isChecked());
    EXPECT_EQ(text(*relux, "SLEFILE"), inProject("Büro 1_1.01.ASC"));
    EXPECT_TRUE(relux->get<gui::RadioButton>("RBRECALC").isChecked());
}

// "Durchsuchen ...": the file dialog of the mode's file kind, on the file in
// the edit; a chosen file goes into the edit, a cancelled choice keeps it.
TEST_F(DialuxDialogTest, BrowseChoosesTheFileOfTheMode) {
    struct Case {
        int mode;
        const char* caption;
        const char* pattern;
    } cases[] = {{0, "DIALux-Projektdatei angeben", "*.STF"},
                 {1, "RELUX-Projektdatei angeben", "*.ASC"},
                 {2, "LXI Datei angeben", "*.LXI"}};
    for (const auto& c : cases) {
        gt::reset();
        gt::setActive(true);
        auto d = open(c.mode);
        setFile(*d, path("alt" + std::string(c.pattern + 1)));
        gt::queueFileAnswer({});
        d->PBBROWSE();
        EXPECT_EQ(text(*d, "SLEFILE"), path("alt" + std::string(c.pattern + 1)));
        gt::queueFileAnswer({path("neu" + std::string(c.pattern + 1))});
        d->PBBROWSE();
        EXPECT_EQ(text(*d, "SLEFILE"), path("neu" + std::string(c.pattern + 1)));
        ASSERT_EQ(gt::fileRequests().size(), 2u);
        const auto& r = gt::fileRequests()[0];
        EXPECT_EQ(r.caption, c.caption);
        ASSERT_EQ(r.filters.size(), 1u);
        EXPECT_EQ(r.filters[0].second, c.pattern);
        EXPECT_EQ(r.initialDir, dir_.string() + "/");
        EXPECT_EQ(r.fileName, "alt" + std::string(c.pattern + 1));
        EXPECT_FALSE(r.overwritePrompt);
    }
}

TEST_F(DialuxDialogTest, ExportRefusesWhatItCannotWrite) {
    ASSERT_TRUE(SETDIALUXPATH("/bin/true", true));
    auto d = open(1);
    setFile(*d, "  ");
    d->PBEXPORT();
    EXPECT_EQ(text(*d, "ERRMSG"), "Es wurde kein Dateiname angegeben.");

    // Update of a missing file: the error box.
    d->get<gui::RadioButton>("RBRECALC").press();
    setFile(*d, path("fehlt.ASC"));
    gt::queueAnswer(gui::IDOK);
    d->PBEXPORT();
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Kann Berechnungsdatei nicht finden.");
    EXPECT_FALSE(xfs::exists(path("fehlt.ASC")));

    // A new file over an existing one: No keeps it.
    d->get<gui::RadioButton>("RBCALCNEW").press();
    writeText(path("alt.ASC"), "bleibt");
    setFile(*d, path("alt.ASC"));
    gt::queueAnswer(gui::IDNO);
    d->PBEXPORT();
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[1].text, "Berechnungsdatei existiert bereits. Überschreiben ?");
    EXPECT_EQ(readText(path("alt.ASC")), "bleibt");

    setFile(*d, path("kein/Ordner/x.ASC"));
    d->PBEXPORT();
    EXPECT_EQ(text(*d, "ERRMSG"), "Ungüliger Dateiname.");
}

TEST_F(DialuxDialogTest, ExportWritesTheFileOfEachMode) {
    writeObjectFile({{"00201010001", "3000,2000,2500"}});
    // Interchange file: written, the notice for Glowplan, no program started.
    ASSERT_TRUE(SETDIALUXPATH(stub("relux"), true));
    auto lxi = open(2);
    setFile(*lxi, path("raum.LXI"));
    gt::queueAnswer(gui::IDOK);
    lxi->PBEXPORT();
    EXPECT_FALSE(readText(path("raum.LXI")).empty());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Glowplan"), std::string::npos);
    EXPECT_EQ(lxi->statusToSend(), "CANCEL");

    // RELUX: the outdoor choice is stored under the room key, the program started on the file.
    auto relux = open(1);
    relux->get<gui::RadioButton>("RBCALCEXTERNAL").press();
    setFile(*relux, path("raum.ASC"));
    relux->PBEXPORT();
    EXPECT_FALSE(readText(path("raum.ASC")).empty());
    EXPECT_EQ(defaultText("LIGHTCALCMODE_1.01"), "1");
    EXPECT_EQ(waitArgs("relux"), stub("relux") + "\n" + path("raum.ASC") + "\n");

    // DIALux: the room with its corners from (0, 0) and the stub started with {program, file}.
    ASSERT_TRUE(SETDIALUXPATH(stub("dialux"), false));
    auto dialux = open(0);
    setFile(*dialux, path("raum.STF"));
    dialux->PBEXPORT();
    const std::string stf = readText(path("raum.STF"));
    EXPECT_NE(stf.find("Name=B"), std::string::npos) << stf;
    EXPECT_NE(stf.find("=4 3"), std::string::npos) << stf;
    EXPECT_EQ(waitArgs("dialux"), stub("dialux") + "\n" + path("raum.STF") + "\n");
    EXPECT_EQ(defaultText("LIGHTCALC_PATH"), dir_.string());
    EXPECT_FALSE(dialux->isGone());
}

TEST_F(DialuxDialogTest, ImportErrorsKeepTheDialogOpen) {
    ASSERT_TRUE(SETDIALUXPATH("/bin/true", false));
    auto d = open(0);
    setFile(*d, path("fehlt.STF"));
    d->PBIMPORT();
    EXPECT_EQ(text(*d, "ERRMSG"), "Datei " + path("fehlt.STF") + " nicht gefunden.");
    writeText(path("leer.STF"), "[VERSION]\r\n");
    setFile(*d, path("leer.STF"));
    d->PBIMPORT();
    EXPECT_EQ(text(*d, "ERRMSG"), "Fehler beim Importieren der Leuchtendaten.");
    EXPECT_FALSE(d->isGone());
    EXPECT_EQ(d->statusToSend(), "CANCEL");
}

// "STF-Datei -> DIALux": the program starts on an existing file, whose
// luminaire rotations the reader rewrites before and after.
TEST_F(DialuxDialogTest, LaunchStartsTheProgramOnTheExistingFile) {
    ASSERT_TRUE(SETDIALUXPATH(stub("dialux"), false));
    ASSERT_TRUE(SETDIALUXPATH(stub("relux"), true));
    auto d = open(0);
    setFile(*d, path("fehlt.STF"));
    d->PBLAUNCH();
    EXPECT_EQ(text(*d, "ERRMSG"), "Datei " + path("fehlt.STF") + " nicht gefunden.");
    EXPECT_FALSE(xfs::exists(path("dialux.args")));

    writeText(path("raum.STF"),
              "[Version]\r\nProgvers=1.0\r\n[Room1]\r\nName=R\r\nNrLums=1\r\nLum1=L1\r\n"
              "Lum1.Pos=1 1 2\r\nLum1.Rot=180.0 0.0 135.0\r\n[L1]\r\nManufacturer=M\r\n"
              "OrderNr=O\r\nName=N\r\nLoad=1\r\nBox=0.1 0.1 0.1\r\nShape=0\r\n");
    setFile(*d, path("raum.STF"));
    d->PBLAUNCH();
    EXPECT_EQ(waitArgs("dialux"), stub("dialux") + "\n" + path("raum.STF") + "\n");
    EXPECT_NE(readText(path("raum.STF")).find("Lum1.Rot=0.0 0.0 135"), std::string::npos) << readText(path("raum.STF"));

    // RELUX: the file is handed over untouched.
    writeText(path("raum.ASC"), "Geo;\r\n");
    auto relux = open(1);
    setFile(*relux, path("raum.ASC"));
    relux->PBLAUNCH();
    EXPECT_EQ(waitArgs("relux"), stub("relux") + "\n" + path("raum.ASC") + "\n");
    EXPECT_EQ(readText(path("raum.ASC")), "Geo;\r\n");
}

// Import and launch on a failing disk (a full disk from the Nth call on, or
// one I/O error there): the rotation rewrite leaves the file wholly as it was,
// the box names it and why, and the import goes no further, nor DIALux starts.
TEST_F(DialuxDialogTest, ARotationRewriteThatFailsIsSaid) {
    ASSERT_TRUE(SETDIALUXPATH(stub("dialux"), false));
    const xfs::path folder = path("stf");
    xfs::create_directories(folder);
    const std::string file = (folder / "raum.STF").string();
    writeText(file,
              "[Version]\r\nProgvers=1.0\r\n[Room1]\r\nName=R\r\nNrLums=2\r\nLum1=L1\r\n"
              "Lum1.Pos=1 1 2\r\nLum1.Rot=180.0 0.0 135.0\r\nLum2=L1\r\nLum2.Pos=2 1 2\r\nLum2.Rot=0 0 45\r\n"
              "[L1]\r\nManufacturer=M\r\nOrderNr=O\r\nName=N\r\nLoad=1\r\nBox=0.1 0.1 0.1\r\nShape=0\r\n");
    gt::onDialog("DIALUXMATCHSYMDIALOG", [](gui::Dialog& m) { dynamic_cast<DIALUXMATCHSYMDIALOG&>(m).ENDDIALOG(2); });
    gt::setFailureHandler([](const std::string&) {});
    // The dialog stays open: the matching ends without a choice.
    auto importing = open(0);
    setFile(*importing, file);
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(folder.string(), error, onwards, [&] {
            auto* d = importing.get();
            const std::size_t shown = gt::shownBoxes().size();
            d->PBIMPORT();
            const bool ok = gt::shownBoxes().size() == shown && text(*d, "ERRMSG").empty();
            return testsupport::RunAnswer{ok, testsupport::boxesSince(shown)};
        });
        testsupport::printFaultLoop("DIALux import's rotation rewrite", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
    gt::removeDialogHandler("DIALUXMATCHSYMDIALOG");

    // Launching on a full disk: the box, and DIALux is not started.
    const std::string before = readText(file);
    auto d = open(0);
    setFile(*d, file);
    const std::size_t shown = gt::shownBoxes().size();
    fs::failCalls(ENOSPC, 1, -1);
    d->PBLAUNCH();
    fs::clearFault();
    ASSERT_EQ(gt::shownBoxes().size(), shown + 1);
    EXPECT_NE(gt::shownBoxes()[shown].text.find(file), std::string::npos) << gt::shownBoxes()[shown].text;
    EXPECT_NE(gt::shownBoxes()[shown].text.find(app::writeFailureReason(ENOSPC)), std::string::npos);
    EXPECT_EQ(readText(file), before);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(xfs::exists(path("dialux.args")));
}

// The configuration button stores the program path of its mode and the
// buttons that need it follow at once.
TEST_F(DialuxDialogTest, ConfigurationStoresThePathOfTheMode) {
    for (const int mode : {0, 1}) {
        auto d = open(mode);
        EXPECT_FALSE(enabled(*d, "PBEXPORT")) << mode;
        EXPECT_TRUE(d->control("FTPROGRAM")->isVisible()) << mode;
        const std::string program = "/opt/prog" + std::to_string(mode);
        gt::onDialog("DLXCFGDIALOG", [&](gui::Dialog& g) {
            g.get<gui::Edit>("SLEPATH").setText(program);
            g.press("PUSHBUTTON1");
        });
        d->PBDLXCFG();
        EXPECT_EQ(GETDIALUXPATH(mode == 1), program) << mode;
        EXPECT_EQ(GETDIALUXPATH(mode != 1), "") << "the other program's path stays";
        for (const char* b : {"PBEXPORT", "PBIMPORT", "PBBROWSE", "PBLAUNCH"}) EXPECT_TRUE(enabled(*d, b)) << mode << b;
        EXPECT_FALSE(d->control("FTPROGRAM")->isVisible()) << mode;
        SETDIALUXPATH("", mode == 1);
    }
}

// "Symbole zuordnen" is hidden by the layout; pressed, it opens the old
// assignment table's dialog on the stored entries, and Cancel keeps the table.
TEST_F(DialuxDialogTest, HiddenAssignmentButtonOpensTheOldAssignments) {
    // The old table lies in the installation's master data.
    writeText(app::OYSETUP::startupFile(), "[" + setup_->directorySection() + "]\r\nDATA=" + path("data") +
                                               "\r\nHOMEPREFS=" + path("user") + "\r\n");
    setup_->SETUP();
    const std::string master = setup_->CSOFT2();
    xfs::create_directories(master);
    ASSERT_TRUE(data::CHECK_DLXMATCH(master));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(master + "/DLXMATCH.DBF", dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("ORDERNR", "A-1"));
        EXPECT_TRUE(t.putString("MANUFACT", "Alpha"));
        EXPECT_TRUE(t.putString("CADSYM", "ISPOT"));
        ASSERT_TRUE(t.commit());
    }
    const std::string before = readText(master + "/DLXMATCH.DBF");
    auto d = open(0);
    EXPECT_FALSE(d->control("PBSTAMM")->isVisible());
    std::size_t entries = 0;
    gt::onDialog("DIALUXMATCHDIALOG", [&](gui::Dialog& g) {
        entries = dynamic_cast<DIALUXMATCHDIALOG&>(g).AMATCH.size();
        g.press("PUSHBUTTON2");
    });
    d->PBSTAMM();
    EXPECT_EQ(gt::shownDialogs(), std::vector<std::string>{"DIALUXMATCHDIALOG"});
    EXPECT_EQ(entries, 1u);
    EXPECT_EQ(readText(master + "/DLXMATCH.DBF"), before);
}

TEST_F(DialuxDialogTest, CloseAnswersCancelAndLeavesTheCancelFile) {
    auto d = open(0);
    d->PBCANCEL();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_EQ(readText(inProject("DIALUX.CAD")), "ERROR\r\nCANCELED BY USER\r\n");
}

// The cancel note on a full disk and at an I/O error: the note before stays
// whole, the box names the file and why, and the dialog still closes.
TEST_F(DialuxDialogTest, ACancelNoteThatCannotBeWrittenIsSaid) {
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        writeText(inProject("DIALUX.CAD"), "the note before\r\n");
        auto d = open(0);
        const std::size_t shown = gt::shownBoxes().size();
        // The answer to the CAD side fails on the full disk too, with its own box.
        gt::setFailureHandler([](const std::string&) {});
        fs::failCalls(error, 1, onwards ? -1 : 1);
        d->PBCANCEL();
        fs::clearFault();
        EXPECT_EQ(d->statusToSend(), "CANCEL");
        EXPECT_EQ(readText(inProject("DIALUX.CAD")), "the note before\r\n");
        ASSERT_GT(gt::shownBoxes().size(), shown);
        EXPECT_EQ(gt::shownBoxes()[shown].text,
                  "Kann Datei " + inProject("DIALUX.CAD") + " nicht erzeugen.\r\n" + app::writeFailureReason(error));
    }
}

// A note the link layer refuses to write (a link to a file outside the
// project) gives the box without a reason: none left from an earlier write.
TEST_F(DialuxDialogTest, ARefusedCancelNoteTellsNoReasonOfAnEarlierWrite) {
    const std::string outside = dir_.string() + "/outside.txt";
    writeText(outside, "kept\r\n");
    std::filesystem::remove(inProject("DIALUX.CAD"));
    std::filesystem::create_symlink(outside, inProject("DIALUX.CAD"));
    auto d = open(0);
    const std::size_t shown = gt::shownBoxes().size();
    gt::setFailureHandler([](const std::string&) {});
    fs::noteWriteFailure(dir_.string() + "/OTHER.DBF", EIO);
    d->PBCANCEL();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_EQ(readText(outside), "kept\r\n");
    ASSERT_GT(gt::shownBoxes().size(), shown);
    EXPECT_EQ(gt::shownBoxes()[shown].text, "Kann Datei " + inProject("DIALUX.CAD") + " nicht erzeugen.");
}

}  // namespace exchange_test
