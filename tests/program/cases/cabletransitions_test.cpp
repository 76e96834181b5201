// The cable manager's drawing transitions and address jobs in the
// running program: service 506 on the demo's first installation drawing with
// its shaft's transition and one more, the cable page's four transition buttons with the
// level dialog, the riser structure's explorer and the pick-link dialog,
// whose choice goes to the CAD side as a highlight job.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;
using namespace cablecase;

// Beside the demo's transition 1T0 of the shaft's raceway (01 of shaft 01,
// without designation), a transition of the demo library's first symbol on
// the ground floor: raceway 02, named.
// The name of that raceway's transition as its user names it.
std::string ctrNorthName(const std::string& edition) {
    return edition == "DE" ? "Steigepunkt Nord" : "North riser point";
}

std::vector<objects::OXIOBJECT> ctrTransitions(const std::string& edition) {
    std::vector<objects::OXIOBJECT> out;
    for (const auto& [handle, riser, name] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"3T2", "010102", ctrNorthName(edition)}}) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM).SETUPPROPS();
        o.SETPROPVALUE(objects::OXI::KPROPCADHANDLE, handle);
        o.SETPROPVALUE(objects::OXI::KPROPSYMOZ, "00201010001");
        o.SETPROPVALUE(objects::OXI::KPROPCMLINK, riser);
        if (!name.empty()) o.SETPROPVALUE(objects::OXI::KPROPCMUV, name);
        out.push_back(o);
    }
    return out;
}

// The demo's riser structure (storey, shaft, raceway: shaft 01 with its
// raceway 01 on both floors) gets a second raceway on the ground floor.
const std::vector<std::pair<std::string, std::string>> kCtrRisers = {{"004010102", "Steigepunkt 2"}};

// Line 0101 runs 1A1 -> 1T0 here; in drawing IN-0002 (upstairs) line 0102
// leaves through raceway 01 and goes on at 1T0 here.
bool ctrCables(const std::string& demo) {
    {
        dbf::Table t;
        if (!t.open(demo + "/CMDATA.DBF", dbf::Share::Exclusive)) return false;
        for (const auto& [dwg, line, from, to, linktf, linktt] :
             std::vector<std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>>{
                 {"IN-0001", "0101", "1A1", "1T0", "", ""}, {"IN-0002", "0102", "", "", "020101", "010101"}}) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", dwg));
            EXPECT_TRUE(t.putString("SYSNR", "010"));
            EXPECT_TRUE(t.putString("LINENR", line));
            EXPECT_TRUE(t.putString("KNR", "0001"));
            EXPECT_TRUE(t.putString("SORTNR", "0001"));
            EXPECT_TRUE(t.putString("HFROM", from));
            EXPECT_TRUE(t.putString("HTO", to));
            EXPECT_TRUE(t.putString("LINKTF", linktf));
            EXPECT_TRUE(t.putString("LINKTT", linktt));
            if (!t.commit()) return false;
        }
    }
    ccDropCableIndexes(demo);
    return true;
}

// The cable rows as DWG/LINENR/HFROM/LINKFF/LINKFT/LINKTF/LINKTT, read
// through the table layer after the program ended.
std::vector<std::string> ctrRows(const std::string& demo) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(demo + "/CMDATA.DBF", dbf::Share::Shared, std::nullopt, true)) return out;
    // The demo's power circuit keeps its two cables, without transitions.
    std::vector<std::string> others;
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted() && t.getString("SYSNR", true) != "010")
            others.push_back(t.getString("DWG", true) + "/" + t.getString("LINENR", true) + "/" +
                             t.getString("HFROM", true) + "/" + t.getString("LINKFF", true) + "/" +
                             t.getString("LINKTT", true));
        else if (!t.deleted())
            out.push_back(t.getString("DWG", true) + "/" + t.getString("LINENR", true) + "/" +
                          t.getString("HFROM", true) + "/" + t.getString("LINKFF", true) + "/" +
                          t.getString("LINKFT", true) + "/" + t.getString("LINKTF", true) + "/" +
                          t.getString("LINKTT", true));
    EXPECT_EQ(others, (std::vector<std::string>{"IN-0001/01001/1C0//", "IN-0001/01001/1A2//"}));
    return out;
}

// What the script's "show" lines logged, in order: "CLASS.CONTROL=text", with
// " (disabled)" for a disabled control.
std::vector<std::string> ctrShown(Program& p) {
    std::vector<std::string> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3)
            out.push_back(c.at(1) + "." + c.at(2) + "=" + unescape(c.at(3)) +
                          (c.size() > 4 ? " (" + c.at(4) + ")" : ""));
    return out;
}

// The demo drawing with the two transitions, board 01 with its cables and
// the riser structure with its second raceway; service 506 opens the window on line 0101 and `button` is
// pressed.
void ctrOpen(Program& p, const std::string& button) {
    const std::string demo = p.layout().projects() + "/Demo";
    auto objects = ctrTransitions(p.edition());
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0101\n"
                "  press " +
                button + "\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, cablecase::ccBoardWithTwoLinesItems(p.edition())), "") << dump(p);
    ASSERT_EQ(saveThroughCad(p, objects), "") << dump(p);
    ASSERT_TRUE(ctrCables(demo));
    ASSERT_TRUE(ccItemRows(demo + "/CMLINKS.DBF", kCtrRisers, false));
    ASSERT_TRUE(p.cad().writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
}

// Service 506 is the CAD side's: every edition answers it.
class ProgramCableTransitionsIn : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Editions, ProgramCableTransitionsIn, ::testing::Values("DE", "UK", "US"),
                         [](const auto& info) { return info.param; });

TEST_P(ProgramCableTransitionsIn, TheFourTransitionButtonsAndTheVisJob) {
    Program p(editionRun("cabletransitions", GetParam()), GetParam());
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    // The to end is chosen as the go-to job chooses it: the user picks 1T0.
    ASSERT_NO_FATAL_FAILURE(ctrOpen(p, "PBGOTO"));
    auto& cad = p.cad();
    auto answer = cad.readAnswer();
    ASSERT_EQ(answer.status, "JOB") << dump(p);
    ASSERT_FALSE(answer.parameters.empty()) << dump(p);
    EXPECT_EQ(answer.parameters[0], "GOTO") << dump(p);

    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  show LVCL\n"
                "  show LVLINKS\n"
                "  show PBLINKCONNECT\n"
                "  press PBLINKCONNECT\n"
                "  show LVLINKS\n"
                "  press PBLINKDEF\n"
                "  set TVSYSTEM 0102\n"
                "  show LVC\n"
                "  press PBLINKAUTO\n"
                "  show LVC\n"
                "  press PBLINKAUTO\n"
                "  show LVC\n"
                "  press PBLINKVIS\n"
                "dialog OXCMLINKDIALOG\n"
                "  show LBLEVELS\n"
                "  show PBOK\n"
                "  set LBLEVELS " +
                scriptWord(p.dataText("Obergeschoss")) +
                "\n"
                "  press PBOK\n"
                "dialog OSYSTEMDIALOG\n"
                "  show TVOSYSTEM\n"
                "  press PBCANCEL\n"
                "dialog PICKLINKDIALOG\n"
                "  show LBLINKS\n"
                "  set LBLINKS " +
                scriptWord(ctrNorthName(GetParam())) + "\n");
    auto picked = cad.answerJob({"1T0"});
    ASSERT_TRUE(picked.wait(10000)) << dump(p);
    answer = cad.readAnswer();
    ASSERT_EQ(answer.status, "JOB") << dump(p);
    // The chosen transition alone, with the zoom flag the window starts with.
    EXPECT_EQ(answer.parameters, (std::vector<std::string>{"VIS", "0", "1", "1", "3T2"})) << dump(p);
    // The cable carries no fixed designation, so its number follows line and position.
    // Its length 0: metres, in the US edition feet:inches.
    const std::string row = ccLineName(GetParam(), 2) + "-001;;;" + p.uiText("ohne Verlegungsart") + ";" +
                            (GetParam() == "US" ? "0:0" : "0.00") + ";";
    const std::string hall = p.dataText("Eingangshalle"), riser = p.dataText("Steigetrasse");
    const std::string upstairs = p.dataText("Obergeschoss");
    EXPECT_EQ(ctrShown(p),
              (std::vector<std::string>{
                  // The picked to end is current: its transition, no continuation yet.
                  "OXCMDIALOG.LVCL=;" + p.dataText("Deckenleuchte") + ";" + hall + ";;" + p.uiText("VON") + "|;" +
                      p.dataText("Wanddurchbruch") + ";" + hall + ";;" + p.uiText("NACH"),
                  "OXCMDIALOG.LVLINKS=" + riser + ";",
                  "OXCMDIALOG.PBLINKCONNECT=" + p.uiText("Verbinden ..."),
                  // Raceway 01 of shaft 01 goes on upstairs only: the
                  // other raceway and 1T0's own storey are not offered.
                  "OXCMLINKDIALOG.LBLEVELS=" + upstairs,
                  "OXCMLINKDIALOG.PBOK=OK",
                  // The chosen storey's raceway is the cable's target now.
                  "OXCMDIALOG.LVLINKS=" + riser + ";" + riser,
                  "OSYSTEMDIALOG.TVOSYSTEM=" + p.dataText("Übergänge") + "|[ 1]  " + p.dataText("Erdgeschoss") +
                      "|[ 2]  " + upstairs,
                  // Line 0102 gets its continuation from the other drawing once.
                  "OXCMDIALOG.LVC=",
                  "OXCMDIALOG.LVC=" + row,
                  "OXCMDIALOG.LVC=" + row,
                  "PICKLINKDIALOG.LBLINKS=" + p.uiText("<unbenannt>") + " 010101|" + ctrNorthName(GetParam()),
              }))
        << dump(p);

    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  press PBCLOSE\n");
    auto back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
    // Line 0101 leaves at 1T0 for raceway 01 upstairs; the continuation of
    // line 0102 starts at 1T0, coming from that raceway of the other drawing.
    EXPECT_EQ(ctrRows(demo),
              (std::vector<std::string>{"IN-0001/0101/1A1///010101/020101", "IN-0002/0102////020101/010101",
                                        "IN-0001/0102/1T0/020101/010101//"}));
}

// The written symbols of the object exchange file: handle -> line (21) "/" address (22).
std::map<std::string, std::string> ctrLabels() {
    std::map<std::string, std::string> labels;
    const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    if (!written) return {{"?", "no OXICAD.IPC"}};
    for (const auto& o : *written) {
        std::map<int, std::string> v(o.begin(), o.end());
        labels[v[2]] = v[21] + "/" + v[22];
    }
    stdfs::remove(stdfs::path(cadsim::CadSim::exchangeFolder()) / "OXICAD.IPC");
    return labels;
}

// "Adressen aktualisieren ..." on line 0101 writes that line's device only.
// "Adressen reorganisieren ..." with the filter on is refused with its
// message; with the filter off it writes all the drawing's symbols for the
// CAD side. Both hand it the UPDATE job.
TEST(ProgramCableTransitions, UpdatingAndReorganisingTheAddresses) {
    Program p("cableaddresses-reorg");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    ASSERT_NO_FATAL_FAILURE(ctrOpen(p, "PBADR"));
    auto& cad = p.cad();
    auto answer = cad.readAnswer();
    ASSERT_EQ(answer.status, "JOB") << dump(p);
    ASSERT_GT(answer.parameters.size(), 2u) << dump(p);
    EXPECT_EQ(answer.parameters[0], "UPDATE") << dump(p);
    // Only the line's device: the transition at its other end is no address holder.
    EXPECT_EQ(ctrLabels(), (std::map<std::string, std::string>{{"1A1", "Linie 1/.01"}})) << dump(p);

    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  check CBFILTER 1\n"
                "  press PBADRREORG\n"
                "  check CBFILTER 0\n"
                "  set TVSYSTEM 0101\n"
                "  press PBADRREORG\n"
                "box 1 Filter\n");
    auto updated = cad.answerJob({});
    ASSERT_TRUE(updated.wait(10000)) << dump(p);
    answer = cad.readAnswer();
    ASSERT_EQ(answer.status, "JOB") << dump(p);
    // The job carries the data-group data of the written symbols.
    ASSERT_GT(answer.parameters.size(), 2u) << dump(p);
    EXPECT_EQ(answer.parameters[0], "UPDATE") << dump(p);
    EXPECT_EQ(answer.parameters[1], "0") << dump(p);
    EXPECT_NE(std::find(answer.parameters.begin(), answer.parameters.end(), "00201010001"), answer.parameters.end())
        << dump(p);
    // Every symbol of the drawing goes out with line (21) and address (22):
    // the cable's device gets both, the transition at its other end and the
    // symbols no cable reaches get them emptied.
    EXPECT_EQ(ctrLabels(), (std::map<std::string, std::string>{{"1A0", "/"},
                                                               {"1A1", "Linie 1/.01"},
                                                               {"1A2", "/"},
                                                               {"1A3", "/"},
                                                               {"1C0", "/"},
                                                               {"1C2", "/"},
                                                               {"1T0", "/"},
                                                               {"3T2", "/"}}))
        << dump(p);
    // The first press, with the filter on, only showed the message.
    const auto boxes = p.shown("box");
    ASSERT_EQ(boxes.size(), 1u) << dump(p);
    EXPECT_EQ(unescape(boxes[0].at(2)), "Diese Funktion ist bei eingeschaltetem Filter nicht ausführbar.") << dump(p);
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  press PBCLOSE\n");
    auto back = cad.answerJob({});
    ASSERT_TRUE(back.wait(10000)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
