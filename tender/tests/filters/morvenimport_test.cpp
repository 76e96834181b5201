// The MORVEN import over a revision: an own export read back, files of the
// MORVEN system with and without index characters, supplements, the take-off
// records, and the stops that must leave the revision as it was.
#include "tender/filters/morvenimport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "app/values/appvalues.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/morven.h"
#include "tender/filters/morvenexport.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/lv.h"
#include "tender/tests/filters/settingskill.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/forklimit.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/sharedkill.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::filters::EXPORTORXGTEMORVEN;
using tamo::tender::filters::IMPORTORXGTEMORVEN;
namespace migt = tamo::gui::test;

namespace {

// A record of an exchange file with fields at 1-based columns.
std::string mviFileLine(std::string_view type, const std::vector<std::pair<std::size_t, std::string>>& fields) {
    // Builds the 145-character layout the import expects. Columns that get no field stay blank,
    // and that is how a test leaves a value out.
    std::string line = "$" + std::string(type) + std::string(141, ' ') + "$";
    for (const auto& [column, text] : fields) line.replace(column - 1, text.size(), text);
    return line;
}

// One stored position. The tests fill it by order and not by name, so a member that is moved or
// put in between would silently change their data.
struct MorvenImportSource {
    std::string oz = "", upos = "000", posart1 = "N";
    double menge = 0;
    std::string kurztext = "", langtext = "", einheit = "St", matcode = "", kg = "";
    double ep1 = 0, ep2 = 0, kosten = 0, hours = 0, minutes = 0;
};

// Surrounds the import with helpers: settings(), titleRows() and sources() fill the revision,
// file() writes an exchange file, run() imports it, and the ...Now() methods read the tables back
// as text or maps that can be compared before and after.
class MorvenImportRevision : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        mask_ = "1122PPPPI";
        settings("1122PPPPI");
        // The revision list needs an entry with number 3, the one whose tables the tests look at
        // by the file prefix "3__".
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        {
            // The inner block limits the life of the exclusively opened table to the entry, before
            // the other tables are set up.
            dbf::Table revs;
            ASSERT_TRUE(revs.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
            ASSERT_TRUE(revs.appendBlank());
            EXPECT_TRUE(revs.putNumber("REVID", 3));
        }
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
        ASSERT_TRUE(CHECKKXMA(maTable()));
    }
    // A test may call this again after SetUp to change the mask; the other project values are then
    // set to the same texts once more.
    void settings(const std::string& maskText) {
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = maskText;
        p._XCPROJEKTNUMMER = "4711";
        p._XCBEARBEITER = "Meier";
        p._XCPROJEKTBEZ = "Schule";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    // Reads the settings table anew on each call, so a test sees what the import saved and not an
    // older copy.
    KXPROJEKTANGABEN stored() const { return KXPROJEKTANGABEN(in(GETKXSET())); }
    void sources(const std::vector<MorvenImportSource>& list) {
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const MorvenImportSource& r : list) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", "N"));
            EXPECT_TRUE(t.putString("PSTATUS", "A"));
            EXPECT_TRUE(t.putString("EINHEIT", r.einheit));
            EXPECT_TRUE(t.putString("MATCODE", r.matcode));
            EXPECT_TRUE(t.putString("KG", r.kg));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
            EXPECT_TRUE(t.putNumber("EP1", r.ep1));
            EXPECT_TRUE(t.putNumber("EP2", r.ep2));
            // The total is stored as the sum of its two parts, the same relation the import
            // produces. Otherwise a position read back could not equal the one stored here.
            EXPECT_TRUE(t.putNumber("EP", r.ep1 + r.ep2));
            EXPECT_TRUE(t.putNumber("KOSTEN", r.kosten));
            EXPECT_TRUE(t.putNumber("MONTAGEH", r.hours));
            EXPECT_TRUE(t.putNumber("MONTAGEM", r.minutes));
            EXPECT_TRUE(t.putMemo("KURZTEXT", r.kurztext));
            EXPECT_TRUE(t.putMemo("LANGTEXT", r.langtext));
        }
    }
    void titleRows(const std::vector<std::pair<std::string, std::string>>& list) {
        dbf::Table t;
        ASSERT_TRUE(t.open(titleTable(), dbf::Share::Exclusive));
        for (const auto& [oz, text] : list) {
            // Rows are added in list order without a check for an existing OZ, so a test has to
            // name each title once.
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("TITELZ1", text));
        }
    }
    // The lines, closed by the end record as the export closes a file.
    std::string file(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += l + "\r\n";
        // Without a record 99 at the end the import refuses the file as incomplete, whatever the
        // test is about.
        bytes += mviFileLine("99", {}) + "\r\n";
        // The name stays the same, so a second call replaces the file of the first. The log of the
        // import then lies beside it as CALC.ERR.
        std::string name = in("CALC.DAT");
        testsupport::writeAll(name, bytes);
        return name;
    }
    // Every live position in record order, all fields the import writes.
    std::vector<std::string> positionsNow() {
        std::vector<std::string> out;
        dbf::Table t;
        // A table that cannot be opened gives an empty list, the same as a table without
        // positions.
        if (!t.open(posTable(), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
            // Records marked as deleted stay in a dbf file until it is packed, so they have to be
            // passed over to see what the user would see.
            if (t.deleted()) continue;
            // The text starts with OZ and UPOS, so a caller can cut it at the first blank to get
            // the key. Status and its description stand together: "NNT1" is status "N" with
            // description "NT1".
            std::string s = t.getString("OZ", true) + "/" + t.getString("UPOS", true) + " " +
                            t.getString("PSTATUS", true) + t.getString("PSTATDESCR", true) + " " +
                            t.getString("MATCODE", true) + " [" + t.getMemo("KURZTEXT") + "] [" +
                            t.getMemo("LANGTEXT") + "]";
            // The order of these seven numbers is what the expected texts rely on: "3 10 10 0 0 0
            // 0" is quantity 3, total price 10, first price part 10, and zeros for the rest.
            for (const char* f : {"MENGE", "EP", "EP1", "EP2", "KOSTEN", "MONTAGEH", "MONTAGEM"})
                s += " " + num::shortestText(t.getNumber(f));
            s += " " + t.getString("EINHEIT", true) + " " + t.getString("KG", true);
            out.push_back(s);
        }
        return out;
    }
    std::map<std::string, std::string> titlesNow() {
        // The map sorts the titles by OZ, so the order of the records does not count. Two records
        // with the same OZ would show as one.
        std::map<std::string, std::string> out;
        dbf::Table t;
        if (!t.open(titleTable(), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            if (!t.deleted()) out[t.getString("OZ", true)] = t.getString("TITELZ1", true);
        return out;
    }
    std::map<std::string, double> takeOffNow() {
        std::map<std::string, double> out;
        dbf::Table t;
        if (!t.open(maTable(), dbf::Share::Shared)) return out;
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
            if (t.deleted()) continue;
            // The key marks entries made as a plain number under the general term with "allg". An
            // entry of another form keeps the bare key and so cannot pass for one the import
            // wrote.
            std::string key = t.getString("OZ", true) + "/" + t.getString("UPOS", true);
            // A record of the whole position: entered as a number under the general term.
            if (t.getNumber("INPUTMODE") == 2 && t.getNumber("NROB1") == -1 &&
                t.getString("OB1", true) == common::trimSpaces(KXALLGEMEINTOKEN()))
                key += " allg";
            // Quantities are added up per key, so two entries for one position show as their sum
            // and not as two.
            out[key] += t.getNumber("MENGE");
        }
        return out;
    }
    // A missing log reads as an empty text, so a search in it fails with a message and not with an
    // exception.
    std::string logText() const { return fs::readFile(in("CALC.ERR")).value_or(""); }
    // Returns the answer of the import: 1 when the file was refused or the user said no, 2
    // otherwise. A 2 alone does not prove an import, because a file that is stopped by an error in
    // its records gives 2 as well.
    std::int16_t run(const std::string& name, bool supplements = false, bool takeOff = false) {
        // The import takes the file name by reference, so it gets a copy of its own.
        std::string f = name;
        return IMPORTORXGTEMORVEN(0, f, supplements, "NT1", takeOff);
    }
    std::string mask_;
};

using MviV = std::vector<std::string>;

TEST_F(MorvenImportRevision, AnOwnExportComesBackIntoAnEmptyRevision) {
    settings("1122PPPP");
    titleRows({{"01", "Elektro"}, {"0101", "Leitungen"}});
    // The data fits the record fields: a KG of two characters, prices with two decimals,
    // short-text lines within their columns. A value that was cut on export could not come back
    // equal.
    sources({{"01010010", "000", "N", 2.5,
              "Kabel NYM\r\nGr\xC3\xB6\xC3\x9F"
              "e 3x1,5",
              "Zeile 1\r\n\r\nZeile 3", "m", "12345678901234567890", "AB", 4.2, 7.8, 10, 3, 12.5},
             {"01010010", "002", "N", 1, "Dose", "", "St", "", "", 1, 2, 0, 0, 0},
             {"01010020", "000", "N", 7, "Draht", "Text", "kg", "", "", 0, 0, 0, 0, 0}});
    const MviV before = positionsNow();
    const std::string name = in("CALC.DAT");
    ASSERT_EQ(EXPORTORXGTEMORVEN(0, name, false, false, true), 0);
    // An empty revision.
    for (const std::string& t : {posTable(), titleTable()}) {
        // The memo file goes with its table. Left behind, it would no longer belong to the new
        // table created under the same name.
        std::filesystem::remove(t);
        std::filesystem::remove(fs::withExtension(t, "DBT"));
    }
    ASSERT_TRUE(CHECKKXLVPOS(posTable()));
    ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));

    // One answer is enough, because an empty revision raises no question about overwriting.
    migt::queueAnswer(gui::IDOK);
    ASSERT_EQ(run(name), 2);
    ASSERT_EQ(migt::shownBoxes().size(), 1u);
    EXPECT_EQ(migt::shownBoxes()[0].text, "Importiere MORVEN Kalkumax-Export-File.");
    EXPECT_EQ(positionsNow(), before);
    const auto titles = titlesNow();
    // The import adds the titles 99 and 9999 itself; they are not in the exported file.
    EXPECT_EQ(titles, (std::map<std::string, std::string>{{"01", "Elektro"},
                                                          {"0101", "Leitungen"},
                                                          {"99", "Offen, noch nicht beauftragt"},
                                                          {"9999", "Offen, noch nicht beauftragt"}}));
    const KXPROJEKTANGABEN p = stored();
    EXPECT_EQ(p._XCOZMASKE, "1122PPPP");
    // A full import puts an "N" behind the project number. The import of a supplement leaves the
    // number alone.
    EXPECT_EQ(p._XCPROJEKTNUMMER, "4711N");
    EXPECT_EQ(p._XCBEARBEITER, "Meier");
    EXPECT_EQ(p._XCPROJEKTBEZ, "Schule");
    // Both price parts are switched on and named by the import, and the currency is set, although
    // settings() stored none of this.
    EXPECT_TRUE(p._XLEPAN1);
    EXPECT_EQ(p._XCBEZEPAN1, "Material");
    EXPECT_TRUE(p._XLEPAN2);
    EXPECT_EQ(p._XCBEZEPAN2, "Lohn");
    EXPECT_EQ(p._XCCURBASE, "DEM");
    EXPECT_EQ(p._XCCURCUR, "DEM");
    EXPECT_NE(logText().find("Warnungen: 0\r\nFehler: 0"), std::string::npos) << logText();
}

// The reader turns the blanks of an OZ field into zeros: a position under a
// title with an empty level, and one without index, come back with the OZ they
// had; record 10's texts come back as the export wrote them.
TEST_F(MorvenImportRevision, BlankTitleLevelsAndProjectTextsComeBackAsTheyWere) {
    {
        // The export takes the project name from the settings, so the umlaut has to be stored
        // before the file is written.
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCPROJEKTBEZ = "B\xC3\xBCrohaus";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    titleRows({{"02", "Steckdosen"}});
    // Nine characters as the mask "1122PPPPI" asks: title 02, an empty second level, position 0010
    // and a blank index. The third position has index "A", so a blank and a used index are both
    // covered.
    sources({{"02  0010 ", "000", "N", 3, "Dose"},
             {"02  0010 ", "002", "N", 1, "Rahmen"},
             {"02  0020A", "000", "N", 2, "Schalter"}});
    const MviV before = positionsNow();
    const std::string name = in("CALC.DAT");
    ASSERT_EQ(EXPORTORXGTEMORVEN(0, name, false, false, true), 0);
    migt::queueAnswer(gui::IDOK);
    // The revision still holds its positions, so the import asks before it overwrites them, and
    // this is the answer.
    migt::queueAnswer(gui::IDYES);
    ASSERT_EQ(run(name), 2);
    EXPECT_EQ(positionsNow(), before);
    EXPECT_EQ(titlesNow().count("02"), 1u);
    EXPECT_EQ(stored()._XCPROJEKTBEZ, "B\xC3\xBCrohaus");
}

// Files of the MORVEN system: the mask comes from their position numbers.
TEST_F(MorvenImportRevision, SystemFilesTakeTheMaskTheirNumbersNeed) {
    struct Case {
        const char* name;
        std::string indexColumn;
        MviV records;
        MviV positions;
        MviV titles;
    };
    // With an index, "1503" is position 150 with index 3, and "12 5  1503 001" becomes 12, 05,
    // 0150, 3 with UPOS 001. Without one, "120" is the whole position. The titles are formed from
    // the position numbers, as these files bring no record 30.
    const std::vector<Case> cases{
        {"with index",
         "X",
         {"12 5  1503 001", "03 4  0151 001"},
         {"120501503/001", "030400151/001"},
         {"03", "0304", "12", "1205", "99", "9999"}},
        {"without index", " ", {"03 4  120"}, {"03040120/000"}, {"03", "0304", "99", "9999"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears boxes and answers of the case before, so that box 0 below belongs to this run.
        migt::reset();
        // The extra character lands in column 36, which decides between an index, no index and an
        // own export.
        MviV lines{mviFileLine("01", {{32, "0001" + c.indexColumn}})};
        for (const std::string& oz : c.records) {
            lines.push_back(mviFileLine("20", {{4, oz}, {53, "Text"}}));
            lines.push_back(mviFileLine("21", {{4, oz}, {20, "00000200"}, {33, "ST"}}));
        }
        migt::queueAnswer(gui::IDOK);
        migt::queueAnswer(gui::IDYES);
        ASSERT_EQ(run(file(lines)), 2);
        EXPECT_EQ(migt::shownBoxes()[0].text, "Importiere MORVEN AS400-Export-File.");
        MviV keys;
        for (const std::string& p : positionsNow()) keys.push_back(p.substr(0, p.find(' ')));
        // The list is in record order, so it also shows that positions are stored in the order of
        // the file: 12 before 03.
        EXPECT_EQ(keys, c.positions);
        MviV titles;
        for (const auto& [oz, text] : titlesNow()) titles.push_back(oz);
        EXPECT_EQ(titles, c.titles);
        // The derived mask is shorter ("112PPPI" or "12PPP"), but it is mapped to a standard mask,
        // which here equals the one of the project.
        EXPECT_EQ(stored()._XCOZMASKE, "1122PPPPI");
    }
}

// A file that would stop the import changes nothing; its log tells why.
TEST_F(MorvenImportRevision, AnErrorInTheFileLeavesTheRevisionAsItWas) {
    struct Case {
        const char* name;
        MviV lines;
        const char* where;
        const char* logged;
        const char* box;
    };
    // The line numbers count from the head record: the doubled position is the fourth record of
    // its file, the zero position the third. A "0" in the index place means no index, which is why
    // "020100100" is logged as 02010010.
    const std::vector<Case> cases{
        {"doubled position",
         {mviFileLine("01", {{32, "0000K"}}), mviFileLine("02", {{4, "1122PPPPIUUU"}}),
          mviFileLine("20", {{4, "020100100"}, {53, "A"}}), mviFileLine("20", {{4, "020100100"}, {53, "B"}})},
         "Zeile:       4 Pos: ",
         "Fehler   : Positionsnummer doppelt vergeben : 02010010,000",
         "Fehler in Importdatei. -> Abbruch"},
        {"position zero",
         {mviFileLine("01", {{32, "0001X"}}), mviFileLine("20", {{4, "02 1  0010"}, {53, "A"}}),
          mviFileLine("20", {{4, "02 1  00000"}, {53, "B"}})},
         "Zeile:       3 ",
         "Fehler   : Position = 0",
         "Fehler in Importdatei. --> Abbruch"},
    };
    titleRows({{"01", "Elektro"}, {"0101", "Leitungen"}});
    sources({{"01010010", "000", "N", 2.5, "Kabel"}});
    quantities({{"01010010", 4}});
    const MviV before = positionsNow();
    const auto titlesBefore = titlesNow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        migt::reset();
        migt::queueAnswer(gui::IDOK);
        migt::queueAnswer(gui::IDYES);
        // Three boxes appear: the kind of file, the overwrite question and the error. The user has
        // already agreed to overwrite, and still nothing may be changed.
        migt::queueAnswer(gui::IDOK);
        // The answer is 2 here too, so the tables and the log have to tell that nothing was
        // imported.
        EXPECT_EQ(run(file(c.lines)), 2);
        ASSERT_EQ(migt::shownBoxes().size(), 3u);
        EXPECT_EQ(migt::shownBoxes()[2].text, c.box);
        EXPECT_EQ(positionsNow(), before);
        EXPECT_EQ(titlesNow(), titlesBefore);
        // The single take-off entry must still be there, since a full import would replace the
        // take-off along with the positions.
        EXPECT_EQ(takeOffNow().size(), 1u);
        EXPECT_EQ(stored()._XCPROJEKTNUMMER, "4711");
        EXPECT_NE(logText().find(std::string(c.where)), std::string::npos) << logText();
        // The CR LF after the text makes sure the message ends there and is not just the start of
        // a longer one.
        EXPECT_NE(logText().find(std::string(c.logged) + "\r\n"), std::string::npos) << logText();
        EXPECT_NE(logText().find("Warnungen: 0\r\nFehler: 1"), std::string::npos) << logText();
    }
}

TEST_F(MorvenImportRevision, NoToTheOverwriteQuestionChangesNothing) {
    titleRows({{"01", "Elektro"}});
    sources({{"01010010", "000", "N", 2.5, "Kabel"}});
    const MviV before = positionsNow();
    migt::queueAnswer(gui::IDOK);
    migt::queueAnswer(gui::IDNO);
    (void)file({mviFileLine("01", {{32, "0000K"}}), mviFileLine("02", {{4, "1122PPPPIUUU"}}),
                mviFileLine("20", {{4, "020100100"}, {53, "A"}})});
    // The revision's indexes as the editor leaves them: No keeps them too.
    {
        // Opening an LV builds the index file of the positions, so there is one that a refused
        // import could remove by mistake.
        classification::OZMASKE mask("1122PPPPI");
        KXPROJEKTANGABEN pa = stored();
        LV lv(posTable(), posIndex(), mask, pa, false);
        ASSERT_EQ(lv._XSIRC, 0);
    }
    ASSERT_TRUE(fs::fileExists(posIndex()));
    // Taken after the exchange file and the index exist. The file() call below writes the same
    // bytes again, so it does not count as a change.
    const auto folder = testsupport::folderSnapshot(project);
    EXPECT_EQ(run(file({mviFileLine("01", {{32, "0000K"}}), mviFileLine("02", {{4, "1122PPPPIUUU"}}),
                        mviFileLine("20", {{4, "020100100"}, {53, "A"}})})),
              1);
    ASSERT_EQ(migt::shownBoxes().size(), 2u);
    EXPECT_EQ(migt::shownBoxes()[1].text, "Vorhandene LV-Datenbank wird überschrieben.\r\nFortfahren ?");
    // No has to be the default button, so that pressing Enter without reading does not overwrite
    // the positions.
    EXPECT_EQ(migt::shownBoxes()[1].flags & gui::MB_DEFBUTTON2, gui::MB_DEFBUTTON2);
    EXPECT_EQ(positionsNow(), before);
    EXPECT_EQ(titlesNow().size(), 1u);
    EXPECT_EQ(stored()._XCOZMASKE, "1122PPPPI");
    // The working index of the import must be gone as well after a No.
    EXPECT_FALSE(fs::fileExists(in("MORVENIMP.NTX")));
    EXPECT_EQ(testsupport::folderChanges(folder, testsupport::folderSnapshot(project)), "");
}

// Kind "4" lowers a supplement's quantity and keeps its prices as stated; a
// full import takes the record's negated prices.
TEST_F(MorvenImportRevision, KindFourInSupplementsAndInAFullImport) {
    settings("1122PPPP");
    titleRows({{"01", "Elektro"}, {"0101", "Leitungen"}});
    // Three kinds of position are present, and the file touches just the first. The other two have
    // to remain without take-off entries.
    sources({{"01010010", "000", "N", 5, "Kabel"},
             {"01010020", "000", "H", 1, "Hinweis"},
             {"01010030", "000", "A", 1, "Alternative"}});
    const std::string name = file(
        {mviFileLine("01", {{32, "0000K"}}), mviFileLine("02", {{4, "1122PPPPUUU"}}),
         mviFileLine("20", {{4, "01010010"}, {53, "Kabel neu"}}),
         mviFileLine("21", {{4, "01010010"}, {18, "4"}, {20, "00000200"}, {33, "ST"}, {95, "00001000"}}),
         mviFileLine("20", {{4, "01010040"}, {53, "Dose"}}),
         mviFileLine("21", {{4, "01010040"}, {20, "00000300"}, {33, "ST"}})});
    // A supplement adds to the revision and does not replace it, so the overwrite question does
    // not come.
    migt::queueAnswer(gui::IDOK);
    ASSERT_EQ(run(name, true, true), 2);
    const MviV after = positionsNow();
    ASSERT_EQ(after.size(), 4u);
    // The stored quantity 5 is lowered by 2.00 to 3, while the price stays at plus 10. The short
    // text is replaced, and status "N" with "NT1" marks the position as part of the supplement.
    EXPECT_EQ(after[0], "01010010/000 NNT1  [Kabel neu] [] 3 10 10 0 0 0 0 St ");
    EXPECT_EQ(after[3].substr(0, 24), "01010040/000 NNT1  [Dose");
    // The take-off gets the new quantity of 3 and not the change of -2. The new position gets its
    // own 3.
    EXPECT_EQ(takeOffNow(), (std::map<std::string, double>{{"01010010/000 allg", 3}, {"01010040/000 allg", 3}}));
    EXPECT_EQ(stored()._XCPROJEKTNUMMER, "4711");

    migt::reset();
    migt::queueAnswer(gui::IDOK);
    migt::queueAnswer(gui::IDYES);
    ASSERT_EQ(run(name), 2);
    const MviV full = positionsNow();
    ASSERT_EQ(full.size(), 2u);
    // In a full import the same record gives quantity 2 and a price of -10: the sign that the
    // record reader turned is kept, and there is no older quantity to lower.
    EXPECT_EQ(full[0], "01010010/000 A  [Kabel neu] [] 2 -10 -10 0 0 0 0 St ");
    // The run before left two take-off entries. A full import without take-off clears them, as
    // they belong to positions that were replaced.
    EXPECT_TRUE(takeOffNow().empty());
}

TEST_F(MorvenImportRevision, AnOrphanRecordIsLoggedAndPassedOver) {
    // The revision is empty, so one answer for the first box is enough.
    migt::queueAnswer(gui::IDOK);
    ASSERT_EQ(run(file({mviFileLine("01", {{32, "0000K"}}), mviFileLine("02", {{4, "1122PPPPIUUU"}}),
                        mviFileLine("21", {{4, "020100100"}, {20, "00000900"}, {33, "ST"}}),
                        mviFileLine("25", {{4, "020100100"}, {18, "verloren"}}),
                        mviFileLine("20", {{4, "020100100"}, {53, "A"}}),
                        mviFileLine("21", {{4, "020100100"}, {20, "00000100"}, {33, "ST"}})}),
                  false, true),
              2);
    const MviV after = positionsNow();
    ASSERT_EQ(after.size(), 1u);
    // The quantity is 1 and the long text is empty, so neither the 9 nor "verloren" from the
    // records ahead of the position was kept for it, although they carry the same OZ.
    EXPECT_EQ(after[0], "02010010/000 A  [A] [] 1 0 0 0 0 0 0 St ");
    // Both orphans are logged as errors, yet the import goes on, unlike with a doubled or a zero
    // position.
    EXPECT_NE(logText().find("Zeile:       3 Pos: "), std::string::npos) << logText();
    EXPECT_NE(logText().find("Fehler   : Satzart 21 ohne vorangehende Satzart 20"), std::string::npos) << logText();
    EXPECT_NE(logText().find("Fehler   : Satzart 25 ohne vorangehende Satzart 20"), std::string::npos) << logText();
    // The take-off follows the quantity of the accepted record 21 and has nothing from the orphan.
    EXPECT_EQ(takeOffNow(), (std::map<std::string, double>{{"02010010/000 allg", 1}}));
}

TEST_F(MorvenImportRevision, AMaskOtherThanTheLockedOneIsRefused) {
    sources({{"01010010", "000", "N", 2.5, "Kabel"}});
    const MviV before = positionsNow();
    migt::queueAnswer(gui::IDOK);
    migt::queueAnswer(gui::IDOK);
    // The mask "12PPP" of record 02 differs from the "1122PPPPI" of the settings. Taking it over
    // would make the stored position numbers unreadable, so the file is refused.
    EXPECT_EQ(run(file({mviFileLine("01", {{32, "0000K"}}), mviFileLine("02", {{4, "12PPPUUU"}}),
                        mviFileLine("30", {{4, "01"}})})),
              1);
    ASSERT_EQ(migt::shownBoxes().size(), 2u);
    EXPECT_EQ(migt::shownBoxes()[1].text,
              "Ungültige OZ-Maske: 12PPP,\r\ndefinierte OZ-Maske für dieses Projekt: 1122PPPPI.");
    EXPECT_EQ(positionsNow(), before);
    // The refusal comes before the records are checked, so no log file is left.
    EXPECT_FALSE(fs::fileExists(in("CALC.ERR")));

    migt::reset();
    migt::queueAnswer(gui::IDOK);
    // A missing file is reported with a single box; the one that names the kind of file does not
    // appear.
    EXPECT_EQ(run(in("NO.DAT")), 1);
    ASSERT_EQ(migt::shownBoxes().size(), 1u);
    EXPECT_EQ(migt::shownBoxes()[0].text, "Kann Austauschdatei " + in("NO.DAT") + " nicht öffnen.");
}

// Killed at any moment, the import leaves the revision, the settings and
// the project number of the project's MVLT.INI wholly as they were or wholly
// imported.
TEST_F(MorvenImportRevision, KilledAtAnyMomentTheRevisionIsWhollyOldOrWhollyNew) {
    titleRows({{"01", "Elektro"}, {"0101", "Leitungen"}});
    sources({{"01010010", "000", "N", 2.5, "Kabel"}});
    quantities({{"01010010", 4}});
    // The INI file is given a project number of its own before the loop, so there is an old value
    // to compare with after a kill.
    testsupport::writeAll(std::filesystem::path(in("MVLT.INI")), "[PROJECT]\r\nPROJECTNO=0815\r\n");
    (void)file({mviFileLine("01", {{6, "424242"}, {12, "07"}, {32, "0000K"}}), mviFileLine("02", {{4, "1122PPPPIUUU"}}),
                mviFileLine("20", {{4, "020100100"}, {53, "A"}}), mviFileLine("20", {{4, "020100200"}, {53, "B"}})});
    testsupport::TempFolder work;
    // Each round works on a fresh copy of the project, so one killed import cannot influence the
    // next. The answers are queued inside the import function for the same reason.
    const auto counts = testsupport::killLoop(
        work.path(), [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
        [](const std::filesystem::path& dir) {
            migt::queueAnswer(gui::IDOK);
            migt::queueAnswer(gui::IDYES);
            std::string name = (dir / "CALC.DAT").string();
            return IMPORTORXGTEMORVEN(0, name, false, "NT1", true) == 2;
        },
        60, 223, {}, {}, {"MORVENIMP.NTX"}, {"MVLT.INI"});
    // All 60 rounds must end in one of the two whole states; a mixed result would make the sum
    // smaller.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 60);
}

// Every call of the file layer fails in turn, as a full disk from there on and
// as one I/O error: the revision is wholly as it was or wholly imported, and
// the box names the file and why.
TEST_F(MorvenImportRevision, EveryWriteFailsInTurnAndTheRevisionIsWhollyOldOrWhollyNew) {
    titleRows({{"01", "Elektro"}, {"0101", "Leitungen"}});
    sources({{"01010010", "000", "N", 2.5, "Kabel"}});
    quantities({{"01010010", 4}});
    (void)file({mviFileLine("01", {{6, "424242"}, {12, "07"}, {32, "0000K"}}), mviFileLine("02", {{4, "1122PPPPIUUU"}}),
                mviFileLine("20", {{4, "020100100"}, {53, "A"}}), mviFileLine("20", {{4, "020100200"}, {53, "B"}})});
    const std::string name = in("CALC.DAT");
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            project.string(), error, onwards,
            [&] {
                // The loop runs this again for every fault, so boxes and answers start from
                // nothing each time. That is also why the boxes can be read from 0.
                migt::reset();
                migt::setFailureHandler([](const std::string&) {});
                migt::queueAnswer(gui::IDOK);
                migt::queueAnswer(gui::IDYES);
                testsupport::RunAnswer a;
                // Each run gets its own copy of the name, because the import takes it by
                // reference.
                std::string file = name;
                a.ok = IMPORTORXGTEMORVEN(0, file, false, "NT1", true) == 2;
                a.box = testsupport::boxesSince(0);
                return a;
            },
            [](std::map<std::string, std::string>& files) { files.erase("CALC.ERR"); });
        testsupport::printFaultLoop("tender import (Morven)", error, counts);
        EXPECT_EQ(counts.problems, "");
        // More than five failing calls must have been reached; otherwise the zeros below would say
        // little.
        EXPECT_GT(counts.failedCalls, 5);
        // None of the runs may leave a mix of old and new, an emptied file, or report success
        // although a call failed. The log CALC.ERR is taken out of the comparison, as it differs
        // from run to run.
        EXPECT_EQ(counts.mixed, 0);
        EXPECT_EQ(counts.empty, 0);
        EXPECT_EQ(counts.successes, 0);
    }
}

namespace {

// The revision's tables (the files of revision 3) by name with their bytes.
std::map<std::string, std::string> revisionState(const std::filesystem::path& dir) {
    // Just tables whose names begin with "3__" are kept; rfind with position 0 tests the start of
    // the name. The shared settings are left out, because the other workstation may change them.
    std::map<std::string, std::string> out;
    for (const auto& [name, bytes] : testsupport::tableSnapshot(dir))
        if (name.rfind("3__", 0) == 0) out[name] = bytes;
    return out;
}

}  // namespace

// Workstation A's import is killed; workstation B, which keeps the project
// settings open, writes them after that; the next opening recovers: B's
// settings stay, and the revision is wholly as it was (wholly imported only
// where the kill came after the import's end).
TEST_F(MorvenImportRevision, ARecoveryKeepsTheSettingsAnotherWorkstationWroteAfterTheKill) {
    titleRows({{"01", "Elektro"}, {"0101", "Leitungen"}});
    sources({{"01010010", "000", "N", 2.5, "Kabel"}});
    quantities({{"01010010", 4}});
    (void)file({mviFileLine("01", {{32, "0000K"}}), mviFileLine("02", {{4, "1122PPPPIUUU"}}),
                mviFileLine("20", {{4, "020100100"}, {53, "A"}}), mviFileLine("20", {{4, "020100200"}, {53, "B"}})});
    // Takes the folder as an argument, so the same import serves the undisturbed run below and the
    // runs that are killed.
    const auto import = [](const std::filesystem::path& dir) {
        migt::queueAnswer(gui::IDOK);
        migt::queueAnswer(gui::IDYES);
        std::string name = (dir / "CALC.DAT").string();
        return IMPORTORXGTEMORVEN(0, name, false, "NT1", true) == 2;
    };
    testsupport::TempFolder work;
    const auto oldState = revisionState(project);
    const std::filesystem::path whole = work.path() / "imported";
    std::filesystem::copy(project, whole);
    // The reference import runs in a child process, so the project directory it sets and the
    // answers it uses up do not reach the test itself. The child leaves with _exit, which skips
    // the cleanup of the parent's test run.
    const pid_t pid = tamo::testsupport::forkWithTimeLimit();
    if (pid == 0) {
        app::setCurrentProjectDirectory(whole.string());
        ::_exit(import(whole) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child answers 0 for a complete import. A crash or a time limit shows as no normal exit
    // and stops the test here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto newState = revisionState(whole);
    // If the import changed nothing, old and new would be the same and the check in the loop could
    // not tell them apart.
    ASSERT_NE(newState, oldState);

    auto t = tender::testing::settingsKillTest(
        [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); }, import);
    // The settings check of every such test, and the revision wholly old or new besides.
    const auto settingsKept = t.check;
    // Replaces the check by a stricter one that calls the first at its end. The first was copied
    // before, because a call to t.check from in here would call itself without end.
    t.check = [&](const std::filesystem::path& dir, int round, bool cut) {
        std::string wrong;
        const auto state = revisionState(dir);
        // An import that was cut off has to be rolled back to the old state. If the kill came
        // after its end, the new state is right too.
        if (cut ? state != oldState : (state != oldState && state != newState))
            wrong += "the revision is neither old nor new: " + testsupport::snapshotDiff(oldState, state) + "; ";
        return wrong + settingsKept(dir, round, cut);
    };
    const auto counts = testsupport::sharedKillLoop(work.path(), t, 30);
    // All 30 rounds have to be cut off within the import, otherwise the recovery was not tested in
    // each of them.
    EXPECT_EQ(counts.cut, 30);
}

// A file refused before anything is read into the revision leaves the
// project folder byte for byte as it was, the revision's indexes included.
TEST_F(MorvenImportRevision, ARefusedFileLeavesTheProjectFolderUnchanged) {
    sources({{"01010010", "000", "N", 2.5, "Kabel"}});
    // The index files hold plain text and no real index. If the import rebuilt, opened for writing
    // or removed one before it refuses the file, the bytes would differ.
    for (const char* name :
         {"KXLVPOS.NTX", "KXLVPOS2.NTX", "KXLVTITEL.NTX", "KXMA.NTX", "KXMA2.NTX", "KXMA3.NTX", "KXLVUPOS.NTX"})
        testsupport::writeAll(in(KXDBNAME(3, name)), std::string("index ") + name);
    // Written ahead of the snapshots, so the exchange file itself does not count as a change of
    // the folder.
    const std::string other = file(
        {mviFileLine("01", {{32, "0000K"}}), mviFileLine("02", {{4, "12PPPUUU"}}), mviFileLine("30", {{4, "01"}})});
    struct Case {
        const char* name;
        std::string file;
        std::size_t boxes;
    };
    // The missing file stops at the first box. The other mask first shows the kind of file and
    // then the refusal, which makes two.
    const Case cases[] = {
        {"missing file", in("NO.DAT"), 1},
        {"mask other than the locked one", other, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so a change is reported under the case that made it.
        const auto before = testsupport::folderSnapshot(project);
        migt::reset();
        migt::queueAnswer(gui::IDOK);
        migt::queueAnswer(gui::IDOK);
        EXPECT_EQ(run(c.file), 1);
        EXPECT_EQ(migt::shownBoxes().size(), c.boxes);
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    }
}

// A hostile file is refused whole with the file, the line and the reason
// before anything is read into the revision: the project folder stays byte
// for byte as it was. The file comes from outside the project, where its
// log goes too.
TEST_F(MorvenImportRevision, HostileFilesAreRefusedWholeAndTheFolderStaysAsItWas) {
    settings("1122PPPP");
    titleRows({{"01", "Elektro"}, {"0101", "Leitungen"}});
    sources({{"01010010", "000", "N", 2.5, "Kabel", "Lang"},
             {"01010020", "000", "N", 1, "Dose"},
             {"01010030", "000", "N", 7, "Draht"}});
    // The folder lies beside the project and not in it, so the exchange file and its log do not
    // disturb the comparison of the project folder.
    const std::filesystem::path outside = project.parent_path() / "outside";
    std::filesystem::create_directories(outside);
    const std::string name = (outside / "CALC.DAT").string();
    // A real export is the base for the damaged files, so what is wrong with each is just the
    // damage made to it.
    ASSERT_EQ(EXPORTORXGTEMORVEN(0, name, false, false, true), 0);
    const std::string whole = fs::readFile(name).value_or("");
    const std::size_t line = 147;  // 145 characters and CR LF
    // The cases cut and insert by line length, which works only if all lines have the same one.
    // The second condition makes sure that a file cut in half breaks off inside a line.
    ASSERT_EQ(whole.size() % line, 0u);
    ASSERT_NE((whole.size() / 2) % line, 0u) << "half must fall inside a line";
    struct Case {
        std::string name, bytes, reason;
    };
    std::vector<Case> cases;
    // The texts stand in the order in which hostileVariants returns its files. A variant that is
    // added or moved there needs the same change here, because the loop pairs them by position.
    const std::string reasons[] = {"Die Datei ist leer.",
                                   "Zeile 1:\r\nDie Datei ist unvollständig",
                                   "Die Datei ist unvollständig: ihre letzte Zeile bricht ab.",
                                   "Zeile 5:\r\nDie Datei ist unvollständig",
                                   "Steuerzeichen",
                                   "NUL-Zeichen",
                                   "Zeile 5:\r\nDie Datei enthält NUL-Zeichen"};
    std::size_t n = 0;
    // The offset is 60 characters into the fifth line, which is why two of the reasons name "Zeile
    // 5".
    for (const auto& v : testsupport::hostileVariants(whole, 4 * line + 60))
        cases.push_back({v.name, v.bytes, reasons[n++]});
    // The first record 21, its quantity (columns 20-27) made garbage.
    std::string garbage = whole;
    // The search finds the line break in front of the record; the 2 steps over CR LF to its "$".
    const std::size_t at21 = garbage.find("\r\n$21") + 2;
    ASSERT_NE(at21, std::string::npos);
    // Offset 19 is column 20, and the new text has 8 characters as the field has. The line keeps
    // its length, so the number is refused and not the shape of the line.
    garbage.replace(at21 + 19, 8, "1e308xyz");
    std::string printable = testsupport::randomBytes(8000, false);
    for (std::size_t i = 0; i < printable.size(); ++i) {
        // Maps each byte to one of the 95 printable ASCII characters from the blank to "~", so
        // this case is not refused for control characters.
        printable[i] = static_cast<char>(' ' + static_cast<unsigned char>(printable[i]) % 95);
        // A line break after 145 characters gives the lines their right length, which leaves the
        // unknown record type as the reason. The extra step passes over the LF, which the next
        // round would otherwise turn into a printable character.
        if (i % 147 == 145) printable.replace(i, 2, "\r\n"), ++i;
    }
    printable += "\r\n";
    // These files have mostly correct lines and a wrong whole: no end record, no content, or
    // records after the end record. The message therefore has to come from looking at the entire
    // file before the import starts.
    cases.insert(
        cases.end(),
        {
            {"cut at a line end", whole.substr(0, whole.size() - 2 * line), "der Schlusssatz 99 fehlt."},
            {"garbage quantity", garbage, "Ungültige Zahl: 1e308xyz"},
            {"printable garbage", printable, "Zeile 1:\r\nUnbekannte Satzart:"},
            {"headers only", whole.substr(0, 3 * line), "keine Überschrift und keine Position"},
            {"the file twice", whole + whole, "Nach dem Schlusssatz 99 folgt ein weiterer Satz."},
            {"4 MB",
             [&whole] {
                 // Whole copies are added until the size reaches 4 MiB, so the lines stay
                 // complete, and the first record after the first 99 is what gets refused.
                 std::string big;
                 while (big.size() < (4u << 20)) big += whole;
                 return big;
             }(),
             "Nach dem Schlusssatz 99 folgt ein weiterer Satz."},
            {"overlong line", whole.substr(0, 4 * line) + std::string(5000, 'A') + "\r\n" + whole.substr(4 * line),
             "Zeile 5:\r\nDie Zeile ist länger als 150 Zeichen."},
        });
    // One snapshot serves all cases, so a change made by an early one would show in those after it
    // too.
    const auto before = testsupport::folderSnapshot(project);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeAll(name, c.bytes);
        migt::reset();
        // The refusal is the one box shown. There is no overwrite question, although the revision
        // holds positions.
        migt::queueAnswer(gui::IDOK);
        EXPECT_EQ(run(name), 1);
        ASSERT_EQ(migt::shownBoxes().size(), 1u);
        const std::string& text = migt::shownBoxes()[0].text;
        // The message has to begin with the statement that nothing was changed, followed by the
        // file name; rfind with position 0 accepts no other place.
        EXPECT_EQ(text.rfind("Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + name, 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(project)), "");
    }
}

}  // namespace
