// The local-variables page of the running program's single-property dialog:
// the CAD side calls it for three symbols of the demo drawing, first with
// "CALL_INITIAL" (the script ticks the macro "($N0)" with counter 5 and
// step 2), then with "CALL_AGAIN": the second answer carries the advanced
// counter 7 in L1 of every symbol, and the drawing's database holds it too.
// The other value pages open from their property IDs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/dbf/dbf.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

const std::vector<std::string> kLocalVarHandles = {"3A0", "3A1", "3A2"};

// L1 of every answered object by its handle.
std::map<std::string, std::string> answeredL1() {
    std::map<std::string, std::string> out;
    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    if (!written) return out;
    for (const auto& o : *written) {
        std::string handle, value = "<none>";
        for (const auto& [tag, v] : o) {
            if (tag == 2) handle = v;
            if (tag == 301) value = v;
        }
        out[handle] = value;
    }
    return out;
}

// The single-property dialog is a service of the CAD side, which every edition serves.
class SinglePropertyPagesIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, SinglePropertyPagesIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(SinglePropertyPagesIn, LocalVariableCounterAdvancesOnTheRepeatedCall) {
    Program p(editionRun("singlepropertypages", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The caption the CAD side gives the page, in its own edition's language.
    const std::string page = GetParam() == "DE" ? "Lokale Variablen" : "Local variables";
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n"
        "dialog OXPROPGLOBALDIALOG\n"
        "  show SLEC1\n"
        "  check CBM1 1\n"
        "  set SLEM1 ($N0)\n"
        "  set SLEC1 5\n"
        "  set SLES1 2\n"
        "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    std::vector<cadsim::ObjectProperties> symbols;
    symbols.reserve(kLocalVarHandles.size());
    for (const auto& h : kLocalVarHandles) symbols.push_back({{1, "oxISym"}, {2, h}, {3, "00201010001"}});
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");

    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {page, "301"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", symbols));
    ASSERT_TRUE(p.service(724)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    const std::map<std::string, std::string> five = {{"3A0", "5"}, {"3A1", "5"}, {"3A2", "5"}};
    EXPECT_EQ(answeredL1(), five) << dump(p);

    // The repeated call: the page shows the advanced counter, OK writes it.
    p.setScript(
        "dialog OXPROPGLOBALDIALOG\n"
        "  show SLEC1\n"
        "  show SLEL1\n"
        "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_AGAIN", {page, "301"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", symbols));
    ASSERT_TRUE(p.service(724)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    const std::map<std::string, std::string> seven = {{"3A0", "7"}, {"3A1", "7"}, {"3A2", "7"}};
    EXPECT_EQ(answeredL1(), seven) << dump(p);

    std::vector<std::string> shown;
    for (const auto& c : p.shown("control")) shown.push_back(c.at(2) + "=" + c.at(3));
    EXPECT_EQ(shown, (std::vector<std::string>{"SLEC1=1", "SLEC1=7", "SLEL1=7"})) << dump(p);
    EXPECT_EQ(classes(p), (std::vector<std::string>{"OXPROPGLOBALDIALOG", "OXPROPGLOBALDIALOG"})) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    // The drawing's object database holds the advanced value on every symbol.
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/in-0001.TDB", dbf::Share::Shared));
    std::map<std::string, std::string> stored;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        const std::string handle = t.getString("SEEK1", true);
        if (std::find(kLocalVarHandles.begin(), kLocalVarHandles.end(), handle) == kLocalVarHandles.end()) continue;
        const std::string props = t.getMemo("DATA");
        const auto at = props.find("0301|");
        stored[handle] = at == std::string::npos ? "<none>" : props.substr(at + 5, props.find('\r', at) - at - 5);
    }
    EXPECT_EQ(stored, seven) << p.errorOutput();
}

// Every other value page opens from its property ID in the running program
// of every edition (the CAD side's service); Escape leaves the objects as they
// were and answers "CANCEL".

TEST_P(SinglePropertyPagesIn, EveryValuePageOpensFromItsPropertyId) {
    Program p(editionRun("singlepropertypagesall", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(
        "dialog CADPNDIALOG\n"
        "  set ODCTVDIR Demo\n"
        "  press OCCPBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    auto& cad = p.cad();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"53", "FTPREFIX"},   {"330", "CBZLABEL"},   {"334", "CBOZLABEL"}, {"200", "PBTYPES"},
        {"320", "SLEDELTAZ"}, {"401", "CBTAGSTYLE"}, {"393", "SLERADIUS"}};
    for (const auto& [id, control] : pages) {
        SCOPED_TRACE(id);
        p.setScript("dialog OXPROPGLOBALDIALOG\n  show " + control + "\n  escape\n");
        // The caption the CAD side gives the page, in its own edition's language.
        const std::string page = GetParam() == "DE" ? "Seite" : "Page";
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {page, id}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", {{{1, "oxISym"}, {2, "3B0"}, {3, "00201010001"}}}));
        ASSERT_TRUE(p.service(724)) << dump(p);
        EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    }
    std::vector<std::string> shown;
    for (const auto& c : p.shown("control")) shown.push_back(c.at(2));
    EXPECT_EQ(shown, (std::vector<std::string>{"FTPREFIX", "CBZLABEL", "CBOZLABEL", "PBTYPES", "SLEDELTAZ",
                                               "CBTAGSTYLE", "SLERADIUS"}))
        << dump(p);
    EXPECT_EQ(classes(p).size(), pages.size()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
