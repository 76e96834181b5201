/*
 * Checks path splitting, file date reading and folder deletion. The path cases are plain string
 * work, while the others first build files under a temporary folder and then compare both the
 * returned flag and what is left on disk. Windows are played by the test driver: a dialog handler
 * or a queued answer is set before the call that needs it, and the record of what was shown is
 * read afterwards.
 */
#include "common/fileutil.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "data/killdir.h"
#include "platform/fs/fs.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "tabletest.h"

using namespace tamo;
using namespace tamo::data;
using namespace tamo::common;
namespace drv = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {
class FileUtil : public tabletest::TempDirTest {
protected:
    void touch(const std::string& name, const std::string& text = "x") { std::ofstream(path(name)) << text; }
};
}  // namespace

TEST(SplitPath, FileObject) {
    // The surrounding blanks are dropped and only the extension changes case, so every name put
    // together again ends in "x.DWG" though "x.dwg" went in.
    OXFILE f("  /proj/a/x.dwg ");
    EXPECT_EQ(f._XCDIR, "/proj/a/");
    EXPECT_EQ(f._XCFILE, "x");
    EXPECT_EQ(f._XCEXT, ".DWG");
    EXPECT_EQ(f.CPATH(), "/proj/a");
    EXPECT_EQ(f.CFILENAMEWITHEXTENSION(), "x.DWG");
    EXPECT_EQ(f.CFULLNAME(), "/proj/a/x.DWG");
    EXPECT_EQ(f.CFULLNAMEWITHOUTEXTENSION(), "/proj/a/x");
    EXPECT_EQ(OXFILE("C:\\PROJ\\A\\X.DWG").CPATH(), "C:\\PROJ\\A");
    // A drive root loses its separator, but the root "/" keeps it, since nothing would be left
    // otherwise.
    EXPECT_EQ(OXFILE("C:\\X.DWG").CPATH(), "C:");
    EXPECT_EQ(OXFILE("/x.dwg").CPATH(), "/");
    // A bare name has no folder part of its own and gets the exchange folder.
    EXPECT_EQ(OXFILE("x.dwg").CPATH(), fs::exchangeFolder().string());
}

TEST_F(FileUtil, FileDateAndTime) {
    touch("stamp.txt");
    ASSERT_TRUE(fs::setFileTime(path("stamp.txt"), fs::FileTime{2005, 3, 7, 9, 5, 3}));
    // The preset text proves that a failed call leaves both outputs untouched.
    std::string date = "unchanged", time = "unchanged";
    EXPECT_FALSE(GETFILEDATETIME(path("missing.txt"), date, time));
    EXPECT_EQ(date, "unchanged");
    EXPECT_EQ(time, "unchanged");
    EXPECT_TRUE(GETFILEDATETIME(path("stamp.txt"), date, time));
    EXPECT_EQ(date, "07.03.05");
    EXPECT_EQ(time, "09:05:03");
}

TEST_F(FileUtil, KillDirWithSubfolderShowsItsDialogAndDeletesNothing) {
    gui::ensureApplication();
    const std::string target = path("project");
    stdfs::create_directories(target + "/drawings");
    std::ofstream(target + "/PLAN.DBF") << "x";
    std::ofstream(target + "/.lock") << "x";
    std::vector<std::string> listed;
    drv::onDialog("KILLDIRERRDIALOG", [&](gui::Dialog& dlg) {
        auto& list = dlg.get<gui::ListBox>("LISTBOX1");
        for (int i = 1; i <= list.itemCount(); ++i) listed.push_back(list.itemText(i));
        EXPECT_EQ(list.currentItemNo(), 1);
        EXPECT_EQ(dlg.caption(), "Verzeichnis löschen");
        dlg.press("PUSHBUTTON1");
    });
    EXPECT_FALSE(KILLDIR(target, true, 0, false));
    EXPECT_EQ(drv::shownDialogs(), (std::vector<std::string>{"KILLDIRERRDIALOG"}));
    // PLAN.DBF is not listed: only the subfolder and the dot file stand in the way of deletion.
    EXPECT_EQ(listed, (std::vector<std::string>{"<DIR>\t\tdrawings", "<HIDDEN>\t.lock"}));
    EXPECT_TRUE(stdfs::exists(target + "/PLAN.DBF"));
    EXPECT_TRUE(stdfs::exists(target + "/drawings"));
    // Without messages: the same refusal, nothing shown.
    EXPECT_FALSE(KILLDIR(target, false, 0, false));
    EXPECT_EQ(drv::shownDialogs().size(), 1u);
}

TEST_F(FileUtil, KillDirRemovesOrEmpties) {
    const std::string work = path("work");
    stdfs::create_directories(work);
    std::ofstream(work + "/a.txt") << "x";
    std::ofstream(work + "/B.DBF") << "x";
    // A link goes, what it points to stays.
    touch("outside.txt");
    stdfs::create_symlink(path("outside.txt"), work + "/link");
    // With true as the last argument the folder itself stays and only its content goes; with
    // false, as below, the folder goes too.
    EXPECT_TRUE(KILLDIR(work, true, 0, true));
    EXPECT_TRUE(stdfs::is_directory(work));
    EXPECT_TRUE(stdfs::is_empty(work));
    EXPECT_TRUE(stdfs::exists(path("outside.txt")));
    std::ofstream(work + "/c.txt") << "x";
    EXPECT_TRUE(KILLDIR(work, true, 0, false));
    EXPECT_FALSE(stdfs::exists(work));
    // A folder that cannot be removed (it is a file): the error box.
    touch("notadir");
    drv::queueAnswer(gui::IDOK);
    EXPECT_FALSE(KILLDIR(path("notadir"), true, 0, false));
    ASSERT_EQ(drv::shownBoxes().size(), 1u);
    EXPECT_EQ(drv::shownBoxes()[0].text, "Fehler beim Entfernen des Verzeichnisses,");
    // The mask keeps the icon bits, so the button flags do not matter here.
    EXPECT_EQ(drv::shownBoxes()[0].flags & 0xF0u, gui::MB_ICONERROR);
}
