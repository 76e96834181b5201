// The catalogue filters: the ZVEH catalogue import into the master-data
// tables and the three transfers of catalogue content into the current
// revision (whole ZVEH catalogue, ZVEH-coded position file, material
// catalogue).
#include "tender/filters/kxzveh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/kxfilters.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "tender/tests/zveh_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// A line of a ZVEH catalogue text file in the DOS character set: text
// placed at 1-based columns.
class ZvLine {
public:
    // Converts before placing, so a column counts bytes of the DOS file: "Gerät" takes five
    // places, not the six of its UTF-8 form. A short line is first padded with blanks; at(4,
    // "12.34.01") on "H" grows it to 11 characters and fills columns 4 to 11. A later call
    // overwrites what an earlier one put there, and an empty text still pads the line up to the
    // column before it.
    ZvLine& at(std::size_t column, const std::string& utf8) {
        const std::string text = cp::fromUtf8(utf8, cp::CodePage::CP850);
        if (line_.size() < column - 1 + text.size()) line_.resize(column - 1 + text.size(), ' ');
        line_.replace(column - 1, text.size(), text);
        return *this;
    }
    std::string str() const { return line_; }

private:
    std::string line_;
};

// An article line. The short text has 20 columns (28 to 47) before the minutes overwrite it, and
// the 7 digits of the minutes run straight into the 8 digits of the price. Both are hundredths:
// "0001550" is 15.50 minutes and "00001234" is 12.34.
std::string zvHead(const std::string& code, const std::string& shortText, const std::string& minutes = "0000000",
                   const std::string& price = "00000000") {
    return ZvLine().at(1, "H").at(4, code).at(28, shortText).at(48, minutes).at(55, price).str();
}

// A text line with up to two texts. The first has 40 columns (45 to 84) before the mark in column
// 85 overwrites it. The mark decides about the second text: with '1' or 'x' the import takes it,
// and '0' is used where there is none. Column 41 matters where the first text line of an article
// without short text is empty.
std::string zvText(const std::string& first, char col85 = '0', const std::string& second = "", char col41 = ' ') {
    return ZvLine()
        .at(1, "T")
        .at(41, std::string(1, col41))
        .at(45, first)
        .at(85, std::string(1, col85))
        .at(89, second)
        .str();
}

// Fixture for the tests of all four routines. It starts each test with the mask the transfers need
// and with a third price share named "Extra". No transfer sets that share itself, so a test can
// tell from it whether the settings were rewritten or left alone.
class ZvehFilters : public tender_test::RevisionEnv {
protected:
    // The base class must be set up first, since settings() reads and writes the settings file of
    // the project.
    void SetUp() override {
        RevisionEnv::SetUp();
        settings("1122PPPPI", "EUR");
    }
    // Loads the stored settings, changes the mask, both currencies and the third price share, and
    // saves them, leaving the other fields as they were. A test may call it again to replace the
    // values of SetUp.
    void settings(const std::string& mask, const std::string& base) {
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        tender::KXPROJEKTANGABEN p(in(tender::GETKXSET()));
        p._XCOZMASKE = mask;
        p._XCCURBASE = base;
        p._XCCURCUR = base;
        p._XLEPAN3 = true;
        p._XCBEZEPAN3 = "Extra";
        ASSERT_TRUE(p.SAVE2DB(in(tender::GETKXSET())));
    }
    // Reads the settings anew from the file on each call, so a test sees what a routine saved and
    // not an object left from before.
    tender::KXPROJEKTANGABEN storedSettings() { return tender::KXPROJEKTANGABEN(in(tender::GETKXSET())); }
    std::string masterFile(const std::string& name) const { return (master / name).string(); }
    // The material tables are in this profile folder, while the ZVEH tables are in the master-data
    // folder of masterFile().
    std::string profFile(const std::string& name) const { return (stdfs::path(setup->CPROF()) / name).string(); }

    // The article table: {code, FELD, KURZTEXT} per record.
    void articles(const std::vector<std::vector<std::string>>& rows) {
        // Writes no index; a test that needs ZVEH2.NTX has to make it. A row of two values leaves
        // KURZTEXT blank, as in the text records.
        dbf::Table t;
        ASSERT_TRUE(
            t.create(masterFile("ZVEH2.DBF"), {{"CODE", 'C', 8, 0}, {"FELD", 'C', 45, 0}, {"KURZTEXT", 'C', 40, 0}}));
        for (const auto& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("CODE", r[0]));
            EXPECT_TRUE(t.putString("FELD", r[1]));
            if (r.size() > 2) {
                EXPECT_TRUE(t.putString("KURZTEXT", r[2]));
            }
        }
    }
    // Every live record of a table as "FIELD=value|..." of the named fields.
    static std::vector<std::string> records(const std::string& file, const std::vector<std::string>& fields) {
        // A table that cannot be opened gives one row "<cannot open>" and not an empty list. So a
        // test that expects no records also proves that the table is there and can be read.
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(file, dbf::Share::Shared)) return {"<cannot open>"};
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            EXPECT_TRUE(t.goTo(r));
            if (t.deleted()) continue;
            std::string line;
            for (const auto& f : fields) {
                // The bar is set only once the line holds something, so blank fields at the start
                // leave no bar: "", "x" gives "x", not "|x". Name a field first that is filled in
                // each record, as the callers do with the code or the number.
                if (!line.empty()) line += "|";
                const int pos = t.fieldPos(f);
                // Memos are compared untrimmed, so the line break after the last text line shows
                // up in the expected values; other fields lose their padding blanks. A number
                // stored as "99  0010 " therefore reads "99  0010".
                line += t.field(pos).type == 'M' ? t.getMemo(f) : common::trimSpaces(t.getString(f));
            }
            out.push_back(line);
        }
        return out;
    }
    // The last line gets its line break too, so the file ends as a complete one. The bytes are
    // written as given, which is why the lines come from ZvLine or are plain ASCII.
    std::string writeFile(const std::string& name, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const auto& l : lines) bytes += l + "\r\n";  // already in the DOS character set
        std::string path = (root / name).string();
        testsupport::writeAll(path, bytes);
        return path;
    }
    // Used both for exact results and, taken before and after a call, to show that a refused
    // transfer left the positions alone.
    std::vector<std::string> positionsNow() {
        return records(posTable(), {"OZ", "UPOS", "MATCODE", "KURZTEXT", "LANGTEXT", "EINHEIT", "EP1", "EP2", "EP",
                                    "MONTAGEH", "MONTAGEM", "PSTATUS", "POSART1", "POSTYP", "DSPSTRING"});
    }
    std::vector<std::string> titlesNow() { return records(titleTable(), {"OZ", "TITELZ1", "TITELZ2"}); }
};

}  // namespace

// ---------------------------------------------------------------------------
// The ZVEH catalogue import

TEST_F(ZvehFilters, ImportWritesArticlesAndAppendsOnlyMissingGroups) {
    // The old article is there to show that the import replaces the table rather than adding to
    // it.
    articles({{"99.99.99", "Palt", "alt"}});
    // Subgroup 12.34 exists already, so its record must stay with its text and code range. 12.35
    // is missing and is appended with the range 12.35.07 to 12.35.07, as is the main group 12, for
    // which there is no "allg" record.
    zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {{"12", "34 Vorhanden", "", "12.34.01", "12.34.99"}});
    const std::string file = writeFile("ZVEH.TXT", {zvHead("12.34.01", "Schalter", "0001550", "00001234"),
                                                    zvText("Schalter liefern", '1', "und montieren"), "X irgendwas",
                                                    zvHead("12.35.07", "Dose")});
    // Answers are queued before the call, because the box opens and is answered inside it.
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(tender::filters::KXZVEHIMPORT(0, file), 0);
    // The article's P record joins code, minutes and price: "0001550" and "00001234" become
    // "000155000001234". Its text line gives two T records because of the '1' in column 85. The
    // "X" line leaves no trace.
    EXPECT_EQ(records(masterFile("ZVEH2.DBF"), {"CODE", "FELD", "KURZTEXT"}),
              (std::vector<std::string>{"12.34.01|P12.34.01 000155000001234|Schalter", "12.34.01|TSchalter liefern|",
                                        "12.34.01|Tund montieren|", "12.35.07|P12.35.07 000000000000000|Dose"}));
    EXPECT_EQ(records(masterFile("MSP_ZVEH.DBF"), {"BLOCK_SERI", "BEZEICHNG", "ZU_SERIE", "VON_CODE", "BIS_CODE"}),
              (std::vector<std::string>{"12|34 Vorhanden||12.34.01|12.34.99", "allg|12 Neue Gruppe|12||",
                                        "12|35 Neue Untergruppe||12.35.07|12.35.07"}));
    // Both indexes are there and current.
    app::OXDBSERVERPTR db;
    // The seek goes through the index for the last article of the file, so it fails if the index
    // was not built over the new records.
    ASSERT_TRUE(app::OPENDBSHARED(masterFile("ZVEH2.DBF"), {{masterFile("ZVEH2.NTX"), "CODE"}}, false, db));
    EXPECT_TRUE(db->seek("12.35.07"));
    EXPECT_TRUE(stdfs::exists(masterFile("MSP_ZVEH.NTX")));
}

TEST_F(ZvehFilters, ImportShortTextsDroppedArticlesAndSecondTexts) {
    articles({});
    zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {});
    const std::string file = writeFile("ZVEH.TXT",
                                       {zvHead("01.01.01", ""), zvText("Erster Text", '0'), zvText("Zweiter", '0'),
                                        // no short text, first text line empty with "1" in column 41: dropped
                                        zvHead("01.01.02", ""), zvText("", '1', "Rest", '1'), zvText("Nachher", '0'),
                                        zvHead("01.01.03", "Kurz"), zvText("Eins", 'x', "Zwei"),
                                        // the columns count characters of the DOS file
                                        zvHead("01.01.04", "Gerät"), zvText("Für Räume", '1', "Größe")});
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(tender::filters::KXZVEHIMPORT(0, file), 0);
    // Without a short text the first text line supplies it and is kept as a T record as well. The
    // dropped article 01.01.02 loses its P record and "Rest", but the text line after it is still
    // written, so a T record without an article can stand in the table.
    // ZvehToRevision::catalogue() builds on that case.
    EXPECT_EQ(records(masterFile("ZVEH2.DBF"), {"CODE", "FELD", "KURZTEXT"}),
              (std::vector<std::string>{
                  "01.01.01|P01.01.01 000000000000000|Erster Text", "01.01.01|TErster Text|", "01.01.01|TZweiter|",
                  "01.01.02|TNachher|", "01.01.03|P01.01.03 000000000000000|Kurz", "01.01.03|TEins|", "01.01.03|TZwei|",
                  "01.01.04|P01.01.04 000000000000000|Gerät", "01.01.04|TFür Räume|", "01.01.04|TGröße|"}));
}

TEST_F(ZvehFilters, ImportDeclinedOrWithoutFileChangesNoRecord) {
    articles({{"99.99.99", "Palt", "alt"}});
    zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {});
    const std::vector<std::string> before{"99.99.99|Palt|alt"};
    const std::string file = writeFile("ZVEH.TXT", {zvHead("12.34.01", "Schalter")});
    gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(tender::filters::KXZVEHIMPORT(0, file), 1);
    // The boxes are not reset between the two halves of this test, so the count goes on: the
    // question is box 0 and the message about the missing file is box 1. A count of 2 there also
    // shows that no question was asked for a file that cannot be opened.
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Bestehende ZVEH-Datenbank wird gelöscht, Fortfahren ?");
    EXPECT_EQ(records(masterFile("ZVEH2.DBF"), {"CODE", "FELD", "KURZTEXT"}), before);

    const std::string missing = (root / "FEHLT.TXT").string();
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(tender::filters::KXZVEHIMPORT(0, missing), 1);
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[1].text, "Kann Austauschdatei " + missing + " nicht öffnen.");
    EXPECT_TRUE(gt::shownBoxes()[1].caption.ends_with("Fehler"));
    EXPECT_EQ(records(masterFile("ZVEH2.DBF"), {"CODE", "FELD", "KURZTEXT"}), before);
    EXPECT_TRUE(records(masterFile("MSP_ZVEH.DBF"), {"BLOCK_SERI"}).empty());
}

// A file without an article line would empty the catalogue: it says so and
// the catalogue stays.
TEST_F(ZvehFilters, AFileWithoutArticlesSaysSoAndKeepsTheCatalogue) {
    articles({{"99.99.99", "Palt", "alt"}});
    zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {});
    const std::vector<std::string> before{"99.99.99|Palt|alt"};
    // A text line with no article line before it does not count as an article, so this file has
    // none although it has a valid "T" line.
    const std::string file = writeFile("ZVEH.TXT", {"Irgendein Text", zvText("verwaist", '0', "")});
    // Said before the question: the file is checked first.
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(tender::filters::KXZVEHIMPORT(0, file), 1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" + file);
    EXPECT_EQ(records(masterFile("ZVEH2.DBF"), {"CODE", "FELD", "KURZTEXT"}), before);
}

// Hostile files through the import's entry point: each is refused whole
// with its message before a table or index of the master data is touched,
// or taken whole; on a refusal or a No the master-data folder stays byte
// for byte as it was (no index built anew).
TEST_F(ZvehFilters, HostileFilesAreRefusedWholeAndTheCatalogueStaysAsItWas) {
    articles({{"99.99.99", "Palt", "alt"}});
    zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {});
    const stdfs::path master = stdfs::path(masterFile("ZVEH2.DBF")).parent_path();
    std::string whole;
    for (const std::string& l :
         {zvHead("12.34.01", "Schalter", "0001550", "00001234"), zvText("Schalter liefern", '1', "und montieren"),
          zvHead("12.34.02", "Dose"), zvText("Dose setzen", '0'), zvHead("12.35.07", "Taster")})
        whole += l + "\r\n";
    std::string fourMb;
    while (fourMb.size() < (4u << 20)) fourMb += whole;
    struct Case {
        std::string name, bytes, reason;
    };
    std::vector<Case> cases;
    // The second argument is an offset two characters into "Dose setzen", inside a text. The
    // expected reason is chosen by the name of the variant: "empty", one with "NUL" in it and
    // "random bytes" have their own, and everything else is expected to be called incomplete. A
    // variant added to the helper falls into that last group unless it is named here.
    for (const auto& v : testsupport::hostileVariants(whole, whole.find("Dose setzen") + 2)) {
        const bool nul = v.name.find("NUL") != std::string::npos;
        cases.push_back({v.name, v.bytes,
                         v.name == "empty"          ? "Die Datei ist leer."
                         : nul                      ? "NUL"
                         : v.name == "random bytes" ? "Steuerzeichen"
                                                    : "unvollständig"});
    }
    cases.push_back({"overlong line", zvHead("12.34.01", "Schalter") + std::string(5000, 'K') + "\r\n",
                     "Zeile 1:\r\nDie Zeile ist länger als 250 Zeichen."});
    cases.push_back({"the file twice", whole + whole, "Zeile 6:\r\nPositionsnummer doppelt vergeben: 12.34.01"});
    cases.push_back({"4 MB", fourMb, "Zeile 6:\r\nPositionsnummer doppelt vergeben: 12.34.01"});
    cases.push_back({"no article", "Irgendein Text\r\n", "es wurde keine Position übernommen"});
    const std::string file = (root / "HOSTILE.TXT").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeAll(file, c.bytes);
        // Clears the boxes of the case before, so that the count of 1 below belongs to this file
        // alone. One box also means that the refusal came without the question whether to delete
        // the catalogue.
        gt::reset();
        gt::queueAnswer(gui::IDOK);
        // Taken after the test file is written and just before the call, so any difference found
        // later comes from the import.
        const auto before = testsupport::folderSnapshot(master);
        EXPECT_EQ(tender::filters::KXZVEHIMPORT(0, file), 1);
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(master)), "");
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_NE(gt::shownBoxes()[0].text.find(c.reason), std::string::npos) << gt::shownBoxes()[0].text;
    }
    // A No leaves the folder as it was; a Yes takes the file whole.
    testsupport::writeAll(file, whole);
    gt::reset();
    gt::queueAnswer(gui::IDNO);
    const auto before = testsupport::folderSnapshot(master);
    EXPECT_EQ(tender::filters::KXZVEHIMPORT(0, file), 1);
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(master)), "");
    gt::reset();
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(tender::filters::KXZVEHIMPORT(0, file), 0);
    // One record for each article line and each text: 12.34.01 has its P record and two texts,
    // 12.34.02 a P record and one text, 12.35.07 only its P record.
    EXPECT_EQ(records(masterFile("ZVEH2.DBF"), {"CODE"}),
              (std::vector<std::string>{"12.34.01", "12.34.01", "12.34.01", "12.34.02", "12.34.02", "12.35.07"}));
}

// Killed at any moment, the catalogue is wholly as it was or wholly
// imported, and no file of the import stays. Each run's master-data folder
// is a copy the master-data path points to.
TEST_F(ZvehFilters, KilledAtAnyMomentTheCatalogueIsWhollyOldOrWhollyNew) {
    articles({{"99.99.99", "Palt", "alt"}});
    zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {{"12", "34 Vorhanden", "", "12.34.01", "12.34.99"}});
    std::string bytes;
    // The last two digits are n itself, so no code repeats and the file is not refused: n = 1
    // gives 12.31.01, n = 10 gives 12.30.10, n = 60 gives 12.30.60. The codes spread over ten
    // subgroups, of which only 12.34 is in the group table, so the import has to change both
    // tables.
    for (int n = 1; n <= 60; ++n)
        bytes += zvHead("12.3" + std::to_string(n % 10) + "." + common::LEAD0(n, 2), "Artikel") + "\r\n" +
                 zvText("Text " + std::to_string(n), '0') + "\r\n";
    const std::string file = (root / "KILL.TXT").string();
    testsupport::writeAll(file, bytes);
    testsupport::TempFolder work;
    const stdfs::path masterDir = stdfs::path(masterFile("ZVEH2.DBF")).parent_path();
    const stdfs::path original = work.path() / "original";
    stdfs::create_directories(original);
    // The order matters: the files are copied away before the real folder is removed, and the
    // folder must be gone before a link can take its name. From then on the unchanged master-data
    // path leads to whatever folder the link names.
    stdfs::copy(masterDir, original);
    stdfs::remove_all(masterDir);
    stdfs::create_directory_symlink(original, masterDir);
    const auto counts = testsupport::killLoop(
        work.path() / "runs",
        [&](const stdfs::path& dir) {
            stdfs::copy(original, dir);
            // Removes only the link, not the folder of the previous run behind it. The new link
            // cannot be made while the old one exists.
            stdfs::remove(masterDir);
            stdfs::create_directory_symlink(dir, masterDir);
        },
        [&](const stdfs::path&) {
            // Every run needs its own Yes in the queue; otherwise the import would not get past
            // its question.
            gt::reset();
            gt::queueAnswer(gui::IDYES);
            return tender::filters::KXZVEHIMPORT(0, file) == 0;
        },
        30, 225);
    // A run that ended in neither state is missing from the sum, so 30 means that all the runs
    // ended in one of the two.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

// Each write of the import fails in turn, as a disk that fills there and as
// one I/O error: the catalogue is wholly as it was or wholly imported, and
// the box names the file and why.
TEST_F(ZvehFilters, EveryWriteFailsInTurnAndTheCatalogueIsWhollyOldOrWhollyNew) {
    articles({{"99.99.99", "Palt", "alt"}});
    zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {{"12", "34 Vorhanden", "", "12.34.01", "12.34.99"}});
    std::string bytes;
    for (int n = 1; n <= 12; ++n)
        bytes += zvHead("12.3" + std::to_string(n % 10) + "." + common::LEAD0(n, 2), "Artikel") + "\r\n" +
                 zvText("Text " + std::to_string(n), '0') + "\r\n";
    const std::string file = (root / "FAULT.TXT").string();
    testsupport::writeAll(file, bytes);
    const std::string masterDir = stdfs::path(masterFile("ZVEH2.DBF")).parent_path().string();
    // The whole loop runs once per fault mode, each with its own error and its own choice of
    // failing once or from that write onwards.
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(masterDir, error, onwards, [&] {
            gt::reset();
            gt::setFailureHandler([](const std::string&) {});
            gt::queueAnswer(gui::IDYES);
            testsupport::RunAnswer a;
            a.ok = tender::filters::KXZVEHIMPORT(0, file) == 0;
            // Counts from 0 because the reset above emptied the list of boxes in this run.
            a.box = testsupport::boxesSince(0);
            return a;
        });
        testsupport::printFaultLoop("tender import (ZVEH)", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Guards against a loop that proves nothing: if no write of the import were made to fail,
        // there would be no problems to report either.
        EXPECT_GT(counts.failedCalls, 5);
    }
}

TEST_F(ZvehFilters, ImportStopsWhileATableIsHeldElsewhere) {
    articles({{"99.99.99", "Palt", "alt"}});
    zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {});
    // Plain text in place of an index, so that any rebuilding would change the bytes. Nothing in
    // this test needs to search through it.
    testsupport::writeAll(masterFile("ZVEH2.NTX"), "old index");
    const std::string file = writeFile("ZVEH.TXT", {zvHead("12.34.01", "Schalter")});
    dbf::Table held;
    // The holder opens the group table exclusively, not the article table. The import must
    // therefore find out that it cannot have both before it changes the one it could get.
    testsupport::HoldingChild holder(
        [&] { return held.open(masterFile("MSP_ZVEH.DBF"), dbf::Share::Exclusive) ? 'H' : 'x'; });
    ASSERT_EQ(holder.answer(), 'H');
    // Enough No answers for the boxes that may follow on the held table; how many are really shown
    // is not part of the test.
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(tender::filters::KXZVEHIMPORT(0, file), 1);
    holder.release();
    // The index of the held table's partner was not touched either.
    EXPECT_EQ(testsupport::readAll(masterFile("ZVEH2.NTX")), "old index");
    EXPECT_EQ(records(masterFile("ZVEH2.DBF"), {"CODE"}), std::vector<std::string>{"99.99.99"});
}

// ---------------------------------------------------------------------------
// The whole ZVEH catalogue into the revision

namespace {

// Adds a small catalogue and an old revision to the fixture, so that tests can tell replaced
// content from content left alone.
class ZvehToRevision : public ZvehFilters {
protected:
    void catalogue() {
        // The digits split into "0009000" and "00001000": 90.00 minutes, which is 1 hour and 30.00
        // minutes, and a price of 10.00.
        articles({{"12.34.05", "P12.34.05 000900000001000", "Schalter"},
                  {"12.34.05", "TZeile 1"},
                  {"12.34.05", "TZeile 2"},
                  {"12.34.05", "TZeile 3"},
                  // text records left by a dropped article: no position
                  {"12.34.09", "TVerwaist"},
                  {"12.34.09", "T"}});
        // Opened once through its index and closed again, so that the setup holds no handle on the
        // catalogue when the transfer opens it.
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OPENDBSHARED(masterFile("ZVEH2.DBF"), {{masterFile("ZVEH2.NTX"), "CODE"}}, false, db));
        app::CLOSEDB(db.get());
        // The digits before the blank are the number and the rest is the title: "34 Gruppe" under
        // "12" gives title 1234, and "12 Serie" gives title 12. The second record for 12 must not
        // give a second title; the first one wins. "1 Kurz" covers a number of one digit.
        zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {{"12", "34 Gruppe", "", "12.34.01", "12.34.99"},
                                                                {"allg", "12 Serie", "12", "", ""},
                                                                {"allg", "12 doppelt", "12", "", ""},
                                                                {"allg", "1 Kurz", "1", "", ""}});
    }
    // One title, one position and one quantity record under 99, a number that does not occur in
    // the catalogue, so anything left over after a transfer is easy to see.
    void oldRevision() {
        titles({"99"});
        positions({{"99  0010 "}});
        quantities({{"99  0010 ", 3}});
    }
};

}  // namespace

TEST_F(ZvehToRevision, ArticlesBecomePositionsWithPricesAndTimes) {
    catalogue();
    oldRevision();
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(tender::filters::KXZVEH2LV(0), 0);
    // Code 12.34.05 fills the mask 1122PPPPI as 12, 34 and 0005. The material price 10.00 and the
    // wage share 45.14 for 1.5 hours add up to 55.14. The code 12.34.09 has only text records and
    // gives no position. Each text line ends in a line break, the last one too.
    EXPECT_EQ(positionsNow(),
              std::vector<std::string>{"12340005|000|12.34.05|Schalter|Zeile 1\r\nZeile 2\r\nZeile 3\r\n||10.00|45.14|"
                                       "55.14|1|30.00|A|N|N|Schalter"});
    EXPECT_EQ(titlesNow(), (std::vector<std::string>{"1|Kurz|", "12|Serie|", "1234|Gruppe|"}));
    // The quantities go along with the positions they belonged to; KXZVEHLV, by contrast, keeps
    // them.
    EXPECT_TRUE(records(maTable(), {"OZ"}).empty());
    const auto pa = storedSettings();
    EXPECT_TRUE(pa._XLEPAN1);
    EXPECT_EQ(pa._XCBEZEPAN1, "Material");
    EXPECT_TRUE(pa._XLEPAN2);
    EXPECT_EQ(pa._XCBEZEPAN2, "Lohn");
    EXPECT_FALSE(pa._XLEPAN3);
    EXPECT_EQ(pa._XCBEZEPAN3, "");
    // The editor finds the positions through their index again.
    auto lv = openLv();
    ASSERT_EQ(lv->_XSIRC, 0);
    EXPECT_EQ(keys(*lv), std::vector<std::string>{"12340005/000"});
}

// Each write of the transfer into the revision fails in turn, as a disk
// that fills there and as one I/O error: the revision and the settings stay
// wholly as they were or are wholly replaced, and the box names the file and
// why.
TEST_F(ZvehToRevision, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    catalogue();
    oldRevision();
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(project.string(), error, onwards, [&] {
            // The question comes only where no write failed before it.
            if (gt::pendingAnswers() == 0) gt::queueAnswer(gui::IDYES);
            // There is no reset between the runs here, so the boxes of one run are those after the
            // count taken at its start.
            const std::size_t shown = gt::shownBoxes().size();
            testsupport::RunAnswer a;
            a.ok = tender::filters::KXZVEH2LV(0) == 0;
            a.box = testsupport::boxesSince(shown);
            return a;
        });
        testsupport::printFaultLoop("ZVEH catalogue into the revision", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GT(counts.failedCalls, 5);
        // The four counters are tested as one sum, which is zero only if each of them is zero.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

TEST_F(ZvehToRevision, AnotherBaseCurrencyTakesTheHourlyRateAsItIs) {
    settings("1122PPPPI", "DEM");
    catalogue();
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(tender::filters::KXZVEH2LV(0), 0);
    const auto rows = records(posTable(), {"EP2", "EP"});
    // The same 90 minutes come to 88.28 here and to 45.14 under EUR, which is 88.28 / 1.95583. The
    // material price stays 10.00 in both, so the sum is 98.28.
    EXPECT_EQ(rows, std::vector<std::string>{"88.28|98.28"});
}

TEST_F(ZvehToRevision, DeclinedOrTablesMissingChangesNothing) {
    catalogue();
    oldRevision();
    const auto before = positionsNow();
    gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(tender::filters::KXZVEH2LV(0), 1);
    EXPECT_EQ(positionsNow(), before);
    // Without the group table nothing is opened for writing.
    stdfs::remove(masterFile("MSP_ZVEH.DBF"));
    // The Yes answers the question; the No answers are for boxes that may follow when the table is
    // not found.
    gt::queueAnswer(gui::IDYES);
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(tender::filters::KXZVEH2LV(0), 1);
    EXPECT_EQ(positionsNow(), before);
    EXPECT_EQ(titlesNow(), std::vector<std::string>{"99|Titel 99|"});
    EXPECT_EQ(records(maTable(), {"OZ"}).size(), 1u);
    // Still set only if the settings were not saved, since a finished transfer clears the third
    // share.
    EXPECT_TRUE(storedSettings()._XLEPAN3);
}

TEST_F(ZvehToRevision, APositionTableHeldElsewhereChangesNothing) {
    catalogue();
    oldRevision();
    const auto before = positionsNow();
    dbf::Table held;
    testsupport::HoldingChild holder([&] { return held.open(posTable(), dbf::Share::Exclusive) ? 'H' : 'x'; });
    ASSERT_EQ(holder.answer(), 'H');
    gt::queueAnswer(gui::IDYES);
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(tender::filters::KXZVEH2LV(0), 1);
    // Must come before the positions are read: records() opens the table shared and would get only
    // "<cannot open>" while it is held exclusively.
    holder.release();
    EXPECT_EQ(positionsNow(), before);
    EXPECT_EQ(titlesNow(), std::vector<std::string>{"99|Titel 99|"});
    EXPECT_EQ(records(maTable(), {"OZ"}).size(), 1u);
    EXPECT_TRUE(storedSettings()._XLEPAN3);
}

// ---------------------------------------------------------------------------
// A ZVEH-coded position file into the revision

TEST_F(ZvehFilters, PositionFileGivesPositionsWithParentTitles) {
    titles({"99"});
    positions({{"99  0010 "}});
    quantities({{"99  0010 ", 3}});
    // Number, unit and code stand at columns 2, 31 and 36 of a "P" line. The "T" lines after it
    // become its long text without their trailing blanks. Text before the first "P" line belongs
    // to no position and is left out, like the "X" line.
    const std::string file = writeFile("POS.TXT",
                                       {"Tvor der ersten Position",
                                        ZvLine().at(1, "P").at(2, "01.02.10").at(31, "St").at(36, "12.34.05").str(),
                                        "TZeile A  ", "TZeile B", "X anderes",
                                        ZvLine().at(1, "P").at(2, "03.04.20").at(31, "m").at(36, "12.34.06").str()});
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(tender::filters::KXZVEHLV(0, file), 0);
    EXPECT_EQ(
        records(posTable(), {"OZ", "MATCODE", "EINHEIT", "LANGTEXT", "POSART1", "POSART2", "POSTYP"}),
        (std::vector<std::string>{"01020010|12.34.05|St|Zeile A\r\nZeile B\r\n|N|N|N", "03040020|12.34.06|m||N|N|N"}));
    // The file has no title lines, so the titles above each position are made from its number with
    // empty texts: 01.02.10 gives 01 and 0102. The old title 99 is gone.
    EXPECT_EQ(titlesNow(), (std::vector<std::string>{"01||", "0102||", "03||", "0304||"}));
    // The quantity records stay; the settings lose their shares and take EUR.
    EXPECT_EQ(records(maTable(), {"OZ"}).size(), 1u);
    const auto pa = storedSettings();
    EXPECT_FALSE(pa._XLEPAN3);
    EXPECT_EQ(pa._XCBEZEPAN3, "");
    EXPECT_EQ(pa._XCCURBASE, "EUR");
}

TEST_F(ZvehFilters, PositionFileThatCannotBeOpenedLeavesRevisionAndSettings) {
    // DEM serves as a mark: a finished transfer of a position file sets EUR, so DEM at the end
    // shows that the settings were not saved.
    settings("1122PPPPI", "DEM");
    titles({"99"});
    positions({{"99  0010 "}});
    const auto before = positionsNow();
    const std::string missing = (root / "FEHLT.TXT").string();
    // Here the question comes first and the file is opened after the Yes, the other way round from
    // the catalogue import. So the message is box 1 and not box 0.
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(tender::filters::KXZVEHLV(0, missing), 1);
    ASSERT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(gt::shownBoxes()[1].text, "Kann Austauschdatei " + missing + " nicht öffnen.");
    EXPECT_EQ(positionsNow(), before);
    EXPECT_EQ(titlesNow(), std::vector<std::string>{"99|Titel 99|"});
    const auto pa = storedSettings();
    EXPECT_TRUE(pa._XLEPAN3);
    EXPECT_EQ(pa._XCCURBASE, "DEM");
}

// A number the mask (1122PPPPI) cannot hold refuses the file with its line,
// never goes in empty or cut into another number.
TEST_F(ZvehFilters, PositionFileWithANumberTheMaskCannotHoldIsRefusedWhole) {
    settings("1122PPPPI", "DEM");
    titles({"99"});
    positions({{"99  0010 "}});
    // Three ways not to fit: three digits for the two places of the second level, three digits for
    // the first level, and a number without a position part.
    for (const char* number : {"1.123.10", "123.2.10", "1.2"}) {
        SCOPED_TRACE(number);
        gt::reset();
        const std::string file = writeFile("POS.TXT", {ZvLine().at(1, "P").at(2, "01.02.10").at(31, "St").str(),
                                                       ZvLine().at(1, "P").at(2, number).at(31, "m").str()});
        const auto before = tamo::testsupport::folderSnapshot(project);
        gt::queueAnswer(gui::IDYES);
        gt::queueAnswer(gui::IDOK);
        EXPECT_EQ(tender::filters::KXZVEHLV(0, file), 1);
        ASSERT_EQ(gt::shownBoxes().size(), 2u);
        EXPECT_EQ(gt::shownBoxes()[1].text, "Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + file +
                                                ", Zeile 2:\r\nUngültige Ordnungszahl für OZ-Maske " + number);
        EXPECT_EQ(tamo::testsupport::folderChanges(before, tamo::testsupport::folderSnapshot(project)), "");
    }
}

// ---------------------------------------------------------------------------
// The material catalogue into the revision

TEST_F(ZvehFilters, MaterialsGetRunningNumbersPerGroupAndMarkedCodes) {
    zveh_test::writeGroupTable(profFile("OXMATGR.DBF"),
                               {{"allg", "Kabel", "01", "", ""}, {"01", "Mantelleitungen", "", "0101", "0101"}});
    // K2 is written before K1 on purpose: the running numbers must follow the code and not the
    // order of the records. Group 0102 has no record in the group table.
    zveh_test::writeMaterialTable(profFile("OXMAT.DBF"), {{"0101K2", "m", "Kabel", "3x1,5", "Lang B"},
                                                          {"0101K1", "m", "Kabel", "", "Lang A"},
                                                          {"0102R1", "St", "Rinne", "60", ""}});
    quantities({{"99  0010 ", 3}});
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(tender::filters::OXMAT2LV(0), 0);
    // The number is the four digits of the group and a counter that starts again at 0001 in each
    // group. The code gets an "E" in front and a point after the group: 0101K1 becomes E0101.K1.
    // The short text is built from two lines, and an empty second one adds no line break of its
    // own.
    EXPECT_EQ(records(posTable(), {"OZ", "UPOS", "MATCODE", "KURZTEXT", "LANGTEXT", "EINHEIT", "PSTATUS"}),
              (std::vector<std::string>{"01010001|000|E0101.K1|Kabel\r\n|Lang A|m|A",
                                        "01010002|000|E0101.K2|Kabel\r\n3x1,5|Lang B|m|A",
                                        "01020001|000|E0102.R1|Rinne\r\n60||St|A"}));
    // 0102 gets a position but no title, as the group table does not know it.
    EXPECT_EQ(titlesNow(), (std::vector<std::string>{"01|Kabel|", "0101|Mantelleitungen|"}));
    EXPECT_TRUE(records(maTable(), {"OZ"}).empty());
    // Unlike the two ZVEH transfers, this one leaves the price shares in the settings alone.
    EXPECT_TRUE(storedSettings()._XLEPAN3);
}

TEST_F(ZvehFilters, MaterialsWithoutTheirGroupOrMaterialTableChangeNothing) {
    titles({"99"});
    positions({{"99  0010 "}});
    const auto before = positionsNow();
    for (const char* missing : {"OXMATGR.DBF", "OXMAT.DBF"}) {
        // Both tables are written again in each pass, which brings back the one removed in the
        // pass before. So exactly one is missing each time.
        zveh_test::writeGroupTable(profFile("OXMATGR.DBF"), {{"allg", "Kabel", "01", "", ""}});
        zveh_test::writeMaterialTable(profFile("OXMAT.DBF"), {{"0101K1", "m", "Kabel", "", ""}});
        stdfs::remove(profFile(missing));
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDYES);
        for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
        EXPECT_EQ(tender::filters::OXMAT2LV(0), 1) << missing;
        EXPECT_EQ(positionsNow(), before) << missing;
        EXPECT_EQ(titlesNow(), std::vector<std::string>{"99|Titel 99|"}) << missing;
        EXPECT_TRUE(storedSettings()._XLEPAN3) << missing;
    }
}

// ---------------------------------------------------------------------------
// The mask every transfer needs

TEST_F(ZvehFilters, EveryRoutineUnderAnotherMaskShowsTheMaskAndChangesNothing) {
    // Two position places in place of four. The old position is written to fit this shorter mask.
    settings("1122PPI", "EUR");
    titles({"99"});
    positions({{"99  10 "}});
    const auto before = positionsNow();
    const std::string file = writeFile("POS.TXT", {ZvLine().at(1, "P").at(2, "01.02.10").str()});
    // The catalogue import is not in the list, as it fills the master data and does not number any
    // positions.
    const std::vector<std::pair<const char*, std::function<std::int16_t()>>> routines{
        {"KXZVEH2LV", [] { return tender::filters::KXZVEH2LV(0); }},
        {"KXZVEHLV", [&] { return tender::filters::KXZVEHLV(0, file); }},
        {"OXMAT2LV", [] { return tender::filters::OXMAT2LV(0); }},
    };
    for (const auto& [name, run] : routines) {
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDOK);
        EXPECT_EQ(run(), 1) << name;
        // One box means that the mask is checked before the question: neither that nor any other
        // message follows.
        ASSERT_EQ(gt::shownBoxes().size(), 1u) << name;
        EXPECT_EQ(gt::shownBoxes()[0].text, "Ungültige OZ-Maske: 1122PPI\r\nNotwendige OZ-Maske: 1122PPPPI") << name;
        EXPECT_TRUE(gt::shownBoxes()[0].caption.ends_with("Info")) << name;
        EXPECT_EQ(positionsNow(), before) << name;
        EXPECT_EQ(titlesNow(), std::vector<std::string>{"99|Titel 99|"}) << name;
    }
}

// ---------------------------------------------------------------------------
// The launcher

TEST_F(ZvehFilters, LauncherRunsTheCatalogueRoutinesWithTheDialogsFile) {
    using tender::filters::FILTERCALL;
    using tender::filters::KXFILTERS;
    tender::filters::installCatalogueFilters();
    for (int id : {16, 17, 105, 18, 106}) EXPECT_TRUE(tender::filters::filterRoutineInstalled(id)) << id;
    articles({});
    zveh_test::writeGroupTable(masterFile("MSP_ZVEH.DBF"), {});
    const std::string missing = (root / "KATALOG.TXT").string();
    FILTERCALL call;
    call.id = 16;
    call.mode = 12;
    call.file = missing;
    // Only an OK is queued, because the import reports a file it cannot open before it asks
    // anything. That message with the path in it shows that number 16 reached a routine and that
    // the file name was passed on.
    gt::queueAnswer(gui::IDOK);
    EXPECT_EQ(KXFILTERS::LAUNCHFILTER(call), 1);
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Kann Austauschdatei " + missing + " nicht öffnen.");
    // The routines are entered in the launcher and not in the fixture, so they are taken out by
    // hand; otherwise later tests in the same process would find them installed.
    for (int id : {16, 17, 105, 18, 106}) tender::filters::installFilterRoutine(id, nullptr);
}
