// A project that names no currency of its own is priced in the edition's:
// the demo project as shipped, and a project made through the program, show
// their unit prices in the bill-of-quantities editor in euros in the German
// edition, in pounds in the UK one and in dollars in the US one.
#include <gtest/gtest.h>

#include <string>

#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

std::string currencyOf(const std::string& edition) {
    if (edition == "US") return "USD";
    return edition == "UK" ? "GBP" : "EUR";
}

class ProgramCurrencyIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramCurrencyIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramCurrencyIn, TheDemoBillShowsItsPricesInTheEditionsCurrency) {
    Program p(editionRun("currency", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.setScript(std::string(kChooseDemo) + "dialog LVDIALOG\n  press PBEND\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("OXLVEVENT")) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // The unit price column names the currency in its heading.
    const std::string shown = testsupport::readAll(p.pictureDir() + "/LVDIALOG.txt");
    EXPECT_NE(shown.find("[" + currencyOf(GetParam()) + "]"), std::string::npos) << shown;
    for (const char* other : {"[EUR]", "[GBP]", "[USD]"})
        if (other != "[" + currencyOf(GetParam()) + "]") EXPECT_EQ(shown.find(other), std::string::npos) << shown;
}

}  // namespace
}  // namespace tamo::harness
