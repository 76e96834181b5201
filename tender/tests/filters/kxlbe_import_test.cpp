// The ÖNORM B 2063 import into the current revision: headings, keywords,
// texts and prices of a DOS-coded LB-E file, the price-share scheme, the
// structure refusal, and a revision left as it was when the temporary table
// cannot be made.
#include "tender/filters/kxlbe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/kxfilters.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"

using namespace tamo;
namespace gt = tamo::gui::test;

namespace {

// One LB-E line of 105 columns in the DOS code page: code in 5-11 (3-11 with main groups), kind
// in 13, text in 20-62, quantity in 63-73, unit in 74-75.
std::string lbeImpLine(const std::string& code, const std::string& kind, const std::string& text = "",
                       const std::string& quantity = "", const std::string& unit = "", bool mainGroups = false) {
    // Starts from blanks so columns not set stay spaces, as in a fixed-width record. Columns count
    // from 1, hence the minus one in put, which overwrites in place and so keeps the line at 105
    // as long as the value ends within it.
    std::string line(105, ' ');
    auto put = [&line](std::size_t from, const std::string& value) { line.replace(from - 1, value.size(), value); };
    put(mainGroups ? 3 : 5, code);
    put(13, kind);
    // Converted before it is placed, because columns are bytes of the DOS code page: "Größe" takes
    // five bytes in CP850 but seven in UTF-8, which would overwrite two columns too many.
    put(20, cp::fromUtf8(text, cp::CodePage::CP850));
    // Right-aligned so that the last digit stands in column 73: "1250" starts at column 70. The
    // digits are hundredths, so the import reads this as 12.50.
    if (!quantity.empty()) put(74 - quantity.size(), quantity);
    put(74, unit);
    return line;
}

// A price record: shares 1-3 and the unit price, each in hundredths.
std::string lbeImpPrice(const std::string& code, long ep1, long ep2, long ep3, long ep, bool mainGroups = false) {
    std::string line = lbeImpLine(code, "S", "", "", "", mainGroups);
    // Each amount is right-aligned in a field of twelve columns. With from = 56 and 100000, the
    // six digits go to columns 62-67. Twelve digits fill the field completely; more would run into
    // the field to the left.
    auto money = [&line](std::size_t from, long hundredths) {
        const std::string v = std::to_string(hundredths);
        line.replace(from - 1 + 12 - v.size(), v.size(), v);
    };
    // The four fields lie side by side: columns 20-31, 32-43, 44-55 and 56-67. They reuse the text
    // and quantity columns, so the base line is made with both empty.
    money(20, ep1);
    money(32, ep2);
    money(44, ep3);
    money(56, ep);
    return line;
}

// Record kind 0 has no code. The character in column 79 selects the price-share scheme, which
// decides the share names and which shares are switched on; only the first character of the
// argument is used.
std::string lbeImpTenderer(const std::string& scheme) {
    std::string line = lbeImpLine("", "0", "Ausschreiber GmbH");
    line[78] = scheme[0];
    return line;
}

// Fixture with revision 3 registered and its position, title and quantity tables present. A test
// writes a file with lbeImpFile, queues the answers to the message boxes, calls run, and then
// reads the tables and settings back from disk.
class LbeImport : public tender_test::RevisionEnv {
protected:
    // The base class goes first because the project folder and the table paths come from it. A
    // fatal failure in here, also inside lbeImpSettings, keeps the test body from running.
    void SetUp() override {
        RevisionEnv::SetUp();
        tender::KXCHECKDBS(project.string());
        ASSERT_TRUE(tender::CHECK_KXREVS(in("KXREVS.DBF")));
        {
            // The block ends the life of this table object, opened exclusively, before the later
            // steps work on the project.
            dbf::Table list;
            ASSERT_TRUE(list.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
            ASSERT_TRUE(list.appendBlank());
            EXPECT_TRUE(list.putNumber("REVID", 3));
            EXPECT_TRUE(list.commit());
        }
        // An empty structure mask leaves the choice to the import: the answer to the main-group
        // question then decides between 1122PPI and 112233PPI.
        lbeImpSettings("");
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(tender::CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(tender::CHECKKXMA(maTable()));
        file = in("import.onr");
    }
    // Writes settings that differ from what an import leaves behind. Share 4 is on and named "Alt"
    // so that a test can see it being cleared, and both currencies are ATS so that a conversion to
    // EUR shows. Can be called again to replace the mask, as the derived fixture does.
    void lbeImpSettings(const std::string& maskText) {
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = maskText;
        p._XCCURBASE = "ATS";
        p._XCCURCUR = "ATS";
        p._XLEPAN4 = true;
        p._XCBEZEPAN4 = "Alt";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    // Loads the settings anew on each call, so the tests compare what was really saved and not an
    // object still in memory.
    tender::KXPROJEKTANGABEN lbeImpStored() const { return tender::KXPROJEKTANGABEN(in(tender::GETKXSET())); }
    // The lines, CR LF after each.
    void lbeImpFile(const std::vector<std::string>& lines) {
        // Binary mode keeps CR LF as two bytes on each platform, so a full line takes 107 bytes;
        // offsets further down rely on that. The stream is a temporary and closes at the end of
        // the statement, before the import opens the file.
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Returns the result of the import: 0 when the file was taken, -1 when it was refused or the
    // user said no. Lines reported by the import are added to errors, which is not emptied between
    // runs of one test.
    std::int16_t run(bool takeQuantities = false) {
        call.file = file;
        call.errorLine = [this](const std::string& text) { errors.push_back(text); };
        return tender::filters::IMPORTLBE(call, takeQuantities);
    }
    // "field|field|..." of every live record.
    static std::vector<std::string> lbeImpRecords(const std::string& table, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        dbf::Table t;
        // A marker instead of an empty list, so a table that cannot be opened does not pass for a
        // table without records.
        if (!t.open(table, dbf::Share::Shared)) return {"<cannot open>"};
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            // Deleted records stay in a DBF file until it is packed, so they are skipped here.
            if (!t.goTo(r) || t.deleted()) continue;
            std::string line;
            for (const auto& f : fields) {
                // The separator depends on the text so far, not on the field number: an empty
                // first field gets no bar after it. Name a field first that is filled, such as OZ;
                // later empty fields then show as "0102011||000".
                if (!line.empty()) line += "|";
                const auto& def = t.field(t.fieldPos(f));
                // Memo fields need their own getter. Numbers are printed with two decimals
                // whatever their field holds, which is why -1 appears as "-1.00" in the expected
                // records.
                line += def.type == 'M' ? t.getMemo(f) : def.type == 'N' ? num(t.getNumber(f)) : t.getString(f, true);
            }
            out.push_back(line);
        }
        return out;
    }
    static std::string num(double v) { return fmt::format("{:.2f}", v); }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : gt::shownBoxes()) out.push_back(b.text);
        return out;
    }

    // Shared by the helpers and tests of the fixture; run sets file and errorLine on it and leaves
    // its other members alone.
    tender::filters::FILTERCALL call;
    std::vector<std::string> errors;
    std::string file;
};

TEST_F(LbeImport, HeadingsTextsAndPricesOfADosFile) {
    // Record order matters here. The second O record for 0102011 comes after another code, so
    // "erste Zeile" gives way to "wieder", while the quantity 12.50 stays. For 0102021 the codes
    // are adjacent, so both text lines are kept around the second keyword.
    lbeImpFile({
        lbeImpTenderer("3"),
        lbeImpLine("01", "F", "Installationen"),
        lbeImpLine("0102", "H", "Schalter"),  // no title "01" above it is made
        lbeImpLine("0102011", "N", "Schalter &AB2 Größe &XY1", "1250", "St"),
        lbeImpLine("0102011", "L", "Grundtext"),
        lbeImpLine("0102011", "O", "erste Zeile"),
        lbeImpLine("0102021", "N", "Dose", "300", "m"),
        lbeImpLine("0102021", "O", "Text A"),
        lbeImpLine("0102021", "N", "Dose neu", "500", "m2"),  // second keyword wins
        lbeImpLine("0102021", "O", "Text B"),
        lbeImpLine("0102011", "O", "wieder"),  // the code recurs: its long text starts again
        lbeImpPrice("0102021", 10000, 20000, 0, 100000),
        lbeImpPrice("0102099", 1, 2, 3, 4),  // no such position: dropped
        lbeImpLine("0102031", "G", "Vorbemerkung"),
    });
    // Earlier boxes and answers must go before new ones are queued, since answers are used up in
    // the order of the questions.
    gt::reset();
    gt::queueAnswer(gui::IDNO);   // no main groups
    gt::queueAnswer(gui::IDYES);  // overwrite
    gt::queueAnswer(gui::IDYES);  // to EUR
    ASSERT_EQ(run(true), 0);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Datei mit Obergruppen ?", "Bestehendes LV wird überschrieben.\r\nFortfahren ?",
                                        "Währungs-Umwandlung in EUR vornehmen ?"}));
    // The line callback also carries progress text, so a successful import still leaves one entry.
    EXPECT_EQ(errors, (std::vector<std::string>{"Lese ÖNORM-Daten ... "}));

    EXPECT_EQ(lbeImpRecords(titleTable(), {"OZ", "TITELZ1", "TITELZ2"}),
              (std::vector<std::string>{"01|Installationen|", "0102|Schalter|"}));
    // Prices are converted at the fixed rate of 13.7603 ATS to the euro: 100000 hundredths are
    // 1000.00 ATS, giving 72.67, and the shares of 100.00 and 200.00 give 7.27 and 14.53.
    // Placeholders such as &AB2 and &XY1 become dots and underscores. The G record makes no
    // position.
    EXPECT_EQ(
        lbeImpRecords(posTable(),
                      {"OZ", "LB_UB", "UPOS", "KURZTEXT", "MENGE", "EINHEIT", "LANGTEXT", "EP", "EP1", "EP2", "EP3"}),
        (std::vector<std::string>{"0102011||000|Schalter ...... Größe ______|12.50|St|wieder\r\n|0.00|0.00|0.00|0.00",
                                  "0102021||000|Dose neu|5.00|m2|Text A\r\nText B\r\n|72.67|7.27|14.53|0.00"}));
    // The display string has to be built from the final keyword and the complete long text, not
    // from the first keyword "Dose". Index 1 is the second live record, 0102021.
    EXPECT_EQ(lbeImpRecords(posTable(), {"DSPSTRING"})[1],
              tender::BUILDDSPSTRING("Dose neu", "Text A\r\nText B\r\n", 80));
    // There are quantity records because run was called with true; each repeats the quantity of
    // its position.
    EXPECT_EQ(lbeImpRecords(maTable(), {"OZ", "UPOS", "NROB1", "NROB3", "OB1", "OBOZ1", "MENGE", "INPUTMODE"}),
              (std::vector<std::string>{"0102011|000|-1.00|-1.00|<Allgemein>|0|12.50|2.00",
                                        "0102021|000|-1.00|-1.00|<Allgemein>|0|5.00|2.00"}));

    const auto p = lbeImpStored();
    // The mask was empty before; answering No to main groups settled it.
    EXPECT_EQ(p._XCOZMASKE, "1122PPI");
    EXPECT_EQ(p._XCCURBASE, "EUR");
    EXPECT_EQ(p._XCCURCUR, "EUR");
    // Scheme "3" switches on three shares. Share 4 was on before the import and has to lose both
    // its flag and its name.
    EXPECT_TRUE(p._XLEPAN1 && p._XLEPAN2 && p._XLEPAN3);
    EXPECT_FALSE(p._XLEPAN4);
    EXPECT_EQ(p._XCBEZEPAN1, "Lohn");
    EXPECT_EQ(p._XCBEZEPAN2, "Stoff");
    EXPECT_EQ(p._XCBEZEPAN3, "Gerät");
    EXPECT_EQ(p._XCBEZEPAN4, "");
    // The temporary table stays behind with one record per line.
    EXPECT_EQ(lbeImpRecords(in("LBEIMP.TMP"), {"FELD"}).size(), 14u);
}

TEST_F(LbeImport, MainGroupsReadCodesFromColumnThreeAndKeepPricesWithoutConversion) {
    // With main groups the code has nine characters and starts at column 3, so it still ends at
    // column 11, before the kind in column 13. Without the flag it would run into that column.
    lbeImpFile({lbeImpTenderer("2"), lbeImpLine("01", "E", "Haus", "", "", true),
                lbeImpLine("010203011", "N", "Leuchte", "100", "St", true),
                lbeImpPrice("010203011", 0, 0, 0, 100000, true)});
    gt::reset();
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDNO);  // no currency conversion
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(lbeImpRecords(titleTable(), {"OZ"}), (std::vector<std::string>{"01"}));
    // The same 100000 hundredths as in the EUR case stay 1000.00, because the conversion was
    // declined.
    EXPECT_EQ(lbeImpRecords(posTable(), {"OZ", "EP"}), (std::vector<std::string>{"010203011|1000.00"}));
    // run without an argument leaves quantities out, so the quantity table stays empty although
    // the position has one.
    EXPECT_TRUE(lbeImpRecords(maTable(), {"OZ"}).empty());
    const auto p = lbeImpStored();
    EXPECT_EQ(p._XCOZMASKE, "112233PPI");
    EXPECT_EQ(p._XCCURBASE, "ATS");
    EXPECT_EQ(p._XCBEZEPAN1, "Lohn");
    // Scheme "2" names only two shares, so the third must be off.
    EXPECT_EQ(p._XCBEZEPAN2, "Sonstiges");
    EXPECT_FALSE(p._XLEPAN3);
}

TEST_F(LbeImport, PriceShareSchemes) {
    struct Case {
        const char* scheme;
        std::vector<std::string> names;
    } cases[] = {{"A", {"Preisanteil 1", "Preisanteil 2", ""}},
                 {"B", {"Preisanteil 1", "Preisanteil 2", "Preisanteil 3"}},
                 {"X", {"", "", ""}}};
    // The cases run on the same revision, so each import also has to replace the names of the one
    // before. "X" comes after "B" for that reason: three filled names must become empty.
    for (const Case& c : cases) {
        lbeImpFile({lbeImpTenderer(c.scheme), lbeImpLine("0101001", "N", "Pos", "100", "St")});
        gt::reset();
        for (int a : {gui::IDNO, gui::IDYES, gui::IDNO}) gt::queueAnswer(a);
        ASSERT_EQ(run(), 0) << c.scheme;
        const auto p = lbeImpStored();
        EXPECT_EQ((std::vector<std::string>{p._XCBEZEPAN1, p._XCBEZEPAN2, p._XCBEZEPAN3}), c.names) << c.scheme;
        // A share is switched on exactly when the scheme gives it a name.
        EXPECT_EQ(p._XLEPAN1, !c.names[0].empty()) << c.scheme;
        EXPECT_EQ(p._XLEPAN3, !c.names[2].empty()) << c.scheme;
    }
}

TEST_F(LbeImport, NoTendererRecordWarnsAndClearsTheShares) {
    lbeImpFile({lbeImpLine("0101001", "N", "Pos", "100", "St")});
    gt::reset();
    // The fourth answer is for the warning, which comes after the currency question. It only
    // informs: the import still returns 0 and the position is stored.
    for (int a : {gui::IDNO, gui::IDYES, gui::IDNO, gui::IDOK}) gt::queueAnswer(a);
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(gt::shownBoxes().size(), 4u);
    EXPECT_EQ(gt::shownBoxes()[3].text, "Satzart 0 'Ausschreiber' nicht gefunden.");
    EXPECT_TRUE(gt::shownBoxes()[3].caption.ends_with("Warnung"));
    const auto p = lbeImpStored();
    EXPECT_FALSE(p._XLEPAN1 || p._XLEPAN2 || p._XLEPAN3 || p._XLEPAN4);
    EXPECT_EQ(p._XCBEZEPAN4, "");
    EXPECT_EQ(lbeImpRecords(posTable(), {"OZ"}), (std::vector<std::string>{"0101001"}));
}

// Fixture for imports that are refused or interrupted. It starts from a revision with content and
// keeps the bytes of its tables in before, so a test can prove that nothing was touched.
class LbeImportUnchanged : public LbeImport {
protected:
    void SetUp() override {
        LbeImport::SetUp();
        // The mask matches the existing code 0101001 and the answer No to main groups, so the
        // import gets past the structure check.
        lbeImpSettings("1122PPI");
        titles({"01"});
        positions({{.oz = "0101001", .menge = 2}});
        quantities({{"0101001", 2}});
        {
            // The quantity table as the program keeps it, with its item fields.
            tender::MASSEN current(maTable(), project.string(), 3);
            ASSERT_EQ(current._XSIRC, 0);
        }
        // Uses a code and title the revision does not have, so old and new content cannot be
        // mistaken for each other.
        lbeImpFile({lbeImpTenderer("3"), lbeImpLine("0202002", "N", "Neu", "100", "St")});
        before = snapshot();
    }
    std::vector<std::string> snapshot() const {
        std::vector<std::string> out;
        for (const std::string& t :
             {posTable(), in("3__KXLVPOS.DBT"), titleTable(), maTable(), in(tender::GETKXSET())}) {
            const auto bytes = fs::readFile(t);
            out.push_back(bytes ? *bytes : "<none>");
        }
        return out;
    }
    std::vector<std::string> before;
};

TEST_F(LbeImportUnchanged, LockedDeeperMaskAnsweredNoShowsTheStructure) {
    lbeImpSettings("112233PPI");
    // The settings file is part of the snapshot and has just been rewritten, so the one from SetUp
    // no longer fits.
    before = snapshot();
    gt::reset();
    gt::queueAnswer(gui::IDNO);
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(run(true), -1);
    // Only two boxes: the refusal comes before the overwrite question.
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(
        gt::shownBoxes()[1].text,
        "Einlesen von LBE-Dateien z.Z. nur in Struktur 1122PPI möglich.\r\nMomentane Projekteinstellung: 112233PPI");
    EXPECT_TRUE(gt::shownBoxes()[1].caption.ends_with("Info"));
    EXPECT_TRUE(snapshot() == before) << "a table changed";
}

TEST_F(LbeImportUnchanged, NoToOverwriteChangesNothing) {
    gt::reset();
    gt::queueAnswer(gui::IDNO);
    gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(run(true), -1);
    EXPECT_TRUE(snapshot() == before) << "a table changed";
}

TEST_F(LbeImportUnchanged, TemporaryTableThatCannotBeMadeLeavesEveryTable) {
    // A folder with content stands where the temporary table goes.
    std::filesystem::create_directories(in("LBEIMP.TMP"));
    // The file inside keeps the folder from being removed as an empty one would be.
    std::ofstream(in("LBEIMP.TMP") + "/keep") << "x";
    gt::reset();
    for (int a : {gui::IDNO, gui::IDYES, gui::IDOK}) gt::queueAnswer(a);
    EXPECT_EQ(run(true), -1);
    EXPECT_TRUE(snapshot() == before) << "a table changed";
    // The two questions and the error. The import fails before it asks about the currency.
    EXPECT_EQ(gt::shownBoxes().size(), 3u);
}

TEST_F(LbeImportUnchanged, MissingFileSaysSoAndChangesNothing) {
    file = in("missing.onr");
    // Covers the whole project folder, so a newly created file shows up as well as a changed one.
    const auto folder = testsupport::folderSnapshot(project);
    gt::reset();
    for (int a : {gui::IDNO, gui::IDYES, gui::IDOK}) gt::queueAnswer(a);
    EXPECT_EQ(run(true), -1);
    ASSERT_EQ(gt::shownBoxes().size(), 3u);
    EXPECT_EQ(gt::shownBoxes()[2].text, "Kann Austauschdatei " + file + " nicht öffnen.");
    EXPECT_TRUE(snapshot() == before) << "a table changed";
    // No temporary table stays behind.
    EXPECT_EQ(testsupport::folderChanges(folder, testsupport::folderSnapshot(project)), "");
}

TEST_F(LbeImportUnchanged, ValueTooLargeForItsFieldIsRefusedBeforeAnyTableChanges) {
    // The price case has 123456789012 hundredths, which is 1234567890.12. Both files lack a
    // tenderer record, so the warning appears too and five answers are queued: three questions,
    // the warning and the refusal.
    struct Case {
        std::vector<std::string> lines;
        const char* field;
    } cases[] = {
        // A heading fills 43 columns, a title line holds 40.
        {{lbeImpLine("02", "F", std::string(43, 'T')), lbeImpLine("0201001", "N", "Pos", "100", "St")}, "TITELZ1"},
        // A unit price of ten whole digits.
        {{lbeImpLine("0201001", "N", "Pos", "100", "St"), lbeImpPrice("0201001", 0, 0, 0, 123456789012)}, "EP"},
    };
    for (const Case& c : cases) {
        lbeImpFile(c.lines);
        const auto folder = testsupport::folderSnapshot(project);
        gt::reset();
        for (int a : {gui::IDNO, gui::IDYES, gui::IDNO, gui::IDOK, gui::IDOK}) gt::queueAnswer(a);
        EXPECT_EQ(run(true), -1) << c.field;
        ASSERT_FALSE(gt::shownBoxes().empty());
        const std::string& text = gt::shownBoxes().back().text;
        // rfind with position 0 looks only at the start of the text, so this checks a prefix. The
        // field name in it proves that the intended value was refused.
        EXPECT_EQ(text.rfind(std::string("Wert zu groß für das Feld ") + c.field + ": ", 0), 0u) << text;
        EXPECT_TRUE(snapshot() == before) << c.field;
        EXPECT_EQ(testsupport::folderChanges(folder, testsupport::folderSnapshot(project)), "") << c.field;
    }
}

// A hostile file is refused whole with the file, the line and the reason;
// the project folder stays byte for byte as it was (also the temporary
// table of the last import).
TEST_F(LbeImportUnchanged, HostileFilesAreRefusedWholeAndTheFolderStaysAsItWas) {
    std::string whole;
    for (const std::string& l :
         {lbeImpTenderer("3"), lbeImpLine("02", "F", "Neu"), lbeImpLine("0201001", "N", "Eins", "100", "St"),
          lbeImpLine("0201002", "N", "Zwei", "200", "St"), lbeImpPrice("0201002", 0, 0, 0, 500)})
        whole += l + "\r\n";
    ASSERT_NE((whole.size() / 2) % 107, 0u) << "half must fall inside a line";
    struct Case {
        std::string name, bytes, reason;
        bool wholeRefusal = true;  // the box of the whole-file check
    };
    std::vector<Case> cases;
    // Paired by position with the variants that hostileVariants returns, so the order and number
    // of both must stay in step.
    const std::string reasons[] = {"Die Datei ist leer.",
                                   "Die Datei ist leer.",
                                   "Zeile 3:\r\nDie Datei ist unvollständig",
                                   "Zeile 4:\r\nDie Datei ist unvollständig",
                                   "Steuerzeichen",
                                   "NUL-Zeichen",
                                   "Zeile 4:\r\nDie Datei enthält NUL-Zeichen"};
    std::size_t n = 0;
    // Offset 3 * 107 + 40 = 361 lies inside the fourth line, matching the reasons that name "Zeile
    // 4".
    for (const auto& v : testsupport::hostileVariants(whole, 3 * 107 + 40))
        cases.push_back({v.name, v.bytes, reasons[n++]});
    std::string printable = testsupport::randomBytes(8000, false);
    for (std::size_t i = 0; i < printable.size(); ++i) {
        // Maps each byte to one of the 95 printable ASCII characters, 32 to 126, so that the
        // control character check does not refuse the file first.
        printable[i] = static_cast<char>(' ' + static_cast<unsigned char>(printable[i]) % 95);
        // Puts CR LF at offsets 98 and 99 of every hundred, which gives lines of 98 characters,
        // below the limit of 105. The extra step skips the LF just written; otherwise the next
        // pass would turn it into '*'.
        if (i % 100 == 98) printable.replace(i, 2, "\r\n"), ++i;
    }
    const auto linesOf = [](const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += l + "\r\n";
        return out;
    };
    std::string badPrice = lbeImpPrice("0201001", 0, 0, 0, 500);
    // Hits columns 61-63, inside the unit price field of columns 56-67, while the digits 500
    // remain in 65-67. A reader that took only the trailing digits would accept it.
    badPrice.replace(60, 3, "x9y");
    cases.insert(
        cases.end(),
        {
            {"printable garbage", printable, "Zeile 1:\r\nDer Satz hat keine gültige Satzart in Spalte 13:"},
            {"only a tenderer", linesOf({lbeImpTenderer("3")}), "keine Überschrift und keine Position"},
            {"record without kind", linesOf({lbeImpLine("0201001", "N", "Eins", "100", "St"), "  0201"}),
             "Zeile 2:\r\nDer Satz hat keine gültige Satzart"},
            {"garbage quantity", linesOf({lbeImpLine("0201001", "N", "Eins", "1e308", "St")}),
             "Ungültige Menge: 1e308"},
            {"garbage price", linesOf({lbeImpLine("0201001", "N", "Eins", "100", "St"), badPrice}),
             "Zeile 2:\r\nUngültige Zahl im Preissatz:"},
            {"overlong heading",
             linesOf({lbeImpLine("02", "F", std::string(43, 'T')), lbeImpLine("0201001", "N", "P", "1", "St")}),
             "Wert zu groß für das Feld TITELZ1", false},
            {"huge price",
             linesOf({lbeImpLine("0201001", "N", "P", "1", "St"), lbeImpPrice("0201001", 0, 0, 0, 999999999999)}),
             "Wert zu groß für das Feld EP", false},
            {"overlong line", linesOf({lbeImpLine("0201001", "N", "Eins", "100", "St") + std::string(5000, 'x')}),
             "Zeile 1:\r\nDer Satz ist länger als 105 Zeichen:"},
        });
    // The temporary table of an earlier import stays as it was.
    std::ofstream(in("LBEIMP.TMP"), std::ios::binary) << "earlier";
    // All cases share one folder, so each has to leave it untouched for the next; the trace names
    // the case that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        // Taken after the input file is written, so that the file itself does not count as a
        // change.
        const auto folder = testsupport::folderSnapshot(project);
        gt::reset();
        // Main groups No, overwrite Yes; past the check: currency No, the tenderer warning.
        for (int a : {gui::IDNO, gui::IDYES}) gt::queueAnswer(a);
        // Values too wide for their field pass the whole-file check and are found only after the
        // currency question and the tenderer warning, so these two cases need two more answers.
        if (!c.wholeRefusal) gt::queueAnswer(gui::IDNO), gt::queueAnswer(gui::IDOK);
        gt::queueAnswer(gui::IDOK);
        EXPECT_EQ(run(true), -1);
        ASSERT_FALSE(gt::shownBoxes().empty());
        const std::string& text = gt::shownBoxes().back().text;
        if (c.wholeRefusal) {
            // Two questions and the refusal; the currency question must not have been reached.
            EXPECT_EQ(gt::shownBoxes().size(), 3u);
            EXPECT_EQ(text.rfind("Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + file, 0), 0u) << text;
        }
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(testsupport::folderChanges(folder, testsupport::folderSnapshot(project)), "");
    }
    // No to the overwrite question leaves the folder byte for byte as it was.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    {
        const auto folder = testsupport::folderSnapshot(project);
        gt::reset();
        for (int a : {gui::IDNO, gui::IDNO}) gt::queueAnswer(a);
        EXPECT_EQ(run(true), -1);
        EXPECT_EQ(testsupport::folderChanges(folder, testsupport::folderSnapshot(project)), "");
    }
    // The file twice over is taken whole: each position once, as the
    // reader joins the records of one code.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole + whole;
    gt::reset();
    for (int a : {gui::IDNO, gui::IDYES, gui::IDNO}) gt::queueAnswer(a);
    EXPECT_EQ(run(true), 0);
    // The second copy neither doubles the positions nor adds up their values: 100 and 200 stay
    // 1.00 and 2.00, and the price of 500 hundredths stays 5.00.
    EXPECT_EQ(lbeImpRecords(posTable(), {"OZ", "MENGE", "EP"}),
              (std::vector<std::string>{"0201001|1.00|0.00", "0201002|2.00|5.00"}));
    // Four megabytes of positions are taken whole.
    {
        std::string big = lbeImpTenderer("3") + "\r\n" + lbeImpLine("02", "F", "Neu") + "\r\n";
        int n = 0;
        // Two head lines and 39198 positions of 107 bytes pass the four megabytes. The counter
        // stays within five digits, so each code keeps its seven characters and is unique.
        while (big.size() < (4u << 20)) {
            char code[16];
            std::snprintf(code, sizeof code, "02%05d", ++n);
            big += lbeImpLine(code, "N", "Pos", "100", "St") + "\r\n";
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << big;
        gt::reset();
        for (int a : {gui::IDNO, gui::IDYES, gui::IDNO}) gt::queueAnswer(a);
        EXPECT_EQ(run(false), 0);
        EXPECT_EQ(lbeImpRecords(posTable(), {"OZ"}).size(), static_cast<std::size_t>(n));
    }
    // The whole file is taken.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << whole;
    // Runs over the large import, so the two positions expected below also show that the thousands
    // before them were replaced.
    gt::reset();
    for (int a : {gui::IDNO, gui::IDYES, gui::IDNO}) gt::queueAnswer(a);
    EXPECT_EQ(run(true), 0);
    EXPECT_EQ(lbeImpRecords(posTable(), {"OZ", "MENGE", "EP"}),
              (std::vector<std::string>{"0201001|1.00|0.00", "0201002|2.00|5.00"}));
}

// Killed at any moment, the import leaves the revision, the settings and
// the temporary table wholly as they were or wholly imported.
TEST_F(LbeImportUnchanged, KilledAtAnyMomentTheRevisionIsWhollyOldOrWhollyNew) {
    testsupport::TempFolder work;
    // The killed runs work on copies of the project folder, so only the name of the import file is
    // kept and joined to each copy.
    const std::string name = std::filesystem::path(file).filename().string();
    const auto counts = testsupport::killLoop(
        work.path(), [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
        [this, name](const std::filesystem::path& dir) {
            for (int a : {gui::IDNO, gui::IDYES, gui::IDNO}) gt::queueAnswer(a);
            call.file = (dir / name).string();
            return tender::filters::IMPORTLBE(call, true) == 0;
        },
        30, 223, {"LBEIMP.TMP"});
    // Each of the 30 rounds must end in one of the two allowed states; a mixed result would be
    // missing from the sum.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Each write of the import fails in turn, as a disk that fills there and as
// one I/O error: the revision and the settings stay wholly as they were or
// are wholly imported, and the box names the file and why.
TEST_F(LbeImportUnchanged, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            project.string(), error, onwards,
            [&] {
                // A question not reached leaves its answer: used up here.
                while (gt::pendingAnswers() > 0) (void)gui::messageBox(nullptr, "", "", 0);
                // Counted after the leftover answers are used up, so the boxes shown for that do
                // not pass for messages of this run.
                const std::size_t shown = gt::shownBoxes().size();
                for (int a : {gui::IDNO, gui::IDYES, gui::IDNO}) gt::queueAnswer(a);
                testsupport::RunAnswer a;
                a.ok = run(true) == 0;
                a.box = testsupport::boxesSince(shown);
                return a;
            },
            // The work table of the reading is no part of the project.
            [](std::map<std::string, std::string>& state) { state.erase("LBEIMP.TMP"); });
        testsupport::printFaultLoop("LBE import", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against an empty proof: if hardly any write had been made to fail, the checks on
        // the outcome would say nothing.
        EXPECT_GT(counts.failedCalls, 5);
        // No round may end with a mixed or empty state, report success despite the fault, or show
        // a box that does not name the file. One sum covers all four.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

TEST_F(LbeImportUnchanged, LauncherRunsFilterFourteenWithTheQuantitiesChoice) {
    // Needed before the launch, which finds the import by the number 14.
    tender::filters::installLbeFilters();
    gt::reset();
    // One more answer than a direct run with a tenderer record needs.
    for (int a : {gui::IDNO, gui::IDYES, gui::IDNO, gui::IDOK}) gt::queueAnswer(a);
    tender::filters::FILTERCALL c;
    c.id = 14;
    c.mode = 1;
    c.file = file;
    // Through the launcher the choice travels in the call record instead of as an argument; the
    // quantity record checked at the end shows that it arrived.
    c.quantities = true;
    EXPECT_EQ(tender::filters::KXFILTERS::LAUNCHFILTER(c), 0);
    // The old position 0101001 is gone: the import replaces the content of the revision and does
    // not add to it.
    EXPECT_EQ(lbeImpRecords(posTable(), {"OZ", "KURZTEXT"}), (std::vector<std::string>{"0202002|Neu"}));
    EXPECT_EQ(lbeImpRecords(maTable(), {"OZ", "MENGE"}), (std::vector<std::string>{"0202002|1.00"}));
}

}  // namespace
