// The group manager in the running program: on the editor's "Ändern" page
// "Grund/Wahl ..." opens it on the demo project's base revision; a new group
// 001.0 gets two positions through the real multi-position picker, OK writes
// them into the position table, and the manager opened again shows the group.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/dbf/dbf.h"
#include "tests/program/cases/customermenus.h"
#include "tests/program/harness.h"

namespace tamo::harness {
namespace {

// Returns the newest logged text of one control in one dialog: later matches overwrite earlier
// ones. A control that was not logged gives "", so a comparison with a non-empty text fails
// instead of passing unnoticed.
std::string lastShown(const Program& p, const std::string& dialog, const std::string& control) {
    std::string out;
    // The size test comes before the reads because c.at(3), the escaped text, throws on a shorter
    // record.
    for (const auto& c : p.shown("control"))
        if (c.size() > 3 && c.at(1) == dialog && c.at(2) == control) out = unescape(c.at(3));
    return out;
}

TEST(ProgramGroupManager, NewGroupTakesTwoPickedPositions) {
    Program p("groupmanager", "VELSK-ST");
    ASSERT_TRUE(p.laidOut()) << p.problem();
    const std::string demo = p.layout().projects() + "/Demo";
    const std::string editor =
        "dialog LVDIALOG\n"
        "  set TVTITEL \" 1  Beleuchtung\"\n"
        "  set LVPOS \"Notleuchte mit Piktogramm\"\n"
        "  press PBZZ\n"
        "  press PBEND\n";
    // Each "dialog" part belongs to the dialog class it names, so the parts need not stand in the
    // order the dialogs open. Within KXAVAGWDIALOG the order counts: PBADD is shown before PBNEW
    // to log its state while no group exists, and the lists are shown only after PBADD has brought
    // in the positions.
    p.setScript(std::string(kChooseDemo) + editor +
                "dialog KXAVAGWDIALOG\n"
                "  show PBADD\n"
                "  press PBNEW\n"
                "  press PBADD\n"
                "  show TVGROUPS\n"
                "  show LVPOS\n"
                "  show SLESUMME\n"
                "  press PBOK\n"
                "dialog KXAVAGWEDITDIALOG\n"
                "  show SLEZZ1\n"
                "  press PBOK\n"
                "dialog KXLVPICKMULTIDIALOG\n"
                "  set TVTITEL \" 1  Beleuchtung\"\n"
                "  set LVPOS \"Einbauleuchte LED 1x20W\"\n"
                "  press PBADD\n"
                "  set LVPOS \"Notleuchte mit Piktogramm\"\n"
                "  press PBADD\n"
                "  press PBOK\n");
    ASSERT_TRUE(p.start()) << p.problem();
    ASSERT_TRUE(p.chooseProject()) << dump(p);
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    // No group yet: "Hinzufügen ..." is off until "Neu ..." made one.
    const auto adds = p.shown("control");
    // Starts as false, so a missing PBADD record fails the case just as an enabled button does.
    bool addWasOff = false;
    for (const auto& c : adds)
        if (c.size() > 4 && c.at(1) == "KXAVAGWDIALOG" && c.at(2) == "PBADD") addWasOff = c.at(4) == "disabled";
    EXPECT_TRUE(addWasOff) << dump(p);
    EXPECT_EQ(lastShown(p, "KXAVAGWEDITDIALOG", "SLEZZ1"), "001") << dump(p);
    EXPECT_EQ(lastShown(p, "KXAVAGWDIALOG", "TVGROUPS"), "001.0") << dump(p);
    const std::string listed = lastShown(p, "KXAVAGWDIALOG", "LVPOS");
    EXPECT_NE(listed.find("Einbauleuchte LED 1x20W"), std::string::npos) << dump(p);
    EXPECT_NE(listed.find("Notleuchte mit Piktogramm"), std::string::npos) << dump(p);

    // Opened again on the same position: its group is selected with both positions.
    p.setScript(std::string(kChooseDemo) + editor +
                "dialog KXAVAGWDIALOG\n"
                "  show TVGROUPS\n"
                "  show LVPOS\n"
                "  press PBCANCEL\n");
    ASSERT_TRUE(menuCommand(p, "OXLVEVENT")) << dump(p);
    const std::string again = lastShown(p, "KXAVAGWDIALOG", "LVPOS");
    EXPECT_NE(again.find("Einbauleuchte LED 1x20W"), std::string::npos) << dump(p);
    EXPECT_NE(again.find("Notleuchte mit Piktogramm"), std::string::npos) << dump(p);
    EXPECT_EQ(lastShown(p, "KXAVAGWDIALOG", "TVGROUPS"), "001.0") << dump(p);
    EXPECT_TRUE(p.shown("fail").empty()) << dump(p);
    if (std::getenv("AVAGW_DUMP")) std::cerr << dump(p);
    p.keepPictures();
    // The program has to end before the table is read below, since the exclusive open would fail
    // while it still held the file.
    EXPECT_TRUE(p.end()) << p.problem() << dump(p);

    dbf::Table t;
    ASSERT_TRUE(t.open(demo + "/1__KXLVPOS.DBF", dbf::Share::Exclusive));
    int members = 0;
    // dBASE record numbers start at 1, so the loop includes lastRec(). Deleted records are passed
    // over and cannot count as members.
    for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
        if (!t.goTo(r) || t.deleted()) continue;
        const std::string text = t.getMemo("KURZTEXT");
        // rfind with position 0 is a prefix test: the memo may go on after the short text, but a
        // match further inside does not count.
        const bool picked = text.rfind("Einbauleuchte LED 1x20W", 0) == 0 ||
                            text.rfind("Notleuchte mit Piktogramm", 0) == 0;
        if (picked) {
            ++members;
            EXPECT_EQ(t.getString("ZZ", true), "001.0") << text;
            EXPECT_EQ(t.getString("POSART1", true), "G") << text;
        } else {
            // Positions that were not picked must carry no group number, which catches a write to
            // the wrong record.
            EXPECT_EQ(t.getString("ZZ", true), "") << text;
        }
    }
    // The count is needed because the checks in the loop would also pass if no record matched at
    // all.
    EXPECT_EQ(members, 2);
}

}  // namespace
}  // namespace tamo::harness
