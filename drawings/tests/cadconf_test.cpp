// The title-block configuration files of the CAD side.
#include "drawings/tests/dwg_fixture.h"

#include "app/values/exchangefile.h"
#include "cadlink/tamocadcom.h"
#include "drawings/cadconf.h"
#include "drawings/cadconfdlg.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"

using namespace tamo;
using namespace tamo::drawings;
using dwg_test::DwgTest;

namespace {

// Gives the tests a way to put hand-written .CLD files into the project folder, where the dialog
// also looks for a block's file.
class CadConf : public DwgTest {
protected:
    // Binary mode keeps the CR LF pairs exactly as the literals spell them. A file of the same
    // name is replaced, and the full path comes back for LOADFROMFILE.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = proj() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(CadConf, CatalogueHasTheFixedFieldsAndTwentyRevisionGroups) {
    DWGMANCADCONF c;
    const auto tags = c.ATAGS();
    // Positions count from 0: 26 entries stand before INDEX, and the 180 from there on divide into
    // twenty groups of nine.
    ASSERT_EQ(tags.size(), 206u);
    EXPECT_EQ(tags.front(), (std::pair<std::string, std::string>{"Projektbezeichnung", "PBEZ"}));
    EXPECT_EQ(tags[26].second, "INDEX");
    EXPECT_EQ(c.GETDESCR("INDEX"), "Index");
    // Plain INDEX is the first of the twenty revisions and INDEX-19 the last, so INDEX-20 falls
    // outside and gets the same placeholder as an empty tag.
    EXPECT_EQ(c.GETDESCR("INDEX-19"), "Index (Aktuell -19)");
    EXPECT_EQ(c.GETDESCR("INDEX-20"), "<UNDEFINIERT>");
    EXPECT_EQ(c.GETDESCR(""), "<UNDEFINIERT>");
}

TEST_F(CadConf, FileIsReadInFileOrderAndWrittenSortedAfterAnAdd) {
    // Neither attribute brings a description of its own. NOPE is no catalogue tag: the attribute
    // is still kept, with the placeholder as its description.
    const std::string path = write("TB.CLD",
                                   "[Block]\r\nName=TB\r\nActive=0\r\n"
                                   "[Attribs]\r\nHowMany=2\r\nAtt1Name=ZZ\r\nAtt1Val=TITEL\r\n"
                                   "Att2Name=AA\r\nAtt2Val=NOPE\r\n");
    DWGMANCADCONF c;
    ASSERT_TRUE(c.LOADFROMFILE(path));
    EXPECT_EQ(c._XCBLOCK, "TB");
    EXPECT_FALSE(c._XLACTIVE);
    ASSERT_EQ(c._XAATTS.size(), 2u);
    EXPECT_EQ(c._XAATTS[0]->_XCATT, "ZZ");
    EXPECT_EQ(c._XAATTS[1]->_XCDESCR, "<UNDEFINIERT>");

    auto att = std::make_shared<DWGMANCADCONFATT>();
    att->_XCATT = "MM";
    c.ADDATT(att);
    // Indexes count from 1 in name order. Among AA, MM and ZZ the new one is second; simply
    // appended it would have been third.
    EXPECT_EQ(att->_XIINDEX, 2);
    // The load left _XLACTIVE false, yet the file written here reads back as active. The third
    // argument is therefore not the value of the active flag.
    EXPECT_TRUE(c.WRITE2FILE(path, "TB", false));

    DWGMANCADCONF back;
    ASSERT_TRUE(back.LOADFROMFILE(path));
    EXPECT_TRUE(back._XLACTIVE);
    std::vector<std::string> names;
    for (const auto& a : back._XAATTS) names.push_back(a->_XCATT + "=" + a->_XCTAG);
    // Writing loses nothing: the unknown tag NOPE and the empty tag of MM both survive the round
    // trip.
    EXPECT_EQ(names, (std::vector<std::string>{"AA=NOPE", "MM=", "ZZ=TITEL"}));
    // ZZ was Att1 in the first file and is Att3 after sorting. Its description was not in that
    // file; it comes from the catalogue entry for TITEL.
    EXPECT_NE(fs::readFile(path).value_or("").find("Att3Descr=Titel 1"), std::string::npos);

    // Deleting by position.
    back.DELETEATT(*back._XAATTS[1]);
    // With the middle one of AA, MM and ZZ gone, ZZ moves up from position 2 to 1.
    back.SORTATTS();
    ASSERT_EQ(back._XAATTS.size(), 2u);
    EXPECT_EQ(back._XAATTS[1]->_XCATT, "ZZ");
}

TEST_F(CadConf, MissingFileIsAnEmptyActiveConfigurationAndABadBlockNameIsRefused) {
    DWGMANCADCONF c;
    // A file that does not exist counts as a successful load, so a new block starts with defaults.
    // False is left for a file that is there but refused.
    EXPECT_TRUE(c.LOADFROMFILE(proj() + "/NONE.CLD"));
    EXPECT_TRUE(c._XLACTIVE);
    EXPECT_TRUE(c._XAATTS.empty());

    auto keep = std::make_shared<DWGMANCADCONFATT>();
    keep->_XCATT = "KEEP";
    // Added before the failing load to show that a refused file changes nothing: KEEP must remain
    // and the file's X must not arrive.
    c.ADDATT(keep);
    const std::string bad = write("BAD.CLD", "[Block]\r\nName=A/B\r\n[Attribs]\r\nHowMany=1\r\nAtt1Name=X\r\n");
    EXPECT_FALSE(c.LOADFROMFILE(bad));
    ASSERT_EQ(c._XAATTS.size(), 1u);
    EXPECT_EQ(c._XAATTS[0]->_XCATT, "KEEP");
}

TEST_F(CadConf, ACountBeyondTheAttributesEndsTheListWithAMessage) {
    // The count claims two billion attributes but only one exists. Reading has to stop at the
    // first missing name, Att2Name, with one box in all, and the load still succeeds with what was
    // read.
    const std::string path = write(
        "TB.CLD", "[Block]\r\nName=TB\r\n[Attribs]\r\nHowMany=2000000000\r\nAtt1Name=ZZ\r\nAtt1Val=TITEL\r\n");
    gui::test::reset();
    gui::test::setActive(true);
    // The answer is queued first because the box comes up inside LOADFROMFILE.
    gui::test::queueAnswer(gui::IDOK);
    DWGMANCADCONF c;
    ASSERT_TRUE(c.LOADFROMFILE(path));
    ASSERT_EQ(c._XAATTS.size(), 1u);
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find("TB.CLD: [Attribs] Att2Name"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
}

// Flattens the dialog's list to "name=description" strings in display order. List items count from
// 1, hence the loop bounds.
std::vector<std::string> listRows(DWGXMANCADCONFDIALOG& d) {
    auto& lv = d.get<gui::ListView>("LVATTS");
    std::vector<std::string> out;
    for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, "ATT_NAME") + "=" + lv.text(i, "ATT_DESCR"));
    return out;
}

TEST_F(CadConf, DialogAddsPickedAttributesSortedAndDeletesSelectedRows) {
    // The dialog takes its block name from this parameter while it is constructed, so it has to be
    // put beforehand.
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"TB"}));
    DWGXMANCADCONFDIALOG d(nullptr, false);
    EXPECT_EQ(d.get<gui::Edit>("SLEBLOCK").text(), "TB");
    // The checkbox is the reverse of _XLACTIVE. TB has no file yet, which loads as active, so it
    // is unchecked.
    EXPECT_FALSE(d.get<gui::Button>("CBINACTIVE").isChecked());
    EXPECT_FALSE(d.get<gui::Button>("PBDEL").isEnabled());
    // The CAD side answers the pick with the attribute's name; a cancelled pick adds nothing.
    for (const char* att : {"E", "B", "D", "A", "C"}) {
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("JOB", {att}));
        d.PBADDCALLBACK();
    }
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CANCEL", {"X"}));
    d.PBADDCALLBACK();
    EXPECT_EQ(listRows(d), (std::vector<std::string>{"A=<UNDEFINIERT>", "B=<UNDEFINIERT>", "C=<UNDEFINIERT>",
                                                     "D=<UNDEFINIERT>", "E=<UNDEFINIERT>"}));
    EXPECT_EQ(d.get<gui::ListView>("LVATTS").currentItemNo(), 3);  // the new "C"

    // Rows 2 and 4 of five: three stay, row 1 is selected.
    auto& lv = d.get<gui::ListView>("LVATTS");
    lv.setCurrentItemNo(2);
    lv.selectItem(4);
    // Selecting rows from the test does not go through the user's click, so the dialog is told
    // here to set its buttons. With two rows selected, deleting is possible but editing is not.
    d.DISPATCHLVS("LVATTS");
    EXPECT_TRUE(d.get<gui::Button>("PBDEL").isEnabled());
    EXPECT_FALSE(d.get<gui::Button>("PBEDIT").isEnabled());
    gui::test::queueAnswer(gui::IDYES);
    d.PBDEL();
    // Both rows go by their original positions. Had row 2 been removed first and row 4 then
    // counted anew, E would have gone instead of D.
    EXPECT_EQ(listRows(d), (std::vector<std::string>{"A=<UNDEFINIERT>", "C=<UNDEFINIERT>", "E=<UNDEFINIERT>"}));
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});

    d.PBOK();
    DWGMANCADCONF back;
    ASSERT_TRUE(back.LOADFROMFILE(d.fileOf("TB")));
    ASSERT_EQ(back._XAATTS.size(), 3u);
    EXPECT_EQ(back._XAATTS[2]->_XCATT, "E");
    EXPECT_TRUE(back._XLACTIVE);
}

// Each write of the configuration fails in turn, as a disk that fills there
// and as one I/O error: the file before stays byte for byte with nothing
// beside it, the dialog stays open, and the box names the file and why.
TEST_F(CadConf, EveryWriteOfTheDialogsSaveFailsInTurnAndTheFileBeforeStays) {
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"TB"}));
    DWGXMANCADCONFDIALOG d(nullptr, false);
    const std::string file = d.fileOf("TB");
    // Written after the dialog was opened, so ALT is not in its list. The old file thus differs
    // from what the save would write, and the two can be told apart.
    ASSERT_TRUE(fs::writeFileAtomic(file, "[Block]\r\nName=TB\r\n[Attribs]\r\nHowMany=1\r\nAtt1Name=ALT\r\n"));
    for (const char* att : {"B", "A"}) {
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("JOB", {att}));
        d.PBADDCALLBACK();
    }
    gui::test::setActive(true);
    gui::test::setFailureHandler([](const std::string&) {});
    const std::string folder = std::filesystem::path(file).parent_path().string();
    std::string wrong;
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(folder, error, onwards, [&] {
            const std::size_t shown = gui::test::shownBoxes().size();
            // The same dialog serves every run, and a successful save leaves 0 here. Without a
            // different value set beforehand, a 0 from an earlier run would make a failed save
            // look like a success.
            d._XSIRC = 2;
            d.PBOK();
            testsupport::RunAnswer a;
            a.ok = d._XSIRC == 0;
            a.box = testsupport::boxesSince(shown);
            // Catches both mismatches: a dialog that ended although a box was shown, and one that
            // stayed open without saying anything.
            if (a.ok != a.box.empty()) wrong += "the dialog ended and said: " + a.box + "\n";
            // The file itself, not the temporary beside it.
            if (!a.ok && a.box.find(file + ": ") == std::string::npos)
                wrong += "the box does not name it: " + a.box + "\n";
            return a;
        });
        testsupport::printFaultLoop("title-block configuration", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop that passes because it hardly reached the save: at least three
        // calls must have been made to fail.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        // Failed saves must also clear away their temporary files, whatever step they stopped at.
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
            EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos) << e.path();
        }
    }
    EXPECT_EQ(wrong, "");
}

// The caption names the block's file: a translating edition leaves it as
// the dialog made it, not looked up again as a whole.
TEST_F(CadConf, DialogCaptionIsNotTranslatedAgain) {
    cadlink::TAMOCADCOM host("MVLT.INI", "LOCAL");
    app::setAppObject(&host);
    host._XLTRANSLATE = true;
    // This translator puts the category in front of any text it is given, so a caption looked up
    // again would visibly change.
    app::_OXBASEDIALOG::setTranslator([](const std::string& t, const std::string& cat) { return cat + ":" + t; });
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"TB"}));
    std::string before, after;
    {
        // The inner scope destroys the dialog while the translator and the application object are
        // still set.
        DWGXMANCADCONFDIALOG d(nullptr, false);
        before = d.caption();
        EXPECT_TRUE(d.TRANSLATE());
        after = d.caption();
    }
    app::_OXBASEDIALOG::setTranslator(nullptr);
    // The host lives on this test's stack, so the global pointer to it has to be cleared before
    // the test returns.
    app::setAppObject(nullptr);
    EXPECT_NE(before.find("<" + proj() + "/TB.CLD>"), std::string::npos) << before;
    EXPECT_EQ(after, before);
}

TEST_F(CadConf, DialogAsksBeforeReplacingAFileItCouldNotRead) {
    write("TB.CLD", "[Block]\r\nName=A:B\r\n[Attribs]\r\nHowMany=1\r\nAtt1Name=X\r\nAtt1Val=TITEL\r\n");
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"TB"}));
    {
        DWGXMANCADCONFDIALOG d(nullptr, false);
        // The colon makes the block name invalid. The dialog opens all the same, with no rows and
        // marked inactive.
        EXPECT_TRUE(listRows(d).empty());
        EXPECT_TRUE(d.get<gui::Button>("CBINACTIVE").isChecked());
        // Answering no leaves the dialog open and the unreadable file as it was; the second dialog
        // below answers yes and replaces it.
        gui::test::queueAnswer(gui::IDNO);
        d.PBOK();
        EXPECT_FALSE(d.isEnded());
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    }
    EXPECT_NE(fs::readFile(proj() + "/TB.CLD").value_or("").find("A:B"), std::string::npos);
    DWGXMANCADCONFDIALOG d(nullptr, false);
    gui::test::queueAnswer(gui::IDYES);
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_NE(fs::readFile(proj() + "/TB.CLD").value_or("").find("Name=TB"), std::string::npos);
}

TEST_F(CadConf, DialogAssignsAFieldAndCopiesAnotherBlocksFile) {
    write("TB.CLD", "[Block]\r\nName=TB\r\n[Attribs]\r\nHowMany=1\r\nAtt1Name=X\r\n");
    const std::string other = write("OTHER.CLD",
                                    "[Block]\r\nName=OTHER\r\nActive=0\r\n"
                                    "[Attribs]\r\nHowMany=1\r\nAtt1Name=Y\r\nAtt1Val=INDEX-19\r\n");
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"TB"}));
    DWGXMANCADCONFDIALOG d(nullptr, false);
    // Registered before PBEDIT, because the pick dialog opens and closes inside that call.
    gui::test::onDialog("PICKARRAYDIALOG", [](gui::Dialog& p) {
        auto& lb = p.get<gui::ListBox>("LBARRAY");
        EXPECT_EQ(lb.currentItemNo(), 1);  // nothing assigned yet
        lb.setCurrentItemNo(5);
        p.press("PBOK");
    });
    d.PBEDIT();
    EXPECT_EQ(listRows(d), std::vector<std::string>{"X=Titel 1"});

    // A wrong extension is refused; a good file brings its block name along.
    gui::test::queueFileAnswer({proj() + "/OTHER.XYZ"});
    gui::test::queueAnswer(gui::IDOK);
    d.PBLOAD();
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Falscher Dateityp: *.XYZ");
    gui::test::queueFileAnswer({other});
    // Loading replaces the whole content: block name, inactive mark and rows. The earlier row X is
    // gone, and saving now goes to OTHER.CLD, while TB.CLD stays.
    d.PBLOAD();
    EXPECT_EQ(d.get<gui::Edit>("SLEBLOCK").text(), "OTHER");
    EXPECT_TRUE(d.get<gui::Button>("CBINACTIVE").isChecked());
    EXPECT_EQ(listRows(d), std::vector<std::string>{"Y=Index (Aktuell -19)"});
    d.PBOK();
    EXPECT_TRUE(std::filesystem::exists(proj() + "/OTHER.CLD"));
    EXPECT_NE(fs::readFile(proj() + "/TB.CLD").value_or("").find("HowMany=1"), std::string::npos);
}

}  // namespace
