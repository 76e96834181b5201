// The update dialog: refused where the symbol folder cannot be written, and
// its error line for a missing file or a folder without symbol data.
#include <QDialog>
#include <QPixmap>

#include "platform/gui/controls.h"
#include "platform/gui/render.h"
#include "platform/gui/testdriver.h"
#include "symbols/symupdatedialog.h"
#include "symbols/tests/libfixture.h"

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;

class UpdateDialog : public LibraryTest {};

TEST_F(UpdateDialog, UnwritableSymbolFolderGivesMinusOne) {
    // A parent that is a regular file fails for root too.
    testsupport::writeAll(folder_.file("plain"), "x");
    settings_.symbols = folder_.file("plain/SYMLIBS");
    gui::test::queueAnswer(1);  // the read-only message
    SYMUPDATEDIALOG dlg(nullptr, false);
    EXPECT_EQ(dlg._XSIRC, -1);
}

TEST_F(UpdateDialog, ErrorLineForMissingFileAndMissingSymbolData) {
    SYMUPDATEDIALOG dlg(nullptr, false);
    ASSERT_NE(dlg._XSIRC, -1);
    dlg.window()->show();
    auto& edit = dlg.get<gui::Edit>("SLEFILE");
    edit.setCaption(folder_.file("NONE.UPD"));
    dlg.PBOK();
    EXPECT_EQ(dlg.control("ERRMSG")->caption(), "Datei nicht gefunden");
    testsupport::writeAll(folder_.file("EMPTY/LIB.UPD"), "[LIB]\r\n");
    edit.setCaption(folder_.file("EMPTY/LIB.UPD"));
    dlg.PBOK();
    EXPECT_EQ(dlg.control("ERRMSG")->caption(), "Keine Symboldaten gefunden.");
    EXPECT_FALSE(dlg.isEnded());
    const stdfs::path png = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(png);
    EXPECT_TRUE(tamo::gui::savePng(dlg.window()->grab().toImage(), (png / "SymUpdateWin.png").string()));
}

// "..." fills the file field with the file chosen; a cancelled file dialog
// answers false and leaves the field as it was.
TEST_F(UpdateDialog, BrowseTakesTheChosenFileOnly) {
    SYMUPDATEDIALOG dlg(nullptr, false);
    ASSERT_NE(dlg._XSIRC, -1);
    auto& edit = dlg.get<gui::Edit>("SLEFILE");
    edit.setCaption("ALT.UPD");
    gui::test::queueFileAnswer({});
    EXPECT_FALSE(dlg.PBBROWSE());
    EXPECT_EQ(edit.text(), "ALT.UPD");
    gui::test::queueFileAnswer({folder_.file("NEU.UPD")});
    EXPECT_TRUE(dlg.PBBROWSE());
    EXPECT_EQ(edit.text(), folder_.file("NEU.UPD"));
    ASSERT_EQ(gui::test::fileRequests().size(), 2u);
    EXPECT_EQ(gui::test::fileRequests()[0].caption, "Update-Datei auswaehlen");
}

}  // namespace
}  // namespace tamo::symbols::testing
