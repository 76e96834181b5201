// The cable run list of the RUDURAZ edition: the field GROUPS of each cable
// row holds the groups that the line's shortcut names, one per line; the
// device list that follows it carries each device's product code in print form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/cases/runlistcases.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// The demo's board with one line whose shortcut names groups.
std::vector<cablecase::CcItem> rudurazRunListStructure(const std::string& shortcut) {
    return {{"01", "Zentrale 1"}, {"0101", "Linie 1", shortcut}};
}

// The run list's two symbols, the second with product data.
std::string rudurazRunListDrawing(Program& p) {
    objects::OXIOBJECT from, to;
    from.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    from.READFROMOBJECTDATA("0002|1A0\r\n0003|00201010001\r\n");
    to.SETUPOBJECT(objects::OXI::KOBJECTTYPESYM);
    to.READFROMOBJECTDATA("0002|1A1\r\n0003|00201010001\r\n0081|12345RW-4711_A\r\n");
    return saveThroughCad(p, {from, to});
}

TEST(ProgramRudurazRunList, GroupsOfTheLineAndProductCodesOfTheDevices) {
    Program p("ruduraz-runlist", "RUDURAZ");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string("dialog OXREPORTSDIALOG\n  press PBCANCEL\n") + kChooseDemo + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMKABZLDIALOG\n"
                "  press PBOK\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBKABZL\n"
                "  press PBGL\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(cablecase::ccEnterCabling(p, rudurazRunListStructure("1,3,5>7")), "") << dump(p);
    ASSERT_EQ(rudurazRunListDrawing(p), "") << dump(p);
    runListCable(demo);
    std::filesystem::remove(demo + "/DEFAULT.OXM");
    ASSERT_TRUE(p.service(785)) << dump(p);

    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/OXKL.DBF", dbf::Share::Shared)) << dump(p);
    std::vector<std::string> rows;
    for (t.goTop(); !t.eof(); t.skip()) rows.push_back(t.getString("LINENR", true) + "|" + t.getMemo("GROUPS"));
    EXPECT_EQ(rows, std::vector<std::string>{"Linie 1|1\r\n3\r\n5\r\n6\r\n7\r\n"}) << dump(p);
    // The device list: both ends of the cable, the second with its product code.
    dbf::Table gl;
    ASSERT_TRUE(gl.open(demo + "/GL.DBF", dbf::Share::Shared)) << dump(p);
    std::vector<std::string> devices;
    for (gl.goTop(); !gl.eof(); gl.skip()) devices.push_back(gl.getString("PCODE", true));
    std::sort(devices.begin(), devices.end());
    EXPECT_EQ(devices, (std::vector<std::string>{"", "RW-4711"})) << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
