// The bus-device tab of the object property dialog in the running program
// (service 708 with "022", German edition): what it stores for the CAD side
// and in the drawing, and what it writes into the bus-device products.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Property 51 of every object in the answer file, by CAD handle.
std::map<std::string, std::string> busSpecWritten() {
    std::map<std::string, std::string> out;
    const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
    if (!objects) return out;
    for (const auto& o : *objects) {
        std::string handle, value = "<none>";
        for (const auto& [tag, v] : o) {
            if (tag == 2) handle = v;
            if (tag == 51) value = v;
        }
        out[handle] = value;
    }
    return out;
}

// Property 51 of the drawing's symbols in its object database, by CAD handle.
std::map<std::string, std::string> busSpecStored(const std::string& tdb) {
    std::map<std::string, std::string> out;
    dbf::Table t;
    if (!t.open(tdb, dbf::Share::Shared)) return out;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (t.getString("RECID", true) != "S") continue;
        const std::string props = t.getMemo("DATA");
        const auto at = props.find("0051|");
        out[t.getString("SEEK1", true)] = at == std::string::npos ? "<none>"
                                                                  : props.substr(at + 5, props.find('\r', at) - at - 5);
    }
    return out;
}

// OZ -> description of the bus-device products as their table holds them.
std::map<std::string, std::string> busProducts(const Program& p) {
    std::map<std::string, std::string> out;
    dbf::Table t;
    if (!t.open(p.layout().data() + "/METADATA/OXETS2.DBF", dbf::Share::Shared)) return out;
    for (t.goTop(); !t.eof(); t.skip(1)) out[t.getString("OZ", true)] = t.getString("DESCR", true);
    return out;
}

std::vector<std::string> shownControls(const Program& p, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c[2] == name) out.push_back(unescape(c[3]));
    return out;
}

TEST(ProgramBusDeviceTab, ChoicesStoredRenamesKeptAndCancelsChangeNothing) {
    Program p("busdevicetab");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXIDB.IPC");
    p.allowFile("OXICAD.IPC");
    p.setScript(kChooseDemo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    auto& cad = p.cad();
    const std::string list = p.layout().projects() + "/Melder.EDL";
    ASSERT_TRUE(fs::writeFileAtomic(list,
                                    "Geraeteliste\r\n1.1.1\tRauchmelder RM 2\t12\tMelden\tMeldergruppe\r\n"
                                    "1.1.2\tWaermemelder WM 1\t12\tMelden\tMeldergruppe\r\n",
                                    false));
    const auto open708 = [&](const std::string& script, const std::vector<cadsim::ObjectProperties>& objects) {
        p.setScript(script);
        return cad.writeRequest("CALL_INITIAL", {"022"}, cadsim::ProjectSync{demo, "in-0001", "IN"}) &&
               cadsim::CadSim::writeObjects("OXIDB.IPC", objects) && p.service(708);
    };

    // The import's file dialog cancelled, then the list imported; the new
    // manufacturer renamed, a second rename cancelled; a description (level
    // 3) chosen for a detector that had an application.
    ASSERT_TRUE(
        open708("dialog OXPROPDIALOG\n"
                "  show TVEIBSPECS\n"
                "  press PBIMPORT\n"
                "  show TVEIBSPECS\n"
                "  press PBIMPORT\n"
                "  set TVEIBSPECS 0012\n"
                "  press PBMAN\n"
                "  press PBMAN\n"
                "  show TVEIBSPECS\n"
                "  set TVEIBSPECS 0012001001\n"
                "  press PBOK\n"
                "file -\n"
                "file " +
                    scriptWord(list) +
                    "\n"
                    "dialog OXPROPTABEIBSPECMANDIALOG\n"
                    "  set SLEMAN \"Brandschutz GmbH\"\n"
                    "  press PBOK\n"
                    "  next\n"
                    "  set SLEMAN Anders\n"
                    "  press PBCANCEL\n",
                {{{1, "oxISym"}, {2, "1A0"}, {3, "00205010001"}, {51, "0012002001001"}}}))
        << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "JOB") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_EQ(shownControls(p, "TVEIBSPECS"), (std::vector<std::string>{"<ohne>", "<ohne>", "<ohne>|Brandschutz GmbH"}))
        << dump(p);
    // Only an application is stored: the description leaves the property empty.
    EXPECT_EQ(busSpecWritten(), (std::map<std::string, std::string>{{"1A0", ""}})) << dump(p);
    // The rename is in the table at once; the cancelled one is not.
    const auto products = busProducts(p);
    EXPECT_EQ(products.count("0030012") ? products.at("0030012") : "<none>", "Brandschutz GmbH");
    EXPECT_EQ(products.count("0030012001001001") ? products.at("0030012001001001") : "<none>", "Melden");
    const auto files = p.shown("file");
    ASSERT_EQ(files.size(), 2u) << dump(p);
    EXPECT_EQ(files[0].at(4), "-");
    EXPECT_EQ(files[1].at(3), files[0].at(3)) << "a cancelled import keeps the folder it offered";

    // The next opening reads the products from their table: the renamed
    // manufacturer. Its file dialog offers the folder of the list imported,
    // and cancelled twice it still does.
    p.shownFromHere();
    ASSERT_TRUE(
        open708("dialog OXPROPDIALOG\n"
                "  show TVEIBSPECS\n"
                "  press PBIMPORT\n"
                "  press PBIMPORT\n"
                "  show TVEIBSPECS\n"
                "  escape\n"
                "file -\n"
                "file -\n",
                {{{1, "oxISym"}, {2, "1A0"}, {3, "00205010001"}}}))
        << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "CANCEL") << dump(p);
    EXPECT_EQ(shownControls(p, "TVEIBSPECS"),
              (std::vector<std::string>{"<ohne>|Brandschutz GmbH", "<ohne>|Brandschutz GmbH"}))
        << dump(p);
    const auto again = p.shown("file");
    ASSERT_EQ(again.size(), 2u) << dump(p);
    EXPECT_EQ(again[0].at(3), p.layout().projects() + "/") << dump(p);
    EXPECT_EQ(again[1].at(3), p.layout().projects() + "/") << dump(p);
    EXPECT_EQ(busProducts(p), products);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // The drawing's object database holds the first call's empty property.
    const auto stored = busSpecStored(demo + "/in-0001.TDB");
    ASSERT_EQ(stored.count("1A0"), 1u);
    EXPECT_EQ(stored.at("1A0"), "");
}

}  // namespace
}  // namespace tamo::harness
