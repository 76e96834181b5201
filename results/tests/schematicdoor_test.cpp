// The schematic generator behind the result manager's door: the door keeps
// the generator of its run with the analysed model, and the log it opens
// after a failed analysis is this workstation's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/values/oydefaults.h"
#include "boards/tests/schematic_fixture.h"
#include "classification/oyosystem.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"
#include "results/schematicdoor.h"

namespace schematic_test {
namespace {

using tamo::objects::OXI;
namespace gt = tamo::gui::test;
namespace res = tamo::results;

// Each test runs with the generator installed on top of the base environment. The links are put
// back to an empty set before the base class tears down, so one test's installation does not reach
// the next.
class SchematicDoor : public SchematicEnv {
protected:
    void SetUp() override {
        SchematicEnv::SetUp();
        res::installSchematicGenerator();
    }
    void TearDown() override {
        res::setSchematicLinks({});
        SchematicEnv::TearDown();
    }
    // Board object of type 1 that carries the board name UV1, the same name the run lists below
    // give in their first column.
    std::string main_ = objectMemo("1C0", "00204010001", {{OXI::KPROPUVTYPE, "1"}, {OXI::KPROPCMUV, "UV1"}});
};

TEST_F(SchematicDoor, TheDoorKeepsTheGeneratorWithItsModel) {
    writeRunList({{"UV1", "01", "0101", main_, objectMemo("1A0", "00201010001"), "1", cableText("NYM-J", "3x1,5")},
                  {"UV1", "02", "0102", objectMemo("1A0", "00201010001"), objectMemo("1A1", "00201010001"), "2",
                   cableText("NYM-J", "3x1,5")}});
    auto door = std::make_shared<res::SchematicGeneratorDoor>();
    EXPECT_EQ(res::schematicGenerator(*door), nullptr);
    // The value is set on the door, not on the generator, and has to be there before INITDATA
    // hands it on. With 2, the line numbers 0101 and 0102 agree in their first two characters, 01,
    // and so fall into one line.
    door->_XIONELINE = 2;
    ASSERT_TRUE(door->INITDATA());
    EXPECT_EQ(door->_XSIRC, 0);
    const auto generator = res::schematicGenerator(*door);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->_XIONELINE, 2);
    // The two rows form one line (the door's prefix length reached the
    // analysis) and the cable text is the output lists' one.
    ASSERT_EQ(generator->uvs->IHOWMANY(), 1);
    const auto& lines = generator->uvs->_XAUVS.front()->_XALINES;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front()->_XAOBJECTS.size(), 2u);
    EXPECT_EQ(lines.front()->_XACABLES.front()->_XCCABLETYPE, "NYM-J 3x1,5");
    // A second run analyses again on the same generator.
    door->_XIONELINE = 0;
    // With 0 the two rows are no longer joined, so the first line now holds one object instead of
    // two. The same pointer must come back although its model was rebuilt.
    ASSERT_TRUE(door->INITDATA());
    EXPECT_EQ(res::schematicGenerator(*door), generator);
    EXPECT_EQ(generator->uvs->_XAUVS.front()->_XALINES.front()->_XAOBJECTS.size(), 1u);
}

TEST_F(SchematicDoor, AFailedAnalysisOpensTheLogOfThisWorkstation) {
    const std::string sub = objectMemo("1C1", "00204010001", {{OXI::KPROPUVTYPE, "2"}});
    // The second row names the two objects of the first in reverse, so the supply runs in a ring
    // and the analysis has to refuse it as not radial.
    writeRunList({{"UV1", "01", "01", main_, sub}, {"UV2", "01", "02", sub, main_}});
    res::SchematicGeneratorDoor door;
    EXPECT_FALSE(door.INITDATA());
    EXPECT_EQ(door._XSIRC, -1);
    std::vector<std::string> rows;
    // Starts as true so that the later EXPECT_FALSE shows the handler really read the dialog's
    // flag.
    bool flag = true;
    // The handler has to be in place before the launch: it reads the rows while the dialog exists
    // and then ends it, so that LAUNCHDIALOG can return.
    gt::onDialog("OXDIAGLOGDIALOG", [&](tamo::gui::Dialog& d) {
        auto& lv = d.get<tamo::gui::ListView>("LVERRORS");
        for (int i = 1; i <= lv.itemCount(); ++i)
            rows.push_back(lv.text(i, "DIAGLOG_NO") + " " + lv.text(i, "DIAGLOG_MSG"));
        flag = dynamic_cast<tamo::boards::schematic::OXDIAGLOGDIALOG&>(d).flag();
        d.endDialog(0);
    });
    // This door is new and knows nothing of the one that failed, so the log can't be found through
    // the failed object.
    res::SchematicLogDoor().LAUNCHDIALOG(0, false);
    EXPECT_EQ(rows, std::vector<std::string>{"0001 Nicht unterstützte Anlagenstruktur (kein Strahlennetz)."});
    EXPECT_FALSE(flag);
    EXPECT_EQ(gt::shownDialogs(), std::vector<std::string>{"OXDIAGLOGDIALOG"});
}

TEST_F(SchematicDoor, TheOutputDialogOpensOnTheDoorsGeneratorAndSystem) {
    writeRunList({{"UV1", "01", "0101", main_, objectMemo("1A0", "00201010001"), "1", cableText("NYM-J", "3x1,5")}});
    // The same definitions are written under the plain name and under the name with the release
    // suffix, so either one gives the same system.
    for (const char* n : {"OXCM.INI", "OXCM.INI.R4.3"})
        lang_test::writeAll(
            md / n,
            "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=007\r\nDescr=Strom\r\nLevels=2\r\nOZMask=111222\r\n");
    if (!setup->_XODEFAULTS) setup->_XODEFAULTS = std::make_unique<tamo::app::OYDEFAULTS>(setup.get());
    res::installSchematicOutputDialog();
    auto door = std::make_shared<res::SchematicGeneratorDoor>();
    auto args = std::make_shared<res::OXDIAGOUTARGS>();
    // The arguments share the door rather than copy it. The same args therefore serve both calls:
    // without a generator first, with one after INITDATA.
    args->generator = door;
    args->system = tamo::classification::OYOSYSTEMS(tamo::app::masterDataFile("OXCM.INI")).GETOSYSTEMBYINDEX(1);
    ASSERT_TRUE(args->system);

    // Before the analysis there is no generator: nothing opens.
    auto outcome = tamo::app::showLaterDialog("OXDIAGOUTDIALOG", 0, {tamo::Value(false), tamo::Value(args)});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, -1);
    EXPECT_TRUE(gt::shownDialogs().empty());

    ASSERT_TRUE(door->INITDATA()) << tamo::fs::readFile(logFile()).value_or("");
    std::string roots;
    gt::onDialog("OXDIAGOUTDIALOG", [&](tamo::gui::Dialog& d) {
        auto& lb = d.get<tamo::gui::ListBox>("LBUV");
        for (int i = 1; i <= lb.itemCount(); ++i) roots += lb.itemText(i) + ";";
        // Pressing cancel is what ends the dialog; the call then reports status 2, distinct from
        // the -1 of a dialog that never opened.
        d.get<tamo::gui::Button>("PBCANCEL").press();
    });
    outcome = tamo::app::showLaterDialog("OXDIAGOUTDIALOG", 0, {tamo::Value(false), tamo::Value(args)});
    tamo::app::unregisterLaterDialog("OXDIAGOUTDIALOG");
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, 2);
    // The root point has no software address here: its entry is the mark alone.
    EXPECT_EQ(roots, " <Root>;");
    // The options were read under the system's prefix.
    EXPECT_GT(setup->_XODEFAULTS->SEEKDEFAULT("oxDiag_007_Depth"), 0);
}

}  // namespace
}  // namespace schematic_test
