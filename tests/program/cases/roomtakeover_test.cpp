// Room takeover configuration (737) and load map (817) as the CAD side
// reaches them on the demo project: the picks in CAD with their callbacks,
// the answer with "DEFAULT.CLA", and the load map run with "OXEA.DAT".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/values/appvalues.h"
#include "common/numtext.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// The first installation drawing gets its settings record and one device in
// a room of the demo building.
std::string takeoverDrawing(Program& p) {
    objects::OXIOBJECT socket;
    socket.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
    socket.SETPROPVALUE(objects::OXI::KPROPCADHANDLE, "4F");
    socket.SETPROPVALUE(objects::OXI::KPROPOB3OZ, "010202");
    socket.SETPROPVALUE(objects::OXI::KPROPCONVAL, "250");
    return saveThroughCad(p, {socket});
}

// Both services are there in every edition.
class ProgramRoomTakeover : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramRoomTakeover, PicksAnswerAndLoadMapOnTheDemoProject) {
    Program p(std::string("roomtakeover-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.allowFile("OXGM.RP");
    p.setScript(std::string(kChooseDemo) +
                "dialog CLADIALOG\n"
                "  press PBPICKRP\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(takeoverDrawing(p), "") << dump(p);
    auto& cad = p.cad();
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};

    // 737: "> klick & lern" of the boundary hands the CAD side "PICKRP".
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(737)) << dump(p);
    auto answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"PICKRP", "0"})) << dump(p);

    // The CAD side answers the pick through 5555; the label is picked next.
    p.setScript(std::string(kChooseDemo) +
                "dialog CLADIALOG\n"
                "  show SLERPTYPE\n"
                "  press PBPICKRT\n");
    auto back = cad.answerJob({"LWPOLYLINE", "A-ROOM"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"PICKRT", "0"})) << dump(p);

    p.setScript(std::string(kChooseDemo) +
                "dialog CLADIALOG\n"
                "  show SLERTTYPE\n"
                "  press PBOK\n");
    back = cad.answerJob({"TEXT", "A-TEXT", "2.5"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "TERMINATE") << dump(p);
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"LWPOLYLINE", "1", "A-ROOM", "TEXT", "1", "A-TEXT", "1",
                                                           "2.5", "0", "", "0", "0", "0"}))
        << dump(p);
    const std::string cla = testsupport::readAll(demo + "/DEFAULT.CLA");
    EXPECT_EQ(cla.find("[RP]\r\nType=LWPOLYLINE\r\nProps=1\r\nProp1_Code=8\r\nProp1_Value=A-ROOM\r\n"), 0u) << cla;
    std::vector<std::string> shownTypes;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) shownTypes.push_back(c.at(2) + "=" + c.at(3));
    EXPECT_EQ(shownTypes, (std::vector<std::string>{"SLERPTYPE=LWPOLYLINE", "SLERTTYPE=TEXT"})) << dump(p);

    // 817 with the first-opening defaults: the run answers "JOB".
    p.setScript(std::string(kChooseDemo) +
                "dialog OXEADIALOG\n"
                "  show SLELOAD7\n"
                "  show CB1\n"
                "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(817)) << dump(p);
    answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_TRUE(answer.parameters.empty()) << dump(p);
    // Lighting only is on at first: the socket counts for no room, the demo's
    // lights count for theirs (two of 58 W in the 48 m² entrance hall; the US
    // demo is drawn in feet, so 516.67 ft² there).
    const std::string dat = testsupport::readAll(demo + "/OXEA.DAT");
    // 116 W on 48 m² are 2.42 W/m², level 3 (from 2) and its orange; on 516.67 ft²
    // they are 0.22, level 1 and its green.
    const bool us = p.edition() == "US";
    EXPECT_EQ(dat.find(std::string("[Mode]\r\nLoadPerArea=1\r\n[Regions]\r\n010201_Load_inst=116\r\n010201=") +
                       (us ? "3" : "30") + "\r\n"),
              0u)
        << dat;
    const std::size_t density = dat.find("010201_Load=");
    ASSERT_NE(density, std::string::npos) << dat;
    EXPECT_NEAR(tamo::num::leadingNumber(dat.substr(density + 12)), us ? 116 / (48 / (0.3048 * 0.3048)) : 116 / 48.0,
                1e-6)
        << dat;
    const std::size_t area = dat.find("010201_Area=");
    ASSERT_NE(area, std::string::npos) << dat;
    EXPECT_NEAR(tamo::num::leadingNumber(dat.substr(area + 12)), us ? 48 / (0.3048 * 0.3048) : 48.0, 1e-6) << dat;
    EXPECT_NE(dat.find("010203_Load_inst=58\r\n"), std::string::npos) << dat;
    EXPECT_NE(dat.find("[Devices]\r\nHowMany=0\r\n"), std::string::npos) << dat;
    EXPECT_NE(dat.find("[Legend]\r\nActive=1\r\nHowMany=6\r\nLevel1_Color=3\r\nLevel1_Load=0.00\r\n"),
              std::string::npos)
        << dat;
    EXPECT_NE(
        dat.find("Level6_Color=200\r\nLevel6_Load=10.00\r\nDevices=1\r\nDevices_Load=10000.00\r\nDevices_Color=5\r\n"),
        std::string::npos)
        << dat;
    std::vector<std::string> shownRows;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && (c.at(2) == "SLELOAD7" || c.at(2) == "CB1")) shownRows.push_back(c.at(2) + "=" + c.at(3));
    ASSERT_EQ(shownRows.size(), 2u) << dump(p);
    EXPECT_EQ(shownRows[0], "SLELOAD7=10000");
    EXPECT_EQ(shownRows[1].rfind("CB1=", 0), 0u);
    EXPECT_TRUE(stdfs::exists(p.layout().temp() + "/OXGM.RP"));
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramRoomTakeover, ::testing::Values("DE", "US", "UK"));

}  // namespace
}  // namespace tamo::harness
