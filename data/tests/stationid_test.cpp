/*
 * Checks how the workstation name is read, asked for and changed, and which folder OXGETTEMP
 * gives. GETSTATIONID takes the name from StationID in the LOGIN section of the main ini file and
 * opens STATIONIDDIALOG if the key is missing, while STATIONIDEDITDIALOG changes the stored name.
 * A handler registered before the call plays the user in the first dialog. The tests then compare
 * the name, the ini entry and the dialogs shown.
 */
#include "data/stationid.h"

#include "data/tests/projects_testenv.h"
#include "platform/gui/dialog.h"

using namespace tamo;
using namespace tamo::data;
using namespace projects_test;
namespace drv = tamo::gui::test;

namespace {
class StationId : public ProjectsEnv {};

std::string stationError(gui::Dialog& dlg) { return dlg.control("ERRMSG")->caption(); }
}  // namespace

TEST_F(StationId, MissingNameProposesClient1AndWritesIt) {
    std::string proposed;
    drv::onDialog("STATIONIDDIALOG", [&](gui::Dialog& dlg) {
        proposed = dlg.get<gui::Edit>("SLESTATIONID").text();
        EXPECT_EQ(stationError(dlg), "");
        dlg.press("PBOK");
    });
    std::string name = "unchanged";
    ASSERT_TRUE(GETSTATIONID(name));
    EXPECT_EQ(proposed, "CLIENT 1");
    EXPECT_EQ(name, "CLIENT 1");
    EXPECT_NE(readAll(mainIni()).find("[LOGIN]\r\nStationID=CLIENT 1"), std::string::npos) << readAll(mainIni());
    // Known now: no question any more.
    drv::removeDialogHandler("STATIONIDDIALOG");
    // With the handler gone, the name has to come from the ini entry that the first call wrote;
    // the count of shown dialogs stays at 1.
    EXPECT_TRUE(GETSTATIONID(name));
    EXPECT_EQ(drv::shownDialogs().size(), 1u);
}

TEST_F(StationId, BlankNameIsRefusedAndCancelLeavesTheNameUnchanged) {
    std::vector<std::string> errors;
    drv::onDialog("STATIONIDDIALOG", [&](gui::Dialog& dlg) {
        for (const char* typed : {"", "   "}) {
            dlg.get<gui::Edit>("SLESTATIONID").setText(typed);
            dlg.press("PBOK");
            errors.push_back(stationError(dlg));
            EXPECT_FALSE(dlg.isEnded());
        }
        dlg.press("PBCANCEL");
    });
    std::string name = "unchanged";
    EXPECT_FALSE(GETSTATIONID(name));
    EXPECT_EQ(name, "unchanged");
    EXPECT_EQ(errors,
              (std::vector<std::string>{"Ungültiger Arbeitsstations-Name.", "Ungültiger Arbeitsstations-Name."}));
    // The key is still missing: neither the two refused names nor Cancel wrote anything.
    EXPECT_EQ(getIni("Login", "StationID"), "<none>");
}

// A key that is present but empty counts as an answer, unlike a missing key, so no dialog opens.
TEST_F(StationId, EmptyValueGivesEmptyNameWithoutQuestion) {
    setIni("Login", "StationID", "");
    std::string name = "x";
    EXPECT_TRUE(GETSTATIONID(name));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(drv::shownDialogs().empty());
}

TEST_F(StationId, EditDialogTrimsAndRefusesNamesTheLockTableCannotHold) {
    setIni("Login", "StationID", "ALT");
    struct Case {
        std::string typed;
        bool accepted;
        std::string stored;
    };
    // Outer blanks are dropped, and the limit is 20 characters, not bytes: the umlaut name takes
    // 40 bytes in UTF-8 and is accepted, while 21 times X is refused.
    const Case cases[] = {
        {"  PLANUNG 3  ", true, "PLANUNG 3"},
        {std::string(20, 'X'), true, std::string(20, 'X')},
        {"ÄÖÜäöüßÄÖÜäöüßÄÖÜäöü", true, "ÄÖÜäöüßÄÖÜäöüßÄÖÜäöü"},  // 20 characters, more bytes
        {std::string(21, 'X'), false, ""},
        {"  ", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An accepted case has overwritten the key, so each round starts from ALT again.
        setIni("Login", "StationID", "ALT");
        STATIONIDEDITDIALOG dlg(nullptr);
        EXPECT_EQ(dlg.get<gui::Edit>("SLESTATIONID").text(), "ALT");
        dlg.get<gui::Edit>("SLESTATIONID").setText(c.typed);
        dlg.PBOK();
        EXPECT_EQ(dlg.isEnded(), c.accepted);
        EXPECT_EQ(dlg.endCode(), c.accepted ? 0 : 2);  // what the CAD side and the menu are answered
        EXPECT_EQ(getIni("Login", "StationID"), c.accepted ? c.stored : "ALT");
        if (!c.accepted) {
            EXPECT_NE(stationError(dlg), "");
        }
    }
}

TEST_F(StationId, EditDialogProposesClient1WithoutKey) {
    STATIONIDEDITDIALOG dlg(nullptr);
    EXPECT_EQ(dlg.get<gui::Edit>("SLESTATIONID").text(), "CLIENT 1");
}

TEST_F(StationId, ExchangeFolderFallsBackToTmpThenPrivateFolder) {
    ::unsetenv("TEMP");
    ::setenv("TMP", (root / "tmp").c_str(), 1);
    EXPECT_EQ(OXGETTEMP(), (root / "tmp").string());
    ::unsetenv("TMP");
    // Neither variable is set now; the test asks just that some folder comes back.
    EXPECT_FALSE(OXGETTEMP().empty());
    ::setenv("TEMP", temp.c_str(), 1);
    EXPECT_EQ(OXGETTEMP(), temp.string());
}
