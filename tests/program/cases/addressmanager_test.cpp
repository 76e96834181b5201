// The address manager and the cable filter set in the running program: the
// CAD side opens the address manager with service 507 for the kind "OXADR",
// two clicked symbols get the demo's two consumers, "&Aktualisieren ..."
// hands them back in "OXICAD.IPC" and stores them in the drawing database,
// closing answers "TERMINATE"; service 754 then sets a filter on the cabling
// system, which lands in the project's defaults store.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/numtext.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

constexpr int kAdrmAddress = 910, kAdrmText = 911, kAdrmIndex = 912;

// Two boards of the demo's cabling system 010.
std::vector<cablecase::CcItem> adrmCableStructure() { return {{"01", "UV 1"}, {"0101", "Linie 1"}, {"02", "UV 2"}}; }

// The project's stored defaults by tag.
std::map<std::string, std::string> adrmDefaults(const std::string& demo) {
    std::map<std::string, std::string> out;
    const std::string file = demo + "/OXDEFAULTS.INI";
    const int n = profile::getInt(file, "General", "HowMany", 0);
    for (int i = 1; i <= n; ++i) {
        const std::string k = std::to_string(i);
        out[profile::getString(file, "Defaults", "DEFKEY" + k, "")] = profile::getString(file, "Defaults", "DEFVAL" + k,
                                                                                         "");
    }
    return out;
}

// Handle -> (property -> value) of the symbols in the demo drawing's database.
std::map<std::string, std::map<int, std::string>> adrmStoredSymbols(const demo::Layout& l) {
    std::map<std::string, std::map<int, std::string>> out;
    withDemoDrawing(l, [&out](objects::OXIDOC& doc) {
        doc.ITERATEDB(
            [&](objects::OXIOBJECT& o) {
                const std::string h = o.GETPROPVALUE(objects::OXI::KPROPCADHANDLE);
                for (int id : {kAdrmAddress, kAdrmText, kAdrmIndex, int(objects::OXI::KPROPL3)})
                    if (o.GETPROP(id)) out[h][id] = o.GETPROPVALUE(id);
                return false;
            },
            true, true);
        return true;
    });
    return out;
}

// Waits until the program has answered with the status and, when given, the
// first parameter (the answer of a callback comes after the call returned).
std::string adrmAwait(Program& p, const std::string& status, const std::string& first = {}) {
    auto matches = [&](const cadsim::Exchange& a) {
        return a.status == status && (first.empty() || (!a.parameters.empty() && a.parameters[0] == first));
    };
    auto now = p.cad().readAnswer();
    for (int i = 0; i < 100 && !matches(now); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        now = p.cad().readAnswer();
    }
    return now.status;
}

TEST(ProgramAddressManager, AssignTransferAndCloseThenAFilterOfTheFilterSet) {
    Program p("addressmanager");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(std::string(kChooseDemo) +
                "dialog OXADRRAMDIALOG\n"
                "  show CBSYSTEM\n"
                "  set TVSYSTEM \"Leuchte 1\"\n"
                "  show TVSYSTEM\n"
                "  press PBPICK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, adrmCableStructure()), "") << dump(p);
    auto& cad = p.cad();

    // The symbols the CAD side offers; the address manager for addresses.
    ASSERT_TRUE(cadsim::CadSim::writeObjects(
        "OXIDB.IPC", {{{1, "oxISym"}, {2, "A1"}, {3, "S1"}}, {{1, "oxISym"}, {2, "A2"}, {3, "S1"}}}));
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {"OXADR"}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(507)) << dump(p);
    auto a = cad.readAnswer();
    ASSERT_EQ(a.status, "JOB") << dump(p);
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"PICK", "0", "ADRSYM"})) << dump(p);

    // The user clicks A1 and A2: the two consumers of line 1; then the transfer.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXADRRAMDIALOG\n"
                "  press PBUPDATE\n");
    auto picked = cad.answerJob({"A1", "A2"});
    ASSERT_TRUE(picked.wait(10000)) << dump(p);
    ASSERT_EQ(adrmAwait(p, "JOB", "UPDATE"), "JOB") << dump(p);
    a = cad.readAnswer();
    EXPECT_EQ(a.parameters, (std::vector<std::string>{"UPDATE", "0"})) << dump(p);
    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written.has_value()) << dump(p);
    std::map<std::string, std::map<int, std::string>> handedBack;
    for (const auto& o : *written) {
        std::map<int, std::string> props(o.begin(), o.end());
        handedBack[props[2]] = props;
    }
    EXPECT_EQ(handedBack["A1"][kAdrmAddress], "020010101") << dump(p);
    EXPECT_EQ(handedBack["A1"][kAdrmText], "Leuchte 1") << dump(p);
    EXPECT_EQ(handedBack["A1"][kAdrmIndex], "1") << dump(p);
    EXPECT_EQ(handedBack["A1"][303], "X") << dump(p);
    EXPECT_EQ(handedBack["A2"][kAdrmAddress], "020010102") << dump(p);

    // Back from "UPDATE": closing answers "TERMINATE".
    p.setScript(std::string(kChooseDemo) +
                "dialog OXADRRAMDIALOG\n"
                "  show TVSYSTEM\n"
                "  press PBCLOSE\n");
    auto updated = cad.answerJob({});
    ASSERT_TRUE(updated.wait(10000)) << dump(p);
    EXPECT_EQ(adrmAwait(p, "TERMINATE"), "TERMINATE") << dump(p);

    // Service 754: a filter on the first board of the cabling system.
    p.setScript(std::string(kChooseDemo) +
                "dialog CMFILTERSETDIALOG\n"
                "  show LVOSYSTEMS\n"
                "  press PBFILTER\n"
                "  show LVOSYSTEMS\n"
                "  press PBCANCEL\n"
                "dialog CMFILTERDIALOG\n"
                "  show LBOBS\n"
                "  set LBOBS \" 1\tUV 1\"\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(754)) << dump(p);
    EXPECT_EQ(adrmAwait(p, "CANCEL"), "CANCEL") << dump(p);

    const auto shownClasses = classes(p);
    for (const char* c : {"OXADRRAMDIALOG", "CMFILTERSETDIALOG", "CMFILTERDIALOG"})
        EXPECT_NE(std::find(shownClasses.begin(), shownClasses.end(), c), shownClasses.end()) << c << dump(p);
    std::vector<std::string> lists;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(2) == "LVOSYSTEMS") lists.push_back(unescape(c.at(3)));
    ASSERT_EQ(lists.size(), 2u) << dump(p);
    EXPECT_EQ(lists[0], ";Installationsbus|;Power") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    const auto stored = adrmDefaults(demo);
    EXPECT_EQ(stored.count("OXADR_SYSTEM") ? stored.at("OXADR_SYSTEM") : "", "1");
    EXPECT_EQ(stored.count("OXADR_ITEM") ? stored.at("OXADR_ITEM") : "", "010102");
    std::string howMany, first, keys;
    for (const auto& [key, value] : stored) {
        keys += key + "=" + value + " ";
        // The store keeps its tags in capitals.
        if (key.rfind("OBFILTER_", 0) != 0 || key.find("_INSTALLATIONSBUS_010_") == std::string::npos) continue;
        if (key.size() > 8 && key.substr(key.size() - 8) == "_HOWMANY") howMany = value;
        if (key.size() > 2 && key.substr(key.size() - 2) == "_1") first = value;
    }
    EXPECT_EQ(howMany, "1") << keys;
    EXPECT_EQ(first, "01") << keys;
    EXPECT_EQ(stored.count("OXCM_FILTER_SET") ? tamo::num::leadingNumber(stored.at("OXCM_FILTER_SET")) : 0.0, 1.0);

    // The transfer stored the addresses in the drawing database.
    auto symbols = adrmStoredSymbols(p.layout());
    EXPECT_EQ(symbols["A1"][kAdrmAddress], "020010101");
    EXPECT_EQ(symbols["A2"][kAdrmText], "Leuchte 2");
}

}  // namespace
}  // namespace tamo::harness
