// The revision list in the running program: the project-data command reads
// the demo's revisions through it to close the OZ mask over the base
// revision's positions, and the installation ships its revision groups.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dbf/dbf.h"
#include "tender/model/kxtables.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

namespace stdfs = std::filesystem;

// A field of the revision's record, blanks trimmed.
std::string revisionField(const std::string& table, int revision, const char* field) {
    dbf::Table t;
    if (!t.open(table)) return "<no table>";
    for (t.goTop(); !t.eof(); t.skip(1)) {
        if (static_cast<int>(t.getNumber("REVID")) != revision) continue;
        std::string v = t.getString(field);
        const auto b = v.find_first_not_of(' ');
        return b == std::string::npos ? std::string() : v.substr(b, v.find_last_not_of(' ') - b + 1);
    }
    return "<none>";
}

// The logged "show" lines of one control.
std::vector<std::vector<std::string>> shownControl(const Program& p, const std::string& name) {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : p.shown("control"))
        if (c.size() > 2 && c.at(2) == name) out.push_back(c);
    return out;
}

// The LV page over the demo's set mask: this edition's user opens it only
// when asked for an undefined mask, so the case takes the command.
TEST(ProgramRevisionList, ProjectDataCommandReadsTheDemoRevisionsThroughTheRevisionList) {
    Program p("revisionlist-mask");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string revs = demo + "/KXREVS.DBF";
    // The demo as shipped: its base revision 1 holds positions, and its
    // working hours and fitters are not set yet.
    {
        dbf::Table positions;
        ASSERT_TRUE(positions.open(demo + "/" + tender::KXDBNAME(1, "KXLVPOS.DBF")));
        ASSERT_GT(positions.lastRec(), 0u);
    }
    ASSERT_EQ(revisionField(revs, 1, "STDMT"), "");
    p.setScript(std::string(kChooseDemo) +
                "dialog KXSETDIALOG\n"
                "  show SLEOZMASKE\n"
                "  show PBOZMASKE\n"
                "  escape\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(p.cad().command("PROJEKTANGABENEVENT")) << dump(p);
    EXPECT_EQ(classes(p).back(), "KXSETDIALOG") << dump(p);
    for (const char* name : {"SLEOZMASKE", "PBOZMASKE"}) {
        const auto lines = shownControl(p, name);
        ASSERT_EQ(lines.size(), 1u) << name << dump(p);
        EXPECT_TRUE(lines[0].size() > 4 && lines[0].at(4) == "disabled") << name << dump(p);
    }
    // Only the program's revision list gives a loaded revision its default
    // working hours and fitters in the record.
    EXPECT_EQ(revisionField(revs, 1, "STDMT"), "8.00") << dump(p);
    EXPECT_EQ(revisionField(revs, 1, "MMT"), "5.00") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);
}

// The installation's profile folder holds one revision group per type.
TEST(ProgramRevisionList, DemoInstallationShipsTheRevisionGroups) {
    Program p("revisionlist-groups");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    dbf::Table t;
    ASSERT_TRUE(t.open(p.layout().data() + "/METADATA/KXMAN.DBF"));
    std::vector<int> types;
    std::vector<std::string> descriptions;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        types.push_back(static_cast<int>(t.getNumber("GTYPE")));
        descriptions.push_back(t.getString("DESCR", true));
        EXPECT_FALSE(t.getString("GTOKEN", true).empty());
    }
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(descriptions,
              (std::vector<std::string>{"Ausschreibung", "Aufmaß", "Rechnung", "Archiv", "Nachtrag", "Angebot"}));
}

}  // namespace
}  // namespace tamo::harness
