// The ZUV batch plot and new drawing number dialogs headless: choosing
// drawings of the current project, the hand-over to the batch plot, and
// the two codes of a new drawing number through the later-dialog door.
#include "editions/zuvproject/zuvbatchplot.h"
#include "editions/zuvproject/zuvzlnew.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPixmap>

#include <fstream>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "editions/tests/zuvproject_fixture.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::editions;
namespace zbdrv = tamo::gui::test;

namespace {

// Puts two sibling folders under the project root: "4711", made the current project with drawings
// A, B and C, and "Fremd", left empty for a test that needs drawings from elsewhere. File choices
// are answered from a queue, so a test queues the answer, calls PBADD and reads the list back
// through the static helpers.
class ZuvBatchPlotTest : public zuvproject_test::ZuvProjectsEnv {
protected:
    void SetUp() override {
        ZuvProjectsEnv::SetUp();
        project = projects / "4711";
        other = projects / "Fremd";
        projects_test::stdfs::create_directories(project);
        projects_test::stdfs::create_directories(other);
        for (const char* n : {"A.DWG", "B.DWG", "C.DWG"}) projects_test::writeAll(project / n, "AC1015");
        // Set before a test builds its dialog: the file request is expected to start in this
        // folder, and chosen names are matched against the drawings in it.
        app::setCurrentProjectDirectory(project.string());
    }
    // The SERIENPLOTDIALOG handler of one test captures a local vector by reference, so its
    // registration must not outlive that test. Names a test did not register are unregistered as
    // well.
    void TearDown() override {
        app::unregisterLaterDialog("SERIENPLOTDIALOG");
        app::unregisterLaterDialog("ZUVBATCHPLOTDIALOG");
        app::unregisterLaterDialog("ZUVZLNEWDIALOG");
        ZuvProjectsEnv::TearDown();
    }
    std::string in(const projects_test::stdfs::path& folder, const char* name) const {
        return (folder / name).string();
    }
    static std::vector<std::string> listed(const ZUVBATCHPLOTDIALOG& d) {
        std::vector<std::string> out;
        const auto& lb = d.get<gui::ListBox>("LBDWGS");
        // List box items count from 1, so the loop runs up to and including itemCount().
        for (int i = 1; i <= lb.itemCount(); ++i) out.push_back(lb.itemText(i));
        return out;
    }
    static bool plotEnabled(const ZUVBATCHPLOTDIALOG& d) { return d.control("PBPLOT")->isEnabled(); }

    projects_test::stdfs::path project, other;
};

}  // namespace

// The files are answered as B, A and expected as A, B without extension, so the order comes from
// the list and not from the choice.
TEST_F(ZuvBatchPlotTest, ChosenDrawingsAreListedByNameAndASecondChoiceReplacesThem) {
    ZUVBATCHPLOTDIALOG d(nullptr);
    EXPECT_TRUE(listed(d).empty());
    EXPECT_FALSE(plotEnabled(d));
    zbdrv::queueFileAnswer({in(project, "B.DWG"), in(project, "A.DWG")});
    d.PBADD();
    ASSERT_FALSE(zbdrv::fileRequests().empty());
    const auto& req = zbdrv::fileRequests().back();
    EXPECT_EQ(req.kind, "open");
    EXPECT_EQ(req.caption, "Zeichnungen hinzufügen");
    EXPECT_EQ(req.initialDir, project.string());
    // A fatal check, since the next line indexes the first filter.
    ASSERT_EQ(req.filters.size(), 1u);
    EXPECT_EQ(req.filters[0].first, "Zeichnungen");
    EXPECT_EQ(listed(d), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(d.get<gui::ListBox>("LBDWGS").currentItemNo(), 1);
    EXPECT_TRUE(plotEnabled(d));
    zbdrv::queueFileAnswer({in(project, "C.DWG")});
    d.PBADD();
    EXPECT_EQ(listed(d), std::vector<std::string>{"C"});
    EXPECT_EQ(d.get<gui::ListBox>("LBDWGS").currentItemNo(), 1);  // a single drawing is chosen too
    zbdrv::queueFileAnswer({});                                   // cancelled: nothing changes
    d.PBADD();
    EXPECT_EQ(listed(d), std::vector<std::string>{"C"});
}

// A choice counts by file name, not by folder or letter case: "B.dwg" from "Fremd" is listed
// because the project holds "B.DWG", while "X.dwg" has no counterpart there and is dropped.
TEST_F(ZuvBatchPlotTest, OnlyNamesOfProjectDrawingsAreTaken) {
    for (const char* n : {"B.dwg", "X.dwg"}) projects_test::writeAll(other / n, "AC1015");
    ZUVBATCHPLOTDIALOG d(nullptr);
    // B stands in the project as well, X only elsewhere.
    zbdrv::queueFileAnswer({in(other, "X.dwg"), in(other, "B.dwg")});
    d.PBADD();
    EXPECT_EQ(listed(d), std::vector<std::string>{"B"});
    zbdrv::queueFileAnswer({in(other, "X.dwg")});
    d.PBADD();
    // Unlike a cancelled request, which keeps the old list, a choice without a project drawing
    // empties it and disables the plot button.
    EXPECT_TRUE(listed(d).empty());
    EXPECT_FALSE(plotEnabled(d));
}

TEST_F(ZuvBatchPlotTest, PlotHandsTheDrawingsToTheBatchPlotAndStaysOpen) {
    std::vector<std::vector<std::string>> handed;
    app::registerLaterDialog("SERIENPLOTDIALOG", [&](app::WindowHandle owner, const std::vector<Value>& args) {
        EXPECT_TRUE(args.empty());
        // Leads from the window handle back to the dialog and on to the interface that carries the
        // drawings. If either step gives null, names stays empty and the comparison after the
        // press fails instead of crashing here.
        const auto* plotOwner = dynamic_cast<const drawings::SerienPlotOwner*>(
            gui::Dialog::fromWindow(app::ownWidgetOf(owner)));
        std::vector<std::string> names;
        if (plotOwner)
            for (const auto& dwg : plotOwner->ADWGS()) names.push_back(dwg->_XCPHYSICALNAME);
        // One entry is added per call, so the final comparison also proves that the hand-over
        // happens exactly once.
        handed.push_back(names);
        return app::DialogOutcome{0, {}};
    });
    ZUVBATCHPLOTDIALOG d(nullptr);
    zbdrv::queueFileAnswer({in(project, "C.DWG"), in(project, "A.DWG")});
    d.PBADD();
    d.press("PBPLOT");
    EXPECT_EQ(handed, (std::vector<std::vector<std::string>>{{"A", "C"}}));
    EXPECT_FALSE(d.isEnded());
}

TEST_F(ZuvBatchPlotTest, NewDrawingNumberGivesFormatAndDocumentType) {
    installZuvDialogs();
    struct Case {
        const char* format;  // button pressed, or nullptr
        const char* type;
        bool cancel;
        std::int16_t status;
        const char* wantFormat;
        const char* wantId;
    };
    // The first row presses OK alone and so shows the preset, "0" and "CAD". The last row picks
    // two buttons and then cancels: status 2, and neither choice is given out.
    const Case cases[] = {
        {nullptr, nullptr, false, 0, "0", "CAD"},
        {"RBA3", "RBPC", false, 0, "3", "MAN"},
        {"RBA4", "RBPZL", false, 0, "4", "PZL"},
        {"RBA1", "RBPC", true, 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format ? c.format : "as preset");
        // Registered before the dialog is shown, because showLaterDialog gives back the finished
        // outcome. The handler refers to the row of this pass and is removed before the next one.
        zbdrv::onDialog("ZUVZLNEWDIALOG", [&](gui::Dialog& dlg) {
            if (c.format) dlg.press(c.format);
            if (c.type) dlg.press(c.type);
            dlg.press(c.cancel ? "PBCANCEL" : "PBOK");
        });
        const auto out = app::showLaterDialog("ZUVZLNEWDIALOG", 0);
        zbdrv::removeDialogHandler("ZUVZLNEWDIALOG");
        ASSERT_TRUE(out);
        EXPECT_EQ(out->status, c.status);
        // A missing key and an empty text both read as "", so the cancelled row accepts either.
        auto result = [&](const char* key) {
            const auto it = out->results.find(key);
            return it == out->results.end() ? std::string() : it->second.textOr();
        };
        EXPECT_EQ(result("_XCFORMAT"), c.wantFormat);
        EXPECT_EQ(result("_XCID"), c.wantId);
    }
    // Cancelled, the dialog's own results stay empty.
    ZUVZLNEWDIALOG d(nullptr);
    d.press("PBCANCEL");
    EXPECT_EQ(d._XSIRC, 2);
    EXPECT_EQ(d._XCFORMAT, "");
    EXPECT_EQ(d._XCID, "");
}

TEST_F(ZuvBatchPlotTest, BatchPlotOpensThroughItsDoor) {
    installZuvDialogs();
    zbdrv::onDialog("ZUVBATCHPLOTDIALOG", [](gui::Dialog& dlg) { dlg.press("PBCANCEL"); });
    const auto out = app::showLaterDialog("ZUVBATCHPLOTDIALOG", 0);
    zbdrv::removeDialogHandler("ZUVBATCHPLOTDIALOG");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 2);
    // The whole list is compared, so a second dialog opened along the way would fail the test.
    EXPECT_EQ(zbdrv::shownDialogs(), std::vector<std::string>{"ZUVBATCHPLOTDIALOG"});
}

TEST_F(ZuvBatchPlotTest, ScreenshotsOfTheBatchPlotAndNewNumberDialogs) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    ZUVBATCHPLOTDIALOG plot(nullptr);
    zbdrv::queueFileAnswer({in(project, "B.DWG"), in(project, "A.DWG")});
    // Filled first so that the picture shows list entries and an enabled plot button.
    plot.PBADD();
    plot.show();
    EXPECT_TRUE(tamo::gui::savePng(plot.window()->grab().toImage(), dir + "/zuvBatchPlotWIN.png"));
    ZUVZLNEWDIALOG number(nullptr);
    number.show();
    EXPECT_TRUE(tamo::gui::savePng(number.window()->grab().toImage(), dir + "/zuvZlNewWIN.png"));
}
