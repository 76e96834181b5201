// The bill of materials in the running program: the result manager's
// "Stückliste ..." on the demo project asks about cable quantities, builds
// OXSTKL.DBF from the installation drawing and the cable export, and opens
// the output dialog, which is cancelled here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// A 3D raceway part and an inactive symbol, as their record texts read.
constexpr const char* kBomRacewayPart = "0002|7A1\r\n0341|Kabelrinne 60x200\r\n0431|2.5\r\n";
constexpr const char* kBomInactiveSymbol = "0002|7A2\r\n0003|00201010003\r\n0055|1\r\n";

std::string bomDrawing(Program& p) {
    objects::OXIOBJECT part, inactive;
    part.SETUPOBJECT(objects::OXI::KOBJECTTYPETR3D);
    part.READFROMOBJECTDATA(kBomRacewayPart);
    inactive.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    inactive.READFROMOBJECTDATA(kBomInactiveSymbol);
    return saveThroughCad(p, {part, inactive});
}

TEST(ProgramBillOfMaterials, ResultManagerButtonBuildsTheTable) {
    Program p("billofmaterials", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("box 6 Kabelmassen\ndialog OXREPORTSDIALOG\n  press PBCANCEL\n") + kChooseDemo + "file " +
                demo +
                "/IN-0001.TDB\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBSTKL\n"
                "  show LVDWGS\n"
                "  press PBCLOSE\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(bomDrawing(p), "") << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    const std::size_t from = p.cad().windowRecord().size();
    ASSERT_TRUE(p.service(785)) << dump(p);

    // The question, then the output dialog, cancelled.
    std::vector<std::string> boxes;
    for (const auto& b : p.shown("box")) boxes.push_back(b.at(2));
    const auto question = std::find_if(boxes.begin(), boxes.end(),
                                       [](const auto& t) { return t.find("Kabelmassen mit auswerten ?") == 0; });
    ASSERT_NE(question, boxes.end()) << dump(p);
    const std::vector<std::string> shownClasses = classes(p);
    EXPECT_EQ(std::count(shownClasses.begin(), shownClasses.end(), "OXREPORTSDIALOG"), 1) << dump(p);

    // The window stayed open after the cancelled dialog: its list was shown again.
    bool listed = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVDWGS" && c.at(3).find("IN-0001") != std::string::npos) listed = true;
    EXPECT_TRUE(listed) << dump(p);
    const auto& r = p.cad().windowRecord();
    EXPECT_EQ(std::find(r.begin() + static_cast<long>(from), r.end(), "Disable"), r.end()) << dump(p);

    std::map<std::string, double> got;
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/OXSTKL.DBF", dbf::Share::Shared));
    for (t.goTop(); !t.eof(); t.skip())
        got[t.getString("SORTNR", true) + " " + t.getString("MATERIAL", true) + " / " + t.getString("AUSF", true)] +=
            t.getNumber("MENGE");
    // The demo drawing's lights and boards, the cables of its lighting line
    // (their parts on the routes surface-mounted, 16.5 m, the parts off the
    // routes flush-mounted, 15.5 m, as the export measures them in the
    // drawing), the shaft's drawing transition, the sub-board's feed (1.5 m on
    // the route) and the feeder of UV-OG (0.5 m to the shaft and 3 m up its
    // riser, the ground floor's height, on the riser's surface-mounted tray).
    const std::map<std::string, double> want = {
        {"0001 00201010001 / ", 2},
        {"0001 00201010002 / ", 1},
        {"0001 00201010003 / ", 1},
        {"0001 00203010001 / ", 1},
        {"0001 00204010001 / ", 2},
        {"0002 NYM-J 3x1,5 / Aufputz", 16.5},
        {"0002 NYM-J 3x1,5 / Unterputz", 15.5},
        // The routes' vertical parts, 0 m and without a method of their own.
        {"0002 NYM-J 3x1,5 / ohne Verlegungsart", 0},
        // The power system's supply of the office lights counts as well.
        {"0002 NYM-J 3x2,5 / Aufputz", 19.5},
        {"0002 NYM-J 3x2,5 / Unterputz", 7.5},
        {"0002 NYM-J 3x2,5 / ohne Verlegungsart", 0},
        {"0002 NYY-J 5x10 / Aufputz", 5},
        {"0002 NYY-J 5x10 / ohne Verlegungsart", 0},
        {"0003 Kabelrinne 60x200 / ", 2.5},
    };
    EXPECT_EQ(got, want) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
