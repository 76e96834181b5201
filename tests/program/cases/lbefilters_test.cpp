// The ÖNORM B 2063 filters in the running program: the import command's
// filter 14 reads an LB-E file into the empty base revision of a second
// project, the export command's filter 15 writes its take-off listing, and
// on the demo project, whose mask is locked to another structure, filter 14
// names the structure and changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/demolayout.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Both cases put the same fixture, neubau.onr, in place before the program starts, script the
// answers to the dialogs and boxes, and trigger the filters through the menu commands. They judge
// the result mainly by the project's tables, read from disk after the program has ended. The first
// case runs import and export in one session, so its listing depends on the quantity records the
// import has just written. The second compares two tables byte for byte around an import that is
// refused.
std::string lbeFixture(const std::string& name) {
    return (stdfs::path(TAMO_SOURCE_DIR) / "tender/tests/fixtures/lbe" / name).string();
}

TEST(ProgramLbeFilters, ImportIntoAnEmptyProjectThenTheListing) {
    Program p("lbefilters-neubau", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The user's own new project, made through the navigator; the file the
    // user received waits in the home folder.
    const NewProject neubau = newProject(p, "Neubau");
    const std::string project = neubau.folder;
    const std::string in = p.layout().home() + "/NEUBAU.ONR", out = project + "/LISTE.ONR";
    stdfs::copy_file(lbeFixture("neubau.onr"), in);
    // The script begins with newProject's own part, which neubau.make needs; the steps for the
    // revision manager and the import follow in the same script.
    p.setScript(neubau.script +
                "dialog KXMANDIALOG\n"
                "  press PBNEW\n"
                "  set ODCLVGROUP \"Basis\"\n"
                "  press PBOK\n"
                "dialog KXMANPROPDIALOG\n"
                "  set SLEDESCR \"Basis\"\n"
                "  press PBOK\n"
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"ÖNORM B 2063 einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(in) +
                "\n"
                "  check CBMASSEN 1\n"
                "  press PBOK\n"
                "box 7 Obergruppen\n"
                "box 6 Fortfahren\n"
                "box 7 EUR\n");
    ASSERT_TRUE(p.start()) << p.problem();
    // The project has to exist before service 803 can give it a base revision, and the import
    // needs that revision, so a failure in any of these steps stops the case.
    ASSERT_TRUE(neubau.make(p)) << dump(p);
    // The revision manager makes the project's first revision, still empty,
    // its base.
    ASSERT_TRUE(p.service(803)) << dump(p);
    EXPECT_FALSE(p.cad().caption().empty()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    // Set only after the import, because the export opens the same KXFILTERDIALOG and needs
    // another filter and file there.
    p.setScript(
        "dialog KXFILTERDIALOG\n"
        "  set LBFILTERS \"ÖNORM B 2063 ausgeben\"\n"
        "  set SLEFILE " +
        scriptWord(out) +
        "\n"
        "  press PBOK\n");
    ASSERT_TRUE(menuCommand(p, "LVEXPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    // The program ends before any table is read, so the checks see what it finally left on disk.
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // Titles are the leading parts of the position numbers below: 0101001 lies under 01 and 0101.
    // Position 0201001 has only the title 02; no row 0201 is expected.
    EXPECT_EQ(tableRecords(project + "/1__KXLVTITEL.DBF", {"OZ", "TITELZ1"}, true),
              (std::vector<std::string>{"01|Elektroinstallation", "0101|Leitungen und Schalter", "02|Beleuchtung"}))
        << dump(p);
    // Long texts keep their line breaks as CR LF, with one after the last line too; a position
    // without a long text gives an empty field, not a line break.
    EXPECT_EQ(
        tableRecords(project + "/1__KXLVPOS.DBF", {"OZ", "UPOS", "KURZTEXT", "MENGE", "EINHEIT", "LANGTEXT", "EP"},
                     true),
        (std::vector<std::string>{
            "0101001|000|Mantelleitung NYM-J 3x1,5 mm²|125.000|m|Leitung liefern und\r\nin Rohr verlegen.\r\n|0.00",
            "0101002|000|Schalter für Feuchträume|12.000|St|Aufputz, grau.\r\n|35.00",
            "0201001|000|Leuchte ...... W|4.000|St||0.00"}))
        << dump(p);
    {
        dbf::Table set;
        ASSERT_TRUE(set.open(project + "/KXSET.DBF", dbf::Share::Shared));
        ASSERT_TRUE(set.goTo(1));
        // The structure the filter demands, seven characters like the numbers above; the refusal
        // in the demo case names the same one.
        EXPECT_EQ(set.getString("OZMASKE", true), "1122PPI");
        EXPECT_EQ(set.getString("BEZEPAN3", true), "Gerät");
    }
    // One quantity record per position, with the same amount as MENGE in the position table: 125,
    // 12 and 4.
    EXPECT_EQ(tableRecords(project + "/1__KXMA.DBF", {"OZ", "UPOS", "OB1", "MENGE"}, true),
              (std::vector<std::string>{"0101001|000|<Allgemein>|125.000", "0101002|000|<Allgemein>|12.000",
                                        "0201001|000|<Allgemein>|4.000"}))
        << dump(p);
    // The listing of the quantity export, from those quantity records.
    const auto listing = fs::readFile(out);
    const auto golden = fs::readFile(lbeFixture("neubau_listing.txt"));
    // Both reads can come back empty, so this has to hold before either is dereferenced.
    ASSERT_TRUE(listing && golden);
    EXPECT_EQ(*listing, *golden);
    // On a mismatch the listing is kept in the build folder for comparing with the golden file;
    // the check above has already failed the case, so the result of this write doesn't matter.
    if (*listing != *golden) (void)fs::writeFileAtomic(stdfs::path(TAMO_BINARY_DIR) / "lbe_listing_got.txt", *listing);
}

TEST(ProgramLbeFilters, DemoProjectLockedToAnotherStructureKeepsItsRevision) {
    Program p("lbefilters-demo", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // This case places its file inside the demo project before the start and declares it; the
    // other case uses the home folder and has no such line.
    p.allowWrittenBeforeStart("projects/Demo/NEUBAU.ONR", "an exchange file the user received");
    const std::string demoDir = p.layout().projects() + "/Demo";
    const std::string in = demoDir + "/NEUBAU.ONR";
    stdfs::copy_file(lbeFixture("neubau.onr"), in);
    // After PBOK the script leaves the filter dialog with escape, as the import is refused here.
    p.setScript(std::string(kChooseDemo) +
                "dialog KXFILTERDIALOG\n"
                "  set LBFILTERS \"ÖNORM B 2063 einlesen\"\n"
                "  set SLEFILE " +
                scriptWord(in) +
                "\n"
                "  press PBOK\n"
                "  escape\n"
                "box 7 Obergruppen\n"
                "box 1 Struktur\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // Read after the project is chosen, so that changes made by opening it don't count as the
    // import's.
    const auto before = fs::readFile(demoDir + "/1__KXLVPOS.DBF");
    const auto titlesBefore = fs::readFile(demoDir + "/1__KXLVTITEL.DBF");
    ASSERT_TRUE(menuCommand(p, "LVIMPORTEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    std::string info;
    // Keeps the last box whose text mentions the structure. If none does, info stays empty and the
    // comparison below fails.
    for (const auto& b : p.shown("box"))
        if (b.size() > 2 && unescape(b.at(2)).find("Struktur") != std::string::npos) info = unescape(b.at(2));
    EXPECT_EQ(info,
              "Einlesen von LBE-Dateien z.Z. nur in Struktur 1122PPI möglich.\r\n"
              "Momentane Projekteinstellung: 1122PPPPI")
        << dump(p);
    EXPECT_EQ(fs::readFile(demoDir + "/1__KXLVPOS.DBF"), before);
    EXPECT_EQ(fs::readFile(demoDir + "/1__KXLVTITEL.DBF"), titlesBefore);
    // A refused import must not leave its temporary file in the project either.
    EXPECT_FALSE(stdfs::exists(demoDir + "/LBEIMP.TMP"));
}

}  // namespace
}  // namespace tamo::harness
