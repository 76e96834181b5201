// The cable links in the running program: the result manager's "Kabel ..."
// builds the cable export of the demo cables and opens the link dialog on
// the base revision; its own "Kabel ..." reaches the position picker's entry
// and OK writes the widened link table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/cablecases.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// Two cables of line 0101 of the demo's cabling system in IN-0001.
void writeLinkCables(const std::string& project) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(project + "/CMDATA.DBF", dbf::Share::Exclusive));
        const std::vector<std::pair<std::string, std::string>> cables{{"NYM-J", "3x1,5"},
                                                                      {"NHXH-J FE180/E30", "5x2,5"}};
        int nr = 0;
        for (const auto& [art, dim] : cables) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("DWG", "IN-0001"));
            EXPECT_TRUE(t.putString("SYSNR", "010"));
            EXPECT_TRUE(t.putString("LINENR", "0101"));
            EXPECT_TRUE(t.putString("KNR", "00" + std::to_string(++nr)));
            EXPECT_TRUE(t.putString("KABEL_ART", art));
            EXPECT_TRUE(t.putString("KABEL_DIM", dim));
            EXPECT_TRUE(t.putNumber("ANZAHL", 1));
            EXPECT_TRUE(t.putNumber("MENGE", 4.5 * nr));
            ASSERT_TRUE(t.commit());
        }
    }
    for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"}) stdfs::remove(project + "/" + ix);
}

// A link table of the older width (12/12) with a link of NYM-J to the
// base revision's first position.
void writeOldLinkTable(const std::string& project) {
    dbf::Table t;
    ASSERT_TRUE(t.create(project + "/KABLINK.DBF", {{"KABEL_ART", 'C', 12, 0},
                                                    {"KABEL_DIM", 'C', 12, 0},
                                                    {"VA", 'C', 3, 0},
                                                    {"OZ1", 'C', 20, 0},
                                                    {"LB_UB1", 'C', 5, 0},
                                                    {"UPOS1", 'C', 3, 0},
                                                    {"OZ2", 'C', 20, 0},
                                                    {"LB_UB2", 'C', 5, 0},
                                                    {"UPOS2", 'C', 3, 0}}));
    ASSERT_TRUE(t.appendBlank());
    EXPECT_TRUE(t.putString("KABEL_ART", "NYM-J"));
    EXPECT_TRUE(t.putString("KABEL_DIM", "3x1,5"));
    EXPECT_TRUE(t.putString("OZ1", "01  0010 "));
    EXPECT_TRUE(t.putString("UPOS1", "000"));
    ASSERT_TRUE(t.commit());
}

bool cadDisabledSince(const Program& p, std::size_t from) {
    const auto& r = const_cast<Program&>(p).cad().windowRecord();
    return std::find(r.begin() + static_cast<long>(from), r.end(), "Disable") != r.end();
}

std::vector<std::string> exportTypes(const std::string& project) {
    std::vector<std::string> out;
    dbf::Table t;
    if (!t.open(project + "/CMEXPORT.DBF", dbf::Share::Shared)) return out;
    for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getString("KABEL_ART", true));
    return out;
}

TEST(ProgramCableLinks, ResultManagerButtonOpensTheLinkDialog) {
    Program p("cablelinks", "DE");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    p.allowWrittenBeforeStart("projects/Demo/KABLINK.DBF",
                              "the link table an older release wrote, of its narrower width");
    const std::string demo = p.layout().projects() + "/Demo";
    p.setScript(std::string(kChooseDemo) +
                "dialog OXMDIALOG\n"
                "  press PBLINKKABEL\n"
                "  press PBCLOSE\n"
                "dialog OXMKABLINKDIALOG\n"
                "  show LVLINKS\n"
                "  set LVLINKS NYM-J\n"
                "  press PBKABEL\n"
                "  press PBOK\n"
                "box 1\n");
    writeOldLinkTable(demo);
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    // The case's own cables, in place of the demo's: its boards go with their cables.
    ASSERT_EQ(cablecase::ccEnterCabling(p, {}), "") << dump(p);
    writeLinkCables(demo);
    const std::size_t from = p.cad().windowRecord().size();
    ASSERT_TRUE(p.service(785)) << dump(p);
    const auto shown = classes(p);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "OXMKABLINKDIALOG"), shown.end()) << dump(p);
    EXPECT_FALSE(cadDisabledSince(p, from)) << dump(p);
    // The export holds the case's cables, one connection row each, and the
    // demo's power circuit's two cables, a row for each run on a tray and
    // one for the rest (three and two).
    EXPECT_EQ(exportTypes(demo),
              (std::vector<std::string>{"NYM-J", "NHXH-J FE180/E30", "NYM-J", "NYM-J", "NYM-J", "NYM-J", "NYM-J"}))
        << dump(p);
    // The stored link shows the short text of the base revision's position:
    // the dialog opened on the base revision.
    bool listed = false, base = false;
    for (const auto& c : p.shown("control"))
        if (c.at(2) == "LVLINKS") {
            if (c.at(3).find("NHXH-J FE180/E30") != std::string::npos) listed = true;
            if (c.at(3).find("Einbauleuchte LED 1x20W") != std::string::npos) base = true;
        }
    EXPECT_TRUE(listed) << dump(p);
    EXPECT_TRUE(base) << dump(p);
    // The position picker itself was reached, no notice in its place.
    const auto after = classes(p);
    EXPECT_NE(std::find(after.begin(), after.end(), "KXLVPICKDIALOG"), after.end()) << dump(p);
    bool notice = false;
    for (const auto& b : p.shown("box"))
        for (const auto& f : b)
            if (f.find("noch nicht freigeschaltet") != std::string::npos) notice = true;
    EXPECT_FALSE(notice) << dump(p);
    // OK wrote the link table, as wide as the export's fields.
    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/KABLINK.DBF", dbf::Share::Shared));
    EXPECT_EQ(t.field(1).length, 50);
    EXPECT_EQ(t.field(2).length, 25);
    // The older table was widened with its row: the stored link is kept.
    bool kept = false;
    for (t.goTop(); !t.eof(); t.skip())
        if (t.getString("KABEL_ART", true) == "NYM-J" && t.getString("OZ1", true) == "01  0010") kept = true;
    EXPECT_TRUE(kept);
    p.keepPictures();
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

}  // namespace
}  // namespace tamo::harness
