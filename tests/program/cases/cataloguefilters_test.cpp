// The catalogue filters and the outside catalogue text library in the
// running program: the tools' filter dialog loads the demo's ZVEH catalogue
// file and turns the catalogue into the base revision; the editor's
// "Wählen ..." for the text source "StLB-Bau" takes a position from the
// library (the stand-in library built with the tests, installed beside the
// program and named in the installation's "ITSCLASS.INI").
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// The two filters form a chain: the first fills the installation-wide table ZVEH2.DBF from the
// text file, the second needs that table filled to build the project's positions. Both results are
// read from the tables after the program has ended.
TEST(ProgramCatalogueFilters, ZvehCatalogueImportedAndTurnedIntoTheBaseRevision) {
    Program p("cataloguefilters-zveh", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // Checked before the start, so that a demo without its catalogue file stops here and does not
    // look like a failed import later.
    ASSERT_TRUE(stdfs::exists(demo + "/ZVEHKAT.TXT"));
    // The import command makes the base revision current; then the tools'
    // filters, one dialog after the other.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    // From here on the scripts leave out kChooseDemo, because the project is already open. Each
    // script has to be set before the menu command that opens its dialog.
    p.setScript(
        "dialog KXFILTERDIALOG\n"
        "  set LBFILTERS \"ZVEH-Katalog einlesen\"\n"
        "  set SLEFILE " +
        scriptWord(demo + "/ZVEHKAT.TXT") +
        "\n"
        "  press PBOK\n"
        "box 6 ZVEH-Datenbank\n");
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    // Each run of the tools command handles one filter, so the second gets its own script. It
    // names no file: its input is the catalogue loaded just before.
    p.setScript(
        "dialog KXFILTERDIALOG\n"
        "  set LBFILTERS \"LV aus dem ZVEH-Katalog erzeugen\"\n"
        "  press PBOK\n"
        "box 6 Bearbeitungsstand\n");
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // Each code has three records and only the first carries the short text. The nine records
    // below become three positions, one per code.
    EXPECT_EQ(tableRecords(p.layout().data() + "/METADATA/ZVEH2.DBF", {"CODE", "KURZTEXT"}),
              (std::vector<std::string>{"21.01.01|Wechselschalter", "21.01.01|", "21.01.01|", "21.01.02|Serienschalter",
                                        "21.01.02|", "21.01.02|", "21.02.01|Steckdose", "21.02.01|", "21.02.01|"}));
    // The position number is the code without dots, its last part widened to four digits: 21.01.02
    // becomes 21, 01 and 0002, so 21010002. The comparison is exact, so any other position left in
    // the revision would fail it.
    EXPECT_EQ(tableRecords(demo + "/1__KXLVPOS.DBF", {"OZ", "MATCODE", "KURZTEXT", "LANGTEXT"}),
              (std::vector<std::string>{"21010001|21.01.01|Wechselschalter|Wechselschalter UP 10 A 250 V\r\n"
                                        "liefern und in Schalterdose montieren.\r\n",
                                        "21010002|21.01.02|Serienschalter|Serienschalter UP 10 A 250 V liefern\r\n"
                                        "und in Schalterdose montieren.\r\n",
                                        "21020001|21.02.01|Steckdose|Schutzkontakt-Steckdose UP 16 A für\r\n"
                                        "Feuchträume liefern und montieren.\r\n"}));
    // The groups the import added and the installation's own groups, each
    // title whole (the group table puts its two-character key first).
    const auto titles = tableRecords(demo + "/1__KXLVTITEL.DBF", {"OZ", "TITELZ1"});
    // Searched one by one because the table may hold more groups than these. 21 and its two
    // subgroups come from the codes and get placeholder titles.
    for (const char* title :
         {"21|Neue Gruppe", "2101|Neue Untergruppe", "2102|Neue Untergruppe", "01|Leitungen und Kabel",
          "0101|Mantelleitungen", "0102|Erdkabel", "02|Installationsgeraete", "0201|Schalter und Steckdosen"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
}

// The tools' filters 18 and 105: the material catalogue of the installation
// turned into the base revision, then a ZVEH-coded position file of the
// user's read into it in its place.
TEST(ProgramCatalogueFilters, MaterialCatalogueThenAZvehPositionFileBecomeTheBaseRevision) {
    Program p("cataloguefilters-material", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // Column 1 the kind, 2-9 the position, 31-34 the unit, 36-43 the material code.
    const auto positionLine = [](const std::string& oz, const std::string& unit, const std::string& code) {
        // The line starts as 43 blanks and each field overwrites as many characters as it brings,
        // which keeps the columns in place. Offsets count from 0, so column 31 is offset 30 and
        // column 36 is offset 35. An eight-character code ends exactly at column 43; a longer one
        // would lengthen the line.
        std::string line(43, ' ');
        line.replace(0, 1, "P");
        line.replace(1, oz.size(), oz);
        line.replace(30, unit.size(), unit);
        line.replace(35, code.size(), code);
        return line;
    };
    const std::string file = p.layout().projects() + "/POSITIONEN.TXT";
    p.allowWrittenBeforeStart("projects/POSITIONEN.TXT", "a ZVEH-coded position file the user received");
    // The first position is followed by two lines marked T, its long text; the second has none.
    // This covers both the joining of text lines and the empty case.
    testsupport::writeAll(file, positionLine("01.02.10", "St", "12.34.05") +
                                    "\r\nTAbzweigdose liefern\r\nTund setzen.\r\n" +
                                    positionLine("03.04.20", "m", "12.34.06") + "\r\n");
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    p.setScript(
        "dialog KXFILTERDIALOG\n"
        "  set LBFILTERS \"LV aus dem Materialkatalog erzeugen\"\n"
        "  press PBOK\n"
        "box 6 Bearbeitungsstand\n");
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    // Read while the program is still running, because the next filter replaces these rows. The
    // group comes from the digits of the material code, but the position is numbered within it:
    // E0102.4711 becomes 01020001.
    EXPECT_EQ(tableRecords(demo + "/1__KXLVPOS.DBF", {"OZ", "MATCODE", "EINHEIT"}, true),
              (std::vector<std::string>{"01010001|E0101.NYM3|m", "01020001|E0102.4711|m"}))
        << dump(p);
    auto titles = tableRecords(demo + "/1__KXLVTITEL.DBF", {"OZ", "TITELZ1"}, true);
    for (const char* title : {"01|Kabel und Leitungen", "0101|Mantelleitungen", "0102|Kabelrinnen"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title << dump(p);

    p.setScript(
        "dialog KXFILTERDIALOG\n"
        "  set LBFILTERS \"LV aus ZVEH-codierter Positionsdatei einlesen\"\n"
        "  set SLEFILE " +
        scriptWord(file) +
        "\n"
        "  press PBOK\n"
        "box 6 Bearbeitungsstand\n");
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // The material catalogue's two rows must be gone. The file's own numbers are kept, so 01.02.10
    // becomes 01020010, and the T marks are dropped from the long text.
    EXPECT_EQ(tableRecords(demo + "/1__KXLVPOS.DBF", {"OZ", "MATCODE", "EINHEIT", "LANGTEXT"}, true),
              (std::vector<std::string>{"01020010|12.34.05|St|Abzweigdose liefern\r\nund setzen.\r\n",
                                        "03040020|12.34.06|m|"}));
    // Each position brings its group and subgroup, 03.04.20 giving 03 and 0304. The full list also
    // shows that 0101 from the material catalogue has not survived.
    titles = tableRecords(demo + "/1__KXLVTITEL.DBF", {"OZ"}, true);
    EXPECT_EQ(titles, (std::vector<std::string>{"01", "0102", "03", "0304"}));
}

// The library's answers are fixed in a script file, so the saved row can be compared field by
// field; a log of the calls it received shows that the program really used it.
TEST(ProgramCatalogueFilters, StlbBauChoiceTakesThePositionFromTheLibrary) {
    Program p("cataloguefilters-stlb", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("program/ITSCLASS.INI", "a catalogue text library the user installed beside the program");
    p.allowWrittenBeforeStart("program/plugins/fakedbd.script",
                              "a catalogue text library the user installed beside the program");
    p.allowWrittenBeforeStart("program/plugins/fakedbd.so",
                              "a catalogue text library the user installed beside the program");
    const std::string demo = p.layout().projects() + "/Demo";
    // The library beside the program, as an installation carries it.
    const stdfs::path plugins = stdfs::path(p.layout().program()) / "plugins";
    // The folder has to exist first, since copy_file does not create it.
    stdfs::create_directories(plugins);
    stdfs::copy_file(stdfs::path(TAMO_BINARY_DIR) / "plugins" / "fakedbd.so", plugins / "fakedbd.so",
                     stdfs::copy_options::overwrite_existing);
    // The unnamed stream closes at the end of this statement, so the script is completely on disk
    // before the program starts.
    std::ofstream(plugins / "fakedbd.script")
        << "sync=0,1\nktxt=Mauerwerk der Innenwand\nidents=5,-3,1,2;7,0,4\neinheit=m2\n"
           "ltxt=Mauerwerk aus Ziegeln|Dicke 24 cm\nkennung=STLB-BAU 012 345\nkatalog=LB012\ntxterg=-3:Zusatz\n";
    ASSERT_TRUE(profile::writeString(p.layout().program() + "/ITSCLASS.INI", "SYSTEM", "DLL32", "fakedbd.so"));
    // The position must be selected before the text source is pressed, and PBSAVE comes before
    // PBEND because the check below reads the stored row.
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 1  Beleuchtung\"\n"
                "  set LVPOS \"Notleuchte mit Piktogramm\"\n"
                "  set CBTEXTE StLB-Bau\n"
                "  press PBTEXTE\n"
                "  show SLEMATCODE\n"
                "  show MLEKURZTEXT\n"
                "  press PBSAVE\n"
                "  press PBEND\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // Read after the program has ended, so that calls made while it closes are included.
    const std::string calls = tamo::testsupport::readAll(plugins / "fakedbd.calls");
    EXPECT_NE(calls.find("EnableEx 0"), std::string::npos) << calls;
    EXPECT_NE(calls.find("Logout"), std::string::npos) << calls;
    const auto rows = tableRecords(demo + "/1__KXLVPOS.DBF", {"OZ", "MATCODE", "EINHEIT", "KURZTEXT", "KNRKT"});
    // The idents 5,-3,1,2;7,0,4 are stored one number to a line, without a trace of the semicolon,
    // and -3:Zusatz is split into two lines.
    const std::string tag =
        "[KATALOG]\r\nLB012\r\n[ENDKATALOG]\r\n[IDENTS]\r\n5\r\n-3\r\n1\r\n2\r\n7\r\n0\r\n4\r\n[ENDIDENTS]\r\n"
        "[TEXTERG]\r\n-3\r\nZusatz\r\n[ENDTEXTERG]\r\n";
    // This group has no subgroup, so two blanks stand in its place: 01, blanks, 0020. Code, unit
    // and short text are the library's kennung, einheit and ktxt.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "01  0020|STLB-BAU 012 345|m2|Mauerwerk der Innenwand|" + tag),
              rows.end())
        << dump(p);
}

}  // namespace
}  // namespace tamo::harness
