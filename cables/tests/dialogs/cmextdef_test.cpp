// The external connection point dialog: the stored link of the first object,
// link and reload jobs, and OK writing the link and the point's load.
#include "cables/tests/cmwindowfixture.h"

#include "cables/dialogs/cmextdef.h"
#include "cadlink/dispatchtable.h"
#include "platform/gui/testdriver.h"
#include "tools/cadsim/cadsim.h"

namespace cmextdef_test {

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::CMEXTDEFDIALOG;
using tamo::cadsim::CadSim;

using Strings = std::vector<std::string>;
using Props = std::vector<std::pair<int, std::string>>;

// Fixture for the dialog's two exchange channels. Objects go in through OXIDB.IPC, written by
// offer(), and come back through OXICAD.IPC, read by written(). Status and parameters travel
// separately, put by openDialog() and answer() and read back by sentAnswer(). A test calls offer()
// before openDialog(), since the stored link is already on show when the dialog has been built.
class ExternalPoint : public CableManager {
protected:
    void SetUp() override {
        CableManager::SetUp();
        tamo::cables::installExternalConnectionDialog();
    }
    void TearDown() override {
        // The class registration is global, so it is taken back here, in reverse order of SetUp
        // and before the base fixture goes.
        tamo::cadlink::unregisterDialogClass("CMEXTDEFDIALOG");
        CableManager::TearDown();
    }
    // Each inner list holds the extra properties of one object. Ids 1 and 2 are filled in here, so
    // two lists give objects named S1 and S2. A failed ASSERT leaves only this helper, and the
    // test itself runs on with the failure recorded.
    static void offer(const std::vector<Props>& objects) {
        std::vector<tamo::cadsim::ObjectProperties> out;
        int n = 0;
        for (const auto& props : objects) {
            tamo::cadsim::ObjectProperties p = {{1, "oxISym"}, {2, "S" + std::to_string(++n)}};
            p.insert(p.end(), props.begin(), props.end());
            out.push_back(p);
        }
        ASSERT_TRUE(CadSim::writeObjects("OXIDB.IPC", out));
    }
    static std::unique_ptr<CMEXTDEFDIALOG> openDialog() {
        // The status is put before the dialog is built. Tests that expect no answer look for this
        // same "CALL_INITIAL" afterwards, because an answer would have replaced it.
        EXPECT_TRUE(tamo::app::OXCDPUTPARAMETERS("CALL_INITIAL", {}));
        return std::make_unique<CMEXTDEFDIALOG>(nullptr, true);
    }
    // Plays the CAD side's reply to a job. The callback takes no arguments, so status and
    // parameters have to be in place before it runs.
    static void answer(CMEXTDEFDIALOG& d, void (CMEXTDEFDIALOG::*callback)(), const Strings& params,
                       const std::string& status = "JOB") {
        ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS(status, params));
        (d.*callback)();
    }
    static std::string text(CMEXTDEFDIALOG& d, const char* name) { return d.get<gui::Edit>(name).text(); }
    static Strings entries(CMEXTDEFDIALOG& d) {
        Strings out;
        auto& lb = d.get<gui::ListBox>("LBCON");
        // Item numbers are 1-based and "<ohne>" takes item 1, so point n of a reply stands at item
        // n + 1.
        for (int no = 1; no <= lb.itemCount(); ++no) out.push_back(lb.itemText(no));
        return out;
    }
    static int chosen(CMEXTDEFDIALOG& d) { return d.get<gui::ListBox>("LBCON").currentItemNo(); }
    static void choose(CMEXTDEFDIALOG& d, int no) {
        d.get<gui::ListBox>("LBCON").setCurrentItemNo(no);
        // The handler is called by hand, so the test does not depend on the list box raising it
        // when the item is set from code.
        d.LISTBOXSELECT();
    }
    static std::pair<std::string, Strings> sentAnswer() {
        std::string status;
        Strings params;
        tamo::app::OXCDGETPARAMETERS(status, params);
        return {status, params};
    }
    // Property id -> value of every written object for the CAD side.
    static std::vector<std::map<int, std::string>> written() {
        std::vector<std::map<int, std::string>> out;
        auto objects = CadSim::readObjects("OXICAD.IPC");
        // If nothing can be read the result is an empty list, which is why callers assert the size
        // before they index into it.
        if (!objects) return out;
        for (const auto& o : *objects) out.emplace_back(o.begin(), o.end());
        return out;
    }
    // Two points: coordinate, load and name each.
    inline static const Strings kTwoPoints = {"ref.ifc", "E7",      "-",     "2",   "1,2,0",
                                              "3.5",     "Vorlauf", "4,5,0", "2.0", "Rücklauf"};
};

TEST_F(ExternalPoint, ShowsTheStoredLinkAndReloadSelectsTheStoredPoint) {
    // Property 493 holds the reference, 494 the id and 495 the 1-based number of the chosen point,
    // all as text.
    offer({{{493, "ref.ifc"}, {494, "E7"}, {495, "2"}}});
    auto d = openDialog();
    ASSERT_EQ(d->_XSIRC, 2);
    EXPECT_EQ(text(*d, "SLEREF"), "ref.ifc");
    EXPECT_EQ(text(*d, "SLEID"), "E7");
    EXPECT_EQ(text(*d, "SLECAT"), "MVHK");
    // The object stores only the number of its point, not the points themselves. Until a reload
    // brings them the list offers nothing but "<ohne>", even though point 2 is stored.
    EXPECT_EQ(entries(*d), Strings{"<ohne>"});
    EXPECT_EQ(text(*d, "SLECOORD"), "<ohne>");
    EXPECT_TRUE(enabled(*d, "PBUPDATE"));

    d->press("PBUPDATE");
    // A reload names the stored reference and id, while a new link sends just "LINK" and "0".
    EXPECT_EQ(d->resultsToSend(), (Strings{"UPDATE", "0", "ref.ifc", "E7"}));
    answer(*d, &CMEXTDEFDIALOG::PBUPDATECALLBACK, kTwoPoints);
    EXPECT_EQ(entries(*d), (Strings{"<ohne>", "Vorlauf", "Rücklauf"}));
    // Stored number 2 becomes item 3, because "<ohne>" comes first. The second triple of the reply
    // then fills the fields with "4,5,0" and "2.0".
    EXPECT_EQ(chosen(*d), 3);
    EXPECT_EQ(text(*d, "SLECOORD"), "4,5,0");
    EXPECT_EQ(text(*d, "SLELOAD"), "2.0");
    EXPECT_TRUE(d->savePng([] {
        const auto dir = sfs::path(TAMO_BINARY_DIR) / "gui-png";
        // The folder has to exist before the picture is saved, so the lambda creates it while
        // working out the file name.
        sfs::create_directories(dir);
        return (dir / "CMEXTDEFDIALOG.png").string();
    }()));
    // Cancel after a job answers "CANCEL".
    d->press("PBCANCEL");
    EXPECT_EQ(sentAnswer().first, "CANCEL");
}

TEST_F(ExternalPoint, AStoredPointBeyondTheReloadedOnesShowsNone) {
    // Point 5 is stored but the reply brings two, so there is no item 6 and the choice falls back
    // to item 1.
    offer({{{493, "ref.ifc"}, {494, "E7"}, {495, "5"}}});
    auto d = openDialog();
    answer(*d, &CMEXTDEFDIALOG::PBUPDATECALLBACK, kTwoPoints);
    EXPECT_EQ(chosen(*d), 1);
    EXPECT_EQ(text(*d, "SLECOORD"), "<ohne>");
    EXPECT_EQ(text(*d, "SLELOAD"), "<ohne>");
}

TEST_F(ExternalPoint, LinkThenChosenPointIsWrittenIntoEveryObject) {
    // The two objects differ in link and load, so equal values after OK show that both were
    // overwritten and not just the first.
    offer({{{493, "alt.ifc"}, {200, "9"}}, {{200, "8"}}});
    auto d = openDialog();
    EXPECT_EQ(text(*d, "SLEID"), "<ohne>");
    EXPECT_EQ(text(*d, "SLECAT"), "<ohne>");
    // The first object has a reference but no id, and that is not enough for a reload.
    EXPECT_FALSE(enabled(*d, "PBUPDATE"));

    d->press("PBLINK");
    EXPECT_EQ(d->resultsToSend(), (Strings{"LINK", "0"}));
    answer(*d, &CMEXTDEFDIALOG::PBLINKCALLBACK, kTwoPoints);
    EXPECT_EQ(text(*d, "SLEREF"), "ref.ifc");
    EXPECT_EQ(text(*d, "SLEID"), "E7");
    EXPECT_EQ(text(*d, "SLECAT"), "MVHK");
    // A new link chooses no point by itself, even with two on offer, so coordinate and load stay
    // "<ohne>" until the user picks one.
    EXPECT_EQ(chosen(*d), 1);
    EXPECT_EQ(text(*d, "SLELOAD"), "<ohne>");
    // The link made here does not enable the reload.
    EXPECT_FALSE(enabled(*d, "PBUPDATE"));

    // Item 2 is point 1, with coordinate "1,2,0" and load "3.5". OK answers with that number and
    // coordinate, and writes the number to 495 and the load to 200.
    choose(*d, 2);
    EXPECT_EQ(text(*d, "SLECOORD"), "1,2,0");
    d->press("PBOK");
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(sentAnswer(), (std::pair<std::string, Strings>{"TERMINATE", {"1", "1,2,0"}}));
    const auto objects = written();
    ASSERT_EQ(objects.size(), 2u);
    for (const auto& o : objects) {
        EXPECT_EQ(o.at(493), "ref.ifc");
        EXPECT_EQ(o.at(494), "E7");
        EXPECT_EQ(o.at(495), "1");
        EXPECT_EQ(o.at(200), "3.5");
    }
}

TEST_F(ExternalPoint, OkRightAfterOpeningEmptiesTheLink) {
    offer({{{493, "ref.ifc"}, {494, "E7"}, {495, "1"}, {200, "9"}}});
    auto d = openDialog();
    d->press("PBOK");
    // No reload has run, so "<ohne>" is the current choice and OK takes it as no link: number 0
    // and an empty coordinate.
    EXPECT_EQ(sentAnswer(), (std::pair<std::string, Strings>{"TERMINATE", {"0", ""}}));
    const auto objects = written();
    ASSERT_EQ(objects.size(), 1u);
    for (int id : {493, 494, 495}) {
        // The three properties must be present with empty text, not merely left out. Asserting
        // count() first also keeps at() from throwing.
        ASSERT_TRUE(objects[0].count(id)) << id;
        EXPECT_EQ(objects[0].at(id), "") << id;
    }
    // Without a point there is no load to take over, so the object's own 9 stays.
    EXPECT_EQ(objects[0].at(200), "9");
}

TEST_F(ExternalPoint, JobAnswersOfOtherStatusOrShortListsChangeOnlyWhatIsThere) {
    offer({{{493, "ref.ifc"}, {494, "E7"}}});
    auto d = openDialog();
    // The parameters are complete and would change every field, so the unchanged ones show that a
    // status other than "JOB" is enough to ignore them.
    answer(*d, &CMEXTDEFDIALOG::PBLINKCALLBACK, {"neu.ifc", "E9", "-", "1", "0,0,0", "1", "A"}, "CANCEL");
    EXPECT_EQ(text(*d, "SLEREF"), "ref.ifc");
    EXPECT_EQ(entries(*d), Strings{"<ohne>"});
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    // N says three, one triple came.
    answer(*d, &CMEXTDEFDIALOG::PBLINKCALLBACK, {"neu.ifc", "E9", "-", "3", "0,0,0", "1", "A", "9,9"});
    EXPECT_EQ(entries(*d), (Strings{"<ohne>", "A"}));
    // A count of 0 is a valid reply too: it removes the point "A" listed before and leaves
    // "<ohne>".
    answer(*d, &CMEXTDEFDIALOG::PBLINKCALLBACK, {"neu.ifc", "E9", "-", "0"});
    EXPECT_EQ(entries(*d), Strings{"<ohne>"});
}

TEST_F(ExternalPoint, AnEmptyObjectListIsNotShownAndAnswersNothing) {
    ASSERT_TRUE(CadSim::writeObjects("OXIDB.IPC", {}));
    auto d = openDialog();
    EXPECT_EQ(d->_XSIRC, -1);
    // The status put at opening is still there, so the dialog has sent nothing of its own.
    EXPECT_EQ(sentAnswer().first, "CALL_INITIAL");
    EXPECT_TRUE(tamo::cadlink::dialogClassRegistered("CMEXTDEFDIALOG"));
}

// OK whose objects cannot be written for the CAD side (a folder stands where
// their file goes): the dialog stays open, the CAD side is answered nothing,
// the message names the file.
TEST_F(ExternalPoint, OkWhoseObjectsCannotBeWrittenStaysOpenAndAnswersNothing) {
    offer({{{493, "ref.ifc"}, {494, "E7"}, {495, "1"}}});
    auto d = openDialog();
    const auto file = tamo::objects::OXIDATAIPC::exchangeFile(tamo::objects::OXIDATAIPC::FILE_CAD);
    // A file already in that place would make create_directory fail, so it is removed first.
    sfs::remove(file);
    ASSERT_TRUE(sfs::create_directory(file));
    // The answer is queued before the press, because the message box opens and needs its reply
    // while press() is still running.
    gui::test::queueAnswer(gui::IDOK);
    d->press("PBOK");
    EXPECT_FALSE(d->isEnded());
    EXPECT_EQ(sentAnswer().first, "CALL_INITIAL");
    const auto& boxes = gui::test::shownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("Die Daten konnten nicht gespeichert werden:"), std::string::npos);
    EXPECT_NE(boxes[0].text.find(file.string()), std::string::npos) << boxes[0].text;
    // With the file's place free again, OK goes through.
    sfs::remove(file);
    d->press("PBOK");
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(sentAnswer().first, "TERMINATE");
}

}  // namespace cmextdef_test
