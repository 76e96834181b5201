// Block swap rules and their file, the block swap dialog through the CAD
// side's services 770 and 824 with its three picks, and the symbol replace
// dialog's length pick.
#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ui/oxlv.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "platform/codepage/codepage.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "symbols/dialogs/blockswapdialog.h"
#include "symbols/oxblockswap.h"
#include "symbols/tests/placefixture.h"

namespace tamo::symbols::testing {
namespace {

namespace bsfs = std::filesystem;

// Opened in binary mode so that line ends and code page bytes arrive unchanged, which the golden
// comparison needs. A file that cannot be opened gives an empty string, the same as an empty file.
std::string blockSwapRead(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The three suite names below are aliases of this class. List view rows are counted from 1 whereas
// `_XASWAPS` counts from 0, so row 1 shows `_XASWAPS[0]`.
class BlockSwapFixture : public PlaceDialogFixture {
protected:
    void SetUp() override {
        PlaceDialogFixture::SetUp();
        library();
    }
    std::string ruleFile() const { return project() + "/DEFAULT.OXBLOCKSWAP"; }
    std::string lampCell() const { return (dir_ / "data/SYMLIBS/002/LAMP1").string(); }
    void writeRules(const std::string& text) { std::ofstream(ruleFile(), std::ios::binary) << text; }
    // `count` rules named B1.. with replace rotation 10 and the lamp as replacement.
    void writeRuleList(int count) {
        // A failed ASSERT in a helper leaves only the helper: the calling test runs on after a
        // failed save, with the failure recorded.
        OXBLOCKSWAPS swaps;
        for (int n = 1; n <= count; ++n) {
            auto r = swaps.APPENDSWAP();
            r->_XCFIND = "B" + std::to_string(n);
            r->_XCREPLACE = "00201010001";
            r->_XFREPLACEROTATION = 10;
            r->CALC();
        }
        ASSERT_TRUE(swaps.SAVE2FILE(ruleFile()));
    }
    static std::string cell(gui::Dialog& d, int row, const std::string& column) {
        return d.get<app::OXLV>("LVSWAP").text(row, column);
    }
    static Strings column(gui::Dialog& d, const std::string& name) {
        Strings out;
        auto& lv = d.get<app::OXLV>("LVSWAP");
        for (int row = 1; row <= lv.itemCount(); ++row) out.push_back(lv.text(row, name));
        return out;
    }
    // Enabled states of "Löschen", "> Suchen", "> Ersetzen", "> Versatz".
    static std::vector<bool> pickButtons(gui::Dialog& d) {
        std::vector<bool> out;
        for (const char* b : {"PBDEL", "PBFIND", "PBREPLACE", "PBOFFSET"}) out.push_back(enabled(d, b));
        return out;
    }
    // The old selection is dropped first, and only the finished new one is dispatched, so the
    // dialog sets its buttons for the whole set of rows. The cast needs `d` to derive from
    // _OXBASEDIALOG.
    static void selectRows(gui::Dialog& d, const std::vector<int>& rows) {
        auto& lv = d.get<app::OXLV>("LVSWAP");
        lv.DESELECTALL();
        for (int r : rows) lv.SELECTITEM(r);
        static_cast<app::_OXBASEDIALOG&>(d).DISPATCHLVS("LVSWAP");
    }
    void screenshot(gui::Dialog& d, const std::string& name) {
        const bsfs::path dir = bsfs::path(TAMO_BINARY_DIR) / "screenshots" / "symbols";
        bsfs::create_directories(dir);
        d.show();
        EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), (dir / (name + ".png")).string()));
    }
};

// ---- rules

using BlockSwapRules = BlockSwapFixture;

// A rule's rotation is the sum of its two rotations, 90 + 0 = 90 or 0 + 45 = 45, while its factor
// is the replace factor alone. A blank find name, an empty replacement number or a replace factor
// of 0 or less sets both results to 0. A number the library does not know keeps factor and
// rotation and only loses its text, shown as "./.".
TEST_F(BlockSwapRules, DerivedValuesAndReplacementText) {
    // The four numbers stand in the order find factor, find rotation, replace factor, replace
    // rotation. In the row with 7, 0, 2.5, 0 the find factor 7 has no influence and the list shows
    // "2.50000".
    struct Case {
        const char* what;
        std::string find, replace;
        double findFactor, findRotation, replaceFactor, replaceRotation;
        std::string factor, rotation, replacement;
    } cases[] = {
        {"rotations add", "BLOCK1", "00201010001", 1, 90, 1, 0, "1.00000", "90.00000",
         "LAMP1 | Deckenleuchte | 00201010001"},
        {"no replacement number", "BLOCK1", "", 2, 90, 2, 0, "0.00000", "0.00000", "./."},
        {"blank find name", "  ", "00201010001", 1, 90, 2, 5, "0.00000", "0.00000",
         "LAMP1 | Deckenleuchte | 00201010001"},
        {"factor 0", "BLOCK1", "00201010001", 3, 0, 0, 0, "0.00000", "0.00000", "LAMP1 | Deckenleuchte | 00201010001"},
        {"factor below 0", "BLOCK1", "00201010001", 3, 0, -1, 0, "0.00000", "0.00000",
         "LAMP1 | Deckenleuchte | 00201010001"},
        {"factor 2.5 whatever the find factor", "BLOCK1", "00201010001", 7, 0, 2.5, 0, "2.50000", "0.00000",
         "LAMP1 | Deckenleuchte | 00201010001"},
        {"number not in the library", "BLOCK1", "00209990001", 1, 0, 1, 45, "1.00000", "45.00000", "./."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OXBLOCKSWAPS swaps;
        auto r = swaps.APPENDSWAP();
        r->_XCFIND = c.find;
        r->_XCREPLACE = c.replace;
        r->_XFFINDFACTOR = c.findFactor;
        r->_XFFINDROTATION = c.findRotation;
        r->_XFREPLACEFACTOR = c.replaceFactor;
        r->_XFREPLACEROTATION = c.replaceRotation;
        r->CALC();
        // The dialog is built but not shown; it lends a list view with the right columns. A new
        // one per case keeps row 1 the row of this case.
        OXBLOCKSWAPDIALOG d(nullptr, false);
        auto& lv = d.get<app::OXLV>("LVSWAP");
        swaps.SWAPS2LV(lv);
        EXPECT_EQ(lv.text(1, "BLOCKSWAP_FACTOR"), c.factor);
        EXPECT_EQ(lv.text(1, "BLOCKSWAP_DELTAANGLE"), c.rotation);
        EXPECT_EQ(lv.text(1, "BLOCKSWAP_REPLACE"), c.replacement);
        // Compares the rule itself, not its values: a row must lead back to the very object in the
        // list, so that a change made through the row reaches it.
        EXPECT_EQ(OXBLOCKSWAPS::ruleOfRow(lv, 1), r);
    }
}

TEST_F(BlockSwapRules, ListColumnsAndCurrentRow) {
    OXBLOCKSWAPDIALOG d(nullptr, false);
    auto& lv = d.get<app::OXLV>("LVSWAP");
    Strings captions;
    for (int n = 1; n <= lv.columnCount(); ++n) captions.push_back(lv.column(n).caption);
    EXPECT_EQ(captions, (Strings{"Nr", "Suchen", "Ersetzen", "Skalierung", "Rotation", "Versatz [°]", "Versatz [ZE]"}));
    EXPECT_EQ(lv.column(4).alignment, 1);
    EXPECT_EQ(lv.column(3).alignment, 0);

    OXBLOCKSWAPS swaps;
    swaps.SWAPS2LV(lv);
    EXPECT_EQ(lv.itemCount(), 0);
    EXPECT_TRUE(lv.selectedItems().empty());
    for (int n = 0; n < 3; ++n) swaps.APPENDSWAP();
    // The second rule is marked and the first erased from the vector directly, so nothing has
    // renumbered the rest. It is SWAPS2LV that turns the old second rule into number 1, in the
    // column and in `_XIINDEX`.
    swaps._XASWAPS[1]->_XCFIND = "X";
    swaps._XASWAPS.erase(swaps._XASWAPS.begin());
    swaps.SWAPS2LV(lv);
    EXPECT_EQ(column(d, "BLOCKSWAP_INDEX"), (Strings{"1", "2"}));
    EXPECT_EQ(swaps._XASWAPS[0]->_XIINDEX, 1);
    // Without a row argument the last row becomes current, here 2 of 2.
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{2});
    EXPECT_EQ(cell(d, 1, "BLOCKSWAP_FIND"), "X");
    EXPECT_EQ(cell(d, 1, "BLOCKSWAP_OFFSETDISTANCE"), "0.00000");
    swaps.SWAPS2LV(lv, 1);
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    // Row 0 and a row beyond the end, 3 with two rules, both mean no current row; they are not
    // moved into the range.
    for (int none : {0, 3}) {
        swaps.SWAPS2LV(lv, none);
        EXPECT_TRUE(lv.selectedItems().empty()) << none;
    }
}

TEST_F(BlockSwapRules, FileOfTwoRulesAndReadingItBack) {
    OXBLOCKSWAPS swaps;
    auto a = swaps.APPENDSWAP();
    a->_XCFIND = "BLOCK1";
    a->_XFFINDFACTOR = 1;
    a->_XFFINDROTATION = 90;
    a->_XCREPLACE = "00201010001";
    // 2.5 here and 0.125 below have exact binary values, so the equality checks after reading back
    // need no tolerance.
    a->_XFREPLACEFACTOR = 2.5;
    a->_XFREPLACEROTATION = 0;
    a->_XCREPLACELAYER = "E-LICHT";
    a->_XCREPLACELAYERCOLOR = "3";
    a->_XFOFFSETANGLE = 90;
    a->_XFOFFSETDISTANCE = 0.125;
    a->CALC();
    // The second rule keeps its initial values, which shows how empty fields are written: find
    // name and block become "-", while number, layer and colour stay empty and the numeric fields
    // become 0.
    swaps.APPENDSWAP()->CALC();
    ASSERT_TRUE(swaps.SAVE2FILE(ruleFile()));
    // The rule file is in the Windows code page, the cell's path with it.
    const std::string golden =
        "[SWAPS]\r\nHowMany=2\r\nSWAP_1Find=BLOCK1\r\nSWAP_1FindFactor=1\r\n"
        "SWAP_1FindRotation=90\r\nSWAP_1Replace=00201010001\r\nSWAP_1ReplaceBlock=" +
        cp::fromUtf8(lampCell(), cp::CodePage::CP1252) +
        "\r\nSWAP_1ReplaceFactor=2.5\r\nSWAP_1ReplaceRotation=0\r\n"
        "SWAP_1ReplaceLayer=E-LICHT\r\nSWAP_1ReplacelayerColor=3\r\nSWAP_1OffsetAngle=90\r\n"
        "SWAP_1OffsetDistance=0.125\r\nSWAP_2Find=-\r\nSWAP_2FindFactor=0\r\n"
        "SWAP_2FindRotation=0\r\nSWAP_2Replace=\r\nSWAP_2ReplaceBlock=-\r\n"
        "SWAP_2ReplaceFactor=0\r\nSWAP_2ReplaceRotation=0\r\nSWAP_2ReplaceLayer=\r\n"
        "SWAP_2ReplacelayerColor=\r\nSWAP_2OffsetAngle=0\r\nSWAP_2OffsetDistance=0\r\n";
    EXPECT_EQ(blockSwapRead(ruleFile()), golden);
    // Saving goes through a fresh file beside the target; after a success it must be gone.
    EXPECT_FALSE(bsfs::exists(ruleFile() + ".new"));

    OXBLOCKSWAPS back;
    back.READFROMFILE(ruleFile());
    ASSERT_EQ(back._XASWAPS.size(), 2u);
    const auto& r = *back._XASWAPS[0];
    EXPECT_EQ(r._XIINDEX, 1);
    EXPECT_EQ(r._XCFIND, "BLOCK1");
    EXPECT_EQ(r._XFFINDROTATION, 90);
    EXPECT_EQ(r._XFREPLACEFACTOR, 2.5);
    EXPECT_EQ(r._XCREPLACELAYER, "E-LICHT");
    EXPECT_EQ(r._XCREPLACELAYERCOLOR, "3");
    EXPECT_EQ(r._XFOFFSETDISTANCE, 0.125);
    // Angle and symbol are not among the keys of the file. READFROMFILE has to derive them: 90 + 0
    // = 90, and the library symbol from the number.
    EXPECT_EQ(r._XFDELTAANGLE, 90);
    ASSERT_TRUE(r._XOREPLACESYM);
    EXPECT_EQ(r._XOREPLACESYM->_XCOZ, "00201010001");
    // The "-" written for an empty find name is not turned back into an empty text, so after one
    // round trip the rule holds "-".
    EXPECT_EQ(back._XASWAPS[1]->_XCFIND, "-");
    EXPECT_EQ(back._XASWAPS[1]->_XCREPLACE, "");
    EXPECT_FALSE(back._XASWAPS[1]->_XOREPLACESYM);

    // The first deleted: the second rule moves to the keys of the first.
    back._XASWAPS.erase(back._XASWAPS.begin());
    ASSERT_TRUE(back.SAVE2FILE(ruleFile()));
    EXPECT_EQ(profile::getString(ruleFile(), "SWAPS", "HowMany", ""), "1");
    EXPECT_EQ(profile::getString(ruleFile(), "SWAPS", "SWAP_1Find", ""), "-");
    EXPECT_EQ(profile::getString(ruleFile(), "SWAPS", "SWAP_1ReplaceBlock", ""), "-");
    // The default "none" tells a missing key from a stored one: the old keys of the second rule
    // must be gone from the file, not just out of reach of `HowMany`.
    EXPECT_EQ(profile::getString(ruleFile(), "SWAPS", "SWAP_2Find", "none"), "none");
}

// `HowMany` decides how many rules are read, and numbers without keys give empty rules: 3 with
// only `SWAP_1` present makes three. A count far too large is limited by the lines of the file,
// here three lines and four rules, so a damaged number does not create two billion of them. A
// negative or missing count gives none, even though `SWAP_1Find` exists.
TEST_F(BlockSwapRules, CountsInTheFile) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t rules;
    } cases[] = {
        {"no file", "", 0},
        {"count above the rules present", "[SWAPS]\r\nHowMany=3\r\nSWAP_1Find=B1\r\nSWAP_1ReplaceFactor=2\r\n", 3},
        {"damaged count ends at the lines", "[SWAPS]\r\nHowMany=2147483647\r\nSWAP_1Find=B1\r\n", 4},
        {"negative count", "[SWAPS]\r\nHowMany=-4\r\nSWAP_1Find=B1\r\n", 0},
        {"no count", "[SWAPS]\r\nSWAP_1Find=B1\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty text in the table means no file at all, so a file that is still there has to go
        // first.
        bsfs::remove(ruleFile());
        if (!c.text.empty()) writeRules(c.text);
        OXBLOCKSWAPS swaps;
        // This rule must be gone afterwards: READFROMFILE replaces the list, also when there is no
        // file and the result is 0 rules.
        swaps.APPENDSWAP();
        swaps.READFROMFILE(ruleFile());
        ASSERT_EQ(swaps._XASWAPS.size(), c.rules);
        // Rule 2 is examined below as one without keys; with fewer than two rules, index 1 would
        // lie outside the vector.
        if (c.rules < 2) continue;
        EXPECT_EQ(swaps._XASWAPS[0]->_XCFIND, "B1");
        const auto& missing = *swaps._XASWAPS[1];
        EXPECT_EQ(missing._XIINDEX, 2);
        EXPECT_EQ(missing._XCFIND, "");
        EXPECT_EQ(missing._XFREPLACEFACTOR, 0);
        EXPECT_EQ(missing._XFOFFSETDISTANCE, 0);
    }
}

// SAVE2FILE writes a fresh file first, so blocking that step must leave the former file untouched.
// The blocking folder gets a subfolder `x` because a folder with content cannot be taken away by a
// plain delete.
TEST_F(BlockSwapRules, AFailedWriteKeepsTheFormerFile) {
    writeRuleList(2);
    const std::string before = blockSwapRead(ruleFile());
    // A folder where the fresh file goes: it cannot be written.
    bsfs::create_directories(ruleFile() + ".new/x");
    OXBLOCKSWAPS swaps;
    swaps.APPENDSWAP();
    EXPECT_FALSE(swaps.SAVE2FILE(ruleFile()));
    EXPECT_EQ(blockSwapRead(ruleFile()), before);
}

// ---- dialog through the CAD side

using BlockSwapDialog = BlockSwapFixture;

// Both services open the same dialog and go through the same steps. Without a rule file there is
// nothing to delete or to pick for; PBNEW makes a rule and selects it, which turns on all four
// buttons. Cancel must not create the file, so the second round starts like the first.
TEST_F(BlockSwapDialog, WithoutRulesOnlyNewAndTheClosingButtons) {
    for (int service : {770, 824}) {
        SCOPED_TRACE(service);
        const auto a = open("OXBLOCKSWAPDIALOG", service, {}, [](gui::Dialog& d) {
            EXPECT_EQ(d.get<app::OXLV>("LVSWAP").itemCount(), 0);
            EXPECT_EQ(pickButtons(d), (std::vector<bool>{false, false, false, false}));
            for (const char* b : {"PBNEW", "PBOK", "PBCANCEL"}) EXPECT_TRUE(enabled(d, b)) << b;
            EXPECT_EQ(d.window()->windowTitle().toStdString(), "oxBlockSwap");
            d.press("PBNEW");
            EXPECT_EQ(d.get<app::OXLV>("LVSWAP").selectedItems(), std::vector<int>{1});
            EXPECT_EQ(pickButtons(d), (std::vector<bool>{true, true, true, true}));
            d.press("PBCANCEL");
        });
        EXPECT_EQ(shown_, 1);
        EXPECT_EQ(a.status, "CANCEL");
        EXPECT_TRUE(a.parameters.empty());
        EXPECT_FALSE(bsfs::exists(ruleFile()));
    }
}

TEST_F(BlockSwapDialog, SelectingDeletingAndAddingRows) {
    writeRuleList(4);
    open("OXBLOCKSWAPDIALOG", 770, {}, [](gui::Dialog& d) {
        auto& lv = d.get<app::OXLV>("LVSWAP");
        EXPECT_EQ(lv.selectedItems(), std::vector<int>{4});
        selectRows(d, {2, 3});
        // Several rows can be deleted together, but a pick fills one rule, so the three pick
        // buttons need exactly one selected row.
        EXPECT_EQ(pickButtons(d), (std::vector<bool>{true, false, false, false}));
        d.press("PBDEL");
        EXPECT_EQ(column(d, "BLOCKSWAP_FIND"), (Strings{"B1", "B4"}));
        EXPECT_EQ(column(d, "BLOCKSWAP_INDEX"), (Strings{"1", "2"}));
        // After a deletion the row above the first deleted one becomes current: rows 2 and 3 go, 2
        // - 1 = 1.
        EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
        EXPECT_EQ(pickButtons(d), (std::vector<bool>{true, true, true, true}));

        d.press("PBNEW");
        EXPECT_EQ(column(d, "BLOCKSWAP_INDEX"), (Strings{"1", "2", "3"}));
        selectRows(d, {1});
        d.press("PBDEL");
        EXPECT_EQ(column(d, "BLOCKSWAP_FIND"), (Strings{"B4", ""}));
        // By the same rule deleting row 1 leads to row 0, which is no row. Two rules remain, yet
        // nothing is selected and all four buttons go off.
        EXPECT_TRUE(lv.selectedItems().empty());
        EXPECT_EQ(pickButtons(d), (std::vector<bool>{false, false, false, false}));
        d.press("PBCANCEL");
    });
    EXPECT_EQ(shown_, 1);
}

TEST_F(BlockSwapDialog, NewOnThreeRowsAddsTheFourthCurrent) {
    writeRuleList(3);
    open("OXBLOCKSWAPDIALOG", 824, {}, [](gui::Dialog& d) {
        d.press("PBNEW");
        auto& lv = d.get<app::OXLV>("LVSWAP");
        EXPECT_EQ(lv.itemCount(), 4);
        EXPECT_EQ(lv.selectedItems(), std::vector<int>{4});
        EXPECT_EQ(cell(d, 4, "BLOCKSWAP_FIND"), "");
        EXPECT_EQ(cell(d, 4, "BLOCKSWAP_REPLACE"), "./.");
        EXPECT_EQ(cell(d, 4, "BLOCKSWAP_FACTOR"), "0.00000");
        EXPECT_EQ(pickButtons(d), (std::vector<bool>{true, true, true, true}));
        d.press("PBOK");
    });
    // OK writes every rule, also the new one without a find name.
    EXPECT_EQ(sim_->readAnswer().status, "TERMINATE");
    EXPECT_EQ(profile::getString(ruleFile(), "SWAPS", "HowMany", ""), "4");
    EXPECT_EQ(profile::getString(ruleFile(), "SWAPS", "SWAP_3Find", ""), "B3");
    // The empty find name, shown as an empty cell above, becomes "-" only in the file.
    EXPECT_EQ(profile::getString(ruleFile(), "SWAPS", "SWAP_4Find", ""), "-");
    EXPECT_EQ(profile::getString(ruleFile(), "SWAPS", "SWAP_4ReplaceBlock", ""), "-");
}

// The three picks, a pick the user cancelled in the drawing, then OK.
TEST_F(BlockSwapDialog, PicksFillTheCurrentRuleAndOkWritesTheFile) {
    writeRuleList(2);
    // Counts the showings of the dialog. A pick button ends one showing and the CAD side's answer
    // brings the next, so the handler runs five times: for the first opening and for the four
    // answers.
    int step = 0;
    OXBLOCKSWAPDIALOG* dialog = nullptr;
    gui::test::onDialog("OXBLOCKSWAPDIALOG", [&](gui::Dialog& d) {
        auto& dlg = static_cast<OXBLOCKSWAPDIALOG&>(d);
        dialog = &dlg;
        ++step;
        // A pick sends the status JOB. On return it must be back at CANCEL, so that closing the
        // dialog without OK is not taken for another job.
        EXPECT_EQ(dlg.statusToSend(), "CANCEL") << step;
        switch (step) {
        case 1:
            // The last row, 2, is current on opening, so row 1 is chosen explicitly; the following
            // picks must go on filling it after each return.
            selectRows(d, {1});
            d.press("PBFIND");
            break;
        case 2:
            EXPECT_EQ(cell(d, 1, "BLOCKSWAP_FIND"), "BLOCK1");
            // 45 from the pick plus the replace rotation of 10 given by writeRuleList.
            EXPECT_EQ(cell(d, 1, "BLOCKSWAP_DELTAANGLE"), "55.00000");
            EXPECT_EQ(dlg.swaps()._XASWAPS[0]->_XFFINDFACTOR, 1);
            EXPECT_EQ(d.get<app::OXLV>("LVSWAP").selectedItems(), std::vector<int>{1});
            d.press("PBREPLACE");
            break;
        case 3: {
            const auto& r = *dlg.swaps()._XASWAPS[0];
            EXPECT_EQ(r._XCREPLACE, "00201010004");
            EXPECT_EQ(r._XFREPLACEFACTOR, 2.5);
            EXPECT_EQ(r._XFREPLACEROTATION, 15);
            EXPECT_EQ(r._XCREPLACELAYER, "E-PEND");
            EXPECT_EQ(r._XCREPLACELAYERCOLOR, "4");
            EXPECT_EQ(cell(d, 1, "BLOCKSWAP_REPLACE"), "PEND | Pendel | 00201010004");
            // The second pick replaced the 10 by 15: 45 + 15 = 60.
            EXPECT_EQ(cell(d, 1, "BLOCKSWAP_DELTAANGLE"), "60.00000");
            EXPECT_EQ(cell(d, 1, "BLOCKSWAP_FACTOR"), "2.50000");
            d.press("PBOFFSET");
            break;
        }
        case 4:
            EXPECT_EQ(dlg.swaps()._XASWAPS[0]->_XFOFFSETDISTANCE, 500);
            EXPECT_EQ(dlg.swaps()._XASWAPS[0]->_XFOFFSETANGLE, 90);
            EXPECT_EQ(cell(d, 1, "BLOCKSWAP_OFFSETDISTANCE"), "500.00000");
            d.press("PBFIND");
            break;
        case 5:
            // Cancelled in the drawing: nothing changes.
            EXPECT_EQ(cell(d, 1, "BLOCKSWAP_FIND"), "BLOCK1");
            EXPECT_EQ(dlg.swaps()._XASWAPS[0]->_XFFINDROTATION, 45);
            screenshot(d, "oxblockswap");
            d.press("PBOK");
            break;
        default: ADD_FAILURE() << "shown again";
        }
    });
    sim_->writeRequest("CALL_INITIAL", {});
    auto c = sim_->service(770);
    ASSERT_TRUE(c.wait(10000));
    auto a = sim_->readAnswer();
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, (Strings{"FIND", "0"}));
    ASSERT_NE(dialog, nullptr);
    // Only hidden while the pick runs: the rules, not yet saved, live in this object.
    EXPECT_FALSE(dialog->isVisible());

    // Pairs the answer to the running pick with the parameters of the pick that follows.
    // {"BLOCK1", "1", "45"} answers the find pick of step 1; step 2 then presses PBREPLACE, so the
    // next job is REPLACE.
    const std::pair<Strings, Strings> answers[] = {
        {{"BLOCK1", "1", "45"}, {"REPLACE", "0"}},
        {{"00201010004", "2.5", "15", "E-PEND", "4"}, {"OFFSET", "0"}},
        {{"500", "90"}, {"FIND", "0"}},
    };
    for (const auto& [answer, next] : answers) {
        auto cb = sim_->answerJob(answer);
        ASSERT_TRUE(cb.wait(10000));
        a = sim_->readAnswer();
        EXPECT_EQ(a.status, "JOB");
        EXPECT_EQ(a.parameters, next);
    }
    // The cancelled answer carries values on purpose: were the status ignored, step 5 would show
    // OTHER and a rotation of 9.
    auto cb = sim_->answerJob({"OTHER", "9", "9"}, "CANCEL");
    ASSERT_TRUE(cb.wait(10000));
    EXPECT_EQ(step, 5);
    a = sim_->readAnswer();
    EXPECT_EQ(a.status, "TERMINATE");
    EXPECT_TRUE(a.parameters.empty());

    OXBLOCKSWAPS written;
    written.READFROMFILE(ruleFile());
    ASSERT_EQ(written._XASWAPS.size(), 2u);
    EXPECT_EQ(written._XASWAPS[0]->_XCFIND, "BLOCK1");
    EXPECT_EQ(written._XASWAPS[0]->_XCREPLACE, "00201010004");
    EXPECT_EQ(written._XASWAPS[0]->_XFOFFSETDISTANCE, 500);
    EXPECT_EQ(written._XASWAPS[1]->_XCFIND, "B2");
    // The pick's answer held only the number; the block path has to be found anew for it.
    EXPECT_EQ(profile::getString(ruleFile(), "SWAPS", "SWAP_1ReplaceBlock", ""),
              (dir_ / "data/SYMLIBS/002/PEND").string());
}

TEST_F(BlockSwapDialog, CancelAfterPicksLeavesTheFile) {
    writeRuleList(2);
    const std::string before = blockSwapRead(ruleFile());
    int step = 0;
    gui::test::onDialog("OXBLOCKSWAPDIALOG", [&](gui::Dialog& d) {
        ++step;
        if (step == 1) {
            // The new rule becomes row 3 behind the two from the file, and the pick must find it
            // there again, although it exists only in the dialog so far.
            d.press("PBNEW");
            d.press("PBFIND");
        } else {
            EXPECT_EQ(cell(d, 3, "BLOCKSWAP_FIND"), "BLOCK9");
            d.press("PBCANCEL");
        }
    });
    sim_->writeRequest("CALL_INITIAL", {});
    auto c = sim_->service(824);
    ASSERT_TRUE(c.wait(10000));
    auto cb = sim_->answerJob({"BLOCK9", "1", "0"});
    ASSERT_TRUE(cb.wait(10000));
    EXPECT_EQ(step, 2);
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    EXPECT_EQ(blockSwapRead(ruleFile()), before);
}

TEST_F(BlockSwapDialog, OkThatCannotWriteKeepsTheDialogOpen) {
    bsfs::create_directories(ruleFile() + ".new/x");
    // Queued before the dialog opens, because the message box appears inside the press of PBOK and
    // needs its answer there.
    gui::test::queueAnswer(gui::IDOK);
    const auto a = open("OXBLOCKSWAPDIALOG", 770, {}, [](gui::Dialog& d) {
        d.press("PBNEW");
        d.press("PBOK");
        // A failed save must not end the dialog, or the entered rules would be lost.
        EXPECT_FALSE(d.isEnded());
        d.press("PBCANCEL");
    });
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("DEFAULT.OXBLOCKSWAP"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
    EXPECT_EQ(a.status, "CANCEL");
}

// ---- symbol replace dialog

using SymbolReplaceDialog = BlockSwapFixture;

// Runs without the CAD side: the test fetches the job with OXCDGETPARAMETERS, puts the answer with
// OXCDPUTPARAMETERS and calls CADCALLBACK itself.
TEST_F(SymbolReplaceDialog, LengthPickFillsTheFieldAndOkAnswersWithoutResults) {
    SYMBOLREPLACEDIALOG d(nullptr, true);
    EXPECT_EQ(d.window()->windowTitle().toStdString(), "Dialog Caption");
    EXPECT_EQ(text(d, "ERRMSG"), "");
    d.press("PBCAD");
    ASSERT_TRUE(d.jobPending());
    std::string status;
    Strings params;
    ASSERT_TRUE(app::OXCDGETPARAMETERS(status, params));
    EXPECT_EQ(status, "JOB");
    EXPECT_EQ(params, (Strings{"PickLength", "0"}));

    // A confirmed pick puts its text into the field as it came, "2.50" and not "2.5". The
    // cancelled one brings "7", but the field keeps "2.50" from the round before.
    struct Pick {
        std::string status;
        Strings answer;
        std::string field;
    } picks[] = {{"JOB", {"2.50"}, "2.50"}, {"CANCEL", {"7"}, "2.50"}};
    int round = 0;
    for (const auto& p : picks) {
        SCOPED_TRACE(p.status);
        ++round;
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(p.status, p.answer));
        // Captures loop variables by reference, which holds because CADCALLBACK below runs the
        // handler within the same round.
        gui::test::onDialog("SYMBOLREPLACEDIALOG", [&](gui::Dialog& back) {
            auto& dlg = static_cast<SYMBOLREPLACEDIALOG&>(back);
            EXPECT_EQ(dlg.statusToSend(), "CANCEL");
            EXPECT_EQ(text(back, "SLEVALUE"), p.field);
            // The first round starts another pick, so that the second callback has a job to
            // answer; the second round ends the dialog with OK.
            if (round == 1) {
                back.press("PBCAD");
            } else {
                screenshot(back, "symbolreplace");
                back.press("PBOK");
            }
        });
        d.CADCALLBACK();
    }
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
    EXPECT_TRUE(d.resultsToSend().empty());
}

TEST_F(SymbolReplaceDialog, CancelAnswersCancel) {
    SYMBOLREPLACEDIALOG d(nullptr, true);
    d.press("PBCANCEL");
    EXPECT_TRUE(d.isEnded());
    // Return code 2 goes with the status CANCEL, as 0 goes with TERMINATE after OK.
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d.statusToSend(), "CANCEL");
}

}  // namespace
}  // namespace tamo::symbols::testing
