// The position table: opening an older table exclusively and shared, the
// prompts of a missing index or a held table, seek and the line checks, the
// sub-line rule, the functions on positions, and price rounding.
#include "tender/model/lv.h"

#include <QTreeWidget>
#include <fstream>
#include <iterator>

#include "app/storage/tableset.h"
#include "app/tables/oopendbf.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "platform/fs/fault.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxbieterfields.h"
#include "tender/model/kxpreis.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvtitel.h"
#include "tender/model/massen.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;

namespace {

// Rows are written as plain brace lists, so the order of these fields is part of every table
// below. Price and quantity are absent: tests that need them put them into the opened table.
struct Row {
    const char* oz;
    const char* lbub;
    const char* upos;
    const char* posart1;
    const char* posart2;
    const char* pstatus;
    double kosten;
    bool deleted;
};

// The whole file as one string, so that two states of a table can be compared byte by byte.
std::string bytesOf(const std::string& file) { return tamo::testsupport::readAll(file); }

// The usual course is write() for the files, then the settings in pa, then open(), because an
// exclusive opening already acts on those settings.
class Positions : public tender_test::TenderEnv {
protected:
    std::string table() const { return in("3__KXLVPOS.DBF"); }
    std::string index() const { return in("3__KXLVPOS.NTX"); }

    // A table as created before the three further cost fields, with its index.
    void write(const std::vector<Row>& rows) {
        // CHECKKXLVPOS provides the table with its older set of fields; the rows are then added
        // through dbf::Table, past LV, so nothing is normalised yet.
        ASSERT_TRUE(CHECKKXLVPOS(table()));
        dbf::Table t;
        ASSERT_TRUE(t.open(table(), dbf::Share::Exclusive));
        for (const Row& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", r.posart2));
            EXPECT_TRUE(t.putString("PSTATUS", r.pstatus));
            EXPECT_TRUE(t.putNumber("KOSTEN", r.kosten));
            // Deleting marks the record and leaves it in the file, so it still counts until the
            // table is rebuilt.
            if (r.deleted) {
                EXPECT_TRUE(t.deleteRecord());
            }
        }
        // Built after the rows with the key expression LV itself seeks by; an index with another
        // expression would not answer SEEKPOS.
        ASSERT_TRUE(t.createIndex(index(), LV::keyExpression()));
        // The table is held exclusively here and has to be let go before an LV can open it.
        t.close();
    }
    // Gives back an object even when the opening failed, so callers look at _XSIRC first. Mind the
    // order: here shared comes first, in the constructor it comes after outputMode.
    std::unique_ptr<LV> open(bool shared, bool outputMode = false) {
        return std::make_unique<LV>(table(), index(), mask, pa, outputMode, shared);
    }

    classification::OZMASKE mask{std::string_view("11.22.3333")};
    // An open LV goes on reading this object: a share switched on later in a test changes the next
    // CALCEP.
    KXPROJEKTANGABEN pa;
};

// Chosen so that every step of the opening shows: "01" has an empty status and kind mark "M", "02"
// is deleted, "03" has mark "E" and a status that must survive.
const std::vector<Row> kOld = {
    {"01", "", "000", "N", "M", "", 7.5, false},
    {"02", "", "000", "N", "N", "O", 1, true},
    {"03", "", "000", "N", "E", "N", 2, false},
};

}  // namespace

// The second pass opens the table the first one has already brought up to date, so it shows the
// way back as well: without totals "M" turns into "E", with totals "E" turns into "M".
TEST_F(Positions, ExclusiveOpeningAddsTheCostFieldsAndNormalises) {
    write(kOld);
    for (bool withTotal : {false, true}) {
        SCOPED_TRACE(withTotal);
        // Has to be set before open(), since the marks are rewritten during the opening.
        pa._XLBEDARFMITGB = withTotal;
        auto lv = open(false);
        ASSERT_EQ(lv->_XSIRC, 0);
        app::OXDBSERVER& db = *lv->ODB();
        for (const char* f : {"KOSTEN1", "KOSTEN2", "KOSTEN3"}) {
            // Field positions count from 1; 0 means that there is no such field.
            const int pos = db.fieldPos(f);
            ASSERT_GT(pos, 0) << f;
            EXPECT_EQ(db.field(pos).type, 'N');
            EXPECT_EQ(db.field(pos).length, 10);
            EXPECT_EQ(db.field(pos).decimals, 2);
        }
        EXPECT_EQ(lv->IPOSCOUNT(), 2);  // the deleted record went with the rebuild
        ASSERT_TRUE(lv->SEEKPOS("01", "", "000"));
        EXPECT_EQ(db.getString("POSART2", true), withTotal ? "M" : "E");
        // The empty status of "01" becomes "A", while the "N" of "03" below is kept.
        EXPECT_EQ(db.getString("PSTATUS", true), "A");
        EXPECT_DOUBLE_EQ(db.getNumber("KOSTEN"), 7.5);
        ASSERT_TRUE(lv->SEEKPOS("03", "", "000"));
        EXPECT_EQ(db.getString("POSART2", true), withTotal ? "M" : "E");
        EXPECT_EQ(db.getString("PSTATUS", true), "N");
        EXPECT_TRUE(gt::shownBoxes().empty());
    }
}

// A shared opening may not rewrite what others are using: no new fields, no changed marks, no
// rebuild. The old "M" therefore stays although totals are not switched on here.
TEST_F(Positions, SharedOpeningOfAnOlderTableChangesNoByte) {
    write(kOld);
    const std::string tableBefore = bytesOf(table()), indexBefore = bytesOf(index());
    {
        auto lv = open(true);
        ASSERT_EQ(lv->_XSIRC, 0);
        EXPECT_EQ(lv->ODB()->fieldPos("KOSTEN1"), 0);
        ASSERT_TRUE(lv->SEEKPOS("01", "", "000"));
        EXPECT_EQ(lv->ODB()->getString("POSART2", true), "M");
        // All three, since the deleted record is still in the file; the exclusive opening above
        // came to 2.
        EXPECT_EQ(lv->IPOSCOUNT(), 3);
    }
    // Compared after the inner block, when the LV has gone and anything it might write on closing
    // would be in the file.
    EXPECT_EQ(bytesOf(table()), tableBefore);
    EXPECT_EQ(bytesOf(index()), indexBefore);
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(Positions, SharedOpeningWithoutIndexAsksAndEndsAtMinusOne) {
    write(kOld);
    std::filesystem::remove(index());
    // Queued beforehand because the box comes up inside the constructor and is answered from this
    // queue.
    gt::queueAnswer(gui::IDNO);
    auto lv = open(true);
    EXPECT_EQ(lv->_XSIRC, -1);
    // After a failed opening there is no table behind the LV, so ODB() must not be dereferenced
    // before _XSIRC has been checked.
    EXPECT_EQ(lv->ODB(), nullptr);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("KXLVPOS.NTX"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(index()));
    // The exclusive opening builds it.
    auto own = open(false);
    EXPECT_EQ(own->_XSIRC, 0);
    EXPECT_TRUE(std::filesystem::exists(index()));
    EXPECT_TRUE(own->SEEKPOS("03", "", "000"));
}

TEST_F(Positions, ATableHeldElsewhereGivesTheRetryPromptAndMinusOne) {
    write(kOld);
    // Declared before the holder, whose function refers to it, so it outlives the holder.
    dbf::Table held;
    testsupport::HoldingChild holder([&] { return held.open(table(), dbf::Share::Exclusive) ? 'o' : 'x'; });
    // Waiting for the 'o' makes sure the table is really held before open() tries; otherwise the
    // two would race.
    ASSERT_EQ(holder.answer(), 'o');
    gt::queueAnswer(gui::IDNO);
    auto lv = open(false);
    EXPECT_EQ(lv->_XSIRC, -1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Wiederholen ?"), std::string::npos);
}

// The exclusive opening's writes failing in turn (a full disk from there on,
// one I/O error): the older table brought up to date with its marks and
// index, or the marks of a table brought up to date before, go in whole or
// not at all; a failure is said with the file and why.
TEST_F(Positions, AnOpeningThatCannotWriteLeavesTheTableWhole) {
    // Each case narrows what the opening still has to write: fields, marks and index together,
    // then the marks alone, then the index alone.
    struct Case {
        const char* what;
        bool upgradedBefore, withTotal, indexMissing;
    };
    // With totals both records change their kind.
    for (const Case& c : {Case{"older table", false, false, false}, Case{"marks only", true, true, false},
                          Case{"index only", true, false, true}}) {
        SCOPED_TRACE(c.what);
        write(kOld);
        // This first opening leaves both live records with "E", so the "marks only" case then has
        // two marks to turn into "M".
        if (c.upgradedBefore) {
            pa._XLBEDARFMITGB = false;
            ASSERT_EQ(open(false)->_XSIRC, 0);
        }
        pa._XLBEDARFMITGB = c.withTotal;
        // Removed after the preparing opening, which would have built it again.
        if (c.indexMissing) std::filesystem::remove(index());
        for (const auto& [error, onwards] : testsupport::kFaultModes) {
            const auto counts = testsupport::faultLoop(project.string(), error, onwards, [&] {
                // Part of every single run: the boxes counted by boxesSince(0) and the queued
                // answer must belong to this run and not to the one before.
                gt::reset();
                gt::setFailureHandler([](const std::string&) {});
                gt::queueAnswer(gui::IDOK);
                // The LV is a temporary and is gone at the end of this line, so the table is
                // closed again before the run is judged.
                const bool opened = open(false)->_XSIRC == 0;
                return testsupport::RunAnswer{opened, testsupport::boxesSince(0)};
            });
            testsupport::printFaultLoop(std::string("bill's exclusive opening, ") + c.what, error, counts);
            EXPECT_EQ(counts.problems, "");
            // Guards against a loop that passes because hardly any call was made to fail.
            EXPECT_GE(counts.failedCalls, 2);
            EXPECT_EQ(counts.mixed, 0);
            EXPECT_EQ(counts.empty, 0);
            EXPECT_EQ(counts.successes, 0);
            EXPECT_EQ(counts.unnamed, 0);
        }
        pa._XLBEDARFMITGB = false;
    }
}

// The box that says the table could not be brought up to date comes with
// the table already back as it was: a program ended at that box leaves it whole.
TEST_F(Positions, TheFailureBoxComesWithTheTableBack) {
    write(kOld);
    const std::string before = bytesOf(table());
    // Counts the boxes whose moment was compared, as a run without such a box would prove nothing.
    long boxes = 0;
    // Moves the point of failure on by one call each time. Once n is beyond the last call of the
    // opening, no fault is injected and the loop ends; 500 is just an upper limit.
    for (long n = 1; n < 500; ++n) {
        SCOPED_TRACE(n);
        gt::reset();
        gt::setActive(true);
        gt::setFailureHandler([&](const std::string& box) {
            // Other boxes may come up at other moments, so the comparison is tied to the text of
            // this one.
            if (box.find("nicht gespeichert") == std::string::npos) return;
            ++boxes;
            // Runs while the box is being shown, before open() returns. Comparing afterwards would
            // not tell whether the table was put back before or after the message.
            EXPECT_EQ(bytesOf(table()), before) << box;
        });
        fs::failCalls(ENOSPC, n, -1);
        const bool opened = open(false)->_XSIRC == 0;
        const long injected = fs::faultsInjected();
        // Lifted before the file is compared, so that the injected error does not reach into later
        // steps.
        fs::clearFault();
        if (injected == 0) {
            EXPECT_TRUE(opened);
            break;
        }
        // Also the condition for the next round: every n has to start from the same older table,
        // or the call numbers would no longer match.
        EXPECT_EQ(bytesOf(table()), before);
    }
    EXPECT_GT(boxes, 0);
}

// Inside a change of the folder that runs already (an import) the opening
// marks the records all the same, and that change's undoing takes them back.
TEST_F(Positions, InsideARunningChangeTheMarksBelongToIt) {
    write(kOld);
    pa._XLBEDARFMITGB = false;
    // Brings the table up to date first, so the later difference consists of the marks alone.
    ASSERT_EQ(open(false)->_XSIRC, 0);
    const std::string before = bytesOf(table());
    app::TableSetChange outer;
    // The outer change has to cover the table, its memo file and its index before the opening
    // touches them; its rollback works from that state.
    ASSERT_TRUE(outer.begin(project.string(), {"3__KXLVPOS.DBF", "3__KXLVPOS.DBT", "3__KXLVPOS.NTX"}));
    pa._XLBEDARFMITGB = true;
    {
        // The block closes the LV before the rollback, which puts the files back underneath it.
        auto lv = open(false);
        ASSERT_EQ(lv->_XSIRC, 0);
        ASSERT_TRUE(lv->SEEKPOS("03", "", "000"));
        EXPECT_EQ(lv->ODB()->getString("POSART2", true), "M");
    }
    EXPECT_TRUE(gt::shownBoxes().empty());
    // Shows that the marks did reach the file; without this the comparison after the rollback
    // could hold trivially.
    EXPECT_NE(bytesOf(table()), before);
    outer.rollback();
    EXPECT_EQ(bytesOf(table()), before);
}

TEST_F(Positions, SeekAndTheChecksOfSubLines) {
    write({
        {"01", "", "000", "N", "N", "A", 0, false},
        {"01", "LB 00", "000", "N", "N", "A", 0, false},
        {"02", "", "000", "N", "N", "A", 0, false},
        {"1234567890123456789X", "", "000", "N", "N", "A", 0, false},
    });
    auto lv = open(false);
    ASSERT_EQ(lv->_XSIRC, 0);
    // An OZ longer than its field seeks its first 20 characters.
    EXPECT_TRUE(lv->SEEKPOS("1234567890123456789XYZW", "", "000"));
    // The key has fixed widths: 20 characters for the OZ, 5 for the code and 3 for the
    // sub-position, 28 in all. An empty code is filled up with blanks.
    EXPECT_EQ(lv->BUILDPOSSEEKSTRING(), "1234567890123456789X" + std::string(5, ' ') + "000");

    const char* noMain = "Ungültige Unterposition, keine Hauptposition (UPos=0) vorhanden.";
    const char* leadThere = "Leitbeschreibung zu dieser OZ bereits vorhanden.";
    const char* noLead = "Ungültige Unterbeschreibung, keine Leitbeschreibung vorhanden.";
    // A sub-position other than "000" needs its main line: "02" has one, "05" has none. For
    // descriptions, "LB 00" may stand once per OZ at "000", and "UB 03" needs that "LB 00": it is
    // accepted for "01" and refused for "02".
    const struct {
        bool ub;  // UBVALID, else UPOSVALID
        const char *oz, *code, *upos;
        bool valid;
        const char* message;
    } cases[] = {
        {false, "05", "", "000", true, nullptr},     {false, "05", "", "", true, nullptr},
        {false, "02", "", "001", true, nullptr},     {false, "05", "", "001", false, noMain},
        {true, "05", "", "000", true, nullptr},      {true, "01", "LB 00", "000", false, leadThere},
        {true, "01", "LB 00", "002", true, nullptr}, {true, "01", "LB 00", "001", true, nullptr},
        {true, "02", "LB 00", "000", true, nullptr}, {true, "02", "UB 03", "000", false, noLead},
        {true, "01", "UB 03", "000", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ub ? "UB " : "UPOS ") + c.oz + "|" + c.code + "|" + c.upos);
        // Needed before the next line: open() runs before the assignment releases the old object,
        // and the old one would still hold the table exclusively. The new LV also starts without
        // the message of the case before.
        lv.reset();
        lv = open(false);
        const bool valid = c.ub ? lv->UBVALID(c.oz, c.code, c.upos) : lv->UPOSVALID(c.oz, c.code, c.upos);
        EXPECT_EQ(valid, c.valid);
        // A valid line has to leave the message empty, which the null in the table stands for.
        EXPECT_EQ(lv->CERRMSG(), c.message ? c.message : "");
    }
}

TEST_F(Positions, SubLinesAreLeftOutByForceOrInOutputModeWithoutTheSetting) {
    write({
        {"01", "", "000", "N", "N", "A", 0, false},
        {"01", "", "001", "N", "N", "A", 0, false},
        {"01", "UB 01", "000", "N", "N", "A", 0, false},
    });
    // The main line stays in all four cases. Force leaves the sub-lines out even with the setting
    // on; the setting by itself counts in output mode, and outside it "off" leaves nothing out.
    const struct {
        bool outputMode, force, subSetting;
        bool main, upos, ub;
    } cases[] = {
        {false, false, false, false, false, false},
        {false, true, true, false, true, true},
        {true, false, false, false, true, true},
        {true, false, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outputMode) + std::to_string(c.force) + std::to_string(c.subSetting));
        pa._XLUBUPOS = c.subSetting;
        auto lv = open(false, c.outputMode);
        // Force is a flag of the opened LV, unlike the other two conditions, which are in place
        // before the opening.
        lv->LFORCESKIPUBUPOS = c.force;
        ASSERT_TRUE(lv->SEEKPOS("01", "", "000"));
        EXPECT_EQ(lv->SKIPUBUPOS(), c.main);
        ASSERT_TRUE(lv->SEEKPOS("01", "", "001"));
        EXPECT_EQ(lv->SKIPUBUPOS(), c.upos);
        ASSERT_TRUE(lv->SEEKPOS("01", "UB 01", "000"));
        EXPECT_EQ(lv->SKIPUBUPOS(), c.ub);
    }
}

TEST_F(Positions, TotalsFollowKindAndCode) {
    write({
        {"01", "LB 00", "000", "N", "N", "A", 0, false},
        {"01", "UB 01", "000", "N", "N", "A", 0, false},
        {"02", "", "000", "A", "N", "A", 0, false},
        {"03", "", "000", "N", "E", "A", 0, false},
        {"04", "", "000", "N", "M", "A", 0, false},
    });
    // Must be on before the opening, otherwise the "M" of "04" would be turned into "E" and the
    // case below would lose its total.
    pa._XLBEDARFMITGB = true;
    auto lv = open(false);
    const struct {
        const char *oz, *code;
        // "LB 00" carries a total like a main line, "UB 01" does not. "02" has none because of its
        // first kind mark "A", "04" has one because of its second mark "M".
        bool gb;
    } cases[] = {{"01", "LB 00", true}, {"01", "UB 01", false}, {"02", "", false}, {"04", "", true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(lv->SEEKPOS(c.oz, c.code, "000"));
        EXPECT_EQ(POSHASGB(*lv->ODB()), c.gb) << c.oz << c.code;
    }
    // Reopened without totals for contingencies, "M" reads as "E": no total.
    pa._XLBEDARFMITGB = false;
    // Closes the exclusive opening first; the marks change when the table is opened again, not
    // when pa changes.
    lv.reset();
    lv = open(false);
    ASSERT_TRUE(lv->SEEKPOS("04", "", "000"));
    EXPECT_FALSE(POSHASGB(*lv->ODB()));
}

TEST(PositionFunctions, CatalogueCodeTypes) {
    // The spelling decides: "stlb-bau" is recognised in small letters, "0.12" and "012345" share
    // type 1 while "01.2" is type 3, and text that fits nothing gives 0 just as an empty code
    // does.
    const std::pair<const char*, int> cases[] = {
        {"stlb-bau 123", 5}, {"01.2", 3}, {"0.12", 1}, {"012345", 1}, {"", 0}, {"E123", 4}, {"9876", 2}, {"ABC  ", 0},
    };
    for (const auto& [code, type] : cases) EXPECT_EQ(GETLBTYPE(code), type) << code;
}

// The short text wins over the long one unless its first line is empty. A line break turns into
// two blanks. The last case is cut at a word: up to "zwoelf" it has 74 characters, and " dreizehn"
// would make 83, more than the 80 allowed.
TEST(PositionFunctions, DisplayText) {
    const struct {
        const char *kurz, *lang;
        const char* result;
    } cases[] = {
        {"", "", ""},
        {"Kabel", "Langtext", "Kabel"},
        {"Kabel NYM-J\r\nverlegen, befestigt", "", "Kabel NYM-J  verlegen, befestigt"},
        {"\r\nzweite Zeile", "Der Langtext", "Der Langtext"},
        {"Leitung\r\neins zwei drei vier fuenf sechs sieben acht neun zehn elf zwoelf dreizehn vierzehn", "",
         "Leitung  eins zwei drei vier fuenf sechs  sieben acht neun zehn elf zwoelf"},
    };
    for (const auto& c : cases) {
        const std::string got = BUILDDSPSTRING(c.kurz, c.lang, 80);
        EXPECT_EQ(got, c.result) << c.kurz;
        EXPECT_LE(got.size(), 80u);
    }
}

// A word that brings the line to its maximum is taken, one past it is not;
// the limit counts characters, not bytes.
TEST(PositionFunctions, DisplayTextLimit) {
    const std::string kurz = "Dose\r\nAufputz grau";  // "Dose  Aufputz grau": 18 characters
    // The same 18 characters, but 19 bytes in UTF-8, so a limit of 18 counted in bytes would drop
    // "grau".
    const std::string umlaut = "Düse\r\nAufputz grau";
    const struct {
        const std::string& kurz;
        int max;
        const char* result;
    } cases[] = {
        {kurz, 19, "Dose  Aufputz grau"},
        {kurz, 18, "Dose  Aufputz grau"},
        {kurz, 17, "Dose  Aufputz"},
        {kurz, 13, "Dose  Aufputz"},
        {kurz, 12, "Dose"},
        {umlaut, 18, "Düse  Aufputz grau"},
    };
    for (const auto& c : cases) EXPECT_EQ(BUILDDSPSTRING(c.kurz, "", c.max), c.result) << c.kurz << " " << c.max;
}

// KXROUNDPREIS nudges the value upwards before rounding: 1.005, which is stored slightly too
// small, still gives 1.01, while negative halves move towards zero, as -2.345 to -2.34.
TEST(Prices, RoundingAndConversion) {
    EXPECT_DOUBLE_EQ(KXROUNDPREIS(1.005), 1.01);
    EXPECT_DOUBLE_EQ(KXROUNDPREIS(-1.005), -1.0);  // the nudge comes first
    EXPECT_DOUBLE_EQ(KXROUNDPREIS(-2.345), -2.34);
    KXPROJEKTANGABEN pa;
    // At 1.95583 DEM to the euro, 30 DEM are 15.3388 and give 15.34, while 29.99 DEM are 15.3336
    // and give 15.33. With equal currencies the amount passes through unrounded, as 12.345 shows.
    const struct {
        const char *base, *cur;
        double amount, result;
    } cases[] = {
        {"EUR", "EUR", 30.0, 30.0}, {"DEM", "EUR", 30.0, 15.34},    {"DEM", "EUR", 29.99, 15.33},
        {"EUR", "DEM", 1.0, 1.96},  {"DEM", "DEM", 12.345, 12.345},
    };
    for (const auto& c : cases) {
        pa._XCCURBASE = c.base;
        pa._XCCURCUR = c.cur;
        EXPECT_DOUBLE_EQ(KXEURO(c.amount, pa), c.result) << c.base << c.cur << c.amount;
    }
}

TEST_F(Positions, OwnTotalsInTheBillingCurrency) {
    write({
        {"01", "", "000", "N", "N", "A", 0, false},
        {"02", "", "000", "N", "E", "A", 0, false},
    });
    // The unit price is converted and rounded before it is multiplied: 10 DEM become 5.11, times 3
    // is 15.33. Converting the product of 30 DEM would give 15.34.
    const struct {
        const char *base, *cur;
        double ep, menge, gb;
    } cases[] = {
        {"EUR", "EUR", 10.0, 3, 30.0},
        {"DEM", "EUR", 10.0, 3, 15.33},
        {"EUR", "DEM", 1.0, 1, 1.96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + c.cur);
        pa._XCCURBASE = c.base;
        pa._XCCURCUR = c.cur;
        auto lv = open(false);
        app::OXDBSERVER& db = *lv->ODB();
        for (const char* oz : {"01", "02"}) {
            ASSERT_TRUE(lv->SEEKPOS(oz, "", "000"));
            // Put in through the open table, since write() leaves price and quantity blank.
            db.FIELDPUT("EP", Value(c.ep));
            db.FIELDPUT("MENGE", Value(c.menge));
        }
        ASSERT_TRUE(lv->SEEKPOS("01", "", "000"));
        EXPECT_DOUBLE_EQ(lv->GB(), c.gb);
        // EP() stays in the base currency; the conversion shows in GB() alone.
        EXPECT_DOUBLE_EQ(lv->EP(), c.ep);
        EXPECT_FALSE(lv->SKIPPOS());
        ASSERT_TRUE(lv->SEEKPOS("02", "", "000"));  // no total
        // Price and quantity are filled here too, so the 0 comes from the kind mark "E".
        EXPECT_DOUBLE_EQ(lv->GB(), 0);
    }
}

TEST_F(Positions, BidderColumnsAndPrices) {
    write({{"01", "", "000", "N", "N", "A", 0, false}});
    {
        // Attached before its columns exist: everything reads empty.
        auto lv = open(false);
        // The bidder object only knows column names built from its number; without those columns
        // in the table the getters have to answer 0, false or an empty text.
        lv->_XOBIETERFIELDS = std::make_shared<KXBIETERFIELDS>(KXBIETERFIELDS::bidderNumberOf("03"));
        ASSERT_TRUE(lv->SEEKPOS("01", "", "000"));
        EXPECT_DOUBLE_EQ(lv->EP(), 0);
        EXPECT_DOUBLE_EQ(lv->GB(), 0);
        EXPECT_FALSE(lv->SKIPPOS());
        EXPECT_EQ(lv->SKIPPOSDESCR(), "");
    }
    const KXBIETERFIELDS b(KXBIETERFIELDS::bidderNumberOf("03"));
    EXPECT_EQ(b._XIBIETERNR, 3);
    EXPECT_EQ(b._XCEP + b._XCEP4 + b._XCGB + b._XCGBT + b._XCSKIP + b._XCSKIPDESCR, "EP_3EP4_3GB_3GBT_3SKIP_3SKIPD_3");
    ASSERT_TRUE(std::filesystem::exists(index()));
    EXPECT_TRUE(b.CHECKLVSTRUCTURE(table()));
    // Adding the columns removes the index, which no longer belongs to the new file. The exclusive
    // opening further down builds it again.
    EXPECT_FALSE(std::filesystem::exists(index()));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(table()));
        const int note = t.fieldPos("SKIPD_3");
        ASSERT_GT(note, 0);
        EXPECT_EQ(t.field(note).length, 20);
        EXPECT_EQ(t.field(note).decimals, 0);
        EXPECT_EQ(t.field(t.fieldPos("GB_3")).length, 12);
        EXPECT_EQ(t.field(t.fieldPos("SKIP_3")).type, 'L');
    }
    // Names of more than ten characters: no columns.
    const std::string before = bytesOf(table());
    // "SKIPD_10000" has 11 characters, one more than a field name may have. The call still reports
    // success and leaves the table as it was.
    EXPECT_TRUE(KXBIETERFIELDS(10000).CHECKLVSTRUCTURE(table()));
    EXPECT_EQ(bytesOf(table()), before);

    pa._XCCURBASE = pa._XCCURCUR = "EUR";
    auto lv = open(false);
    lv->_XOBIETERFIELDS = std::make_shared<KXBIETERFIELDS>(3);
    ASSERT_TRUE(lv->SEEKPOS("01", "", "000"));
    app::OXDBSERVER& db = *lv->ODB();
    // Price, shares and total are chosen not to agree with one another, so each getter shows which
    // column it reads.
    db.FIELDPUT("EP_3", Value(9.0));
    db.FIELDPUT("EP1_3", Value(1.25));
    db.FIELDPUT("EP2_3", Value(7.0));
    db.FIELDPUT("EP3_3", Value(2.5));
    db.FIELDPUT("GB_3", Value(12.5));
    db.FIELDPUT("MENGE", Value(4.0));
    db.FIELDPUT("SKIP_3", Value(true));
    db.FIELDPUT("SKIPD_3", Value(std::string("entfällt")));
    EXPECT_DOUBLE_EQ(lv->EP(), 9.0);
    // Neither 9 x 4 = 36 nor the 100 passed in has a say here.
    EXPECT_DOUBLE_EQ(lv->GB(100), 12.5);  // the stated total, not price x quantity
    EXPECT_DOUBLE_EQ(lv->CALCEP(), 9.0);  // no share in use
    pa._XLEPAN1 = pa._XLEPAN3 = true;
    // The shares in use are added: 1.25 from the first and 2.5 from the third. The 7 of the second
    // stays out because its switch is off.
    EXPECT_DOUBLE_EQ(lv->CALCEP(), 3.75);
    EXPECT_TRUE(lv->SKIPPOS());
    EXPECT_EQ(lv->SKIPPOSDESCR(), "entfällt");
}

// The sums live in a list inside the LV and are carried to and from the title table by the save
// and load calls. The list is searched by OZ, positions count from 1, and 0 means not found.
TEST_F(Positions, StatedTitleSums) {
    write({{"01", "", "000", "N", "N", "A", 0, false}});
    const std::string titles = in("3__KXLVTITEL.DBF");
    ASSERT_TRUE(CHECKKXLVTITEL(titles));
    const KXBIETERFIELDS b(2);
    ASSERT_TRUE(b.CHECKLVSTRUCTSTRUCTURE(titles));
    auto lv = open(false);
    lv->_XOBIETERFIELDS = std::make_shared<KXBIETERFIELDS>(2);
    // Stored so that the load has something to clear away; otherwise an untouched list would look
    // the same as an emptied one.
    lv->STOREBIETERTITELSUMME("x", 1);
    // An empty title table: the list is emptied and gets no pair "0".
    ASSERT_TRUE(lv->LOADBIETERTITELSUMMENFROMDB());
    EXPECT_EQ(lv->SEEKBIETERTITELSUMME("0"), 0);
    EXPECT_EQ(lv->SEEKBIETERTITELSUMME("x"), 0);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(titles, dbf::Share::Exclusive));
        for (const char* oz : {"01", "02"}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            // Starting values that saving must overwrite: "01" with its sum, "02" with 0 because
            // it is not in the list.
            EXPECT_TRUE(t.putNumber("GB_2", 5));
            EXPECT_TRUE(t.putNumber("GBT_2", 5));
        }
    }
    // Storing "01" a second time replaces its value: 110 is kept and its position stays 1.
    lv->STOREBIETERTITELSUMME("01", 100).STOREBIETERTITELSUMME("0", 250).STOREBIETERTITELSUMME("01", 110);
    EXPECT_EQ(lv->SEEKBIETERTITELSUMME("01"), 1);
    ASSERT_TRUE(lv->SAVEBIETERTITELSUMMEN2DB());
    ASSERT_TRUE(lv->LOADBIETERTITELSUMMENFROMDB());
    // "0" is no title row of the table, yet its sum comes back after saving and loading. In the
    // empty table above there was no row to bring it back.
    EXPECT_DOUBLE_EQ(lv->GETBIETERTITELSUMME("0"), 250);
    EXPECT_DOUBLE_EQ(lv->GETBIETERTITELSUMME("01"), 110);
    EXPECT_EQ(lv->SEEKBIETERTITELSUMME("02"), 3);
    EXPECT_DOUBLE_EQ(lv->GETBIETERTITELSUMME("02"), 0);  // reset: not in the list
}

TEST_F(Positions, QuantityTextDropsTrailingZerosWithTheProgramsSeparator) {
    write({});
    auto lv = open(false);
    // Only zeros behind the separator may go: "12.500" gives "12.5" and "3.000" gives "3", but the
    // 100 written without decimals has to keep both of its zeros.
    const struct {
        const char* decimals;
        char separator;
        double quantity;
        const char* text;
    } cases[] = {
        {"3", '.', 3, "3"},       {"3", '.', 2.25, "2.25"}, {"3", '.', 12.5, "12.5"},
        {"3", ',', 12.5, "12,5"}, {"3", ',', 100, "100"},   {"0", '.', 100, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        setIni("Rounding", "Decimals", c.decimals);
        // Reads the settings again; without it the value just written to the ini would not reach
        // the rounding.
        setup->SETUP();
        num::setSeparators(c.separator, 0);
        EXPECT_EQ(lv->FORMATMENGE(c.quantity), c.text);
    }
    // The separators are held for the whole program, so the default is put back for later tests.
    num::setSeparators('.', 0);
}

TEST_F(Positions, KindFilterWithItsSavedCopy) {
    write({
        {"01", "", "000", "N", "N", "A", 0, false},
        {"02", "", "000", "N", "E", "A", 0, false},
        {"03", "", "000", "V", "N", "A", 0, false},
        {"04", "", "000", "A", "N", "A", 0, false},
    });
    auto lv = open(false);
    // CHECKFILTERED judges the record the table stands on, hence the seek before it.
    auto filtered = [&](const char* oz) {
        EXPECT_TRUE(lv->SEEKPOS(oz, "", "000"));
        return lv->CHECKFILTERED();
    };
    EXPECT_FALSE(filtered("03"));  // no filter
    // The filter names the kinds left out.
    lv->_XAFILTER = {"E"};
    EXPECT_FALSE(filtered("01"));
    EXPECT_TRUE(filtered("02"));
    EXPECT_FALSE(filtered("03"));
    for (const char* k : {"N", "G", "A", "H", "M", "E"}) {
        lv->_XAFILTER = {k};
        EXPECT_FALSE(filtered("03")) << k;  // kind "V" with mark "N" is never named
    }
    lv->_XAFILTER = {"A"};
    // Two different filters are saved and the current one is cleared, so that POPFILTER must bring
    // back the one saved last.
    lv->PUSHFILTER();
    lv->_XAFILTER = {"N", "G"};
    lv->PUSHFILTER();
    lv->_XAFILTER.clear();
    lv->POPFILTER();
    EXPECT_EQ(lv->_XAFILTER, (std::vector<std::string>{"N", "G"}));
    EXPECT_TRUE(filtered("01"));
    // Shows that the first saved filter {"A"} has not been mixed into the one brought back.
    EXPECT_FALSE(filtered("04"));
}

namespace {

// Adds the quantity table. Its records name their position by the same three key parts, so
// deleting, pasting or renumbering a position has to carry them along.
class PositionsWithQuantities : public Positions {
protected:
    std::string massenTable() const { return in("3__KXMA.DBF"); }
    // Quantity records as {OZ, LB_UB, UPOS, MENGE}.
    void records(const std::vector<std::tuple<const char*, const char*, const char*, double>>& rows) {
        ASSERT_TRUE(CHECKKXMA(massenTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(massenTable(), dbf::Share::Exclusive));
        for (const auto& [oz, code, upos, menge] : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("LB_UB", code));
            EXPECT_TRUE(t.putString("UPOS", upos));
            EXPECT_TRUE(t.putNumber("MENGE", menge));
        }
    }
    // "OZ|LB_UB|UPOS" of every live quantity record, in record order.
    std::vector<std::string> keys(MASSEN& m) {
        std::vector<std::string> out;
        app::OXDBSERVER& q = *m.ODB();
        // Goes by record number, whatever order is set, and writes "-" for a deleted record so
        // that entry r - 1 stays record r. It moves the table's record pointer.
        for (std::uint32_t r = 1; r <= q.lastRec(); ++r) {
            q.goTo(r);
            out.push_back(q.deleted() ? "-"
                                      : q.getString("OZ", true) + "|" + q.getString("LB_UB", true) + "|" +
                                            q.getString("UPOS", true));
        }
        return out;
    }
};

}  // namespace

TEST_F(PositionsWithQuantities, CutAndPasteKeepsEachPositionsRecords) {
    write({{"A", "", "000", "N", "N", "A", 0, false},
           {"X", "", "000", "N", "N", "A", 0, false},
           {"B", "", "000", "N", "N", "A", 0, false}});
    records({{"A", "", "000", 1}, {"B", "", "000", 2}, {"A", "", "000", 3}});
    auto lv = open(false);
    auto m = std::make_shared<MASSEN>(massenTable(), project.string(), 3);
    ASSERT_EQ(m->_XSIRC, 0);
    // This order and record 2 are what MASSENRESTOREORDER has to bring back at the end, after
    // MASSENSETORDER and the work in between have changed both.
    m->setOrderByName("3__KXMAOB");
    m->ODB()->goTo(2);
    lv->MASSEN(m);
    ASSERT_TRUE(lv->MASSENSETORDER());
    std::vector<gui::ListViewItem> items;
    for (const char* oz : {"A", "X", "Q", "B"}) {
        gui::ListViewItem item;
        // The key travels with the list item as values, separate from the texts shown;
        // GETPOSFROMLVITEM reads these three.
        item.values["LV_OZ"] = std::string(oz);
        item.values["LV_LBUB"] = std::string();
        item.values["LV_UPOS"] = std::string("000");
        items.push_back(item);
    }
    EXPECT_EQ(LV::GETPOSFROMLVITEM(&items[0]), (std::vector<std::string>{"A", "", "000"}));
    EXPECT_EQ(LV::GETPOSFROMLVITEM(nullptr), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(lv->DELPOS(items));  // "Q" is not in the table: passed over
    EXPECT_EQ(keys(*m), (std::vector<std::string>{"-", "-", "-"}));
    for (std::uint32_t r = 1; r <= 3; ++r) {
        ASSERT_TRUE(lv->ODB()->goTo(r));
        // Cutting marks the positions as deleted and keeps their records, so goTo still reaches
        // them.
        EXPECT_TRUE(lv->ODB()->deleted());
    }
    ASSERT_EQ(lv->deletedMassen().size(), 3u);
    // "X" had no quantity records and still gets an entry, as PASTEMASSEN matches the cut
    // positions with the new keys by their place: without it "B" would receive the key of "X2".
    EXPECT_TRUE(lv->deletedMassen()[1].records.empty());
    lv->PASTEMASSEN({{"A2", "", "000"}, {"X2", "", "000"}, {"B2", "", "000"}});
    // The same records come back in their old places: 1 and 3 belonged to "A", 2 to "B".
    EXPECT_EQ(keys(*m), (std::vector<std::string>{"A2||000", "B2||000", "A2||000"}));
    ASSERT_TRUE(lv->MASSENRESTOREORDER());
    EXPECT_EQ(m->ODB()->order(), 3);
    EXPECT_EQ(m->ODB()->recNo(), 2u);
}

TEST_F(PositionsWithQuantities, NewKeysForTheRecords) {
    write({{"10", "UB 01", "002", "N", "N", "A", 0, false},
           {"20", "", "000", "N", "N", "A", 0, false},
           {"30", "", "000", "N", "N", "A", 5, false}});
    records({{"10", "UB 01", "002", 1}, {"20", "", "000", 2}, {"20", "", "000", 4}, {"99", "", "000", 8}});
    auto lv = open(false);
    auto m = std::make_shared<MASSEN>(massenTable(), project.string(), 3);
    lv->MASSEN(m);
    // Only a new OZ: code and sub-position stay.
    ASSERT_TRUE(lv->SEEKPOS("10", "UB 01", "002"));
    // Works on the position the table stands on and looks for its records under the old key.
    EXPECT_TRUE(lv->CHANGEMASSENOZ(std::string("11")));
    EXPECT_EQ(keys(*m)[0], "11|UB 01|002");
    ASSERT_TRUE(lv->SEEKPOS("30", "", "000"));
    // False because "30" has no quantity records; nothing was there to change.
    EXPECT_FALSE(lv->CHANGEMASSENOZ(std::string("31")));
    // A run 11 -> 20 and 20 -> 30: each position keeps its own records.
    lv->beginRekeyRun(
        {std::string("11") + std::string(18, ' ') + "UB 01002", std::string("20") + std::string(18, ' ') + "     000"});
    EXPECT_TRUE(lv->rekeyInRun(std::string("11") + std::string(18, ' ') + "UB 01002", "20", "UB 01", "002"));
    EXPECT_TRUE(lv->rekeyInRun(std::string("20") + std::string(18, ' ') + "     000", "30", "", "000"));
    // Record 1 went from 11 to 20 and stops there, records 2 and 3 went from 20 to 30, and "99"
    // was not part of the run.
    EXPECT_EQ(keys(*m), (std::vector<std::string>{"20|UB 01|002", "30||000", "30||000", "99||000"}));

    // Summing without reset adds to what the positions hold.
    ASSERT_TRUE(lv->SEEKPOS("30", "", "000"));
    lv->ODB()->FIELDPUT("MENGE", Value(5.0));
    ASSERT_TRUE(CHECKKXLVTITEL(in("3__KXLVTITEL.DBF")));
    LVTITEL titles(in("3__KXLVTITEL.DBF"), mask);
    ASSERT_TRUE(lv->MASSEN2LV(*m, titles, false));
    ASSERT_TRUE(lv->SEEKPOS("30", "", "000"));
    // 5 already held plus 2 and 4 from the two records now under "30". With the reset below the
    // sum starts from 0 and gives 6.
    EXPECT_DOUBLE_EQ(lv->ODB()->getNumber("MENGE"), 11);
    ASSERT_TRUE(lv->MASSEN2LV(*m, titles, true));
    ASSERT_TRUE(lv->SEEKPOS("30", "", "000"));
    EXPECT_DOUBLE_EQ(lv->ODB()->getNumber("MENGE"), 6);
    ASSERT_TRUE(lv->ODB()->goTo(2));  // "20": no records left, quantity 0
    EXPECT_EQ(lv->ODB()->getString("OZ", true), "20");
    EXPECT_TRUE(lv->ODB()->deleted());
}

TEST_F(Positions, ListIcons) {
    write({
        {"01", "", "000", "N", "N", "A", 0, false},
        {"01", "", "001", "N", "N", "A", 0, false},
        {"01", "UB 01", "000", "N", "N", "A", 0, false},
        {"01", "UB 01", "002", "N", "N", "A", 0, false},
        {"02", "", "000", "N", "N", "N", 0, false},
        {"02", "", "003", "N", "N", "N", 0, false},
        {"03", "", "000", "N", "N", "O", 0, false},
        {"01", "LB 00", "000", "N", "N", "A", 0, false},
    });
    auto lv = open(false);
    // For an active line the icon follows its key: 1 main line, 2 sub-position, 3 sub-description,
    // 4 a sub-description with sub-position. Status "N" or "O" comes first and gives 5 or 6
    // whatever the line is, and "LB 00" counts as a main line.
    const struct {
        const char *oz, *code, *upos;
        int icon;
    } own[] = {{"01", "", "000", 1}, {"01", "", "001", 2}, {"01", "UB 01", "000", 3}, {"01", "UB 01", "002", 4},
               {"02", "", "000", 5}, {"02", "", "003", 5}, {"03", "", "000", 6},      {"01", "LB 00", "000", 1}};
    for (const auto& c : own) {
        ASSERT_TRUE(lv->SEEKPOS(c.oz, c.code, c.upos));
        EXPECT_EQ(lv->GETLVITEMIMAGEINDEX(), c.icon) << c.oz << c.code << c.upos;
    }
    // The columns can be added once the exclusive opening is released; the LV is then opened anew
    // to see them.
    lv.reset();
    ASSERT_TRUE(KXBIETERFIELDS(1).CHECKLVSTRUCTURE(table()));
    lv = open(false);
    lv->_XOBIETERFIELDS = std::make_shared<KXBIETERFIELDS>(1);
    app::OXDBSERVER& db = *lv->ODB();
    // Bidder prices on the main line of 01: quantity 2, unit price 3.
    const struct {
        double ep, gb;
        bool skip;
        const char* code;
        int icon;
    } bidder[] = {
        {3, 6, false, "", 1},    {0, 0, false, "", 7}, {3, 0, false, "", 7},
        {3, 5.99, false, "", 7}, {0, 0, true, "", 1},  {3, 0, false, "UB 01", 3},
    };
    for (const auto& c : bidder) {
        ASSERT_TRUE(lv->SEEKPOS("01", c.code, "000"));
        db.FIELDPUT("MENGE", Value(2.0));
        db.FIELDPUT("EP_1", Value(c.ep));
        db.FIELDPUT("GB_1", Value(c.gb));
        db.FIELDPUT("SKIP_1", Value(c.skip));
        EXPECT_EQ(lv->GETLVITEMIMAGEINDEX(), c.icon) << c.ep << " " << c.gb << c.skip << c.code;
    }
    // Shares that do not add up to the unit price.
    pa._XLEPAN1 = true;
    ASSERT_TRUE(lv->SEEKPOS("01", "", "000"));
    db.FIELDPUT("EP_1", Value(3.0));
    db.FIELDPUT("GB_1", Value(6.0));
    db.FIELDPUT("SKIP_1", Value(false));
    // With the first share in use it has to make up the unit price alone: 2 against 3 gives icon
    // 7, 3 against 3 gives icon 1 again.
    db.FIELDPUT("EP1_1", Value(2.0));
    EXPECT_EQ(lv->GETLVITEMIMAGEINDEX(), 7);
    db.FIELDPUT("EP1_1", Value(3.0));
    EXPECT_EQ(lv->GETLVITEMIMAGEINDEX(), 1);
}

namespace {

// A position list with quantity and price columns, on a real list view.
struct PositionList {
    PositionList() {
        gui::ensureApplication();
        // Name and kind are filled in before the ListView is made from this resource.
        res.kind = gui::Kind::ListView;
        res.name = "LVPOS";
        list = std::make_unique<gui::ListView>(nullptr, res, &widget);
        for (const char* c :
             {"LV_IMAGE", "LV_POSART", "LV_OZ", "LV_INDEX", "LV_LBUB", "LV_UPOS", "LV_MENGE", "LV_EP", "LV_KURZTEXT"})
            list->addColumn({c, c});
    }
    std::string text(int no, const char* column) const { return list->text(no, column); }
    // The item's key as the table holds it, without the field padding.
    std::vector<std::string> key(int no) const {
        auto k = LV::GETPOSFROMLVITEM(list->itemRef(no));
        // For a part made of blanks alone find_last_not_of gives npos; adding 1 wraps to 0, so the
        // part is emptied.
        for (auto& part : k) part.erase(part.find_last_not_of(' ') + 1);
        return k;
    }
    gui::ControlResource res;
    QTreeWidget widget;
    // Declared last and therefore destroyed first, while the resource and the widget it was built
    // on still exist.
    std::unique_ptr<gui::ListView> list;
};

// Four lines under title "0101" and one under "0102". "01010002" has kind "H", a note text, and
// "01020001" has mark "E" for the filter.
const std::vector<Row> kTitled = {
    {"01010001", "", "000", "N", "N", "A", 0, false},      {"01010001", "", "001", "N", "N", "A", 0, false},
    {"01010001", "UB 01", "000", "N", "N", "A", 0, false}, {"01010002", "", "000", "H", "N", "A", 0, false},
    {"01020001", "", "000", "N", "E", "A", 0, false},
};

}  // namespace

TEST_F(Positions, ListOfATitleWithFollowUpLines) {
    write(kTitled);
    // Needs its own mask: these OZ have two title levels of two digits and a position part of
    // four.
    classification::OZMASKE titled{std::string_view("11.22.PPPP")};
    auto lv = std::make_unique<LV>(table(), index(), titled, pa, false);
    PositionList p;
    ASSERT_TRUE(lv->TITEL2LV("0101", *p.list));
    ASSERT_EQ(p.list->itemCount(), 4);
    EXPECT_EQ(p.list->currentItemNo(), 1);
    EXPECT_NE(p.text(1, "LV_OZ"), " ");  // the first line of an OZ shows it
    EXPECT_EQ(p.text(2, "LV_OZ"), " ");
    EXPECT_EQ(p.text(3, "LV_OZ"), " ");
    EXPECT_NE(p.text(4, "LV_OZ"), " ");
    EXPECT_EQ(p.key(2), (std::vector<std::string>{"01010001", "", "001"}));
    // sub-position: no index, no code; sub-description: code, no index
    EXPECT_EQ(p.text(2, "LV_INDEX"), " ");
    EXPECT_EQ(p.text(2, "LV_LBUB"), " ");
    EXPECT_EQ(p.text(2, "LV_UPOS"), "001");
    EXPECT_EQ(p.text(3, "LV_LBUB"), "UB 01");
    EXPECT_EQ(p.text(3, "LV_INDEX"), " ");
    EXPECT_EQ(p.text(1, "LV_UPOS"), " ");
    EXPECT_EQ(p.text(1, "LV_POSART"), classification::OZMASKE::BUILDPOSART("N", "N"));
    // Painting must be switched on again when the list has been filled, or the control would stay
    // frozen.
    EXPECT_TRUE(p.widget.updatesEnabled());
    // a note text shows neither quantity nor price
    EXPECT_FALSE(p.text(1, "LV_MENGE").empty());
    EXPECT_FALSE(p.text(1, "LV_EP").empty());
    EXPECT_TRUE(p.text(4, "LV_MENGE").empty());
    EXPECT_TRUE(p.text(4, "LV_EP").empty());

    // the every-line flag shows the number on every line; refreshing uses it
    ASSERT_TRUE(lv->SEEKPOS("01010001", "", "001"));
    // The last argument asks for the number on every line. Without it, the next call blanks the OZ
    // of this follow-up line.
    EXPECT_NE(lv->BUILDLVITEM(*p.list, false, true).texts["LV_OZ"], " ");
    EXPECT_EQ(lv->BUILDLVITEM(*p.list).texts["LV_OZ"], " ");
    EXPECT_EQ(lv->SEEKPOSINLVBYREC(*p.list), 2);
    // False comes back although the item has been refreshed, as the following checks of text, key
    // and selection show.
    EXPECT_FALSE(lv->CHANGEPOSINLV(*p.list, 2, false, true));
    EXPECT_NE(p.text(2, "LV_OZ"), " ");
    EXPECT_EQ(p.key(2), (std::vector<std::string>{"01010001", "", "001"}));
    EXPECT_TRUE(p.list->isSelected(2));

    ASSERT_TRUE(lv->SEEKPOS("01020001", "", "000"));
    // The list still holds title "0101", so the current record has no item in it: 0.
    EXPECT_EQ(lv->SEEKPOSINLVBYREC(*p.list), 0);  // another title's line

    // The parts are passed on as the item holds them, padding included.
    const auto third = LV::GETPOSFROMLVITEM(p.list->itemRef(3));
    EXPECT_TRUE(lv->SELECTLVITEMBYOZDATA(*p.list, third[0], third[1], third[2]));
    EXPECT_EQ(p.list->selectedItems(), (std::vector<int>{3}));

    EXPECT_TRUE(lv->DELPOSINLV({1}, *p.list));
    EXPECT_EQ(p.list->itemCount(), 3);
    // The line that moved up to the place of the deleted one is selected; after the next deletion
    // nothing is left at that place and the selection falls back to the remaining line.
    EXPECT_EQ(p.list->selectedItems(), (std::vector<int>{1}));
    EXPECT_TRUE(lv->DELPOSINLV({2, 3}, *p.list));
    EXPECT_EQ(p.list->itemCount(), 1);
    EXPECT_EQ(p.list->selectedItems(), (std::vector<int>{1}));

    // a title without lines: FALSE and an empty list
    EXPECT_FALSE(lv->TITEL2LV("0199", *p.list));
    EXPECT_EQ(p.list->itemCount(), 0);
    // all lines, then with the kind filter
    EXPECT_TRUE(lv->TITEL2LV("", *p.list));
    // An empty title stands for the whole table. All five are there again, because DELPOSINLV took
    // lines out of the list and not out of the table.
    EXPECT_EQ(p.list->itemCount(), 5);
    lv->_XAFILTER = {"E"};  // the kinds left out
    EXPECT_TRUE(lv->TITEL2LV("", *p.list));
    ASSERT_EQ(p.list->itemCount(), 4);
    for (int i = 1; i <= 4; ++i) EXPECT_NE(p.key(i)[0], "01020001");

    // adding appends and selects the new item only
    lv->_XAFILTER.clear();
    ASSERT_TRUE(lv->SEEKPOS("01010002", "", "000"));
    // The line is appended without a look at what the list holds: "01010002" is in it already and
    // now stands there twice, the second time as item 5.
    EXPECT_FALSE(lv->ADDPOS2LV(*p.list, false));
    EXPECT_EQ(p.list->selectedItems(), (std::vector<int>{5}));
}

TEST_F(Positions, ListOfAnEmptyTable) {
    write({});
    auto lv = open(false);
    PositionList p;
    // With no title given, an empty table counts as success, unlike the title "0199" above, which
    // has no lines and gives FALSE.
    EXPECT_TRUE(lv->TITEL2LV("", *p.list));
    EXPECT_EQ(p.list->itemCount(), 0);
    EXPECT_EQ(lv->SEEKPOSINLVBYREC(*p.list), 0);
}

TEST_F(PositionsWithQuantities, StatusListsMarkQuantityRecordsAndKeepTheLine) {
    write({
        {"01", "", "000", "N", "N", "N", 0, false},
        {"02", "", "000", "N", "N", "O", 0, false},
        {"03", "", "000", "N", "N", "N", 0, false},
        {"04", "", "000", "N", "N", "O", 0, false},
        {"05", "", "000", "N", "N", "A", 0, false},
    });
    // Of the two lines with status "N" just "03" has a quantity record, so the list must show
    // "Nein" for "01" and "Ja" for "03".
    records({{"03", "", "000", 1}});
    auto lv = open(false);
    auto m = std::make_shared<MASSEN>(massenTable(), project.string(), 3);
    ASSERT_EQ(m->_XSIRC, 0);
    lv->MASSEN(m);
    // The quantity table has to be attached and put in its search order before the lists ask it
    // for records.
    ASSERT_TRUE(lv->MASSENSETORDER());
    PositionList p;
    for (const char* c : {"LV_NT", "LV_MASSEN"}) p.list->addColumn({c, c});
    ASSERT_TRUE(lv->SEEKPOS("05", "", "000"));
    // Record "05" is in neither list, so filling them has to move the pointer away and bring it
    // back.
    const auto here = lv->ODB()->recNo();
    lv->NT2LV(*p.list);
    ASSERT_EQ(p.list->itemCount(), 2);
    EXPECT_FALSE(p.text(1, "LV_OZ").empty());
    EXPECT_EQ(p.text(1, "LV_MASSEN"), "Nein");
    EXPECT_EQ(p.text(2, "LV_MASSEN"), "Ja");
    EXPECT_EQ(p.list->selectedItems(), (std::vector<int>{1}));
    EXPECT_EQ(lv->ODB()->recNo(), here);

    ASSERT_TRUE(lv->SEEKPOS("04", "", "000"));
    const auto fourth = lv->ODB()->recNo();
    // The second argument is a record number, not a place in the list: "04" is record 4 and
    // appears as item 2, behind "02".
    lv->OFFEN2LV(*p.list, fourth);
    ASSERT_EQ(p.list->itemCount(), 2);
    EXPECT_EQ(p.list->selectedItems(), (std::vector<int>{2}));
    lv->OFFEN2LV(*p.list, 9999);  // not among them: the first
    EXPECT_EQ(p.list->selectedItems(), (std::vector<int>{1}));
    EXPECT_EQ(lv->ODB()->recNo(), fourth);
}
