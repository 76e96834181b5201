/*
 * Moves item trees out of memory and back along two paths. SAVE2STRING and READFROMSTRING use a
 * plain text form, while EXPORTTREE writes an ini exchange file that IMPORTTREECHECKFILE matches
 * against the receiving tree and IMPORTTREE inserts at a target place. Item keys in both forms
 * lack the system OZ that precedes them in the table. The refusal tests compare the item count,
 * the error text and often the pending view changes, so a rejected import has to leave the tree as
 * it was.
 */
#include "classification/obstext.h"

#include <filesystem>
#include <fstream>

#include "app/values/oyinifile.h"
#include "classification/obsviews.h"
#include "views_fixture.h"

namespace tamo::classification {
namespace {

using classif_test::Rec;
using views_fixture::ItemViews;
using views_fixture::ViewsTest;

// The first field is the system OZ followed by the item OZ: "0010101" is item 0101 of system 001.
// The last record starts with 002, so it lies outside the system the tests export from. The last
// field is the data, chosen empty, numeric and non-numeric for the TAG checks.
const std::vector<Rec> kTextRecords = {
    {"00101", "Haus", "H;x", "", ""}, {"0010101", "EG", "", "", "7"},  {"001010101", "Raum 1", "R1", "", ""},
    {"0010102", "OG", "", "", "abc"}, {"00102", "Garage", "", "", ""}, {"0020101", "Andere", "", "", ""},
};

class TextTest : public ViewsTest {
protected:
    // Keeps the list order, so a comparison with the result checks the sorting as well as the
    // content.
    std::vector<std::string> ozs(const OYOBS& t) {
        std::vector<std::string> out;
        for (const auto& i : t._XAOBLIST) out.push_back(i->_XCOZ);
        return out;
    }
};

TEST_F(TextTest, TextFormRoundTrip) {
    auto t = tree(building_, {{"01", "Haus", "H", ""}, {"0101", "EG\r\nzwei", "", ""}, {"02", "", "", "x"}});
    t->_XAOBLIST[2]->_XCMACRO = "($NR)";
    const std::string text = SAVE2STRING(*t);
    // Each item takes four lines: OZ, description, shortcut and macro. A line break inside a field
    // would shift all lines after it, so the two characters in "EG\r\nzwei" become two blanks.
    EXPECT_EQ(text, "01\r\nHaus\r\nH\r\n\r\n0101\r\nEG  zwei\r\n\r\n\r\n02\r\n\r\n\r\n($NR)\r\n");
    OYOBS back("", building_);
    ASSERT_TRUE(READFROMSTRING(back, text));
    EXPECT_EQ(ozs(back), (std::vector<std::string>{"01", "0101", "02"}));
    EXPECT_EQ(back._XAOBLIST[0]->_XCSHORTCUT, "H");
    EXPECT_EQ(back._XAOBLIST[2]->_XCMACRO, "($NR)");
    // The data "x" of item 02 is not part of the text form, so the item read back has an empty
    // text there.
    EXPECT_EQ(back._XAOBLIST[2]->_XUDATA.textOr("?"), "");
    // An incomplete last group is cut; the empty text gives an empty tree.
    READFROMSTRING(back, text + "03\r\nRest\r\n");
    // Group 03 has two of its four lines and is dropped. The count is 3 and not 6 because reading
    // replaces the items the tree already held.
    EXPECT_EQ(back.IHOWMANY(), 3);
    READFROMSTRING(back, "");
    EXPECT_EQ(back.IHOWMANY(), 0);
    EXPECT_EQ(SAVE2STRING(back), "");
}

TEST_F(TextTest, ExportImportRoundTrip) {
    const std::string source = makeTable("OXOBS.DBF", kTextRecords);
    OYOBS a(source, building_);
    const std::string file = path("export.ini");
    // The file exists beforehand with a foreign section, so the check on OLD shows that an export
    // discards earlier content.
    writeFile("export.ini", "[OLD]\r\nX=1\r\n");
    ASSERT_TRUE(EXPORTTREE(a, file, "01"));
    app::OYINIFILE ini(file);
    EXPECT_EQ(ini.GETSTRINGVALUE("OLD", "X"), "");
    EXPECT_EQ(ini.GETSTRINGVALUE("GENERAL", "DB"), "OXOBS");
    EXPECT_EQ(ini.GETSTRINGVALUE("GENERAL", "OS"), "Gebaeude");
    EXPECT_EQ(ini.GETSTRINGVALUE("GENERAL", "OSOZ"), "001");
    EXPECT_EQ(ini.GETSTRINGVALUE("DATA", "HowMany"), "4");
    EXPECT_EQ(ini.GETSTRINGVALUE("DATA", "OZ3"), "010101");
    // Data that is no number is written as 0: TAG1 was empty and TAG4, of item 0102, was "abc".
    // The "7" of item 0101 survives.
    EXPECT_EQ(ini.GETSTRINGVALUE("DATA", "TAG1"), "0");
    EXPECT_EQ(ini.GETSTRINGVALUE("DATA", "TAG2"), "7");
    EXPECT_EQ(ini.GETSTRINGVALUE("DATA", "TAG4"), "0");

    // Into another project's table of the same name.
    std::filesystem::create_directories(dir_ / "other");
    const std::string target = makeTable("other/OXOBS.DBF", {});
    OYOBS b(target, building_);
    // A file that fits yields the OZ of its top item; an empty result means refusal.
    ASSERT_EQ(IMPORTTREECHECKFILE(b, file), "01");
    ASSERT_TRUE(IMPORTTREE(b, file, "03"));
    // The target takes the place of the exported top in each key, so with 01 going to 03, item
    // 010101 arrives as 030101.
    EXPECT_EQ(ozs(b), (std::vector<std::string>{"03", "0301", "030101", "0302"}));
    EXPECT_EQ(b.SEEKOB("03")->_XCSHORTCUT, "H;x");
    EXPECT_EQ(b.SEEKOB("0301")->_XUDATA.textOr(), "7");
    EXPECT_EQ(b.SEEKOB("03")->_XUDATA.textOr(), "0");
    // Backward walk: the top item arrives first.
    ASSERT_EQ(b._XAVIEWCHANGES.size(), 4u);
    EXPECT_EQ(b._XAVIEWCHANGES.back().first->_XCOZ, "03");
    ItemViews dlg;
    auto& tv = dlg.adopt<app::OYTREEVIEW>("TVITEMS");
    SETUPTV(b, tv);
    UPDATETV(b, tv);
    EXPECT_EQ(tv.parent("030101"), "0301");

    // Without data; a target on level 2 keeps the trailing levels.
    const std::string storey = path("storey.ini");
    ASSERT_TRUE(EXPORTTREE(a, storey, "0101"));
    OYOBS c(target, building_);
    // Drops what the table supplied, so that the list compared below comes from the import alone.
    c._XAOBLIST.clear();
    // Here 0101 becomes 0205 and 010101 becomes 020501. Parent 02 is not in the file and is
    // created on the way. The last argument leaves the data out, hence the empty text for 020501.
    ASSERT_TRUE(IMPORTTREE(c, storey, "0205", true));
    c.SORTOBS();  // the parent made by the last insertion is not sorted in
    EXPECT_EQ(ozs(c), (std::vector<std::string>{"02", "0205", "020501"}));
    EXPECT_EQ(c.SEEKOB("0205")->_XCDESCR, "EG");
    EXPECT_EQ(c.SEEKOB("020501")->_XUDATA.textOr("?"), "");

    // Into the source at the exported place: everything exists already.
    a._XAVIEWCHANGES.clear();
    const int before = a.IHOWMANY();
    ASSERT_TRUE(IMPORTTREE(a, file, "01"));
    EXPECT_EQ(a.IHOWMANY(), before);
    EXPECT_TRUE(a._XAVIEWCHANGES.empty());
}

TEST_F(TextTest, ExportOfLeafAndOfMissingTop) {
    OYOBS a(makeTable("OXOBS.DBF", kTextRecords), building_);
    ASSERT_TRUE(EXPORTTREE(a, path("leaf.ini"), "010101"));
    app::OYINIFILE leaf(path("leaf.ini"));
    EXPECT_EQ(leaf.GETSTRINGVALUE("DATA", "HowMany"), "1");
    // The default "none" tells a key that was never written from one with an empty value.
    EXPECT_EQ(leaf.GETSTRINGVALUE("DATA", "OZ2", "none"), "none");
    // A top item that is not in the tree is no failure: the export succeeds with a count of 0.
    ASSERT_TRUE(EXPORTTREE(a, path("none.ini"), "09"));
    EXPECT_EQ(app::OYINIFILE(path("none.ini")).GETSTRINGVALUE("DATA", "HowMany"), "0");
}

TEST_F(TextTest, WrongTableOrSystemIsRefused) {
    OYOBS a(makeTable("OXOBS.DBF", kTextRecords), building_);
    const std::string file = path("export.ini");
    EXPORTTREE(a, file, "01");
    OYOBS otherTable(makeTable("ANDERE.DBF", {}), building_);
    EXPECT_EQ(IMPORTTREECHECKFILE(otherTable, file), "");
    EXPECT_EQ(otherTable._XCERRMSG, "Falsches Ursprungs-Ordnungssystem -> Import abgebrochen.");
    std::filesystem::create_directories(dir_ / "x");
    // The table name matches this time, but the system OZ is 002 while the file says 001. Both
    // have to agree.
    OYOBS otherSystem(makeTable("x/OXOBS.DBF", {}), classes_);
    EXPECT_EQ(IMPORTTREECHECKFILE(otherSystem, file), "");
    EXPECT_EQ(otherSystem._XCERRMSG, "Falsches Ursprungs-Ordnungssystem -> Import abgebrochen.");
    writeFile("nogeneral.ini", "[DATA]\r\nHowMany=1\r\nOZ1=01\r\n");
    EXPECT_EQ(IMPORTTREECHECKFILE(a, path("nogeneral.ini")), "");
}

TEST_F(TextTest, HostileExchangeFileInsertsNothing) {
    // A header that fits the tree, so each case below is refused for its items or target and not
    // for its origin.
    const std::string head = "[GENERAL]\r\nDB=OXOBS\r\nOSOZ=001\r\n[DATA]\r\n";
    // With the mask 112233 an item OZ has 2, 4 or 6 digits, so "010" ends inside a level. A
    // HowMany of 5 with two OZs and a gap at OZ2 are refused as well, instead of importing the
    // part that is there.
    struct Case {
        std::string name, data, target;
    } cases[] = {
        {"not below OZ1", "HowMany=2\r\nOZ1=01\r\nOZ2=0201\r\n", "03"},
        {"letters", "HowMany=2\r\nOZ1=01\r\nOZ2=01a1\r\n", "03"},
        {"path", "HowMany=1\r\nOZ1=..\\\\..\r\n", "03"},
        {"no level", "HowMany=2\r\nOZ1=01\r\nOZ2=010\r\n", "03"},
        {"too long", "HowMany=1\r\nOZ1=01\r\n", "010101010101010101010"},
        {"target letters", "HowMany=1\r\nOZ1=01\r\n", "0x"},
        {"HowMany too big", "HowMany=5\r\nOZ1=01\r\nOZ2=0101\r\n", "03"},
        {"OZ missing", "HowMany=3\r\nOZ1=01\r\nOZ3=0102\r\n", "03"},
    };
    for (const auto& c : cases) {
        // A new tree for each case keeps the error text of one case from satisfying the check of
        // the next.
        OYOBS t(makeTable("OXOBS.DBF", kTextRecords), building_);
        const std::string file = writeFile("bad.ini", head + c.data);
        const int before = t.IHOWMANY();
        EXPECT_FALSE(IMPORTTREE(t, file, c.target)) << c.name;
        EXPECT_FALSE(t._XCERRMSG.empty()) << c.name;
        EXPECT_EQ(t.IHOWMANY(), before) << c.name;
        EXPECT_TRUE(t._XAVIEWCHANGES.empty()) << c.name;
    }
}

TEST_F(TextTest, OzLongerThanTheTableFieldIsRefusedNotCut) {
    // Nine levels of two digits: an item OZ of 18 digits fits the mask, but
    // with the system OZ (21 characters) the OZ field (20) would cut it.
    OYOSYSTEMS systems(writeFile("DEEP.INI",
                                 "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=9\r\n"
                                 "OZMask=112233445566778899\r\nDescr=Tief\r\n"));
    const auto deep = systems.GETOSYSTEMBYINDEX(1);
    ASSERT_TRUE(deep);
    // Guards the premise: with a shorter mask the import below would be refused for another reason
    // than the field length.
    ASSERT_EQ(deep->_XOOZMASK->SITITELSIZE(), 18);
    const std::string head = "[GENERAL]\r\nDB=OXOBS\r\nOSOZ=001\r\n[DATA]\r\n";
    {
        OYOBS t(makeTable("OXOBS.DBF", {}), deep);
        const std::string file = writeFile("deep.ini",
                                           head + "HowMany=2\r\nOZ1=0101010101010101\r\nOZ2=010101010101010101\r\n");
        // OZ1 needs 3 + 16 = 19 characters and would fit, OZ2 needs 3 + 18 = 21. One item too long
        // refuses the whole file, so the count stays 0.
        EXPECT_FALSE(IMPORTTREE(t, file, "0101010101010101"));
        EXPECT_FALSE(t._XCERRMSG.empty());
        EXPECT_EQ(t.IHOWMANY(), 0);
    }
    {
        OYOBS t(makeTable("OXOBS.DBF", {}), deep);
        const std::string file = writeFile("fits.ini", head + "HowMany=1\r\nOZ1=0101010101010101\r\n");
        EXPECT_TRUE(IMPORTTREE(t, file, "0101010101010101"));
        EXPECT_TRUE(t.THISOBEXISTS("0101010101010101"));
    }
}

TEST_F(TextTest, MissingTextsAndNoCountImportEmptyOrNothing) {
    OYOBS t(makeTable("OXOBS.DBF", kTextRecords), building_);
    const std::string head = "[GENERAL]\r\nDB=OXOBS\r\nOSOZ=001\r\n[DATA]\r\n";
    // Without HowMany the number of items counts as 0: the import reports success and OZ1 is
    // ignored.
    ASSERT_TRUE(IMPORTTREE(t, writeFile("a.ini", head + "OZ1=05\r\n"), "05"));
    EXPECT_FALSE(t.THISOBEXISTS("05"));
    ASSERT_TRUE(IMPORTTREE(t, writeFile("b.ini", head + "HowMany=1\r\nOZ1=05\r\n"), "05"));
    const auto item = t.SEEKOB("05");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->_XCDESCR, "");
    EXPECT_EQ(item->_XCSHORTCUT, "");
}

}  // namespace
}  // namespace tamo::classification
