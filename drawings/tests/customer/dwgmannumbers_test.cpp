// The drawing manager's number dialogs over a project with its settings, its
// drawing list and a German register of its own: the proposal of a new
// number and its checks, the proposal after a change of the project
// settings, and the index history in both views.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>

#include "app/tables/oopendbf.h"
#include "common/date.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "drawings/customer/dwgcadfiles.h"
#include "drawings/customer/zlnewdlg.h"
#include "drawings/customer/zvindhisdlg.h"
#include "drawings/registers/oxzl.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "tender/kxsetdlg.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"

namespace {

namespace nfs = std::filesystem;
namespace gui = tamo::gui;
using tamo::drawings::ZLNEWDIALOG;
using tamo::drawings::ZVINDHISDIALOG;
using tamo::tender::KXPROJEKTANGABEN;

// The manager as the number dialogs see it; keeps the settings it is given.
struct NumbersTestManager : tamo::drawings::DrawingManagerState {
    tamo::app::OXDBSERVER* ODB() override { return db.get(); }
    tamo::drawings::ZV* OZV() override { return reg; }
    tamo::data::PV* OPV() override { return nullptr; }
    const tamo::drawings::DrawingGroups& DWGS() const override { return groups; }
    std::vector<std::string> selectedDrawingIds() override { return {}; }
    bool drawingLaunched() const override { return false; }
    KXPROJEKTANGABEN* OPA() override { return pa.get(); }
    // The project number is noted before the move, because the parameter is empty afterwards. The
    // tests read the list to see whether the dialog handed settings over, and how often.
    void SETOPA(std::shared_ptr<KXPROJEKTANGABEN> settings) override {
        given.push_back(settings ? settings->_XCPROJEKTNUMMER : "<none>");
        pa = std::move(settings);
    }

    tamo::app::OXDBSERVERPTR db;
    // Points to the register owned by the fixture; the manager does not delete it.
    tamo::drawings::ZV* reg = nullptr;
    tamo::drawings::DrawingGroups groups;
    std::shared_ptr<KXPROJEKTANGABEN> pa;
    std::vector<std::string> given;  // project numbers of the settings handed over
};

class DwgManNumbersTest : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        gui::test::reset();
        tamo::setDateFormat("DD.MM.YY");
        tamo::dbf::setDeletedHidden(true);
        ASSERT_TRUE(tamo::tender::KXCHECKDBS(project.string()));
        {
            // The settings are written by one object and read back by another below, so the
            // manager works with what is really stored in KXSET.DBF.
            KXPROJEKTANGABEN pa(in("KXSET.DBF"));
            pa._XCPROJEKTNUMMER = "P-100";
            pa._XCOZMASKE = "1122PPPPI";
            ASSERT_TRUE(pa.SAVE2DB(in("KXSET.DBF")));
        }
        man_.pa = std::make_shared<KXPROJEKTANGABEN>(in("KXSET.DBF"));
        ASSERT_TRUE(tamo::data::CHECK_PLAN_LIS(project.string()));
        // The drawing number field has 30 characters, the same limit the dialog checks further
        // down.
        ASSERT_NE(tamo::data::CHECKDBFSTRUCTURE(in("PLAN_LIS.DBF"), {{"DWGNR", 'C', 30, 0}}), -1);
        {
            tamo::dbf::Table t;
            ASSERT_TRUE(t.open(in("PLAN_LIS.DBF"), tamo::dbf::Share::Exclusive));
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("ART", "IN"));
            ASSERT_TRUE(t.putNumber("NR", 7));
            ASSERT_TRUE(t.commit());
        }
        // Opened for the manager after the block above has closed its exclusive table. The two
        // must not be swapped.
        ASSERT_TRUE(tamo::app::OOPEN_DBF(in("PLAN_LIS.DBF"), "", true, man_.db));
        // Puts the table on its single row, IN 7, from which the dialogs make the proposal
        // P-100-IN-0007.
        man_.db->goTop();
        nfs::create_directories(project / "register");
        // The register gets a folder of its own inside the project, so the numbers saved here meet
        // no others.
        reg_ = std::make_unique<tamo::drawings::OXZL>((project / "register").string());
        ASSERT_NE(reg_->_XSIRC, -1);
        man_.reg = reg_.get();
    }
    // The table and the register are closed before the base class takes its environment down. The
    // dialog handler goes first, so that it cannot answer in a later test.
    void TearDown() override {
        gui::test::removeDialogHandler("KXSETDIALOG");
        man_.db.reset();
        reg_.reset();
        gui::test::reset();
        TenderEnv::TearDown();
    }
    // Can be called repeatedly for one number: the register is asked first, so the first call
    // creates the entry and later calls save a new state of it. The index history tests build
    // their histories this way.
    void registerNumber(const std::string& number, const std::string& index, const std::string& extIndex) {
        tamo::drawings::ZVDATA d;
        d.created = tamo::Date::fromYmd(2024, 4, 1);
        d.docType = "CAD";
        d.number = number;
        d.index = index;
        d.indexDate = "02.04.24";
        d.indexBy = "mk";
        d.extNumber = "K-" + number;
        d.extIndex = extIndex;
        d.statusInt = "1";
        KXPROJEKTANGABEN p;
        p._XCPROJEKTNUMMER = "P-100";
        const bool isNew = !tamo::drawings::registerHolds(*reg_, number);
        ASSERT_TRUE(reg_->SAVEDATA(isNew, &p, d));
    }
    // The pictures go below the build directory. Creating a folder that is already there is no
    // error, so every test may call this.
    static std::string shotDir() {
        const nfs::path p = nfs::path(TAMO_BINARY_DIR) / "screenshots" / "drawings";
        nfs::create_directories(p);
        return p.string();
    }

    NumbersTestManager man_;
    std::unique_ptr<tamo::drawings::OXZL> reg_;
};

TEST_F(DwgManNumbersTest, ProposesProjectNumberKindAndNumber) {
    ZLNEWDIALOG d(nullptr, man_);
    // The proposal stands in the field as soon as the dialog is constructed: project number P-100,
    // kind IN and the number 7 filled up to four digits.
    EXPECT_EQ(d.get<gui::Edit>("SLEDWGNR").text(), "P-100-IN-0007");
    EXPECT_EQ(d.control("ERRMSG")->caption(), "");
    d.show();
    QApplication::setActiveWindow(d.window());
    EXPECT_TRUE(d.savePng(shotDir() + "/ZLNEWWIN.png"));
    d.PBOK();
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XCDWGNR, "P-100-IN-0007");
}

TEST_F(DwgManNumbersTest, ARegisteredProposalIsRefusedAtOnce) {
    registerNumber("P-100-IN-0007", "A", "");
    ZLNEWDIALOG d(nullptr, man_);
    // The message is there before OK is pressed, since the proposal is checked when it is made. OK
    // then leaves the dialog open and the result empty.
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Diese Zeichnungsnummer existiert bereits.");
    d.PBOK();
    EXPECT_FALSE(d.isGone());
    EXPECT_TRUE(d._XCDWGNR.empty());
}

TEST_F(DwgManNumbersTest, TheNumberTypedIsCheckedAndTrimmed) {
    registerNumber("P-100-IN-0007", "A", "");
    struct Case {
        const char* typed;
        const char* message;  // empty: taken
        const char* taken;
    };
    // Blanks around the number do not count, neither for the search in the register nor for the
    // result. The limit is exact: 30 characters are taken and 31 are refused.
    const Case cases[] = {
        {"", "Kein Zeichnungsnummer angegeben.", ""},
        {"   ", "Kein Zeichnungsnummer angegeben.", ""},
        {" P-100-IN-0007 ", "Diese Zeichnungsnummer existiert bereits.", ""},
        // The beginning of a registered number is a number of its own.
        {"P-100-IN-000", "", "P-100-IN-000"},
        {"  P-100-IN-0008  ", "", "P-100-IN-0008"},
        {"123456789012345678901234567890", "", "123456789012345678901234567890"},
        {"1234567890123456789012345678901", "Die Zeichnungsnummer ist zu lang (höchstens 30 Zeichen).", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new dialog for each case, so no message or result is left from the one before. Its own
        // proposal is registered and is replaced by the typed text.
        ZLNEWDIALOG d(nullptr, man_);
        d.get<gui::Edit>("SLEDWGNR").setText(c.typed);
        d.show();
        // The focus check below needs an active window, so the dialog is shown and activated
        // before OK.
        QApplication::setActiveWindow(d.window());
        d.PBOK();
        if (*c.message) {
            EXPECT_FALSE(d.isGone());
            EXPECT_EQ(d.control("ERRMSG")->caption(), c.message);
            EXPECT_TRUE(d.control("SLEDWGNR")->hasFocus());
        } else {
            EXPECT_EQ(d._XSIRC, 0);
        }
        EXPECT_EQ(d._XCDWGNR, c.taken);
    }
}

TEST_F(DwgManNumbersTest, CancelTakesNothing) {
    ZLNEWDIALOG d(nullptr, man_);
    d.press("PBCANCEL");
    // Cancel ends with 2, OK with 0. The proposal in the field must not reach the result.
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_TRUE(d._XCDWGNR.empty());
}

TEST_F(DwgManNumbersTest, ChangedProjectSettingsGiveANewProposal) {
    // Stands in for the user in the settings dialog that PBSETTINGS opens. The cast to a reference
    // throws if another dialog comes under this name, so a wrong dialog cannot pass unnoticed.
    gui::test::onDialog("KXSETDIALOG", [](gui::Dialog& d) {
        auto& dlg = dynamic_cast<tamo::tender::KXSETDIALOG&>(d);
        dlg.projectPage()->get<gui::Edit>("SLEPROJEKTNUMMER").setText("P-200");
        d.press("PBOK");
    });
    ZLNEWDIALOG d(nullptr, man_);
    d.PBSETTINGS();
    // The settings were handed over exactly once, and the proposal follows them: the project part
    // becomes P-200, while kind and number still come from the same row.
    EXPECT_EQ(man_.given, std::vector<std::string>{"P-200"});
    EXPECT_EQ(d.get<gui::Edit>("SLEDWGNR").text(), "P-200-IN-0007");

    // Cancelled there: settings and proposal stay.
    gui::test::onDialog("KXSETDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    d.get<gui::Edit>("SLEDWGNR").setText("eigene");
    d.PBSETTINGS();
    // Still the one entry from before, so a cancelled settings dialog hands nothing over. The
    // number typed by hand must survive as well.
    EXPECT_EQ(man_.given.size(), 1u);
    EXPECT_EQ(d.get<gui::Edit>("SLEDWGNR").text(), "eigene");
}

TEST_F(DwgManNumbersTest, IndexHistoryInBothViews) {
    registerNumber("Z-1", "A", "");
    registerNumber("Z-2", "A", "a");
    registerNumber("Z-2", "B", "a");  // internal change: history type 1
    registerNumber("Z-2", "C", "b");  // both: type 3
    registerNumber("Z-2", "C", "c");  // external only: type 2

    {
        ZVINDHISDIALOG d(nullptr, *reg_, "Z-1");
        auto& lv = d.get<gui::ListView>("LVHIS");
        ASSERT_EQ(lv.itemCount(), 1);
        EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    }
    // The number is given with blanks around it and must still find its history.
    ZVINDHISDIALOG d(nullptr, *reg_, "  Z-2 ");
    auto& lv = d.get<gui::ListView>("LVHIS");
    // Reads the list anew at each call, because switching the view fills it again.
    auto firstColumn = [&] {
        std::vector<std::string> out;
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, "INDHIS_INDEX"));
        return out;
    };
    EXPECT_TRUE(d.get<gui::RadioButton>("RBINTERN").isChecked());
    EXPECT_EQ(lv.column(1).caption, "Index intern");
    // Four saves give three internal entries: the last one changed just the external index, from b
    // to c, and so does not show in this view.
    EXPECT_EQ(firstColumn(), (std::vector<std::string>{"A", "B", "C"}));
    d.show();
    EXPECT_TRUE(d.savePng(shotDir() + "/ZVINDHISWIN.png"));

    d.press("RBEXTERN");
    EXPECT_EQ(lv.column(1).caption, "Index extern");
    // The register keeps the state before the first external index as well.
    EXPECT_EQ(firstColumn(), (std::vector<std::string>{"", "a", "b", "c"}));
    // After the switch the newest entry, the fourth, is selected.
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{4});
    // Pressing the button of the view already shown must change nothing: no further columns and no
    // doubled rows.
    d.press("RBEXTERN");
    EXPECT_EQ(lv.columnCount(), 8);
    EXPECT_EQ(firstColumn(), (std::vector<std::string>{"", "a", "b", "c"}));
    d.press("RBINTERN");
    EXPECT_EQ(lv.columnCount(), 8);
    EXPECT_EQ(firstColumn(), (std::vector<std::string>{"A", "B", "C"}));
    d.press("PBOK");
    EXPECT_EQ(d._XSIRC, 0);
}

TEST_F(DwgManNumbersTest, IndexHistoryListHasGridLines) {
    registerNumber("Z-2", "A", "a");
    registerNumber("Z-2", "B", "a");
    registerNumber("Z-2", "C", "b");
    ZVINDHISDIALOG d(nullptr, *reg_, "Z-2");
    auto& lv = d.get<gui::ListView>("LVHIS");
    ASSERT_EQ(lv.itemCount(), 3);
    // Counts the pixels in the grey of the grid lines over the whole drawn dialog. Other parts in
    // the same grey are counted too, which is why the test compares two counts.
    const auto gridPixels = [&] {
        const QImage img = d.render();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(0xd0, 0xd0, 0xd0)) ++n;
        return n;
    };
    // Has to be taken before the lines are switched off. The difference then belongs to the lines
    // alone, as everything else is drawn the same both times.
    const int shown = gridPixels();
    // Against the same list drawn without lines: the lines are the resource's.
    lv.setGridLines(false);
    EXPECT_GT(shown - gridPixels(), 300);
}

}  // namespace
