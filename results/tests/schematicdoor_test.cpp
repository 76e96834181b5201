// The schematic generator behind the result manager's door: the door keeps
// the generator of its run with the analysed model, and the log it opens
// after a failed analysis is this workstation's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boards/tests/schematic_fixture.h"
#include "platform/gui/dialog.h"
#include "results/schematicdoor.h"

namespace schematic_test {
namespace {

using tamo::objects::OXI;
namespace gt = tamo::gui::test;
namespace res = tamo::results;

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
    std::string main_ = objectMemo("1C0", "00204010001", {{OXI::KPROPUVTYPE, "1"}, {OXI::KPROPCMUV, "UV1"}});
};

TEST_F(SchematicDoor, TheDoorKeepsTheGeneratorWithItsModel) {
    writeRunList({{"UV1", "01", "0101", main_, objectMemo("1A0", "00201010001"), "1", cableText("NYM-J", "3x1,5")},
                  {"UV1", "02", "0102", objectMemo("1A0", "00201010001"), objectMemo("1A1", "00201010001"), "2",
                   cableText("NYM-J", "3x1,5")}});
    auto door = std::make_shared<res::OXDIAG>();
    EXPECT_EQ(res::schematicGenerator(*door), nullptr);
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
    ASSERT_TRUE(door->INITDATA());
    EXPECT_EQ(res::schematicGenerator(*door), generator);
    EXPECT_EQ(generator->uvs->_XAUVS.front()->_XALINES.front()->_XAOBJECTS.size(), 1u);
}

TEST_F(SchematicDoor, AFailedAnalysisOpensTheLogOfThisWorkstation) {
    const std::string sub = objectMemo("1C1", "00204010001", {{OXI::KPROPUVTYPE, "2"}});
    writeRunList({{"UV1", "01", "01", main_, sub}, {"UV2", "01", "02", sub, main_}});
    res::OXDIAG door;
    EXPECT_FALSE(door.INITDATA());
    EXPECT_EQ(door._XSIRC, -1);
    std::vector<std::string> rows;
    bool flag = true;
    gt::onDialog("OXDIAGLOGDIALOG", [&](tamo::gui::Dialog& d) {
        auto& lv = d.get<tamo::gui::ListView>("LVERRORS");
        for (int i = 1; i <= lv.itemCount(); ++i) rows.push_back(lv.text(i, "DIAGLOG_NO") + " " + lv.text(i, "DIAGLOG_MSG"));
        flag = dynamic_cast<tamo::boards::schematic::OXDIAGLOGDIALOG&>(d).flag();
        d.endDialog(0);
    });
    res::OXDIAGLOG().LAUNCHDIALOG(0, false);
    EXPECT_EQ(rows, std::vector<std::string>{"0001 Nicht unterstützte Anlagenstruktur (kein Strahlennetz)."});
    EXPECT_FALSE(flag);
    EXPECT_EQ(gt::shownDialogs(), std::vector<std::string>{"OXDIAGLOGDIALOG"});
}

}  // namespace
}  // namespace schematic_test
