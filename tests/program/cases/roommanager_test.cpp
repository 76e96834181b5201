// The room manager (4) and the outline save, pick and import dialogs (705,
// 732, 736) as the CAD side reaches them on the demo project: an outline
// captured for a room through a CAD job, then that room picked.
#include <gtest/gtest.h>

#include "app/values/appvalues.h"
#include "objects/docmanlinks.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The first installation drawing belongs to building 01 with room automatic on.
std::string roomManagerDrawing(Program& p, const std::string& edition) {
    return saveThroughCad(p, {demoDrawingSettings({{objects::OXI::KPROPSETTINGSOB3AUTO, "1"}}, edition)});
}

std::string roomManagerItemData(const std::string& table, const std::string& oz) { return itemDataOf(table, oz); }

class ProgramRoomManager : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramRoomManager, OutlineCapturedThenRoomPicked) {
    Program p(std::string("roommanager-") + GetParam(), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The store room as the demo names it in its data language.
    const std::string store = p.edition() == "DE" ? "Lager" : "Store room";
    // The trees show a room's short name after its description.
    const std::string pickStore = "  set TVOBS \"" + store + (p.edition() == "DE" ? " | Lagerraum" : " | Store") +
                                  "\"\n";
    p.setScript(std::string(kChooseDemo) + "dialog BMDIALOG\n" + pickStore + "  press PBCADREGION\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(roomManagerDrawing(p, p.edition()), "") << dump(p);
    auto& cad = p.cad();
    const cadsim::ProjectSync drawing{demo, "in-0001", "IN"};

    // 4: "> Raumabmessungen definieren" on a room hands the CAD side "GETREGION".
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(4)) << dump(p);
    auto answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"GETREGION", "0"})) << dump(p);

    // The CAD side answers with a square; "OK" ends with "TERMINATE".
    p.setScript(std::string(kChooseDemo) +
                "dialog BMDIALOG\n"
                "  press PBCLOSE\n");
    auto back = cad.answerJob({"0.00", "0,0,0", "5,0,0", "5,5,0", "0,5,0", "0,0,0"});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "TERMINATE") << dump(p);
    const std::string data = roomManagerItemData(demo + "/OXOBS.DBF", "001010102");
    EXPECT_NE(data.find("[REGION]\r\n0.00\r\n0,0,0\r\n5,0,0\r\n"), std::string::npos) << data;

    // "OB1/OB3": the explorer on the room, whose editor is the room attribute
    // editor; OK of the explorer refills the tree, "OK" ends with "TERMINATE".
    p.setScript(std::string(kChooseDemo) + "dialog BMDIALOG\n" + pickStore +
                "  press PBSTRUCT\n"
                "  show TVOBS\n"
                "  press PBCLOSE\n"
                "dialog OSYSTEMDIALOG\n"
                "  press PBEDIT\n"
                "  press PBOK\n"
                "dialog OXBMUDADIALOG\n"
                "  escape\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(4)) << dump(p);
    answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "TERMINATE") << dump(p);
    EXPECT_FALSE(p.shown("control").empty()) << dump(p);

    // 732: the room picked answers its OZ and description.
    p.setScript(std::string(kChooseDemo) + "dialog OB3MANPICKDIALOG\n" + pickStore + "  press PBOK\n");
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
    ASSERT_TRUE(p.service(732)) << dump(p);
    answer = cad.readAnswer();
    EXPECT_EQ(answer.status, "JOB") << dump(p);
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"010102", store})) << dump(p);

    // 705 and 736 open; Escape answers "CANCEL".
    for (const auto& [service, cls] : {std::pair<int, const char*>{705, "OB3MANSAVEREGIONDIALOG"},
                                       std::pair<int, const char*>{736, "OB3MANIMPORTDIALOG"}}) {
        p.setScript(std::string(kChooseDemo) + "dialog " + cls + "\n  escape\n");
        ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, drawing));
        ASSERT_TRUE(p.service(service)) << service << dump(p);
        answer = cad.readAnswer();
        EXPECT_EQ(answer.status, "CANCEL") << service << dump(p);
    }
    const auto dialogs = p.shown("dialog");
    std::vector<std::string> classes;
    for (const auto& d : dialogs)
        if (d.size() > 1) classes.push_back(d.at(1));
    for (const char* cls : {"BMDIALOG", "OSYSTEMDIALOG", "OXBMUDADIALOG", "OB3MANPICKDIALOG", "OB3MANSAVEREGIONDIALOG",
                            "OB3MANIMPORTDIALOG"})
        EXPECT_NE(std::find(classes.begin(), classes.end(), cls), classes.end()) << cls << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

INSTANTIATE_TEST_SUITE_P(Editions, ProgramRoomManager, ::testing::Values("DE", "US", "UK"));

}  // namespace
}  // namespace tamo::harness
