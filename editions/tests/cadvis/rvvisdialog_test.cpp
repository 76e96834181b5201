// The visualisation dialog headless: marking and the "> CAD" button, marks
// kept across drawings, an empty request, the zoom setting kept per project
// and the schematic error log's go-to reaching the dialog.
#include "editions/cadvis/rvvisdialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/oxlv.h"
#include "app/values/oydefaults.h"
#include "boards/schematic/rvvislinks.h"
#include "common/value.h"
#include "platform/gui/controls.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "results/tests/oxm_fixture.h"

using namespace tamo;
using namespace tamo::editions;
namespace rvdrv = tamo::gui::test;

namespace {

// This order is also the order in which enabledButtons reports, so the expected strings of the
// tests follow it. CBZOOM is not listed, which keeps the zoom box out of those comparisons.
const char* const kRvVisDialogButtons[] = {"PBMARK", "PBUNMARK", "PBMARKALL", "PBUNMARKALL", "PBOK", "PBCANCEL"};

// Every line, the last included, ends in CR LF, so records can simply be joined into one text for
// ADDVISDATA, as fill does.
std::string rvVisDialogHandle(const std::string& dwg, const std::string& word, const std::string& handle) {
    return "[HANDLE]\r\n" + dwg + "\r\n" + word + "\r\n" + handle + "\r\n[ENDOBJECT]\r\n";
}

class RvVisDialogTest : public oxm_test::OxmEnv {
protected:
    // TEMP has to be read before OxmEnv::SetUp, which may point it elsewhere. The driver is reset
    // before it is switched on, so no answers or handlers of an earlier test are left in it.
    void SetUp() override {
        if (const char* t = std::getenv("TEMP")) oldTemp_ = t;
        OxmEnv::SetUp();
        rvdrv::reset();
        rvdrv::setActive(true);
    }
    void TearDown() override {
        rvdrv::reset();
        OxmEnv::TearDown();
        // The environment's temporary folder goes with it: later tests of
        // this program find the one they started with.
        if (oldTemp_)
            ::setenv("TEMP", oldTemp_->c_str(), 1);
        else
            ::unsetenv("TEMP");
    }
    // Without a value TEMP was not set at all, and TearDown then removes the variable instead of
    // setting it to an empty text.
    std::optional<std::string> oldTemp_;
    // Two symbols and a route in IN-0001, one symbol in IN-0002.
    void fill(RVVIS& vis) {
        // The three records of IN-0001 show as two data rows, one for each word: handles 1 and 2
        // share the oxISym row.
        vis.ADDVISDATA(rvVisDialogHandle("IN-0001", "oxISym", "1") + rvVisDialogHandle("IN-0001", "oxISym", "2") +
                       rvVisDialogHandle("IN-0001", "oxITr", "3") + rvVisDialogHandle("IN-0002", "oxISym", "4"));
        vis.SORT();
    }
    // The image number carries the mark: 2 is a marked row, 1 an unmarked one. The result follows
    // the order of the rows.
    static std::vector<int> images(const RVVISDIALOG& d) {
        std::vector<int> out;
        for (const auto& item : app::GETLVITEMS(d.get<app::OXLV>("LVDATA"))) out.push_back(item.image);
        return out;
    }
    // Gives the names joined by single blanks, so one string comparison checks the enabled and the
    // disabled buttons together.
    static std::string enabledButtons(const RVVISDIALOG& d) {
        std::string out;
        for (const char* b : kRvVisDialogButtons)
            if (d.control(b)->isEnabled()) out += std::string(out.empty() ? "" : " ") + b;
        return out;
    }
    // Rows count from 1. The selection is made by code, so DISPATCHLVS has to follow for the
    // dialog to act on it.
    static void pickDrawing(RVVISDIALOG& d, int row) {
        auto& lv = d.get<app::OXLV>("LVDWGS");
        lv.DESELECTALL();
        lv.SELECTITEM(row);
        d.DISPATCHLVS("LVDWGS");
    }
    // An empty list of rows leaves nothing selected, which is how the state without a selection is
    // reached.
    static void pickData(RVVISDIALOG& d, const std::vector<int>& rows) {
        auto& lv = d.get<app::OXLV>("LVDATA");
        lv.DESELECTALL();
        for (int r : rows) lv.SELECTITEM(r);
        d.DISPATCHLVS("LVDATA");
    }
};

}  // namespace

TEST_F(RvVisDialogTest, MarkingEnablesTheHandOver) {
    RVVIS vis;
    fill(vis);
    RVVISDIALOG d(nullptr, false, vis);
    EXPECT_EQ(d.window()->windowTitle().toStdString(), "CAD-Visualisierung");
    // Fatal, because the next line dereferences the drawing.
    ASSERT_TRUE(d.selectedDrawing());
    EXPECT_EQ(d.selectedDrawing()->_XCLOGICALNAME, "IN-0001");
    // A new dialog starts with all data sets marked.
    EXPECT_EQ(images(d), (std::vector<int>{2, 2}));
    EXPECT_EQ(enabledButtons(d), "PBMARK PBUNMARK PBMARKALL PBUNMARKALL PBOK PBCANCEL");

    d.press("PBUNMARKALL");
    EXPECT_EQ(images(d), (std::vector<int>{1, 1}));
    // With no mark left there is nothing to hand over. One marked row is enough to enable the
    // button again, as the step with row 2 shows.
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
    // The row selection survives the refill.
    EXPECT_EQ(d.selectedData(), std::vector<int>{1});

    pickData(d, {2});
    d.press("PBMARK");
    EXPECT_EQ(images(d), (std::vector<int>{1, 2}));
    EXPECT_TRUE(d.control("PBOK")->isEnabled());
    EXPECT_EQ(d.selectedData(), std::vector<int>{2});

    // No row selected: only the buttons for all rows work.
    pickData(d, {});
    EXPECT_EQ(enabledButtons(d), "PBMARKALL PBUNMARKALL PBOK PBCANCEL");

    // Another drawing and back: the marks stay with the data sets.
    pickDrawing(d, 2);
    EXPECT_EQ(d.selectedDrawing()->_XCLOGICALNAME, "IN-0002");
    EXPECT_EQ(images(d), (std::vector<int>{2}));
    pickDrawing(d, 1);
    // Still {1, 2} and not the initial {2, 2}. IN-0002 showed {2} in between, so unmarking all had
    // touched just the drawing on display.
    EXPECT_EQ(images(d), (std::vector<int>{1, 2}));

    // No drawing selected: no data rows, only "Abbruch".
    d.get<app::OXLV>("LVDWGS").DESELECTALL();
    d.DISPATCHLVS("LVDWGS");
    EXPECT_FALSE(d.selectedDrawing());
    EXPECT_EQ(enabledButtons(d), "PBCANCEL");
}

TEST_F(RvVisDialogTest, ATextWithoutRecordsLeavesOnlyCancel) {
    RVVIS vis;
    vis.ADDVISDATA("no records here\r\n");
    RVVISDIALOG d(nullptr, false, vis);
    EXPECT_EQ(d.get<app::OXLV>("LVDWGS").itemCount(), 0);
    EXPECT_EQ(enabledButtons(d), "PBCANCEL");
}

TEST_F(RvVisDialogTest, ZoomIsKeptForTheNextDialog) {
    RVVIS vis;
    fill(vis);
    {
        // The inner block destroys the first dialog before the next one is built, so the second
        // can take the zoom state only from the stored setting.
        RVVISDIALOG d(nullptr, false, vis);
        EXPECT_TRUE(d.get<gui::Button>("CBZOOM").isChecked());
        d.press("CBZOOM");
        EXPECT_FALSE(d.get<gui::Button>("CBZOOM").isChecked());
        // Leaving by cancel must keep the changed zoom as well.
        d.press("PBCANCEL");
        EXPECT_TRUE(d.isEnded());
    }
    // The fallback -1 tells a missing setting from a stored 0.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("RVVIS_ZOOM", Value(-1.0)).numberOr(-1), 0.0);
    RVVISDIALOG next(nullptr, false, vis);
    EXPECT_FALSE(next.get<gui::Button>("CBZOOM").isChecked());
}

TEST_F(RvVisDialogTest, ErrorLogGoToOpensTheDialogWithItsCaption) {
    // Links the schematic's VisualisationDialog to the dialog under test. The links outlive this
    // test, so setRvVisLinks({}) clears them after SHOW.
    installRvVis();
    struct Seen {
        std::string caption;
        std::vector<std::string> drawings;
        int dataRows = 0;
    } seen;
    // The handler copies what it needs while the dialog is open and then cancels it, so that SHOW
    // can return. The checks follow afterwards on the copies.
    rvdrv::onDialog("RVVISDIALOG", [&](gui::Dialog& d) {
        seen.caption = d.window()->windowTitle().toStdString();
        for (const auto& item : app::GETLVITEMS(d.get<app::OXLV>("LVDWGS")))
            seen.drawings.push_back(item.text("DWG_LOGICAL"));
        seen.dataRows = d.get<app::OXLV>("LVDATA").itemCount();
        d.press("PBCANCEL");
    });
    boards::schematic::VisualisationList list;
    list.REINIT();
    list.ADDVISDATA(rvVisDialogHandle("IN-0002", "oxISym", "2F3"));
    list.SORT();
    boards::schematic::VisualisationDialog dlg(nullptr, false, list);
    dlg.CAPTION("Diagram / Gehe zu");
    dlg.SHOW();
    boards::schematic::setRvVisLinks({});
    // The caller's caption has replaced the default "CAD-Visualisierung".
    EXPECT_EQ(seen.caption, "Diagram / Gehe zu");
    EXPECT_EQ(seen.drawings, std::vector<std::string>{"IN-0002"});
    EXPECT_EQ(seen.dataRows, 1);
}

TEST_F(RvVisDialogTest, WindowLooksAsDesigned) {
    RVVIS vis;
    fill(vis);
    RVVISDIALOG d(nullptr, false, vis);
    // Unmarking row 2 puts a marked and an unmarked row into the picture.
    pickData(d, {2});
    d.press("PBUNMARK");
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    d.show();
    // Only the saving is checked; the picture itself is compared with nothing.
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/RVVISWIN.png"));
}
