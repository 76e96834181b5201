// The tag dialogs against a drawing: visibility with its answer file, tag
// height, alignment and user tags.
#include "objects/dialogs/dwgtagdialogs.h"

#include <fstream>
#include <iterator>

#include "app/ui/oxlv.h"
#include "app/values/exchangefile.h"
#include "app/values/oysetup.h"
#include "objects/dwgtags.h"
#include "objects/tagtexts.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/controls.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxslsymlib.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;
namespace gt = tamo::gui::test;

namespace {

std::string dwgTagReadText(const sfs::path& file) { return tamo::testsupport::readAll(file); }

// Pads with blanks to the 40 columns of the flags line in the answer file: "9" becomes "9" and 39
// blanks. The text must not be longer than 40 characters, because the unsigned difference would
// wrap and the string constructor would throw.
std::string dwgTagPad40(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

// ---- the dialogs against a drawing

class DwgTagDialogs : public DocManTest {
protected:
    // The old folders are read before anything redirects them, because TearDown() puts them back.
    // The user folder moves before the setup object is built, the settings folder after it, since
    // building the object sets that one again. SETUP() is reached only when CINIFILE() lies in the
    // test's own folder.
    void SetUp() override {
        DocManTest::SetUp();
        oldIni_ = app::iniDirectory();
        oldPrefs_ = app::userPrefDirectory();
        app::setUserPrefDirectory(dir_.string());
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(dir_.string());
        ASSERT_EQ(setup_->CINIFILE(), (dir_ / "MVLT.INI").string());
        setup_->SETUP();
        app::setAppObject(setup_.get());
        // The callback holds a pointer to this fixture and builds a new library on each call.
        links_.makeLibrary = [this] { return makeLibrary(); };
        makeBuildingTable();
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    }
    // The application object is set from setup_.get() and owns nothing, so it is cleared before
    // setup_ is destroyed. GoogleTest runs this even after a failed assertion in SetUp(), so the
    // shared folders are put back then too.
    void TearDown() override {
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        app::setUserPrefDirectory(oldPrefs_);
        DocManTest::TearDown();
    }

    // Symbols "S1" of a group that carries user tag 3, "S2" of one without.
    std::unique_ptr<SymbolLibrary> makeLibrary() {
        // Both groups exist, so a test can tell "group without the tag" from "no group". The
        // record maps tag "073" to an object whose short text "ANW3" turns up under 5086 in
        // UserTagsFillSendAndStoreTheRows.
        auto lib = std::make_unique<FakeLibrary>();
        auto with = std::make_shared<SymbolGroup>();
        with->_XAATTS = {"073"};
        auto without = std::make_shared<SymbolGroup>();
        lib->groups["S1"] = with;
        lib->groups["S2"] = without;
        lib->record->tags["073"] = std::make_shared<OYOB>(system(2), "002073", "Anwender 3", "ANW3", "");
        return lib;
    }

    // Saves the settings record into the open drawing; an empty textHeight leaves the height
    // property out instead of storing an empty one. The assertion leaves only this helper, so the
    // calling test goes on after a failed save.
    void storeSettings(const std::string& textHeight = "2.5") {
        OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, "50");
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "0.05");
        if (!textHeight.empty()) settings.SETPROPVALUE(OXI::KPROPSETTINGSTEXTHEIGHT, textHeight);
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }
    // Four entries make one tag: name, flags, height, fixed (0 or 1). Bit 1 of the flags means
    // invisible, so "1" and "3" give an unchecked row, "0" and "8" a checked one. Binary mode
    // keeps the CR LF as written on every platform.
    void writeTagFile(const std::vector<std::string>& lines) const {
        std::string text;
        for (const auto& l : lines) text += l + "\r\n";
        std::ofstream(dir_ / kTagFile, std::ios::binary) << text;
    }
    sfs::path answerFile() const { return dir_ / kTagAnswerFile; }
    sfs::path workTable() const { return dir_ / kTagWorkTable; }
    // A folder in place of the work table: it can be neither replaced nor opened.
    void blockWorkTable() const {
        // A file left at this path would stop the folder from being created, so it goes first; the
        // error code keeps a missing file from throwing.
        std::error_code ec;
        sfs::remove(workTable(), ec);
        // The inner folder "x" keeps the blocking folder from being empty, so a plain remove of
        // that name fails as well. Tests clear it with remove_all().
        sfs::create_directories(workTable() / "x");
    }
    // Gives one string per row, check mark first, such as "[x]a;0.00;(ein);". Rows count from 1,
    // and the last field is empty when the tag has no description.
    static std::vector<std::string> rows(const app::OXLV& lv) {
        std::vector<std::string> out;
        for (int no = 1; no <= lv.itemCount(); ++no)
            out.push_back(std::string(lv.isChecked(no) ? "[x]" : "[ ]") + lv.text(no, "ATT_NAME") + ";" +
                          lv.text(no, "ATT_HEIGHT") + ";" + lv.text(no, "ATT_FIXED") + ";" + lv.text(no, "ATT_DESCR"));
        return out;
    }
    void savePng(gui::Dialog& d, const std::string& name) {
        const std::string png = std::string(TAMO_BINARY_DIR) + "/gui-png/" + name + ".png";
        sfs::create_directories(sfs::path(png).parent_path());
        EXPECT_TRUE(d.savePng(png));
    }
    // A key that is not stored gives an empty Value. Callers therefore test isNumber() or isText()
    // before they read it, which also pins the type it was stored with.
    Value stored(const std::string& key) {
        return setup_->_XODEFAULTS->SEEKDEFAULT(key) ? setup_->_XODEFAULTS->GETDEFAULT(key, Value()) : Value();
    }

    std::unique_ptr<app::OYSETUP> setup_;
    std::string oldIni_, oldPrefs_;
};

// One character more than the dialog keeps: the list and the answer file both show the first 40,
// without the final X.
const std::string kDwgTagLongName = "N234567890123456789012345678901234567890X";  // 41 characters

// Follows one run from the tag file through the list to the answer file. Four blocks come in,
// three rows are shown, and four blocks go out.
TEST_F(DwgTagDialogs, VisibilityGoldenAnswerFile) {
    storeSettings();
    // The blocks cover a name that differs only in case, a flags value with a bit other than
    // visibility, a repeated name and a name that is too long.
    writeTagFile({"A", "1", "2.5", "0",  //
                  "a", "8", "0", "1",    //
                  "A", "3", "1.0", "1",  // the same name again, other flags
                  kDwgTagLongName, "0", "1000", "0"});
    OXATTRIBONOFFDIALOG dlg(nullptr, false);
    ASSERT_EQ(dlg._XSIRC, 2);
    auto& lv = dlg.get<app::OXLV>("LVATTS");
    const std::string cut = kDwgTagLongName.substr(0, 40);
    // Upper case sorts before lower case, so the order is A, N..., a. The two "A" blocks share one
    // row, which shows the first block's values (2.50, off), not the second's 1.0 and on. The
    // height 1000 is listed although the height dialog's range ends at 999.99.
    EXPECT_EQ(rows(lv),
              (std::vector<std::string>{"[ ]A;2.50;(aus);", "[x]" + cut + ";1000.00;(aus);", "[x]a;0.00;(ein);"}));
    EXPECT_EQ(lv.selectedItems(), std::vector<int>{1});
    // The boxes start checked with an empty store.
    for (const char* b : {"CBONOFF", "CBHEIGHT", "CBFIX"}) EXPECT_TRUE(dlg.get<gui::CheckBox>(b).isChecked()) << b;
    EXPECT_TRUE(sfs::exists(workTable()));

    // The row numbers are those of the sorted list: "a" is the second block of the file but row 3
    // here.
    ASSERT_TRUE(lv.setCheckedByUser(1, true));   // A visible
    ASSERT_TRUE(lv.setCheckedByUser(3, false));  // a invisible
    // The fix buttons work on the selected row, which is row 1 from the opening. The text turns
    // from "(aus)" in brackets, the state as read, to a plain "EIN" or "AUS" once it has been set
    // by button.
    dlg.press("PBFIXON");
    EXPECT_EQ(lv.text(1, "ATT_FIXED"), "EIN");
    dlg.press("PBFIXOFF");
    EXPECT_EQ(lv.text(1, "ATT_FIXED"), "AUS");
    savePng(dlg, "OXATTRIBONOFFDIALOG");
    dlg.press("PBOK");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "JOB");
    EXPECT_TRUE(dlg.resultsToSend().empty());

    // Three lines for the boxes, then one block per block of the tag file in the file's order, so
    // "A" is written twice. The flags change in bit 1 alone: 1 becomes 0 and 3 becomes 2 for the
    // visible A, 8 becomes 9 for the hidden a. Both A blocks take the row's height, 2.50. The last
    // line is 0 for A, set by PBFIXOFF, and 2 for rows whose fixed state was left alone, whether
    // it read on or off.
    const std::string expected =
        "1\r\n1\r\n1\r\n"
        "A\r\n" +
        dwgTagPad40("0") +
        "\r\n2.50\r\n0\r\n"
        "a\r\n" +
        dwgTagPad40("9") +
        "\r\n0.00\r\n2\r\n"
        "A\r\n" +
        dwgTagPad40("2") + "\r\n2.50\r\n0\r\n" + cut + "\r\n" + dwgTagPad40("0") + "\r\n1000.00\r\n2\r\n";
    EXPECT_EQ(dwgTagReadText(answerFile()), expected);
    EXPECT_FALSE(sfs::exists(workTable()));
    for (const char* key : {"ATTPROPS_SAVE_ONOFF", "ATTPROPS_SAVE_HEIGHT", "ATTPROPS_SAVE_FIX"}) {
        const Value v = stored(key);
        ASSERT_TRUE(v.isNumber()) << key;
        EXPECT_EQ(v.number(), 1.0) << key;
    }
}

// The first dialog starts with an empty store and leaves its boxes there; the second must come up
// with them. The inner scope ends the first dialog before the second opens.
TEST_F(DwgTagDialogs, VisibilityEnablingAndStoredBoxes) {
    storeSettings();
    // No tag file: an empty list, nothing selected, no row buttons.
    {
        OXATTRIBONOFFDIALOG dlg(nullptr, false);
        ASSERT_EQ(dlg._XSIRC, 2);
        EXPECT_EQ(dlg.get<app::OXLV>("LVATTS").itemCount(), 0);
        EXPECT_TRUE(dlg.get<app::OXLV>("LVATTS").selectedItems().empty());
        for (const char* b : {"PBHEIGHT", "PBFIXON", "PBFIXOFF"}) EXPECT_FALSE(dlg.control(b)->isEnabled()) << b;
        EXPECT_TRUE(dlg.control("PBOK")->isEnabled());
        dlg.get<gui::CheckBox>("CBONOFF").press();
        dlg.get<gui::CheckBox>("CBFIX").press();
        EXPECT_TRUE(dlg.control("PBOK")->isEnabled());
        // OK needs at least one box. Two are already off here, so this press removes the last one,
        // and pressing it again brings OK back. That leaves off, on, off, which the answer gives
        // as 0, 1, 0.
        dlg.get<gui::CheckBox>("CBHEIGHT").press();
        EXPECT_FALSE(dlg.control("PBOK")->isEnabled()) << "all three boxes off";
        dlg.get<gui::CheckBox>("CBHEIGHT").press();
        EXPECT_TRUE(dlg.control("PBOK")->isEnabled());
        dlg.press("PBOK");
        ASSERT_TRUE(dlg.isEnded());
        EXPECT_EQ(dwgTagReadText(answerFile()), "0\r\n1\r\n0\r\n");
    }
    // The boxes come back as stored.
    writeTagFile({"T", "0", "1", "0", "U", "0"});  // a last block of two lines is no tag
    OXATTRIBONOFFDIALOG again(nullptr, false);
    EXPECT_FALSE(again.get<gui::CheckBox>("CBONOFF").isChecked());
    EXPECT_TRUE(again.get<gui::CheckBox>("CBHEIGHT").isChecked());
    EXPECT_FALSE(again.get<gui::CheckBox>("CBFIX").isChecked());
    auto& lv = again.get<app::OXLV>("LVATTS");
    EXPECT_EQ(lv.itemCount(), 1);
    EXPECT_TRUE(again.control("PBFIXON")->isEnabled());
    // Deselecting from code is followed by a direct call of the handler, which brings the row
    // buttons in line with the empty selection.
    lv.deselectAll();
    again.DISPATCHLVS("LVATTS");
    EXPECT_FALSE(again.control("PBFIXON")->isEnabled());
    again.press("PBOK");
    // Only "T" is answered. Nothing was changed on it, so its flags stay 0, its height is merely
    // formatted, and its fixed line is 2.
    EXPECT_EQ(dwgTagReadText(answerFile()), "0\r\n1\r\n0\r\nT\r\n" + dwgTagPad40("0") + "\r\n1.00\r\n2\r\n");
}

TEST_F(DwgTagDialogs, VisibilityHeightThroughTheHeightDialog) {
    storeSettings("2.5");
    writeTagFile({"A", "0", "1", "0", "B", "0", "1", "0", "C", "0", "1", "0"});
    OXATTRIBONOFFDIALOG dlg(nullptr, false);
    auto& lv = dlg.get<app::OXLV>("LVATTS");
    // This adds row 2 to row 1, which is selected from the opening. The height set below therefore
    // reaches rows 1 and 2 and must leave row 3 at 1.00.
    lv.selectItem(2);
    dlg.DISPATCHLVS("LVATTS");

    // Cancelled: nothing changes.
    gt::onDialog("OXATTRIBSIZEDIALOG", [](gui::Dialog& d) {
        d.get<gui::Edit>("SLEHEIGHT").setText("7");
        d.press("PBCANCEL");
    });
    // The press runs the height dialog to its end, so its handler has to be registered beforehand
    // and the rows can be checked right after.
    dlg.press("PBHEIGHT");
    EXPECT_EQ(lv.text(1, "ATT_HEIGHT"), "1.00");
    EXPECT_EQ(lv.text(2, "ATT_HEIGHT"), "1.00");

    // The preset is the drawing's standard text height.
    std::string preset;
    // The field opens with the rows' present height, 1.00; PBDEFAULT replaces it with the 2.5 from
    // storeSettings(), shown as 2.50. The text is kept in a local because the dialog is gone when
    // it is compared.
    gt::onDialog("OXATTRIBSIZEDIALOG", [&](gui::Dialog& d) {
        EXPECT_EQ(d.get<gui::Edit>("SLEHEIGHT").text(), "1.00");
        d.press("PBDEFAULT");
        preset = d.get<gui::Edit>("SLEHEIGHT").text();
        d.press("PBOK");
    });
    dlg.press("PBHEIGHT");
    EXPECT_EQ(preset, "2.50");
    EXPECT_EQ(lv.text(1, "ATT_HEIGHT"), "2.50");
    EXPECT_EQ(lv.text(2, "ATT_HEIGHT"), "2.50");
    EXPECT_EQ(lv.text(3, "ATT_HEIGHT"), "1.00");
    EXPECT_EQ(gt::shownDialogs(), (std::vector<std::string>{"OXATTRIBSIZEDIALOG", "OXATTRIBSIZEDIALOG"}));
}

// Both limits belong to the range: 0.01 and 999.99 pass, 0.009 and 1000 do not. Blanks around a
// number are accepted, empty text and letters are refused. Each case gets a new dialog, so no
// error line or height is carried over, and a refused value leaves _XFHEIGHT at 0.
TEST_F(DwgTagDialogs, HeightDialogChecksItsRange) {
    struct Case {
        std::string text;
        bool accepted;
        double height;
    };
    const std::vector<Case> cases = {{"0.01", true, 0.01}, {"999.99", true, 999.99}, {" 3.5 ", true, 3.5},
                                     {"0", false, 0},      {"0.009", false, 0},      {"1000", false, 0},
                                     {"", false, 0},       {"abc", false, 0},        {"-1", false, 0}};
    for (const auto& c : cases) {
        OXATTRIBSIZEDIALOG dlg(nullptr, false, 1.0, 2.5);
        EXPECT_EQ(dlg.get<gui::Edit>("SLEHEIGHT").text(), "1.00");
        dlg.get<gui::Edit>("SLEHEIGHT").setText(c.text);
        dlg.press("PBOK");
        EXPECT_EQ(dlg.isEnded(), c.accepted) << c.text;
        EXPECT_DOUBLE_EQ(dlg._XFHEIGHT, c.height) << c.text;
        EXPECT_EQ(dlg.errorLine()->caption(), c.accepted ? "" : "Ungültiger Wert (0.01 - 999.99).") << c.text;
        if (!c.accepted && c.text == "0") savePng(dlg, "OXATTRIBSIZEDIALOG");
    }
    // No standard height: the preset 0.00 is refused.
    OXATTRIBSIZEDIALOG none(nullptr, false, 1.0, 0.0);
    none.press("PBDEFAULT");
    EXPECT_EQ(none.get<gui::Edit>("SLEHEIGHT").text(), "0.00");
    none.press("PBOK");
    EXPECT_FALSE(none.isEnded());
    none.press("PBCANCEL");
    // Cancel gives the code 2, and the height stays 0 although the dialog was opened with 1.0.
    EXPECT_EQ(none._XSIRC, 2);
    EXPECT_EQ(none._XFHEIGHT, 0.0);
}

// The box counts below add up over the whole test: one for the missing settings, one for the table
// at the start, one for the table on OK.
TEST_F(DwgTagDialogs, VisibilityRefusesWithoutSettingsOrWorkTable) {
    // No settings record: the Info box, no dialog.
    gt::queueAnswer(1);
    {
        OXATTRIBONOFFDIALOG dlg(nullptr, false);
        EXPECT_EQ(dlg._XSIRC, -1);
    }
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Kann CAD-Voreinstellungen nicht finden."), std::string::npos);

    storeSettings();
    writeTagFile({"A", "0", "1", "0"});
    // A work table that cannot be opened at start: the retry prompt, then no dialog.
    blockWorkTable();
    // The constructor itself opens the prompt, so the answer has to be queued before the dialog is
    // built.
    gt::queueAnswer(7);
    {
        OXATTRIBONOFFDIALOG dlg(nullptr, false);
        EXPECT_EQ(dlg._XSIRC, -1);
    }
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_NE(gt::shownBoxes()[1].text.find("OXATTRIB.TMP"), std::string::npos) << gt::shownBoxes()[1].text;
    sfs::remove_all(workTable());

    // ... and on OK: the dialog stays open, no answer, nothing stored.
    OXATTRIBONOFFDIALOG dlg(nullptr, false);
    ASSERT_EQ(dlg._XSIRC, 2);
    // A box is changed before the table is blocked, so that a store written too early would show
    // up as 0 under ATTPROPS_SAVE_FIX.
    dlg.get<gui::CheckBox>("CBFIX").press();
    blockWorkTable();
    gt::queueAnswer(7);
    dlg.press("PBOK");
    EXPECT_FALSE(dlg.isEnded());
    EXPECT_EQ(gt::shownBoxes().size(), 3u);
    EXPECT_FALSE(sfs::exists(answerFile()));
    // The key holds what the start read (the default), not the unchecked box.
    ASSERT_TRUE(stored("ATTPROPS_SAVE_FIX").isNumber());
    EXPECT_EQ(stored("ATTPROPS_SAVE_FIX").number(), 1.0);
    sfs::remove_all(workTable());
}

// The start parameter is compared exactly: a lower-case "l", an unknown letter and a missing
// parameter all fall back to RBBOTTOM, which answers "U".
TEST_F(DwgTagDialogs, AlignmentPressesByExactLetter) {
    struct Case {
        std::vector<std::string> params;
        std::string pressed, answer;
    };
    const std::vector<Case> cases = {{{"L"}, "RBLEFT", "L"},   {{"R"}, "RBRIGHT", "R"},  {{"O"}, "RBTOP", "O"},
                                     {{"U"}, "RBBOTTOM", "U"}, {{"X"}, "RBBOTTOM", "U"}, {{"l"}, "RBBOTTOM", "U"},
                                     {{}, "RBBOTTOM", "U"}};
    for (const auto& c : cases) {
        // The dialog takes its start value from these parameters while it is being built, so they
        // are put first.
        ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", c.params));
        OXATTALIGNDIALOG dlg(nullptr, true);
        for (const char* b : {"RBTOP", "RBLEFT", "RBRIGHT", "RBBOTTOM"})
            EXPECT_EQ(dlg.get<gui::RadioButton>(b).isChecked(), c.pressed == b) << b;
        if (c.params == std::vector<std::string>{"O"}) savePng(dlg, "OXATTALIGNDIALOG");
        dlg.press("PBOK");
        EXPECT_EQ(dlg.statusToSend(), "JOB");
        EXPECT_EQ(dlg.resultsToSend(), std::vector<std::string>{c.answer});
    }
    // Another choice is answered; Abbruch answers nothing.
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"L"}));
    OXATTALIGNDIALOG dlg(nullptr, true);
    dlg.get<gui::RadioButton>("RBRIGHT").press();
    dlg.press("PBOK");
    EXPECT_EQ(dlg.resultsToSend(), std::vector<std::string>{"R"});
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("CALL_INITIAL", {"L"}));
    OXATTALIGNDIALOG cancelled(nullptr, true);
    cancelled.press("PBCANCEL");
    EXPECT_EQ(cancelled.statusToSend(), "CANCEL");
    EXPECT_TRUE(cancelled.resultsToSend().empty());
}

// A row shows the first value found among the objects: row 3 (id 5085) takes "erster" from H1 and
// not "zweiter" from H2, while row 1 (id 5079) takes "eins" from H2 because H1 has none. H3
// belongs to the group without the tag.
TEST_F(DwgTagDialogs, UserTagsFillSendAndStoreTheRows) {
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC",
                                             {{{1, "oxISym"}, {2, "H1"}, {3, "S1"}, {5085, "erster"}},
                                              {{1, "oxISym"}, {2, "H2"}, {3, "S1"}, {5085, "zweiter"}, {5079, "eins"}},
                                              {{1, "oxISym"}, {2, "H3"}, {3, "S2"}}}));
    OXATTUSERDIALOG dlg(nullptr, false);
    EXPECT_EQ(dlg.objects().IHOWMANY(), 3);
    EXPECT_EQ(dlg.get<gui::Edit>("SLETAG3").text(), "erster");
    EXPECT_EQ(dlg.get<gui::Edit>("SLETAG1").text(), "eins");
    EXPECT_EQ(dlg.get<gui::Edit>("SLETAG2").text(), "");
    for (int k = 1; k <= 10; ++k) EXPECT_FALSE(dlg.get<gui::CheckBox>("CBTAG" + std::to_string(k)).isChecked());
    savePng(dlg, "OXATTUSERDIALOG");

    dlg.get<gui::CheckBox>("CBTAG3").press();
    dlg.get<gui::Edit>("SLETAG3").setText("neu");
    dlg.get<gui::CheckBox>("CBTAG2").press();  // checked and empty
    // Row k is at index k - 1. A checked empty row sends "", which is different from the marker of
    // an unchecked row: row 1 shows "eins" and still sends the marker.
    std::vector<std::string> values(10, kTagNil);
    values[1] = "";
    values[2] = "neu";
    EXPECT_EQ(dlg.userTagValues(), values) << "an unchecked row with text sends TAMO_NIL";
    dlg.press("PBOK");
    ASSERT_TRUE(dlg.isEnded());
    EXPECT_EQ(dlg.statusToSend(), "JOB");

    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written && written->size() == 3u);
    // Returns nothing when the id is absent, so a missing property can be told from an empty one.
    // The check on H3 holds in both cases, absent or with another text.
    auto value = [](const cadsim::ObjectProperties& o, int id) -> std::optional<std::string> {
        for (const auto& [tag, v] : o)
            if (tag == id) return v;
        return std::nullopt;
    };
    EXPECT_EQ(value((*written)[0], 5085), "neu");
    EXPECT_EQ(value((*written)[1], 5085), "neu");
    EXPECT_EQ(value((*written)[1], 5086), "ANW3");
    EXPECT_NE(value((*written)[2], 5085), std::optional<std::string>("neu")) << "its group has no tag 073";

    for (int k = 1; k <= 10; ++k) {
        const Value v = stored("ATTUSER_EDIT_" + std::to_string(k));
        ASSERT_TRUE(v.isText()) << k;
        // All ten rows are stored, as the texts "1" and "0", where the visibility dialog stores
        // numbers.
        EXPECT_EQ(v.text(), k == 2 || k == 3 ? "1" : "0") << k;
    }
    OXATTUSERDIALOG again(nullptr, false);
    EXPECT_TRUE(again.get<gui::CheckBox>("CBTAG3").isChecked());
    EXPECT_FALSE(again.get<gui::CheckBox>("CBTAG4").isChecked());
    again.press("PBCANCEL");
    EXPECT_EQ(again.statusToSend(), "CANCEL");
}

TEST_F(DwgTagDialogs, UserTagLineBreaksStayInsideTheirLine) {
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "H1"}, {3, "S1"}}}));
    OXATTUSERDIALOG dlg(nullptr, false);
    dlg.get<gui::CheckBox>("CBTAG3").press();
    dlg.get<gui::Edit>("SLETAG3").setText("x\r\n[OBJECT]");
    EXPECT_EQ(dlg.userTagValues()[2], "x\r\n[OBJECT]") << "the typed text stays as it is";
    dlg.press("PBOK");
    const std::string text = dwgTagReadText(dir_ / "OXICAD.IPC");
    // CR and LF each become a blank, hence the two blanks. A line break kept here would put
    // "[OBJECT]" on a line of its own, and the object count below would no longer be certain to be
    // 1.
    EXPECT_NE(text.find("\r\n5085|x  [OBJECT]\r\n"), std::string::npos) << text;
    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->size(), 1u);
}

// With no objects the result file is still written, with a length of 0.
TEST_F(DwgTagDialogs, UserTagsWithoutObjectsWriteAnEmptyFile) {
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {}));
    OXATTUSERDIALOG dlg(nullptr, false);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(dlg.get<gui::Edit>("SLETAG" + std::to_string(k)).text(), "");
    dlg.press("PBOK");
    ASSERT_TRUE(sfs::exists(dir_ / "OXICAD.IPC"));
    EXPECT_EQ(sfs::file_size(dir_ / "OXICAD.IPC"), 0u);
}

}  // namespace
