// The GAEB 90 imports into the legacy bill of quantities: a complete bill
// of phases 81, 82, 83 and 86 read against tables read back by an outside
// reader (dbfread), the offer of phase 84 with its bid totals, and files
// that are refused without touching the bill.
#include "tender/legacy/gaebin.h"
#include "tender/gaeb90/gaeb90in.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/ui/laterdialog.h"
#include "common/strings.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/legacy/lvtables.h"
#include "tender/tests/columnline_testutil.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/forklimit.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/mounts.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender::legacy;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

using GaebBillLine = tender_test::ColumnLine;

// The mask tells how the ordinal number is cut up. Under "11PPPPI00" the number "010020A" has a
// two-digit title level 01, a four-digit position 0020 and the index A. Phase and mask must suit
// the import that is called, or the file is refused.
std::string gaebOpening(const std::string& phase, const std::string& mask, const std::string& version = "90") {
    return GaebBillLine("00").at(11, phase).at(63, mask).at(72, version);
}
// A position: ordinal number, kinds (POSART1, POSART2, type), quantity in
// thousandths, unit, text-source marker and key.
std::string gaebPosition(const std::string& oz, const std::string& kinds = "NN ",
                         const std::string& quantity = "00000002000", const std::string& unit = "St",
                         const std::string& marker = " ", const std::string& key = "") {
    // The columns touch each other: nine for the number from 3, the kinds from 12, eleven digits
    // of quantity from 24 and the unit at 35. The default quantity 00000002000 is 2.000. A
    // quantity with fewer digits would leave blanks before the unit, so write it out in full.
    return GaebBillLine("21").at(3, oz).at(12, kinds).at(24, quantity).at(35, unit).at(44, marker).at(45, key);
}
// Both amounts are in hundredths: 0000001050 is 10.50. The line is returned and not a string, so
// that the offer tests can still put the ordinal number at column 3; in a bill the price simply
// follows its position.
GaebBillLine gaebPrice(const std::string& kind, const std::string& unitPrice10, const std::string& total12) {
    return GaebBillLine(kind).at(13, unitPrice10).at(25, total12);
}

std::string fileBytes(const stdfs::path& path) { return tamo::testsupport::readAll(path); }

class LegacyGaebBillImport : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        // The base class makes the project folder that the tables are created in, so it has to run
        // first. Boxes, answers and dialogs of the test driver are cleared before the test queues
        // its own.
        tender_test::TenderEnv::SetUp();
        gt::reset();
        ASSERT_TRUE(createLegacyProjectTables(project.string()));
        // Stands in for the dialog that lists offered numbers missing from the bill. It keeps the
        // arguments of each call and ends with 0, so a test can check both the numbers and how
        // often the dialog came up.
        app::registerLaterDialog("GAEB84INNOGOODDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            std::vector<std::string> texts;
            texts.reserve(args.size());
            for (const Value& v : args) texts.push_back(v.textOr());
            listedNumbers.push_back(texts);
            return app::DialogOutcome{0, {}};
        });
    }
    void TearDown() override {
        // The registered function holds a pointer to this fixture and the registry outlives it, so
        // it must be taken out before the fixture goes.
        app::unregisterLaterDialog("GAEB84INNOGOODDIALOG");
        gt::removeDialogHandler("GAEBSANOTSUPPORTEDDIALOG");
        tender_test::TenderEnv::TearDown();
    }
    // Binary mode keeps the CR LF as written. The stream is a temporary that is closed at the end
    // of its statement, so the file is complete when the path is returned. No end record is added:
    // each test writes its own, or leaves it out on purpose. A second call with the same name
    // replaces the file.
    std::string file(const std::vector<std::string>& lines, const std::string& name = "IN.D81") {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        const stdfs::path path = project / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    bool importBill(int phase, const std::vector<std::string>& lines, bool takeOver = false) {
        return GAEBIN(0, phase, file(lines), false, takeOver, 1, defaultPriceFields());
    }
    // Gives one string for each record with the fields joined by "|". Leading blanks are kept,
    // which shows the right-aligned levels such as "  10"; an empty number gives an empty part.
    std::vector<std::string> rows(const std::string& table, const std::vector<std::string>& fields) {
        return tender_test::dbfreadRows(project / table, fields);
    }
    // Appends a row to a project table.
    void addRow(const std::string& table, const std::vector<std::pair<std::string, Value>>& values) {
        // The table is closed again at the end so that the import can open it afterwards. A failed
        // ASSERT here leaves this helper but not the test that called it.
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(app::OOPEN_DBF(in(table), "", false, t, true));
        ASSERT_TRUE(t->appendBlank());
        ASSERT_TRUE(t->PUTFITTING(values));
        ASSERT_TRUE(t->commit());
        app::CLOSEDB(t.get());
    }
    // One entry for each time the dialog came up, holding the numbers it was given.
    std::vector<std::vector<std::string>> listedNumbers;
};

const std::vector<std::string> kBillKey = {"OZ1", "OZ2", "OZ3", "OZ4", "LB_UB", "POSART1", "LB"};

TEST_F(LegacyGaebBillImport, CompleteBillOfPhase81) {
    const std::string shortText = "Leuchte Fabrikat &... montieren";
    // The file goes through the kinds of record in one pass: contract texts, header, a title with
    // more lines than fit, positions with keys, a sub-description and notes. The header flag is
    // on, which the check of KOPF.DBF at the end needs.
    ASSERT_TRUE(
        importBill(81,
                   {
                       GaebBillLine("T0"),
                       GaebBillLine("T1").at(3, "  Vertrag Zeile 1   "),
                       GaebBillLine("T1").at(3, "Vertrag Zeile 2"),
                       GaebBillLine("T1").at(3, "Vertrag Zeile 3"),
                       GaebBillLine("T9"),
                       gaebOpening("81", "11PPPPI00"),
                       GaebBillLine("01").at(3, "Elektroinstallation"),
                       GaebBillLine("02").at(3, "Neubau Schule"),
                       GaebBillLine("11").at(3, "00"),  // both levels 0: no title
                       GaebBillLine("11").at(3, "01"),
                       GaebBillLine("12").at(3, "Beleuchtung"),
                       GaebBillLine("12").at(3, "Innen"),
                       GaebBillLine("12").at(3, "dritte Zeile"),
                       gaebPosition("010010 ", "NN ", "00000002000", "St", "1", "0101.02.003"),
                       GaebBillLine("25").at(3, shortText).at(73, "01"),
                       GaebBillLine("26").at(3, "02").at(6, "  Langtext eins  "),
                       GaebBillLine("26").at(3, "02").at(6, "Farbe 'weiss'"),
                       GaebBillLine("24").at(3, "01").at(6, "00000001500").at(17, "m").at(23, "1").at(24, "0012345"),
                       GaebBillLine("20").at(5, " "),
                       GaebBillLine("11").at(3, "00"),  // leaves the counters: the next note follows on
                       GaebBillLine("20").at(5, " "),
                       gaebPosition("010020A", "NNL", "00000001000", "m", "1", "99E4711"),
                       GaebBillLine("25").at(3, std::string(60, 'x') + " langes Wort").at(73, "01"),
                       GaebBillLine("99"),
                   },
                   true));
    // The three contract lines become one text at position 0, ahead of the first title. A note
    // takes the number of the position before it and the next free index, so the two notes get 1
    // and 2: the record 11 with 00 between them opens no title and does not restart the count. The
    // sub-description 01 has index 1 of its own and uses up none of the notes' indexes.
    EXPECT_EQ(rows("LV.DBF", kBillKey), (std::vector<std::string>{
                                            " 0| 0|   0|1||H|FREITEXT",
                                            " 0| 1|  10|||N|ZVEH",
                                            " 0| 1|  10|1|UB 01|N|StLB",
                                            " 0| 1|  10|1||H|FREITEXT",
                                            " 0| 1|  10|2||H|FREITEXT",
                                            " 0| 1|  20|A|LB 00|N|ZVEH",
                                        }));
    // The first two characters of a key go to JJ and the rest to MATCODE: 0101.02.003 becomes 01
    // and 01.02.003, and 99E4711 becomes 99 and E4711. The quantity 1500 thousandths of the
    // sub-description becomes 1.5. Blanks around the long text lines are gone.
    EXPECT_EQ(rows("LV.DBF", {"LANGTEXT", "JJ", "MATCODE", "MENGE", "EINHEIT"}),
              (std::vector<std::string>{
                  "Vertrag Zeile 1/Vertrag Zeile 2/Vertrag Zeile 3/||||",
                  "Langtext eins/Farbe 'weiss'/|01|01.02.003|2.0|St",
                  "|00|12345|1.5|m",
                  "||||",
                  "||||",
                  "|99|E4711|1.0|m",
              }));
    const auto texts = rows("LV.DBF", {"KURZTEXT", "KNRKT", "KNRLT", "TE", "DSPSTRING"});
    ASSERT_EQ(texts.size(), 6u);
    // The compared part ends where the supplements begin. The numbers 01 and 02 come from the text
    // records themselves, one for each line: a single short text line, two long text lines.
    EXPECT_EQ(texts[1].substr(0, texts[1].find("|***")), shortText + "/|01/|02 /02 /");
    // One supplement of the short text and one of the long text.
    const std::string te = texts[1].substr(texts[1].find("|***") + 1);
    EXPECT_EQ(te.find("***BEGIN"), 0u);
    EXPECT_NE(te.find("KT"), std::string::npos);
    // The search starts at 1 to pass over the block found at 0, so a hit proves that there is a
    // second one.
    EXPECT_NE(te.find("***BEGIN", 1), std::string::npos);
    EXPECT_NE(te.find("weiss"), std::string::npos);
    EXPECT_EQ(texts[0].substr(texts[0].rfind('|') + 1, 15), "Vertrag Zeile 1");
    // The long short text is rewrapped, its display line cut at 80.
    const std::string dsp = texts.back().substr(texts.back().rfind('|') + 1);
    EXPECT_LE(dsp.size(), 80u);
    EXPECT_EQ(dsp.substr(0, 10), "xxxxxxxxxx");
    // LVGR has two title fields, so the third line of the title is dropped. With a single title
    // level in the mask, the level lands in STUFE2 and STUFE1 is 0. The title numbered 00 has no
    // row.
    EXPECT_EQ(rows("LVGR.DBF", {"STUFE1", "STUFE2", "TITELZ1", "TITELZ2"}),
              (std::vector<std::string>{"0|1|Beleuchtung|Innen"}));
    EXPECT_EQ(rows("KOPF.DBF", {"SEITENKI1", "SEITENKI2"}),
              (std::vector<std::string>{"Elektroinstallation|Neubau Schule"}));
    // The work table lies outside the project and is gone with the import.
    EXPECT_FALSE(stdfs::exists(in(tamo::tender::kGaebInCopy)));
    EXPECT_FALSE(stdfs::exists(in(tamo::tender::kGaebInTable)));
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(LegacyGaebBillImport, HeaderTakenOverOnlyWhenAskedAndNeverEmptied) {
    // Both header fields are filled beforehand while the file brings a record 01 and no 02, which
    // is what shows whether a missing line empties its field.
    addRow("KOPF.DBF", {{"SEITENKI1", "Alt 1"}, {"SEITENKI2", "Alt 2"}});
    const std::vector<std::string> lines = {gaebOpening("81", "11PPPPI00"), GaebBillLine("01").at(3, "Neu 1"),
                                            GaebBillLine("99")};
    // Without the header asked for, the file holds nothing to take: said.
    gt::queueAnswer(gui::IDOK);
    ASSERT_FALSE(importBill(81, lines, false));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text.rfind("Die Datei wurde gelesen, es wurde keine Position übernommen.", 0), 0u);
    EXPECT_EQ(rows("KOPF.DBF", {"SEITENKI1", "SEITENKI2"}), (std::vector<std::string>{"Alt 1|Alt 2"}));
    // The same file counts as a success once the header is asked for, though it holds no position.
    // "Alt 2" stays, because the file has nothing to put in its place.
    ASSERT_TRUE(importBill(81, lines, true));
    EXPECT_EQ(rows("KOPF.DBF", {"SEITENKI1", "SEITENKI2"}), (std::vector<std::string>{"Neu 1|Alt 2"}));
}

TEST_F(LegacyGaebBillImport, TextsOf1985FileMoveToTheNextPositionAfter36) {
    std::vector<std::string> lines = {gaebOpening("81", "11PPPPI00", "85"), gaebPosition("010010 ")};
    // 35 texts take the characters 1 to Z; the 36th starts the next position.
    for (int i = 0; i < 36; ++i) lines.push_back(gaebPosition("010010 ", "NNH"));
    lines.push_back(GaebBillLine("99"));
    gt::queueAnswer(gui::IDYES);  // go on under the rules of 1985
    ASSERT_TRUE(importBill(81, lines));
    const auto got = rows("LV.DBF", {"OZ3", "OZ4", "POSART1"});
    // One position and its 36 texts. The indexes run from 1 to 9 and then from A to Z, which makes
    // 9 + 26 = 35: the tenth text gets A and the 35th gets Z. The next one moves to position 11
    // and starts at 1 again, though the file names no position 11.
    ASSERT_EQ(got.size(), 37u);
    EXPECT_EQ(got[0], "  10||N");
    EXPECT_EQ(got[1], "  10|1|H");
    EXPECT_EQ(got[10], "  10|A|H");
    EXPECT_EQ(got[35], "  10|Z|H");
    EXPECT_EQ(got[36], "  11|1|H");

    // Under the 1990 rules a type-H record is a position.
    gt::queueAnswer(gui::IDYES);
    ASSERT_TRUE(importBill(81, {gaebOpening("81", "11PPPPI00"), gaebPosition("010010 ", "NNH"), GaebBillLine("99")}));
    EXPECT_EQ(rows("LV.DBF", {"OZ3", "OZ4", "POSTYP", "LB"}), (std::vector<std::string>{"  10||H|FREITEXT"}));
}

// An index written as "0" is no index: the position is stored with a blank
// index and its texts count on from there as for a blank one; with a blank
// index given as well the number is the same one twice.
TEST_F(LegacyGaebBillImport, IndexZeroIsStoredBlank) {
    // The seventh character of 0100100 is the index under this mask. Its 0 is stored blank, so the
    // note after it gets index 1 as it would after 010010 with a blank.
    ASSERT_TRUE(importBill(81, {gaebOpening("81", "11PPPPI00"), gaebPosition("0100100"), GaebBillLine("20").at(5, " "),
                                gaebPosition("010020B"), GaebBillLine("99")}));
    EXPECT_EQ(rows("LV.DBF", {"OZ3", "OZ4", "POSART1"}), (std::vector<std::string>{"  10||N", "  10|1|H", "  20|B|N"}));

    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(importBill(
        81, {gaebOpening("81", "11PPPPI00"), gaebPosition("010010 "), gaebPosition("0100100"), GaebBillLine("99")}));
    // A single box, although the bill from the first import is not empty: the double number is
    // found before the question about deleting is put.
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Positionsnummer doppelt vergeben: 0.1.10"), std::string::npos)
        << gt::shownBoxes()[0].text;
}

TEST_F(LegacyGaebBillImport, EstimatePricesOfPhase82) {
    ASSERT_TRUE(importBill(82, {
                                   gaebOpening("82", "11PPPPI00"),
                                   gaebPosition("010010 ", "AN "),
                                   gaebPrice("22", "0000001050", "000000009999"),
                                   gaebPosition("010020 ", "NN ", "00000003000"),
                                   gaebPrice("22", "0000000333", "000000000000"),
                                   gaebPosition("010030 ", "NN "),
                                   gaebPrice("22", "0000000100", "000000123400"),
                                   gaebPosition("010040 ", "NE "),
                                   gaebPrice("22", "0000000100", "000000000000"),
                                   GaebBillLine("99"),
                               }));
    // Estimates go to K_EP and K_GP while EP and GP stay empty. A total of zero in the file is
    // worked out: 3 × 3.33 = 9.99. A total given is kept even where it does not match: 1234.00
    // stands against 2 × 1.00. The positions with kinds AN and NE get no total, the first of them
    // even though its record states 99.99.
    EXPECT_EQ(rows("LV.DBF", {"OZ3", "K_EP", "K_GP", "EP", "GP"}), (std::vector<std::string>{
                                                                       "  10|10.5|||",
                                                                       "  20|3.33|9.99||",
                                                                       "  30|1.0|1234.0||",
                                                                       "  40|1.0|||",
                                                                   }));
}

TEST_F(LegacyGaebBillImport, AwardedPricesOfPhase86InTheFirstAndFourthField) {
    ASSERT_TRUE(importBill(86, {
                                   gaebOpening("86", "11PPPPI00"),
                                   gaebPosition("010010 ", "NN ", "00000002500"),
                                   gaebPrice("23", "0000000400", "000000000000"),
                                   gaebPosition("010020 ", "NN "),
                                   gaebPrice("23", "0000000100", "000000000300"),
                                   GaebBillLine("99"),
                               }));
    // The total of the first position is zero in the file and worked out as 2.5 × 4.00 = 10.0. The
    // second keeps its stated 3.00, though 2 × 1.00 would be 2.00. The shares EP1 and EP2 and the
    // estimate K_EP stay empty in this phase.
    EXPECT_EQ(rows("LV.DBF", {"OZ3", "EP", "EP1", "EP2", "GP", "K_EP"}),
              (std::vector<std::string>{"  10|4.0|||10.0|", "  20|1.0|||3.0|"}));
}

TEST_F(LegacyGaebBillImport, Phase83ReadLikeABill) {
    // Without price records the position is stored with its quantity, 2000 thousandths read as
    // 2.0.
    ASSERT_TRUE(importBill(83, {gaebOpening("83", "11PPPPI00"), gaebPosition("010010 "), GaebBillLine("99")}));
    EXPECT_EQ(rows("LV.DBF", {"OZ3", "MENGE"}), (std::vector<std::string>{"  10|2.0"}));
}

TEST_F(LegacyGaebBillImport, NoToEitherQuestionLeavesAllThreeTables) {
    // The title record is needed as well as the position: the second question comes up when the
    // group table has a row.
    ASSERT_TRUE(importBill(81, {gaebOpening("81", "11PPPPI00"), GaebBillLine("11").at(3, "01"), gaebPosition("010010 "),
                                GaebBillLine("99")}));
    addRow("KOPF.DBF", {{"SEITENKI1", "Kopf"}});
    const std::vector<std::string> names = {"LV.DBF", "LV.DBT", "LVGR.DBF", "KOPF.DBF"};
    std::vector<std::string> before;
    before.reserve(names.size());
    // A file that does not exist counts as an empty string here and in the comparison below, so
    // one that appears with content during the import is noticed.
    for (const auto& n : names) before.push_back(stdfs::exists(in(n)) ? fileBytes(in(n)) : std::string());
    const std::vector<std::string> other = {gaebOpening("81", "11PPPPI00"), gaebPosition("020010 "),
                                            GaebBillLine("01").at(3, "Neu"), GaebBillLine("99")};
    // The second pair of answers is the telling one: a Yes to deleting the positions must have no
    // effect as long as the titles have not been agreed to.
    for (const std::vector<int>& answers : {std::vector<int>{gui::IDNO}, std::vector<int>{gui::IDYES, gui::IDNO}}) {
        gt::reset();
        for (int a : answers) gt::queueAnswer(a);
        EXPECT_FALSE(GAEBIN(0, 81, file(other), false, true, 1, defaultPriceFields()));
        ASSERT_EQ(gt::shownBoxes().size(), answers.size());
        EXPECT_EQ(gt::shownBoxes()[0].text,
                  "Die LV-Datenbank ist nicht leer.\r\nSoll der Inhalt der LV-Datenbank jetzt gelöscht werden ?");
        // The second button is the default, so pressing Enter without reading keeps the bill.
        EXPECT_EQ(gt::shownBoxes()[0].flags, gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2);
        if (answers.size() == 2) {
            EXPECT_EQ(gt::shownBoxes()[1].text,
                      "Die LV-Gruppendatenbank ist nicht leer.\r\nSoll der Inhalt der "
                      "LV-Gruppendatenbank jetzt gelöscht werden ?");
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(stdfs::exists(in(names[i])) ? fileBytes(in(names[i])) : std::string(), before[i]) << names[i];
    }
}

TEST_F(LegacyGaebBillImport, RefusedFilesLeaveTheBillAsItWas) {
    ASSERT_TRUE(importBill(81, {gaebOpening("81", "11PPPPI00"), GaebBillLine("11").at(3, "01"), gaebPosition("010010 "),
                                GaebBillLine("99")}));
    const std::string lvBefore = fileBytes(in("LV.DBF")), lvgrBefore = fileBytes(in("LVGR.DBF"));
    // Each case gives the called phase, the lines and the answers to queue. A non-empty bill and
    // title table stand ready, so an import that began to clear them would show in the bytes.
    struct Case {
        const char* name;
        int phase;
        std::vector<std::string> lines;
        std::vector<int> answers;  // the refusal: the file is checked before the questions
        bool cancelKinds;
    } cases[] = {
        {"no opening record", 81, {gaebPosition("020010 "), GaebBillLine("99")}, {gui::IDOK}, false},
        {"phase 84 file as 81", 81, {gaebOpening("84", "11PPPPI00"), GaebBillLine("99")}, {gui::IDOK}, false},
        {"unknown mask", 81, {gaebOpening("81", "111PPPP00"), GaebBillLine("99")}, {gui::IDOK}, false},
        {"kinds cancelled",
         81,
         {gaebOpening("81", "11PPPPI00"), GaebBillLine("27"), gaebPosition("020010 "), GaebBillLine("99")},
         {},
         true},
        {"identifier 13", 13, {gaebOpening("81", "11PPPPI00"), gaebPosition("020010 ")}, {gui::IDOK}, false},
    };
    for (const Case& c : cases) {
        gt::reset();
        for (int a : c.answers) gt::queueAnswer(a);
        // Here the import is stopped by a dialog's button and not by a message, so the case queues
        // no answer. TearDown removes the handler again.
        if (c.cancelKinds) gt::onDialog("GAEBSANOTSUPPORTEDDIALOG", [](gui::Dialog& d) { d.press("PUSHBUTTON2"); });
        EXPECT_FALSE(importBill(c.phase, c.lines)) << c.name;
        EXPECT_EQ(fileBytes(in("LV.DBF")), lvBefore) << c.name;
        EXPECT_EQ(fileBytes(in("LVGR.DBF")), lvgrBefore) << c.name;
    }
    ASSERT_FALSE(gt::shownBoxes().empty());
    // The boxes are cleared at the start of each pass, so the last one belongs to the final case,
    // the unsupported identifier 13.
    EXPECT_EQ(gt::shownBoxes().back().text, "Austauschdateien dieser Kennung werden nicht unterstützt.");
    // 0xF0 picks the icon bits out of the flags, so buttons and default button do not matter to
    // the comparison.
    EXPECT_EQ(gt::shownBoxes().back().flags & 0xF0, gui::MB_ICONERROR);
    EXPECT_EQ(rows("LV.DBF", {"OZ3"}), (std::vector<std::string>{"  10"}));
}

// A file of the right phase and mask without a title or a position says so
// and leaves the bill as it was instead of emptying it.
TEST_F(LegacyGaebBillImport, AFileWithoutTitlesAndPositionsSaysSoAndKeepsTheBill) {
    ASSERT_TRUE(importBill(81, {gaebOpening("81", "11PPPPI00"), GaebBillLine("11").at(3, "01"), gaebPosition("010010 "),
                                GaebBillLine("99")}));
    const std::string lvBefore = fileBytes(in("LV.DBF")), lvgrBefore = fileBytes(in("LVGR.DBF"));
    gt::reset();
    // One OK and no Yes is queued: the bill holds rows, yet the file is found to be empty of
    // positions without an answer about deleting them.
    gt::queueAnswer(gui::IDOK);
    const std::string empty = file({gaebOpening("81", "11PPPPI00"), GaebBillLine("99")}, "LEER.D81");
    EXPECT_FALSE(GAEBIN(0, 81, empty, false, false, 1, defaultPriceFields()));
    ASSERT_FALSE(gt::shownBoxes().empty());
    EXPECT_EQ(gt::shownBoxes().back().text, "Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" + empty);
    EXPECT_EQ(fileBytes(in("LV.DBF")), lvBefore);
    EXPECT_EQ(fileBytes(in("LVGR.DBF")), lvgrBefore);
}

TEST_F(LegacyGaebBillImport, ValueTooLongForItsFieldRefusesTheWholeFile) {
    ASSERT_TRUE(importBill(81, {gaebOpening("81", "11PPPPI00"), gaebPosition("010010 "), GaebBillLine("99")}));
    const std::string before = fileBytes(in("LV.DBF"));
    // The bill has a position but no title, so one question comes before the refusal. The length
    // of a value is noticed only after that question, unlike the faults in the file itself.
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDOK);
    // K_GP holds nine places: a total of 10 000 000 does not fit.
    EXPECT_FALSE(importBill(82, {gaebOpening("82", "11PPPPI00"), gaebPosition("010020 "),
                                 gaebPrice("22", "0000000100", "001000000000"), GaebBillLine("99")}));
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[1].text,
              "Ein Wert ist zu lang für sein Feld: OZ 0.1.20\r\nDas Leistungsverzeichnis bleibt unverändert.");
    // The old position 10 is still there, without a price, and position 20 of the refused file is
    // not. The Yes to deleting therefore took effect on nothing.
    EXPECT_EQ(rows("LV.DBF", {"OZ3", "K_GP"}), (std::vector<std::string>{"  10|"}));
    (void)before;
}

// The positions are written, then the titles fail (a title table whose line
// is narrower than the file's title): the positions go back with the rest.
TEST_F(LegacyGaebBillImport, TitlesThatCannotBeWrittenLeaveThePositionsAsTheyWere) {
    ASSERT_TRUE(importBill(81, {gaebOpening("81", "11PPPPI00"), GaebBillLine("11").at(3, "01"),
                                GaebBillLine("12").at(3, "Alt"), gaebPosition("010010 "), GaebBillLine("99")}));
    {
        // TITELZ1 is five characters wide here: "Alt" fits and the "Beleuchtung" of the next file
        // does not. The table needs a row, or the question about the titles would not come and the
        // queued answers would be out of step. It is closed before the import opens it.
        dbf::Table narrow;
        ASSERT_TRUE(narrow.create(
            in("LVGR.DBF"),
            {{"STUFE1", 'N', 2, 0}, {"STUFE2", 'N', 2, 0}, {"TITELZ1", 'C', 5, 0}, {"TITELZ2", 'C', 5, 0}},
            dbf::Share::Exclusive, dbf::CodePage::CP1252));
        ASSERT_TRUE(narrow.appendBlank() && narrow.putString("TITELZ1", "Alt") && narrow.commit());
        narrow.close();
    }
    // Taken after the title table was replaced, so the narrow table is part of the state that has
    // to come back.
    const auto before = testsupport::tableSnapshot(project);
    gt::reset();
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(importBill(81, {gaebOpening("81", "11PPPPI00"), GaebBillLine("11").at(3, "02"),
                                 GaebBillLine("12").at(3, "Beleuchtung"), gaebPosition("020010 "),
                                 gaebPosition("020020 "), GaebBillLine("99")}));
    // Two questions and then the error. The message speaks of the positions' database although it
    // was a title that did not fit.
    ASSERT_EQ(gt::shownBoxes().size(), 3u);
    EXPECT_EQ(gt::shownBoxes()[2].text, "Die LV-Datenbank konnte nicht geschrieben werden.");
    EXPECT_EQ(testsupport::snapshotDiff(before, testsupport::tableSnapshot(project)), "");
    // Title 1 with position 10 is the old bill; the refused file has title 2 only.
    EXPECT_EQ(rows("LV.DBF", {"OZ2", "OZ3"}), (std::vector<std::string>{" 1|  10"}));
    EXPECT_EQ(testsupport::leftoverFiles(project, {}), "");
}

// Killed at any moment, the import leaves positions, titles and header
// wholly as they were or wholly imported.
TEST_F(LegacyGaebBillImport, KilledAtAnyMomentTheBillIsWhollyOldOrWhollyNew) {
    ASSERT_TRUE(
        importBill(81,
                   {gaebOpening("81", "11PPPPI00"), GaebBillLine("01").at(3, "Alt"), GaebBillLine("11").at(3, "01"),
                    GaebBillLine("12").at(3, "Alt"), gaebPosition("010010 "), GaebBillLine("99")},
                   true));
    std::vector<std::string> lines = {gaebOpening("81", "11PPPPI00"), GaebBillLine("01").at(3, "Neu"),
                                      GaebBillLine("11").at(3, "02"), GaebBillLine("12").at(3, "Neu")};
    // Forty positions make the import long enough for a kill to fall at different stages of the
    // work. The number is padded to the mask's four digits: n = 7 gives 0070 and so "020070 ".
    for (int n = 1; n <= 40; ++n) {
        lines.push_back(gaebPosition("02" + common::LEAD0(n * 10, 4) + " "));
        lines.push_back(GaebBillLine("25").at(3, "Position " + std::to_string(n)));
    }
    lines.push_back(GaebBillLine("99"));
    (void)file(lines, "NEU.D81");
    testsupport::TempFolder work;
    // The first function sets up a fresh copy of the project and the second runs the import in it.
    // The answers are queued inside the second one, because each run uses up its own two.
    const auto counts = testsupport::killLoop(
        work.path(), [this](const stdfs::path& dir) { stdfs::copy(project, dir); },
        [](const stdfs::path& dir) {
            gt::reset();
            gt::queueAnswer(gui::IDYES);
            gt::queueAnswer(gui::IDYES);
            return GAEBIN(0, 81, (dir / "NEU.D81").string(), false, true, 1, defaultPriceFields());
        },
        30, 224, {});
    // Each of the 30 runs has to be counted as old or as new, so a sum below 30 means that some
    // run left a mixture of the two.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Hostile files through the import's entry point: each is refused whole
// with its message (the file checked before a table is opened or a question
// asked) or taken whole, and on a refusal or a No the project folder stays
// byte for byte as it was: no work table, no copy, no index built anew.
TEST_F(LegacyGaebBillImport, HostileFilesAreRefusedWholeAndTheProjectStaysAsItWas) {
    // A position and a title are stored first, so that an accepted file meets both questions and a
    // refused one has something to lose.
    ASSERT_TRUE(importBill(81, {gaebOpening("81", "11PPPPI00"), GaebBillLine("11").at(3, "01"), gaebPosition("010010 "),
                                GaebBillLine("99")}));
    const auto join = [](const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        return bytes;
    };
    const std::vector<std::string> wholeLines = {
        gaebOpening("81", "11PPPPI00"),           GaebBillLine("11").at(3, "02"),
        GaebBillLine("12").at(3, "Beleuchtung"),  gaebPosition("020010 "),
        GaebBillLine("25").at(3, "Leuchte eins"), gaebPosition("020020 "),
        GaebBillLine("25").at(3, "Leuchte zwei"), gaebPosition("020030 "),
        GaebBillLine("25").at(3, "Leuchte drei"), GaebBillLine("99")};
    const std::string whole = join(wholeLines);
    // Built by repeating the whole file until it passes 4 MB. It is refused for the record that
    // follows the first end record, not for its size.
    std::string fourMb;
    while (fourMb.size() < (4u << 20)) fourMb += whole;
    struct Case {
        std::string name, bytes, reason;
        std::vector<int> answers;  // beyond the refusal's OK
    };
    std::vector<Case> cases;
    // The second argument is a place inside the text "Leuchte zwei", three characters in, so it
    // lies within a record and not at a line end.
    for (const auto& v : testsupport::hostileVariants(whole, whole.find("Leuchte zwei") + 3)) {
        const bool nul = v.name.find("NUL") != std::string::npos;
        // Three groups of variants have a message of their own. The remaining ones are all
        // expected to be reported as incomplete.
        cases.push_back({v.name,
                         v.bytes,
                         v.name == "empty"          ? "Die Datei ist leer."
                         : nul                      ? "NUL"
                         : v.name == "random bytes" ? "Steuerzeichen"
                                                    : "unvollständig",
                         {}});
    }
    // Cut at a line end after the first position: only the end record tells.
    cases.push_back({"cut at a line end",
                     whole.substr(0, whole.find(gaebPosition("020020 "))),
                     "Zeile 2:\r\nDie Datei ist unvollständig: dieser Titel ist nicht mit Satz 31 beendet.",
                     {}});
    cases.push_back(
        {"overlong line",
         join({gaebOpening("81", "11PPPPI00"), gaebPosition("020010 ") + std::string(5000, 'K'), GaebBillLine("99")}),
         "Zeile 2:\r\nDie Zeile ist länger als 80 Zeichen.",
         {}});
    cases.push_back({"the file twice", whole + whole, "Nach dem Schlusssatz 99 folgt ein weiterer Satz.", {}});
    cases.push_back({"4 MB", fourMb, "Nach dem Schlusssatz 99 folgt ein weiterer Satz.", {}});
    cases.push_back(
        {"an ordinal number twice",
         join({gaebOpening("81", "11PPPPI00"), gaebPosition("020010 "), gaebPosition("020010 "), GaebBillLine("99")}),
         "Zeile 3:\r\nPositionsnummer doppelt vergeben: 0.2.10",
         {}});
    // The largest total of the record does not fit the bill's field: said after the questions.
    cases.push_back({"huge total",
                     join({gaebOpening("82", "11PPPPI00"), gaebPosition("020010 "),
                           gaebPrice("22", "9999999999", "999999999999"), GaebBillLine("99")}),
                     "Ein Wert ist zu lang für sein Feld: OZ 0.2.10",
                     {gui::IDYES, gui::IDYES}});
    const stdfs::path path = project / "HOSTILE.D81";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written before the snapshot is taken, so it belongs to the folder's earlier
        // state and does not show up as a change.
        std::ofstream(path, std::ios::binary) << c.bytes;
        gt::reset();
        for (int a : c.answers) gt::queueAnswer(a);
        gt::queueAnswer(gui::IDOK);
        const auto before = testsupport::folderSnapshot(project);
        EXPECT_FALSE(GAEBIN(0, c.name == "huge total" ? 82 : 81, path.string(), false, true, 1, defaultPriceFields()));
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        // The queued answers plus the refusal make up the whole count. A file refused at the first
        // check therefore shows one box and asks nothing about the bill.
        ASSERT_EQ(gt::shownBoxes().size(), c.answers.size() + 1);
        EXPECT_NE(gt::shownBoxes().back().text.find(c.reason), std::string::npos) << gt::shownBoxes().back().text;
    }
    // A No to the question leaves the folder as it was, too.
    std::ofstream(path, std::ios::binary) << whole;
    gt::reset();
    gt::queueAnswer(gui::IDNO);
    const auto before = testsupport::folderSnapshot(project);
    EXPECT_FALSE(GAEBIN(0, 81, path.string(), false, true, 1, defaultPriceFields()));
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    // The whole file is taken whole.
    gt::reset();
    // One Yes for the positions and one for the titles, both stored at the start of the test and
    // untouched by the refusals above.
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    ASSERT_TRUE(GAEBIN(0, 81, path.string(), false, true, 1, defaultPriceFields()));
    EXPECT_EQ(rows("LV.DBF", {"OZ2", "OZ3", "KURZTEXT"}),
              (std::vector<std::string>{" 2|  10|Leuchte eins/", " 2|  20|Leuchte zwei/", " 2|  30|Leuchte drei/"}));
    EXPECT_EQ(testsupport::leftoverFiles(project, {}), "");
    // The largest quantity the record holds fits the bill: taken whole.
    std::ofstream(path, std::ios::binary)
        << join({gaebOpening("81", "11PPPPI00"), gaebPosition("020010 ", "NN ", "99999999999"), GaebBillLine("99")});
    gt::reset();
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    ASSERT_TRUE(GAEBIN(0, 81, path.string(), false, true, 1, defaultPriceFields()));
    // Eleven nines in thousandths are 99 999 999.999, read back with all three decimals.
    EXPECT_EQ(rows("LV.DBF", {"OZ3", "MENGE"}), (std::vector<std::string>{"  10|99999999.999"}));
}

// ---- offers

class LegacyGaebOfferImport : public LegacyGaebBillImport {
protected:
    void SetUp() override {
        // The bill comes after the base class has created the tables. The mask 12PP00000 has two
        // title levels of one digit and a position of two, so 1201 is level 1, level 2, position
        // 1. Each offer test starts from the positions 1.2.1 and 1.2.2 without prices.
        LegacyGaebBillImport::SetUp();
        ASSERT_TRUE(importBill(81, {gaebOpening("81", "12PP00000"), GaebBillLine("11").at(3, "12"),
                                    gaebPosition("1201     "), gaebPosition("1202     "), GaebBillLine("99")}));
    }
    // The bidder's number ends up in B_NR of APSUMMEN.DBF. Offers match the positions by number,
    // so their lines must use the mask of the bill made in SetUp.
    bool offer(const std::vector<std::string>& lines, int bidder = 3) {
        return GAEB84IN(0, file(lines, "IN.D84"), false, bidder, defaultPriceFields());
    }
};

TEST_F(LegacyGaebOfferImport, PricesSharesAndTotalsOfOneBidder) {
    ASSERT_TRUE(offer({
        gaebOpening("84", "12PP00000"),
        gaebPrice("23", "0000001000", "000000002000").at(3, "1201     "),
        GaebBillLine("30").at(13, "00000004000000000600"),
        gaebPrice("23", "0000000500", "000000001000").at(3, "1202     "),
        GaebBillLine("24").at(3, "01"),
        GaebBillLine("30").at(13, "00000099000000009900"),  // a sub-description's shares: not kept
        gaebPrice("23", "0000000700", "000000001400").at(3, "1209     "),
        GaebBillLine("30").at(13, "00000088000000008800"),  // no position: kept nowhere
        GaebBillLine("32").at(3, "12       ").at(13, "000000003000"),
        GaebBillLine("99").at(3, "000000003000"),
    }));
    // Record 30 holds two shares of ten digits, 4.00 and 6.00, which go to EP1 and EP2 of the
    // price before it and here add up to the unit price of 10.0. The second position has none: the
    // shares that come after its record 24 belong to the sub-description and do not reach it.
    EXPECT_EQ(rows("LV.DBF", {"OZ1", "OZ2", "OZ3", "EP", "EP1", "EP2", "GP"}),
              (std::vector<std::string>{" 1| 2|   1|10.0|4.0|6.0|20.0", " 1| 2|   2|5.0|||10.0"}));
    ASSERT_EQ(listedNumbers.size(), 1u);
    // Number 1209 is not in the bill. It is reported as 1.2.9 in one call, and the rest of the
    // offer is taken all the same.
    EXPECT_EQ(listedNumbers[0], (std::vector<std::string>{"1.2.9"}));
    // The group total of record 32 is stored under 12 and 0, the grand total of record 99 under -1
    // and -1, which keeps it apart from the groups.
    EXPECT_EQ(rows("APSUMMEN.DBF", {"B_NR", "OZ1", "OZ2", "SUMME_B"}),
              (std::vector<std::string>{"3|12| 0|30.0", "3|-1|-1|30.0"}));

    // A second offer of the bidder overwrites its totals.
    ASSERT_TRUE(offer({gaebOpening("84", "12PP00000"), GaebBillLine("32").at(3, "12       ").at(13, "000000004000"),
                       GaebBillLine("99").at(3, "000000004100")}));
    EXPECT_EQ(rows("APSUMMEN.DBF", {"B_NR", "OZ1", "OZ2", "SUMME_B"}),
              (std::vector<std::string>{"3|12| 0|40.0", "3|-1|-1|41.0"}));
    EXPECT_EQ(listedNumbers.size(), 1u);
    // The file was read outside the project: neither its copy nor its work table is left there.
    EXPECT_FALSE(stdfs::exists(in(tamo::tender::kGaebInCopy)));
    EXPECT_FALSE(stdfs::exists(in(tamo::tender::kGaebInTable)));
}

TEST_F(LegacyGaebOfferImport, BillFileGivenAsOfferIsRefused) {
    const std::string before = fileBytes(in("LV.DBF"));
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(
        offer({gaebOpening("81", "12PP00000"), gaebPrice("23", "0000001000", "000000002000").at(3, "1201     ")}));
    EXPECT_EQ(fileBytes(in("LV.DBF")), before);
    // No total was written for the bidder either, not even a row without a sum.
    EXPECT_EQ(rows("APSUMMEN.DBF", {"B_NR"}), std::vector<std::string>{});
}

// Hostile offers through the import's entry point: each refused whole with
// its message before a table is opened, the project folder byte for byte as
// it was (no copy of the file, no work table, no index built anew); the
// whole offer is taken, and killed at any moment the prices and totals are
// wholly old or wholly new with nothing of the import left.
TEST_F(LegacyGaebOfferImport, HostileOffersLeaveTheFolderAsItWasAndAKillTakesAllOrNothing) {
    const auto join = [](const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        return bytes;
    };
    // The records are kept apart as strings so that the cases below can leave one out or repeat
    // one. The totals match the prices: 20.00 and 10.00 make the 30.00 of group and end record.
    const std::string opening = gaebOpening("84", "12PP00000");
    const std::string price1 = gaebPrice("23", "0000001000", "000000002000").at(3, "1201     ");
    const std::string price2 = gaebPrice("23", "0000000500", "000000001000").at(3, "1202     ");
    const std::string shares = GaebBillLine("30").at(13, "00000004000000000600");
    const std::string group = GaebBillLine("32").at(3, "12       ").at(13, "000000003000");
    const std::string end = GaebBillLine("99").at(3, "000000003000");
    const std::string whole = join({opening, price1, shares, price2, group, end});
    std::string fourMb;
    while (fourMb.size() < (4u << 20)) fourMb += whole;
    struct Case {
        std::string name, bytes, reason;
    };
    std::vector<Case> cases;
    // The place passed on is in the middle of the second position's number, after "12" of "1202".
    for (const auto& v : testsupport::hostileVariants(whole, whole.find("1202") + 2)) {
        const bool nul = v.name.find("NUL") != std::string::npos;
        cases.push_back({v.name, v.bytes,
                         v.name == "empty"          ? "Die Datei ist leer."
                         : nul                      ? "NUL"
                         : v.name == "random bytes" ? "Steuerzeichen"
                                                    : "unvollständig"});
    }
    cases.insert(cases.end(), {{"cut at a line end", join({opening, price1, shares, price2}),
                                "Die Datei ist unvollständig: sie endet nicht mit dem Satz 33 oder 99."},
                               {"overlong line", join({opening, price1 + std::string(5000, '1'), end}),
                                "Zeile 2:\r\nDie Zeile ist länger als 80 Zeichen."},
                               {"the file twice", whole + whole, "Nach dem Schlusssatz 99 folgt ein weiterer Satz."},
                               {"4 MB", fourMb, "Nach dem Schlusssatz 99 folgt ein weiterer Satz."},
                               {"a position priced twice", join({opening, price1, price2, price1, end}),
                                "Zeile 4:\r\nPositionsnummer doppelt vergeben: 1.2.1"}});
    const stdfs::path path = project / "HOSTILE.D84";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary) << c.bytes;
        gt::reset();
        gt::queueAnswer(gui::IDOK);
        const auto before = testsupport::folderSnapshot(project);
        EXPECT_FALSE(GAEB84IN(0, path.string(), false, 3, defaultPriceFields()));
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
        // An offer asks nothing before it starts, so the refusal is the one box there is.
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_NE(gt::shownBoxes().back().text.find(c.reason), std::string::npos) << gt::shownBoxes().back().text;
    }
    // No refused file got as far as the list of unknown numbers.
    EXPECT_TRUE(listedNumbers.empty());

    // The good offer replaces the last refused one before the project is copied, so the copies of
    // all runs hold it.
    std::ofstream(path, std::ios::binary) << whole;
    testsupport::TempFolder work;
    const auto counts = testsupport::killLoop(
        work.path(), [this](const stdfs::path& dir) { stdfs::copy(project, dir); },
        [](const stdfs::path& dir) {
            gt::reset();
            return GAEB84IN(0, (dir / "HOSTILE.D84").string(), false, 3, defaultPriceFields());
        },
        30, 225, {}, {}, {tamo::tender::kGaebInCopy, tamo::tender::kGaebInTable});
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);

    gt::reset();
    // After the runs in their copies the offer is taken once in the project itself, which has
    // stayed without prices until here.
    ASSERT_TRUE(GAEB84IN(0, path.string(), false, 3, defaultPriceFields()));
    EXPECT_EQ(rows("LV.DBF", {"OZ3", "EP", "EP1", "EP2", "GP"}),
              (std::vector<std::string>{"   1|10.0|4.0|6.0|20.0", "   2|5.0|||10.0"}));
    EXPECT_EQ(rows("APSUMMEN.DBF", {"B_NR", "OZ1", "OZ2", "SUMME_B"}),
              (std::vector<std::string>{"3|12| 0|30.0", "3|-1|-1|30.0"}));
    EXPECT_EQ(testsupport::leftoverFiles(project, {}), "");
    EXPECT_FALSE(stdfs::exists(in(tamo::tender::kGaebInCopy)));
    EXPECT_FALSE(stdfs::exists(in(tamo::tender::kGaebInTable)));
}

// The offer on a project mounted read-only, and on a full disk: the words
// every importer uses, the system's reason with the table, and the bill and
// totals as they were. Runs in a child with a mount namespace of its own;
// skipped where none can be made.
class LegacyGaebOfferMounts : public LegacyGaebOfferImport {
protected:
    // The child's box texts, then after a line "==" the files of the project
    // it changed, in `out`; false when the child could not set the mount up.
    bool inChild(const std::function<bool()>& mountIt, const std::string& offerFile, const std::string& out) {
        // The mount is made in a child so that it ends with it and the parent's view of the
        // project stays as it was. Results come back in two ways: the exit code, and a file that
        // must lie outside the mounted project.
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        if (pid == 0) {
            // Code 3 is kept for a mount that could not be set up. The parent turns it into a
            // skipped test, not into a failure.
            if (!testsupport::privateMounts() || !mountIt()) ::_exit(3);
            // The empty handler keeps the driver's own complaints from getting in the way; what
            // counts in the child is the text of the boxes written out below.
            gt::setFailureHandler([](const std::string&) {});
            gt::reset();
            gt::queueAnswer(gui::IDOK);
            // Taken after the mount, so it describes the files that the import will see.
            const auto before = testsupport::folderSnapshot(project);
            // Starts as true so that an exception in the import ends with code 1 and fails the
            // test, as if the offer had been taken.
            bool taken = true;
            try {
                taken = GAEB84IN(0, offerFile, false, 3, defaultPriceFields());
            } catch (...) {
            }
            std::ofstream texts(out, std::ios::binary);
            for (const auto& b : gt::shownBoxes()) texts << b.text << "\n----\n";
            texts << "==\n" << testsupport::folderChanges(before, testsupport::folderSnapshot(project));
            // Closed by hand because _exit runs no destructors: text still in the buffer would be
            // lost.
            texts.close();
            ::_exit(taken ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return false;
        // Code 0 means that the offer was refused. A child ended by a signal, for instance at its
        // time limit, fails here as well.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the offer was taken";
        return true;
    }
    // An offer for both positions with `groups` group totals after them.
    std::string offerWith(int groups) {
        std::string bytes = std::string(gaebOpening("84", "12PP00000")) + "\r\n" +
                            std::string(gaebPrice("23", "0000001000", "000000002000").at(3, "1201     ")) + "\r\n" +
                            std::string(gaebPrice("23", "0000000500", "000000001000").at(3, "1202     ")) + "\r\n";
        for (int g = 0; g < groups; ++g) {
            // Makes a different four-digit number for each group, since both halves stay between
            // 10 and 99: g = 0 gives 1010, 89 gives 1099 and 90 gives 1110. With 8000 groups the
            // last is 9889. From 8100 on the first half would have three digits and the number
            // would no longer fit its place.
            const std::string oz = std::to_string(10 + g / 90) + std::to_string(10 + g % 90);
            bytes += std::string(GaebBillLine("32").at(3, oz + "     ").at(13, "000000003000")) + "\r\n";
        }
        return bytes + std::string(GaebBillLine("99").at(3, "000000003000")) + "\r\n";
    }
    // Holds the offer, the box texts and the copy of the project, all outside the folder that is
    // mounted over.
    testsupport::TempFolder work{"gaeb84legacymount"};
};

TEST_F(LegacyGaebOfferMounts, AReadOnlyProjectSaysSoAndStaysAsItWas) {
    const std::string file = (work.path() / "angebot.D84").string();
    // The offer has to be readable from outside the project, so a refusal can come only from the
    // project that cannot be written.
    ASSERT_TRUE(fs::writeFileAtomic(file, offerWith(1), false));
    const auto before = testsupport::folderSnapshot(project);
    const std::string out = (work.path() / "boxes.txt").string();
    const std::string dir = project.string();
    if (!inChild([&] { return testsupport::mountReadOnly(dir); }, file, out)) GTEST_SKIP() << "no mount namespace here";
    const std::string texts = fs::readFile(out).value_or("");
    EXPECT_NE(texts.find("Das Projekt ist schreibgeschützt und kann nur angesehen werden: " + dir), std::string::npos)
        << texts;
    // The general message about writing must not appear as well: the read-only state is to be
    // named as the reason, with the folder.
    EXPECT_EQ(texts.find("Die LV-Datenbank konnte nicht geschrieben werden"), std::string::npos) << texts;
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
}

// The project on a file system that holds its tables and the unit's copies
// of them, but not the thousands of group totals the offer adds.
TEST_F(LegacyGaebOfferMounts, AFullDiskGivesTheSystemsReasonAndLeavesTheBillAsItWas) {
    const std::string file = (work.path() / "angebot.D84").string();
    ASSERT_TRUE(fs::writeFileAtomic(file, offerWith(8000), false));
    const std::string out = (work.path() / "boxes.txt").string();
    const std::string dir = project.string();
    const std::string copy = (work.path() / "copy").string();
    // The new file system starts out empty and hides the project's files under it, so a copy is
    // made first and put back in the child after the mount.
    stdfs::copy(project, copy);
    std::uintmax_t size = 0;
    // Each file is rounded up to whole blocks of 4096 bytes, as it will take them on the new file
    // system: 5000 bytes count as 8192.
    for (const auto& e : stdfs::directory_iterator(project)) size += (e.file_size() + 4095) / 4096 * 4096;
    // Twice the tables and four blocks more: with 40960 bytes of tables this is 98304 bytes, or
    // size=96k. That leaves room for a second copy of the tables but not for 8000 rows of totals.
    // A larger reserve could let the offer through, and the test would fail.
    const std::string options = "size=" + std::to_string((size * 2 + 4 * 4096) / 1024) + "k";
    if (!inChild(
            [&] {
                if (!testsupport::mountTmpfs(dir, options)) return false;
                stdfs::copy(copy, dir);
                return true;
            },
            file, out))
        GTEST_SKIP() << "no mount namespace here";
    const std::string texts = fs::readFile(out).value_or("");
    // The reason has to name the table that ran out of room, the one that the totals go to.
    EXPECT_NE(texts.find(dir + "/APSUMMEN.DBF: Der Datenträger ist voll."), std::string::npos) << texts;
    // What follows the "==" line is the list of changed files in the child's mount. It must be
    // empty, although the disk was full when the import had to give up.
    EXPECT_EQ(texts.substr(texts.find("==\n") + 3), "") << texts;
}

}  // namespace
