/*
 * Builds a small register of projects, buildings and areas in a temporary master folder and checks
 * how entries are added, sought, renamed, moved and deleted. Many tests start from the same six
 * entries, put in by the fixture, so the expected counts and path lists further down follow from
 * that one set. A change works on the entry the last seek stood on, which is why a seek comes
 * before nearly every change. The later tests turn to refusals: values or paths that do not fit,
 * locked entries and failing writes must answer false and leave the stored entries alone.
 */
#include "data/pv.h"

#include "data/tests/projects_testenv.h"
#include "testsupport/testsupport.h"

#include <QListWidget>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"

using namespace tamo;
using namespace tamo::data;
using namespace projects_test;

namespace {
// The six entries are chosen so that two projects share the number 4711 and one path, "4711
// Neubau", is the beginning of another, "4711 Neubau II". Tests on prefixes, deletion and renaming
// rely on both, and on the order of creation, since the entries get the record numbers 1 to 6.
class Register : public ProjectsEnv {
protected:
    const std::string base = "/srv/PROJEKTE/";
    // An ASSERT here leaves only this function, not the test that called it: a test whose fill
    // failed still runs on with fewer entries.
    void fill(PV& pv) {
        ASSERT_TRUE(pv.NEWPROJECT(1, base, "4711", "Neubau", "G1"));
        ASSERT_TRUE(pv.NEWPROJECT(2, base, "4711", "Neubau", "G1", "A", "Haus A"));
        ASSERT_TRUE(pv.NEWPROJECT(3, base, "4711", "Neubau", "G1", "A", "Haus A", "02", "Installation"));
        ASSERT_TRUE(pv.NEWPROJECT(1, base, "4711", "Neubau II", "G2"));
        ASSERT_TRUE(pv.NEWPROJECT(2, base, "4711", "Neubau II", "G2", "B", "Haus B"));
        ASSERT_TRUE(pv.NEWPROJECT(1, base, "4800", "Altbau", "G3"));
    }
    // Walks the whole table in the order of index 1, which sorts by path. Afterwards the register
    // stands at the end of the table and index 1 stays active, so a test that needs a current
    // entry has to seek again.
    std::vector<std::string> paths(PV& pv) {
        std::vector<std::string> out;
        auto* db = pv.ODB();
        db->setOrder(1);
        for (db->goTop(); !db->eof(); db->skip(1)) out.push_back(pv.CPATH());
        return out;
    }
};
}  // namespace

TEST_F(Register, FirstStartCreatesTableAndIndexes) {
    PV pv;
    ASSERT_EQ(pv._XSIRC, 0);
    // Both index files must exist beside the table right after construction, before any entry has
    // been added.
    for (const char* f : {"PV.DBF", "PV1.NTX", "PV2.NTX"}) EXPECT_TRUE(stdfs::exists(master / f)) << f;
    dbf::Table t;
    ASSERT_TRUE(t.open((master / "PV.DBF").string()));
    EXPECT_EQ(t.fieldCount(), 11);
    // Fields are numbered from 1: PPATH is the second and the date field is the eleventh and last.
    EXPECT_EQ(t.field(2).name, "PPATH");
    EXPECT_EQ(t.field(11).type, 'D');
    // The code page decides which characters a path or description may hold; the refusals of
    // "Łódź" below depend on it.
    EXPECT_EQ(t.codePage(), cp::CodePage::CP850);
}

TEST_F(Register, LevelThreePathAndSeeks) {
    PV pv;
    fill(pv);
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/A Haus A/02 Installation"));
    EXPECT_EQ(pv.ILEVEL(), 3);
    EXPECT_EQ(pv.CDIR(), "02 Installation");
    EXPECT_EQ(pv.CGEBDESCR(), "Haus A");
    // Backslashes in the sought path are taken as slashes, so the Windows spelling finds the same
    // entry.
    EXPECT_TRUE(pv.SEEKPATH("\\srv\\PROJEKTE\\4711 Neubau"));
    // A path must match whole: neither a trailing slash nor a mere beginning such as "4711 Neu"
    // finds anything.
    EXPECT_FALSE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/"));
    EXPECT_FALSE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neu"));
    // Numbers, unlike paths, are found by their beginning: "48" finds 4800.
    EXPECT_TRUE(pv.SEEKPNR("48"));
    EXPECT_EQ(pv.CPNR(), "4800");
    EXPECT_FALSE(pv.SEEKPNR("99"));
    // The flag belongs to the seek just before it: after one without a hit no entry's data counts
    // as valid.
    EXPECT_FALSE(pv._XLDATAVALID);
}

// A renaming rewrites entries in place. The record numbers noted here show that: the building must
// later be found under its new path in the same record, and the project's own entry must still be
// the current one after each change.
TEST_F(Register, RenamingTheProjectRenamesEveryPathBelow) {
    PV pv;
    fill(pv);
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/A Haus A"));
    const std::uint32_t standing = pv.ODB()->recNo();
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau"));
    const std::uint32_t project = pv.ODB()->recNo();
    // Same number and description, new group: only the group changes.
    EXPECT_TRUE(pv.CHANGEPROJECT(base, "4711", "Neubau", "NEU"));
    EXPECT_EQ(pv.ODB()->recNo(), project);
    // The area entry was never selected for the change, yet it must carry the new group: entries
    // below the project are updated with it.
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/A Haus A/02 Installation"));
    EXPECT_EQ(pv.CGROUP(), "NEU");
    // The check on the area moved the register away, so the project has to be made current again
    // before its number is changed.
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau"));
    EXPECT_TRUE(pv.CHANGEPROJECT(base, "4712", "Neubau", "NEU"));
    EXPECT_EQ(pv.ODB()->recNo(), project);
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4712 Neubau/A Haus A/02 Installation"));
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4712 Neubau/A Haus A"));
    EXPECT_EQ(pv.ODB()->recNo(), standing);
    EXPECT_FALSE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau"));
    // The project with the same number but another description ("4711
    // Neubau II") is another project only by its path: the number decides.
    EXPECT_EQ(paths(pv), (std::vector<std::string>{"/srv/PROJEKTE/4712 Neubau", "/srv/PROJEKTE/4712 Neubau",
                                                   "/srv/PROJEKTE/4712 Neubau/A Haus A",
                                                   "/srv/PROJEKTE/4712 Neubau/A Haus A/02 Installation",
                                                   "/srv/PROJEKTE/4712 Neubau/B Haus B", "/srv/PROJEKTE/4800 Altbau"}));
}

// The lock is placed on the first entry of the project and held by a child process, so the
// deletion meets it as it would meet another workstation's lock.
TEST_F(Register, AnEntryHeldElsewhereEndsTheDeletionWithFalse) {
    PV pv;
    fill(pv);
    const std::string table = pv.ODB()->path();
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau"));
    const std::uint32_t first = pv.ODB()->recNo();
    dbf::Table held;  // locked only in the child
    testsupport::HoldingChild holder(
        [&] { return (held.open(table, dbf::Share::Shared) && held.goTo(first) && held.rlock()) ? 'L' : 'x'; });
    // 'L' means that opening, positioning and locking all worked in the child; with any other
    // answer the deletion would not run into a lock and the test would prove nothing.
    ASSERT_EQ(holder.answer(), 'L');
    EXPECT_FALSE(pv.DELETEPROJECT("/srv/PROJEKTE/4711 Neubau"));
    // Nothing of the project went: its first entry stopped the deletion.
    EXPECT_EQ(paths(pv).size(), 6u);
    // With the lock gone the same call succeeds and removes three entries, the project, its
    // building and its area: 6 - 3 = 3 remain.
    holder.release();
    EXPECT_TRUE(pv.DELETEPROJECT("/srv/PROJEKTE/4711 Neubau"));
    EXPECT_EQ(paths(pv).size(), 3u);
}

// The deletion must stop at folder boundaries. A plain comparison of beginnings would also take
// "4711 Neubau II" and its building along.
TEST_F(Register, DeletingAProjectLeavesTheSiblingWithTheSameBeginning) {
    PV pv;
    fill(pv);
    // A path without an entry answers false and removes nothing, as the full list of the sibling
    // and 4800 afterwards shows.
    EXPECT_FALSE(pv.DELETEPROJECT("/srv/PROJEKTE/4799 Fehlt"));
    EXPECT_TRUE(pv.DELETEPROJECT("/srv/PROJEKTE/4711 Neubau"));
    EXPECT_EQ(paths(pv),
              (std::vector<std::string>{"/srv/PROJEKTE/4711 Neubau II", "/srv/PROJEKTE/4711 Neubau II/B Haus B",
                                        "/srv/PROJEKTE/4800 Altbau"}));
}

TEST_F(Register, BuildingAreaAndRootChanges) {
    PV pv;
    fill(pv);
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/A Haus A"));
    // The building is current here, and its area has to follow it into the new folder name.
    EXPECT_TRUE(pv.CHANGEGEB(base, "C", "Haus C"));
    // This seek is also the selection for the next step: the area it finds is the entry that
    // CHANGEBER renames.
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/C Haus C/02 Installation"));
    EXPECT_TRUE(pv.CHANGEBER(base, "03", "Montage"));
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/C Haus C/03 Montage"));
    {
        // The changed entry is free again for another workstation.
        const std::string table = pv.ODB()->path();
        const std::uint32_t rec = pv.ODB()->recNo();
        dbf::Table other;
        testsupport::HoldingChild station(
            [&] { return (other.open(table, dbf::Share::Shared) && other.goTo(rec) && other.rlock()) ? 'L' : 'x'; });
        // The child could take the lock only if the change released its own one. The block ends
        // the child before the root is changed, because that step has to write this entry too.
        EXPECT_EQ(station.answer(), 'L');
    }
    // The new root applies to the whole register, whichever entry is current: a project that was
    // not selected, 4800, moves as well.
    EXPECT_TRUE(pv.CHANGEROOT("/data/P/"));
    EXPECT_TRUE(pv.SEEKPATH("/data/P/4711 Neubau/C Haus C/03 Montage"));
    EXPECT_TRUE(pv.SEEKPATH("/data/P/4800 Altbau"));
}

TEST_F(Register, OtherLevelsKeepTheirPath) {
    PV pv;
    // Level 7 is neither project, building nor area. The entry is still made, but its path stays
    // empty.
    ASSERT_TRUE(pv.NEWPROJECT(7, base, "1", "X", ""));
    EXPECT_EQ(pv.CPATH(), "");
    EXPECT_EQ(PV::NORMPATH("a\\b/c"), "a/b/c");
}

// The block closes the first register before an index file is removed. The second one must find
// 4800 by number although PV2.NTX was gone, and the six records show that the table was not
// created anew.
TEST_F(Register, ExistingTableIsOpenedUnchanged) {
    {
        PV pv;
        fill(pv);
    }
    stdfs::remove(master / "PV2.NTX");
    PV again;
    ASSERT_EQ(again._XSIRC, 0);
    EXPECT_TRUE(again.SEEKPNR("4800"));
    EXPECT_EQ(again.ODB()->lastRec(), 6u);
}

TEST_F(Register, RelinkMovesTheEntryAndEverythingBelowButNotTheSibling) {
    PV pv;
    fill(pv);
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4800 Altbau"));
    const std::uint32_t standing = pv.ODB()->recNo();
    // The source is named by its path, so the current entry plays no part: the register stands on
    // 4800 before and after. The target is given with backslashes and must be stored with slashes,
    // as the seeks below expect.
    EXPECT_TRUE(pv.CHANGEPATH("/srv/PROJEKTE/4711 Neubau", "\\data\\ALT\\4711 Neubau"));
    EXPECT_EQ(pv.ODB()->recNo(), standing);
    EXPECT_TRUE(pv.SEEKPATH("/data/ALT/4711 Neubau"));
    // Only the path changes; the level and the descriptions stay with the entry.
    EXPECT_EQ(pv.ILEVEL(), 1);
    EXPECT_TRUE(pv.SEEKPATH("/data/ALT/4711 Neubau/A Haus A/02 Installation"));
    EXPECT_EQ(pv.CBERDESCR(), "Installation");
    EXPECT_FALSE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau"));
    // "4711 Neubau II" only begins like the re-linked project.
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau II/B Haus B"));
}

TEST_F(Register, RelinkRefusesAnUnknownPathAndAPathTooLongForTheField) {
    PV pv;
    fill(pv);
    EXPECT_FALSE(pv.CHANGEPATH("/srv/PROJEKTE/4799 Fehlt", "/data/4799 Fehlt"));
    // The building's path fits only without the area below it: nothing moves.
    const std::string longRoot = "/" + std::string(245, 'x');
    // The new building path has 246 characters and would fit into a field of 255, but "/02
    // Installation" adds 16 for the area, which makes 262. The length of the entries below must
    // therefore be checked before the first one is written.
    EXPECT_FALSE(pv.CHANGEPATH("/srv/PROJEKTE/4711 Neubau/A Haus A", longRoot));
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/A Haus A"));
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/A Haus A/02 Installation"));
    // With 201 characters for the building the area comes to 217, and the same move goes through.
    EXPECT_TRUE(pv.CHANGEPATH("/srv/PROJEKTE/4711 Neubau/A Haus A", "/" + std::string(200, 'x')));
    EXPECT_TRUE(pv.SEEKPATH("/" + std::string(200, 'x') + "/02 Installation"));
}

// Number and description are joined by a blank only if there is a description. Otherwise the
// folder would be called "4711 " with a blank at its end, and a seek for "4711" would miss it.
TEST_F(Register, BlankDescriptionsLeaveNoBlankInThePath) {
    PV pv;
    ASSERT_TRUE(pv.NEWPROJECT(2, base, "4711", "", "G", "001", "Halle"));
    ASSERT_TRUE(pv.NEWPROJECT(3, base, "4711", "", "G", "001", "Halle", "07", ""));
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711/001 Halle"));
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711/001 Halle/07"));
    EXPECT_EQ(pv.CDIR(), "07");
    EXPECT_EQ(PV::FOLDERNAME("4711", "Neubau"), "4711 Neubau");
}

// The register's table is cp850: "Köln" is kept as it is, "Łódź" cannot be.
TEST_F(Register, APathTheRegisterCannotKeepIsRefusedWithItsReason) {
    PV pv;
    fill(pv);
    const std::uint32_t entries = pv.ODB()->lastRec();
    EXPECT_FALSE(pv.NEWPROJECT(1, "/home/Łódź/", "5000", "Rathaus", "G4"));
    // The cause and the full path, folder name included, are kept in the register after the
    // refusal, so that a message can name them later.
    EXPECT_EQ(pv._XPATHREFUSED, dbf::Cause::NotInCodePage);
    EXPECT_EQ(pv._XCREFUSEDPATH, "/home/Łódź/5000 Rathaus");
    EXPECT_EQ(pv.ODB()->lastRec(), entries);
    // Cleared by hand, so that the next check sees the cause of the next refusal and not a
    // leftover.
    pv._XPATHREFUSED = dbf::Cause::None;
    // 252 characters of root and 12 for "5000 Rathaus" make 264, too long for the path field
    // although each character could be stored.
    EXPECT_FALSE(pv.NEWPROJECT(1, "/" + std::string(250, 'x') + "/", "5000", "Rathaus", "G4"));
    EXPECT_EQ(pv._XPATHREFUSED, dbf::Cause::TooLong);
    EXPECT_EQ(pv.ODB()->lastRec(), entries);
    ASSERT_TRUE(pv.NEWPROJECT(1, "/home/Köln/", "5000", "Rathaus", "G4"));
    EXPECT_TRUE(pv.SEEKPATH("/home/Köln/5000 Rathaus"));
    // A description is part of its folder's name: one the register cannot
    // keep makes no entry, never one with "?" in its place.
    const std::uint32_t kept = pv.ODB()->lastRec();
    pv._XPATHREFUSED = dbf::Cause::None;
    EXPECT_FALSE(pv.NEWPROJECT(1, "/home/Köln/", "5001", "Łódź", "G4"));
    EXPECT_EQ(pv._XPATHREFUSED, dbf::Cause::NotInCodePage);
    // The same refusal on the lower levels: here the building's description is at fault, in the
    // next call the area's, while the names above it could be stored.
    EXPECT_FALSE(pv.NEWPROJECT(2, "/home/Köln/", "5000", "Rathaus", "G4", "B", "Łódź"));
    EXPECT_FALSE(pv.NEWPROJECT(3, "/home/Köln/", "5000", "Rathaus", "G4", "B", "Bau", "01", "Łódź"));
    EXPECT_EQ(pv.ODB()->lastRec(), kept);
    EXPECT_FALSE(pv.SEEKPNR("5001"));

    // Re-linking and a change of name leave every entry as it was.
    pv._XPATHREFUSED = dbf::Cause::None;
    EXPECT_FALSE(pv.CHANGEPATH("/srv/PROJEKTE/4711 Neubau", "/home/Łódź/4711 Neubau"));
    EXPECT_EQ(pv._XPATHREFUSED, dbf::Cause::NotInCodePage);
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/A Haus A/02 Installation"));
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4800 Altbau"));
    // The seek before put the register on 4800, so this is the entry the change would touch.
    // Description and path are both read back, as a half-done change could alter just one of them.
    EXPECT_FALSE(pv.CHANGEPROJECT(base, "4800", "Łódź", "G3"));
    ASSERT_TRUE(pv.SEEKPNR("4800"));
    EXPECT_EQ(pv.CPDESCR(), "Altbau");
    EXPECT_EQ(pv.CPATH(), "/srv/PROJEKTE/4800 Altbau");
    // The same path is sought before and after the refused change: before to select the area,
    // after to show that it is still found under its old name.
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/A Haus A/02 Installation"));
    EXPECT_FALSE(pv.CHANGEBER(base, "04", "Łódź"));
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau/A Haus A/02 Installation"));
    EXPECT_EQ(pv.CBERDESCR(), "Installation");
    EXPECT_FALSE(pv.CHANGEROOT("/home/Łódź/"));
    EXPECT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4800 Altbau"));
}

// Each text the entry keeps, at its field's width, one below and one above:
// above the width nothing is stored and the call answers false.
TEST_F(Register, AValueLongerThanItsFieldIsRefusedAndNothingStored) {
    struct Case {
        int field;  // 0 number, 1 description, 2 group, 3..6 building, its description, area, its description
        std::size_t width;
    };
    const Case cases[] = {{0, 30}, {1, 50}, {2, 30}, {3, 30}, {4, 50}, {5, 30}, {6, 50}};
    PV pv;
    int n = 0;
    for (const Case& c : cases) {
        // One below, exactly at and one above the width. The path itself stays far below 255
        // characters in each case, so only the field under test can cause a refusal.
        for (const std::size_t len : {c.width - 1, c.width, c.width + 1}) {
            SCOPED_TRACE("field " + std::to_string(c.field) + ", " + std::to_string(len) + " characters");
            // The running number gives each round a project number of its own, so the seek cannot
            // hit an entry from an earlier round.
            std::string v[7] = {"N" + std::to_string(n++), "Bau", "G", "A", "Haus", "01", "Install"};
            // Pads on the left up to the wanted length: "N0" at 29 characters becomes 27 times "x"
            // and "N0". The distinguishing end is kept, so a value cut off at the field's width
            // would not compare equal.
            v[c.field] = std::string(len - v[c.field].size(), 'x') + v[c.field];
            const std::uint32_t before = pv.ODB()->lastRec();
            const bool ok = pv.NEWPROJECT(3, base, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
            if (len > c.width) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(pv.ODB()->lastRec(), before);
                EXPECT_FALSE(pv.SEEKPNR(v[0]));
                continue;
            }
            ASSERT_TRUE(ok);
            ASSERT_TRUE(pv.SEEKPNR(v[0]));
            EXPECT_EQ(pv.CPNR(), v[0]);
            EXPECT_EQ(pv.CPDESCR(), v[1]);
            EXPECT_EQ(pv.CGROUP(), v[2]);
            EXPECT_EQ(pv.CGEB(), v[3]);
            EXPECT_EQ(pv.CGEBDESCR(), v[4]);
            EXPECT_EQ(pv.CBER(), v[5]);
            EXPECT_EQ(pv.CBERDESCR(), v[6]);
        }
    }
}

// A level its field cannot hold is refused, whatever the other fields.
TEST_F(Register, ALevelTooWideForItsFieldIsRefused) {
    PV pv;
    const std::uint32_t before = pv.ODB()->lastRec();
    // Level 7 is accepted elsewhere although it has no path; 100 is refused because it needs three
    // digits.
    EXPECT_FALSE(pv.NEWPROJECT(100, base, "4711", "Neubau", "G1", "A", "Haus A"));
    EXPECT_EQ(pv.ODB()->lastRec(), before);
    EXPECT_FALSE(pv.SEEKPNR("4711"));
}

// Each write of a new entry failing in turn (a full disk, a failing
// device): the call answers false, never a success without the entry.
TEST_F(Register, ANewEntryThatCannotBeWrittenAnswersFalse) {
    long failed = 0;
    for (const int error : {ENOSPC, EIO})
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::to_string(error) + " at call " + std::to_string(n));
            PV pv;
            ASSERT_EQ(pv._XSIRC, 0);
            // Armed only after the register is open, so the calls counted are those of the new
            // entry and not those of the opening.
            fs::failCalls(error, n, 1);
            const bool made = pv.NEWPROJECT(1, base, "4711", "Neubau", "G1");
            const long injected = fs::faultsInjected();
            fs::clearFault();
            // No fault injected means that n is beyond the last call of the operation: this round
            // must succeed, and it ends the loop.
            if (injected == 0) {
                EXPECT_TRUE(made);
                break;
            }
            EXPECT_FALSE(made);
            ++failed;
        }
    // Guards the test itself: if the fault never reached a write, the first round would end each
    // loop and nothing would have been tested.
    EXPECT_GT(failed, 2);
}

// A register from elsewhere whose group field takes no text: the entry
// cannot be written whole, and the call says so.
TEST_F(Register, AFieldThatTakesNoTextAnswersFalse) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.create((master / "PV.DBF").string(),
                             {{"PLEVEL", 'N', 2, 0},
                              {"PPATH", 'C', 255, 0},
                              {"PNR", 'C', 30, 0},
                              {"PDESCR", 'C', 50, 0},
                              {"PGROUP", 'D', 8, 0},
                              {"GEB", 'C', 30, 0},
                              {"GEBDESCR", 'C', 50, 0},
                              {"BER", 'C', 30, 0},
                              {"BERDESCR", 'C', 50, 0}},
                             dbf::Share::Exclusive, cp::CodePage::CP850));
    }
    PV pv;
    ASSERT_EQ(pv._XSIRC, 0);
    EXPECT_FALSE(pv.NEWPROJECT(2, base, "4711", "Neubau", "G1", "A", "Haus A"));
}

// Listing the paths leaves the register where it stood, in path order: the
// entry after the current one is still the next path.
TEST_F(Register, ListingThePathsKeepsTheEntryAndItsOrder) {
    PV pv;
    fill(pv);
    ASSERT_TRUE(pv.SEEKPATH("/srv/PROJEKTE/4711 Neubau"));
    tamo::gui::ControlResource res;
    res.kind = tamo::gui::Kind::ListBox;
    QListWidget w;
    tamo::gui::ListBox box(nullptr, res, &w);
    pv.PATHS2LB(box);
    ASSERT_EQ(box.itemCount(), 6);
    EXPECT_EQ(box.itemText(1), "/srv/PROJEKTE/4711 Neubau");  // in the order they were made
    EXPECT_EQ(box.itemText(4), "/srv/PROJEKTE/4711 Neubau II");
    EXPECT_EQ(pv.CPATH(), "/srv/PROJEKTE/4711 Neubau");
    // In path order "4711 Neubau II" follows directly, because a blank sorts before a slash. In
    // record order "4711 Neubau/A Haus A" would come next, so this step shows which order is
    // active.
    ASSERT_TRUE(pv.ODB()->skip(1));
    EXPECT_EQ(pv.CPATH(), "/srv/PROJEKTE/4711 Neubau II");
}

// The box after a failed write of the register names the path it refused and
// why, once; any other failure names what was not saved.
TEST_F(Register, TheNotSavedBoxNamesARefusedPathOnce) {
    PV pv;
    fill(pv);
    EXPECT_FALSE(pv.NEWPROJECT(1, "/home/Łódź/", "5000", "Rathaus", "G4"));
    ASSERT_EQ(pv._XPATHREFUSED, dbf::Cause::NotInCodePage);
    struct Case {
        const char* name;
        PV* pv;
        std::string starts;
    };
    // The order of the cases matters: the first box uses up the kept reason, and the second, on
    // the same register, must then fall back to the general text. Without a register there is no
    // reason to look up.
    const Case cases[] = {
        {"a refused path", &pv, "Der Pfad kann nicht gespeichert werden:"},
        {"the same register again", &pv, "Die Daten konnten nicht gespeichert werden:"},
        {"no register", nullptr, "Die Daten konnten nicht gespeichert werden:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::gui::test::queueAnswer(tamo::gui::IDOK);
        // The answer is false each time, whichever text is shown.
        EXPECT_FALSE(PVNOTSAVED(0, c.pv, "PV.DBF"));
        ASSERT_EQ(tamo::gui::test::shownBoxes().size(), 1u);
        const std::string& text = tamo::gui::test::shownBoxes()[0].text;
        EXPECT_EQ(text.rfind(c.starts, 0), 0u) << text;
        // Derived from the expected beginning: a box names either the refused path or the table,
        // never both.
        const bool path = c.starts.rfind("Der Pfad", 0) == 0;
        EXPECT_EQ(text.find("/home/Łódź/5000 Rathaus") != std::string::npos, path) << text;
        EXPECT_EQ(text.find("PV.DBF") != std::string::npos, !path) << text;
    }
    EXPECT_EQ(pv._XPATHREFUSED, dbf::Cause::None);
}
