// The power-calculation exchange of the cable manager in the running
// program of the German edition: "--> tamoPower" writes the request into the
// demo project, "<-- tamoPower" reads the answer back, the review dialog
// marks the line and OK takes the new type and size into the cable table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/profile/profile.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Two chained cables of line 0101 (board 01 of the demo's cabling system 010) in IN-0001.
void pcCables(const std::string& demo) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(demo + "/CMDATA.DBF", dbf::Share::Exclusive));
        int nr = 0;
        for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"A1", "B1"}, {"B1", "C1"}}) {
            ASSERT_TRUE(t.appendBlank());
            ++nr;
            EXPECT_TRUE(t.putString("DWG", "IN-0001"));
            EXPECT_TRUE(t.putString("SYSNR", "010"));
            EXPECT_TRUE(t.putString("LINENR", "0101"));
            EXPECT_TRUE(t.putString("KNR", "000" + std::to_string(nr)));
            EXPECT_TRUE(t.putString("SORTNR", "000" + std::to_string(nr)));
            EXPECT_TRUE(t.putString("HFROM", from));
            EXPECT_TRUE(t.putString("HTO", to));
            EXPECT_TRUE(t.putString("KABEL_ART", "NYM-J"));
            EXPECT_TRUE(t.putString("KABEL_DIM", "3x1,5"));
            EXPECT_TRUE(t.putNumber("ANZAHL", 1));
            ASSERT_TRUE(t.commit());
        }
    }
    cablecase::ccDropCableIndexes(demo);
}

// The cables' ends in the demo drawing: the board A1 (designation "UV 1"),
// a device B1 with its own load of 1500 W and the demo's ceiling light C1.
std::vector<objects::OXIOBJECT> pcEnds() {
    std::vector<objects::OXIOBJECT> out;
    for (const auto& [handle, prop, value] : std::vector<std::tuple<std::string, int, std::string>>{
             {"A1", objects::OXI::KPROPCMUV, "UV 1"}, {"B1", objects::OXI::KPROPCONVAL, "1500"}, {"C1", 0, ""}}) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
        o.SETPROPVALUE(objects::OXI::KPROPCADHANDLE, handle);
        o.SETPROPVALUE(objects::OXI::KPROPSYMOZ, "00201010001");
        if (prop) o.SETPROPVALUE(prop, value);
        out.push_back(o);
    }
    return out;
}

// The cabling system's stored cables; the demo's power circuit keeps its
// two cables as they were: the answer names a line of the cabling system.
std::vector<std::string> pcStoredCables(const std::string& demo) {
    std::vector<std::string> out, others;
    for (const auto& r : cablecase::ccRawRows(demo + "/CMDATA.DBF"))
        (r.at("SYSNR") == "010" ? out : others)
            .push_back(r.at("LINENR") + "/" + r.at("KNR") + " " + r.at("KABEL_ART") + "/" + r.at("KABEL_DIM") + "/" +
                       r.at("ANZAHL"));
    EXPECT_EQ(others, (std::vector<std::string>{"01001/0001 NYM-J/3x2,5/1", "01001/0002 NYM-J/3x2,5/1"}));
    return out;
}

TEST(ProgramPowerCalculation, RequestWrittenAndTheAnswerTakenOverAfterReview) {
    Program p("powercalc", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/TAMOPOWER.TPI", "an exchange file the user received");
    const std::string demo = p.layout().projects() + "/Demo";
    // The answer of the calculation program: a new type and size for the line.
    std::ofstream(demo + "/TAMOPOWER.TPI", std::ios::binary)
        << "[General]\r\nVersion=2.0\r\n[Circuits]\r\nHowMany=1\r\n[Circuit_1]\r\nOZ=0100101\r\nDescr=Linie 1\r\n"
           "Type=NYY-J\r\nDimension=3x2,5\r\nParallel=1\r\nCables=0\r\n";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0101\n"
                "  show PBPOWEROUT\n"
                "  press PBPOWEROUT\n"
                "  press PBPOWERIN\n"
                "  show LVC\n"
                "  press PBCLOSE\n"
                "dialog OXMLINESDIALOG\n"
                "  press PBALL\n"
                "  press PBOK\n"
                "dialog TPIINDIALOG\n"
                "  show LVTPI\n"
                "  set LVTPI \"Linie 1\"\n"
                "  press PBMARK\n"
                "  show LVTPIKABEL\n"
                "  press PBOK\n"
                "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, cablecase::ccBoardWithTwoLinesItems()), "") << dump(p);
    ASSERT_EQ(saveThroughCad(p, pcEnds()), "") << dump(p);
    pcCables(demo);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    // The request lies in the demo project and names the line.
    ASSERT_TRUE(stdfs::exists(demo + "/TAMOCAD.TPI")) << dump(p);
    EXPECT_EQ(profile::getString(demo + "/TAMOCAD.TPI", "General", "Version", ""), "2.0");
    const std::string request = demo + "/TAMOCAD.TPI";
    EXPECT_EQ(profile::getString(request, "Circuits", "HowMany", ""), "1") << dump(p);
    EXPECT_EQ(profile::getString(request, "Circuit_1", "OZ", ""), "0100101") << dump(p);
    EXPECT_EQ(profile::getString(request, "Circuit_1", "Cable_2_To", ""), "IN-0001_C1") << dump(p);
    EXPECT_EQ(profile::getString(request, "Circuit_1", "Object_IN-0001_A1_UVName", ""), "UV 1") << dump(p);
    const std::string text = tamo::testsupport::readAll(request);
    EXPECT_EQ(profile::getString(request, "Circuit_1", "Object_IN-0001_B1_Load", ""), "1.50") << text;
    bool done = false;
    for (const auto& b : p.shown("box"))
        for (const auto& f : b) done = done || f == "Übergabe abgeschlossen.";
    EXPECT_TRUE(done) << dump(p);
    const auto dialogs = classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "TPIINDIALOG"), dialogs.end()) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    EXPECT_EQ(pcStoredCables(demo), (std::vector<std::string>{"0101/0001 NYY-J/3x2,5/1", "0101/0002 NYY-J/3x2,5/1"}))
        << dump(p);
}

}  // namespace
}  // namespace tamo::harness
