// The project version dialog: the stored version presses its button; a
// change is stored only after two confirmations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/dialogs/aboutdlg.h"
#include "app/values/oydefaults.h"
#include "platform/gui/application.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace stdfs = std::filesystem;

namespace {

// Each test gets a temporary project folder with its own settings file. The file is written
// directly, past the profile module, so the helpers drop that module's cache to make sure the file
// itself is read.
class VersionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        profile::clearCache();
    }
    void TearDown() override { gui::test::reset(); }
    void store(const std::string& version) {
        std::ofstream(project / "MVLT.INI") << "[Version]\r\nVersion=" << version << "\r\n";
        profile::clearCache();
    }
    std::string stored() {
        profile::clearCache();
        return app::OYDEFAULTS::GETVERSIONSTRING(project.string());
    }
    std::string pressed(app::VERSIONDIALOG& d) { return d.radioGroup("RADIOBUTTONGROUP1")->checkedName(); }
    testsupport::TempFolder folder_{"tamo-version"};
    // Must be declared after `folder_`: members are initialised in the order of declaration, and
    // this one reads the folder's path.
    const stdfs::path project = folder_.path();
};

TEST_F(VersionDialogTest, StoredVersionPressesItsButton) {
    struct Case {
        const char* stored;
        // 4.0 has no button of its own and presses RB43, while `_CVEROLD` still holds the stored
        // 4.0.
        const char* button;
    } cases[] = {{"4.1", "RB41"}, {"4.2", "RB42"}, {"4.21", "RB421"}, {"4.3", "RB43"}, {"4.0", "RB43"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store(c.stored);
        app::VERSIONDIALOG d(nullptr, false, project.string());
        EXPECT_EQ(d._CVEROLD, c.stored);
        EXPECT_EQ(pressed(d), c.button);
    }
}

TEST_F(VersionDialogTest, UnchangedVersionIsStoredWithoutQuestions) {
    store("4.21");
    app::VERSIONDIALOG d(nullptr, false, project.string());
    int code = -1;
    // The handler presses OK from within `execModal`. No answer is queued, and the empty list of
    // boxes shows that no question came.
    gui::test::onDialog("VERSIONDIALOG", [&](gui::Dialog&) { d.PBOK(); });
    code = d.execModal();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    EXPECT_EQ(stored(), "4.21");
}

TEST_F(VersionDialogTest, ChangeNeedsTwoYes) {
    // No button is touched here: 4.0 presses RB43, so OK alone is a change from 4.0 to 4.3 and
    // raises both questions.
    store("4.0");
    app::VERSIONDIALOG d(nullptr, false, project.string());
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDYES);
    gui::test::onDialog("VERSIONDIALOG", [&](gui::Dialog&) { d.PBOK(); });
    EXPECT_EQ(d.execModal(), 0);
    ASSERT_EQ(gui::test::shownBoxes().size(), 2u);
    EXPECT_EQ(gui::test::shownBoxes()[1].text, "Sind Sie sicher ?");
    EXPECT_EQ(stored(), "4.3");
}

TEST_F(VersionDialogTest, NoToTheSecondQuestionKeepsTheDialogOpen) {
    store("4.3");
    app::VERSIONDIALOG d(nullptr, false, project.string());
    d.radioGroup("RADIOBUTTONGROUP1")->check("RB42");
    gui::test::queueAnswer(gui::IDYES);
    gui::test::queueAnswer(gui::IDNO);
    bool open = false;
    gui::test::onDialog("VERSIONDIALOG", [&](gui::Dialog& dlg) {
        d.PBOK();
        // Read before `endDialog`, which is there just to let `execModal` return after the
        // refusal.
        open = !dlg.isEnded();
        dlg.endDialog(2);
    });
    d.execModal();
    EXPECT_TRUE(open);
    // The choice stays in the dialog although the file still holds 4.3.
    EXPECT_EQ(pressed(d), "RB42");
    EXPECT_EQ(stored(), "4.3");
}

}  // namespace
