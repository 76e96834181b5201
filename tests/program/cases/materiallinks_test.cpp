// The laying-system links in the running program: the result manager's
// "Verlegesysteme  ..." builds the bill of materials of the demo drawing's
// raceway part and opens the link dialog on the base revision; its "OZ ..."
// reaches the position picker and OK writes the link table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include "platform/dbf/dbf.h"
#include "tests/program/demodrawing.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// A 3D raceway part, as its record text reads.
constexpr const char* kLinkRacewayPart = "0002|7A1\r\n0341|Kabelrinne 60x200\r\n0431|2.5\r\n";

std::string linkDrawing(Program& p) {
    objects::OXIOBJECT part;
    part.SETUPOBJECT(objects::OXI::KOBJECTTYPETR3D);
    part.READFROMOBJECTDATA(kLinkRacewayPart);
    return saveThroughCad(p, {part});
}

std::string shownIn(Program& p, const std::string& control) {
    std::string out;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == control) out += c.at(3) + "\n";
    return out;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(ProgramMaterialLinks, LayingSystemButtonOpensTheLinkDialog) {
    Program p("materiallinks", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) + "file " + demo +
                "/IN-0001.TDB\n"
                "dialog OXMDIALOG\n"
                "  press PBADD\n"
                "  press PBLINKVS\n"
                "  press PBCLOSE\n"
                "dialog OXMVSLINKDIALOG\n"
                "  show LVLINKS\n"
                "  press PBEDIT\n"
                "  press PBOZ\n"
                "  press PBOK\n"
                "dialog OXMVSLINKEDITDIALOG\n"
                "  escape\n"
                "dialog KXLVPICKDIALOG\n"
                "  show LVPOS\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_EQ(linkDrawing(p), "") << dump(p);
    stdfs::remove(demo + "/DEFAULT.OXM");
    const std::size_t from = p.cad().windowRecord().size();
    ASSERT_TRUE(p.service(785)) << dump(p);
    const auto shown = classes(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "OXMVSLINKDIALOG"), shown.end()) << dump(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "KXLVPICKDIALOG"), shown.end()) << dump(p);
    // The selected rows' quotient and quantity, left as they were.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "OXMVSLINKEDITDIALOG"), shown.end()) << dump(p);
    const auto& r = p.cad().windowRecord();
    EXPECT_EQ(std::find(r.begin() + static_cast<long>(from), r.end(), "Disable"), r.end()) << dump(p);
    // The raceway part's material in three empty rows.
    const std::string rows = shownIn(p, "LVLINKS");
    EXPECT_EQ(occurrences(rows, "Kabelrinne 60x200"), 3u) << dump(p);
    EXPECT_EQ(rows.find("Pos nicht gefunden"), std::string::npos) << dump(p);
    // The picker listed the base revision's positions.
    EXPECT_NE(shownIn(p, "LVPOS").find("Einbauleuchte LED 1x20W"), std::string::npos) << dump(p);
    // OK wrote the picked link into the widened table.
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/VSLINK.DBF", dbf::Share::Shared));
    EXPECT_EQ(t.field(1).length, 128);
    EXPECT_EQ(t.field(2).length, 80);
    std::vector<std::string> stored;
    for (t.goTop(); !t.eof(); t.skip())
        stored.push_back(t.getString("MDESCR", true) + "|" + t.getString("OZ", true) + "|" +
                         fmt::format("{:f}", t.getNumber("MFACT")).substr(0, 4));
    EXPECT_EQ(stored, (std::vector<std::string>{"Kabelrinne 60x200|01  0010|1.00"})) << dump(p);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
