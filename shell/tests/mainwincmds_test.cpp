// The main-window commands: the base bill-of-quantities check and its
// messages, the browser's objects, the base revision choice, web links and
// the notice for dialogs of subsystems not yet in the program.
#include "shell/mainwincmds.h"

#include "app/tests/lang_testenv.h"
#include "cables/tests/enginefixture.h"
#include "cadlink/dispatchtable.h"
#include "classification/osystemlater.h"
#include "classification/ozmaske.h"
#include "common/tenderlink.h"
#include "data/tablechecks.h"
#include "data/weblinks.h"
#include "objects/oxidocmanager.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "tender/lvlink.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/model/lvtitel.h"
#include "testsupport/testsupport.h"

using namespace tamo::app;
using namespace tamo::shell;
using namespace lang_test;
using tamo::Value;
using tamo::tender::BrowserObjects;
using tamo::tender::browserObjects;
using tamo::tender::CHECKBASELV;
using tamo::tender::LVLINKGETBASELV;
namespace gt = tamo::gui::test;
namespace common = tamo::common;

namespace {

const char* kNotice = "Dieser Arbeitsschritt ist noch nicht freigeschaltet.";

class MainWindowCommands : public LangEnv {
protected:
    void SetUp() override {
        LangEnv::SetUp();
        project = root / "projects" / "P1";
        stdfs::create_directories(project);
        setCurrentProjectDirectory(project.string());
        common::setCurrentRevisionNumber(0);
    }
    void TearDown() override {
        for (const char* c : {"KXLVPICKDIALOG", "KXMANDIALOG", "KXGAEBINDIALOG", "EXCELIMPORTDIALOG", "OSYSTEMDIALOG",
                              "KMSETTINGSDIALOG", "KXFILTERDIALOG", "DWGXMANDIALOG"})
            unregisterLaterDialog(c);
        browserObjects() = {};
        common::setCurrentRevisionNumber(0);
        tamo::data::setWebOpener({});
        LangEnv::TearDown();
    }
    void baseLv(const std::string& value) {
        writeAll(project / "MVLT.INI", "[LVLINK]\r\nBASE_LV=" + value + "\r\n");
        tamo::profile::clearCache();
    }
    void positions(int revision, int records) {
        const std::string file = (project / (std::to_string(revision) + "__KXLVPOS.DBF")).string();
        ASSERT_TRUE(tamo::tender::CHECKKXLVPOS(file));
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(file, tamo::dbf::Share::Exclusive));
        for (int i = 0; i < records; ++i) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.commit());
        }
    }
    std::string lastBox() const { return gt::shownBoxes().empty() ? std::string() : gt::shownBoxes().back().text; }
    stdfs::path project;
};

}  // namespace

TEST_F(MainWindowCommands, CheckBaseLvMessages) {
    struct Case {
        const char* baseLv;
        int records;  // -1: no position table
        bool skip;
        const char* message;  // "" = passes
    } cases[] = {
        {nullptr, -1, false, "Kein Basis-LV definiert."},
        {"0", -1, false, "Kein Basis-LV definiert."},
        {"-3", -1, true, "Kein Basis-LV definiert."},
        {"5", -1, true, "Kann Basis-LV nicht finden."},
        {"5", 0, false, "Basis-LV enthält keine Positionen."},
        {"5", 0, true, ""},
        {"5", 2, false, ""},
    };
    for (const auto& c : cases) {
        gt::reset();
        gt::setActive(true);
        std::error_code ec;
        stdfs::remove(project / "5__KXLVPOS.DBF", ec);
        if (c.baseLv)
            baseLv(c.baseLv);
        else
            stdfs::remove(project / "MVLT.INI", ec), tamo::profile::clearCache();
        if (c.records >= 0) positions(5, c.records);
        common::setCurrentRevisionNumber(0);
        if (*c.message) gt::queueAnswer(tamo::gui::IDOK);
        const bool ok = CHECKBASELV(c.skip);
        EXPECT_EQ(ok, std::string(c.message).empty()) << (c.baseLv ? c.baseLv : "-") << " " << c.records;
        if (ok) {
            EXPECT_TRUE(gt::shownBoxes().empty());
            EXPECT_EQ(common::currentRevisionNumber(), 5);
        } else {
            ASSERT_EQ(gt::shownBoxes().size(), 1u);
            EXPECT_EQ(gt::shownBoxes()[0].text, c.message);
            EXPECT_EQ(gt::shownBoxes()[0].flags & 0xF0u, tamo::gui::MB_ICONINFORMATION);
            EXPECT_EQ(common::currentRevisionNumber(), 0);
        }
    }
}

// Before a project is chosen the bill-of-quantities commands say that no
// project is open, whatever base the folder last had.
TEST_F(MainWindowCommands, WithoutAProjectTheBaseCommandsSaySo) {
    baseLv("5");
    positions(5, 2);
    setCurrentProjectDirectory("");
    for (const char* cmd : {"OXLVEVENT", "LVBROWSEREVENT", "LVEXCELIMPORTEVENT", "LVGAEBINEVENT", "RVNAVEVENT"}) {
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(tamo::gui::IDOK);
        EXPECT_FALSE(runMainWindowCommand(cmd)) << cmd;
        ASSERT_EQ(gt::shownBoxes().size(), 1u) << cmd;
        EXPECT_EQ(gt::shownBoxes()[0].text, "Es ist kein Projekt geöffnet.") << cmd;
    }
    setCurrentProjectDirectory(project.string());
}

TEST_F(MainWindowCommands, EmptyBaseLvOpensImportsButNotTheBrowser) {
    baseLv("5");
    positions(5, 0);
    // The imports skip the position check and reach their dialog (not yet in the program).
    common::setCurrentRevisionGroupType(0);
    for (const char* cmd : {"LVGAEBINEVENT", "LVIMPORTEVENT", "LVEXCELIMPORTEVENT", "OXLVEVENT"}) {
        gt::queueAnswer(tamo::gui::IDOK);
        runMainWindowCommand(cmd);
        EXPECT_EQ(lastBox(), kNotice) << cmd;
    }
    // The editor reports on group 1.
    EXPECT_EQ(common::currentRevisionGroupType(), 1);
    common::setCurrentRevisionGroupType(0);
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(runMainWindowCommand("LVBROWSEREVENT"));
    EXPECT_EQ(lastBox(), "Basis-LV enthält keine Positionen.");
    EXPECT_EQ(browserObjects().OTITEL, nullptr);
}

TEST_F(MainWindowCommands, BrowserHandsItsObjectsAndDropsThePositionTable) {
    baseLv("3");
    positions(3, 2);
    // The project's settings with a mask, read from its settings table.
    const std::string settings = (project / "KXSET.DBF").string();
    tamo::tender::CHECK_KXSET(settings);
    tamo::tender::KXPROJEKTANGABEN stored(settings);
    stored._XCOZMASKE = "1122PPPPI";
    ASSERT_TRUE(stored.SAVE2DB(settings));
    ASSERT_TRUE(tamo::tender::CHECKKXLVTITEL((project / "3__KXLVTITEL.DBF").string()));
    {
        // The second position is a sub-position, which the settings leave out of lists.
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((project / "3__KXLVPOS.DBF").string(), tamo::dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTo(2) && t.putString("UPOS", "001") && t.commit());
    }
    bool pickerSawObjects = false;
    std::string browserMask;
    std::vector<bool> skipped;
    registerLaterDialog("KXLVPICKDIALOG", [&](WindowHandle, const std::vector<Value>&) {
        const BrowserObjects& b = browserObjects();
        pickerSawObjects = b.OPA && b.OOZMASKE && b.OTITEL && b.OLV;
        if (b.OPA) browserMask = b.OPA->_XCOZMASKE;
        // The picker lists the positions as output does: without the sub-positions.
        if (b.OLV && b.OLV->ODB())
            for (std::uint32_t r : {1u, 2u}) skipped.push_back(b.OLV->ODB()->goTo(r) && b.OLV->SKIPUBUPOS());
        return DialogOutcome{0, {}};
    });
    EXPECT_TRUE(runMainWindowCommand("LVBROWSEREVENT"));
    EXPECT_TRUE(pickerSawObjects);
    EXPECT_EQ(skipped, (std::vector<bool>{false, true}));
    EXPECT_EQ(browserObjects().OLV, nullptr);
    const std::string dir = project.string() + "/";
    EXPECT_EQ(browserMask, "1122PPPPI");
    ASSERT_NE(browserObjects().OTITEL, nullptr);
    EXPECT_EQ(browserObjects().OTITEL->tableFile(), dir + "3__KXLVTITEL.DBF");
    // The real position table was opened: its index was built.
    EXPECT_TRUE(stdfs::exists(project / "3__KXLVPOS.NTX"));
    // A position table that cannot be opened opens no picker.
    pickerSawObjects = false;
    stdfs::remove(project / "3__KXLVPOS.NTX");
    stdfs::create_directory(project / "3__KXLVPOS.NTX");  // an index that cannot be written
    EXPECT_FALSE(runMainWindowCommand("LVBROWSEREVENT"));
    EXPECT_FALSE(pickerSawObjects);
    EXPECT_EQ(browserObjects().OLV, nullptr);
}

TEST_F(MainWindowCommands, BaseRevisionChoice) {
    baseLv("2");
    std::vector<Value> seen;
    std::int16_t status = 2;
    registerLaterDialog("KXMANDIALOG", [&](WindowHandle, const std::vector<Value>& args) {
        seen = args;
        return DialogOutcome{status, {{"_XSIBASELV", Value(7)}, {"_XCBASELVDESCR", Value("Angebot")}}};
    });
    EXPECT_TRUE(runMainWindowCommand("LVBASELVEVENT"));
    ASSERT_EQ(seen.size(), 3u);
    // for the CAD side, choosing the base revision
    EXPECT_TRUE(seen[0].isLogical() && seen[0].logical());
    EXPECT_TRUE(seen[1].isLogical() && seen[1].logical());
    EXPECT_EQ(seen[2].numberOr(), 2);
    EXPECT_EQ(LVLINKGETBASELV(), 2);  // cancelled: unchanged

    status = 0;
    EXPECT_TRUE(runMainWindowCommand("LVBASELVEVENT"));
    tamo::profile::clearCache();
    EXPECT_EQ(LVLINKGETBASELV(), 7);
    EXPECT_EQ(tamo::profile::getString(project / "MVLT.INI", "LVLINK", "BASE_LV_DESCR", ""), "Angebot");
    EXPECT_EQ(common::currentRevisionNumber(), 7);
}

// The GAEB import on an empty base revision: opened without owner, with the
// called-by-CAD flag, after the base revision became the current one.
TEST_F(MainWindowCommands, GaebImportOpensWithoutOwnerCalledByCad) {
    baseLv("5");
    positions(5, 0);
    std::vector<WindowHandle> owners;
    std::vector<std::vector<Value>> seen;
    int revisionSeen = -1;
    registerLaterDialog("KXGAEBINDIALOG", [&](WindowHandle owner, const std::vector<Value>& args) {
        owners.push_back(owner);
        seen.push_back(args);
        revisionSeen = common::currentRevisionNumber();
        return DialogOutcome{0, {}};
    });
    EXPECT_TRUE(runMainWindowCommand("LVGAEBINEVENT"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(owners[0], WindowHandle(0));
    ASSERT_EQ(seen[0].size(), 1u);
    EXPECT_TRUE(seen[0][0].isLogical() && seen[0][0].logical());
    EXPECT_EQ(revisionSeen, 5);
    EXPECT_TRUE(gt::shownBoxes().empty());
    // Without a base revision nothing opens.
    baseLv("");
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(runMainWindowCommand("LVGAEBINEVENT"));
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(MainWindowCommands, WebLinks) {
    std::vector<std::string> opened;
    tamo::data::setWebOpener([&](const std::string&, const std::vector<std::string>& args) {
        opened.insert(opened.end(), args.begin(), args.end());
        return 0;
    });
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_TRUE(runMainWindowCommand("HOMEPAGEEVENT"));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "URL nicht konfiguriert.");
    EXPECT_EQ(gt::shownBoxes()[0].flags & 0xF0u, tamo::gui::MB_ICONSTOP);
    EXPECT_TRUE(opened.empty());

    writeAll(md / "oyWeb.INI", "[URL]\r\nHowMany=1\r\nURL1Tag=SUPPORT\r\nURL1=https://support.example.org\r\n");
    tamo::profile::clearCache();
    EXPECT_TRUE(runMainWindowCommand("SUPPORTEVENT"));
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(opened, std::vector<std::string>{"https://support.example.org"});
}

// The settings and export commands open their dialog with the values that choose its pages.
TEST_F(MainWindowCommands, CommandsOpenTheirDialogWithItsValues) {
    baseLv("5");
    positions(5, 2);
    std::string shown;
    std::vector<Value> seen;
    for (const char* name : {"KMSETTINGSDIALOG", "KXFILTERDIALOG", "DWGXMANDIALOG", "KXGAEBOUTDIALOG"})
        registerLaterDialog(name, [&, name](WindowHandle, const std::vector<Value>& args) {
            shown = name;
            seen = args;
            return DialogOutcome{0, {}};
        });
    const auto flags = [](const std::vector<Value>& v) {
        std::string out;
        for (const Value& x : v) out += x.isLogical() ? (x.logicalOr(false) ? "T" : "F") : std::to_string(x.numberOr());
        return out;
    };
    struct Case {
        const char* command;
        const char* dialog;
        std::string values;
    } cases[] = {{"KABELSTAMMEVENT", "KMSETTINGSDIALOG", "FFT"},
                 {"VAEVENT", "KMSETTINGSDIALOG", "FTT"},
                 {"LVEXPORTEVENT", "KXFILTERDIALOG", std::to_string(4.0)},
                 {"RVINDOUTEVENT", "KXFILTERDIALOG", std::to_string(4.0)},
                 // the exchange-file export of the bill, not of the revision
                 {"LVGAEBOUTEVENT", "KXGAEBOUTDIALOG", "F"},
                 {"RVGAEBOUTEVENT", "KXGAEBOUTDIALOG", "F"},
                 // the drawing manager in its basic mode
                 {"DWGMANEVENT", "DWGXMANDIALOG", "FT"}};
    const auto folder = stdfs::current_path();
    for (const Case& c : cases) {
        shown.clear();
        seen.clear();
        runMainWindowCommand(c.command);
        stdfs::current_path(folder);
        EXPECT_EQ(shown, c.dialog) << c.command;
        EXPECT_EQ(flags(seen), c.values) << c.command;
    }
    // without a project the export stops at the box
    setCurrentProjectDirectory("");
    shown.clear();
    gt::reset();
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(runMainWindowCommand("RVINDOUTEVENT"));
    EXPECT_EQ(shown, "");
    EXPECT_EQ(lastBox(), "Es ist kein Projekt geöffnet.");
    setCurrentProjectDirectory(project.string());
}

// The clash report is chosen among the text files of a clash run; a
// cancelled choice opens no list.
TEST_F(MainWindowCommands, ClashReportIsChosenAmongClashResultFiles) {
    bool listed = false;
    registerLaterDialog("OXCLASHDIALOG", [&](WindowHandle, const std::vector<Value>&) {
        listed = true;
        return DialogOutcome{0, {}};
    });
    gt::queueFileAnswer({});
    EXPECT_TRUE(runMainWindowCommand("CLASHEVENT"));
    EXPECT_FALSE(listed);
    ASSERT_FALSE(gt::fileRequests().empty());
    const auto& asked = gt::fileRequests().back();
    EXPECT_EQ(asked.kind, "open");
    EXPECT_EQ(asked.filters,
              (std::vector<std::pair<std::string, std::string>>{{"NavisWorks Clash Result File", "*.TXT"}}));
}

TEST_F(MainWindowCommands, LaterDialogsShowTheNoticeUntilRegistered) {
    EXPECT_TRUE(hasMainWindowCommand("SYMMANEVENT"));
    gt::queueAnswer(tamo::gui::IDOK);
    runMainWindowCommand("SYMMANEVENT");
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, kNotice);
    EXPECT_FALSE(runMainWindowCommand("NOSUCHEVENT"));
    // A command put in place by its subsystem runs instead.
    bool ran = false;
    setMainWindowCommand("SYMMANEVENT", [&] { return ran = true; });
    EXPECT_TRUE(runMainWindowCommand("SYMMANEVENT"));
    EXPECT_TRUE(ran);
    setMainWindowCommand("SYMMANEVENT", {});
}

TEST_F(MainWindowCommands, ServesTheCadSideRoutines) {
    registerMainWindowCadRoutines();
    for (const char* r : {"LVGAEBINEVENT", "LVBROWSEREVENT", "LVBASELVEVENT"}) {
        EXPECT_TRUE(tamo::cadlink::routineRegistered(r)) << r;
        tamo::cadlink::unregisterRoutine(r);
    }
}

// Revision 1 is a base like any other: the Excel import opens on it.
TEST_F(MainWindowCommands, FirstRevisionAsBaseOpensTheEditorAndTheExcelImport) {
    baseLv("1");
    positions(1, 2);
    const struct {
        const char* command;
        const char* dialog;
    } cases[] = {{"OXLVEVENT", "LVDIALOG"}, {"LVEXCELIMPORTEVENT", "EXCELIMPORTDIALOG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        int opened = 0;
        registerLaterDialog(c.dialog, [&](WindowHandle, const std::vector<Value>&) {
            ++opened;
            return DialogOutcome{0, {}};
        });
        EXPECT_TRUE(runMainWindowCommand(c.command));
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(gt::shownBoxes().empty());
        unregisterLaterDialog(c.dialog);
    }
}

// A stored base beyond the 16-bit revision numbers reads there as revision 1,
// which exists; the editor and the Excel import still open on no revision
// and answer so.
TEST_F(MainWindowCommands, BaseOutsideTheRevisionNumbersOpensNoEditorNorImport) {
    baseLv("-65535");
    positions(1, 2);
    const struct {
        const char* command;
        const char* dialog;
    } cases[] = {{"OXLVEVENT", "LVDIALOG"}, {"LVEXCELIMPORTEVENT", "EXCELIMPORTDIALOG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        int opened = 0;
        registerLaterDialog(c.dialog, [&](WindowHandle, const std::vector<Value>&) {
            ++opened;
            return DialogOutcome{0, {}};
        });
        EXPECT_FALSE(runMainWindowCommand(c.command));
        EXPECT_EQ(opened, 0);
        unregisterLaterDialog(c.dialog);
    }
}

// An installation without the help file says so, and the command did not open it.
TEST_F(MainWindowCommands, HelpWithoutItsFileSaysSo) {
    gt::queueAnswer(tamo::gui::IDOK);
    EXPECT_FALSE(runMainWindowCommand("TAMOCADHELPEVENT"));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text.rfind("Für tamoCAD ist keine Hilfe installiert.", 0), 0u)
        << gt::shownBoxes()[0].text;
}

// The building manager offers export, import and the building file type in
// the explorer; the plain building tree does not.
TEST_F(MainWindowCommands, BuildingManagerExplorerOffersExportAndImport) {
    writeAll(md / "OXI.INI",
             "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Gebaeude\r\n");
    tamo::profile::clearCache();
    ASSERT_TRUE(tamo::data::CHECKKXOBS((project / "OXOBS.DBF").string()));
    tamo::objects::OXIDOCMANAGER docs;
    tamo::objects::installDocManager(&docs);
    std::shared_ptr<tamo::classification::OSYSTEMREQUEST> seen;
    registerLaterDialog("OSYSTEMDIALOG", [&](WindowHandle, const std::vector<Value>& args) {
        seen = args.at(0).objectAs<tamo::classification::OSYSTEMREQUEST>();
        return DialogOutcome{0, {}};
    });
    const struct {
        const char* command;
        bool manager;
    } cases[] = {{"OB3EVENT", true}, {"ADREVENT", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        seen.reset();
        EXPECT_TRUE(runMainWindowCommand(c.command));
        ASSERT_NE(seen, nullptr);
        EXPECT_NE(seen->TREE(), nullptr);
        EXPECT_EQ(seen->exportImport, c.manager);
        EXPECT_EQ(seen->buildingType, c.manager);
        EXPECT_EQ(static_cast<bool>(seen->prepare), c.manager);
    }
    tamo::objects::installDocManager(nullptr);
}

// The explorer shows the whole building the program has loaded already,
// not a tree loaded again for the open drawing's part of it.
TEST_F(MainWindowCommands, BuildingExplorerShowsTheWholeTreeAlreadyLoaded) {
    writeAll(md / "OXI.INI",
             "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=2\r\nOZMask=1122\r\nDescr=Gebaeude\r\n");
    tamo::profile::clearCache();
    ASSERT_TRUE(tamo::data::CHECKKXOBS((project / "OXOBS.DBF").string()));
    tamo::objects::OXIDOCMANAGER docs;
    tamo::objects::installDocManager(&docs);
    std::shared_ptr<tamo::classification::OSYSTEMREQUEST> seen;
    registerLaterDialog("OSYSTEMDIALOG", [&](WindowHandle, const std::vector<Value>& args) {
        seen = args.at(0).objectAs<tamo::classification::OSYSTEMREQUEST>();
        return DialogOutcome{0, {}};
    });
    tamo::classification::OYOBS* const whole = docs.GETESOBS(true);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(runMainWindowCommand("ADREVENT"));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->TREE(), whole);
    tamo::objects::installDocManager(nullptr);
}

namespace {

// The cabling structure in the explorer: the cable engine it made lets go
// of its table and of the cables it loaded once the explorer closes, also
// when those cables hold the engine.
class CableStructureCommand : public cables_test::EngineTest {
protected:
    void TearDown() override {
        unregisterLaterDialog("OSYSTEMDIALOG");
        EngineTest::TearDown();
    }
};

TEST_F(CableStructureCommand, TheEngineGoesWithTheExplorer) {
    // The cabling system of the project's master data.
    for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"})
        stdfs::copy_file(dir_ / "CABLING.INI", stdfs::path(setup_->CSOFT2()) / name);
    ASSERT_TRUE(tamo::data::CHECKKXOBS(path("CMSTRUCT.DBF")));
    ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(dir_.string()));
    {
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(path("PLAN_LIS.DBF"), tamo::dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        ASSERT_TRUE(t.putString("ART", "IN") && t.putNumber("NR", 1) && t.commit());
    }
    rows({{"IN-0001", "005", "0101", "0001"}, {"IN-0001", "005", "0101", "0002"}});
    std::weak_ptr<tamo::cables::OXCM> held;
    std::size_t loaded = 0;
    registerLaterDialog("OSYSTEMDIALOG", [&](WindowHandle, const std::vector<Value>& args) {
        const auto request = args.at(0).objectAs<tamo::classification::OSYSTEMREQUEST>();
        if (request && request->owned && !request->owned->_XACLIENTS.empty()) {
            const auto engine = std::dynamic_pointer_cast<tamo::cables::OXCM>(request->owned->_XACLIENTS.front());
            // The explorer's notices load a line's cables, which hold the engine.
            if (engine) {
                engine->_XCDWG = "IN-0001";
                loaded = engine->CABLE2ARRAY("005", "0101", false).size();
            }
            held = engine;
        }
        return DialogOutcome{0, {}};
    });
    EXPECT_TRUE(runMainWindowCommand("CMEVENT"));
    EXPECT_EQ(loaded, 2u);
    EXPECT_TRUE(held.expired()) << "the cable engine outlived the explorer";
    tamo::dbf::Table alone;
    EXPECT_TRUE(alone.open(path("CMDATA.DBF"), tamo::dbf::Share::Exclusive)) << "the cable table was left open";
}

// The distribution and result managers work on the open project: a drawing
// of another project still held by the document manager is closed before
// their window opens.
class ProjectCheckCommands : public docman_test::DocManTest {};

TEST_F(ProjectCheckCommands, ManagersCloseADrawingOfAnotherProjectFirst) {
    docman_test::sfs::create_directories(dir_ / "PROJ10");
    for (const auto& [command, dialog] : std::vector<std::pair<std::string, std::string>>{
             {"UVMANEVENT1P", "UVMANDIALOG"}, {"UVMANEVENT3P", "UVMANDIALOG"}, {"OXMEVENT", "OXMDIALOG"}}) {
        ASSERT_TRUE(dm_.OPENDOC((dir_ / "PROJ10" / "EG01").string()));
        bool shown = false, stillOpen = true;
        registerLaterDialog(dialog, [&](WindowHandle, const std::vector<Value>&) {
            shown = true;
            stillOpen = dm_._XODOC != nullptr;
            return DialogOutcome{0, {}};
        });
        runMainWindowCommand(command);
        unregisterLaterDialog(dialog);
        EXPECT_TRUE(shown) << command;
        EXPECT_FALSE(stillOpen) << command << ": the other project's drawing was still open";
        // a drawing of the open project stays
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
        registerLaterDialog(dialog, [&](WindowHandle, const std::vector<Value>&) {
            stillOpen = dm_._XODOC != nullptr;
            return DialogOutcome{0, {}};
        });
        runMainWindowCommand(command);
        unregisterLaterDialog(dialog);
        EXPECT_TRUE(stillOpen) << command;
    }
}

}  // namespace
