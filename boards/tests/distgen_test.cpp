// The board generation dialog and the result manager's steps that open it,
// with the project-wide generation semaphore.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDialog>

#include "app/ui/laterdialog.h"

#include "app/values/oyinifile.h"
#include "board_fixture.h"
#include "boards/distgen.h"
#include "cables/oxcmcable.h"
#include "common/strings.h"
#include "data/stationid.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "results/oxmdistgen.h"
#include "testsupport/forklimit.h"

namespace {

using namespace tamo::boards;
namespace gui = tamo::gui;
namespace classification = tamo::classification;

// Drives the generation dialog and its opener against a small power cabling structure and a fake
// owner that supplies the evaluated circuits. The dialog asks the owner for records through VGEN,
// puts a question to the user and, on Yes, writes a new board or updates the chosen one.
// UVMANGENOPEN wraps this in the project-wide semaphore, kept in OXLOCK.INI, and in the owner's
// lock transaction. Message boxes and dialogs are answered by the test driver, so an answer or a
// callback must be registered before the call that needs it.
const char* kCmIni =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nDescr=Starkstrom\r\nLevels=3\r\nOZMask=1112233\r\n"
    "LEVEL1Descr=Verteiler\r\nLEVEL2Descr=Sammelschiene\r\nLEVEL3Descr=Stromkreis\r\n";

std::string distGenPngDir() {
    const std::filesystem::path p = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(p);
    return p.string();
}

// Plays the result manager for the dialog: the public fields choose what an evaluation yields and
// whether the lock is granted, and the counters and lists keep what the dialog and its opener
// called.
class FakeGenOwner : public UVGENOWNER {
public:
    QWidget* ownerWindow() override { return nullptr; }
    bool VGEN(const std::shared_ptr<classification::OYOBS>&, tamo::cables::OXVGRECS& records,
              const std::vector<classification::OYOBPTR>& chosen, std::vector<classification::OYOBPTR>&,
              bool deleteEmpty) override {
        // Noted before the early return, so the flag of a failing evaluation is on record as well.
        deleteFlags.push_back(deleteEmpty);
        if (!answer) return false;
        // Circuits are numbered from 1 and share one consumer. None is assigned to a busbar, so a
        // generated board holds just these circuits and no feed row.
        for (int c = 1; c <= circuits; ++c) {
            auto r = std::make_shared<tamo::cables::OXVGREC>(types, chosen.front(), nullptr, consumer.art, consumer.dim,
                                                             c, "");
            tamo::cables::OXCMCABLE cable;
            cable._XCKABELART = consumer.art;
            cable._XCKABELDIM = consumer.dim;
            r->ADDACABLE(1, cable);
            r->_XFWATT = consumer.watt;
            // An empty room or type 0 leaves the record without that entry, which is how the tests
            // with the default consumer run.
            if (!consumer.room.empty()) r->ADDOB3(consumer.room);
            if (consumer.type > 0) r->SETTYPE(consumer.type);
            records.ADDREC(r);
        }
        return true;
    }
    void ERRMSG(const std::string& t) override { status.push_back(t); }
    // Clearing is logged as an empty text, so the list shows the order of messages and clearings.
    void CLEARERRMSG() override { status.push_back(""); }
    void DISPLAYERRORS() override { ++errorsShown; }
    bool LOCKTRANSACTION() override { return lockOk; }
    void UNLOCKTRANSACTION() override { ++unlocked; }
    // What every circuit of the evaluation carries.
    struct Consumer {
        std::string art = "NYM", dim = "3x1,5", room;
        double watt = 0;
        int type = 0;
    } consumer;
    std::shared_ptr<tamo::cables::ConsumerClassTable> types = std::make_shared<tamo::cables::ConsumerClassTable>();
    bool answer = true, lockOk = true;
    int circuits = 1, errorsShown = 0, unlocked = 0;
    std::vector<bool> deleteFlags;
    std::vector<std::string> status;
};

class DistGen : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        gui::test::reset();
        gui::test::setActive(true);
        for (const char* n : {"OXCM.INI", "OXCM.INI.R4.3"}) lang_test::writeAll(md / n, kCmIni);
        makeStructure({{"001", "UV 1 (1)", "UV1"}, {"002", "UV 1 (2)", "UV1"}, {"003", "UV 7 (1)", "UV7"}});
        classification::OYOSYSTEMS systems((md / "OXCM.INI").string());
        cmSystem = systems.GETOSYSTEMBYOZ("001");
        const std::string file = proj + "/CMSTRUCT.DBF";
        ASSERT_TRUE(tamo::data::CHECKKXOBS(file));
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open(file, tamo::dbf::Share::Exclusive));
        // By the mask 1112233 a board takes three digits and a busbar two more, so "00101" is a
        // busbar below board "001". The system number 001 is put in front when the row is stored.
        for (const auto& [oz, d] :
             std::vector<std::pair<std::string, std::string>>{{"001", "UV 1"}, {"00101", "SS"}, {"002", "UV 7"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", "001" + oz));
            EXPECT_TRUE(t.putString("DESCR", d));
            EXPECT_TRUE(t.commit());
        }
        // The table is open exclusively, so it has to be closed before OYOBS opens the same file.
        t.close();
        cm = std::make_shared<classification::OYOBS>(file, cmSystem);
        // The semaphore names its holder by this station number, so WS1 is what the tests expect
        // while the opener runs in this process.
        tamo::app::OYINIFILE(tamo::data::mainSettingsFile()).SETSTRINGVALUE("Login", "STATIONID", "WS1");
    }
    void TearDown() override {
        gui::test::reset();
        BoardEnv::TearDown();
    }
    std::string semaphoreValue() {
        return tamo::app::OYINIFILE(proj + "/OXLOCK.INI").GETSTRINGVALUE("Semaphores", "DISTGEN");
    }
    // Switches the semaphore on. Tests that look at its entry call this before the opener.
    void exclusive() { writeOxvIni(std::string(board_test::kOxvIni) + "[GENERATOR]\r\nExclusive=1\r\n"); }
    classification::OYOSYSTEMPTR cmSystem;
    std::shared_ptr<classification::OYOBS> cm;
    FakeGenOwner owner;
};

TEST_F(DistGen, PreviewNamesTheNextFreeBoardAndUpdateSelectsTheLastMatch) {
    UVMANGENDIALOG dlg(owner, false, cm, "1P");
    auto& cmList = dlg.get<gui::ListBox>("LBCM");
    auto& uv = dlg.get<gui::ListBox>("LBUVMAN");
    ASSERT_EQ(cmList.itemCount(), 2);
    EXPECT_EQ(cmList.itemText(1), "  1\tUV 1");
    ASSERT_EQ(uv.itemCount(), 1);
    // In the mode for new boards the list holds a single row, the board to be created. UV 1 (1)
    // and UV 1 (2) exist, so the preview shows number 3.
    EXPECT_EQ(uv.itemText(1), "Neu\tUV 1 (3)");
    EXPECT_FALSE(dlg.get<gui::Button>("CBNEW").isEnabled());
    EXPECT_TRUE(dlg.savePng(distGenPngDir() + "/UVMANGENDIALOG.png"));

    dlg.get<gui::Button>("RBUPDATE").press();
    ASSERT_EQ(uv.itemCount(), 3);
    EXPECT_EQ(uv.currentItemNo(), 2);  // UV 1 (2), the lower of the two
    EXPECT_TRUE(dlg.get<gui::Button>("PBGEN").isEnabled());
    // Each press toggles a box, and together they switch all five off. An update with nothing to
    // write cannot be started, while a new board does not depend on these boxes.
    for (const char* n : {"CBNEW", "CBOB3", "CBLOAD", "CBCABLE", "CBSYM"}) dlg.get<gui::Button>(n).press();
    EXPECT_FALSE(dlg.get<gui::Button>("PBGEN").isEnabled());
    dlg.get<gui::Button>("RBNEW").press();
    EXPECT_TRUE(dlg.get<gui::Button>("PBGEN").isEnabled());
    EXPECT_FALSE(dlg.get<gui::Button>("CBNEW").isEnabled());
}

TEST_F(DistGen, GenerationAsksWithTheCountAndCreatesTheBoard) {
    UVMANGENDIALOG dlg(owner, false, cm, "1P");
    owner.circuits = 2;
    gui::test::queueAnswer(gui::IDYES);
    dlg.PBGEN();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    // The count in the question is that of the records VGEN delivered, here the two circuits set
    // on the owner.
    EXPECT_EQ(gui::test::shownBoxes()[0].text,
              "2 Stromkreise generiert.\r\nStromkreise in Verteiler-Manager übertragen ?");
    EXPECT_NE(gui::test::shownBoxes()[0].caption.find("Anfrage"), std::string::npos);
    EXPECT_EQ(owner.errorsShown, 1);
    EXPECT_EQ(owner.deleteFlags, std::vector<bool>{false});
    ASSERT_TRUE(dlg.distribution()->SEEKLITERAL("UV 1 (3)"));
    // The preview is refreshed after the board is stored, and number 3 is now taken.
    EXPECT_EQ(dlg.get<gui::ListBox>("LBUVMAN").itemText(1), "Neu\tUV 1 (4)");

    // No: nothing is written; an evaluation that fails asks nothing.
    gui::test::queueAnswer(gui::IDNO);
    dlg.get<gui::Button>("CBDEL").press();
    dlg.PBGEN();
    EXPECT_EQ(owner.deleteFlags.back(), true);
    EXPECT_FALSE(dlg.distribution()->SEEKLITERAL("UV 1 (4)"));
    owner.answer = false;
    dlg.PBGEN();
    // Two boxes in total, one for the accepted run and one for the declined run. The failed
    // evaluation ended before the question.
    EXPECT_EQ(gui::test::shownBoxes().size(), 2u);
}

// An update writes into the chosen board exactly what its boxes ask for:
// new circuits, rooms, load, cable and consumer symbol, each on its own.
TEST_F(DistGen, UpdateWritesWhatEachBoxAsksForAndNothingElse) {
    std::string ini = board_test::kOxvIni;
    const std::string sym = "[Symbols]\r\n";
    ini.insert(ini.find(sym) + sym.size(), "ReserveZiel=Reserve\r\nReserveSym=\\Abgang\\RES\r\n");
    writeOxvIni(ini + tamo::fs::readFile(std::string(TAMO_SOURCE_DIR) + "/boards/tests/fixtures/OXV_CLASSES.INI")
                          .value_or("<missing>"));
    fake.symbols["\\Abgang\\LS3"] = {tamo::boards::OXVDATA::KSS1, 3, {1000, 1001, 1002, 1015, 1016}};
    // Class 1 leads to the lamp symbol and class 3 to the motor symbol, so the stored symbol shows
    // which of the two runs wrote it.
    owner.types->_XATYPES = {{1, 10, "Beleuchtung"}, {3, 20, "Motoren"}};
    struct Row {
        int number;
        double kw;
        std::string sym1, attvals;
    };
    // Selects rows whose OBOZ1 begins with the board's number; rfind with position 0 compares at
    // the start only. Boards made by earlier cases stay in the table and are left out this way.
    const auto boardRows = [this](const std::string& boardOz) {
        std::vector<Row> out;
        tamo::dbf::Table t;
        if (!t.open(proj + "/UVDATA1P.DBF", tamo::dbf::Share::Shared)) return out;
        for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip())
            if (!t.deleted() && t.getString("OBOZ1").rfind(boardOz, 0) == 0)
                out.push_back({static_cast<int>(t.getNumber("STRKRNR")), t.getNumber("KW"), t.getString("SYM1", true),
                               t.getMemo("ATTVALS")});
        return out;
    };
    // Each line gives the state after the update, where only the ticked box may show the second
    // run's value. CBLOAD, for example, moves 1.5 to 2.5 kW and keeps Flur, NYM and the lamp, and
    // only CBNEW raises the circuit count to 2.
    const struct {
        const char* box;
        std::size_t circuits;
        double kw;
        const char* room;
        const char* cable;
        const char* symbol;
    } cases[] = {{"CBNEW", 2, 1.5, "Flur", "NYM", "\\V\\LAMP"},
                 {"CBOB3", 1, 1.5, "Küche", "NYM", "\\V\\LAMP"},
                 {"CBLOAD", 1, 2.5, "Flur", "NYM", "\\V\\LAMP"},
                 {"CBCABLE", 1, 1.5, "Flur", "NYY", "\\V\\LAMP"},
                 {"CBSYM", 1, 1.5, "Flur", "NYM", "\\V\\MOT"}};
    UVMANGENDIALOG dlg(owner, false, cm, "1P");
    auto& uv = dlg.get<gui::ListBox>("LBUVMAN");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // A new board of one lighting circuit.
        owner.circuits = 1;
        owner.consumer = {"NYM", "5x1,5", "Flur", 1500, 1};
        dlg.get<gui::Button>("RBNEW").press();
        // The name behind the tab has to be read before PBGEN, because afterwards the row already
        // previews the next board.
        const std::string name = tamo::common::trimSpaces(uv.itemText(1).substr(uv.itemText(1).find('\t') + 1));
        gui::test::queueAnswer(gui::IDYES);
        dlg.PBGEN();
        // The update of that board by a motor circuit and a second one.
        owner.circuits = 2;
        owner.consumer = {"NYY", "5x2,5", "Küche", 2500, 3};
        dlg.get<gui::Button>("RBUPDATE").press();
        int item = 0;
        // The update list is searched by name. The closing parenthesis belongs to the name, so "UV
        // 1 (3)" cannot match a longer number.
        for (int i = 1; i <= uv.itemCount(); ++i)
            if (uv.itemText(i).find(name) != std::string::npos) item = i;
        ASSERT_GT(item, 0) << name;
        uv.setCurrentItemNo(item);
        for (const char* n : {"CBNEW", "CBOB3", "CBLOAD", "CBCABLE", "CBSYM"}) {
            auto& b = dlg.get<gui::Button>(n);
            // Pressing toggles, and the boxes keep their state from the previous case. A box is
            // pressed only if its state differs from the wanted one, which leaves exactly the
            // tested box ticked.
            if (b.isChecked() != (std::string(n) == c.box)) b.press();
        }
        ASSERT_TRUE(dlg.get<gui::Button>("PBGEN").isEnabled());
        gui::test::queueAnswer(gui::IDYES);
        dlg.PBGEN();
        // The value behind a list item is the board's number, the same text with which OBOZ1
        // begins.
        const auto rows = boardRows(uv.itemValue(item));
        ASSERT_EQ(rows.size(), c.circuits);
        const Row& first = rows[0];
        EXPECT_EQ(first.number, 1);
        EXPECT_DOUBLE_EQ(first.kw, c.kw);
        EXPECT_NE(first.attvals.find(c.room), std::string::npos) << first.attvals;
        EXPECT_NE(first.attvals.find(c.cable), std::string::npos) << first.attvals;
        EXPECT_EQ(first.sym1, c.symbol);
    }
}

TEST_F(DistGen, WithoutPowerCablingTheOpenerStops) {
    for (const char* n : {"OXCM.INI", "OXCM.INI.R4.3"}) lang_test::writeAll(md / n, "[OSYSTEMDEF]\r\nHowMany=0\r\n");
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(UVMANGENOPEN(owner, "1P"));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Starkstrom-Verkabelung nicht konfiguriert.");
}

TEST_F(DistGen, TheOpenerShowsTheDialogUnderTheSemaphore) {
    exclusive();
    std::string seen;
    gui::test::onDialog("UVMANGENDIALOG", [&](gui::Dialog& d) {
        // The callback runs while the dialog is open, the only moment at which the entry can be
        // seen filled: the opener clears it before returning. Pressing PBCLOSE lets the dialog
        // end.
        seen = semaphoreValue();
        d.get<gui::Button>("PBCLOSE").press();
    });
    EXPECT_TRUE(UVMANGENOPEN(owner, "1P"));
    EXPECT_EQ(seen, "WS1");
    EXPECT_EQ(semaphoreValue(), "");
    EXPECT_EQ(owner.unlocked, 1);
    EXPECT_EQ(owner.status.front(), "Verteiler-Generierung ...");

    // A refused lock transaction clears the semaphore again.
    owner.lockOk = false;
    EXPECT_FALSE(UVMANGENOPEN(owner, "1P"));
    EXPECT_EQ(semaphoreValue(), "");
}

TEST_F(DistGen, TwoProcessesStartAtOnceAndOneGetsTheMessage) {
    exclusive();
    // Two pipes order the processes: over ready the child reports that it holds the semaphore, and
    // over go the parent lets it end. They are created before the fork so that both sides own the
    // ends.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = tamo::testsupport::forkWithTimeLimit();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DISTGENSEMAPHORE other(proj, "WS2");
        std::string holder;
        const char c = other.TRYACQUIRE(holder) == DISTGENSEMAPHORE::State::Acquired ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        char x;
        (void)!read(go[0], &x, 1);
        // _exit runs no destructors, so the semaphore object never gives its entry back and WS2
        // stays in the file.
        _exit(0);  // gone without letting go, as after a crash
    }
    char c = 0;
    // Blocks until the child has reported, so the opener below meets a semaphore that is already
    // held.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(UVMANGENOPEN(owner, "1P"));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Diese Funktion wird z.Z. ausgeführt von:\r\nWS2");
    // A refused attempt must leave the holder's entry alone.
    EXPECT_EQ(semaphoreValue(), "WS2");

    (void)!write(go[1], "x", 1);
    int status = 0;
    // The next attempts are about a holder that no longer runs, so the child must have ended
    // before they start.
    waitpid(child, &status, 0);

    // The entry stays, but no station runs: declining keeps it, agreeing takes over.
    gui::test::queueAnswer(gui::IDNO);
    EXPECT_FALSE(UVMANGENOPEN(owner, "1P"));
    EXPECT_EQ(semaphoreValue(), "WS2");
    gui::test::queueAnswer(gui::IDYES);
    gui::test::onDialog("UVMANGENDIALOG", [](gui::Dialog& d) { d.get<gui::Button>("PBCLOSE").press(); });
    EXPECT_TRUE(UVMANGENOPEN(owner, "1P"));
    // After the takeover the entry belongs to this process and is cleared when the dialog closes,
    // like one acquired normally.
    EXPECT_EQ(semaphoreValue(), "");
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

}  // namespace

namespace {

TEST_F(DistGen, TheRegisteredOpenerNeedsTheResultManagerWindow) {
    tamo::results::installBoardGeneration();
    const auto out = tamo::app::showLaterDialog("UVMANGENDIALOG", 0, {tamo::Value(std::string("1P"))});
    ASSERT_TRUE(out.has_value());
    // The opener is found, hence a result, but it reports -1 and shows no dialog, as no result
    // manager window exists in this test.
    EXPECT_EQ(out->status, -1);
    EXPECT_TRUE(gui::test::shownDialogs().empty());
    // The registration is not tied to the fixture, so it is taken back here and later tests start
    // without it.
    tamo::app::unregisterLaterDialog("UVMANGENDIALOG");
}

}  // namespace
