// "Schaltbild beschriften" in the running program: a rule that cannot run
// ends the automatic labelling, and the rules after it change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Without a busbar the identifier rule cannot run: "&Anwenden" says so and
// stops there, so the cross-section rule behind it neither fills the internal
// cross-section from the protective device (B16 gives "2,5") nor clears the
// message. The simple scheme's terminal is the empty busbar, the separator
// and the empty circuit.
TEST(ProgramSchematicLabelling, ApplyWithoutABusbarStopsAtTheIdentifierRule) {
    Program p("schematicautorun", "RUDURAZ");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) +
                "dialog OXVATTEDITDIALOG\n"
                "  set SLESS \"\"\n"
                "  press PBAUTO\n"
                "  show ERRMSG\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(
        cad.writeRequest("CALL_INITIAL", {"LS1", "|L1|-1||", "1000", "", "1027", "", "1040", "B16", "1070", ""}));
    ASSERT_TRUE(p.service(520)) << dump(p);
    const auto a = cad.readAnswer();
    EXPECT_EQ(a.status, "TERMINATE") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"|L1|0||", "1000", ".", "1027", "", "1040", "B16", "1070", ""}))
        << dump(p);
    std::string message;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[1] == "OXVATTEDITDIALOG" && c[2] == "ERRMSG") message = unescape(c[3]);
    EXPECT_EQ(message, "Keine Sammelschienen-Bezeichnung angegeben.") << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
