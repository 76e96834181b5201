// "AMTECH ProDesign ..." of the cable manager in the running program of the
// UK edition: service 506 opens the window on the demo, the button opens the
// circuit chooser first. Cancelled there, nothing follows and no file is
// written; with the circuits marked and the save dialog answered, the board
// and circuit file is written into the demo project and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "objects/oxi.h"
#include "objects/oxidoc.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"
#include "testsupport/testsupport.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

bool amtechAnyExportFile(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : stdfs::recursive_directory_iterator(folder, ec))
        if (e.path().filename() == "EXPORT.TQX") return true;
    return false;
}

TEST(ProgramAmtechExport, ButtonOpensTheCircuitChooserFirst) {
    Program p("amtechexport", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 0101\n"
                "  show PBCSV\n"
                "  press PBCSV\n"
                "  press PBCLOSE\n"
                "dialog SELECTCIRCUITSDIALOG\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, {{"01", "DB 1"}, {"0101", "Lights 1RYB"}, {"0102", "Sockets 2R"}}), "")
        << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    std::map<std::string, std::string> shown;
    for (const auto& c : p.shown("control"))
        if (c.size() > 3) shown[c.at(2)] = unescape(c.at(3));
    EXPECT_EQ(shown["PBCSV"], "AMTECH ProDesign ...") << dump(p);
    // The chooser is the step before the export: cancelled, nothing goes out.
    const auto dialogs = classes(p);
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "SELECTCIRCUITSDIALOG"), dialogs.end()) << dump(p);
    EXPECT_TRUE(p.shown("box").empty()) << dump(p);
    EXPECT_TRUE(p.shown("file").empty()) << dump(p);
    EXPECT_FALSE(amtechAnyExportFile(p.layout().projects())) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// Properties entered on placed symbols of one demo drawing (handle ->
// property -> value), saved as the CAD side saves the drawing; what is amiss,
// or that a handle was not found.
std::string amtechSymbolProps(Program& p, const std::string& drawing,
                              const std::map<std::string, std::vector<std::pair<int, std::string>>>& byHandle) {
    std::vector<objects::OXIOBJECT> changed;
    for (auto& o : demoDrawingObjects(p.layout(), drawing)) {
        const auto it = byHandle.find(o.GETPROPVALUE(objects::OXI::KPROPCADHANDLE));
        if (it == byHandle.end()) continue;
        for (const auto& [id, value] : it->second) o.SETPROPVALUE(id, value);
        changed.push_back(std::move(o));
    }
    if (changed.size() != byHandle.size()) return "not every handle is in " + drawing;
    return saveThroughCad(p, changed, drawing);
}

// The blocks of an export file: header line, then key -> value.
using AmtechBlock = std::pair<std::string, std::map<std::string, std::string>>;
std::vector<AmtechBlock> amtechBlocks(const std::string& text) {
    std::vector<AmtechBlock> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t eol = text.find("\r\n", at);
        const std::string line = text.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
        at = eol == std::string::npos ? text.size() : eol + 2;
        if (line.empty()) continue;
        if (line.front() == '[') {
            out.push_back({line, {}});
        } else if (!out.empty()) {
            const std::size_t eq = line.find('=');
            out.back().second[line.substr(0, eq)] = eq == std::string::npos ? "" : line.substr(eq + 1);
        }
    }
    return out;
}

// The whole path: every circuit of the demo marked in the chooser, the save
// dialog answered with a file in the demo project, the board and circuit
// file written and the end reported. The demo's boards get their board IDs,
// ways and phases, the sub-board of the ground floor counts as a board of
// its own, the upper floor's board is fed up the shaft, and the lines carry
// way and phase at the end of their names.
TEST(ProgramAmtechExport, MarkedCircuitsOfTheDemoBoardAreWrittenAndTheEndIsReported) {
    using objects::OXI;
    Program p("amtechexportrun", "UK");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string target = demo + "/EXPORT.TQX";
    stdfs::remove(target);
    p.setScript(std::string(kChooseDemo) +
                "dialog OXCMDIALOG\n"
                "  set TVSYSTEM 01\n"
                "  press PBCSV\n"
                "  press PBCLOSE\n"
                "dialog SELECTCIRCUITSDIALOG\n"
                "  press PBOBMARKALL\n"
                "  press PBOK\n"
                "file " +
                target +
                "\n"
                "box 1\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The first light and the sub-board with a connected load of their own.
    ASSERT_EQ(amtechSymbolProps(p, "in-0001",
                                {{"1C0", {{OXI::KPROPUVID, "1"}, {OXI::KPROPUVWAYS, "12"}, {OXI::KPROPUVPHASE, "TP"}}},
                                 {"1A0", {{OXI::KPROPCONVAL, "460"}}},
                                 {"1C2",
                                  {{OXI::KPROPUVTYPE, std::to_string(OXI::KUVTYPEUV)},
                                   {OXI::KPROPCMUV, "DB-EG2"},
                                   {OXI::KPROPUVID, "3"},
                                   {OXI::KPROPUVWAYS, "6"},
                                   {OXI::KPROPUVPHASE, "TP"},
                                   {OXI::KPROPCONVAL, "6928"}}}}),
              "")
        << dump(p);
    ASSERT_EQ(amtechSymbolProps(p, "in-0002",
                                {{"3C0",
                                  {{OXI::KPROPUVTYPE, std::to_string(OXI::KUVTYPEUV)},
                                   {OXI::KPROPUVID, "2"},
                                   {OXI::KPROPUVWAYS, "8"},
                                   {OXI::KPROPUVPHASE, "SP"}}}}),
              "")
        << dump(p);
    // The demo's lines named with their way and phase at the end, as the
    // user names the circuits for the export (in the cable manager, which then
    // holds the first drawing's database: after the symbols were saved).
    ASSERT_EQ(cablecase::ccRenameCabling(p, {{"0101", "Lighting GF L1 1R"},
                                             {"0102", "Feeder DB-GF.1 2RYB"},
                                             {"0103", "Feeder DB-UF 4RYB"},
                                             {"0201", "Lighting UF L1 3L2"}}),
              "")
        << dump(p);
    auto& cad = p.cad();
    ASSERT_TRUE(cad.writeRequest("CALL_INITIAL", {}, cadsim::ProjectSync{demo, "in-0001", "IN"}));
    ASSERT_TRUE(p.service(506)) << dump(p);
    EXPECT_EQ(cad.readAnswer().status, "TERMINATE") << dump(p);
    std::vector<std::string> boxes;
    for (const auto& b : p.shown("box"))
        if (b.size() > 2) boxes.push_back(unescape(b.at(2)));
    EXPECT_EQ(boxes, std::vector<std::string>{"Transfer completed."}) << dump(p);
    std::ifstream in(target, std::ios::binary);
    ASSERT_TRUE(in.good()) << dump(p);
    const std::string text = tamo::testsupport::readAll(target);
    // Boards in the order of first use: the ground floor's board, the
    // sub-board its feeder line feeds, then the upper floor's board; the
    // circuits carry the line's number as their ID. Ratings: 460 W of the
    // first light and 20 + 58 + 58 W of the library's lights on one phase over
    // 230 V; 6928 W on three phases over root 3 x 400 V x 0.85 (the project
    // defaults); the upper floor's lights, 20 + 58 W, over 230 V.
    std::vector<std::string> got;
    for (const auto& [header, keys] : amtechBlocks(text)) {
        std::string row = header;
        for (const char* k : {"Id", "Ref", "Ways", "Phase", "Location", "IdFrom", "IdTo", "Way", "LoadRating"})
            if (keys.count(k)) row += " " + std::string(k) + "=" + keys.at(k);
        got.push_back(row);
    }
    EXPECT_EQ(got, (std::vector<std::string>{
                       "[BOARD] Id=1 Ref=01001 Ways=12 Phase=TP Location=Entrance hall",
                       "[BOARD] Id=3 Ref=DB-EG2 Ways=6 Phase=TP Location=Entrance hall",
                       "[BOARD] Id=2 Ref=01002 Ways=8 Phase=SP Location=Meeting room",
                       "[CIRCUIT] Id=101 Ref=Lighting GF L1 1R Phase=L1 IdFrom=1 IdTo=-1 Way=1 LoadRating=2.59",
                       "[CIRCUIT] Id=102 Ref=Feeder DB-GF.1 2RYB Phase=3Phase IdFrom=1 IdTo=3 Way=2 LoadRating=11.76",
                       // The feeder of the upper floor's board, up the shaft, with the board's 78 W, its lights'.
                       "[CIRCUIT] Id=103 Ref=Feeder DB-UF 4RYB Phase=3Phase IdFrom=1 IdTo=2 Way=4 LoadRating=0.13",
                       "[CIRCUIT] Id=201 Ref=Lighting UF L1 3L2 Phase=L2 IdFrom=2 IdTo=-1 Way=3 LoadRating=0.34",
                   }))
        << text;
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
