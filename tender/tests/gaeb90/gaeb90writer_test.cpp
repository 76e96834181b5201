// GAEB 90 export: the row step's filters and amounts, the whole file of one
// revision in each phase against its golden copy (read back by the record
// readers), and the refusals: kept files, files that cannot be created or
// written, and values that do not fit their record.
#include "tender/gaeb90/gaeb90writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ui/mbox.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "tender/gaeb90/gaeb90records.h"
#include "tender/model/lvnachl.h"
#include "tender/model/titelsumme.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"

using namespace tamo;
using namespace tamo::tender;

namespace {

// A row of the export fixture with every field the export reads.
struct GaebRow {
    // The one field without a default. The tests name the fields with designated initialisers,
    // which C++ wants in the order of declaration, so moving a field here breaks the rows that use
    // it.
    std::string oz;
    std::string lbub = "";
    // "000" is the position itself; another number marks a sub-position. The plain export leaves
    // sub-positions out, the extended one writes them.
    std::string upos = "000";
    // "H" marks a hint: it gets record 20 instead of 21 and has neither quantity nor price in the
    // file.
    std::string posart1 = "N";
    std::string posart2 = "N";
    std::string status = "A";
    std::string statusDescr = "";
    double menge = 0;
    double ep = 0;
    std::string unit = "";
    std::string shortText = "";
    std::string longText = "";
    std::string jj = "";
    std::string matcode = "";
    std::string knrkt = "";
    std::string knrlt = "";
    double ep1 = 0, ep2 = 0, ep3 = 0, ep4 = 0;
    // Assembly time per unit. The file holds it as hours with four decimals, so 1 hour and 30
    // minutes become 15000.
    double hours = 0, minutes = 0;
    std::string zz = "";
    std::string postyp = "";
    double kosten = 0, kosten1 = 0, kosten2 = 0, kosten3 = 0;
};

// The question and error line the export dialog would show.
class GaebOwnerFake : public GAEBOUTOWNER {
public:
    // Caption and text are noted as one string with a bar between them, so one comparison covers
    // both. The reply is the member answer, which a test sets before the run.
    bool askYesNo(const std::string& text, const std::string& caption) override {
        questions.push_back(caption + "|" + text);
        return answer;
    }
    void showError(const std::string& text) override { errors.push_back(text); }
    void focusFileField() override { ++focusCalls; }
    // The box as the dialog shows it, with the failure noted then.
    void fileNotWritten(const std::string& file) override {
        boxes.push_back(app::withFailureReason("Kann Datei " + file + " nicht erzeugen."));
    }

    bool answer = true;
    std::vector<std::string> questions;
    std::vector<std::string> errors;
    std::vector<std::string> boxes;
    int focusCalls = 0;
};

class GaebExportRevision : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        // The tables have to be there before rows(), measured(), titleRows() and the discounts
        // open them, so they are checked ahead of all else, right after the base class has set up
        // the project.
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        // These values reach the header records, so a change here alters the golden files. The tax
        // rate of 19 appears in record 99 as "1900", and equal currencies switch the conversion
        // off until a test sets them apart.
        pa._XCOZMASKE = "1122PPPPI";
        pa._XCPROJEKTBEZ = "Neubau Grundschule";
        pa._XCADRESSEAUFTRAGGEBER = "Stadt Musterhausen\r\nRathausplatz 1";
        pa._XCADRESSEAUFTRAGNEHMER = "Elektro Schmidt GmbH\r\nHauptstraße 5";
        pa._XFUST = 19;
        pa._XCCURBASE = pa._XCCURCUR = "EUR";
        pa._XLEPAN1 = pa._XLEPAN2 = true;
        pa._XCBEZEPAN1 = "Lohn";
        pa._XCBEZEPAN2 = "Stoffe";
    }

    void rows(const std::vector<GaebRow>& list) {
        // The cost fields the position table gets when it is first opened.
        dbf::Structure costs;
        for (const char* name : {"KOSTEN1", "KOSTEN2", "KOSTEN3"}) costs.push_back({name, 'N', 10, 2});
        // The cost fields are added before the table is opened exclusively below, as putNumber
        // needs them to be there. A negative answer is a failure.
        ASSERT_GE(data::CHECKDBFSTRUCTURE(posTable(), costs), 0);
        // The table is closed when t goes out of scope. That matters because it is opened
        // exclusively and the export opens the same table afterwards.
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const GaebRow& r : list) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", r.posart2));
            EXPECT_TRUE(t.putString("POSTYP", r.postyp));
            EXPECT_TRUE(t.putString("PSTATUS", r.status));
            EXPECT_TRUE(t.putString("PSTATDESCR", r.statusDescr));
            EXPECT_TRUE(t.putString("EINHEIT", r.unit));
            EXPECT_TRUE(t.putString("JJ", r.jj));
            EXPECT_TRUE(t.putString("MATCODE", r.matcode));
            EXPECT_TRUE(t.putString("ZZ", r.zz));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("EP", r.ep));
            EXPECT_TRUE(t.putNumber("EP1", r.ep1));
            EXPECT_TRUE(t.putNumber("EP2", r.ep2));
            EXPECT_TRUE(t.putNumber("EP3", r.ep3));
            EXPECT_TRUE(t.putNumber("EP4", r.ep4));
            EXPECT_TRUE(t.putNumber("MONTAGEH", r.hours));
            EXPECT_TRUE(t.putNumber("MONTAGEM", r.minutes));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.shortText));
            EXPECT_TRUE(t.putMemo("LANGTEXT", r.longText));
            EXPECT_TRUE(t.putMemo("KNRKT", r.knrkt));
            EXPECT_TRUE(t.putMemo("KNRLT", r.knrlt));
            EXPECT_TRUE(t.putNumber("KOSTEN", r.kosten));
            EXPECT_TRUE(t.putNumber("KOSTEN1", r.kosten1));
            EXPECT_TRUE(t.putNumber("KOSTEN2", r.kosten2));
            EXPECT_TRUE(t.putNumber("KOSTEN3", r.kosten3));
        }
    }
    // Quantity records {OZ, LB_UB, quantity}.
    void measured(const std::vector<std::tuple<std::string, std::string, double>>& list) {
        // Several records of one position add up: the golden revision gives 2, 3 and 5 for
        // 01010010, which makes its quantity 10. Calls append and do not replace earlier records.
        dbf::Table t;
        ASSERT_TRUE(t.open(maTable(), dbf::Share::Exclusive));
        for (const auto& [oz, lbub, menge] : list) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("LB_UB", lbub));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putNumber("MENGE", menge));
        }
    }
    void titleRows(const std::vector<std::pair<std::string, std::string>>& list) {
        dbf::Table t;
        ASSERT_TRUE(t.open(titleTable(), dbf::Share::Exclusive));
        for (const auto& [oz, text] : list) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("TITELZ1", text));
        }
    }

    // The revision of the golden files.
    void goldenRevision() {
        // Positions of the plain export: 10 × 10 = 100.00, the LB row 4 × 1 = 4.00, 3 × 5.50 =
        // 16.50, 3 × 10 = 30.00 and 2 × 20 = 40.00, together 190.50. The sub-position with 99 is
        // there to be left out. The V1 rows give the clause blocks before record 00, the V2 row
        // the one behind record 99.
        rows({
            {.oz = "V1000010", .longText = "Vorbemerkung A\r\nZweite Zeile\r\nDritte Zeile"},
            {.oz = "V1000020", .longText = "Vorbemerkung B\r\nZweite Zeile"},
            {.oz = "01010010",
             .ep = 10,
             .unit = "m2",
             .shortText = "Mauerwerk KS 24 cm",
             .longText = "Kalksandstein-Mauerwerk\r\nDicke 24 cm",
             .jj = "12",
             .matcode = "ABC",
             .knrkt = "A1",
             .ep1 = 6,
             .ep2 = 4,
             .hours = 0,
             .minutes = 20,
             .zz = "001.5"},
            {.oz = "01010010", .lbub = "LB 00", .menge = 4, .ep = 1, .unit = "m2", .shortText = "Leitbeschreibung"},
            {.oz = "01010010", .lbub = "UB 01", .menge = 1.5, .unit = "m2", .shortText = "Unterbeschreibung"},
            {.oz = "01010010", .upos = "001", .menge = 1, .ep = 99, .shortText = "Unterposition"},
            {.oz = "01010020", .posart1 = "H", .longText = "Hinweis zum Mauerwerk"},
            {.oz = "01020010",
             .status = "N",
             .statusDescr = "Nachtrag 1",
             .ep = 5.5,
             .unit = "m3",
             .shortText = "Beton C25/30"},
            {.oz = "01020020", .status = "N", .ep = 10, .unit = "m3", .shortText = "Beton C30/37"},
            {.oz = "02  0010",
             .ep = 20,
             .unit = "St",
             .shortText = "Türzarge",
             .ep1 = 15,
             .ep2 = 5,
             .hours = 1,
             .minutes = 30},
            {.oz = "V2000010", .longText = "Schlussbemerkung"},
        });
        measured({{"01010010", "", 2},
                  {"01010010", "", 3},
                  {"01010010", "", 5},
                  {"01020010", "", 3},
                  {"01020020", "", 3},
                  {"02  0010", "", 2}});
        titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}, {"0102", "Beton"}, {"02", "Ausbau"}});
        LVTITEL titles(titleTable(), mask);
        LVNACHL n(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, titles);
        // Discounts of all sizes: -10 % on a range of positions, -5 % on title 0102, a fixed -2.00
        // on title 02 and -3 % on the whole bill. In the file they appear as factors 0.95 and 0.97
        // and as the amount -2.00, while the totals beside them stay undiscounted.
        EXPECT_TRUE(n.ADDNACHL(nullptr, "01020010 ", "01020020 ", false, 0, -10));
        EXPECT_TRUE(n.ADDNACHL(nullptr, "0102", "", false, 0, -5));
        EXPECT_TRUE(n.ADDNACHL(nullptr, "02", "", true, -2, 0));
        EXPECT_TRUE(n.ADDNACHL(nullptr, "0", "", false, 0, -3));
    }

    struct Run {
        bool result = false;
        // What the writer's temporary file holds after the run. It stays empty if there is no such
        // file, and after a failed run it can still be the content from before.
        std::string bytes;
    };
    // One export run over the revision as written.
    Run exportRun(const std::string& phase, const std::function<void(GAEBOUTINPUT&)>& adjust = {},
                  const std::function<void(KXGAEBWRITER&)>& adjustWriter = {}) {
        // The writer works on pointers to these objects, so they are created before it and outlive
        // it.
        auto lv = openLv();
        LVTITEL titles(titleTable(), mask);
        LVNACHL n(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, titles);
        GAEBOUTINPUT input;
        // The blanks around the name are there on purpose: the questions and errors the tests
        // expect show the name without them.
        input.fileName = "  " + in("EXPORT.D" + phase) + " ";
        input.phase = phase;
        input.projectFolder = project.string();
        input.components = true;
        input.pa = &pa;
        input.mask = &mask;
        input.titles = &titles;
        input.positions = lv.get();
        input.quantities = lv->OMASSEN().get();
        input.discounts = &n;
        // A fixed day keeps the written bytes the same from run to run, as the golden files need.
        input.today = Date::fromYmd(2026, 12, 17);
        // The test's changes are made before the writer is built from the input, so it cannot miss
        // them. Changes to the writer itself come after that and before the run.
        if (adjust) adjust(input);
        KXGAEBWRITER writer(input, owner);
        if (adjustWriter) adjustWriter(writer);
        Run run;
        run.result = extendedRun ? writer.WRITEKXXGAEBFILE() : writer.WRITEGAEBFILE();
        if (auto bytes = fs::readFile(writer.tempFile())) run.bytes = *bytes;
        return run;
    }
    // The records of a file, converted from cp1252.
    static std::vector<std::string> records(const std::string& bytes) {
        std::vector<std::string> out;
        // false reads the bytes as cp1252. A file written with the OEM option needs true, or its
        // umlauts come out wrong.
        GaebLineReader reader(bytes, false);
        while (auto line = reader.next()) out.push_back(*line);
        return out;
    }
    static std::string types(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += (out.empty() ? "" : " ") + GETKXGAEBSA(l);
        return out;
    }
    static std::vector<std::string> ofType(const std::vector<std::string>& lines, const std::string& type) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (GETKXGAEBSA(l) == type) out.push_back(l);
        return out;
    }

    GaebOwnerFake owner;
    bool extendedRun = false;
};

}  // namespace

TEST(Gaeb90TextLines, MemoLines) {
    using V = std::vector<std::string>;
    // A text of white space alone gives no lines at all, so no text record is written for it.
    // Trailing blanks and a final line break add nothing, but an empty line between two others is
    // kept.
    EXPECT_EQ(KXGAEBWRITER::textLines(""), V{});
    EXPECT_EQ(KXGAEBWRITER::textLines(" \t\r\n "), V{});
    EXPECT_EQ(KXGAEBWRITER::textLines("eins"), V{"eins"});
    EXPECT_EQ(KXGAEBWRITER::textLines("eins  \r\n\r\nx"), (V{"eins", "", "x"}));
    // C2 8D is the UTF-8 form of U+008D. Followed by a line feed it is a soft line break, which
    // ends a line just as CR LF does and leaves no trace in the text.
    EXPECT_EQ(KXGAEBWRITER::textLines("weich\xC2\x8D\nhart\r\n"), (V{"weich", "hart"}));
}

TEST_F(GaebExportRevision, GoldenFilesPerPhase) {
    goldenRevision();
    // With this variable set, the golden files are written anew from the current output and the
    // comparisons are skipped. The result then has to be looked through before it is kept.
    const bool regenerate = std::getenv("TAMO_WRITE_GOLDEN") != nullptr;
    for (const std::string phase : {"81", "82", "83", "84", "86"}) {
        const Run run = exportRun(phase);
        ASSERT_TRUE(run.result) << phase;
        EXPECT_TRUE(owner.errors.empty()) << phase;
        const std::string golden = std::string(TAMO_FIXTURES_DIR) + "/gaeb90/GAEBOUT_" + phase + ".DAT";
        if (regenerate) {
            std::ofstream(golden, std::ios::binary) << run.bytes;
            continue;
        }
        const auto expected = fs::readFile(golden);
        ASSERT_TRUE(expected) << golden;
        EXPECT_EQ(run.bytes, *expected) << phase;
        // Every line 80 columns plus CR LF, numbered without gaps.
        const std::vector<std::string> lines = records(run.bytes);
        // 80 columns and CR LF make 82 bytes per record, so record i starts at byte i × 82. Its
        // last eight bytes are the six-digit number and the line end, "000001" and CR LF for the
        // first.
        ASSERT_EQ(run.bytes.size(), lines.size() * 82) << phase;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(run.bytes.substr(i * 82 + 74, 8), common::LEAD0(static_cast<long long>(i + 1), 6) + "\r\n")
                << phase;
    }
}

TEST_F(GaebExportRevision, GoldenBytesUnderDecimalCommaAndGermanLocale) {
    goldenRevision();
    // Amounts in the file are bare digits and must not depend on how numbers are shown to the
    // user. The run has to give the bytes of the golden file written under the default settings.
    num::setSeparators(',', '.');
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    const Run run = exportRun("86");
    // Both settings hold for the whole process. They are put back before the first ASSERT, since a
    // failing one leaves the test at once and would pass them on to the tests that follow.
    num::setSeparators('.', 0);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(run.result);
    const auto expected = fs::readFile(std::string(TAMO_FIXTURES_DIR) + "/gaeb90/GAEBOUT_86.DAT");
    ASSERT_TRUE(expected);
    EXPECT_EQ(run.bytes, *expected);
}

TEST_F(GaebExportRevision, OemFileHoldsCp850) {
    goldenRevision();
    const Run ansi = exportRun("81");
    const Run oem = exportRun("81", [](GAEBOUTINPUT& in) { in.oem = true; });
    ASSERT_TRUE(oem.result);
    // Both code pages use one byte per character, so the files are equally long and the columns
    // stay in place. The ü is FC in cp1252 and 81 in CP850.
    ASSERT_EQ(oem.bytes.size(), ansi.bytes.size());
    EXPECT_NE(ansi.bytes.find("T\xFCrzarge"), std::string::npos);
    EXPECT_NE(oem.bytes.find("T\x81rzarge"), std::string::npos);
    // Read back through the OEM reader, the texts are the same.
    GaebLineReader a(ansi.bytes, false), o(oem.bytes, true);
    while (auto line = a.next()) EXPECT_EQ(o.next(), line);
}

TEST_F(GaebExportRevision, GoldenTotalsReadBack) {
    // The position totals of records 22 and 23 add up to the net total of record 99.
    for (const std::string phase : {"82", "84", "86"}) {
        const auto bytes = fs::readFile(std::string(TAMO_FIXTURES_DIR) + "/gaeb90/GAEBOUT_" + phase + ".DAT");
        ASSERT_TRUE(bytes);
        // net starts at -1, so a file without a record 99 fails the comparison and does not pass
        // by chance. The sum is built from record 22 in phase 82 and from record 23 in the other
        // two.
        double sum = 0, net = -1, factor = 0, amount = 0;
        for (const std::string& line : records(*bytes)) {
            std::string oz;
            double ep = 0, total = 0, f = 0;
            if (GETKXGAEBSA(line) == "22" && GETKXGAEBSA22(line, oz, ep, total)) sum += total;
            if (GETKXGAEBSA(line) == "23" && GETKXGAEBSA23(line, oz, ep, total, f)) sum += total;
            if (GETKXGAEBSA(line) == "99") {
                ASSERT_TRUE(GETKXGAEBSA99(line, net, factor, amount));
            }
        }
        EXPECT_NEAR(sum, 190.5, 1e-9) << phase;
        EXPECT_NEAR(net, 190.5, 1e-9) << phase;
    }
}

TEST_F(GaebExportRevision, RecordSequenceOfThePhases) {
    goldenRevision();
    // One T0 per clause row with a T1 for each line of its long text, three and two here, and a
    // single T9 that closes the whole block.
    const std::string clausesBefore = "T0 T1 T1 T1 T0 T1 T1 T9";
    const std::string header = "00 01 02 03 04 06 08";

    // Titles open with 11 and 12 and close with 31, inner title first. Between them 21, 25, 26, 26
    // is the first position with its short text and two long text lines, 21 and 25 the LB row, 24
    // and 25 the UB row, and 20 and 26 the hint. The sub-position has no record.
    const auto l81 = records(exportRun("81").bytes);
    EXPECT_EQ(types(l81), clausesBefore + " " + header +
                              " 11 12 11 12 21 25 26 26 21 25 24 25 20 26 31 11 12 21 25 21 25 31 31"
                              " 11 12 21 25 31 99 T0 T1 T9");
    // Eight clause records come first, so index 8 is record 00 and carries the number 9: the
    // numbering runs on from the clauses and does not restart.
    EXPECT_EQ(l81[8].substr(0, 2) + l81[8].substr(74), "00000009");
    // Net and amount start at 1, so the zeros expected of phase 81, which carries no prices, must
    // come from the record.
    double net = 1, factor = 0, amount = 1;
    ASSERT_TRUE(GETKXGAEBSA99(ofType(l81, "99")[0], net, factor, amount));
    EXPECT_EQ(net, 0);
    EXPECT_EQ(factor, 1);
    EXPECT_EQ(amount, 0);
    EXPECT_EQ(ofType(l81, "99")[0].substr(21, 4), "1900");
    // The count covers records 21 and 24: five of the first and one of the second. The hint is not
    // counted.
    EXPECT_EQ(ofType(l81, "99")[0].substr(69, 5), "00006");

    const auto l83 = records(exportRun("83").bytes);
    EXPECT_EQ(types(l83), types(l81));

    const auto l82 = records(exportRun("82").bytes);
    EXPECT_TRUE(ofType(l82, "32").empty());
    ASSERT_TRUE(GETKXGAEBSA99(ofType(l82, "99")[0], net, factor, amount));
    // 100.00 + 4.00 (lead description) + 16.50 + 30.00 + 40.00.
    EXPECT_NEAR(net, 190.5, 1e-9);
    // The factor states the -3 % on the whole bill. The net total beside it is still the
    // undiscounted sum, so a reader of the file has to apply the factor itself.
    EXPECT_NEAR(factor, 0.97, 1e-9);

    const auto l84 = records(exportRun("84").bytes);
    // No title, text or quantity records in this phase: a position is its price record 23 with its
    // shares in 30. The UB row has no price and leaves no record. A title ends with its sum in 32,
    // so 0102 and 01 give two in a row.
    EXPECT_EQ(types(l84), header + " 23 30 23 30 32 23 30 23 30 32 32 23 30 32 99");

    const auto l86 = records(exportRun("86").bytes);
    for (std::size_t i = 0; i < l86.size(); ++i)
        if (GETKXGAEBSA(l86[i]) == "31") {
            // Stops the test before the next line would read past the end of the list.
            ASSERT_LT(i + 1, l86.size());
            EXPECT_EQ(GETKXGAEBSA(l86[i + 1]), "32");
        }
    // Title sums: 0101 104.00; 0102 46.50 (discount factor 0.95); 01 both; 02 40.00 less 2.00.
    struct TitleCase {
        std::string oz;
        double total, factor, amount;
    };
    // Sums come in the order in which the titles close, so 0102 stands before 01. The factor 0.95
    // of title 0102 stays with that title: 01 adds up 104.00 and 46.50 in full and keeps the
    // factor 1.
    const std::vector<TitleCase> expected = {
        {"0101     ", 104, 1, 0}, {"0102     ", 46.5, 0.95, 0}, {"01       ", 150.5, 1, 0}, {"02       ", 40, 1, -2}};
    const auto sums = ofType(l86, "32");
    ASSERT_EQ(sums.size(), expected.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        std::string oz;
        double total = 0;
        ASSERT_TRUE(GETKXGAEBSA32(sums[i], oz, total, factor, amount));
        EXPECT_EQ(oz, expected[i].oz);
        EXPECT_NEAR(total, expected[i].total, 1e-9) << oz;
        EXPECT_NEAR(factor, expected[i].factor, 1e-9) << oz;
        EXPECT_NEAR(amount, expected[i].amount, 1e-9) << oz;
    }
    // Eight clause records and 00, 01, 02, 03 and 04 take the indexes 0 to 12, so the price share
    // names are at 13.
    EXPECT_EQ(GETKXGAEBSA(l86[13]), "06");
    EXPECT_EQ(l86[13].substr(3, 11), "Montagezeit");
}

TEST_F(GaebExportRevision, RowStepCases) {
    // 10.00 × 3 with a range discount of -10 %: 30.00 written, sums 30.00 and 27.00.
    const std::string longLine(80, 'L');
    // The first row has no status text, so its status letter goes out as "N  ", while "Nachtrag 1"
    // is cut to "Nac". It also has a material code without a JJ value, and the code alone must not
    // produce a reference.
    rows({{.oz = "01010010", .status = "N", .ep = 10, .longText = longLine + "\r\nx", .matcode = "NOJJ"},
          {.oz = "01010020", .status = "N", .statusDescr = "Nachtrag 1", .ep = 1},
          {.oz = "01010030", .ep = 2},
          {.oz = "01010030", .lbub = "UB 01", .ep = 0}});
    measured({{"01010010", "", 3}, {"01010020", "", 1}, {"01010030", "UB 01", 0}});
    titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}});
    {
        // The inner block closes the bill and the discounts again before exportRun opens them for
        // itself.
        auto lv = openLv();
        LVTITEL titles(titleTable(), mask);
        LVNACHL n(in("3__KXNACHL.DBF"), in("3__KXNACHL.NTX"), mask, titles);
        EXPECT_TRUE(n.ADDNACHL(nullptr, "01010010 ", "01010010 ", false, 0, -10));
    }
    const auto lines = records(exportRun("86").bytes);
    const auto pos = ofType(lines, "21");
    ASSERT_EQ(pos.size(), 2u);  // "Nur aufgemessene": 0030 and its UB are passed over
    EXPECT_EQ(pos[0].substr(38, 3), "N  ");
    EXPECT_EQ(pos[1].substr(38, 3), "Nac");
    EXPECT_EQ(pos[0].substr(43, 18), std::string(18, ' '));  // no JJ: no flag, no reference
    EXPECT_TRUE(ofType(lines, "24").empty());
    std::string oz;
    double ep = 0, total = 0, factor = 0;
    ASSERT_TRUE(GETKXGAEBSA23(ofType(lines, "23")[0], oz, ep, total, factor));
    // Record 23 keeps the total of 30.00 and states the discount as the factor 0.9. The discounted
    // 27.00 shows up just in the gross amount of record 99.
    EXPECT_DOUBLE_EQ(total, 30);
    EXPECT_NEAR(factor, 0.9, 1e-9);
    const auto texts = ofType(lines, "26");
    // The line of 80 characters gives one record holding its first 55. The rest is dropped and not
    // carried over into another record, so the second record is already the line "x".
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].substr(5, 55), std::string(55, 'L'));
    EXPECT_EQ(texts[1].substr(5, 2), "x ");
    double net = 0, amount = 0;
    ASSERT_TRUE(GETKXGAEBSA99(ofType(lines, "99")[0], net, factor, amount));
    EXPECT_NEAR(net, 31, 1e-9);
    const std::string end = ofType(lines, "99")[0];
    // Gross from the discounted 27.00 + 1.00: 28 × 1.19 = 33.32.
    EXPECT_EQ(end.substr(25, 12), "000000003332");
    const auto sums = ofType(lines, "32");
    ASSERT_EQ(sums.size(), 2u);
    ASSERT_TRUE(GETKXGAEBSA32(sums[0], oz, total, factor, amount));
    EXPECT_NEAR(total, 31, 1e-9);

    // Only open positions: every row has another status, nothing is written.
    const auto open = records(exportRun("81", [](GAEBOUTINPUT& in) { in.openOnly = true; }).bytes);
    EXPECT_TRUE(ofType(open, "21").empty());
    // All positions: the unmeasured one with quantity 0 and its UB row too.
    const auto all = records(exportRun("81", [](GAEBOUTINPUT& in) { in.allPositions = true; }).bytes);
    EXPECT_EQ(ofType(all, "21").size(), 3u);
    EXPECT_EQ(ofType(all, "24").size(), 1u);
    // Three records 21 and one record 24, as counted above.
    EXPECT_EQ(ofType(all, "99")[0].substr(69, 5), "00004");
}

TEST_F(GaebExportRevision, UnitPricesConvertedFromDem) {
    // At the fixed rate of 1.95583 DEM to the euro, 19.56 is 10.00 after rounding, the total of
    // 39.12 is 20.00, and the two shares of 9.78 are 5.00 apiece. The shares thus still add up to
    // the unit price.
    rows({{.oz = "01010010", .ep = 19.56, .ep1 = 9.78, .ep2 = 9.78}});
    measured({{"01010010", "", 2}});
    titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}});
    pa._XCCURBASE = "DEM";
    pa._XCCURCUR = "EUR";
    const auto lines = records(exportRun("86").bytes);
    std::string oz;
    double ep = 0, total = 0, factor = 0;
    ASSERT_TRUE(GETKXGAEBSA23(ofType(lines, "23")[0], oz, ep, total, factor));
    EXPECT_DOUBLE_EQ(ep, 10);     // 19.56 DEM
    EXPECT_DOUBLE_EQ(total, 20);  // 39.12 DEM
    long h = 0, m = 0;
    double a = 0, b = 0, c = 0, d = 0;
    ASSERT_TRUE(GETKXGAEBSA30(ofType(lines, "30")[0], h, m, a, b, c, d));
    EXPECT_DOUBLE_EQ(a + b, 10);
    std::string code;
    ASSERT_TRUE(GETKXGAEBSA08(ofType(lines, "08")[0], code));
    EXPECT_EQ(code, "EUR");
}

TEST_F(GaebExportRevision, ExistingFileAskedAndKept) {
    goldenRevision();
    ASSERT_TRUE(fs::writeFileAtomic(in("EXPORT.D81"), "alt"));
    owner.answer = false;
    const Run run = exportRun("81");
    EXPECT_FALSE(run.result);
    ASSERT_EQ(owner.questions.size(), 1u);
    EXPECT_EQ(owner.questions[0], "Anfrage|Datei " + in("EXPORT.D81") + " existiert bereits. Überschreiben ?");
    EXPECT_TRUE(run.bytes.empty());
    // The question comes before anything is written: after a no there is not even a temporary
    // file, and the existing export is untouched.
    EXPECT_FALSE(fs::fileExists(in("GAEBOUT.DAT")));
    EXPECT_EQ(*fs::readFile(in("EXPORT.D81")), "alt");

    owner.answer = true;
    EXPECT_TRUE(exportRun("81").result);
    EXPECT_EQ(owner.questions.size(), 2u);
}

TEST_F(GaebExportRevision, FileThatCannotBeCreatedOrWritten) {
    goldenRevision();
    // A folder stands where the temporary file goes.
    std::filesystem::create_directories(in("GAEBOUT.DAT"));
    Run run = exportRun("81");
    EXPECT_FALSE(run.result);
    ASSERT_EQ(owner.errors.size(), 1u);
    // Two messages with two names: the error line names the file the user chose, the box the
    // temporary file that failed. Here the box gives no reason; with a full disk it does.
    EXPECT_EQ(owner.errors[0], "Kann Datei " + in("EXPORT.D81") + " nicht erzeugen");
    EXPECT_EQ(owner.focusCalls, 1);
    EXPECT_EQ(owner.boxes, std::vector<std::string>{"Kann Datei " + in("GAEBOUT.DAT") + " nicht erzeugen."});
    std::filesystem::remove(in("GAEBOUT.DAT"));

    // The disk is full: the file of the run before stays whole.
    ASSERT_TRUE(fs::writeFileAtomic(in("GAEBOUT.DAT"), "the run before\r\n"));
    // The fake collects messages over several runs, so the lists are emptied to count those of the
    // next run alone.
    owner.errors.clear();
    owner.boxes.clear();
    fs::failCalls(ENOSPC, 1, -1);
    run = exportRun("81");
    fs::clearFault();
    EXPECT_FALSE(run.result);
    // exportRun reads the file back while the fault is still set, so these are the bytes a failed
    // run leaves behind: the old content, whole.
    EXPECT_EQ(run.bytes, "the run before\r\n");
    ASSERT_EQ(owner.errors.size(), 1u);
    EXPECT_EQ(owner.errors[0], "Kann Datei " + in("EXPORT.D81") + " nicht erzeugen");
    EXPECT_EQ(owner.boxes, std::vector<std::string>{"Kann Datei " + in("GAEBOUT.DAT") + " nicht erzeugen.\r\n" +
                                                    app::writeFailureReason(ENOSPC)});
}

// Each write of the run fails in turn, as a disk that fills there and as one
// I/O error, in the plain and the extended file: the file of the run before
// stays whole, no temporary is left, the run answers a failure and the box
// names the file and why.
TEST_F(GaebExportRevision, EveryWriteFailsInTurnAndTheFileBeforeStays) {
    goldenRevision();
    for (const bool extended : {false, true}) {
        extendedRun = extended;
        // One run without a fault comes first. It shows that the revision can be exported, so the
        // failures below are due to the faults. The next line then puts a known content in place
        // of its result.
        ASSERT_TRUE(exportRun("83").result);
        ASSERT_TRUE(fs::writeFileAtomic(in("GAEBOUT.DAT"), "the run before\r\n"));
        for (const auto& [error, onwards] : testsupport::kFaultModes) {
            const auto counts = testsupport::faultLoop(project.string(), error, onwards, [&] {
                // The loop calls this again for each failing write. Without clearing, a box from
                // the round before could pass for the message of this one.
                owner.boxes.clear();
                testsupport::RunAnswer a;
                a.ok = exportRun("83").result;
                for (const std::string& box : owner.boxes) a.box += box;
                return a;
            });
            testsupport::printFaultLoop(extended ? "GAEB 90 export, extended" : "GAEB 90 export", error, counts);
            EXPECT_EQ(counts.problems, "");
            EXPECT_GE(counts.failedCalls, 3);
            // The counts are added up and must be 0, so none of these outcomes may occur once: a
            // mixed or empty file, a run that claims success, or a box that does not name the
            // file.
            EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
            for (const auto& e : std::filesystem::directory_iterator(project))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
    }
}

TEST_F(GaebExportRevision, ValuesThatDoNotFitAreRefused) {
    // -5 × 2 gives a negative price and total, and the digit fields of records 22 and 23 have no
    // place for a sign.
    rows({{.oz = "01010010", .ep = -5}});
    measured({{"01010010", "", 2}});
    titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}});
    struct Case {
        std::string phase;
        std::string error;
    };
    // The message shows the number in its external form as the user knows it, not the eight
    // characters stored in the table.
    const std::string external = common::trimSpaces(mask.OZINTERN2EXTERN("01010010"));
    for (const Case& c : {Case{"82", "Wert passt nicht in Satzart 22, OZ " + external + "."},
                          Case{"86", "Wert passt nicht in Satzart 23, OZ " + external + "."}}) {
        owner.errors.clear();
        const Run run = exportRun(c.phase);
        EXPECT_FALSE(run.result) << c.phase;
        ASSERT_EQ(owner.errors.size(), 1u);
        EXPECT_EQ(owner.errors[0], c.error);
        EXPECT_FALSE(fs::fileExists(in("GAEBOUT.DAT")));
    }
    // 81 writes no price: the same row goes through.
    EXPECT_TRUE(exportRun("81").result);
}

TEST_F(GaebExportRevision, QuantityBeyondItsFieldIsRefused) {
    rows({{.oz = "01010010", .ep = 1}});
    // 101 quantity records of 999,999 (their field's largest whole value) pass 100,000,000.
    measured(std::vector<std::tuple<std::string, std::string, double>>(101, {"01010010", "", 999999}));
    titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}});
    EXPECT_FALSE(exportRun("81").result);
    ASSERT_EQ(owner.errors.size(), 1u);
    EXPECT_EQ(owner.errors[0],
              "Wert passt nicht in Satzart 21, OZ " + common::trimSpaces(mask.OZINTERN2EXTERN("01010010")) + ".");
}

TEST_F(GaebExportRevision, ClauseBlocksAtTheEdges) {
    // A clause row with an empty long text gives its T0 alone; T9 still closes.
    rows({{.oz = "V1000010"}, {.oz = "01010010", .ep = 1}});
    measured({{"01010010", "", 1}});
    titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}});
    const auto withClause = records(exportRun("81").bytes);
    ASSERT_GE(withClause.size(), 3u);
    EXPECT_EQ(GETKXGAEBSA(withClause[0]) + GETKXGAEBSA(withClause[1]) + GETKXGAEBSA(withClause[2]), "T0T900");
    // The opening block and the closing block are independent of each other: having "V1" rows does
    // not call for a block at the end.
    EXPECT_EQ(GETKXGAEBSA(withClause.back()), "99");  // no "V2" rows: no closing block
}

TEST_F(GaebExportRevision, WithoutClausesTheFileStartsWithRecord00) {
    rows({{.oz = "01010010", .ep = 1}});
    measured({{"01010010", "", 1}});
    titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}});
    const auto lines = records(exportRun("83").bytes);
    ASSERT_FALSE(lines.empty());
    // The kind "00" and the number "000001" read as one string: without clauses the numbering
    // starts at record 00.
    EXPECT_EQ(GETKXGAEBSA(lines[0]) + lines[0].substr(74), "00000001");
}

// The extended exchange file: marker, sub-positions behind records 71 and
// six value records after every exported position.
TEST_F(GaebExportRevision, ExtendedFileOrderAndValues) {
    rows({{.oz = "V1000010", .longText = "Vorbemerkung"},
          {.oz = "01010010",
           .ep = 10,
           .shortText = "Haupt",
           .matcode = "A123456789",
           .hours = 1,
           .minutes = 30,
           .kosten = 1234.5,
           .kosten3 = 0.01},
          {.oz = "01010010", .upos = "001", .ep = 2, .shortText = "Unter 1"},
          {.oz = "01010010", .upos = "002", .ep = 3, .shortText = "Unter 2", .minutes = 21},
          {.oz = "01010020", .ep = 4, .shortText = "Schlicht"},
          {.oz = "01010030", .posart1 = "H", .longText = "Hinweis"},
          {.oz = "01010030", .upos = "001", .ep = 5, .shortText = "Unter zum Hinweis"},
          {.oz = "01010040", .posart1 = "H", .longText = "Hinweis ohne Unterposition"}});
    titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}});
    extendedRun = true;
    // No quantities are measured in this test, so without allPositions the rows would be passed
    // over.
    const auto run = exportRun("81", [](GAEBOUTINPUT& in) { in.allPositions = true; });
    ASSERT_TRUE(run.result);
    const auto lines = records(run.bytes);
    // Record 71 stands before a position that has sub-positions and before each of those. 01010020
    // has none and goes without. The hint 01010030 gets one because of its sub-position, the hint
    // 01010040 does not, and neither hint is followed by value records.
    const std::string sixValues = "72 72 72 72 72 72";
    // Record 70 stands first, before the opening clause block.
    EXPECT_EQ(types(lines), "70 T0 T1 T9 00 01 02 03 04 06 08 11 12 11 12 71 21 25 " + sixValues + " 71 21 25 " +
                                sixValues + " 71 21 25 " + sixValues + " 21 25 " + sixValues + " 71 20 26 71 21 25 " +
                                sixValues + " 20 26 31 31 99");
    // One counter for every record.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(74), common::LEAD0(i + 1, 6));
    std::vector<std::string> subs;
    for (const std::string& l : ofType(lines, "71")) {
        std::string number;
        EXPECT_TRUE(GETKXKXXGAEBSA71(l, number));
        subs.push_back(number);
    }
    EXPECT_EQ(subs, (std::vector<std::string>{"000", "001", "002", "000", "001"}));
    const auto values = ofType(lines, "72");
    // Five positions written with 21, six values apiece. The kinds run from 1 to 6 in fixed order,
    // so values[i] belongs to position i / 6 and has the kind i % 6 + 1.
    ASSERT_EQ(values.size(), 30u);
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(GETKXKXXGAEBSA72KIND(values[i]), int(i % 6) + 1);
    double amount = 0;
    EXPECT_TRUE(GETKXKXXGAEBSA72KOSTEN(values[0], amount));
    EXPECT_DOUBLE_EQ(amount, 1234.5);
    // The fourth value is the 0.01 in KOSTEN3: ten digits counting cents, hence a single 1 at the
    // end.
    EXPECT_EQ(values[3].substr(6, 10), "0000000001");
    EXPECT_EQ(values[4].substr(6, 30), "A123456789" + std::string(20, ' '));
    // 1 hour and 30 minutes are 1.5 hours, with four decimals 15000. Further down, 21 minutes are
    // 0.35 hours and give 3500.
    EXPECT_EQ(values[5].substr(6, 10), "0000015000");
    // An empty position: ten zeros, 30 blanks, ten zeros.
    EXPECT_EQ(values[7].substr(6, 10), "0000000000");
    EXPECT_EQ(values[10].substr(6, 30), std::string(30, ' '));
    EXPECT_EQ(values[11].substr(6, 10), "0000000000");
    EXPECT_EQ(values[17].substr(6, 10), "0000003500");

    // The plain writer still leaves the sub-positions out and writes no extension records.
    extendedRun = false;
    const auto plain = records(exportRun("81", [](GAEBOUTINPUT& in) { in.allPositions = true; }).bytes);
    // 01010010 and 01010020 remain. The sub-position under the hint is left out as well, although
    // its own row is an ordinary position.
    EXPECT_EQ(ofType(plain, "21").size(), 2u);
    EXPECT_TRUE(ofType(plain, "70").empty() && ofType(plain, "71").empty() && ofType(plain, "72").empty());
}

TEST_F(GaebExportRevision, ExtendedFilePhase84AndOpenOnly) {
    rows({{.oz = "01010010", .ep = 10, .shortText = "Haupt"},
          {.oz = "01010010", .upos = "001", .status = "N", .ep = 2, .shortText = "Unter nicht offen"},
          {.oz = "01010010", .upos = "002", .status = "O", .ep = 3, .shortText = "Unter offen"},
          {.oz = "01010020", .ep = 4, .shortText = "Schlicht"}});
    titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}});
    extendedRun = true;
    // Phase 84 without components has no record 30, so the six values follow straight behind
    // record 23. Records 70 and 71 are written in this phase too.
    const std::string six = " 72 72 72 72 72 72";
    const auto l84 = records(exportRun("84", [](GAEBOUTINPUT& in) {
                                 in.allPositions = true;
                                 in.components = false;
                             }).bytes);
    EXPECT_EQ(types(l84),
              "70 00 01 02 03 04 06 08 71 23" + six + " 71 23" + six + " 71 23" + six + " 23" + six + " 32 32 99");
    const auto open = records(exportRun("81", [](GAEBOUTINPUT& in) {
                                  in.allPositions = true;
                                  in.openOnly = true;
                              }).bytes);
    // Only the open sub-position is written, behind its own number.
    EXPECT_EQ(types(open), "70 00 01 02 03 04 06 08 11 12 11 12 71 21 25" + six + " 31 31 99");
    std::string number;
    EXPECT_TRUE(GETKXKXXGAEBSA71(ofType(open, "71")[0], number));
    // The number is that of the row itself, not a running count: 000 and 001 are not open and are
    // passed over, and 002 keeps its number.
    EXPECT_EQ(number, "002");
}

TEST_F(GaebExportRevision, ExtendedFileCostsConvertedAndNegativeRefused) {
    // Costs are converted like prices: 19.56 DEM is 10.00 EUR and 39.12 DEM is 20.00 EUR. KOSTEN2
    // is the third value, values[2].
    rows({{.oz = "01010010", .ep = 10, .kosten = 19.56, .kosten2 = 39.12}});
    titleRows({{"01", "Rohbau"}, {"0101", "Mauerwerk"}});
    pa._XCCURBASE = "DEM";
    pa._XCCURCUR = "EUR";
    extendedRun = true;
    const auto lines = records(exportRun("81", [](GAEBOUTINPUT& in) { in.allPositions = true; }).bytes);
    const auto values = ofType(lines, "72");
    ASSERT_EQ(values.size(), 6u);
    double amount = 0;
    EXPECT_TRUE(GETKXKXXGAEBSA72KOSTEN(values[0], amount));
    EXPECT_DOUBLE_EQ(amount, 10);
    EXPECT_TRUE(GETKXKXXGAEBSA72KOSTEN(values[2], amount));
    EXPECT_DOUBLE_EQ(amount, 20);

    pa._XCCURBASE = "EUR";
    {
        // The inner block closes the exclusively opened table before the next export opens it. The
        // -1 then has no place in the ten bare digits of record 72, so the run is refused.
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTop());
        EXPECT_TRUE(t.putNumber("KOSTEN1", -1));
    }
    const auto refused = exportRun("81", [](GAEBOUTINPUT& in) { in.allPositions = true; });
    EXPECT_FALSE(refused.result);
    ASSERT_FALSE(owner.errors.empty());
    EXPECT_NE(owner.errors.back().find("Satzart 72"), std::string::npos) << owner.errors.back();
}

TEST_F(GaebExportRevision, SubPositionLookAheadKeepsTheRow) {
    rows({{.oz = "01010010"},
          {.oz = "01010010", .upos = "001"},
          {.oz = "01010020"},
          {.oz = "01010020", .upos = "001", .posart1 = "H"}});
    auto lv = openLv();
    GAEBOUTINPUT input;
    // The look-ahead needs no more than the positions and the two settings below; file name, phase
    // and titles stay unset.
    input.positions = lv.get();
    input.pa = &pa;
    input.mask = &mask;
    KXGAEBWRITER writer(input, owner);
    app::OXDBSERVER& db = *lv->ODB();
    struct Case {
        std::uint32_t row;
        bool answer;
    };
    // The next row of the same OZ as sub-position; another OZ; a hint; the last row.
    for (const Case& c : std::vector<Case>{{1, true}, {2, false}, {3, false}, {4, false}}) {
        // Rows count from 1. Row 1 is followed by its own sub-position, row 2 by another number,
        // row 3 by a sub-position that is a hint, and row 4 by nothing.
        ASSERT_TRUE(db.goTo(c.row));
        EXPECT_EQ(writer.KXXUPEXISTS(), c.answer) << c.row;
        // The look-ahead moves to the next row and has to come back, also from behind the last
        // one. Otherwise the export loop, which stands on this row, would skip a position or stop
        // early.
        EXPECT_EQ(db.recNo(), c.row);
        EXPECT_FALSE(db.eof());
    }
}
