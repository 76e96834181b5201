// The company-interface filter dialog: controls per mode, the options of the
// chosen filter, the file choice and the launch.
#include "tender/filters/kxfilterdlg.h"

#include <gtest/gtest.h>

#include "tender/filterlinks.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "tender/filters/kxfilters.h"
#include "tender/filters/morvenexport.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using tamo::tender::filters::FILTERCALL;
using tamo::tender::filters::installFilterRoutine;
using tamo::tender::filters::KXFILTERDIALOG;
using tamo::tender::filters::KXFILTERROW;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// An already existing folder is no error for create_directories, so the call may be repeated for
// each picture.
std::string kxfdPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Every test starts with a fresh KXFILTER.DBF in the profile folder, written before a dialog is
// built, because the dialog fills its list while it is constructed. Fake routines put their calls
// into the public calls vector, where the tests read what the dialog handed over.
class KxFilterDialogTest : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // FTYPE is the mode the dialog is opened with. The order of rows within a type is the
        // order expected in the list, and the first row of a type is the one preselected. Type 5
        // must stay without rows, since one test needs an empty mode.
        filterTable({{1, "MORVEN-Import", 2, "DAT"},
                     {1, "Doppelte Massen entfernen", 4, ""},
                     {1, "ONORM-Import", 14, "ONR"},
                     {4, "ONORM-Export", 15, "ONR"},
                     {4, "GAEB-Export", 12, "D84"},
                     {12, "Massen aus Positionen", 9, ""},
                     {12, "Zeitmessung", 902, ""},
                     {2, "MORVEN-Export", 13, "DAT"}});
    }
    void TearDown() override {
        // The routines are registered outside the fixture and capture its this pointer, so they
        // have to be taken out before the fixture is gone.
        for (int id : installed_) installFilterRoutine(id, nullptr);
        TenderEnv::TearDown();
    }
    // The helper returns void because ASSERT_TRUE leaves the function with a plain return. A
    // failed assertion therefore ends only the helper and the calling test runs on.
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
    void fakeRoutine(int id, std::int16_t result) {
        // The id is noted first, so TearDown removes the routine even when the test stops early at
        // a failed assertion.
        installed_.push_back(id);
        installFilterRoutine(id, [this, result](FILTERCALL& call) {
            // The call arrives by reference and is stored as a copy, so the test sees the values
            // as they were at the launch, even after the dialog has ended.
            calls.push_back(call);
            return result;
        });
    }
    // List items are numbered from 1, hence the loop up to and including itemCount. After the
    // choice MODECONTROLS is called directly, so that the controls match the new filter before the
    // test looks at them.
    static void select(KXFILTERDIALOG& d, const std::string& descr) {
        auto& list = d.get<gui::ListBox>("LBFILTERS");
        for (int no = 1; no <= list.itemCount(); ++no) {
            if (list.itemText(no) == descr) {
                list.setCurrentItemNo(no);
                d.MODECONTROLS();
                return;
            }
        }
        // This is reached when no entry has the text. It marks the test as failed but returns only
        // from this helper, so later checks still see the former selection.
        FAIL() << descr;
    }
    std::vector<FILTERCALL> calls;

private:
    std::vector<int> installed_;
};

TEST_F(KxFilterDialogTest, ControlsPerMode) {
    struct Case {
        int mode;
        const char* caption;
        std::vector<std::string> list;
        std::vector<std::string> hidden;
        std::vector<std::string> visible;
    };
    // Each case divides the same six option controls between hidden and visible, so none of them
    // goes unchecked in any mode. A new option control belongs in one of the two lists of all four
    // cases.
    const std::vector<Case> cases{
        {1,
         "Leistungsverzeichnis importieren",
         {"MORVEN-Import", "Doppelte Massen entfernen", "ONORM-Import"},
         {"RBPOSALL", "RBPOSAUFM", "CBOFFEN"},
         {"CBNT", "SLENT", "CBMASSEN"}},
        {4,
         "Massen exportieren",
         {"ONORM-Export", "GAEB-Export"},
         {"CBNT", "SLENT", "CBMASSEN"},
         {"RBPOSALL", "RBPOSAUFM", "CBOFFEN"}},
        {12,
         "Tools",
         {"Massen aus Positionen", "Zeitmessung"},
         {"CBNT", "SLENT", "CBMASSEN", "RBPOSALL", "RBPOSAUFM", "CBOFFEN"},
         {}},
        {2,
         "Leistungsverzeichnis exportieren",
         {"MORVEN-Export"},
         {"CBNT", "SLENT", "CBMASSEN", "RBPOSALL", "RBPOSAUFM"},
         {"CBOFFEN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        KXFILTERDIALOG d(nullptr, c.mode);
        // A usable dialog reports 2 here, one that could not be set up reports -1. The assertion
        // stops the test before controls are looked up in a dialog without a proper state.
        ASSERT_EQ(d._XSIRC, 2);
        EXPECT_EQ(d.caption(), c.caption);
        const auto& list = d.get<gui::ListBox>("LBFILTERS");
        std::vector<std::string> shown;
        for (int no = 1; no <= list.itemCount(); ++no) shown.push_back(list.itemText(no));
        EXPECT_EQ(shown, c.list);
        // The first entry is already chosen after construction, so the tests that want the first
        // filter of a mode need no call of select.
        EXPECT_EQ(list.currentItemNo(), 1);
        for (const auto& name : c.hidden) EXPECT_FALSE(d.get<gui::Control>(name).isVisible()) << name;
        for (const auto& name : c.visible) EXPECT_TRUE(d.get<gui::Control>(name).isVisible()) << name;
        // The default position choice is checked in every mode, also in 1, 2 and 12 where the
        // button is hidden.
        EXPECT_TRUE(d.get<gui::RadioButton>("RBPOSALL").isChecked());
        EXPECT_EQ(d.get<gui::Control>("ERRMSG").caption(), "");
        // Pictures are written for modes 1, 4 and 12 only; the mode number in the name keeps them
        // from overwriting each other.
        if (c.mode != 2) {
            EXPECT_TRUE(d.savePng(kxfdPngDir() + "/KXFILTERDIALOG-" + std::to_string(c.mode) + ".png"));
        }
    }
    // Checked once behind the loop, this covers the construction of all four dialogs.
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(KxFilterDialogTest, AModeWithoutFiltersSaysSoAndIsNotShown) {
    // The box comes up inside the constructor, so its answer has to be queued before the dialog is
    // built.
    gt::queueAnswer(gui::IDOK);
    KXFILTERDIALOG d(nullptr, 5);
    EXPECT_EQ(d._XSIRC, -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Zur Zeit sind keine Module konfiguriert.");
    EXPECT_NE(gt::shownBoxes()[0].flags & gui::MB_ICONERROR, 0u);
}

TEST_F(KxFilterDialogTest, AMissingFilterTableGivesNoDialogAfterTheRetryPrompt) {
    // SetUp has just written the table, so it is removed again to reach the case of the missing
    // file.
    stdfs::remove(stdfs::path(app::appObject()->CPROF()) / "KXFILTER.DBF");
    // The answer declines the retry. Exactly one box is expected afterwards, so the notice about
    // missing modules must not follow the prompt.
    gt::queueAnswer(gui::IDNO);
    KXFILTERDIALOG d(nullptr, 1);
    EXPECT_EQ(d._XSIRC, -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("KXFILTER.DBF"), std::string::npos);
}

TEST_F(KxFilterDialogTest, SupplementOptionsFollowTheFilter) {
    KXFILTERDIALOG d(nullptr, 1);
    auto& nt = d.get<gui::CheckBox>("CBNT");
    auto& quantities = d.get<gui::CheckBox>("CBMASSEN");
    EXPECT_TRUE(nt.isEnabled());
    // The text field needs the check mark of CBNT, which is still off at this point.
    EXPECT_FALSE(d.get<gui::Control>("SLENT").isEnabled());
    // The box is checked beforehand so that the next step can show that it gets cleared, not
    // merely disabled.
    quantities.setChecked(true);
    // Taking positions in as supplements and taking over the quantities exclude each other:
    // pressing CBNT opens SLENT, and clears and locks CBMASSEN.
    nt.press();
    EXPECT_TRUE(d.get<gui::Control>("SLENT").isEnabled());
    EXPECT_FALSE(quantities.isChecked());
    EXPECT_FALSE(quantities.isEnabled());
    // For this filter CBNT is locked but keeps its check mark. SLENT is locked and CBMASSEN is
    // free again all the same, so the dependent controls follow the mark only while CBNT itself is
    // enabled.
    select(d, "ONORM-Import");
    EXPECT_FALSE(nt.isEnabled());
    EXPECT_TRUE(nt.isChecked());
    EXPECT_FALSE(d.get<gui::Control>("SLENT").isEnabled());
    EXPECT_TRUE(quantities.isEnabled());
}

TEST_F(KxFilterDialogTest, AFilterWithoutExtensionWorksWithoutFile) {
    fakeRoutine(4, 0);
    // Filter 2 is the preselected entry. With a fake for it as well, a launch of the wrong filter
    // would be recorded and fail the check of the id.
    fakeRoutine(2, 0);
    KXFILTERDIALOG d(nullptr, 1);
    EXPECT_TRUE(d.get<gui::Control>("SLEFILE").isEnabled());
    select(d, "Doppelte Massen entfernen");
    EXPECT_FALSE(d.get<gui::Control>("SLEFILE").isEnabled());
    EXPECT_FALSE(d.get<gui::Control>("PBBROWSE").isEnabled());
    // With an empty FEXT the file field is locked and the check for an existing import file does
    // not apply, so OK reaches the routine with an empty name. Its result 0 ends the dialog.
    d.PBOK();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 4);
    EXPECT_EQ(calls[0].file, "");
    EXPECT_TRUE(d.isEnded());
}

TEST_F(KxFilterDialogTest, ImportWithoutAnExistingFileIsRefused) {
    fakeRoutine(2, 0);
    // An empty name and a path that does not exist must give the same refusal. Each gets its own
    // dialog, so the error line of the first round cannot satisfy the second.
    for (const std::string& file : {std::string(), std::string("/nowhere/KALK.DAT")}) {
        KXFILTERDIALOG d(nullptr, 1);
        d.get<gui::Edit>("SLEFILE").setText(file);
        d.PBOK();
        EXPECT_EQ(d.get<gui::Control>("ERRMSG").caption(), "Ungültiger Dateiname.");
        EXPECT_FALSE(d.isEnded());
    }
    // The refusal comes before the launch, so the routine is not called in either round.
    EXPECT_TRUE(calls.empty());
}

TEST_F(KxFilterDialogTest, OkHandsTheInputsAndMinusOneKeepsTheDialog) {
    // A result of -1 means that the user may correct the inputs, so the dialog has to stay open
    // after the launch.
    fakeRoutine(2, -1);
    // An import is launched only for an existing file; the content does not matter here, because
    // the routine is a fake.
    testsupport::writeAll(in("KALK.DAT"), "x");
    KXFILTERDIALOG d(nullptr, 1);
    // The blanks around the name have to be removed for the existence check and for the call: the
    // routine receives the bare path.
    d.get<gui::Edit>("SLEFILE").setText("  " + in("KALK.DAT") + " ");
    d.get<gui::CheckBox>("CBNT").press();
    d.get<gui::Edit>("SLENT").setText(" N1 ");
    d.PBOK();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 2);
    EXPECT_EQ(calls[0].mode, 1);
    EXPECT_EQ(calls[0].file, in("KALK.DAT"));
    EXPECT_TRUE(calls[0].supplements);
    EXPECT_EQ(calls[0].supplementText, "N1");
    EXPECT_FALSE(calls[0].quantities);
    EXPECT_FALSE(d.isEnded());
    // Trimming applies to the values handed over, not to the field, which still shows the text as
    // it was typed.
    EXPECT_EQ(d.get<gui::Edit>("SLENT").text(), " N1 ");
}

TEST_F(KxFilterDialogTest, QuantityExportHandsThePositionChoice) {
    fakeRoutine(15, 0);
    KXFILTERDIALOG d(nullptr, 4);
    // The file is not created beforehand. An export writes it, so the existence check of the
    // import must not apply in mode 4.
    d.get<gui::Edit>("SLEFILE").setText(in("OUT.ONR"));
    // The radio button arrives in the call as measuredOnly and the check box as openOnly. No
    // select is needed, since filter 15 is the first row of type 4.
    d.get<gui::RadioButton>("RBPOSAUFM").press();
    d.get<gui::CheckBox>("CBOFFEN").press();
    d.PBOK();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].measuredOnly);
    EXPECT_TRUE(calls[0].openOnly);
    EXPECT_EQ(calls[0].mode, 4);
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d.endCode(), 0);
}

TEST_F(KxFilterDialogTest, BrowsingProposesTheMaskAndStoresTheFolder) {
    const std::string ini = app::appObject()->CINIFILE();
    {
        KXFILTERDIALOG d(nullptr, 4);
        select(d, "GAEB-Export");
        // The answer must be waiting before PBBROWSE runs, because the file choice is answered
        // while that call is under way.
        gt::queueFileAnswer({"/exp/gaeb/0001GAE.D84"});
        d.PBBROWSE();
        ASSERT_EQ(gt::fileRequests().size(), 1u);
        const auto& req = gt::fileRequests()[0];
        EXPECT_EQ(req.kind, "save");
        EXPECT_EQ(req.caption, "Export-Datei");
        EXPECT_EQ(req.fileName, "0001GAE.D84");
        EXPECT_TRUE(req.overwritePrompt);
        // The assertion guards the access to element 0 in the following check.
        ASSERT_FALSE(req.filters.empty());
        EXPECT_EQ(req.filters[0].second, "0001GAE.D84");
        EXPECT_EQ(d.get<gui::Edit>("SLEFILE").text(), "/exp/gaeb/0001GAE.D84");
        // Only the folder is stored, so /exp/gaeb/0001GAE.D84 leaves /exp/gaeb in the profile.
        // Browsing alone stores it; PBOK is not called in this test.
        EXPECT_EQ(profile::getString(ini, "tamoCAD path", "KXFILTER", "<none>"), "/exp/gaeb");
    }
    // The first dialog is already destroyed and this one has another mode, so it can know the
    // folder only from the profile. Imports and exports share the one entry.
    KXFILTERDIALOG d(nullptr, 1);
    // An empty answer stands for a cancelled choice, which must leave the file field as it was.
    gt::queueFileAnswer({});
    d.PBBROWSE();
    ASSERT_EQ(gt::fileRequests().size(), 2u);
    const auto& req = gt::fileRequests()[1];
    EXPECT_EQ(req.kind, "open");
    EXPECT_EQ(req.caption, "Import-Datei");
    EXPECT_EQ(req.initialDir, "/exp/gaeb");
    // The import mask is built from the extension of the chosen row, here DAT of the first filter
    // of mode 1.
    EXPECT_EQ(req.filters[0].second, "*.DAT");
    EXPECT_EQ(d.get<gui::Edit>("SLEFILE").text(), "");
}

TEST_F(KxFilterDialogTest, WithoutAStoredFolderTheChoiceStartsAtHome) {
    // The expectation is computed from the environment, so the test holds on machines with and
    // without HOME. An unset or empty variable leads to the exchange folder.
    const char* home = std::getenv("HOME");
    EXPECT_EQ(tender::filters::KXFILTERGETLASTPATH(),
              home && *home ? std::string(home) : tamo::fs::exchangeFolder().string());
}

TEST_F(KxFilterDialogTest, RegisteredUnderItsClassNameWithTheMode) {
    tender::filters::installFilterDialogs();
    std::string caption;
    // The handler works while the dialog is shown. The caption is copied out there, because the
    // dialog no longer exists when showLaterDialog returns.
    gt::onDialog("KXFILTERDIALOG", [&](gui::Dialog& d) {
        caption = d.caption();
        d.press("PBCANCEL");
    });
    // The single argument is the mode. That it arrives is seen from the caption Tools, which
    // belongs to mode 12.
    const auto out = app::showLaterDialog("KXFILTERDIALOG", 0, {Value(12)});
    // The GAEB dialogs' last folder is now the filters' own.
    tender::filterLinks().KXFILTERSETLASTPATH("/exp/gaeb90");
    const std::string ini = app::appObject()->CINIFILE();
    const std::string stored = profile::getString(ini, "tamoCAD path", "KXFILTER", "<none>");
    const std::string answered = tender::filterLinks().KXFILTERGETLASTPATH();
    // The links and registrations are global, so they are undone before the first assertion. All
    // results were copied to locals until then, and a failed ASSERT cannot leave the entries
    // behind for other tests.
    tender::setFilterLinks(nullptr);
    app::unregisterLaterDialog("KXFILTERDIALOG");
    app::unregisterLaterDialog("KXFILTERLOGFILEDIALOG");
    // The rebuild of the quantity records is filter 9.
    const bool quantitiesInstalled = tender::filters::filterRoutineInstalled(9);
    // The state was read just before; asking after this line would report the routine as missing.
    installFilterRoutine(9, nullptr);
    EXPECT_TRUE(quantitiesInstalled);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->status, 2);
    EXPECT_EQ(caption, "Tools");
    EXPECT_EQ(stored, "/exp/gaeb90");
    EXPECT_EQ(answered, "/exp/gaeb90");
}

}  // namespace

namespace {

// One expected control of the window resource, in dialog units as the resource holds them.
struct KxFilterWinLayoutRow {
    int id;
    const char* name;
    const char* text;
    int x, y, w, h;
};

}  // namespace

TEST(KxFilterWinLayout, ResourceMatchesTheWindowTable) {
    const auto res = gui::dialogResource("KXFilterWIN");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->caption, "Filter");
    // Position and size are compared as one vector, so a failure prints all four numbers together.
    EXPECT_EQ(std::vector<int>({res->x, res->y, res->w, res->h}), std::vector<int>({66, 73, 288, 235}));
    EXPECT_EQ(res->font.points, 8);
    // The rows stand in the order of the resource, not of the ids: 113 comes before 100. The loop
    // compares by index, so a control added to the resource needs its row at the same place.
    const std::vector<KxFilterWinLayoutRow> rows{
        {113, "FIXEDTEXT1", "Konfigurierte Filter:", 8, 4, 106, 13},
        {100, "LBFILTERS", "", 5, 17, 221, 51},
        {114, "FIXEDTEXT2", "Datei:", 5, 71, 53, 10},
        {101, "SLEFILE", "", 5, 83, 221, 13},
        {102, "PBBROWSE", "Durchsuchen ...", 5, 96, 53, 12},
        // 5 units lower than the original window: its frame would cut
        // across the next one's top line.
        {116, "RBGROUPPOS1", "", 5, 108, 221, 27},
        {103, "CBNT", "Positionen als Nachträge einlesen:", 10, 120, 128, 11},
        {104, "SLENT", "", 141, 120, 80, 12},
        {117, "RBGROUPPOS2", "", 5, 135, 221, 32},
        {105, "CBMASSEN", "LV-Mengen in Massendatei übernehmen", 10, 145, 171, 11},
        {106, "RBGROUPPOS", "", 5, 167, 221, 32},
        {107, "RBPOSALL", "Alle LV-Positionen", 10, 179, 80, 11},
        // 8 units wider than the original window: its text would be clipped
        // in the font the program draws with.
        {108, "RBPOSAUFM", "Nur aufgemessene LV-Positionen", 96, 179, 125, 11},
        {109, "RBGROUPOFFEN", "", 5, 194, 221, 32},
        {110, "CBOFFEN", "Nur offene Positionen ausgeben", 10, 206, 168, 11},
        {115, "ERRMSG", "ErrMsg", 5, 226, 221, 10},
        {111, "PBOK", "OK", 232, 2, 53, 12},
        {112, "PBCANCEL", "Abbruch", 232, 14, 53, 13},
    };
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(res->controls.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& c = res->controls[i];
        const auto& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(c.id, r.id);
        EXPECT_EQ(c.name, r.name);
        EXPECT_EQ(c.text, r.text);
        EXPECT_EQ(std::vector<int>({c.x, c.y, c.w, c.h}), std::vector<int>({r.x, r.y, r.w, r.h}));
    }
}

TEST_F(KxFilterDialogTest, PositionChoiceGivesItsGroupValue) {
    KXFILTERDIALOG d(nullptr, 4);
    ASSERT_EQ(d._XSIRC, 2);
    // The group value has its own spelling, RBPosAll, while the control is looked up as RBPOSALL.
    // Code that compares the value needs the mixed case.
    EXPECT_EQ(d.RBGROUPPOSVALUE(), "RBPosAll");
    d.get<gui::RadioButton>("RBPOSAUFM").press();
    EXPECT_EQ(d.RBGROUPPOSVALUE(), "RBPosAufm");
}

TEST_F(KxFilterDialogTest, MorvenExportWithoutFileKeepsTheDialogWithItsErrorLine) {
    // This installs the real routine, not a fake. Its id is not in installed_, so the test has to
    // remove filter 13 itself at the end.
    tamo::tender::filters::installMorvenFilters();
    {
        KXFILTERDIALOG d(nullptr, 2);
        EXPECT_EQ(d._XSIRC, 2);
        // The file field is empty, yet the dialog does not answer with its own import refusal. The
        // error line carries a different text, and the dialog stays open for a correction.
        d.PBOK();
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(d.get<gui::Control>("ERRMSG").caption(), "Es wurde keine Datei angegeben.");
    }
    installFilterRoutine(13, nullptr);
    EXPECT_TRUE(gt::shownBoxes().empty());
}
