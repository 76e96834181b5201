// "Textstelle / Datenfeld definieren" and "Attribut definieren" for the CAD side.
#include "boards/tests/board_fixture.h"

#include <QDialog>

#include "app/values/exchangefile.h"
#include "boards/oxvattdefdlg.h"
#include "boards/schematicdata.h"
#include "boards/schematicsetup.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::boards;

namespace {

namespace drv = tamo::gui::test;

std::string attDefPngDir() {
    const std::filesystem::path p = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(p);
    return p.string();
}

// Runs both definition dialogs against a small attribute table written for each test. The usual
// order is cadCall, which puts the parameters, then the dialog's constructor, which reads them,
// then the answers from statusToSend and resultsToSend.
class AttDefDialogs : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        drv::reset();
        drv::setActive(true);
        // The last confirmed inputs outlive a dialog, so they are cleared before and after each
        // test. Otherwise a height of 3.5 confirmed in one test would be the starting value in the
        // next.
        resetAttDefDefault();
        app::appObject()->_XODEFAULTS->TPXSET(proj);
        // The order counts: the list box shows the rows as written here, not sorted by code, so
        // item 4 is 1070 and item 5 is 1501. The false flag makes 1500 and 1501 data fields; the
        // others are visible texts.
        board_test::writeAttDefs({{1000, "Stromkreis"},
                                  {1008, "Klemme"},
                                  {1500, "Kennzeichen intern", false},
                                  {1070, "BMKZ"},
                                  {1501, "Leistung intern", false}});
        installSchematicData();
    }
    void TearDown() override {
        drv::reset();
        resetAttDefDefault();
        BoardEnv::TearDown();
    }
    // Has to run before the dialog is constructed. A failed ASSERT leaves only this helper, so the
    // test itself goes on after it.
    static void cadCall(const std::vector<std::string>& parameters) {
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(app::kStatusCallInitial, parameters));
    }
    static std::vector<std::string> items(const gui::ListBox& lb) {
        std::vector<std::string> out;
        // List box items count from 1, so the last one is itemCount() itself.
        for (int i = 1; i <= lb.itemCount(); ++i) out.push_back(lb.itemText(i));
        return out;
    }
    // Height, alignment text, angle and the selected definition.
    static std::string shown(OXVATTDEFDIALOG& d) {
        const auto& lb = d.get<gui::ListBox>("LBATTDEFS");
        return d.get<gui::Edit>("SLEHEIGHT").text() + "|" + d.get<gui::ComboBox>("CBBUENDIG").currentText() + "|" +
               d.get<gui::Edit>("SLEANGLE").text() + "|" + lb.itemText(lb.currentItemNo());
    }
};

TEST_F(AttDefDialogs, DefinitionRemembersTheLastInputsForTheRun) {
    cadCall({});
    {
        OXVATTDEFDIALOG d(nullptr, true);
        ASSERT_EQ(d._XSIRC, 0);
        // These are the defaults after resetAttDefDefault: with nothing remembered the first
        // definition is selected.
        EXPECT_EQ(shown(d), "2.5|Links|0|Stromkreis");
        EXPECT_EQ(items(d.get<gui::ListBox>("LBATTDEFS")).size(), 5u);
        EXPECT_TRUE(d.savePng(attDefPngDir() + "/OXVATTDEFDIALOG.png"));
        d.PBOK();
        EXPECT_EQ(d._XSIRC, 0);
        EXPECT_EQ(d.statusToSend(), "JOB");
        // The order of the answer is height, alignment as one letter, angle, code, visible flag
        // and description. The CAD side gets "L" where the dialog shows "Links".
        EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"2.5", "L", "0", "1000", "1", "Stromkreis"}));
    }
    {
        OXVATTDEFDIALOG d(nullptr, true);
        d.get<gui::Edit>("SLEHEIGHT").setText("3.5");
        d.get<gui::ComboBox>("CBBUENDIG").selectText("Zentriert");
        d.get<gui::Button>("PB90").press();
        // Item 4 is BMKZ, which is why code 1070 is in the answer below.
        d.get<gui::ListBox>("LBATTDEFS").setCurrentItemNo(4);
        d.get<gui::Button>("PBOK").press();
        EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"3.5", "Z", "90", "1070", "1", "BMKZ"}));
    }
    {
        // Cancel leaves the remembered inputs alone.
        OXVATTDEFDIALOG d(nullptr, true);
        EXPECT_EQ(shown(d), "3.5|Zentriert|90|BMKZ");
        d.get<gui::Edit>("SLEHEIGHT").setText("7");
        // The 7 typed above is dropped: inputs are remembered on OK only, so the next dialog shows
        // 3.5 again.
        d.PBCANCEL();
        EXPECT_EQ(d.statusToSend(), "CANCEL");
    }
    OXVATTDEFDIALOG d(nullptr, true);
    EXPECT_EQ(shown(d), "3.5|Zentriert|90|BMKZ");
    // A data field answers its visible flag as "0".
    d.get<gui::ListBox>("LBATTDEFS").setCurrentItemNo(5);
    d.PBOK();
    EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"3.5", "Z", "90", "1501", "0", "Leistung intern"}));
}

// Height is checked before angle. With "abc" and "360" both fields are bad, yet only the height
// message appears. The accepted cases hold the limits: 0.001 and 999.999 for the height, -359 and
// 359 for the angle, although the message names 0-359.
TEST_F(AttDefDialogs, InputChecksStopAtTheFirstBadField) {
    struct Case {
        std::string height, angle, error, answeredAngle;
    } cases[] = {
        {"0", "0", "Ungültiger Wert für Texthöhe (0.001-999.999).", ""},
        {"1000", "0", "Ungültiger Wert für Texthöhe (0.001-999.999).", ""},
        {"", "0", "Ungültiger Wert für Texthöhe (0.001-999.999).", ""},
        {"abc", "360", "Ungültiger Wert für Texthöhe (0.001-999.999).", ""},
        {"2.5", "360", "Ungültiger Wert für Winkel (0-359).", ""},
        {"2.5", "", "Ungültiger Wert für Winkel (0-359).", ""},
        {"2.5", "45.5", "Ungültiger Wert für Winkel (0-359).", ""},
        {"0.001", " 90 ", "", "90"},
        {"999.999", "-359", "", "-359"},
        {"2.5", "359", "", "359"},
    };
    for (const auto& c : cases) {
        cadCall({});
        OXVATTDEFDIALOG d(nullptr, true);
        d.get<gui::Edit>("SLEHEIGHT").setText(c.height);
        d.get<gui::Edit>("SLEANGLE").setText(c.angle);
        d.PBOK();
        EXPECT_EQ(d.get<gui::FixedText>("ERRMSG").caption(), c.error) << c.height << " " << c.angle;
        if (c.error.empty()) {
            EXPECT_EQ(d._XSIRC, 0);
            ASSERT_EQ(d.resultsToSend().size(), 6u);
            // Index 2 is the angle. It is answered without the blanks around it, so " 90 " comes
            // back as "90".
            EXPECT_EQ(d.resultsToSend()[2], c.answeredAngle);
        } else {
            // A refused input leaves the dialog open for correction and gives the CAD side no
            // results.
            EXPECT_FALSE(d.isEnded()) << c.height << " " << c.angle;
            EXPECT_TRUE(d.resultsToSend().empty());
        }
        // An accepted case is remembered, for example the height 0.001, and would be the next
        // dialog's starting value. The reset keeps the cases independent of their order.
        resetAttDefDefault();
    }
}

TEST_F(AttDefDialogs, AngleButtonsReplaceTheAngle) {
    cadCall({});
    OXVATTDEFDIALOG d(nullptr, true);
    for (const char* b : {"PB0", "PB90", "PB180", "PB270"}) {
        d.get<gui::Edit>("SLEANGLE").setText(" 12 ");
        d.get<gui::Button>(b).press();
        // The expected angle comes from the button's name without "PB", so "PB270" gives "270".
        // The old text " 12 " has to vanish completely, blanks included.
        EXPECT_EQ(d.get<gui::Edit>("SLEANGLE").text(), std::string(b).substr(2));
    }
}

TEST_F(AttDefDialogs, NothingToChooseKeepsTheDefinitionDialogOpen) {
    // Replaces the table from SetUp with an empty one. The definition dialog still opens, but OK
    // has no selected definition to answer with and so doesn't end it.
    board_test::writeAttDefs({});
    cadCall({});
    OXVATTDEFDIALOG d(nullptr, true);
    ASSERT_EQ(d._XSIRC, 0);
    d.PBOK();
    EXPECT_FALSE(d.isEnded());
    EXPECT_TRUE(d.resultsToSend().empty());
    // Nor does the redefinition dialog show without definitions.
    cadCall({"1000"});
    // Here the constructor itself gives up with -1, whereas the definition dialog above opened
    // with 0 on the same empty table.
    EXPECT_EQ(OXVATTDEFEDITDIALOG(nullptr, true)._XSIRC, -1);
}

TEST_F(AttDefDialogs, RedefinitionListsDefinitionsOfTheSameKind) {
    struct Case {
        std::string code, caption;
        std::vector<std::string> list;
        std::string selected;
        bool unknown;
    } cases[] = {
        {"1501", "Datenfeld umdefinieren", {"Kennzeichen intern", "Leistung intern"}, "Leistung intern", false},
        {"1070", "Textstelle umdefinieren", {"Stromkreis", "Klemme", "BMKZ"}, "BMKZ", false},
        // Unknown: the first definition's kind, its first item.
        {"4711", "Textstelle umdefinieren", {"Stromkreis", "Klemme", "BMKZ"}, "Stromkreis", true},
    };
    for (const auto& c : cases) {
        // Clears the boxes recorded for the case before, so that the count of one below belongs to
        // this case alone. The driver is switched on again after the reset, as in SetUp.
        drv::reset();
        drv::setActive(true);
        cadCall({c.code});
        // The message comes up while the constructor runs, so its answer has to be waiting
        // beforehand.
        if (c.unknown) drv::queueAnswer(gui::IDOK);
        OXVATTDEFEDITDIALOG d(nullptr, true);
        ASSERT_EQ(d._XSIRC, 0);
        EXPECT_EQ(d.caption(), c.caption);
        const auto& lb = d.get<gui::ListBox>("LBATTDEFS");
        EXPECT_EQ(items(lb), c.list) << c.code;
        EXPECT_EQ(lb.itemText(lb.currentItemNo()), c.selected);
        if (c.unknown) {
            ASSERT_EQ(drv::shownBoxes().size(), 1u);
            EXPECT_EQ(drv::shownBoxes()[0].text, "Unbekannter Code für Textstelle / Datenfeld: 4711");
            EXPECT_NE(drv::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
            EXPECT_TRUE(d.savePng(attDefPngDir() + "/OXVATTDEFEDITDIALOG.png"));
        } else {
            EXPECT_TRUE(drv::shownBoxes().empty());
        }
    }
    cadCall({"1500"});
    OXVATTDEFEDITDIALOG d(nullptr, true);
    // Item numbers count within the filtered list. For 1500 it holds only the data fields, so item
    // 2 is 1501 and not 1008, the second row of the table.
    d.get<gui::ListBox>("LBATTDEFS").setCurrentItemNo(2);
    d.get<gui::Button>("PBOK").press();
    EXPECT_EQ(d.statusToSend(), "JOB");
    // A redefinition answers with the new code alone, not with the six values of a definition.
    EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"1501"}));

    // Its cancel button answers the CAD side with nothing chosen.
    cadCall({"1500"});
    OXVATTDEFEDITDIALOG cancelled(nullptr, true);
    ASSERT_FALSE(cancelled.isEnded());
    cancelled.get<gui::Button>("PBCANCEL").press();
    EXPECT_TRUE(cancelled.isEnded());
    // End code 2 stands for cancel; the CAD side sees it as "CANCEL" with an empty result list.
    EXPECT_EQ(cancelled.endCode(), 2);
    EXPECT_EQ(cancelled.statusToSend(), "CANCEL");
    EXPECT_TRUE(cancelled.resultsToSend().empty());
}

}  // namespace
