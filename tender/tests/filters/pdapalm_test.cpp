// The handheld exchange of quantities: the export's groups and lines, its
// separators and a file that cannot be written; the import's line layouts,
// updates, deletions, new positions and the group boundaries.
#include "tender/filters/pdapalm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/faultloop.h"
#include "testsupport/foldersnapshot.h"
#include "testsupport/hostilefiles.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
using tamo::tender::filters::CSVFORMATSTR;
using tamo::tender::filters::EXPORTPDAPALM;
using tamo::tender::filters::IMPORTPDAPALM;
namespace pdagt = tamo::gui::test;

namespace {

struct PdaPalmPos {
    std::string oz;
    std::string dsp;
};
struct PdaPalmRec {
    std::string oboz;
    std::string oz;
    double menge;
};

// A revision under the mask "1122PPPPI" with titles 01, 0101, 0102, ordering
// system 1 (stored under its own OZ "001") with its terms "01", "0101" and
// "0102".
class PdaPalmRevision : public tender_test::RevisionEnv {
protected:
    void SetUp() override {
        RevisionEnv::SetUp();
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = "1122PPPPI";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
        titles({"01", "0101", "0102"});
        const std::filesystem::path prof = setup->CPROF();
        std::filesystem::create_directories(prof);
        testsupport::writeAll(prof / "OYOS.INI",
                              "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\n"
                              "OZMask=112233\r\nDescr=Bauteile\r\n");
        ASSERT_TRUE(CHECKKXOBS(in("3__KXOBS.DBF")));
        dbf::Table t;
        ASSERT_TRUE(t.open(in("3__KXOBS.DBF"), dbf::Share::Exclusive));
        for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{
                 {"00101", "Haus"}, {"0010101", "Keller, \"Nord\""}, {"0010102", "Erdgeschoss"}}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
        }
    }
    void pdaPositions(const std::vector<PdaPalmPos>& rows) {
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const PdaPalmPos& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putString("PSTATUS", "A"));
            EXPECT_TRUE(t.putString("DSPSTRING", r.dsp));
        }
    }
    void pdaRecords(const std::vector<PdaPalmRec>& rows) {
        ASSERT_TRUE(CHECKKXMA(maTable()));
        {
            // Opening the records brings the table up to its ordering-term fields.
            MASSEN bringUp(maTable(), project.string(), 3);
            ASSERT_EQ(bringUp._XSIRC, 0);
            bringUp.DESTROY();
        }
        dbf::Table t;
        ASSERT_TRUE(t.open(maTable(), dbf::Share::Exclusive));
        for (const PdaPalmRec& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OBOZ1", r.oboz));
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("UPOS", "000"));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
        }
    }
    // The standard revision: two positions, records under both terms and one
    // without a term.
    void pdaStandard() {
        pdaPositions({{"01010010", "Schalter, \"weiss\" Unterputz lang"}, {"01020020", "Dose"}});
        pdaRecords({{"0102", "01020020", 7}, {"0101", "01010010", 12}, {"", "01010010", 3}, {"0101", "01020020", 1.5}});
    }
    // Live quantity records as "OBOZ1|OZ|MENGE|FMS|INPUTMODE" in table order.
    std::vector<std::string> pdaRecordRows() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(maTable(), dbf::Share::Exclusive));
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1)) {
            if (t.deleted()) continue;
            out.push_back(t.getString("OBOZ1", true) + "|" + t.getString("OZ", true) + "|" +
                          common::trimSpaces(t.getString("MENGE")) + "|" + t.getMemo("FMS") + "|" +
                          common::trimSpaces(t.getString("INPUTMODE")));
        }
        return out;
    }
    std::vector<std::string> pdaPositionRows() {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (bool more = t.goTop(); more && !t.eof(); more = t.skip(1))
            if (!t.deleted())
                out.push_back(t.getString("OZ", true) + "|" + t.getString("UPOS") + "|" + t.getString("PSTATUS") + "|" +
                              t.getMemo("KURZTEXT") + "|" + t.getString("DSPSTRING", true));
        return out;
    }
    std::string text(const std::string& file) const {
        const auto bytes = fs::readFile(file);
        return bytes ? *bytes : std::string("<unreadable>");
    }
};

TEST(PdaPalmText, CommasBecomePointsAndQuotesGo) {
    EXPECT_EQ(CSVFORMATSTR("a,b\"c\","), "a.bc.");
    EXPECT_EQ(CSVFORMATSTR(""), "");
}

TEST_F(PdaPalmRevision, ExportWritesOneGroupPerOrderingTerm) {
    pdaStandard();
    const std::string file = in("PALM.CSV");
    ASSERT_EQ(EXPORTPDAPALM(0, file), 0);
    EXPECT_EQ(text(file),
              "Keller. Nord\r\n"
              "KURZTEXT,IST,SOLL,OZ,1.1\r\n"
              "Schalter. weiss Un,,12.00,1.1.10\r\n"
              "Dose,,1.50,1.2.20\r\n"
              "---\r\n"
              "Erdgeschoss\r\n"
              "KURZTEXT,IST,SOLL,OZ,1.2\r\n"
              "Dose,,7.00,1.2.20\r\n"
              "---\r\n");
    EXPECT_TRUE(pdagt::shownBoxes().empty());
}

TEST_F(PdaPalmRevision, ExportKeepsThePointUnderACommaSeparator) {
    pdaStandard();
    const char oldDecimal = num::decimalSeparator();
    const char oldThousands = num::thousandsSeparator();
    num::setSeparators(',', '.');
    const std::string file = in("PALM.CSV");
    const auto result = EXPORTPDAPALM(0, file);
    num::setSeparators(oldDecimal, oldThousands);
    ASSERT_EQ(result, 0);
    EXPECT_NE(text(file).find("Schalter. weiss Un,,12.00,1.1.10\r\n"), std::string::npos);
}

TEST_F(PdaPalmRevision, ExportThatCannotBeWrittenSaysSoAndFails) {
    pdaStandard();
    pdagt::queueAnswer(gui::IDOK);
    EXPECT_EQ(EXPORTPDAPALM(0, "/dev/full"), 1);
    ASSERT_EQ(pdagt::shownBoxes().size(), 1u);
    EXPECT_EQ(pdagt::shownBoxes()[0].text, "Fehler beim Anlegen der Datei:\r\n/dev/full");
    EXPECT_NE(pdagt::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    // A folder where the file goes cannot be created at all.
    std::filesystem::create_directories(in("DIR.CSV"));
    pdagt::queueAnswer(gui::IDOK);
    EXPECT_EQ(EXPORTPDAPALM(0, in("DIR.CSV")), 1);
    EXPECT_EQ(pdagt::shownBoxes().size(), 2u);
}

// Tables still to be brought up to date that cannot be, on a full disk or
// at an I/O error: the export stops, the box names the file and why, and the
// file before stays.
TEST_F(PdaPalmRevision, TablesThatCannotBeBroughtUpToDateStopTheExportWithTheFileAndWhy) {
    pdaStandard();
    const std::string file = in("PALM.CSV");
    ASSERT_TRUE(fs::writeFileAtomic(file, "the export before\r\n", false));
    const std::string positionsBefore = testsupport::readAll(posTable());
    pdagt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        SCOPED_TRACE(error);
        const std::size_t shown = pdagt::shownBoxes().size();
        fs::failCalls(error, 1, onwards ? -1 : 1);
        EXPECT_EQ(EXPORTPDAPALM(0, file), 1);
        fs::clearFault();
        const std::string box = testsupport::boxesSince(shown);
        // The table or the copy it is rebuilt in.
        EXPECT_NE(box.find(posTable().substr(0, posTable().size() - 4)), std::string::npos) << box;
        EXPECT_NE(box.find(app::writeFailureReason(error)), std::string::npos) << box;
        EXPECT_EQ(testsupport::readAll(file), "the export before\r\n");
        EXPECT_EQ(testsupport::readAll(posTable()), positionsBefore);
    }
}

// Each write of the export fails in turn, as a disk that fills there and as
// one I/O error: the file before stays whole under its name, never cut or
// empty, and the box names the file and why.
TEST_F(PdaPalmRevision, ExportWithEveryWriteFailingInTurnKeepsTheFileBefore) {
    pdaStandard();
    const std::string file = in("PALM.CSV");
    // The tables as an opening leaves them (brought up to date, indexed).
    ASSERT_EQ(EXPORTPDAPALM(0, file), 0);
    ASSERT_TRUE(fs::writeFileAtomic(file, "the export before\r\n", false));
    pdagt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(project.string(), error, onwards, [&] {
            const std::size_t shown = pdagt::shownBoxes().size();
            testsupport::RunAnswer a;
            a.ok = EXPORTPDAPALM(0, file) == 0;
            a.box = testsupport::boxesSince(shown);
            return a;
        });
        testsupport::printFaultLoop("PDA export", error, counts);
        EXPECT_EQ(counts.problems, "");
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
    }
}

using PdaRows = std::vector<std::string>;
const PdaRows kPdaStandardRecords = {"0102|01020020|7.000||", "0101|01010010|12.000||", "|01010010|3.000||",
                                     "0101|01020020|1.500||"};

TEST_F(PdaPalmRevision, ImportOfTheUnchangedExportChangesNothing) {
    pdaStandard();
    const std::string file = in("PALM.CSV");
    ASSERT_EQ(EXPORTPDAPALM(0, file), 0);
    const PdaRows positions = pdaPositionRows();
    // Every line still has its empty actual column: nothing to take, and
    // the import says so rather than ending as done.
    pdagt::queueAnswer(gui::IDOK);
    ASSERT_EQ(IMPORTPDAPALM(0, file), 1);
    EXPECT_EQ(pdaRecordRows(), kPdaStandardRecords);
    EXPECT_EQ(pdaPositionRows(), positions);
    ASSERT_EQ(pdagt::shownBoxes().size(), 1u);
    EXPECT_EQ(pdagt::shownBoxes()[0].text, "Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" + file);
}

TEST_F(PdaPalmRevision, ImportLineCases) {
    struct Case {
        const char* name;
        std::string body;  // lines after the header of term 0101
        PdaRows records;
        std::size_t positions;
        std::string passed = {};  // the line the import names as passed over
    };
    const std::vector<Case> cases = {
        {"exported layout",
         "Schalter,5,12.00,1.1.10\r\n",
         {"0102|01020020|7.000||", "0101|01010010|5.000|5|3", "|01010010|3.000||", "0101|01020020|1.500||"},
         2},
        {"quantity and OZ",
         "2*3,1.2.20\r\n",
         {"0102|01020020|7.000||", "0101|01010010|12.000||", "|01010010|3.000||", "0101|01020020|6.000|2*3|3"},
         2},
        {"new position of an existing title",
         "Schalter neu,3,1.2.40\r\n",
         {"0102|01020020|7.000||", "0101|01010010|12.000||", "|01010010|3.000||", "0101|01020020|1.500||",
          "0101|01020040|3.000|3|3"},
         3},
        {"title missing", "Neu,3,1.3.40\r\n", kPdaStandardRecords, 2, "Zeile 3: Neu,3,1.3.40"},
        {"zero deletes", "0,1.1.10\r\n", {"0102|01020020|7.000||", "|01010010|3.000||", "0101|01020020|1.500||"}, 2},
        {"zero without record", "Neu,0,1.2.40\r\n", kPdaStandardRecords, 2},
        {"empty actual", "Dose,,1.50,1.2.20\r\n", kPdaStandardRecords, 2},
        {"not a number", "Dose,x,1.50,1.2.20\r\n", kPdaStandardRecords, 2, "Zeile 3: Dose,x,1.50,1.2.20"},
        {"no OZ", "Dose,5\r\n", kPdaStandardRecords, 2, "Zeile 3: Dose,5"},
        {"after the end", "---\r\n5,1.1.10\r\n", kPdaStandardRecords, 2, "Zeile 4: 5,1.1.10"},
        {"a run of commas in an added line", "Neu,3,,1.2.40\r\n", kPdaStandardRecords, 2, "Zeile 3: Neu,3,,1.2.40"},
        {"a quote ends the group",
         "\"Dose\",4,1.2.20\r\n5,1.1.10\r\n",
         {"0102|01020020|7.000||", "0101|01010010|12.000||", "|01010010|3.000||", "0101|01020020|4.000|4|3"},
         2,
         "Zeile 4: 5,1.1.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pdagt::reset();
        // A file that changes nothing says so.
        const bool nothing = c.records == kPdaStandardRecords;
        if (nothing || !c.passed.empty()) pdagt::queueAnswer(gui::IDOK);
        std::error_code ec;
        for (const char* name : {"3__KXMA.DBF", "3__KXMA.DBT", "3__KXLVPOS.DBF", "3__KXLVPOS.DBT"})
            std::filesystem::remove(in(name), ec);
        for (const auto& entry : std::filesystem::directory_iterator(project))
            if (entry.path().extension() == ".NTX") std::filesystem::remove(entry.path(), ec);
        pdaStandard();
        const std::string file = in("PALM.CSV");
        testsupport::writeAll(file, "Keller\r\nKURZTEXT,IST,SOLL,OZ,1.1\r\n" + c.body);
        ASSERT_EQ(IMPORTPDAPALM(0, file), nothing ? 1 : 0);
        EXPECT_EQ(pdaRecordRows(), c.records);
        EXPECT_EQ(pdaPositionRows().size(), c.positions);
        ASSERT_EQ(pdagt::shownBoxes().size(), nothing || !c.passed.empty() ? 1u : 0u);
        if (nothing) {
            EXPECT_EQ(pdagt::shownBoxes()[0].text.rfind("Die Datei wurde gelesen, es wurde keine Position", 0), 0u);
        }
        if (!c.passed.empty()) {
            // Named with its line, in the box and in the log beside the file.
            EXPECT_NE(pdagt::shownBoxes()[0].text.find("übergangen:\r\n" + c.passed + "\r\n"), std::string::npos)
                << pdagt::shownBoxes()[0].text;
            const std::string number = c.passed.substr(6, c.passed.find(':') - 6);
            EXPECT_NE(text(in("PALM.ERR")).find("Zeile:       " + number), std::string::npos) << text(in("PALM.ERR"));
            EXPECT_NE(text(in("PALM.ERR")).find(c.passed.substr(c.passed.find(':') + 2)), std::string::npos);
        } else {
            EXPECT_FALSE(fs::fileExists(in("PALM.ERR")));
        }
        std::filesystem::remove(in("PALM.ERR"), ec);
    }
    EXPECT_EQ(pdaPositionRows().back(), "01020020|000|A||Dose");
}

TEST_F(PdaPalmRevision, ImportedNewPositionIsOpenWithTheLineText) {
    pdaStandard();
    const std::string file = in("PALM.CSV");
    testsupport::writeAll(file, "KURZTEXT,IST,SOLL,OZ,1.1\r\nSchalter neu,3,1.2.40\r\n");
    ASSERT_EQ(IMPORTPDAPALM(0, file), 0);
    EXPECT_EQ(pdaPositionRows().back(), "01020040|000|O|Schalter neu|Schalter neu");
}

// Every exported group books under its own term, also without a quote line
// between the groups.
TEST_F(PdaPalmRevision, ImportBooksEachExportedGroupUnderItsTerm) {
    pdaStandard();
    const std::string file = in("PALM.CSV");
    ASSERT_EQ(EXPORTPDAPALM(0, file), 0);
    std::string body = text(file);
    const std::string second = "KURZTEXT,IST,SOLL,OZ,1.2\r\nDose,,7.00,1.2.20";
    ASSERT_NE(body.find(second), std::string::npos);
    body.replace(body.find(second), second.size(), "KURZTEXT,IST,SOLL,OZ,1.2\r\nDose,9,7.00,1.2.20");
    testsupport::writeAll(file, body);
    ASSERT_EQ(IMPORTPDAPALM(0, file), 0);
    EXPECT_EQ(pdaRecordRows(), (PdaRows{"0102|01020020|9.000|9|3", "0101|01010010|12.000||", "|01010010|3.000||",
                                        "0101|01020020|1.500||"}));
}

// Under a two-part mask the planned value "12.00" reads as OZ input too; the
// exported layout still takes the OZ from its fourth word.
TEST_F(PdaPalmRevision, ImportTakesTheOzOfTheExportedLayoutFromItsLastWord) {
    {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = "11PPPI";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    pdaPositions({{"01002", "Schalter"}, {"12000", "Falsch"}});
    pdaRecords({{"0101", "01002", 1}, {"0101", "12000", 2}});
    const std::string file = in("PALM.CSV");
    testsupport::writeAll(file, "KURZTEXT,IST,SOLL,OZ,1.1\r\nSchalter,5,12.00,1.2\r\n");
    ASSERT_EQ(IMPORTPDAPALM(0, file), 0);
    EXPECT_EQ(pdaRecordRows(), (PdaRows{"0101|01002|5.000|5|3", "0101|12000|2.000||"}));
}

// A hostile file is refused whole with the file, the line and the reason,
// before any table is opened: the project folder stays byte for byte.
TEST_F(PdaPalmRevision, HostileFilesAreRefusedWholeAndTheFolderStaysAsItWas) {
    pdaStandard();
    const std::string whole =
        "Keller\r\nKURZTEXT,IST,SOLL,OZ,1.1\r\nSchalter,5,12.00,1.1.10\r\nDose,4,1.50,1.2.20\r\n"
        "---\r\nErdgeschoss\r\nKURZTEXT,IST,SOLL,OZ,1.2\r\nDose,9,7.00,1.2.20\r\n---\r\n";
    const std::string group = "Keller\r\nKURZTEXT,IST,SOLL,OZ,1.1\r\n";
    struct Case {
        std::string name, bytes, reason;
    };
    std::vector<Case> cases;
    const std::string reasons[] = {"Die Datei ist leer.",
                                   "Zeile 1:\r\nDie Datei ist unvollständig",
                                   "Zeile 4:\r\nDie Datei ist unvollständig",
                                   "Zeile 3:\r\nDie Datei ist unvollständig",
                                   "Steuerzeichen",
                                   "NUL-Zeichen",
                                   "Zeile 3:\r\nDie Datei enthält NUL-Zeichen"};
    ASSERT_NE(whole[whole.size() / 2 - 1], '\n') << "half must fall inside a line";
    std::size_t n = 0;
    for (const auto& v : testsupport::hostileVariants(whole, group.size() + 10))
        cases.push_back({v.name, v.bytes, reasons[n++]});
    cases.insert(
        cases.end(),
        {
            {"garbage text", "Hallo Welt\r\nnoch eine Zeile\r\n", "keine Gruppe"},
            {"blank lines only", "\r\n\r\n", "Die Datei ist leer."},
            {"nan", group + "Schalter,nan,12.00,1.1.10\r\n", "Zeile 3:\r\nZahl außerhalb des zulässigen Bereichs: nan"},
            {"1e308", group + "1e308,1.1.10\r\n", "Zeile 3:\r\nZahl außerhalb des zulässigen Bereichs: 1e308"},
            {"2000000000", group + "2000000000,1.1.10\r\n", "Zahl außerhalb des zulässigen Bereichs: 2000000000"},
            {"a formula beyond the range", group + "99999*99999*99999,1.1.10\r\n", "Zahl außerhalb"},
            {"unclosed quote", group + "\"Dose,4,1.2.20\r\n", "Zeile 3:\r\nEin Anführungszeichen"},
            {"a bare CR", group + "5,1.1.10\r5,1.2.20\r\n", "Steuerzeichen"},
            // The import takes 80 characters of a line: the OZ at the end would be lost.
            {"a group line with 5000 characters more",
             group + "Schalter,-1,12.00,1.1.10" + std::string(5000, 'x') + "\r\n",
             "Zeile 3:\r\nDie Zeile ist länger als 80 Zeichen."},
            {"a group line of 81 characters", group + std::string(72, 'S') + ",5,1.1.10\r\n",
             "Zeile 3:\r\nDie Zeile ist länger als 80 Zeichen."},
            {"a header of 81 characters", "KURZTEXT,IST,SOLL,OZ," + std::string(60, '1') + "\r\n5,1.1.10\r\n",
             "Zeile 1:\r\nDie Zeile ist länger als 80 Zeichen."},
        });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = in("PALM.CSV");
        testsupport::writeAll(file, c.bytes);
        const auto folder = testsupport::folderSnapshot(project);
        pdagt::reset();
        pdagt::queueAnswer(gui::IDOK);
        EXPECT_EQ(IMPORTPDAPALM(0, file), 1);
        ASSERT_EQ(pdagt::shownBoxes().size(), 1u);
        const std::string& text = pdagt::shownBoxes()[0].text;
        EXPECT_EQ(text.rfind("Die Datei wurde nicht eingelesen, nichts wurde geändert.\r\n" + file, 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(testsupport::folderChanges(folder, testsupport::folderSnapshot(project)), "");
    }
    // The whole file is taken.
    testsupport::writeAll(in("PALM.CSV"), whole);
    pdagt::reset();
    ASSERT_EQ(IMPORTPDAPALM(0, in("PALM.CSV")), 0);
    EXPECT_TRUE(pdagt::shownBoxes().empty());
    EXPECT_EQ(pdaRecordRows(), (PdaRows{"0102|01020020|9.000|9|3", "0101|01010010|5.000|5|3", "|01010010|3.000||",
                                        "0101|01020020|4.000|4|3"}));
}

// Lines outside a group are not read: their length does not matter. A file
// whose lines take nothing (zeros for positions without a record, an empty
// actual column) says so and changes nothing.
TEST_F(PdaPalmRevision, AFileThatTakesNothingSaysSo) {
    pdaStandard();
    const std::string file = in("PALM.CSV");
    testsupport::writeAll(file, std::string(5000, 'K') +
                                    "\r\nKURZTEXT,IST,SOLL,OZ,1.1\r\n0,1.2.40\r\n"
                                    "Neu,0,1.2.50\r\nDose,,1.50,1.2.20\r\n---\r\n" +
                                    std::string(200, 'E') + "\r\n");
    pdagt::queueAnswer(gui::IDOK);
    EXPECT_EQ(IMPORTPDAPALM(0, file), 1);
    ASSERT_EQ(pdagt::shownBoxes().size(), 1u);
    const std::string& box = pdagt::shownBoxes()[0].text;
    EXPECT_EQ(box.rfind("Die Datei wurde gelesen, es wurde keine Position übernommen.\r\n" + file, 0), 0u);
    // The stray line after the group is named, cut for the box.
    EXPECT_NE(box.find("\r\nZeile 7: " + std::string(80, 'E') + " ...\r\n"), std::string::npos) << box;
    EXPECT_EQ(box.find("Zeile 1:"), std::string::npos) << box;
    EXPECT_EQ(pdaRecordRows(), kPdaStandardRecords);
}

// The exported file edited in a spreadsheet or by a script and saved again
// (rows padded to five cells, quoted texts and numbers, a decimal comma, a
// text with a comma and quotes, an empty row, an added line): every quantity lands as
// the file holds it; the line without an OZ is named with its number.
TEST_F(PdaPalmRevision, FilesSavedBySpreadsheetsAndScripts) {
    struct Case {
        const char* fixture;
        PdaRows records;
        std::string passed;
    };
    const PdaRows edited{"0102|01020020|9.000|9|3", "0101|01010010|2.500|2.5|3", "|01010010|3.000||",
                         "0101|01020020|1234.500|1234.5|3", "0101|01020040|3.000|3|3"};
    const std::vector<Case> cases = {
        {"pda_calc_de.csv", edited, "Zeile 6: \"Notiz ohne OZ\",\"4\",,,"},
        {"pda_calc_en.csv", edited, "Zeile 6: \"Notiz ohne OZ\",\"4\",,,"},
        {"pda_calc_de_detected.csv", edited, "Zeile 6: \"Notiz ohne OZ\",4,,,"},
        {"pda_calc_en_detected.csv", edited, "Zeile 6: \"Notiz ohne OZ\",4,,,"},
        {"pda_gnumeric_de.csv", edited, "Zeile 6: \"Notiz ohne OZ\",4,,,"},
        {"pda_python_utf8bom.csv", edited, "Zeile 6: Notiz ohne OZ,4"},
        {"pda_python_cp1252.csv", edited, "Zeile 6: Notiz ohne OZ,4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::error_code ec;
        for (const char* name : {"3__KXMA.DBF", "3__KXMA.DBT", "3__KXLVPOS.DBF", "3__KXLVPOS.DBT"})
            std::filesystem::remove(in(name), ec);
        for (const auto& entry : std::filesystem::directory_iterator(project))
            if (entry.path().extension() == ".NTX") std::filesystem::remove(entry.path(), ec);
        pdaStandard();
        const auto bytes = fs::readFile(std::string(tamo::testpaths::fixturesDir) + "/csv/" + c.fixture);
        ASSERT_TRUE(bytes);
        testsupport::writeAll(in("PALM.CSV"), *bytes);
        pdagt::reset();
        pdagt::queueAnswer(gui::IDOK);
        ASSERT_EQ(IMPORTPDAPALM(0, in("PALM.CSV")), 0);
        EXPECT_EQ(pdaRecordRows(), c.records);
        EXPECT_EQ(pdaPositionRows().back(), "01020040|000|O|Dose \"Bad\", groß neu|Dose \"Bad\", groß neu");
        ASSERT_EQ(pdagt::shownBoxes().size(), 1u);
        const std::string& box = pdagt::shownBoxes()[0].text;
        EXPECT_EQ(box.rfind("Die Datei wurde eingelesen.\r\n" + in("PALM.CSV"), 0), 0u) << box;
        EXPECT_NE(box.find("übergangen:\r\n" + c.passed + "\r\nProtokoll: " + in("PALM.ERR")), std::string::npos)
            << box;
    }
}

// Lines a spreadsheet wrote that are still not readable are named; a file
// of them takes nothing and says so.
TEST_F(PdaPalmRevision, SpreadsheetLinesThatCannotBeReadAreNamed) {
    pdaStandard();
    const std::string file = in("PALM.CSV");
    testsupport::writeAll(file,
                          "KURZTEXT,IST,SOLL,OZ,1.1,\r\n"
                          "\"Dose\",\"2,5,1\",1.50,1.2.20,\r\n"
                          "\"zwei\r\nZeilen\",3,1.2.40,,\r\n"
                          "Dose,,1.50,1.2.20,\r\n"
                          ",,,,,\r\n");
    pdagt::queueAnswer(gui::IDOK);
    EXPECT_EQ(IMPORTPDAPALM(0, file), 1);
    ASSERT_EQ(pdagt::shownBoxes().size(), 1u);
    const std::string& box = pdagt::shownBoxes()[0].text;
    EXPECT_EQ(box.rfind("Die Datei wurde gelesen, es wurde keine Position übernommen.", 0), 0u) << box;
    EXPECT_NE(box.find("\r\nZeile 2: \"Dose\",\"2,5,1\",1.50,1.2.20,\r\nZeile 3: \"zwei\r\nZeilen\",3,1.2.40,,\r\n"),
              std::string::npos)
        << box;
    // The exported line left unfilled is no line passed over.
    EXPECT_EQ(box.find("Zeile 5"), std::string::npos) << box;
    EXPECT_EQ(pdaRecordRows(), kPdaStandardRecords);
}

// A spreadsheet's file is read by its quoting: a doubled quote inside a
// quoted text is one quote, a quote inside an unquoted text stays.
TEST_F(PdaPalmRevision, SpreadsheetQuotesInsideATextAreKept) {
    struct Case {
        const char* line;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{"\"Dose \"\"Bad\"\", weiß\",3,1.2.40", "Dose \"Bad\", weiß"},
                                           {"\"\"\"Bad\"\"\",3,1.2.40", "\"Bad\""},
                                           {"Kabel 3\" lang,3,1.2.40", "Kabel 3\" lang"}}) {
        SCOPED_TRACE(c.line);
        std::error_code ec;
        for (const char* name : {"3__KXMA.DBF", "3__KXMA.DBT", "3__KXLVPOS.DBF", "3__KXLVPOS.DBT"})
            std::filesystem::remove(in(name), ec);
        for (const auto& entry : std::filesystem::directory_iterator(project))
            if (entry.path().extension() == ".NTX") std::filesystem::remove(entry.path(), ec);
        pdaStandard();
        // The byte-order mark shows a spreadsheet's file.
        testsupport::writeAll(in("PALM.CSV"),
                              std::string("\xEF\xBB\xBFKURZTEXT,IST,SOLL,OZ,1.1\r\n") + c.line + "\r\n");
        pdagt::reset();
        ASSERT_EQ(IMPORTPDAPALM(0, in("PALM.CSV")), 0);
        EXPECT_EQ(pdaPositionRows().back(), std::string("01020040|000|O|") + c.text + "|" + c.text);
    }
}

TEST_F(PdaPalmRevision, ImportMissingFileSaysSoAndFails) {
    pdaStandard();
    pdagt::queueAnswer(gui::IDOK);
    EXPECT_EQ(IMPORTPDAPALM(0, in("NONE.CSV")), 1);
    ASSERT_EQ(pdagt::shownBoxes().size(), 1u);
    EXPECT_EQ(pdagt::shownBoxes()[0].text, "Kann Austauschdatei " + in("NONE.CSV") + " nicht öffnen.");
    EXPECT_EQ(pdaRecordRows(), kPdaStandardRecords);
}

TEST_F(PdaPalmRevision, KilledAtAnyMomentTheProjectIsWhollyOldOrWhollyNew) {
    pdaStandard();
    testsupport::TempFolder input;
    const std::string file = (input.path() / "PALM.CSV").string();
    testsupport::writeAll(file,
                          "Keller\r\nKURZTEXT,IST,SOLL,OZ,1.1\r\nSchalter,5,12.00,1.1.10\r\nDose,4,1.50,1.2.20\r\n"
                          "---\r\nErdgeschoss\r\nKURZTEXT,IST,SOLL,OZ,1.2\r\nDose,9,7.00,1.2.20\r\n---\r\n");
    testsupport::TempFolder work;
    const auto counts = testsupport::killLoop(
        work.path(), [this](const std::filesystem::path& dir) { std::filesystem::copy(project, dir); },
        [&file](const std::filesystem::path&) {
            pdagt::setFailureHandler([](const std::string&) {});
            return IMPORTPDAPALM(0, file) == 0;
        });
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

}  // namespace
