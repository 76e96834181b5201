// "Verteiler platzieren" and "EDSA ..." of the cable manager in the running
// program of the US edition: the CAD side opens the window with service 506,
// the board's lines are sent as descriptions with the insertion data of the
// demo's ceiling light, the CAD side answers one handle per description, and
// the new cables are read back from the table's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Board 01 of the demo's cabling system 010; two of its lines share a
// description. The cases run the US edition: its user names them in English.
std::vector<cablecase::CcItem> xchStructure() {
    return {{"01", "UV 1"}, {"0101", "Lights"}, {"0102", "Receptacles"}, {"0103", "Lights"}};
}

// "TPI2.INI" with the button on and the demo's ceiling light (a group of one layer).
void xchPlacementSettings(const Program& p) {
    for (const char* n : {"/TPI2.INI", "/TPI2.INI.R4.3"})
        std::ofstream(p.layout().data() + "/METADATA" + n, std::ios::binary)
            << "[Settings]\r\nActive=1\r\nSymOZ=00201010001\r\n";
}

// The stored cables of the cabling system 010; the demo's power circuit
// keeps its two cables as they were.
std::vector<std::string> xchStoredCables(const std::string& demo) {
    std::vector<std::string> out, others;
    for (const auto& r : cablecase::ccRawRows(demo + "/CMDATA.DBF"))
        (r.at("SYSNR") == "010" ? out : others)
            .push_back(r.at("DWG") + "/" + r.at("SYSNR") + "/" + r.at("LINENR") + "/" + r.at("KNR") + " " +
                       r.at("HFROM") + ">" + r.at("HTO") + " " + r.at("KABEL_ART") + "/" + r.at("KABEL_DIM"));
    std::sort(out.begin(), out.end());
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<std::string>{"IN-0001/020/01001/0001 1C0>1A2 NYM-J/3x2,5",
                                                "IN-0001/020/01001/0002 1A2>1A3 NYM-J/3x2,5"}));
    return out;
}

TEST(ProgramCableExchange, PlacedBoardSymbolsBecomeCableEndsAndEdsaNeedsItsChooser) {
    Program p("cableexchange", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart(
        "data/METADATA/TPI2.INI",
        "no dialog writes [Settings] Active and SymOZ of TPI2.INI, which the installation does not ship: "
        "the administrator sets the distribution placement up in the file");
    p.allowWrittenBeforeStart("data/METADATA/TPI2.INI.R4.3",
                              "no dialog writes [Settings] Active and SymOZ of TPI2.INI.R4.3, the release copy the "
                              "installation does not ship either: the administrator writes it with the plain file");
    const std::string demo = p.layout().projects() + "/Demo";
    xchPlacementSettings(p);
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 01\n"
                "  show PBDIST\n"
                "  press PBDIST\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, xchStructure()), "") << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    auto a = cad.readAnswer();
    ASSERT_EQ(a.status, "JOB") << dump(p);
    // Each description once, then the symbol's insertion data (its cell first).
    ASSERT_GT(a.parameters.size(), 6u) << dump(p);
    EXPECT_EQ(std::vector<std::string>(a.parameters.begin(), a.parameters.begin() + 5),
              (std::vector<std::string>{"TPI2", "0", "2", "Lights", "Receptacles"}))
        << dump(p);
    std::string data;
    for (auto it = a.parameters.begin() + 5; it != a.parameters.end(); ++it) data += *it + "|";
    EXPECT_NE(data.find("DL1"), std::string::npos) << data;

    // The CAD side placed one symbol per description; then "EDSA ..." on the board.
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 01\n"
                "  show PBCSV\n"
                "  press PBCSV\n"
                "  press PBCLOSE\n"
                "dialog EDSADIALOG\n"
                "  press PBOK\n"
                "box 1\n");
    auto back = cad.answerJob({"TPI2", "0", "2", "Lights|A1F", "Receptacles|A2F"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    // The chooser opens all marked; the new cables start at no object, so
    // the interface file stops at the first one's open end.
    std::vector<std::string> boxes;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2) boxes.push_back(unescape(b.at(2)));
    EXPECT_EQ(boxes, std::vector<std::string>{"Error in cable connection (open cable end)."}) << dump(p);
    const auto dialogs = classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "EDSADIALOG"), dialogs.end()) << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) shown[c.at(2)] = unescape(c.at(3));
    EXPECT_EQ(shown["PBCSV"], "EDSA ...") << dump(p);
    EXPECT_EQ(shown["PBDIST"], "Place board") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(xchStoredCables(demo),
              (std::vector<std::string>{"IN-0001/010/0101/0001 >A1F ?/?", "IN-0001/010/0102/0001 >A2F ?/?",
                                        "IN-0001/010/0103/0001 >A1F ?/?"}))
        << dump(p);
}

TEST(ProgramCableExchange, CopyOpensTheItemChooserAndThePackageButtonsTheirNotices) {
    Program p("cableexchangecopy", "US");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0102\n"
                "  press PBCOPY\n"
                "  press PBEXPORT\n"
                "  press PBIMPORT\n"
                "  press PBCLOSE\n"
                "dialog OSYSTEMPICKDIALOG\n"
                "  escape\n"
                "box 1\n"
                "file -\n"
                "file -\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, xchStructure()), "") << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    // The real item chooser opened on the current line's level; the package
    // stand-ins told the user.
    const auto dialogs = classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "OSYSTEMPICKDIALOG"), dialogs.end()) << dump(p);
    int notices = 0;
    for (const auto& b : p.shown("box"))
        for (const auto& f : b) notices += f == "This step is not available yet." ? 1 : 0;
    // "Export" and "Import" ask for the package file (none given here).
    EXPECT_EQ(notices, 0) << dump(p);
    EXPECT_EQ(p.shown("file").size(), 2u) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
