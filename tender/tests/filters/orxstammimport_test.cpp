// The master-data filters of the customer ORX: the structure file into the
// material groups and the article table into the material catalogue, both
// in the profile folder.
#include "tender/filters/orxstammimport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fault.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/positions_testenv.h"
#include "tender/tests/zveh_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using tamo::tender::filters::IMPORTORXGTESTAMMDATA;
using tamo::tender::filters::IMPORTORXGTESTAMMSTRUCT;
namespace smgt = tamo::gui::test;

namespace {

// Runs both imports on real DBF files and judges them by return value, message boxes, log and the
// rows left in the profile folder. A test lays down the destination tables first, writes its input
// with the helpers, runs the import and reads the result back through groupRows() or materials().
// The two imports are chained by the group table: the structure import writes codes such as
// 0101I_AB into VON_CODE, and the article import takes its prefix from there. The structure import
// answers 0 when done and 1 when refused, the article import 2 when done. Boxes and queued answers
// live in the shared test driver, so an answer has to be queued before the run that shows the box.
class OrxMasterData : public tender_test::RevisionEnv {
protected:
    std::string prof(const std::string& name) const { return (std::filesystem::path(setup->CPROF()) / name).string(); }
    std::string structureFile(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        testsupport::writeAll(in("STRUKTUR.CSV"), bytes);
        return in("STRUKTUR.CSV");
    }
    // "BLOCK_SERI|ZU_SERIE|VON_CODE|BEZEICHNG" in record order.
    std::vector<std::string> groupRows() {
        std::vector<std::string> out;
        dbf::Table t;
        // A table that cannot be opened gives an empty list, which then differs from the expected
        // rows.
        if (!t.open(prof("OXMATGR.DBF"), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            if (!t.deleted())
                out.push_back(t.getString("BLOCK_SERI", true) + "|" + t.getString("ZU_SERIE", true) + "|" +
                              t.getString("VON_CODE", true) + "|" + t.getString("BEZEICHNG", true));
        return out;
    }
    // A group table whose codes take longer code parts than the shipped one.
    void groups(const std::vector<std::string>& vonCodes) {
        // Creating the table drops the groups of an earlier call, which
        // ArticlesGetTheCodesOfTheirGroups relies on when it calls this twice.
        dbf::Table t;
        ASSERT_TRUE(t.create(prof("OXMATGR.DBF"), {{"BLOCK_SERI", 'C', 4, 0},
                                                   {"BEZEICHNG", 'C', 40, 0},
                                                   {"ZU_SERIE", 'C', 4, 0},
                                                   {"VON_CODE", 'C', 20, 0},
                                                   {"BIS_CODE", 'C', 8, 0}}));
        for (const std::string& c : vonCodes) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("VON_CODE", c));
        }
    }
    std::string articles(const std::vector<std::vector<std::string>>& rows) {
        dbf::Table t;
        std::string path = in("ARTIKEL.DBF");
        // The three text lines are separate fields here; the import folds them into two short
        // texts and one long text.
        EXPECT_TRUE(t.create(path, {{"MATCODE", 'C', 20, 0},
                                    {"KURZTEXT_1", 'C', 35, 0},
                                    {"KURZTEXT_2", 'C', 35, 0},
                                    {"KURZTEXT_3", 'C', 35, 0}}));
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("MATCODE", r.at(0)));
            EXPECT_TRUE(t.putString("KURZTEXT_1", r.at(1)));
            EXPECT_TRUE(t.putString("KURZTEXT_2", r.at(2)));
            EXPECT_TRUE(t.putString("KURZTEXT_3", r.at(3)));
        }
        return path;
    }
    // "MATCODE|KURZTEXT1|KURZTEXT2|LANGTEXT" in record order.
    std::vector<std::string> materials() {
        std::vector<std::string> out;
        dbf::Table t;
        // Read the same way as groupRows(): live rows in record order, and an empty list if the
        // table does not open.
        if (!t.open(prof("OXMAT.DBF"), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            if (!t.deleted())
                out.push_back(t.getString("MATCODE", true) + "|" + t.getString("KURZTEXT1", true) + "|" +
                              t.getString("KURZTEXT2", true) + "|" + t.getMemo("LANGTEXT"));
        return out;
    }
};

using SmV = std::vector<std::string>;

TEST_F(OrxMasterData, StructureBlocksFollowTheGroupLetters) {
    // The user's own group 09 must come through the import untouched and stay the first row.
    zveh_test::writeGroupTable(prof("OXMATGR.DBF"), {{"allg", "Eigene Gruppe", "09", "", ""}});
    const std::string file = structureFile(
        {"Gruppe;x;Code;Name;Text", "I;;AB;12;", "# Kommentar", "", ";;CD;;Dose", "K;;EF;;Kabel", "I;;GH;;Schalter"});
    std::vector<std::string> shown;
    EXPECT_EQ(IMPORTORXGTESTAMMSTRUCT(0, file, [&](const std::string& t) { shown.push_back(t); }), 0);
    const SmV expected{"allg|09||Eigene Gruppe", "allg|01||ORX-Stammdaten Gruppe I, Teil 1", "01||0101I_AB|AB-12",
                       "01||0102I_CD|Dose",      "allg|03||ORX-Stammdaten Gruppe I, Teil 1", "03||0301I_GH|Schalter"};
    EXPECT_EQ(groupRows(), expected);
    EXPECT_EQ(shown, SmV{"Lese Stammdatenstruktur ..."});
    EXPECT_TRUE(fs::fileExists(prof("OXMATGR.NTX")));
    // A second run writes over the same rows and deletes nothing.
    EXPECT_EQ(IMPORTORXGTESTAMMSTRUCT(0, file, {}), 0);
    EXPECT_EQ(groupRows(), expected);
    EXPECT_TRUE(smgt::shownBoxes().empty());
}

TEST_F(OrxMasterData, AHundredEntriesFillABlock) {
    zveh_test::writeGroupTable(prof("OXMATGR.DBF"), {});
    std::vector<std::string> lines{"Kopf"};
    for (int i = 0; i < 150; ++i) lines.push_back("I;;X;;Eintrag");
    EXPECT_EQ(IMPORTORXGTESTAMMSTRUCT(0, structureFile(lines), {}), 0);
    const SmV rows = groupRows();
    // 150 entries and one title row for each of the two blocks.
    ASSERT_EQ(rows.size(), 152u);
    EXPECT_EQ(rows[0], "allg|01||ORX-Stammdaten Gruppe I, Teil 1");
    EXPECT_EQ(rows[1], "01||0101I_X|Eintrag");
    // The running number grows to three digits at the hundredth entry: 01 + 100 + I_X, just eight
    // characters. The entry after it opens block 02 and counts from 01 again.
    EXPECT_EQ(rows[100], "01||01100I_X|Eintrag");
    EXPECT_EQ(rows[101], "allg|02||ORX-Stammdaten Gruppe I, Teil 2");
    EXPECT_EQ(rows[102], "02||0201I_X|Eintrag");
    EXPECT_EQ(rows[151], "02||0250I_X|Eintrag");
}

// A code longer than the table's field is left out, never cut, and said.
TEST_F(OrxMasterData, ACodeTooLongForItsFieldIsLeftOut) {
    zveh_test::writeGroupTable(prof("OXMATGR.DBF"), {});
    smgt::queueAnswer(gui::IDOK);
    // 0101I_ABC has nine characters and does not fit, 0102I_AB has eight and does. The entry left
    // out still uses up its number, so AB gets 02 and not 01. Leaving one out is no failure, the
    // answer stays 0.
    EXPECT_EQ(IMPORTORXGTESTAMMSTRUCT(0, structureFile({"Kopf", "I;;ABC;;Lang", "I;;AB;;Kurz"}), {}), 0);
    EXPECT_EQ(groupRows(), (SmV{"allg|01||ORX-Stammdaten Gruppe I, Teil 1", "01||0102I_AB|Kurz"}));
    ASSERT_EQ(smgt::shownBoxes().size(), 1u);
    EXPECT_NE(smgt::shownBoxes()[0].text.find('1'), std::string::npos);

    // Forgets the box of the first run, so that the count below starts from zero.
    smgt::reset();
    smgt::queueAnswer(gui::IDOK);
    EXPECT_EQ(IMPORTORXGTESTAMMSTRUCT(0, in("NONE.CSV"), {}), 1);
    ASSERT_EQ(smgt::shownBoxes().size(), 1u);
    EXPECT_EQ(smgt::shownBoxes()[0].text, "Kann Austauschdatei " + in("NONE.CSV") + " nicht öffnen.");
}

// A structure file the group table takes nothing of says so, answers a
// failure and leaves the table as it was.
TEST_F(OrxMasterData, AStructureFileThatTakesNothingSaysSo) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"header only", {"Gruppe;x;Code;Name;Text"}, "Die Datei enthält keinen Eintrag der Gruppe I."},
        {"other groups", {"Kopf", "K;;EF;;Kabel", ";;GH;;Dose"}, "Die Datei enthält keinen Eintrag der Gruppe I."},
        {"comments and empty lines",
         {"Kopf", "# I;;AB;;Dose", "", ";;;;"},
         "Die Datei enthält keinen Eintrag der Gruppe I."},
        {"every code too long",
         {"Kopf", "I;;ABC;;Lang", "I;;ABCD;;Länger"},
         "Kein Eintrag der Gruppe I hat einen Code, der in das Feld passt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that no case starts from what another left.
        zveh_test::writeGroupTable(prof("OXMATGR.DBF"), {{"allg", "Eigene Gruppe", "09", "", ""}});
        // Compares the file's bytes and not its rows, so a rewrite with the same content but a
        // changed header would show too.
        const auto before = fs::readFile(prof("OXMATGR.DBF"));
        smgt::reset();
        smgt::queueAnswer(gui::IDOK);
        const std::string file = structureFile(c.lines);
        EXPECT_EQ(IMPORTORXGTESTAMMSTRUCT(0, file, {}), 1);
        ASSERT_EQ(smgt::shownBoxes().size(), 1u);
        EXPECT_EQ(smgt::shownBoxes()[0].text,
                  "Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" + file + ":\r\n" + c.reason);
        EXPECT_EQ(fs::readFile(prof("OXMATGR.DBF")), before);
    }
}

// The structure's and the articles' indexes built on a disk that fills
// up, and with one I/O error, from each call on: where one cannot be built,
// a box names it and the reason (the import would end without a word).
TEST_F(OrxMasterData, AnIndexThatCannotBeBuiltIsSaid) {
    zveh_test::writeGroupTable(prof("OXMATGR.DBF"), {{"allg", "Eigene Gruppe", "09", "", ""}});
    const std::string structure = structureFile({"Gruppe;x;Code;Name;Text", "I;;AB;12;"});
    // This run gives the group table the code 0101I_AB, without which article AB1 would find no
    // group. It also means that the runs in the loop write over existing rows.
    ASSERT_EQ(IMPORTORXGTESTAMMSTRUCT(0, structure, {}), 0);
    // The code article AB1 will get: prefix 0101I_ from the group and then its own code. The row
    // exists already, so the import updates it.
    zveh_test::writeMaterialTable(prof("OXMAT.DBF"), {{"0101I_AB1", "St", "alt", "alt", "alt"}});
    const std::string table = articles({{"AB1", "Zeile 1", "", ""}});
    // Pairs each import with the index it builds; the name is what the boxes are searched for.
    const struct {
        const char* index;
        std::function<std::int16_t()> run;
    } imports[] = {{"OXMATGR.NTX", [&] { return IMPORTORXGTESTAMMSTRUCT(0, structure, {}); }},
                   {"OXMAT.NTX", [&] { return IMPORTORXGTESTAMMDATA(0, table, {}); }}};
    smgt::setFailureHandler([](const std::string&) {});
    for (const auto& import : imports)
        for (const auto& [error, onwards] : testsupport::kFaultModes) {
            SCOPED_TRACE(std::string(import.index) + " " + std::to_string(error));
            const std::string reason = app::writeFailureReason(error);
            long indexBoxes = 0;
            // Run n fails the n-th file call. The loop ends by itself once n lies beyond the last
            // call an import makes; 2000 is just a stop against running on forever.
            for (long n = 1; n < 2000; ++n) {
                // How many boxes come up depends on the call that fails, so no answers are queued
                // and the handler ignores what the driver reports. It is set again after the
                // reset, giving every run the same starting state.
                smgt::reset();
                smgt::setActive(true);
                smgt::setFailureHandler([](const std::string&) {});
                fs::clearWriteFailure();
                // A count of -1 keeps failing from call n on, like a full disk; 1 fails that
                // single call.
                fs::failCalls(error, n, onwards ? -1 : 1);
                // An import may end with an exception here; what counts is what it had shown by
                // then.
                try {
                    (void)import.run();
                } catch (const tamo::Error&) {
                }
                // Read before the fault is cleared, and cleared before anything else touches a
                // file.
                const long injected = fs::faultsInjected();
                fs::clearFault();
                if (injected == 0) break;
                const std::string boxes = testsupport::boxesSince(0);
                // The fault hit something other than this index, so the run says nothing about it.
                if (boxes.find(prof(import.index)) == std::string::npos) continue;
                ++indexBoxes;
                EXPECT_NE(boxes.find(reason), std::string::npos) << "call " << n << ": " << boxes;
            }
            // Without this the test would pass even if no run had ever reached the building of the
            // index.
            EXPECT_GT(indexBoxes, 0) << "no run said the index it could not build";
        }
}

TEST_F(OrxMasterData, ArticlesGetTheCodesOfTheirGroups) {
    // The part after I_ is matched against the start of the article code. ABC123 and ABC9 start
    // with ABC and get 0105I_; ZZZ1 does not and falls to 0201I_, whose empty code part takes any
    // article.
    groups({"0105I_ABC", "0201I_"});
    zveh_test::writeMaterialTable(prof("OXMAT.DBF"), {{"0105I_ABC123", "St", "alt", "alt", "alt"}});
    const std::string table = articles(
        {{"ABC123", "Zeile 1", "", ""}, {"ABC9", "a", "b", "c"}, {"ZZZ1", "z", "", "c"}});
    std::vector<std::string> shown;
    EXPECT_EQ(IMPORTORXGTESTAMMDATA(0, table, [&](const std::string& t) { shown.push_back(t); }), 2);
    // The second short text is lines two and three joined by a blank, so an empty second line
    // leaves the blank in front of the c. The long text skips empty lines: z and c without a gap.
    EXPECT_EQ(materials(),
              (SmV{"0105I_ABC123|Zeile 1||Zeile 1", "0105I_ABC9|a|b c|a\r\nb\r\nc", "0201I_ZZZ1|z| c|z\r\nc"}));
    EXPECT_EQ(shown, (SmV{"Übernehme Position 1/3", "Übernehme Position 2/3", "Übernehme Position 3/3"}));
    EXPECT_TRUE(fs::fileExists(prof("OXMAT.NTX")));

    // Without the group of the empty code part the last article has none.
    groups({"0105I_ABC"});
    // An article without a group is logged and does not change the answer 2. There are still three
    // materials because the row of ZZZ1 from the first run is not removed.
    EXPECT_EQ(IMPORTORXGTESTAMMDATA(0, table, {}), 2);
    EXPECT_EQ(materials().size(), 3u);
    // The log lies beside the article table under its name and is Windows text, hence the
    // conversion before the search.
    const std::string log = cp::toUtf8(fs::readFile(in("ARTIKEL.ERR")).value_or(""), cp::CodePage::CP1252);
    EXPECT_NE(log.find("Zeile:       3     Fehler   :  Gruppe undefiniert: ZZZ1 z"), std::string::npos) << log;
    EXPECT_NE(log.find("Fehler: 1"), std::string::npos) << log;
}

// An article table without a code-page mark, written in the Windows set: its
// umlauts come over right and the log says which set was read.
TEST_F(OrxMasterData, AWindowsTableWithoutMarkKeepsItsUmlauts) {
    groups({"0105I_"});
    zveh_test::writeMaterialTable(prof("OXMAT.DBF"), {});
    const std::string table = articles({{"A1", "Schütz Größe", "Fußboden", "ÄÖÜ"}});
    {
        // Written again in the Windows set, its mark cleared.
        dbf::Table t;
        // Opened with the Windows set, the table stores the same texts again as Windows-1252
        // bytes. The block closes it before the header is patched below.
        ASSERT_TRUE(t.open(table, dbf::Share::Exclusive, cp::CodePage::CP1252));
        ASSERT_TRUE(t.goTop());
        ASSERT_TRUE(t.putString("KURZTEXT_1", "Schütz Größe") && t.putString("KURZTEXT_2", "Fußboden") &&
                    t.putString("KURZTEXT_3", "ÄÖÜ"));
        ASSERT_TRUE(t.commit());
    }
    {
        std::fstream f(table, std::ios::in | std::ios::out | std::ios::binary);
        // Byte 29 of a DBF header holds the code-page mark; zero means none is given.
        f.seekp(29);
        f.put('\0');
    }
    EXPECT_EQ(IMPORTORXGTESTAMMDATA(0, table, {}), 2);
    EXPECT_EQ(materials(), (SmV{"0105I_A1|Schütz Größe|Fußboden ÄÖÜ|Schütz Größe\r\nFußboden\r\nÄÖÜ"}));
    const std::string log = cp::toUtf8(fs::readFile(in("ARTIKEL.ERR")).value_or(""), cp::CodePage::CP1252);
    EXPECT_NE(log.find("Zeichensatz: ANSI (Windows-1252)"), std::string::npos) << log;
}

}  // namespace

namespace {

std::string orxFixture(const std::string& name) {
    // Read as raw bytes, since encoding, quoting and line ends are what these files are there to
    // test. A file that cannot be read gives an empty string, which the test asserts against.
    const auto bytes = fs::readFile(std::string(tamo::testpaths::fixturesDir) + "/csv/" + name);
    return bytes ? *bytes : std::string();
}

// The same structure saved by each writer (semicolons; quoted cells, a
// doubled quote, an umlaut, an empty row and a comment row, quoted or not):
// every value lands as the file holds it.
TEST_F(OrxMasterData, StructureFilesAsSpreadsheetsAndScriptsSaveThem) {
    // One list serves all the files. The semicolon inside the quoted cell must not split it, and
    // the doubled quote must come out as a single one, whatever the encoding.
    const SmV expected{"allg|01||ORX-Stammdaten Gruppe I, Teil 1", "01||0101I_AB|Dose; Unterputz",
                       "01||0102I_CD|Größe \"klein\"", "allg|03||ORX-Stammdaten Gruppe I, Teil 1",
                       "03||0301I_GH|Schalter"};
    for (const char* name : {"orx_calc_de.csv", "orx_calc_en_quoteall.csv", "orx_calc_de_cp1252.csv",
                             "orx_gnumeric.csv", "orx_python_utf8bom.csv", "orx_python_cp1252.csv"}) {
        SCOPED_TRACE(name);
        const std::string bytes = orxFixture(name);
        ASSERT_FALSE(bytes.empty());
        zveh_test::writeGroupTable(prof("OXMATGR.DBF"), {});
        testsupport::writeAll(in("STRUKTUR.CSV"), bytes);
        smgt::reset();
        EXPECT_EQ(IMPORTORXGTESTAMMSTRUCT(0, in("STRUKTUR.CSV"), {}), 0);
        EXPECT_EQ(groupRows(), expected);
        EXPECT_TRUE(smgt::shownBoxes().empty());
    }
}

// A file that is no structure file, or holds a value the table cannot take
// whole, is refused with its line before the table or its index changes.
TEST_F(OrxMasterData, RefusedStructureFilesLeaveTheFolderAsItWas) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    const std::string head = "Gruppe;x;Code;Name;Text\r\n";
    const std::vector<Case> cases = {
        {"empty", "", "Die Datei ist leer."},
        {"UTF-16", std::string("\xFF\xFEG\0;\0x\0\r\0\n\0", 12), "UTF-16"},
        {"binary", std::string("PK\x03\x04\0\0\x14\0\x08\0", 10) + std::string(30, 'x'),
         "Zeile 1:\r\nDie Datei enthält NUL"},
        {"quote never closed", head + "I;;AB;;\"Dose\r\nI;;CD;;x\r\n", "Zeile 2:\r\nEin Anführungszeichen"},
        {"description too long", head + "I;;AB;;kurz\r\nI;;CD;;" + std::string(100000, 'x') + "\r\n",
         "Zeile 3:\r\nWert zu groß für das Feld BEZEICHNG (40): xxx"},
        {"41 characters", head + "I;;AB;;" + std::string(41, 'y') + "\r\n", "Zeile 2:\r\nWert zu groß"},
    };
    zveh_test::writeGroupTable(prof("OXMATGR.DBF"), {{"allg", "Eigene Gruppe", "09", "", ""}});
    const std::filesystem::path folder = setup->CPROF();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeAll(in("STRUKTUR.CSV"), c.bytes);
        // Taken of the whole profile folder after the input is written, so an index or a temporary
        // file left behind would show as well.
        const auto before = testsupport::folderSnapshot(folder);
        smgt::reset();
        smgt::queueAnswer(gui::IDOK);
        EXPECT_EQ(IMPORTORXGTESTAMMSTRUCT(0, in("STRUKTUR.CSV"), {}), 1);
        ASSERT_EQ(smgt::shownBoxes().size(), 1u);
        const std::string& text = smgt::shownBoxes()[0].text;
        // rfind from position 0 asks whether the text begins with this sentence.
        EXPECT_EQ(text.rfind("Die Datei wurde nicht eingelesen, nichts wurde geändert.", 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(folder)), "");
    }
    // A description of exactly 40 characters is taken whole.
    testsupport::writeAll(in("STRUKTUR.CSV"), head + "I;;AB;;" + std::string(40, 'z') + "\r\n");
    smgt::reset();
    EXPECT_EQ(IMPORTORXGTESTAMMSTRUCT(0, in("STRUKTUR.CSV"), {}), 0);
    // The entry is the last row, after the user's group and the new block's title.
    EXPECT_EQ(groupRows().back(), "01||0101I_AB|" + std::string(40, 'z'));
}

}  // namespace
