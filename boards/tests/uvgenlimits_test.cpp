// The limits of a board's schematic output: a page number past its four
// digits is refused, and a job file that cannot be written is a failure
// that leaves the earlier page drawings.
#include "boards/tests/board_fixture.h"

#include "boards/uvman.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::boards;
using board_test::Circuit;
namespace stdfs = std::filesystem;

namespace {

// Circuits on a row from 20 to 120 millimetres; a frame for the job file.
const char* kSettings =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nDescr=Verteilungen\r\nLevels=3\r\nOZMask=1112233\r\n"
    "LEVEL1Descr=Verteilung\r\nLEVEL2Descr=Sammelschiene\r\nLEVEL3Descr=Untersammelschiene\r\n"
    "[UVMan]\r\nSLIDEFACTOR=1\r\n"
    "[Links]\r\nPagePrefix=Bl.\r\nDynamic=0\r\n"
    "[Symbols]\r\nSymComponents=Komponenten\r\nINSMINX=20\r\nINSMAXX=120\r\nINSY=50\r\n"
    "SymRahmen=\\Rahmen\\Rahmen1\r\nLayerRahmen=RAHMEN\r\nLayerSym=SYM\r\n";

class UvGenLimits : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        gui::test::reset();
        writeOxvIni(kSettings);
        // As wide as the row: each circuit takes a page of its own.
        fake.symbols["\\Abgang\\Breit"] = {OXVDATA::KSS1, 1, {1000}, 100, 0};
        fake.symbols["\\Abgang\\LS1"] = {OXVDATA::KSS1, 1, {1000}, 40, 0};
        fake.symbols["\\Rahmen\\Rahmen1"] = {OXVDATA::KSSNONE, 1, {1200}};
    }
    void TearDown() override {
        dlg_.reset();
        gui::test::reset();
        BoardEnv::TearDown();
    }
    UVMANDIALOG& dlg() {
        if (!dlg_) dlg_ = std::make_unique<UVMANDIALOG>(nullptr, false, "1P");
        return *dlg_;
    }
    std::string errorLine() { return dlg().errorLine()->caption(); }

    std::unique_ptr<UVMANDIALOG> dlg_;
};

struct PageLimitCase {
    const char* name;
    int circuits;  // on the board, before the busbar's one
    bool prepared;
    std::string lastKey;  // OBOZ2 of the busbar's circuit after the preparation
};

class UvGenPageLimit : public UvGenLimits, public ::testing::WithParamInterface<PageLimitCase> {};

// The board's circuits take a page each; the busbar's circuit follows on the next page.
TEST_P(UvGenPageLimit, APageNumberPastFourDigitsIsRefusedNeverCut) {
    std::vector<Circuit> rows;
    for (int i = 1; i <= GetParam().circuits; ++i) rows.push_back({"001", i, i, "\\Abgang\\Breit"});
    rows.push_back({"00101", 1, 1, "\\Abgang\\Breit"});
    addCircuits(rows);
    EXPECT_EQ(dlg().PBGEN(), GetParam().prepared);
    EXPECT_EQ(errorLine(),
              GetParam().prepared ? "Verteilung zur Ausgabe vorbereitet." : "Fehler: Mehr als 9999 Seiten.");
    EXPECT_EQ(records("OBOZ2").back(), GetParam().lastKey);
}

INSTANTIATE_TEST_SUITE_P(Pages, UvGenPageLimit,
                         ::testing::Values(PageLimitCase{"LastPage9999", 9998, true, "001999901"},
                                           PageLimitCase{"Page10000", 9999, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UvGenLimits, AJobFileThatCannotBeWrittenIsAFailureAndKeepsTheEarlierPages) {
    addCircuits({{"001", 1, 1, "\\Abgang\\LS1"}});
    ASSERT_TRUE(dlg().PBGEN()) << errorLine();
    const stdfs::path earlier = stdfs::path(proj) / (dlg().PAGEBASENAME() + "_0001.DWG");
    lang_test::writeAll(earlier, "x");
    // A folder in the job file's place: the file cannot be written.
    stdfs::create_directories(stdfs::path(proj) / "GENJOB.TQX" / "in");
    std::vector<std::string> pages;
    std::string base;
    EXPECT_FALSE(dlg().WRITEJOBFILE(pages, base));
    EXPECT_EQ(errorLine(), "Datei kann nicht geschrieben werden: GENJOB.TQX");
    EXPECT_TRUE(stdfs::is_directory(stdfs::path(proj) / "GENJOB.TQX"));
    EXPECT_TRUE(stdfs::exists(earlier)) << earlier;
}

}  // namespace
