// The take-off dialog headless: not shown without report definitions or
// symbol names, enabling, removing and adding drawings, the numbering
// switch and the hand-over to the output dialog.
#include "editions/takeoff/zuvmassendialog.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/ui/oxlv.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "drawings/zv.h"
#include "editions/install.h"
#include "editions/takeoff/takeofflinks.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "results/output/oxreportsdialog.h"
#include "results/tests/oxm_fixture.h"

using namespace tamo;
using namespace tamo::editions;
namespace zdrv = tamo::gui::test;

namespace {

// A register that knows the drawing numbers "1".."9": internal "AB" + the
// number, external counting down, so both orders differ.
class ZuvDialogRegister : public drawings::ZV {
public:
    // The other methods answer for the number sought last, so a seek has to come first. Text
    // without a leading number makes stoi throw; SetUp therefore gives each drawing a number.
    bool SEEKDWGNR(const std::string& number) override {
        current_ = std::stoi(number);
        return current_ > 0;
    }
    std::string CDWGNR() const override { return "AB" + std::to_string(current_); }
    // Number 1 becomes K9 and number 3 becomes K7, so sorting by the external number reverses the
    // rows.
    std::string CDWGNREXT() const override { return "K" + std::to_string(10 - current_); }
    std::string CINDEX() const override { return "i" + std::to_string(current_); }
    std::string CINDEXT() const override { return "e" + std::to_string(current_); }
    std::string CSTATUS() const override { return "int"; }
    std::string CSTATUSEXTERN() const override { return "ext"; }
    drawings::ZV& DESTROY() override {
        ++destroyed;
        return *this;
    }
    // Counted for the class, because the dialog owns the register and a test has no access to the
    // object. SetUp sets it back to 0 for each test.
    static inline int destroyed = 0;

private:
    int current_ = 0;
};

class ZuvDialogLinks : public TakeoffLinks {
public:
    // Each call hands over a new register and ignores the folder, so no test depends on register
    // tables on disk.
    std::unique_ptr<drawings::ZV> makeZl(const std::string&) override { return std::make_unique<ZuvDialogRegister>(); }
};

class ZuvDialogTest : public oxm_test::OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        // Only the address of the member is passed on, so TearDown has to withdraw it before the
        // fixture and links_ go away.
        setTakeoffLinks(&links_);
        ZuvDialogRegister::destroyed = 0;
        // Kind "IN" numbers 1..6 (the fixture's rows 1, 2 and KELLER among
        // them), each with a register number.
        EXPECT_NE(tamo::data::CHECKDBFSTRUCTURE((proj / "PLAN_LIS.DBF").string(), tamo::data::layouts::planLisWanted()),
                  -1);
        tamo::dbf::Table t;
        ASSERT_TRUE(t.open((proj / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Exclusive));
        for (t.goTop(); !t.eof(); t.skip(1)) EXPECT_TRUE(t.deleteRecord());
        // Deleting only flags the rows; pack takes them out of the file, so the new rows are the
        // only ones left.
        EXPECT_TRUE(t.pack());
        for (int n = 1; n <= 6; ++n) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("ART", "IN"));
            EXPECT_TRUE(t.putNumber("NR", n));
            EXPECT_TRUE(t.putString("DWGNR", std::to_string(n)));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // The index file was built for the rows just packed away and would no longer fit the
        // table.
        oxm_test::stdfs::remove(proj / "PLAN_LIS.NTX");
    }
    void TearDown() override {
        setTakeoffLinks(nullptr);
        app::unregisterLaterDialog("OXREPORTSDIALOG");
        OxmEnv::TearDown();
    }
    std::string menu() const { return (proj / "OX4R2K.MNU").string(); }
    std::unique_ptr<ZUVMASSENDIALOG> open() { return std::make_unique<ZUVMASSENDIALOG>(nullptr, menu()); }
    void mark(const std::vector<std::string>& names) {
        tamo::drawings::OXDWGS marks;
        ASSERT_TRUE(marks.TAGMAT(names, false, true));
    }
    static std::vector<std::string> column(const ZUVMASSENDIALOG& d, const std::string& name) {
        std::vector<std::string> out;
        // Reads the items in the order of the list, so the result shows the sorting as well as the
        // texts.
        for (const auto& item : app::GETLVITEMS(d.get<app::OXLV>("LVDWGS"))) out.push_back(item.text(name));
        return out;
    }
    static bool enabled(const ZUVMASSENDIALOG& d, const char* name) { return d.control(name)->isEnabled(); }
    std::string masAus(int nr) {
        tamo::dbf::Table t;
        EXPECT_TRUE(t.open((proj / "PLAN_LIS.DBF").string(), tamo::dbf::Share::Shared));
        for (t.goTop(); !t.eof(); t.skip(1))
            if (static_cast<int>(t.getNumber("NR")) == nr) return t.getString("MAS_AUS", true);
        // Tells a drawing missing from the table apart from one without a mark, which gives an
        // empty text.
        return "?";
    }

    ZuvDialogLinks links_;
};

TEST_F(ZuvDialogTest, NotShownWithoutReportDefinitionsOrSymbolNames) {
    oxm_test::stdfs::remove(master / "OXREPS.DBF");
    // Answers the retry prompt that the missing report definitions raise.
    zdrv::queueAnswer(gui::IDNO);
    EXPECT_EQ(open()->_XSIRC, -1);

    // The definitions are put back first, so the next refusal can come only from the scratch table
    // of the symbol names.
    writeReports(master / "OXREPS.DBF");
    oxm_test::stdfs::create_directories(proj / "ZUVSYM.TMP");  // the scratch table cannot be made
    EXPECT_EQ(open()->_XSIRC, -1);
    // The main window's door answers -1 the same way.
    installTakeoffDialog();
    const auto outcome = app::showLaterDialog("ZUVMASSENDIALOG", 0);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, -1);
    // All three attempts were refused before a dialog came up, including the one through the main
    // window.
    EXPECT_TRUE(zdrv::shownDialogs().empty());
}

// The editions' install puts the dialog behind the main window's door: the
// door opens the dialog (here one that finds no report definitions), not
// the "not available" notice.
TEST_F(ZuvDialogTest, TheEditionsInstallPutsTheDialogBehindItsDoor) {
    // Removes an entry an earlier test may have left, so only install can have filled the door.
    app::unregisterLaterDialog("ZUVMASSENDIALOG");
    editions::install();
    // Set again after install, so that the dialog uses the register of this fixture whatever links
    // install has put in place.
    setTakeoffLinks(&links_);
    oxm_test::stdfs::remove(master / "OXREPS.DBF");
    zdrv::queueAnswer(gui::IDNO);
    const auto outcome = app::showLaterDialog("ZUVMASSENDIALOG", 0);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, -1);
    // The queued answer was used up, which shows that the dialog was reached and asked its retry
    // question.
    EXPECT_EQ(zdrv::pendingAnswers(), 0);
}

TEST_F(ZuvDialogTest, EmptyListDisablesExcelAndRemove) {
    auto d = open();
    ASSERT_NE(d->_XSIRC, -1);
    EXPECT_EQ(d->get<app::OXLV>("LVDWGS").itemCount(), 0);
    EXPECT_FALSE(enabled(*d, "PBEXCEL"));
    EXPECT_FALSE(enabled(*d, "PBDEL"));
    EXPECT_TRUE(enabled(*d, "PBADD"));
    d->get<app::OXLV>("LVDWGS").deselectAll();
    mark({"IN-0001"});
    d->UPDATEDWGS();
    // After UPDATEDWGS a row is selected as well as listed, which is why removing is enabled too.
    // Excel needs only a row in the list; removing needs a selected one.
    EXPECT_TRUE(enabled(*d, "PBEXCEL"));
    EXPECT_TRUE(enabled(*d, "PBDEL"));
    d->get<app::OXLV>("LVDWGS").deselectAll();
    // Runs the list's handler by hand, so that the buttons follow the selection just changed.
    d->DISPATCHLVS("LVDWGS");
    EXPECT_TRUE(enabled(*d, "PBEXCEL"));
    EXPECT_FALSE(enabled(*d, "PBDEL"));
}

TEST_F(ZuvDialogTest, RemovingRowsMakesTheRowBeforeCurrent) {
    struct Case {
        std::vector<int> rows;
        int current;
        std::vector<std::string> left;
    };
    // The row before the first removed one becomes current: without rows 5 and 6 that is 4.
    // Removing rows 1 and 2 leaves none before them, so the new first row is taken.
    const Case cases[] = {
        {{1, 2}, 1, {"IN-0003", "IN-0004", "IN-0005", "IN-0006"}},
        {{5, 6}, 4, {"IN-0001", "IN-0002", "IN-0003", "IN-0004"}},
    };
    for (const auto& c : cases) {
        // Removing takes the marks out of the drawing list, so the second case has to mark all six
        // drawings again.
        mark({"IN-0001", "IN-0002", "IN-0003", "IN-0004", "IN-0005", "IN-0006"});
        auto d = open();
        auto& lv = d->get<app::OXLV>("LVDWGS");
        ASSERT_EQ(lv.itemCount(), 6);
        lv.deselectAll();
        for (int r : c.rows) lv.selectItem(r);
        // Called directly, without the button, on the rows selected above.
        d->PBDEL();
        EXPECT_EQ(column(*d, "ZL_DWG"), c.left);
        EXPECT_EQ(lv.currentItemNo(), c.current);
    }
    // The marks in the drawing list changed at once.
    EXPECT_EQ(masAus(5), "");
    EXPECT_NE(masAus(1), "");
}

TEST_F(ZuvDialogTest, ExternalNumbersShowAndSort) {
    mark({"IN-0001", "IN-0002", "IN-0003"});
    auto d = open();
    EXPECT_EQ(column(*d, "ZL_ZNR"), (std::vector<std::string>{"1 HDL A B 1", "1 HDL A B 2", "1 HDL A B 3"}));
    EXPECT_EQ(column(*d, "ZL_INDEX"), (std::vector<std::string>{"i1", "i2", "i3"}));
    // The switch changes the caption and number texts and sorts anew: drawing 3 has K7 and moves
    // to the top.
    d->get<gui::RadioButton>("RBEXTERN").press();
    auto& lv = d->get<app::OXLV>("LVDWGS");
    EXPECT_EQ(lv.column(lv.columnNo("ZL_ZNR")).caption, "Z.-Nr. extern");
    EXPECT_EQ(column(*d, "ZL_ZNR"), (std::vector<std::string>{"K7", "K8", "K9"}));
    EXPECT_EQ(column(*d, "ZL_DWG"), (std::vector<std::string>{"IN-0003", "IN-0002", "IN-0001"}));
    EXPECT_EQ(column(*d, "ZL_STATUS"), (std::vector<std::string>{"ext", "ext", "ext"}));
    d->get<gui::RadioButton>("RBINTERN").press();
    EXPECT_EQ(column(*d, "ZL_DWG"), (std::vector<std::string>{"IN-0001", "IN-0002", "IN-0003"}));

    const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/ZUVMASSENWIN.png";
    oxm_test::stdfs::create_directories(oxm_test::stdfs::path(png).parent_path());
    EXPECT_TRUE(d->savePng(png));
    d->CLEANUP();
    // Counted while the dialog object still exists, so it is CLEANUP that ends the register, and
    // exactly once.
    EXPECT_EQ(ZuvDialogRegister::destroyed, 1);
}

TEST_F(ZuvDialogTest, AddingMarksTheChosenDrawings) {
    auto d = open();
    // The lower-case name still finds IN-0002, while FREMD matches no drawing and is left out
    // without a message.
    zdrv::queueFileAnswer({(proj / "in-0002.dwg").string(), (proj / "FREMD.DWG").string()});
    d->PBADD();
    ASSERT_FALSE(zdrv::fileRequests().empty());
    const auto& req = zdrv::fileRequests().back();
    EXPECT_EQ(req.kind, "open");
    EXPECT_EQ(req.caption, "Zeichnungen hinzufügen");
    EXPECT_EQ(req.initialDir, proj.string());
    EXPECT_NE(masAus(2), "");
    EXPECT_EQ(masAus(1), "");
    EXPECT_EQ(column(*d, "ZL_DWG"), (std::vector<std::string>{"IN-0002"}));
    // An empty choice is how the test driver plays a cancelled file dialog.
    zdrv::queueFileAnswer({});
    d->PBADD();  // cancelled: nothing changes
    EXPECT_EQ(d->get<app::OXLV>("LVDWGS").itemCount(), 1);
}

TEST_F(ZuvDialogTest, ExcelRunsTheTakeoffAndOpensTheOutputOfGroup14) {
    struct Call {
        double group = 0;
        const results::OXREPORTSOWNER* owner = nullptr;
    };
    std::vector<Call> calls;
    // Stands in for the output dialog and records its arguments. The lambda refers to the local
    // calls, so the entry must not be used after this test; TearDown takes it out.
    app::registerLaterDialog("OXREPORTSDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        Call c;
        if (!args.empty()) c.group = args[0].number();
        if (args.size() > 1)
            if (auto o = std::dynamic_pointer_cast<results::OXREPORTSARGS>(args[1].object())) c.owner = o->owner;
        calls.push_back(c);
        return app::DialogOutcome{};
    });
    mark({"IN-0001"});
    auto d = open();
    d->PBEXCEL();
    // Without the transfer file the take-off fails, so the output dialog must not open and the
    // reason goes to the message line.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(d->control("ERRMSG")->caption(),
              "CAD-Übergabedatei " + (proj / "IN-0001").string() + ".TXT nicht gefunden.");

    // A line shorter than zuvLine writes: block and id stand in their columns and the coding is
    // blank, so the object ends up as the one uncoded error. That error does not keep the output
    // dialog from opening.
    std::ofstream((proj / "IN-0001.TXT").string(), std::ios::binary) << "SAL5          DOSE              \r\n";
    d->PBEXCEL();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].group, 14);
    // The cast takes the address of the owner part inside the dialog, the type the arguments
    // carry.
    ASSERT_EQ(calls[0].owner, static_cast<const results::OXREPORTSOWNER*>(d.get()));
    EXPECT_EQ(calls[0].owner->OMASSEN(), d->engine());
    EXPECT_EQ(calls[0].owner->OLV()->itemCount(), 1);
    EXPECT_EQ(d->engine()->_XOERRORS.IHOWMANY(), 1);  // uncoded
    // The successful run has to clear the message of the failed one.
    EXPECT_EQ(d->control("ERRMSG")->caption(), "");
}

}  // namespace
