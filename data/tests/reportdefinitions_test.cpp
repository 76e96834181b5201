// Report definitions read from definition files (".REP") and from table
// records, and the list that holds both.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/values/oyinifile.h"
#include "data/oxreports.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::data;
namespace repdrv = tamo::gui::test;

namespace {

using RepFieldList = std::vector<std::pair<long, std::string>>;

// Reads a definition file written from the given text.
struct RepFileRead {
    bool ok = false;
    OXREPORT report;
};

// OYINIFILE works on a path, so the text goes through a real file. Each call in a folder
// overwrites the same DEF.REP, so the profile cache is cleared between writing and reading;
// otherwise a loop over several texts could be answered with values of the text before.
RepFileRead readRepText(const testsupport::TempFolder& dir, const std::string& text) {
    const std::string path = dir.file("DEF.REP");
    testsupport::writeAll(path, text);
    profile::clearCache();
    RepFileRead out;
    app::OYINIFILE file(path);
    out.ok = out.report.GETDATAFROMREPFILE(file);
    return out;
}

// Reduces fields to number and column, the form columns, scolumns and ncolumns are compared in, so
// one comparison covers a whole list and its order.
RepFieldList repPairs(const std::vector<OYREPORTFIELD>& fields) {
    RepFieldList out;
    for (const auto& f : fields) out.emplace_back(f._XIFIELD, f._XCCOL);
    return out;
}

// The presence of RID in SETTINGS decides, not its value: RID=0 is accepted, while RGROUP, RDESCR
// and a filled FILTER section do not make up for a missing RID.
TEST(ReportDefinitionFile, SettingsDecideWhetherItIsADefinition) {
    testsupport::TempFolder dir("repfile");
    struct Case {
        const char* name;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"RID 0", "[SETTINGS]\r\nRID=0\r\n", true},
        {"any case", "[settings]\r\nrid=4\r\n", true},
        {"no SETTINGS", "[COLS]\r\nHOWMANY=1\r\nCOL1_FIELD=3\r\nCOL1_COLUMN=B\r\n", false},
        {"no RID", "[SETTINGS]\r\nRGROUP=6\r\nRDESCR=Liste\r\n[FILTER]\r\nHowMany=1\r\nFILTER1=a\r\n", false},
        {"empty file", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = readRepText(dir, c.text);
        EXPECT_EQ(r.ok, c.ok);
        // A file that is no definition leaves the object as it was.
        if (!c.ok) {
            // The "no RID" text gives a group of 6 and one filter, so a reader that stored values
            // before it had looked for RID would fail here.
            EXPECT_FALSE(r.report._XLUDA);
            EXPECT_TRUE(r.report._XAFILTER.empty());
            EXPECT_EQ(r.report._XIRGROUP, 0);
        }
    }
}

TEST(ReportDefinitionFile, ReadsSettingsColumnsAndAttributeColumns) {
    testsupport::TempFolder dir("repfile");
    // The literal is broken after \xFC because a hex escape takes in every hex digit that follows;
    // the "c" of "ckliste" would otherwise become part of the character.
    const auto r = readRepText(dir,
                               "[Settings]\r\nRID=6\r\nRGroup=6\r\nRDESCR=St\xFC"
                               "ckliste UDA\r\nSTARTROW=5\r\n"
                               "POSSKIP=2\r\nPAGESKIP=1\r\nAUTOFORM=1 X\r\nFNAME=  Stueckliste.xlsx \r\n"
                               "GTYPES=1, 2\r\nSCOLS=8=A, 6 = B\r\nNCOLS=x=D\r\nCURFIELDS=E3, F3\r\n"
                               "CURFIELDSS=G4 ,H4 \r\n"
                               "[cols]\r\nhowmany=3\r\nCOL1_FIELD=3\r\nCOL1_COLUMN=B\r\n"
                               "COL2_UDA=Farbe\r\nCOL2_COLUMN=C\r\nCOL2_UDA_FORMAT=N\r\nCOL2_UDA_ALIGN=R\r\n"
                               "COL2_UDA_BOLD=1\r\nCOL3_FIELD=-7\r\nCOL3_COLUMN=D\r\nCOL3_UDA_ELM=Typ\r\n");
    ASSERT_TRUE(r.ok);
    const OXREPORT& rep = r.report;
    EXPECT_TRUE(rep._XLUDA);
    EXPECT_EQ(rep._XIRID, 6);
    EXPECT_EQ(rep._XIRGROUP, 6);
    EXPECT_EQ(rep._XCRDESCR, "Stückliste UDA");  // the file is in the Windows code page
    EXPECT_EQ(rep._XISTARTROW, 5);
    EXPECT_EQ(rep._XSIPOSSKIP, 2);
    EXPECT_TRUE(rep.LPAGESKIP());
    EXPECT_EQ(rep._XAAUTOFORM, (std::vector<std::string>{"1", "X"}));
    EXPECT_EQ(rep._XCFNAME, "Stueckliste.xlsx");  // no data language set: the native one
    EXPECT_EQ(rep.XLSFILENAME(), "Stueckliste.xlsx");
    EXPECT_EQ(rep._XAGTYPES, (std::vector<long>{1, 2}));
    // Definition 1 is a data column, 2 only an attribute, 3 a property.
    EXPECT_EQ(rep.columns, (RepFieldList{{3, "B"}}));
    // In COL3_FIELD=-7 the minus sign marks a property. The number is stored without it and the
    // entry stays out of columns, which is why GETCOL(7) finds nothing although a field 7 with
    // column D exists.
    EXPECT_EQ(repPairs(rep._XAPROPFIELDS), (RepFieldList{{7, "D"}}));
    EXPECT_EQ(rep.GETCOL(7), "");
    EXPECT_EQ(rep.GETCOL(3), "B");
    ASSERT_EQ(rep._XAUDAS.size(), 1u);
    EXPECT_EQ(rep._XAUDAS[0]._XCUDA, "Farbe");
    EXPECT_EQ(rep._XAUDAS[0]._XCCOL, "C");
    EXPECT_EQ(rep._XAUDAS[0]._XIFIELD, 0);
    EXPECT_EQ(rep._XAUDAS[0]._XCUDAFORMAT, "N");
    EXPECT_EQ(rep._XAUDAS[0]._XCUDAALIGN, "R");
    EXPECT_EQ(rep._XAUDAS[0]._XCUDABOLD, "1");
    // COL3 lands in two lists: its negative number makes it a property and its COL3_UDA_ELM an
    // element attribute, both with column D.
    ASSERT_EQ(rep._XAUDASELM.size(), 1u);
    EXPECT_EQ(rep._XAUDASELM[0]._XCUDA, "Typ");
    EXPECT_EQ(rep._XAUDASELM[0]._XCCOL, "D");
    // S and N columns as written, field 0 kept.
    EXPECT_EQ(rep.scolumns, (RepFieldList{{8, "A"}, {6, "B"}}));
    EXPECT_EQ(rep.ncolumns, (RepFieldList{{0, "D"}}));
    // Only the last cell of a list is trimmed.
    EXPECT_EQ(rep._XACURFIELDS, (std::vector<std::string>{"E3", " F3"}));
    EXPECT_EQ(rep._XACURFIELDSS, (std::vector<std::string>{"G4 ", "H4"}));
    EXPECT_TRUE(rep._XACURFIELDSN.empty());
    // No filter section: everything passes.
    EXPECT_TRUE(rep._XAFILTER.empty());
    EXPECT_TRUE(rep.INFILTER("ANY"));
}

// Each default applies on its own: MINHEIGHT falls back to 0 and IMAGESIZE to 30, whether the
// whole COLS section or just the one key is missing.
TEST(ReportDefinitionFile, MissingKeysGiveTheirDefaults) {
    testsupport::TempFolder dir("repfile");
    struct Case {
        const char* name;
        const char* cols;
        double minHeight;
        long imageSize;
    };
    const Case cases[] = {
        {"no COLS section", "", 0, 30},
        {"both given", "[COLS]\r\nMINHEIGHT=40\r\nIMAGESIZE=55\r\n", 40, 55},
        {"only the height", "[COLS]\r\nMINHEIGHT=12\r\n", 12, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = readRepText(dir, std::string("[SETTINGS]\r\nRID=3\r\n") + c.cols);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.report._XFMINROWHEIGHT, c.minHeight);
        EXPECT_EQ(r.report._XIIMAGESIZE, c.imageSize);
        EXPECT_EQ(r.report._XISTARTROW, 0);
        EXPECT_TRUE(r.report._XAGTYPES.empty());
        EXPECT_TRUE(r.report.columns.empty());
        EXPECT_FALSE(r.report.LPAGESKIP());
    }
}

// An overlong value is cut, not refused: of 600 characters 511 arrive, and the file still counts
// as a definition.
TEST(ReportDefinitionFile, ALongValueIsReadUpToItsFirst511Characters) {
    testsupport::TempFolder dir("repfile");
    const std::string longValue = std::string(600, 'x');
    const auto r = readRepText(dir, "[SETTINGS]\r\nRID=1\r\nRDESCR=" + longValue + "\r\n");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.report._XCRDESCR, std::string(511, 'x'));
}

TEST(ReportDefinitionFile, FiltersPassObjectsOfTheirSetsOnly) {
    testsupport::TempFolder dir("repfile");
    const auto r = readRepText(dir,
                               "[SETTINGS]\r\nRID=6\r\n[filter]\r\nHOWMANY=2\r\nfilter1=Leuchten\r\n"
                               "[FILTER_ELM]\r\nHowMany=1\r\nFILTER1=Typen\r\n");
    ASSERT_TRUE(r.ok);
    const OXREPORT& rep = r.report;
    // HOWMANY sets the length of the list, not the number of FILTER keys found: with HOWMANY=2 and
    // no FILTER2 the second entry is empty. Entries are stored in capitals.
    EXPECT_EQ(rep._XAFILTER, (std::vector<std::string>{"LEUCHTEN", ""}));
    EXPECT_EQ(rep._XAFILTERELM, (std::vector<std::string>{"TYPEN"}));
    struct Case {
        const char* set;
        bool object, element;
    };
    // The empty set name passes the object filter because of that empty second entry, and fails
    // the element filter, whose one entry is TYPEN. The filters are independent: "Leuchten" passes
    // just the first, "typen" just the second.
    const Case cases[] = {
        {"Leuchten", true, false},  {"LEUCHTEN", true, false}, {"leuchten", true, false},
        {"Schalter", false, false}, {"", true, false},         {"typen", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(rep.INFILTER(c.set), c.object);
        EXPECT_EQ(rep.INFILTERELM(c.set), c.element);
    }

    // HowMany=0 wins over a FILTER1 that is present: the list stays empty, and an empty list lets
    // everything pass instead of nothing.
    const auto all = readRepText(dir, "[SETTINGS]\r\nRID=6\r\n[FILTER]\r\nHowMany=0\r\nFILTER1=Leuchten\r\n");
    ASSERT_TRUE(all.ok);
    EXPECT_TRUE(all.report._XAFILTER.empty());
    EXPECT_TRUE(all.report.INFILTER("Schalter"));
    EXPECT_TRUE(all.report.INFILTERELM("Schalter"));
}

TEST(ReportDefinitionFile, ColumnEntries) {
    struct Case {
        const char* entry;
        long field;
        const char* column;
    };
    // The text is split at "=" and the blanks around both parts go. Without "=" the whole text is
    // the column and the field is 0, as " E " shows. The sign of "-7=D" survives here; turning it
    // into property 7 is left to the report.
    const Case cases[] = {
        {"3=B", 3, "B"}, {"  12 = AC ", 12, "AC"}, {"x=D", 0, "D"}, {"-7=D", -7, "D"}, {" E ", 0, "E"}, {"=F", 0, "F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const OYREPORTFIELD f(c.entry);
        EXPECT_EQ(f._XIFIELD, c.field);
        EXPECT_EQ(f._XCCOL, c.column);
    }
}

// ADDEXPORTREC opens the record that ADDEXPORTFIELD then fills, so it is called first. The number
// 185 becomes the text key "185".
TEST(ReportDefinitionExport, NumberKeyAndTrimmedValue) {
    OYREPORT report;
    report.ADDEXPORTREC();
    report.ADDEXPORTFIELD(185, " v ");
    ASSERT_EQ(report.exportRecords().size(), 1u);
    EXPECT_EQ(report.exportRecords()[0], (OYREPORT::ExportRecord{{"185", "v"}}));
}

// A report table of three records (and a definition folder beside it).
class ReportDefinitionList : public ::testing::Test {
protected:
    // The test driver is made active so that message boxes take their answers from its queue. The
    // table is built from reportTableLayout(), so the fixture follows that layout when it changes.
    void SetUp() override {
        repdrv::reset();
        repdrv::setActive(true);
        dbf::Structure s;
        for (const auto& f : reportTableLayout()) s.push_back({f.name, f.type, f.length, f.decimals});
        dbf::Table t;
        ASSERT_TRUE(t.create(table, s));
        // The first COLS text packs the odd entries together: field 2 twice, a blank before H, a
        // key that is no number and a negative field. The first two records share group and
        // description but not their types; the third has no types.
        const struct {
            long id, group;
            const char *descr, *types, *cols, *cur;
        } rows[] = {
            {6, 6, "Stückliste", "1, 2", "2=B,16=F,21= H,2=C,x=D,-5=G", "E3,F3"},
            {40, 6, "Stückliste", "1", "172=A", ""},
            {41, 6, "Ohne Typen", "", "1=A", ""},
        };
        for (const auto& r : rows) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putNumber("RID", r.id));
            EXPECT_TRUE(t.putNumber("RGROUP", r.group));
            EXPECT_TRUE(t.putString("RDESCR", r.descr));
            EXPECT_TRUE(t.putString("FNAME", "Stueckliste.xlsx"));
            EXPECT_TRUE(t.putString("GTYPES", r.types));
            EXPECT_TRUE(t.putNumber("STARTROW", 5));
            EXPECT_TRUE(t.putString("COLS", r.cols));
            EXPECT_TRUE(t.putString("CURFIELDS", r.cur));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        // Two of these four files may enter the list: C.REP has no RID, and D.TXT is a complete
        // definition under another extension. B.REP repeats report id 6 of the first record, and
        // a.rep has its extension in small letters.
        testsupport::writeAll(defs.file("B.REP"), "[SETTINGS]\r\nRID=6\r\nRGROUP=6\r\nRDESCR=Datei B\r\nGTYPES=1\r\n");
        testsupport::writeAll(defs.file("a.rep"), "[SETTINGS]\r\nRID=7\r\nRGROUP=6\r\nRDESCR=Datei a\r\nGTYPES=1\r\n");
        testsupport::writeAll(defs.file("C.REP"), "[SETTINGS]\r\nRGROUP=6\r\nRDESCR=Ohne RID\r\nGTYPES=1\r\n");
        testsupport::writeAll(defs.file("D.TXT"), "[SETTINGS]\r\nRID=9\r\nRGROUP=6\r\nGTYPES=1\r\n");
        profile::clearCache();
    }
    testsupport::TempFolder tmp{"replist"};
    testsupport::TempFolder defs{"repdefs"};
    // The initializer calls tmp.file, and members are built in the order of their declaration, so
    // tmp must stay above table.
    std::string table = tmp.file("OXREPS.DBF");
};

// Even the record without types is in the list; types come into play when REPS2LISTBOX selects
// from it.
TEST_F(ReportDefinitionList, TableRecordsThenValidFilesInNameOrder) {
    OXREPORTS reps(table, defs.path().string());
    ASSERT_EQ(reps._XSIRC, 0);
    ASSERT_EQ(reps.reports.size(), 5u);
    std::vector<std::string> descrs;
    for (const auto& r : reps.reports) descrs.push_back(r->_XCRDESCR);
    // Byte order of the names: "B.REP" before "a.rep".
    EXPECT_EQ(descrs, (std::vector<std::string>{"Stückliste", "Stückliste", "Ohne Typen", "Datei B", "Datei a"}));
    EXPECT_FALSE(reps.reports[0]->_XLUDA);
    EXPECT_TRUE(reps.reports[3]->_XLUDA);
}

TEST_F(ReportDefinitionList, ATableRecordAsWritten) {
    OXREPORTS reps(table, "");
    ASSERT_EQ(reps.reports.size(), 3u);
    const OXREPORT& rep = *reps.reports[0];
    EXPECT_EQ(rep.GETCOL(2), "B");  // the first of two entries
    EXPECT_EQ(rep.GETCOL(21), "H");
    EXPECT_EQ(rep.GETCOL(16), "F");
    // "x=D" counts as field 0 and is found under it, while "-5=G" went to the property list, so
    // GETCOL(5) is empty.
    EXPECT_EQ(rep.GETCOL(0), "D");
    EXPECT_EQ(rep.GETCOL(5), "");
    EXPECT_EQ(repPairs(rep._XAPROPFIELDS), (RepFieldList{{5, "G"}}));
    EXPECT_EQ(rep._XAGTYPES, (std::vector<long>{1, 2}));
    EXPECT_EQ(rep._XACURFIELDS, (std::vector<std::string>{"E3", "F3"}));
    EXPECT_EQ(rep._XCFNAME, "Stueckliste.xlsx");
    EXPECT_EQ(rep._XISTARTROW, 5);
    // Filters, attribute columns and the picture size come only from files.
    EXPECT_TRUE(rep._XAFILTER.empty());
    EXPECT_TRUE(rep._XAFILTERELM.empty());
    EXPECT_TRUE(rep._XAUDAS.empty());
    EXPECT_TRUE(rep._XAUDASELM.empty());
    // This is 0, not the 30 that a definition file gets without IMAGESIZE: that default belongs to
    // reading files.
    EXPECT_EQ(rep._XIIMAGESIZE, 0);
    EXPECT_EQ(rep._XFMINROWHEIGHT, 0);
    EXPECT_FALSE(rep._XLUDA);
}

TEST_F(ReportDefinitionList, AMissingTableReadsNoFile) {
    // The answer must be queued before the constructor runs, because the constructor itself asks
    // whether to try the table again. After No, even the two valid files in the folder stay
    // unread.
    repdrv::queueAnswer(gui::IDNO);
    OXREPORTS reps(tmp.file("NONE.DBF"), defs.path().string());
    EXPECT_EQ(reps._XSIRC, -1);
    EXPECT_TRUE(reps.reports.empty());
    // The retry prompt was asked and answered.
    EXPECT_EQ(repdrv::pendingAnswers(), 0u);
}

TEST_F(ReportDefinitionList, ListBoxHoldsTheDefinitionsOfGroupAndType) {
    OXREPORTS reps(table, defs.path().string());
    gui::registerDialogResource(gui::parseDialogResource(
        "DIALOG REPDEFLISTWIN 0 0 100 60 \"\"\n100 LISTBOX LBREPS \"\" 4 4 90 50\n", "repdeflist.dlg"));
    gui::Dialog dlg(nullptr, "REPDEFLISTWIN");
    auto& box = dlg.get<gui::ListBox>("LBREPS");
    // This leftover item must be gone after the fill: the count of 4 and "Stückliste" as item 1
    // show that the box is emptied first.
    box.addItem("alt", "0");
    reps.REPS2LISTBOX(6, 1, box);
    // Equal descriptions both appear; the one without types never does.
    ASSERT_EQ(box.itemCount(), 4);
    EXPECT_EQ(box.itemText(1), "Stückliste");
    EXPECT_EQ(box.itemText(2), "Stückliste");
    EXPECT_EQ(box.itemText(3), "Datei B");
    EXPECT_EQ(box.itemText(4), "Datei a");
    EXPECT_EQ(box.currentItemNo(), 1);
    // Each item stands for its own definition, even where a file repeats a
    // table's report id.
    EXPECT_EQ(reps.fromListValue(box.itemValue(1)), reps.reports[0]);
    EXPECT_EQ(reps.fromListValue(box.itemValue(3)), reps.reports[3]);
    EXPECT_EQ(reps.fromListValue(box.itemValue(3))->_XIRID, 6);
    // A value that stands for no definition gives a null result, whether it is a number out of
    // range or no number at all.
    EXPECT_FALSE(reps.fromListValue("99"));
    EXPECT_FALSE(reps.fromListValue("x"));

    // Just the first record has "1, 2" as its types, so type 2 leaves one item, which replaces the
    // four from before.
    reps.REPS2LISTBOX(6, 2, box);
    ASSERT_EQ(box.itemCount(), 1);
    EXPECT_EQ(box.itemText(1), "Stückliste");

    reps.REPS2LISTBOX(99, 1, box);
    EXPECT_EQ(box.itemCount(), 0);
}

}  // namespace
