// The block readers of a ZEPT offer file and the ZEPT import dialog.
#include "tender/filters/zept.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"

using namespace tamo;
using tamo::tender::filters::ZEPTIMPORTDIALOG;
using tamo::tender::filters::ZEPTPOS;
using tamo::tender::filters::ZEPTTITEL;
namespace gt = tamo::gui::test;

namespace {

// The values of one position block; the lines the reader skips hold "x".
struct ZeptBlock {
    // Each value holds the quotes the file has around it, and the blanks inside them test the
    // trimming: "  12 " must come back as "12".
    std::string pos = "\"  12 \"", kind = "\"0\"", flag = "\"0\"", quantity = "\"2.5\"";
    // The reader joins both values into one reference: the leading VEP goes, the eight characters
    // split after the fourth, and the trimmed 07 follows, giving 1234.ABCD.07.
    std::string ref1 = "\"VEP 1234ABCD\"", ref2 = "\" 07 \"";
    std::string kurz1 = "\" Kabel \"", kurz2 = "\"NYM\"";
    std::string costs = "\"11.5\"", hours = "\"2.75\"", material = "\"3.5\"", wage = "\"4.25\"";
    // What follows the 25 fixed lines; tests replace it to vary the long text and the lines around
    // its marker.
    std::vector<std::string> tail = {"x", "\"#TEXT#\"", "\"Langtext\""};
};

std::string zeptBlockText(const ZeptBlock& b) {
    const std::vector<std::string> lines = {
        b.pos, b.kind, "x", b.flag,  "x",     b.quantity, b.ref1, b.ref2, b.kurz1, b.kurz2,    "x", "x",   "x",
        "x",   "x",    "x", b.costs, b.hours, "x",        "x",    "x",    "x",     b.material, "x", b.wage};
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    for (const auto& l : b.tail) text += l + "\r\n";
    return text;
}

// Reads the block's first line as the import routine does and hands the
// rest to the reader.
ZEPTPOS zeptRead(std::istream& in) {
    std::string first;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // returns a ZEPTPOS.
    EXPECT_TRUE(tamo::tender::filters::ZEPTREADLINE(in, first));
    // The reader works on the caller's stream, so after READ a test can read on and see where the
    // block ended.
    ZEPTPOS p(in, first);
    p.READ();
    return p;
}

TEST(ZeptPosReader, FieldsOfAPositionBlock) {
    std::istringstream in(zeptBlockText({}) + "[TitelEnde]\r\n");
    const ZEPTPOS p = zeptRead(in);
    EXPECT_EQ(p._XCPOS, "12");
    EXPECT_EQ(p._XIPOS, 12);
    EXPECT_EQ(p._XCID, "0");
    EXPECT_TRUE(p._XLUSE);
    EXPECT_FALSE(p._XLUPOS);
    EXPECT_DOUBLE_EQ(p._XFMENGE, 2.5);
    EXPECT_EQ(p._XCVEPOS, "1234.ABCD.07");
    EXPECT_EQ(p._XCKURZTEXT1, "Kabel");
    EXPECT_EQ(p._XCKURZTEXT2, "NYM");
    EXPECT_DOUBLE_EQ(p._XFKOSTEN, 11.5);
    // The 2.75 hours are split: 2 whole hours here, and 0.75 * 60 = 45 minutes in the next field.
    EXPECT_EQ(p._XIMONTAGEH, 2);
    EXPECT_DOUBLE_EQ(p._XFMONTAGEM, 45);
    EXPECT_DOUBLE_EQ(p._XFMATERIAL, 3.5);
    EXPECT_DOUBLE_EQ(p._XFLOHN, 4.25);
    // A long text with both quotes on one line ends there.
    EXPECT_EQ(p._XCLANGTEXT, "Langtext\r\n");
    // The line after the block must still be in the stream, or the caller would miss the end of
    // the title.
    std::string next;
    ASSERT_TRUE(tamo::tender::filters::ZEPTREADLINE(in, next));
    EXPECT_EQ(next, "[TitelEnde]");
}

TEST(ZeptPosReader, NumbersBeyondAnyWholeNumberAreRefusedNotCast) {
    ZeptBlock b;
    // 80 digits, about 2.2e79, and the hours below are 5.3e25. Both exceed a 64-bit integer, and
    // C++ leaves casting such a double to a whole number undefined.
    b.pos = "\"" + std::string("22") + std::string(78, '0') + "\"";
    b.hours = "\"53" + std::string(24, '0') + "\"";
    std::istringstream in(zeptBlockText(b));
    const ZEPTPOS p = zeptRead(in);
    // The refusal is reported in _XSIRC while the number fields stay 0, so a caller has to look at
    // the code to tell this from a real 0.
    EXPECT_EQ(p._XSIRC, ZEPTPOS::kZeptNumberOutOfRange);
    EXPECT_EQ(p._XIPOS, 0);
    EXPECT_EQ(p._XIMONTAGEH, 0);
    EXPECT_DOUBLE_EQ(p._XFMONTAGEM, 0);
    EXPECT_DOUBLE_EQ(p._XFLOHN, 4.25) << "the rest of the block is still read";
}

TEST(ZeptPosReader, KindCodesAndUse) {
    // Flag 1 adds A to the kind; flag 3 adds E and clears the use; flag 2 leaves the kind as it is
    // and sets _XLUPOS. Kind X with flag 0 is not used, although kind 0 with flag 0 is.
    struct Case {
        const char *kind, *flag, *id;
        bool use, sub;
    } cases[] = {{"M", "1", "MA", true, false}, {"B", "3", "BE", false, false}, {"B", "1", "BA", true, false},
                 {"0", "2", "0", true, true},   {"X", "0", "X", false, false},  {"0", "3", "0E", false, false}};
    for (const Case& c : cases) {
        ZeptBlock b;
        b.kind = std::string("\"") + c.kind + "\"";
        b.flag = std::string("\"") + c.flag + "\"";
        std::istringstream in(zeptBlockText(b));
        const ZEPTPOS p = zeptRead(in);
        EXPECT_EQ(p._XCID, c.id) << c.kind << c.flag;
        EXPECT_EQ(p._XLUSE, c.use) << c.kind << c.flag;
        EXPECT_EQ(p._XLUPOS, c.sub) << c.kind << c.flag;
    }
}

TEST(ZeptPosReader, ZerosInTheMaterialReferenceGiveNone) {
    ZeptBlock b;
    // Zeros alone must give an empty reference, not 0000.0000.00.
    b.ref1 = "\"VEP 00000000\"";
    b.ref2 = "\"00\"";
    std::istringstream in(zeptBlockText(b));
    EXPECT_EQ(zeptRead(in)._XCVEPOS, "");
}

TEST(ZeptPosReader, LongTextOverThreeLinesAndWithout) {
    ZeptBlock b;
    // Lines before the marker are skipped, and the marker also counts without quotes. The text
    // runs from the opening quote through the line holding the closing one, even in mid-line;
    // trailing blanks go, leading ones stay.
    b.tail = {"x", "x", "#TEXT#", "\"Erste Zeile   ", "  zwei\\fte Zeile", "letzte\" Zeile", "danach"};
    std::istringstream in(zeptBlockText(b));
    EXPECT_EQ(zeptRead(in)._XCLANGTEXT, "Erste Zeile\r\n  zweite Zeile\r\nletzte Zeile\r\n");
    std::string next;
    ASSERT_TRUE(tamo::tender::filters::ZEPTREADLINE(in, next));
    EXPECT_EQ(next, "danach");

    // This marker ends the block at once, so the very next line is left for the caller.
    b.tail = {"\"#KEIN TEXT#\"", "naechste"};
    std::istringstream none(zeptBlockText(b));
    EXPECT_EQ(zeptRead(none)._XCLANGTEXT, "");
    ASSERT_TRUE(tamo::tender::filters::ZEPTREADLINE(none, next));
    EXPECT_EQ(next, "naechste");
}

TEST(ZeptPosReader, BackslashFRemovedInsideAWord) {
    ZeptBlock b;
    // In the file this is a backslash followed by the letter f, two characters, not a form feed.
    b.kurz1 = "\"Ka\\fbel\"";
    std::istringstream in(zeptBlockText(b));
    EXPECT_EQ(zeptRead(in)._XCKURZTEXT1, "Kabel");
}

TEST(ZeptPosReader, FileEndingInsideABlockKeepsTheStartValues) {
    std::istringstream in("\"7\"\r\n\"M\"\r\nx\r\n\"1\"\r\nx\r\n\"3\"\r\n");
    const ZEPTPOS p = zeptRead(in);
    EXPECT_EQ(p._XIPOS, 7);
    EXPECT_EQ(p._XCID, "MA");
    EXPECT_DOUBLE_EQ(p._XFMENGE, 3);
    EXPECT_EQ(p._XCVEPOS, "");
    EXPECT_DOUBLE_EQ(p._XFLOHN, 0);
    EXPECT_EQ(p._XCLANGTEXT, "");
    // A long text whose closing quote is missing runs to the end.
    ZeptBlock b;
    b.tail = {"#TEXT#", "\"offen", "bis zum Ende"};
    std::istringstream open(zeptBlockText(b));
    EXPECT_EQ(zeptRead(open)._XCLANGTEXT, "offen\r\nbis zum Ende\r\n");
}

TEST(ZeptPosReader, LinesAreReadUpTo150Characters) {
    // The first 150 characters are kept and the other 50 dropped with their line end; the third
    // read finds nothing and returns false.
    std::istringstream in(std::string(200, 'a') + "\r\nb\r\n");
    std::string line;
    ASSERT_TRUE(tamo::tender::filters::ZEPTREADLINE(in, line));
    EXPECT_EQ(line, std::string(150, 'a'));
    // The rest of a long line is not read as a line of its own.
    ASSERT_TRUE(tamo::tender::filters::ZEPTREADLINE(in, line));
    EXPECT_EQ(line, "b");
    EXPECT_FALSE(tamo::tender::filters::ZEPTREADLINE(in, line));
}

class ZeptTitleReader : public tender_test::TenderEnv {
protected:
    void TearDown() override {
        gt::reset();
        TenderEnv::TearDown();
    }
    // The marker was read; 8 lines, the record, filler and the "#VEPOS#" line.
    static std::string zeptTitleBlock(const std::string& record) {
        std::string text;
        for (int i = 0; i < 8; ++i) text += "x\r\n";
        // The marker line has blanks around it and must still be recognised. The "1" after it
        // stands for the first line of a position and must stay unread.
        return text + record + "\r\nfiller\r\n  \"#VEPOS#\"  \r\n\"1\"\r\n";
    }
};

TEST_F(ZeptTitleReader, RecordFieldsAndTheLineAfterVepos) {
    // The third field of the record becomes _XCOZ and the fourth _XCDESCR.
    std::istringstream in(zeptTitleBlock("\"0001\",\"10\",\"03\",\"Kabel, Leitungen\""));
    ZEPTTITEL t(in);
    ASSERT_TRUE(t.READ());
    EXPECT_EQ(t._XCOZ, "03");
    EXPECT_EQ(t._XCDESCR, "Kabel, Leitungen");  // the quoted comma stays in its field
    std::string next;
    ASSERT_TRUE(tamo::tender::filters::ZEPTREADLINE(in, next));
    EXPECT_EQ(next, "\"1\"");
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(ZeptTitleReader, RecordWithAnEmptyFieldIsRefused) {
    gt::reset();
    // The answer has to be queued before READ, which opens the message box itself.
    gt::queueAnswer(gui::IDOK);
    std::istringstream in(zeptTitleBlock("\"0001\",,\"03\",\"Kabel\""));
    ZEPTTITEL t(in);
    EXPECT_FALSE(t.READ());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Fehler in Import-Datei, evtl. wurde Titel nicht kalkuliert.");
    EXPECT_TRUE(gt::shownBoxes()[0].caption.ends_with("Fehler"));
    EXPECT_TRUE(gt::shownBoxes()[0].flags & gui::MB_ICONERROR);
}

class ZeptImportDialog : public tender_test::TenderEnv {
protected:
    // The application must exist before a test builds its dialog.
    void SetUp() override {
        TenderEnv::SetUp();
        gui::ensureApplication();
    }
    void TearDown() override {
        gt::reset();
        TenderEnv::TearDown();
    }
    static std::string zeptError(ZEPTIMPORTDIALOG& d) { return d.control("ERRMSG")->caption(); }
};

TEST_F(ZeptImportDialog, StartsWithTheZeptChoiceAndGivesItsMask) {
    ZEPTIMPORTDIALOG d(nullptr);
    EXPECT_EQ(d.caption(), "ZEPT-Import");
    EXPECT_TRUE(d.get<gui::Button>("RBZEPT").isChecked());
    EXPECT_FALSE(d.control("SLEOZMASKE")->isEnabled());
    EXPECT_EQ(zeptError(d), "");
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(d.savePng(dir + "/ZEPTImportWIN.png"));
    d.press("PBOK");
    EXPECT_EQ(d._XSIRC, 0);
    // The ZEPT choice supplies this mask itself, with the mask field disabled, and sets _XLINTPOS;
    // a mask typed by the user leaves that false.
    EXPECT_EQ(d._XCOZMASKE, "11PPPP");
    EXPECT_TRUE(d._XLINTPOS);
}

TEST_F(ZeptImportDialog, MaskChoiceChecksTheMask) {
    ZEPTIMPORTDIALOG d(nullptr);
    d.get<gui::Button>("RBOZMASKE").press();
    EXPECT_TRUE(d.control("SLEOZMASKE")->isEnabled());
    // A refused mask leaves the dialog open with its message, so the same dialog can take the
    // corrected mask below, whose outer blanks are trimmed.
    d.get<gui::Edit>("SLEOZMASKE").setText("XYZ");
    d.press("PBOK");
    EXPECT_EQ(zeptError(d), "Ungültiger Wert für OZ-Maske.");
    EXPECT_FALSE(d.isGone());
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    EXPECT_TRUE(d.savePng(dir + "/ZEPTImportWIN_error.png"));
    d.get<gui::Edit>("SLEOZMASKE").setText(" 1122PPPP ");
    d.press("PBOK");
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XCOZMASKE, "1122PPPP");
    EXPECT_FALSE(d._XLINTPOS);
}

TEST_F(ZeptImportDialog, BackToTheZeptChoiceDisablesTheMaskAndCancelEndsWithTwo) {
    ZEPTIMPORTDIALOG d(nullptr);
    d.get<gui::Button>("RBOZMASKE").press();
    d.get<gui::Button>("RBZEPT").press();
    EXPECT_FALSE(d.control("SLEOZMASKE")->isEnabled());
    d.press("PBCANCEL");
    // Cancel gives 2 where an accepted OK gives 0, so a caller can tell them apart.
    EXPECT_EQ(d._XSIRC, 2);
}

}  // namespace
