// The company-interface filters in the running program: the tools and import
// commands open the filter dialog on the filters the installation configures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"
#include "testsupport/foldersnapshot.h"

namespace tamo::harness {
namespace {

// The logged "show" lines of one control.
std::vector<std::vector<std::string>> companyFilterControl(const Program& p, const std::string& name) {
    // Each kept line is returned whole, in logging order. Field 2 holds the control's name and the
    // list test reads the shown text from field 3, so the size check here covers the name but not
    // the text.
    std::vector<std::vector<std::string>> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 2 && c.at(2) == name) out.push_back(c);
    return out;
}

// The filter dialog lists the installation's filters in the edition's
// language: the tools, then the imports.
struct CfListEdition {
    // Goes to Program as the edition to run and is also part of the run's name and of the test
    // instance's name.
    const char* edition;
    // Expected caption of the dialog opened by LVIMPORTEVENT. The caption for TOOLSEVENT is
    // "Tools" in the three editions and is therefore written in the test itself.
    const char* importCaption;
    // The complete tools list, its entries joined by "|" in the order shown. It is compared for
    // equality, so adding, renaming or reordering a tools filter means changing this text for each
    // edition.
    const char* tools;
    // Only the start of the import list is compared. The closing "|" makes sure that the last
    // entry named here is complete and that another one follows it.
    const char* firstImport;
};

// The fixture has no state of its own; it just brings the edition's expected texts to the test
// through GetParam().
class ProgramCompanyFilterList : public ::testing::TestWithParam<CfListEdition> {};

// The two commands run in a fixed order, tools first and import second, and the captions and the
// logged lists are checked by that order.
TEST_P(ProgramCompanyFilterList, ToolsAndImportCommandsListTheConfiguredFilters) {
    const CfListEdition e = GetParam();
    // The edition is part of the run's name, so the three instances of this test run under
    // different names.
    Program p(std::string("companyfilters-list-") + e.edition, e.edition);
    ASSERT_TRUE(p.laidOut()) << p.problem();
    {
        // The filter table is opened in a block of its own, so the table object is gone before the
        // program starts. The check makes sure that the installation does configure filters.
        dbf::Table t;
        ASSERT_TRUE(t.open(p.layout().data() + "/METADATA/KXFILTER.DBF"));
        EXPECT_GT(t.lastRec(), 0u);
    }
    // One dialog block without "next" serves both openings of the dialog: two LBFILTERS lists are
    // expected from it below. Tests that need a different answer for each opening separate the
    // answers with "next".
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  show LBFILTERS\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    // The tools command is given before a project is chosen, so this also shows that its filter
    // list opens without one. The import command follows after the choice.
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    const auto dialogs = p.shown("dialog");
    // The project choice may log dialogs as well, so the captions are gathered by class: field 1
    // of a dialog line is the class, field 2 the caption.
    std::vector<std::string> captions;
    for (const auto& d : dialogs)
        if (d.size() > 2 && d.at(1) == "KXFILTERDIALOG") captions.push_back(d.at(2));
    EXPECT_EQ(captions, (std::vector<std::string>{"Tools", e.importCaption})) << dump(p);
    const auto lists = companyFilterControl(p, "LBFILTERS");
    // The size is asserted, not just expected, because the next lines index both lists.
    ASSERT_EQ(lists.size(), 2u) << dump(p);
    // The logged text is in escaped form and has to go through unescape before it can be compared
    // with the plain text of the table below.
    EXPECT_EQ(unescape(lists[0].at(3)), e.tools) << dump(p);
    EXPECT_TRUE(unescape(lists[1].at(3)).starts_with(e.firstImport)) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// UK and US expect the same English texts, while VELSK-ST expects German ones. The instance names
// go through editionParamName because gtest accepts just letters, digits and underscores in them,
// and "VELSK-ST" contains a hyphen.
INSTANTIATE_TEST_SUITE_P(
    Editions, ProgramCompanyFilterList,
    ::testing::Values(
        CfListEdition{
            "VELSK-ST", "Leistungsverzeichnis importieren",
            "Massen aus den LV-Positionen neu erzeugen|OZ-Maske des Projekts ändern|"
            "ZVEH-Katalog einlesen|LV aus dem ZVEH-Katalog erzeugen|LV aus ZVEH-codierter Positionsdatei einlesen|"
            "LV aus dem Materialkatalog erzeugen|"
            "Katalogpositionen aktualisieren|Raumpolygone einlesen|"
            "Lesezeit von ZVEH2.DBF messen",
            "MORVEN-Kalkulationsdatei einlesen|TUKA-Aufmaß einlesen|"},
        CfListEdition{"UK", "Import bill of quantities",
                      "Make the quantities anew from the bill's items|Change the project's OZ mask|"
                      "Read ZVEH catalogue|Make a bill of quantities from the ZVEH catalogue|"
                      "Read a bill of quantities from a ZVEH-coded position file|"
                      "Make a bill of quantities from the material catalogue|"
                      "Update catalogue items|Read room polygons|"
                      "Measure the reading time of ZVEH2.DBF",
                      "Read MORVEN costing file|Read TUKA take-off|"},
        CfListEdition{"US", "Import bill of quantities",
                      "Make the quantities anew from the bill's items|Change the project's OZ mask|"
                      "Read ZVEH catalogue|Make a bill of quantities from the ZVEH catalogue|"
                      "Read a bill of quantities from a ZVEH-coded position file|"
                      "Make a bill of quantities from the material catalogue|"
                      "Update catalogue items|Read room polygons|"
                      "Measure the reading time of ZVEH2.DBF",
                      "Read MORVEN costing file|Read TUKA take-off|"}),
    [](const ::testing::TestParamInfo<CfListEdition>& i) { return editionParamName(i.param.edition); });

// The refresh of the catalogue positions (filter 106) is offered among the
// tools and runs on the demo's bill of quantities: none of its positions comes
// from the outside catalogue, so nothing asks for it and the dialog closes.
TEST(ProgramCompanyFilters, CataloguePositionRefreshRunsFromTheTools) {
    Program p("companyfilters-dbdrefresh", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // Reads the base revision's positions afresh from disk at each call, so the same lambda serves
    // before the start and after the end. Record numbers begin at 1 and deleted records are passed
    // over. A table that cannot be opened gives an empty list.
    auto positions = [&] {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(demo + "/1__KXLVPOS.DBF")) return out;
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
            if (t.goTo(r) && !t.deleted())
                out.push_back(t.getString("OZ", true) + "|" + t.getString("EINHEIT", true) + "|" +
                              t.getString("MATCODE", true));
        return out;
    };
    const auto before = positions();
    // Demanding five positions here keeps the last comparison meaningful: if the table could not
    // be read, both calls would return empty lists and would compare equal.
    ASSERT_EQ(before.size(), 5u);
    // "next" separates the answers to successive openings of the same dialog. The first opening,
    // from the import command, is left with escape; the second, from the tools command, picks the
    // refresh filter. The menu commands below have to come in that order.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  escape\n"
                "next\n"
                "  set LBFILTERS \"Katalogpositionen aktualisieren\"\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The counts below start at this point, so the dialogs of the project choice are not among the
    // two expected.
    p.shownFromHere();
    // The import command makes the base revision the current one.
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    // One filter dialog for each of the two menu commands. A question or a log viewer opened as a
    // dialog would raise the count.
    EXPECT_EQ(p.shown("dialog").size(), 2u) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // Read again after the program has ended, so the comparison covers what finally stands on
    // disk: the same positions, units and material codes in the same record order.
    EXPECT_EQ(positions(), before);
}

// Filter 9 of the tools, answered Yes, rebuilds the quantity records of the
// base revision (made current by the import command) from its positions.
TEST(ProgramCompanyFilters, QuantityFilterRebuildsTheBaseRevisionsRecords) {
    Program p("companyfilters-massen", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The import command's dialog is escaped and the tools command's dialog runs the filter. The
    // box line then gives the Yes that lets the rebuild go on.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  escape\n"
                "next\n"
                "  set LBFILTERS \"Massen aus den LV-Positionen neu erzeugen\"\n"
                "  press PBOK\n"
                "box 6 Fortfahren\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The records are read after p.end(), when the program has finished with the project.
    std::vector<std::string> records;
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/1__KXMA.DBF"));
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        if (!t.goTo(r) || t.deleted()) continue;
        // The cast drops decimals, so a MENGE of 12 appears as "01  0010=12 <Allgemein>" in the
        // expected list.
        records.push_back(t.getString("OZ", true) + "=" + std::to_string(static_cast<int>(t.getNumber("MENGE"))) + " " +
                          t.getString("OB1", true));
    }
    // The list is exact and in record order: one record for each of the five positions, with OB1
    // set to "<Allgemein>". A leftover, missing or differently ordered record makes it differ.
    EXPECT_EQ(records,
              (std::vector<std::string>{"01  0010=12 <Allgemein>", "01  0020=4 <Allgemein>", "02  0010=36 <Allgemein>",
                                        "02  0020=18 <Allgemein>", "02  0030=420 <Allgemein>"}))
        << dump(p);
}

// The MORVEN export (filter 13) from the export command writes the base
// revision as an exchange file of 145-character records: header, mask,
// project data, the titles with their positions, end record.
TEST(ProgramCompanyFilters, MorvenExportWritesTheBaseRevision) {
    Program p("companyfilters-morven", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string out = p.layout().projects() + "/MORVEN.DAT";
    // The file name is typed into SLEFILE after the filter is chosen in LBFILTERS, and PBOK comes
    // last because it starts the filter with both values.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"MORVEN-Kalkulationsdatei ausgeben\"\n"
                "  set SLEFILE " +
                scriptWord(out) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVEXPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    const auto bytes = fs::readFile(out);
    ASSERT_TRUE(bytes) << dump(p);
    // Collects the record types in file order with repeats in a row written once, so the check
    // does not depend on how many records of one type follow each other.
    std::string types;
    std::vector<std::string> positions;
    // Walks the file record by record. "at" is moved past the CR LF before the checks, and a last
    // record without CR LF ends the test at the ASSERT_NE.
    for (std::size_t at = 0; at < bytes->size();) {
        const auto end = bytes->find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = bytes->substr(at, end - at);
        at = end + 2;
        // The 145 characters do not include the line end, so a record takes 147 bytes in the file.
        // The frame of "$" signs counts towards the 145.
        ASSERT_EQ(line.size(), 145u) << line;
        EXPECT_EQ(line.front(), '$');
        EXPECT_EQ(line.back(), '$');
        // The two characters after the opening "$" are the record type.
        const std::string type = line.substr(1, 2);
        // Compares with the last two characters gathered so far, which works because a type is two
        // characters long. For example, the types 10, 20, 20, 10 become "10 20 10".
        if (types.empty() || types.substr(types.size() - 2) != type) types += (types.empty() ? "" : " ") + type;
        // The 14 characters after the type of a "20" record are the position's number, padded with
        // blanks: "01  0010" has 8 characters and is followed by 6 blanks.
        if (type == "20") positions.push_back(line.substr(3, 14));
    }
    // "01 02 10" are the first three types, three times two characters and two separators, which
    // makes the 8 characters taken.
    EXPECT_EQ(types.substr(0, 8), "01 02 10") << types;
    EXPECT_EQ(types.substr(types.size() - 2), "99") << types;
    EXPECT_NE(bytes->find("0000K"), std::string::npos);
    // The five positions of the demo must appear once each and in this order, with the padding
    // included in the comparison.
    EXPECT_EQ(positions, (std::vector<std::string>{"01  0010      ", "01  0020      ", "02  0010      ",
                                                   "02  0020      ", "02  0030      "}))
        << types;
}

// The base revision, its quantity records made from the positions (filter 9),
// written by the MORVEN export (filter 13) of the quantity-export command
// matches the golden file (record 01's date and time aside); read back by the MORVEN
// import (filter 2), the overwrite question answered Yes, it gives the same
// positions, and the launcher shows the import's log.
TEST(ProgramCompanyFilters, MorvenFileWrittenAndReadBackKeepsThePositions) {
    Program p("companyfilters-morven-import", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string out = p.layout().projects() + "/MORVEN.DAT";
    const std::string demo = p.layout().projects() + "/Demo";
    // Four answers for the filter dialog match the four menu commands below in order: export
    // (escaped), tools (rebuild the quantities), export (write the file), import (read it back).
    // Adding or moving a command means moving its answer too.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  escape\n"
                "next\n"
                "  set LBFILTERS \"Massen aus den LV-Positionen neu erzeugen\"\n"
                "  press PBOK\n"
                "next\n"
                "  set LBFILTERS \"MORVEN-Kalkulationsdatei ausgeben\"\n"
                "  set SLEFILE " +
                scriptWord(out) +
                "\n"
                "  press PBOK\n"
                "next\n"
                "  set LBFILTERS \"MORVEN-Kalkulationsdatei einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(out) +
                "\n"
                "  press PBOK\n"
                "box 1 Importiere MORVEN\n"
                "box 6 Fortfahren\n"
                "dialog KXFILTERLOGFILEDIALOG\n"
                "  escape\n");
    // Makes one text of each position, so that a single vector comparison covers numbers, unit,
    // both texts and the amounts. KURZTEXT and LANGTEXT are memo fields and are read with getMemo.
    // As in the refresh test, an unreadable table gives an empty list.
    const auto positions = [&] {
        std::vector<std::string> rows;
        dbf::Table t;
        if (!t.open(demo + "/1__KXLVPOS.DBF")) return rows;
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            if (!t.goTo(r) || t.deleted()) continue;
            std::string row = t.getString("OZ", true) + "/" + t.getString("UPOS", true) + " " +
                              t.getString("EINHEIT", true) + " " + t.getMemo("KURZTEXT") + " | " +
                              t.getMemo("LANGTEXT");
            // The amounts are written with six decimals, for example 12.5 as 12.500000, so a price
            // or time that changes within those decimals on the way through the file shows up as a
            // difference.
            for (const char* f : {"MENGE", "EP1", "EP2", "MONTAGEH", "MONTAGEM", "KOSTEN"})
                row += " " + fmt::format("{:f}", t.getNumber(f));
            rows.push_back(row);
        }
        return rows;
    };
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The export command makes the base revision current for the tools.
    ASSERT_TRUE(menuCommand(p, "LVEXPORTEVENT")) << dump(p);
    // Rebuilds the quantity records before the file is written, because the golden file was made
    // to match an export with those records in place.
    ASSERT_TRUE(menuCommand(p, "TOOLSEVENT")) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVEXPORTEVENT")) << dump(p);
    // Taken after the export and before the import, so the final comparison shows just what
    // reading the file back does to the positions.
    const std::vector<std::string> before = positions();
    // An empty list would mean that the table could not be read or holds nothing, and the
    // comparison at the end would then prove nothing.
    ASSERT_FALSE(before.empty());
    // The file is checked while the program is still running, since the import of the same file
    // follows later in this run.
    auto written = fs::readFile(out);
    ASSERT_TRUE(written) << dump(p);
    auto golden = fs::readFile(std::string(TAMO_SOURCE_DIR) + "/tender/tests/fixtures/morven_demo.dat");
    ASSERT_TRUE(golden);
    // Record 01 carries the date (columns 14-21) and time (22-27) of writing.
    ASSERT_GT(written->size(), 27u);
    // Both files must reach beyond the masked stretch, otherwise the replacement below would not
    // cover the same bytes in each of them.
    ASSERT_GT(golden->size(), 27u);
    // Counted from 0, the date and time are bytes 13 to 26, 8 and 6 characters. Both texts get the
    // same 14 "#" signs there, so the rest is still compared byte for byte.
    written->replace(13, 14, std::string(14, '#'));
    golden->replace(13, 14, std::string(14, '#'));
    EXPECT_EQ(*written, *golden);

    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const std::vector<std::string> shownDialogs = classes(p);
    // This asks just whether the log viewer was opened, not how often or in what place among the
    // other dialogs.
    EXPECT_NE(std::find(shownDialogs.begin(), shownDialogs.end(), "KXFILTERLOGFILEDIALOG"), shownDialogs.end())
        << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // After the end of the program the positions on disk must equal those from before the import,
    // in number, order, texts and amounts.
    EXPECT_EQ(positions(), before);
    // The import leaves its log beside the file it read, under the same name with the ending .ERR.
    EXPECT_TRUE(fs::fileExists(p.layout().projects() + "/MORVEN.ERR"));
}

// The TUKA take-off import (filter 1) from the import command, on a table of
// take-offs 1 and 2: the base revision gets the take-off-1 records and becomes
// "Aufmaß 1", a new take-off revision "Aufmaß 2" is listed, and the launcher
// shows the log.
TEST(ProgramCompanyFilters, TukaImportFillsTheBaseAndANewTakeOffRevision) {
    Program p("companyfilters-tuka", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // Declares the file that this test itself puts into the projects folder before p.start(),
    // together with the reason. The path is given relative, while the file is written below
    // through the full path of the same folder.
    p.allowWrittenBeforeStart("projects/TUKA.DBF", "an exchange file the user received");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string input = p.layout().projects() + "/TUKA.DBF";
    {
        // The block ends the table object's life before the program is started and opens the file.
        dbf::Table t;
        // Each column is given as name, type, width and decimals; C is character and N is numeric,
        // as in dBASE tables.
        ASSERT_TRUE(t.create(input, {{"POS", 'C', 10, 0},
                                     {"ABSCHNITT", 'C', 20, 0},
                                     {"AUFM", 'N', 4, 0},
                                     {"NTR", 'N', 4, 0},
                                     {"BLATT_Z", 'C', 6, 0},
                                     {"MENGE", 'N', 10, 3},
                                     {"BEMERK", 'C', 40, 0},
                                     {"RECHENF", 'C', 40, 0}}));
        // The row of take-off 2 stands between the two of take-off 1, so the import has to divide
        // the rows by AUFM and cannot rely on their order. Section 1 with position 10 is expected
        // as OZ "01  0010", section 2 with position 30 as "02  0030".
        const struct {
            const char* pos;
            const char* section;
            double takeOff;
            const char* sheet;
            double menge;
        } rows[] = {{"10", "1", 1, "0001A", 3}, {"30", "2", 2, "0002A", 5}, {"20", "1", 1, "0001B", 2}};
        for (const auto& r : rows) {
            // NTR, BEMERK and RECHENF are not filled, so the import also has to cope with these
            // columns left as appendBlank made them.
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("POS", r.pos));
            EXPECT_TRUE(t.putString("ABSCHNITT", r.section));
            EXPECT_TRUE(t.putNumber("AUFM", r.takeOff));
            EXPECT_TRUE(t.putString("BLATT_Z", r.sheet));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
        }
    }
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"TUKA-Aufmaß einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(input) +
                "\n"
                "  press PBOK\n"
                "dialog KXFILTERLOGFILEDIALOG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const std::vector<std::string> shownDialogs = classes(p);
    EXPECT_NE(std::find(shownDialogs.begin(), shownDialogs.end(), "KXFILTERLOGFILEDIALOG"), shownDialogs.end())
        << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The base revision must hold exactly the two rows of take-off 1, with quantities 3 and 2. The
    // row with quantity 5 belongs to take-off 2 and must not appear here.
    std::vector<std::string> records;
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/1__KXMA.DBF"));
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
            if (t.goTo(r) && !t.deleted())
                records.push_back(t.getString("OZ", true) + "=" +
                                  std::to_string(static_cast<int>(t.getNumber("MENGE"))));
    }
    EXPECT_EQ(records, (std::vector<std::string>{"01  0010=3", "01  0020=2"})) << dump(p);
    std::vector<std::string> revisions;
    // 0 stands for "not found". The ASSERT_NE below stops the test in that case, before a file
    // name is built from the number.
    int takeOff2 = 0;
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/KXREVS.DBF"));
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            if (!t.goTo(r) || t.deleted()) continue;
            revisions.push_back(t.getString("DESCR", true));
            // The escapes are the two UTF-8 bytes of "ß". The blank after them also ends the hex
            // escape; a digit directly behind it would be read as part of it.
            if (t.getString("DESCR", true) == "Aufma\xC3\x9F 2") takeOff2 = static_cast<int>(t.getNumber("REVID"));
        }
    }
    EXPECT_NE(std::find(revisions.begin(), revisions.end(), "Aufma\xC3\x9F 1"), revisions.end()) << dump(p);
    ASSERT_NE(takeOff2, 0) << dump(p);
    dbf::Table t;
    // A revision's quantity table is named after its REVID: the base revision's is 1__KXMA.DBF,
    // and a REVID of 3 would give 3__KXMA.DBF. The number is looked up because the program assigns
    // it.
    ASSERT_TRUE(t.open(demo + "/" + std::to_string(takeOff2) + "__KXMA.DBF"));
    ASSERT_TRUE(t.goTop());
    // This is the row from section 2, position 30, with its quantity of 5.
    EXPECT_EQ(t.getString("OZ", true), "02  0030");
    EXPECT_EQ(t.getNumber("MENGE"), 5);
}

// The other filters of the customer ORX from the import command: the
// clean-up of take-off records (4), the master-data structure (7) and
// articles (8) into the profile folder's material catalogue, and the old bill
// of quantities (3) into the base revision, the overwrite question answered
// Yes. The filters with a log open the log viewer.
TEST(ProgramCompanyFilters, OrxMasterDataAndOldBoqFiltersRunFromTheImportCommand) {
    Program p("companyfilters-orx", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The three input files are written by the test before the program starts, so each is declared
    // with its reason.
    p.allowWrittenBeforeStart("projects/ARTIKEL.DBF", "an exchange file the user received");
    p.allowWrittenBeforeStart("projects/LVALT.DBF", "an exchange file the user received");
    p.allowWrittenBeforeStart("projects/STRUKTUR.CSV", "an exchange file the user received");
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string structure = p.layout().projects() + "/STRUKTUR.CSV";
    const std::string articles = p.layout().projects() + "/ARTIKEL.DBF";
    const std::string oldBoq = p.layout().projects() + "/LVALT.DBF";
    // A heading line and one data row. The row's "I" and "AB" are found again in the group code
    // "0101I_AB" expected in OXMATGR.DBF.
    ASSERT_TRUE(fs::writeFileAtomic(structure, "Kopf\r\nI;;AB;;Dosen\r\n"));
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(articles, {{"MATCODE", 'C', 20, 0},
                                        {"KURZTEXT_1", 'C', 35, 0},
                                        {"KURZTEXT_2", 'C', 35, 0},
                                        {"KURZTEXT_3", 'C', 35, 0}}));
        // One article is enough: its code AB77 is looked for at the end as "0101AB77" in the
        // material table.
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("MATCODE", "AB77"));
        EXPECT_TRUE(t.putString("KURZTEXT_1", "Abzweigdose"));
    }
    {
        dbf::Table t;
        ASSERT_TRUE(t.create(oldBoq, {{"POSITION", 'C', 10, 0},
                                      {"ABSCHNITT", 'C', 10, 0},
                                      {"NTR", 'N', 3, 0},
                                      {"AUFNR", 'N', 8, 0},
                                      {"EINHEIT", 'C', 4, 0},
                                      {"MENGE", 'N', 10, 3},
                                      {"BEZEICHN", 'C', 40, 0},
                                      {"D", 'C', 2, 0},
                                      {"PREIS_EINH", 'N', 10, 2}}));
        // The single old position: section "1.1" and position "10" are expected as OZ "01010010",
        // and PREIS_EINH 12.5 as EP 12.500000. NTR is left as appendBlank made it.
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("POSITION", "10"));
        EXPECT_TRUE(t.putString("ABSCHNITT", "1.1"));
        EXPECT_TRUE(t.putNumber("AUFNR", 4711));
        EXPECT_TRUE(t.putString("EINHEIT", "St"));
        EXPECT_TRUE(t.putNumber("MENGE", 3));
        EXPECT_TRUE(t.putString("BEZEICHN", "Abzweigdose"));
        EXPECT_TRUE(t.putString("D", "**"));
        EXPECT_TRUE(t.putNumber("PREIS_EINH", 12.5));
    }
    // Four answers for four runs of the import command, in the order of filters 4, 7, 8 and 3. The
    // first sets no SLEFILE because that filter works on the project's own records. The single log
    // viewer block serves both times the viewer opens.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"Doppelte Aufmaß-Massen entfernen\"\n"
                "  press PBOK\n"
                "next\n"
                "  set LBFILTERS \"ORX-Stammdatenstruktur einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(structure) +
                "\n"
                "  press PBOK\n"
                "next\n"
                "  set LBFILTERS \"ORX-Stammdaten einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(articles) +
                "\n"
                "  press PBOK\n"
                "next\n"
                "  set LBFILTERS \"Altes LV einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(oldBoq) +
                "\n"
                "  press PBOK\n"
                "box 6 Fortfahren\n"
                "dialog KXFILTERLOGFILEDIALOG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // One run for each answer in the script. The counter is printed on failure and tells which of
    // the four filters was being started.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << i << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const std::vector<std::string> shownDialogs = classes(p);
    // Two of the four filters open the log viewer; the count is exact, so one more or one fewer
    // fails.
    EXPECT_EQ(std::count(shownDialogs.begin(), shownDialogs.end(), "KXFILTERLOGFILEDIALOG"), 2) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_FALSE(p.keepPictures().empty());

    // Returns one field of the records that are not deleted. A table that cannot be opened gives
    // an empty list, which makes the searches below fail.
    const auto column = [](const std::string& table, const char* field) {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(table)) return out;
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
            if (t.goTo(r) && !t.deleted()) out.push_back(t.getString(field, true));
        return out;
    };
    // Looked up with find and not compared as a whole, because the catalogue also holds groups of
    // its own beside the imported one.
    const auto groups = column(p.layout().data() + "/METADATA/OXMATGR.DBF", "VON_CODE");
    EXPECT_NE(std::find(groups.begin(), groups.end(), "0101I_AB"), groups.end()) << dump(p);
    // The demo's own group 0101 comes first and takes every code.
    const auto materials = column(p.layout().data() + "/METADATA/OXMAT.DBF", "MATCODE");
    EXPECT_NE(std::find(materials.begin(), materials.end(), "0101AB77"), materials.end()) << dump(p);
    dbf::Table positions;
    ASSERT_TRUE(positions.open(demo + "/1__KXLVPOS.DBF"));
    std::vector<std::string> keys;
    for (std::uint32_t r = 1; r <= positions.lastRec(); ++r)
        if (positions.goTo(r) && !positions.deleted())
            keys.push_back(positions.getString("OZ", true) + " " + fmt::format("{:f}", positions.getNumber("EP")));
    // The list is exact, so the imported position has replaced the demo's earlier ones and was not
    // added to them.
    EXPECT_EQ(keys, (std::vector<std::string>{"01010010 12.500000"})) << dump(p);
}

// The handheld export (filter 20) is installed in the running program. The
// demo's quantity records carry no ordering term, so it writes no group.
TEST(ProgramCompanyFilters, HandheldExportRunsInTheProgram) {
    Program p("companyfilters-handheld", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string out = p.layout().projects() + "/PALM.CSV";
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"Massen für Handheld ausgeben\"\n"
                "  set SLEFILE " +
                scriptWord(out) +
                "\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVEXPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    const auto bytes = fs::readFile(out);
    // The export must create its file even when there is no group to write; a missing file fails
    // here, apart from the check of the content.
    ASSERT_TRUE(bytes) << dump(p);
    EXPECT_EQ(*bytes, "");
}

// A handheld file that is no quantity file the program can take (a
// quantity "nan") is refused by the import (filter 21) with the file, the
// line and the reason; the demo project stays byte for byte as it was.
TEST(ProgramCompanyFilters, HostileHandheldFileIsRefusedAndTheProjectStaysAsItWas) {
    Program p("companyfilters-handheld-hostile", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/PALM.CSV", "an exchange file the user received");
    const std::string in = p.layout().projects() + "/PALM.CSV";
    ASSERT_TRUE(fs::writeFileAtomic(in, "KURZTEXT,IST,SOLL,OZ,1.1\r\nSchalter,nan,12.00,1.1.10\r\n", false));
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"Ist-Massen vom Handheld einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(in) +
                "\n"
                "  press PBOK\n"
                "box 1 nicht eingelesen\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // Taken after the project is chosen and compared before the program ends, so what opening and
    // closing the project writes does not count as a change by the import.
    const auto before = testsupport::folderSnapshot(demo);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    auto after = testsupport::folderSnapshot(demo);
    // The filter dialog keeps the user's last choices there; not the import's doing.
    after.erase("OXDEFAULTS.INI");
    EXPECT_EQ(testsupport::folderChanges(before, after), "");
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const auto boxes = p.shown("box");
    // Asserted because the text is read from boxes[0]. It also shows that the refusal is told
    // once.
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    std::string text;
    // Joins the fields of the box line, so the searches do not depend on which field holds the
    // text. The "|" keeps a match from running across two fields.
    for (const auto& field : boxes[0]) text += field + "|";
    EXPECT_NE(text.find("Die Datei wurde nicht eingelesen, nichts wurde geändert."), std::string::npos) << text;
    EXPECT_NE(text.find("Zeile 2"), std::string::npos) << text;
    EXPECT_NE(text.find("nan"), std::string::npos) << text;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// A structure file saved by Gnumeric (semicolons, a quoted text with the
// separator, an empty row, a quoted comment row) runs through filter 7 with
// every value as the file holds it; a file saved as UTF-16 is refused and
// the master-data folder stays as it was.
TEST(ProgramCompanyFilters, StructureFileFromASpreadsheetAndOneRefused) {
    Program p("companyfilters-orx-spreadsheet", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/STRUKTUR.CSV", "an exchange file the user received");
    p.allowWrittenBeforeStart("projects/UTF16.CSV", "an exchange file the user received");
    const std::string saved = p.layout().projects() + "/STRUKTUR.CSV";
    const std::string utf16 = p.layout().projects() + "/UTF16.CSV";
    const auto fixture = fs::readFile(std::string(TAMO_SOURCE_DIR) + "/tender/tests/fixtures/csv/orx_gnumeric.csv");
    ASSERT_TRUE(fixture);
    ASSERT_TRUE(fs::writeFileAtomic(saved, *fixture));
    // UTF-16, low byte first: the byte order mark FF FE, then K, semicolon, x, CR and LF with a
    // zero byte behind each, 2 + 5 * 2 = 12 bytes. The length must be given, since the string
    // would otherwise end at the first zero byte, after 3 bytes.
    ASSERT_TRUE(fs::writeFileAtomic(utf16, std::string("\xFF\xFEK\0;\0x\0\r\0\n\0", 12)));
    // The UTF-16 file is answered first and the good one second, so the unchanged folder can be
    // checked before the second import writes to it.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"ORX-Stammdatenstruktur einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(utf16) +
                "\n"
                "  press PBOK\n"
                "next\n"
                "  set LBFILTERS \"ORX-Stammdatenstruktur einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(saved) +
                "\n"
                "  press PBOK\n"
                "box 1 UTF-16\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    const std::string metadata = p.layout().data() + "/METADATA";
    // Taken after the project choice, so just the refused import lies between the two snapshots.
    const auto before = testsupport::folderSnapshot(metadata);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    EXPECT_EQ(testsupport::folderChanges(before, testsupport::folderSnapshot(metadata)), "") << dump(p);
    // The refusal shows one box. The count runs on through the second import, where it must still
    // be 1, so the good file raises no box of its own.
    ASSERT_EQ(p.shown("box").size(), 1u) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(p.shown("box").size(), 1u) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    std::vector<std::string> rows;
    dbf::Table t;
    ASSERT_TRUE(t.open(metadata + "/OXMATGR.DBF"));
    // Keeps the groups whose code contains "I_", the form that filter 7 gives the imported ones,
    // as in "0101I_AB", and so leaves out the groups that the catalogue had before.
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
        if (t.goTo(r) && !t.deleted() && t.getString("VON_CODE", true).find("I_") != std::string::npos)
            rows.push_back(t.getString("VON_CODE", true) + "|" + t.getString("BEZEICHNG", true));
    // The separator inside the quoted text stays in "Dose; Unterputz" and the inner quotation
    // marks stay in the second name. The empty row and the comment row yield no group, so there
    // are exactly three.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"0101I_AB|Dose; Unterputz", "0102I_CD|Größe \"klein\"", "0301I_GH|Schalter"}));
}

// The handheld file edited in LibreOffice Calc (German) runs through filter
// 21 on the demo: whatever it cannot take is named with its line, in the box
// and in the log beside the file.
TEST(ProgramCompanyFilters, HandheldFileFromASpreadsheetNamesWhatItPassesOver) {
    Program p("companyfilters-handheld-spreadsheet", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/PALM.CSV", "an exchange file the user received");
    const std::string in = p.layout().projects() + "/PALM.CSV";
    const auto fixture = fs::readFile(std::string(TAMO_SOURCE_DIR) + "/tender/tests/fixtures/csv/pda_calc_de.csv");
    ASSERT_TRUE(fixture);
    // The fixture's bytes are copied unchanged, so the program reads the file just as the
    // spreadsheet saved it, quotation marks and empty cells included.
    ASSERT_TRUE(fs::writeFileAtomic(in, *fixture, false));
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"Ist-Massen vom Handheld einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(in) +
                "\n"
                "  press PBOK\n"
                "box 1 übergangen\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    std::string text;
    // The whole box line is searched, as in the test of the refused file.
    for (const auto& field : boxes[0]) text += field + "|";
    // The demo's ordering system has no term 1.1: its groups open nothing, and
    // the import takes nothing and says which lines it could not place.
    EXPECT_NE(text.find("es wurde keine Position übernommen."), std::string::npos) << text;
    EXPECT_NE(text.find("Zeile 2: \"KURZTEXT\",\"IST\",\"SOLL\",\"OZ\",\"1.1\""), std::string::npos) << text;
    // This row has a text and a quantity but an empty OZ cell, so there is no position it could be
    // assigned to.
    EXPECT_NE(text.find("Zeile 6: \"Notiz ohne OZ\",\"4\",,,"), std::string::npos) << text;
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // The log is written beside the imported file under its name, here PALM.ERR for PALM.CSV, and
    // must still be there after the program has ended.
    EXPECT_TRUE(fs::fileExists(p.layout().projects() + "/PALM.ERR"));
}

}  // namespace
}  // namespace tamo::harness
