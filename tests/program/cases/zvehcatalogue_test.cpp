// The ZVEH catalogue in the running program: on a demo position the position
// page's "EinheitsPreis ..." opens the catalogue without the master positions,
// and the chosen item's time and price reach the position page; "Wählen ..."
// with the master positions as text source (the catalogue opens on the
// source remembered last, the user switches) puts the chosen entry's code and
// short text into the position; "Stammpositionen editieren ..." there saves
// a new entry into the material table, and "Schliessen" hands it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "common/strings.h"
#include "platform/dbf/dbf.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Reads a control's recorded values by matching the third field of each "control" record with the
// name and joining the fields from the fourth on with spaces. Records of three fields or fewer are
// skipped. A control shown twice gives two entries in the order of the records, and one that was
// not shown gives an empty list, so callers check the size before they index.
std::vector<std::string> zvehShown(const Program& p, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == name) {
            std::string line = c.at(3);
            for (std::size_t i = 4; i < c.size(); ++i) line += " " + c.at(i);
            out.push_back(line);
        }
    return out;
}

TEST(ProgramZvehCatalogue, UnitPriceFromTheCatalogue) {
    Program p("zvehcatalogue", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The two shows behind "press PBEP" expect what PUSHBUTTON1 of ZVEHDIALOG hands over, so they
    // have to stay behind that press although the catalogue's block stands further down.
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 1  Beleuchtung\"\n"
                "  set LVPOS \"Notleuchte mit Piktogramm\"\n"
                "  press PBEP\n"
                "  show SLEMONTAGEM\n"
                "  show SLEEP\n"
                "  press PBEND\n"
                "dialog ZVEHDIALOG\n"
                "  show THERADIOBUTTON2\n"
                "  show THELISTBOX1\n"
                "  set THELISTBOX1 \"02 Installationsgeraete\"\n"
                "  show SLEMIN\n"
                "  show SLEMATERIAL\n"
                "  press PUSHBUTTON1\n"
                "box 7\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    const auto master = zvehShown(p, "THERADIOBUTTON2");
    // An ASSERT, because master[0] below needs the entry to exist.
    ASSERT_EQ(master.size(), 1u) << dump(p);
    EXPECT_NE(master[0].find("disabled"), std::string::npos) << dump(p);
    const auto series = zvehShown(p, "THELISTBOX1");
    ASSERT_EQ(series.size(), 1u) << dump(p);
    // The list box's entries come as one text with "|" between them. It is shown before the script
    // selects the second series, so both have to be listed.
    EXPECT_EQ(series[0], "01 Leitungen und Kabel|02 Installationsgeraete") << dump(p);
    // Comparing with a whole vector also checks that the control was shown exactly once.
    EXPECT_EQ(zvehShown(p, "SLEMIN"), std::vector<std::string>{"12.50"}) << dump(p);
    EXPECT_EQ(zvehShown(p, "SLEMATERIAL"), std::vector<std::string>{"123.45"}) << dump(p);
    // 12.5 minutes and 123.45 material with the default options: the wage
    // share 12.5 x 30.09 / 60 = 6.27 and the unit price 129.72.
    EXPECT_EQ(zvehShown(p, "SLEMONTAGEM"), std::vector<std::string>{"12.50"}) << dump(p);
    EXPECT_EQ(zvehShown(p, "SLEEP"), std::vector<std::string>{"129.72"}) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    // Setting the variable is enough, even to an empty value, since only the pointer is tested.
    if (std::getenv("ZVEH_DUMP")) std::cerr << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

TEST(ProgramZvehCatalogue, MasterPositionChosenForItsText) {
    Program p("zvehmaterial", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // The source is switched with THERADIOBUTTON2 before anything is shown or selected, as the
    // lists and the edit button checked below belong to the master positions.
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 1  Beleuchtung\"\n"
                "  set LVPOS \"Notleuchte mit Piktogramm\"\n"
                "  set CBTEXTE Stammposition\n"
                "  press PBTEXTE\n"
                "  show SLEMATCODE\n"
                "  show MLEKURZTEXT\n"
                "  press PBEND\n"
                "dialog ZVEHDIALOG\n"
                "  check THERADIOBUTTON2 1\n"
                "  show THELISTBOX1\n"
                "  show PUSHBUTTON3\n"
                "  set THELISTBOX2 Kabelrinnen\n"
                "  press PUSHBUTTON1\n"
                "box 7\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    EXPECT_EQ(zvehShown(p, "THELISTBOX1"), std::vector<std::string>{"Kabel und Leitungen"}) << dump(p);
    EXPECT_EQ(zvehShown(p, "PUSHBUTTON3"), std::vector<std::string>{"Stammpositionen editieren ..."}) << dump(p);
    // The position shows the table's MATCODE 01024711 as E0102.4711, with an E in front and a dot
    // behind the fourth digit.
    EXPECT_EQ(zvehShown(p, "SLEMATCODE"), std::vector<std::string>{"E0102.4711"}) << dump(p);
    const auto kurz = zvehShown(p, "MLEKURZTEXT");
    ASSERT_EQ(kurz.size(), 1u) << dump(p);
    EXPECT_NE(kurz[0].find("Kabelrinne 60x100"), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The material table's codes (deleted entries left out) in the run's installation.
std::vector<std::string> zvehMaterialCodes(const Program& p) {
    std::vector<std::string> out;
    // Looks through the whole installation, so the codes of several OXMAT.DBF files would land in
    // one list. A table that does not open is passed over, and a caller then misses its codes.
    for (const auto& e : std::filesystem::recursive_directory_iterator(p.layout().root)) {
        if (e.path().filename() != "OXMAT.DBF") continue;
        dbf::Table t;
        if (!t.open(e.path().string(), dbf::Share::Shared)) continue;
        // Record numbers start at 1 and include lastRec(). The padding of the fixed-width field is
        // trimmed so that codes compare with plain text.
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r)
            if (t.goTo(r) && !t.deleted()) out.push_back(common::rtrimSpaces(t.getString("MATCODE")));
    }
    return out;
}

TEST(ProgramZvehCatalogue, MasterPositionEditedAndChosen) {
    Program p("zvehmatedit", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    // THELISTBOX3 and THERADIOBUTTON2 occur in both catalogue dialogs, so the block they stand in
    // decides which one is meant. The catalogue's show of THELISTBOX3 follows the press that opens
    // the editor and therefore runs once the editor has closed.
    p.setScript(std::string(kChooseDemo) +
                "dialog LVDIALOG\n"
                "  set TVTITEL \" 1  Beleuchtung\"\n"
                "  set LVPOS \"Notleuchte mit Piktogramm\"\n"
                "  set CBTEXTE Stammposition\n"
                "  press PBTEXTE\n"
                "  show SLEMATCODE\n"
                "  press PBEND\n"
                "dialog ZVEHDIALOG\n"
                "  check THERADIOBUTTON2 1\n"
                "  set THELISTBOX2 Kabelrinnen\n"
                "  press PUSHBUTTON3\n"
                "  show THELISTBOX3\n"
                "  press PUSHBUTTON1\n"
                "dialog OXMATEDITDIALOG\n"
                "  show THELISTBOX3\n"
                "  check THERADIOBUTTON2 1\n"
                "  set THESINGLELINEEDIT1 4799\n"
                "  set THESINGLELINEEDIT2 \"Kabelrinne 60x200\"\n"
                "  press PUSHBUTTON3\n"
                "  press PUSHBUTTON2\n"
                "box 7\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    const auto lists = zvehShown(p, "THELISTBOX3");
    // The editor's list comes first, taken before the new entry is typed, and the catalogue's list
    // second, after the return.
    ASSERT_EQ(lists.size(), 2u) << dump(p);
    EXPECT_EQ(lists[0], "4711\tKabelrinne 60x100 verzinkt") << dump(p);
    // The script types only "Kabelrinne 60x200", yet the saved entry is expected to carry
    // "verzinkt" as well.
    EXPECT_NE(lists[1].find("4799\tKabelrinne 60x200 verzinkt"), std::string::npos) << dump(p);
    // The script selects nothing in THELISTBOX3 after the editor closes, so this also checks that
    // the catalogue returns with the new entry selected.
    EXPECT_EQ(zvehShown(p, "SLEMATCODE"), std::vector<std::string>{"E0102.4799"}) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // Read after end(), so the codes are those left in the table when the run is over.
    const auto codes = zvehMaterialCodes(p);
    // Only 4799 was typed. The stored code has 0102 in front of it, the same group as 01024711.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "01024799"), codes.end());
    // The old entry has to remain, which shows that saving added a record and did not overwrite
    // 4711.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "01024711"), codes.end());
}

}  // namespace
}  // namespace tamo::harness
