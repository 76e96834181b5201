// The filter table of the profile folder and the launcher of the filter routines.
#include "tender/filters/kxfilters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using tamo::tender::filters::FILTERCALL;
using tamo::tender::filters::installFilterRoutine;
using tamo::tender::filters::KXFILTERROW;
using tamo::tender::filters::KXFILTERS;
using tamo::tender::filters::launcherFilterIds;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Fills the four inputs that most launches need; the other members keep their defaults, so a test
// that depends on one of them has to set it itself.
FILTERCALL kxfCall(app::WindowHandle dialog, int id, int mode, const std::string& file) {
    FILTERCALL call;
    call.dialog = dialog;
    call.id = id;
    call.mode = mode;
    call.file = file;
    return call;
}

// The fixture writes no filter table by itself. A test either calls filterTable or deliberately
// runs without one.
class KxFilterTable : public tender_test::TenderEnv {
protected:
    void TearDown() override {
        for (int id : installed_) installFilterRoutine(id, nullptr);
        // The fake viewer captures this, so it must not outlive the fixture. The call is made for
        // every test, also for those that registered no viewer.
        app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
        TenderEnv::TearDown();
    }
    void filterTable(const std::vector<KXFILTERROW>& rows) {
        const std::string dir = app::appObject()->CPROF();
        stdfs::create_directories(dir);
        dbf::Table t;
        ASSERT_TRUE(t.create((stdfs::path(dir) / "KXFILTER.DBF").string(),
                             {{"FTYPE", 'N', 3, 0}, {"FDESCR", 'C', 60, 0}, {"FID", 'N', 4, 0}, {"FEXT", 'C', 5, 0}}));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("FTYPE", r.FTYPE));
            EXPECT_TRUE(t.putString("FDESCR", r.FDESCR));
            EXPECT_TRUE(t.putNumber("FID", r.FID));
            EXPECT_TRUE(t.putString("FEXT", r.FEXT));
        }
        EXPECT_TRUE(t.commit());
    }
    // A routine that records its calls and answers `result`.
    void fakeRoutine(int id, std::int16_t result) {
        installed_.push_back(id);
        installFilterRoutine(id, [this, result](FILTERCALL& call) {
            calls.push_back(call);
            return result;
        });
    }
    void fakeLogViewer() {
        // The fake is registered under the name of the real viewer, so the launcher opens it
        // without knowing the difference. It records the arguments and the owner and answers at
        // once with status 0.
        app::registerLaterDialog("KXFILTERLOGFILEDIALOG",
                                 [this](app::WindowHandle owner, const std::vector<Value>& args) {
                                     viewerArgs.push_back(args);
                                     viewerOwners.push_back(owner);
                                     return app::DialogOutcome{0, {}};
                                 });
    }
    std::vector<FILTERCALL> calls;
    std::vector<std::vector<Value>> viewerArgs;
    std::vector<app::WindowHandle> viewerOwners;

private:
    std::vector<int> installed_;
};

TEST_F(KxFilterTable, RowsOfATypeInTableOrderTrimmed) {
    // Blanks stand on both sides of the texts to show the trimming; " DAT " fills the five
    // characters of FEXT exactly. A row of type 12 lies between the two imports, so rowsOf has to
    // skip it and still keep the order.
    filterTable({{1, "Import MORVEN  ", 2, " DAT "},
                 {12, "Massen neu", 9, ""},
                 {1, "ONORM", 14, "ONR"},
                 {4, "Export", 15, "ONR"}});
    const KXFILTERS f;
    // For the table object 0 means that it was read, unlike the dialog, which reports 2 when it is
    // ready.
    ASSERT_EQ(f._XSIRC, 0);
    ASSERT_EQ(f.filters.size(), 4u);
    const auto imports = f.rowsOf(1);
    ASSERT_EQ(imports.size(), 2u);
    EXPECT_EQ(imports[0].FDESCR, "Import MORVEN");
    EXPECT_EQ(imports[0].FID, 2);
    EXPECT_EQ(imports[0].FEXT, "DAT");
    EXPECT_EQ(imports[1].FID, 14);
    EXPECT_EQ(f.rowsOf(12).size(), 1u);
    // A type without rows gives an empty list and no error.
    EXPECT_TRUE(f.rowsOf(2).empty());
}

TEST_F(KxFilterTable, AMissingTableAsksAndGivesUp) {
    // The prompt is shown by the constructor, so the answer is queued first. Declining leaves
    // _XSIRC at -1 and the list empty.
    gt::queueAnswer(gui::IDNO);
    const KXFILTERS f;
    EXPECT_EQ(f._XSIRC, -1);
    EXPECT_TRUE(f.filters.empty());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("KXFILTER.DBF"), std::string::npos);
}

TEST(KxFilterKinds, ExportTypesAndSupplementFilter) {
    // All types from 0 to 13 are tried, so the types that must give false are checked as well:
    // only 2, 4, 5 and 10 export, and MODENT holds for 2 alone.
    for (int type = 0; type <= 13; ++type) {
        const bool writes = type == 2 || type == 4 || type == 5 || type == 10;
        EXPECT_EQ(KXFILTERS::ISEXPORTFILTER(type), writes) << type;
        EXPECT_EQ(KXFILTERS::MODENT(type), type == 2) << type;
    }
    // The number has to be changed together with the launcher's list of ids.
    EXPECT_EQ(launcherFilterIds().size(), 25u);
}

TEST_F(KxFilterTable, LaunchHandsTheInputsToTheRoutine) {
    fakeRoutine(2, 0);
    // The members are set by position, so the order of FILTERCALL counts. The flags differ on
    // purpose: openOnly is false between two true values, and a mix-up with a neighbour would show
    // below.
    FILTERCALL call{4711, 2, 1, "/imp/KALK.DAT", true, "N1", true, false, true, {}};
    EXPECT_EQ(KXFILTERS::LAUNCHFILTER(call), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].dialog, 4711u);
    EXPECT_EQ(calls[0].id, 2);
    EXPECT_EQ(calls[0].mode, 1);
    EXPECT_EQ(calls[0].file, "/imp/KALK.DAT");
    EXPECT_TRUE(calls[0].supplements);
    EXPECT_EQ(calls[0].supplementText, "N1");
    EXPECT_TRUE(calls[0].quantities);
    EXPECT_FALSE(calls[0].openOnly);
    EXPECT_TRUE(calls[0].measuredOnly);
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(KxFilterTable, ResultTwoShowsTheLogBesideTheFile) {
    fakeLogViewer();
    struct Case {
        const char* file;
        const char* log;
    };
    // The log name replaces everything from the last dot of the path by .ERR. KALK.DAT thus
    // becomes KALK.ERR, while in /p/a.b/LIST the last dot belongs to the folder, which gives
    // /p/a.ERR.
    for (const Case& c : std::vector<Case>{{"/imp/KALK.DAT", "/imp/KALK.ERR"}, {"/p/a.b/LIST", "/p/a.ERR"}}) {
        // The lists are emptied for each round, so that the size of 1 and element 0 speak of the
        // current file.
        calls.clear();
        viewerArgs.clear();
        fakeRoutine(1, 2);
        FILTERCALL call = kxfCall(77, 1, 1, c.file);
        EXPECT_EQ(KXFILTERS::LAUNCHFILTER(call), 2);
        ASSERT_EQ(viewerArgs.size(), 1u);
        ASSERT_EQ(viewerArgs[0].size(), 2u);
        EXPECT_EQ(viewerArgs[0][0].textOr(), c.log);
        // The fallback is true, so the check passes only if the argument really holds a logical
        // false, the flag for text that is not OEM.
        EXPECT_FALSE(viewerArgs[0][1].logicalOr(true));
        EXPECT_EQ(viewerOwners[0], 77u);
    }
}

TEST_F(KxFilterTable, OtherResultsShowNoLog) {
    fakeLogViewer();
    // Only result 2 opens the viewer. The other results are returned unchanged, and each round
    // replaces the fake of id 3 by one with the new result.
    for (std::int16_t result : {0, 1, -1}) {
        fakeRoutine(3, result);
        FILTERCALL call = kxfCall(0, 3, 1, "/imp/A.DBF");
        EXPECT_EQ(KXFILTERS::LAUNCHFILTER(call), result);
    }
    // The calls add up over the rounds; three of them prove that the routine ran each time and the
    // viewer was not skipped for want of a launch.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_TRUE(viewerArgs.empty());
}

TEST_F(KxFilterTable, UnknownIdDoesNothingAndAMissingRoutineGivesTheNotice) {
    fakeLogViewer();
    // Id 6 is not one the launcher knows, so it returns 0 without a box.
    FILTERCALL outside = kxfCall(0, 6, 1, "/imp/A.DBF");
    EXPECT_EQ(KXFILTERS::LAUNCHFILTER(outside), 0);
    EXPECT_TRUE(gt::shownBoxes().empty());
    // The next case needs a known id without a routine. If one were installed for 901, the launch
    // would run it and the notice would not appear.
    ASSERT_FALSE(tender::filters::filterRoutineInstalled(901));
    FILTERCALL missing = kxfCall(0, 901, 12, "");
    gt::queueAnswer(gui::IDOK);
    // The notice goes with result 1, so the launcher does not look for a log file.
    EXPECT_EQ(KXFILTERS::LAUNCHFILTER(missing), 1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Dieser Arbeitsschritt ist noch nicht freigeschaltet.");
    EXPECT_TRUE(viewerArgs.empty());
}

TEST_F(KxFilterTable, RudurazSaysItIsNotAvailable) {
    // No fake is installed for 107: the launcher answers with a text of its own and with 0, not
    // with the general notice and its 1.
    FILTERCALL call = kxfCall(0, 107, 1, "/imp/R.DAT");
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(KXFILTERS::LAUNCHFILTER(call), 0);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "RUDURAZ-Import ist nicht verfügbar.");
    EXPECT_NE(gt::shownBoxes()[0].caption.find("Info"), std::string::npos);
}

}  // namespace
