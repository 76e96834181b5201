// The RELUX text file: export into a new file and into a template, import of
// the placements with the definition blocks, and the luminaire data table
// that keeps the blocks between the two.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/tests/workbook_readback.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "lighting/relux.h"
#include "lighting/tests/exchangefixture.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "testsupport/faultloop.h"
#include "testsupport/testsupport.h"

namespace exchange_test {

using namespace tamo::lighting;
using Lines = std::vector<std::string>;
namespace gt = tamo::gui::test;

// A definition block as RELUX writes it after "EOF".
std::string reluxBlock(const std::string& type, const std::string& props) {
    // The first "}" after CAD closes an inner pair of braces and the second ends the block.
    // "Nachher=1" stands behind that end, so a learned block that contains it has been read too
    // far.
    return type + " Leuchtentyp\r\n" + props + "CAD\r\n{\r\nX=1\r\n}\r\nY=2\r\n}\r\nNachher=1\r\n";
}

// The values are chosen for the import rules: a Width of 0 marks a round luminaire, "\V2.3" has to
// vanish from the text, MaxPower must not be taken for Power, and the second OrderNumber comes
// after Height, where reading has already stopped.
const char* kPanelProps =
    "Manufacturer=\"Alpha\"\r\nOrderNumber=\"4711\"\r\nName=\"Panel\"\r\nProdGroupTxt=\"Einbau\"\r\n"
    "Lumtext=\"Rasterleuchte\\V2.3 mit Spiegel\"\r\nPower=\"28\"\r\nNumLamps=\"3\"\r\nMaxPower=\"28\"\r\n"
    "Length=\"600\"\r\nWidth=\"0\"\r\nHeight=\"80\"\r\nOrderNumber=\"spaet\"\r\n";

class ReluxTest : public ExchangeTest {
protected:
    std::string asc() const { return path("Raum1.ASC"); }
    std::string rlum() const { return master() + "/RLUM.DBF"; }

    static Lines fileLines(const std::string& file) {
        Lines out = common::MEMO2ARRAYCRLF(readText(file));
        return out;
    }
    // Rows of RLUM.DBF as another reader sees them: tag|short text|first data line.
    static Lines dbfreadRows(const std::string& file) {
        // An empty memo field arrives as None, which "or ''" turns into an empty text. Just the
        // first data line is printed, so that each record stays one line of output.
        return readback::pythonLines(
            "import sys, dbfread\n"
            "for r in dbfread.DBF(sys.argv[1]):\n"
            "  print('|'.join([r['LTAG'].strip(), r['LDESCR'].strip(), (r['LDATA'] or '').split('\\r\\n')[0]]))\n",
            {file});
    }
    // Uses a table object of its own and saves it, so whatever the test creates afterwards finds
    // the entry on disk. A failed assertion in here leaves this helper but not the calling test.
    void learn(const std::string& tag, const std::string& data) {
        OXLUMDATA table(master());
        auto entry = std::make_shared<OXLUM>();
        entry->_XCTAG = tag;
        entry->_XCDESCR = tag + " kurz";
        entry->_XCDATA = data;
        ASSERT_TRUE(table.ADDLUM(entry));
        ASSERT_TRUE(table.SAVE2DB());
    }
    // The text has to be on disk before INIT reads it, and the outdoor flag is set before the
    // caller starts the import with GETLUM. The import itself is not run here.
    RELUX imported(const std::string& text, bool external = false) {
        writeText(asc(), text);
        RELUX file;
        file.INIT(asc(), master());
        file._XLEXTERNAL = external;
        return file;
    }
};

// The records a new file starts with, in their order. The first export test compares the whole
// file, so the order counts; the template test expects the RA record as the last line.
const Lines kDefaults = {"VER1;RELUX V2.1;TEXTDATEI V2.1.HEW;",
                         "VER2;;;",
                         "OB;1;\"\";",
                         "OB;2;\"\";",
                         "OB;3;\"\";",
                         "OB;4;\"\";",
                         "OB;5;\"\";",
                         "OB;6;7.6;",
                         "OB;7;47.5;",
                         "OB;8;0;",
                         "OB;9;0;",
                         "OB;10;\"Wiesbaden\";",
                         "OB;11;-1.000000;",
                         "MA;1.000000;",
                         "RA;0.850000;0;0;999;"};

// Follows one export from start to end: INIT, then geometry, then luminaires, then WRITEFILE. The
// whole file is compared, so the order of placements, the EOF line and the single appended block
// are all fixed here.
TEST_F(ReluxTest, ExportIntoNewFileWritesDefaultsGeometryPlacementsAndStoredBlocks) {
    learn("L1", "L1 Leuchtentyp\r\nName=\"Panel\"\r\nCAD\r\n}\r\n}\r\n");
    openDrawing("0.5");
    // Overrides the wall values: the corner lines below end in 60;FFFFFF, where the template test
    // without this file gets 50;A7B5CA.
    writeText(master() + "/OXRELUX.INI", "[DEFAULTS]\r\nWALL=60;FFFFFF;\r\n");

    OXIDATAIPC objects;
    // The objects cover the cases in turn: a stored type, a route that gives no line, an empty tag
    // that becomes TAMO_NIL, a second use of L1 that must not repeat its block, and a type without
    // a stored block, which still gets its placement.
    objects.ADDOBJECT(luminaireSymbol("1000,2500,3500", "45", "L1"));
    objects.ADDOBJECT(route("1,1,3"));
    objects.ADDOBJECT(luminaireSymbol("2000,2000,3000", "0", ""));
    objects.ADDOBJECT(luminaireSymbol("3000,2000,3000", "90", "L1"));
    objects.ADDOBJECT(luminaireSymbol("3000,1000,3000", "90", "UNBEKANNT"));

    RELUX file;
    file.INIT(asc(), master());
    EXPECT_FALSE(xfs::exists(asc())) << "nothing reaches the disk before WRITEFILE";
    file.SETGEOM({"0;0", "4;0", "4;3"}, "2.8");
    file.SETLUMS(objects, dm_._XODOC->GETSETTINGSOBJECT().get(), 0, 0);
    ASSERT_TRUE(file.WRITEFILE());

    // Millimetres become metres and the 0.5 given to openDrawing comes off the height, so
    // 1000,2500,3500 is written as 1;2.5;3. The 3 in the first Geo line is the number of corners
    // and 2.8 the room height.
    Lines expected = kDefaults;
    for (const char* l :
         {"Geo;600;3;0.0;2.8;20;70;897F6A;D9D9D9;", "Geo;600;1;0;0;60;FFFFFF;", "Geo;600;2;4;0;60;FFFFFF;",
          "Geo;600;3;4;3;60;FFFFFF;", "licht;\"L1\";1;2.5;3;45;0.0;0.0;", "licht;\"TAMO_NIL\";2;2;2.5;0;0.0;0.0;",
          "licht;\"L1\";3;2;2.5;90;0.0;0.0;", "licht;\"UNBEKANNT\";3;1;2.5;90;0.0;0.0;", "", "EOF", "",
          "L1 Leuchtentyp", "Name=\"Panel\"", "CAD", "}", "}"})
        expected.push_back(l);
    EXPECT_EQ(fileLines(asc()), expected);
    // The record has 35 characters, and the two after it must be carriage return and line feed,
    // which splitting into lines would not show.
    EXPECT_EQ(readText(asc()).substr(0, 37), "VER1;RELUX V2.1;TEXTDATEI V2.1.HEW;\r\n");

    // US edition: feet from the reference point, the outdoor room number.
    setup_->_XLUS = true;
    RELUX us;
    us.INIT(path("us.ASC"), master());
    // The outdoor flag makes the Geo lines start with room 1000 instead of 600.
    us._XLEXTERNAL = true;
    us.SETGEOM({"0;0"}, "3");
    OXIDATAIPC one;
    one.ADDOBJECT(luminaireSymbol("11000,2000,10500", "0", "L10"));
    us.SETLUMS(one, dm_._XODOC->GETSETTINGSOBJECT().get(), 1, 2);
    // GETDATA answers line numbers that count from 1, while _XADATA is indexed from 0, hence the
    // subtraction.
    EXPECT_EQ(us._XADATA[static_cast<std::size_t>(us.GETDATA("Geo;").front() - 1)],
              "Geo;1000;1;0.0;3;20;70;897F6A;D9D9D9;");
    const auto& placement = us._XADATA[static_cast<std::size_t>(us.GETDATA("licht;").front() - 1)];
    const auto fields = common::GETSTRWORDSDELIMITER(placement, ';');
    ASSERT_EQ(fields.size(), 8u) << placement;
    // With the reference point 1,2 the symbol at 11 lies 10 feet away, so the field is 1 + 10 *
    // 0.3048. In y the distance is 0 and the 2 stays; in z 10.5 less 0.5 gives 10 feet.
    EXPECT_NEAR(num::val(fields[2]), 1 + 10 * 0.3048, 1e-9);
    EXPECT_NEAR(num::val(fields[3]), 2, 1e-9);
    EXPECT_NEAR(num::val(fields[4]), 10 * 0.3048, 1e-9);
    setup_->_XLUS = false;
}

TEST_F(ReluxTest, ExportIntoTemplatePatchesInPlace) {
    // The block is in the table, so if the export leaves it out, that comes from the L10 line in
    // the template and not from an unknown type.
    learn("L1", "L1 Leuchtentyp\r\nCAD\r\n}\r\n}\r\n");
    struct Case {
        const char* name;
        int oldGeo, corners;
        Lines expectedGeoArea;  // the lines from the first old "Geo;" line to "ENDE"
    };
    auto corner = [](int i) { return "Geo;600;" + std::to_string(i) + ";" + std::to_string(i) + ";0;50;A7B5CA;"; };
    auto header = [](int n) { return "Geo;600;" + std::to_string(n) + ";0.0;3;20;70;897F6A;D9D9D9;"; };
    // A header and its corners replace the old lines one by one. Six corners need 7 lines, so 2 of
    // the 9 old ones turn blank; eight corners need 9, so 4 are inserted after the fifth. In both
    // cases "ZWISCHEN" and "ENDE" must keep their place behind them.
    Lines nineOld{header(6)}, fiveOld{header(8)};
    for (int i = 1; i <= 6; ++i) nineOld.push_back(corner(i));
    nineOld.insert(nineOld.end(), {"", "", "ZWISCHEN;1;", "ENDE"});
    for (int i = 1; i <= 8; ++i) fiveOld.push_back(corner(i));
    fiveOld.insert(fiveOld.end(), {"ZWISCHEN;1;", "ENDE"});
    const Case cases[] = {
        {"6 corners over 9 lines", 9, 6, nineOld},
        // The last four follow the fifth replaced line, before what stood after it.
        {"8 corners over 5 lines", 5, 8, fiveOld},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "VER1;alt;\r\nXSQ;1;2;\r\n";
        // Written in capitals on purpose: the old geometry lines have to be found whatever their
        // case.
        for (int i = 0; i < c.oldGeo; ++i) text += "GEO;alt" + std::to_string(i) + "\r\n";
        text += "ZWISCHEN;1;\r\nENDE\r\nlicht;\"L1\";0;0;0;0;\r\n\r\nEOF\r\n\r\nL10 Leuchtentyp\r\nCAD\r\n}\r\n}\r\n";
        writeText(asc(), text);
        RELUX file;
        // The file exists this time, so INIT loads it as the template and the calls below change
        // its lines instead of starting from the defaults.
        file.INIT(asc(), master());
        std::vector<std::string> corners;
        for (int i = 1; i <= c.corners; ++i) corners.push_back(std::to_string(i) + ";0");
        file.SETGEOM(corners, "3");
        OXIDATAIPC objects;
        objects.ADDOBJECT(luminaireSymbol("1,1,1", "0", "L1"));
        file.SETLUMS(objects, nullptr, 0, 0);
        ASSERT_TRUE(file.WRITEFILE());

        const Lines lines = fileLines(asc());
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "VER1;alt;") << "a present kind keeps its line";
        EXPECT_EQ(lines[1], "") << "work-plane records are blanked";
        // The comparison starts at index 2, after the VER1 line and the blanked XSQ line. Blanked
        // lines stay in the file, so the positions of those below do not shift.
        const Lines area(lines.begin() + 2, lines.begin() + 2 + static_cast<long>(c.expectedGeoArea.size()));
        EXPECT_EQ(area, c.expectedGeoArea);
        // "L1" counts as present because a line begins with "L10": no second EOF, no block.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "EOF"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "L1 Leuchtentyp"), 0);
        EXPECT_EQ(lines.back(), "RA;0.850000;0;0;999;") << "missing default kinds are appended at the end";
    }
}

TEST_F(ReluxTest, ImportReadsPlacementsAndLearnsBlocksOnce) {
    // Covers both spellings of the placement keyword and, in the second line, an empty field after
    // the tag. Once that field is dropped, the line reads like the first: x, y, height, rotation.
    const std::string text =
        "VER1;x;\r\nLicht;\"PANEL\";2.0;3.0;2.8;180;0.0;0.0;\r\n"
        "licht;\"ROHR\";;1;2;0.5;0;0.0;0.0;\r\n\r\nEOF\r\n\r\n" +
        reluxBlock("PANEL", kPanelProps) +
        reluxBlock("ROHR",
                   "Name=\"Rohr\"\r\nPower=\"36\"\r\nLength=\"1500\"\r\n"
                   "Width=\"\"\r\nHeight=\"60\"\r\n");
    // Sets how the short description is put together. For PANEL the five parts become
    // manufacturer, product group, name, lamps and size: Alpha/Einbau/Panel/3x28W/600x0mm.
    writeText(master() + "/OXRELUX.INI", "[IMPORT]\r\nTEXTFORMAT=($M0)/($T0)/($P0)/($L0)/($D0)\r\n");
    RELUX file = imported(text);
    ASSERT_TRUE(file.GETLUM(0, 0));
    ASSERT_EQ(file._XALUM.size(), 2u);

    const auto& panel = *file._XALUM[0];
    // The import takes 90 degrees off the angle in the file: 180 becomes 90 here, and the 0 of
    // ROHR becomes -90.
    EXPECT_EQ(panel._XFROTATION, 90);
    EXPECT_EQ(panel._XOPOINT.ASSTRING(), "2,3,2.8");
    EXPECT_EQ(panel._XCLUM, "PANEL");
    EXPECT_EQ(panel._XCMAN, "Alpha");
    EXPECT_EQ(panel._XCORDERNR, "4711") << "reading stops at Height";
    // Shape 1 stands for round and follows from the Width of "0". The empty Width of ROHR does not
    // count as 0, so that one keeps shape 0.
    EXPECT_EQ(panel._XISHAPE, 1);
    EXPECT_DOUBLE_EQ(panel._XFLENGTH, 0.6);
    EXPECT_DOUBLE_EQ(panel._XFWIDTH, 0.6) << "a round luminaire is as wide as it is long";
    EXPECT_DOUBLE_EQ(panel._XFDEPTH, 0.08);
    // Three lamps of 28 W each.
    EXPECT_DOUBLE_EQ(panel._XFLOAD, 84);
    EXPECT_EQ(panel._XCDESCR, "Alpha/Einbau/Panel/3x28W/600x0mm");
    // "\\n" is a backslash and the letter n, not a line break. The text without its version mark
    // has 25 characters and is filled with 15 blanks to a line of 40.
    EXPECT_EQ(panel._XCLONGDESCR, "Panel\\n" + std::string("Rasterleuchte mit Spiegel") + std::string(15, ' ') + "\\n");

    const auto& rohr = *file._XALUM[1];
    EXPECT_EQ(rohr._XOPOINT.ASSTRING(), "1,2,0.5") << "empty fields are dropped";
    EXPECT_EQ(rohr._XFROTATION, -90);
    EXPECT_EQ(rohr._XISHAPE, 0);
    EXPECT_EQ(rohr._XFWIDTH, 0) << "an empty Width leaves the width";
    EXPECT_DOUBLE_EQ(rohr._XFLOAD, 36) << "no NumLamps: the power itself";
    // Without a Lumtext the long description is just the name; no line of blanks is added.
    EXPECT_EQ(rohr._XCLONGDESCR, "Rohr\\n");

    // Learned under the tag, up to the second "}" after "CAD"; a reader that is not ours agrees.
    OXLUMDATA table(master());
    ASSERT_EQ(table._XALUMS.size(), 2u);
    EXPECT_EQ(table.GETLUM("PANEL")->_XCDATA,
              reluxBlock("PANEL", kPanelProps).substr(0, reluxBlock("PANEL", kPanelProps).find("Nachher")));
    // Parts without a value leave their place empty while the fixed characters of the format
    // remain. ROHR has no NumLamps, so even its 36 W do not appear and "xW" is left.
    EXPECT_EQ(dbfreadRows(rlum()), (Lines{"PANEL|Alpha/Einbau/Panel/3x28W/600x0mm|PANEL Leuchtentyp",
                                          "ROHR|//Rohr/xW/1500xmm|ROHR Leuchtentyp"}));

    // A second file with another block under the same tag keeps the first.
    RELUX again = imported("Licht;\"PANEL\";1;1;1;0;\r\nEOF\r\n" + reluxBlock("PANEL", "Name=\"Neu\"\r\n"));
    // The luminaire takes its data from the block in the file just read, so its name is "Neu",
    // while the table keeps the entry learned first. The two may therefore differ for the same
    // tag.
    ASSERT_TRUE(again.GETLUM(0, 0));
    EXPECT_EQ(again._XALUM[0]->_XCNAME, "Neu");
    EXPECT_EQ(dbfreadRows(rlum()).front(), "PANEL|Alpha/Einbau/Panel/3x28W/600x0mm|PANEL Leuchtentyp");
}

// The reference point 1,1 is taken off in metres, the distance is turned into feet and the point
// is added again: x = 2 gives 1 + 1 * 3.280839895. Heights and sizes have no reference point and
// are converted whole, so a length of 600 mm becomes 0.6 m and then feet.
TEST_F(ReluxTest, ImportInUsEditionGivesFeet) {
    setup_->_XLUS = true;
    RELUX file = imported("Licht;\"PANEL\";2.0;3.0;2.8;180;\r\nEOF\r\n" + reluxBlock("PANEL", kPanelProps));
    ASSERT_TRUE(file.GETLUM(1, 1));
    setup_->_XLUS = false;
    const auto& lum = *file._XALUM.at(0);
    EXPECT_NEAR(lum._XOPOINT.X(), 1 + 1 * 3.280839895, 1e-9);
    EXPECT_NEAR(lum._XOPOINT.Y(), 1 + 2 * 3.280839895, 1e-9);
    EXPECT_NEAR(lum._XOPOINT.Z(), 2.8 * 3.280839895, 1e-9);
    EXPECT_NEAR(lum._XFLENGTH, 0.6 * 3.280839895, 1e-9);
    EXPECT_NEAR(lum._XFDEPTH, 0.08 * 3.280839895, 1e-9);
}

// An import saves its learned blocks only when it succeeds as a whole. In the third case PANEL has
// been read and stays in the list, but the unknown indoor type after it makes the import fail, so
// its block must not reach the table. Outdoors the unknown type is passed over and the import
// succeeds with no luminaire at all.
TEST_F(ReluxTest, FailedImportsSaveNothing) {
    struct Case {
        const char* name;
        std::string text;
        bool external;
        bool result;
        std::size_t luminaires;
    };
    const std::string block = "EOF\r\n" + reluxBlock("PANEL", kPanelProps);
    const Case cases[] = {
        {"no placement line", "VER1;x;\r\n" + block, false, false, 0},
        {"five fields", "Licht;\"PANEL\";2;3;2.8;\r\n" + block, false, false, 0},
        {"interior type without block", "Licht;\"PANEL\";1;1;1;0;\r\nLicht;\"FEHLT\";1;1;1;0;\r\n" + block, false,
         false, 1},
        {"outdoor type without block is skipped", "Licht;\"FEHLT\";1;1;1;0;\r\n" + block, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table, its memo file and its index go together, so that each case starts without
        // entries and what is found afterwards can only come from its own import.
        xfs::remove(rlum());
        xfs::remove(master() + "/RLUM.DBT");
        xfs::remove(master() + "/RLUM.IX1");
        RELUX file = imported(c.text, c.external);
        EXPECT_EQ(file.GETLUM(0, 0), c.result);
        EXPECT_EQ(file._XALUM.size(), c.luminaires);
        // A new table object reads from disk, so this checks what was saved and not what the
        // import held in memory.
        EXPECT_TRUE(OXLUMDATA(master())._XALUMS.empty());
    }
}

TEST_F(ReluxTest, LongLinesAreCutAndTheRestDropped) {
    // The first line has 707 characters, 7 before the letters and 700 of them. The first 600 are
    // kept and the other 107 dropped, so index 1 is already the MA record.
    RELUX file = imported("Licht;\"" + std::string(700, 'A') + "\r\nMA;2;\r\n");
    ASSERT_EQ(file.GETDATA("Licht;").size(), 1u);
    EXPECT_EQ(file._XADATA[0].size(), 600u);
    EXPECT_EQ(file._XADATA[1], "MA;2;") << "the cut-off rest is no line of its own";
}

// The key is compared without regard to case, has to stand at the start of the line and needs an
// equals sign; otherwise the answer is empty. That is why MaxPower does not answer for Power.
TEST_F(ReluxTest, KeyValuesAndLongText) {
    EXPECT_EQ(RELUX::GETKEYVAL("power=\"28\"", "Power"), "28");
    EXPECT_EQ(RELUX::GETKEYVAL("Power 28", "Power"), "");
    EXPECT_EQ(RELUX::GETKEYVAL("MaxPower=\"28\"", "Power"), "");
    EXPECT_EQ(RELUX::GETKEYVAL("Name=", "Name"), "");
    // The 51 characters do not fit into 40, so the text breaks at the blank. Each part is filled
    // up to 40 and closed with a backslash and n, the last one too.
    const std::string longText = RELUX::FIXLONGDESCR(std::string(30, 'a') + " " + std::string(20, 'b'));
    EXPECT_EQ(longText, std::string(30, 'a') + std::string(10, ' ') + "\\n" + std::string(20, 'b') +
                            std::string(20, ' ') + "\\n");
}

TEST_F(ReluxTest, LuminaireDataTable) {
    EXPECT_FALSE(xfs::exists(rlum()));
    OXLUMDATA fresh(master());
    EXPECT_EQ(fresh._XSIRC, 0);
    EXPECT_TRUE(xfs::exists(rlum())) << "a fresh installation creates the table";

    // L10 is stored before L1 on purpose: the order of records on disk and the order by tag then
    // differ, and the checks below can tell them apart.
    learn("L10", "zehn\r\n");
    OXLUMDATA table(master());
    auto l1 = std::make_shared<OXLUM>();
    l1->_XCTAG = "L1";
    l1->_XCDATA = "eins\r\n";
    ASSERT_TRUE(table.ADDLUM(l1));
    // A copy is passed, so it is the equal tag that gets it refused and not the same object.
    EXPECT_FALSE(table.ADDLUM(std::make_shared<OXLUM>(*l1))) << "one entry per tag";
    ASSERT_TRUE(table.SAVE2DB());
    ASSERT_TRUE(table.SAVE2DB());
    // The outside reader goes by record order, so L10 comes first here, while the table object
    // reloaded below lists L1 first.
    EXPECT_EQ(dbfreadRows(rlum()), (Lines{"L10|L10 kurz|zehn", "L1||eins"})) << "saving again adds nothing";
    OXLUMDATA back(master());
    ASSERT_EQ(back._XALUMS.size(), 2u);
    EXPECT_EQ(back._XALUMS[0]->_XCTAG, "L1") << "loaded in index order";
    EXPECT_EQ(back.GETLUM("L1")->_XCDATA, "eins\r\n");
    EXPECT_EQ(back.GETLUM("L10")->_XCDATA, "zehn\r\n");
    // Tags have to match in full. "L" begins both stored tags and is still not found, which
    // SEEKLUM answers with 0.
    EXPECT_EQ(back.SEEKLUM("L"), 0);

    // A table that cannot be opened: an empty list and no save.
    xfs::remove(rlum());
    // A folder under the name of the table makes every attempt to open it fail. The file has to go
    // first, since both have the same path.
    xfs::create_directories(rlum());
    gt::queueAnswer(gui::IDNO);  // no retry of the open, twice
    gt::queueAnswer(gui::IDNO);
    OXLUMDATA broken(master());
    EXPECT_EQ(broken._XSIRC, -1);
    EXPECT_TRUE(broken._XALUMS.empty());
    // Adding works on the list in memory and succeeds even without a table; the failure shows when
    // saving.
    EXPECT_TRUE(broken.ADDLUM(l1));
    EXPECT_FALSE(broken.SAVE2DB());
    // Of the two queued answers the constructor used one. The other is still waiting, so SAVE2DB
    // asked nothing.
    EXPECT_EQ(gt::pendingAnswers(), 1) << "the save of a table that failed at construction tries no open";
}

// Each write of an update of a calculation file fails in turn, as a disk that
// fills there and as one I/O error: the file with the user's own lines stays
// whole, nothing is left beside it, the write answers a failure and the box
// the export dialog shows names the file and why.
TEST_F(ReluxTest, EveryWriteOfAnUpdateFailsInTurnAndTheFileBeforeStays) {
    learn("L1", "L1 Leuchtentyp\r\nCAD\r\n}\r\n}\r\n");
    const xfs::path folder = path("calc");
    xfs::create_directories(folder);
    const std::string file = (folder / "Raum1.ASC").string();
    // The template holds a line that the export does not know, so a damaged or rewritten file can
    // be told from the untouched one.
    writeText(file, "VER1;alt;\r\nGeo;600;1;0;0;50;A7B5CA;\r\nEigene Zeile;1;\r\n\r\nEOF\r\n");
    gt::setFailureHandler([](const std::string&) {});
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        // Each run builds its RELUX object inside the function and reads the file again, so no
        // state of a failed run carries over into the next.
        const auto counts = testsupport::faultLoop(folder.string(), error, onwards, [&] {
            RELUX relux;
            relux.INIT(file, master());
            relux.SETGEOM({"0;0", "4;0", "4;3"}, "2.8");
            OXIDATAIPC objects;
            objects.ADDOBJECT(luminaireSymbol("1000,2500,3500", "45", "L1"));
            relux.SETLUMS(objects, nullptr, 0, 0);
            const bool ok = relux.WRITEFILE();
            // The second value is the message expected for this run: empty after a success,
            // otherwise the box that names the file.
            return testsupport::RunAnswer{ok, ok ? std::string() : testsupport::notSavedBox(file)};
        });
        testsupport::printFaultLoop("RELUX update", error, counts);
        EXPECT_EQ(counts.problems, "");
        // Makes sure the loop really met failing calls; with none, the checks around it would pass
        // without having tested anything.
        EXPECT_GE(counts.failedCalls, 3);
        // One sum for four counters, and it is zero just when none of them has counted: no mixed
        // or empty file, no run that reported success, no message without the name.
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        for (const auto& e : xfs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}

}  // namespace exchange_test
