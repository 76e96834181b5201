// The symbol manager's symbol page offers the installation's IFC classes and
// part families (families and parts in the edition's language); what the user
// chooses for a symbol of the user library is stored with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/symbollibrarycases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

using namespace symbollibrarycase;

// The expected texts of one edition: family and part are typed into the dialog script and later
// compared with the stored record, so one spelling serves both ends.
struct PartNames {
    const char* family;
    const char* part;
    const char* families;  // the family list as shown, the leading "<ohne>" included
};
// Everything but "DE" gets the English names, so an edition with other texts needs its own branch
// before it joins the suite.
PartNames partNamesIn(const std::string& edition) {
    if (edition == "DE")
        return {"Leuchten", "Wandleuchte",
                "<ohne>|Leuchten|Steckdosen|Schalter und Taster|Verteiler|Brandmelder|Kabeltragsysteme"};
    return {"Luminaires", "Wall light",
            "<none>|Luminaires|Socket outlets|Switches and push buttons|Distribution boards|Fire detectors|Cable "
            "support systems"};
}

class SymbolPartFamiliesIn : public ::testing::TestWithParam<std::string> {};
// The lambda makes the edition the test's name suffix, which gtest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Editions, SymbolPartFamiliesIn, ::testing::Values("DE", "UK"),
                         [](const auto& info) { return info.param; });

TEST_P(SymbolPartFamiliesIn, ClassAndPartChosenOnTheSymbolPageAreStored) {
    Program p(editionRun("symbolpartfamilies", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const PartNames n = partNamesIn(GetParam());
    // The order of the steps matters: CBFAMILY is shown before a family is set, CBPART only
    // afterwards, so the parts captured are those offered once the family is chosen.
    p.setScript(std::string(kChooseDemo) +
                chooseLibraryScript(GetParam() == "DE" ? kUserLibrary : kUserLibraryEnglish) +
                "dialog SYMMANDIALOG\n"
                "  set TVOBS 0030101\n"
                "  set LVSYMS " +
                scriptWord(p.dataText("Wandleuchte")) +
                "\n"
                "  set TABPROP SYMAN_SYM\n"
                "  show CBIFC\n"
                "  show CBFAMILY\n"
                "  set CBFAMILY " +
                scriptWord(n.family) +
                "\n"
                "  show CBPART\n"
                "  set CBPART " +
                scriptWord(n.part) +
                "\n"
                "  set CBIFC IfcLightFixture\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // A fatal assertion inside the helper returns only from the helper; this wrapper ends the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(chooseLibrary(p, "003"));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}));
    ASSERT_TRUE(p.service(701)) << dump(p);
    EXPECT_EQ(p.cad().readAnswer().status, "TERMINATE") << dump(p);
    std::vector<std::string> ifc, families, parts;
    for (const auto& c : p.shown("control")) {
        if (c.size() < 4) continue;
        if (c[2] == "CBIFC") ifc.push_back(c[3]);
        if (c[2] == "CBFAMILY") families.push_back(c[3]);
        if (c[2] == "CBPART") parts.push_back(c[3]);
    }
    // Guards the ifc[0] below, and holds the script to one capture of the list.
    ASSERT_EQ(ifc.size(), 1u) << dump(p);
    // 39 is the length of the expected text (22 + 1 + 15 + 1), so just the first two entries are
    // pinned and later classes may vary.
    EXPECT_EQ(ifc[0].substr(0, 39), "IfcDistributionElement|IfcLightFixture|") << dump(p);
    EXPECT_EQ(families, std::vector<std::string>{n.families}) << dump(p);
    ASSERT_EQ(parts.size(), 1u) << dump(p);
    EXPECT_NE(parts[0].find(n.part), std::string::npos) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The table is read after the program has ended.
    dbf::Table t;
    ASSERT_TRUE(t.open(p.layout().data() + "/METADATA/OXSL.DBF", dbf::Share::Shared));
    std::string stored = "<no record>";
    // Without a matching OZ the marker stays and shows up in the failure message.
    for (t.goTop(); !t.eof(); t.skip())
        if (t.getString("OZ", true) == "00301010002")
            stored = std::to_string(static_cast<int>(t.getNumber("IFCCLASS"))) + "|" + t.getString("BKFAMILY", true) +
                     "|" + t.getString("BKPART", true);
    // For "DE" this is "2|Leuchten|Wandleuchte"; the cast to int above keeps decimals out of the
    // number.
    EXPECT_EQ(stored, std::string("2|") + n.family + "|" + n.part);
}

}  // namespace
}  // namespace tamo::harness
