// The drawing-list engine on a small project: numbering, saving, searching,
// the group notices and repair, and copying a drawing's files.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "app/values/cpmap.h"
#include "common/strings.h"
#include "drawings/tests/dwg_fixture.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "testsupport/forklimit.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::drawings;
using dwg_test::DwgTest;
using dwg_test::Row;
namespace sfs = std::filesystem;

namespace {

// Run by the numbering test in a process of its own: appends 100 drawings
// to the list of the project the environment names.
TEST(DrawingNumberHelper, AppendHundred) {
    // An ordinary run of the whole test program has no such variable and skips here; the numbering
    // test sets it in its children before they exec.
    const char* project = std::getenv("TAMO_DWG_APPEND_PROJECT");
    if (!project) GTEST_SKIP() << "helper of NumbersStayUniqueAcrossProcesses";
    app::setCurrentProjectDirectory(project);
    // There is no fixture behind this test, so the project directory and the handling of deleted
    // records are set by hand before the engine opens its table.
    dbf::setDeletedHidden(true);
    DWGMAN man(nullptr, true, true);
    ASSERT_EQ(man._XSIRC, 0);
    // Both helpers start appending at the same moment.
    std::ofstream(std::string(project) + "/ready." + std::to_string(::getpid())) << "";
    while (!fs::fileExists(std::string(project) + "/go")) ::usleep(1000);
    // A failed append ends the loop and gives this process a non-zero exit code, which is how the
    // waiting parent learns of it.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(man.APPENDDWG("IN", "01")) << i;
}

// Numbers are counted per type and not per group: IN in group 05 continues after the ungrouped
// IN-0001, while SO starts at 1 on its own.
TEST_F(DwgTest, EmptyListNumbersFromOne) {
    // With no arguments the drawing gets type IN and a blank group, and its physical name reads
    // the same as its logical name.
    auto d = man().APPENDDWG();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->_XCLOGICALNAME, "IN-0001");
    EXPECT_EQ(d->_XCPHYSICALNAME, "IN-0001");
    EXPECT_EQ(common::trimSpaces(d->_XCOZ), "");
    // Asking for the next number does not reserve it: the append right below still receives 1.
    EXPECT_EQ(man().GETNEXTDWGNO("SO"), 1);
    EXPECT_EQ(man().APPENDDWG("SO", "03", 2, 5)->_XCLOGICALNAME, "SO-0001");
    EXPECT_EQ(man().APPENDDWG("IN", "05")->_XCLOGICALNAME, "IN-0002");  // across groups
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@", "SO-0001@03", "IN-0002@05"}));
}

// 9999 is the highest number a type can hold. GETNEXTDWGNO then answers -1 and APPENDDWG a null
// pointer with the reason in _XCERRMSG, while another type still goes on from its own highest
// number, here 4 to 5.
TEST_F(DwgTest, NumberingStopsAtTheLimitPerType) {
    addRows({{"IN", 9999, "01"}, {"SO", 4, "03"}});
    EXPECT_EQ(man().GETNEXTDWGNO("IN"), -1);
    EXPECT_FALSE(man().APPENDDWG("IN", "01"));
    EXPECT_EQ(man()._XCERRMSG, "Maximale Anzahl Zeichungen pro Gruppe überschritten");
    auto so = man().APPENDDWG("SO", "03");
    ASSERT_TRUE(so);
    EXPECT_EQ(so->_XCLOGICALNAME, "SO-0005");
    // The refused append must leave no half-made record behind: two rows from the setup plus
    // SO-0005.
    EXPECT_EQ(rows().size(), 3u);
}

// The next number is the highest remaining one plus one, so gaps below it are not filled. With 1
// and 3 left the answer is 4; once 3 is gone too, only 1 is left and the answer is 2.
TEST_F(DwgTest, DeletedNumbersComeBackOnlyAtTheTop) {
    addRows({{"IN", 1, "01"}, {"IN", 2, "01"}, {"IN", 3, "01"}});
    man().DELETEDWG(*man().SEEKDWGLOGICAL("IN-0002"));
    EXPECT_EQ(man().GETNEXTDWGNO("IN"), 4);
    // The lookup ignores case and trailing blanks, so this spelling still finds IN-0003.
    man().DELETEDWG(*man().SEEKDWGLOGICAL("in-0003 "));
    EXPECT_EQ(man().GETNEXTDWGNO("IN"), 2);
}

// Two processes append 100 drawings each to one project at the same time. If reading the highest
// number and writing the new record were not one step towards the other process, both could take
// the same number.
TEST_F(DwgTest, NumbersStayUniqueAcrossProcesses) {
    { DWGMAN open(&tree()); }  // builds the index once
    std::vector<pid_t> children;
    for (int i = 0; i < 2; ++i) {
        const pid_t pid = tamo::testsupport::forkWithTimeLimit();
        ASSERT_GE(pid, 0);
        // The child replaces itself with this same program, filtered down to the helper test. Code
        // after execl runs only if that failed, and _exit then leaves without running the rest of
        // the parent's tests a second time.
        if (pid == 0) {
            ::setenv("TAMO_DWG_APPEND_PROJECT", proj().c_str(), 1);
            ::execl("/proc/self/exe", "test_drawings", "--gtest_filter=DrawingNumberHelper.AppendHundred",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        children.push_back(pid);
    }
    // exec keeps the process id, so each child's ready file can be found under the pid that fork
    // returned. The go file is written only after both have reported, otherwise the first could be
    // finished before the second has started.
    for (pid_t pid : children)
        while (!fs::fileExists(proj() + "/ready." + std::to_string(pid))) ::usleep(1000);
    std::ofstream(dir_ / "proj/go") << "";
    for (pid_t pid : children) {
        // A failed assertion in the helper shows as a non-zero exit code and a killed child as not
        // exited; both fail the check.
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // All rows carry the same type and group, so distinct strings mean distinct numbers. 200
    // different ones with 201 as the next also means that 1 to 200 were used without a gap.
    const auto all = rows();
    EXPECT_EQ(all.size(), 200u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 200u);
    EXPECT_EQ(man().GETNEXTDWGNO("IN"), 201);
}

// The second argument of SAVEDWG asks for a new record. Its number is checked at that moment,
// since the caller may have filled it in by hand or fetched it some time ago.
TEST_F(DwgTest, SavingANewRecordRechecksItsNumber) {
    addRows({{"IN", 1, "01"}});
    OXDWG copy;
    copy._XCID = "IN";
    copy._XINR = 1;
    copy._XCPHYSICALNAME = "Kopie";
    copy._XCOZ = "01";
    // IN with number 1 is taken, so nothing is written and the message names the drawing in the
    // way. With the next free number, 2, the same object is accepted.
    EXPECT_FALSE(man().SAVEDWG(copy, true));
    EXPECT_NE(man()._XCERRMSG.find("IN-0001"), std::string::npos);
    copy._XINR = man().GETNEXTDWGNO("IN");
    EXPECT_TRUE(man().SAVEDWG(copy, true));
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@01", "IN-0002@01"}));
    // A type change onto a taken number is refused as well.
    auto first = man().SEEKDWGLOGICAL("IN-0001");
    // This record is saved in place, but IN-0002 belongs to the copy stored above, so the check
    // has to compare against the other records here too.
    first->_XINR = 2;
    EXPECT_FALSE(man().SAVEDWG(*first));
}

// A value longer than its table field makes the whole save fail, because a shortened group or
// number would silently point to something else. The message names the field, and APPENDDWG
// applies the same check before adding a row.
TEST_F(DwgTest, TooLongValuesAreRefusedNotCut) {
    auto d = man().APPENDDWG("IN", "01");
    d->_XCOZ = std::string(21, '1');
    EXPECT_FALSE(man().SAVEDWG(*d));
    // The group is made valid again so that the over-long ZVNRI is the one remaining reason for
    // the refusal.
    d->_XCOZ = "01";
    d->_XCZVNRI = std::string(31, 'N');
    EXPECT_FALSE(man().SAVEDWG(*d));
    EXPECT_NE(man()._XCERRMSG.find("ZVNRI"), std::string::npos);
    EXPECT_FALSE(man().APPENDDWG("IN", std::string(21, '2')));
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@01"}));
}

// --- saving -----------------------------------------------------------------------------

OXDWGINDEXPTR index(const std::string& ix, const Date& by, const std::string& note, bool current = false) {
    // The fields get different values, and the check date lies one day after the first date, so
    // that two fields swapped in the memo would show up in the comparison.
    auto e = std::make_shared<OXDWGINDEX>();
    e->_XCINDEX = ix;
    e->_XCSTATUS = "F";
    e->_XCBY = "mk";
    e->_XDBYDATE = by;
    e->_XCCHK = "ab";
    e->_XDCHKDATE = by + 1;
    e->_XCNOTE = note;
    e->_XCLINK = "/p/" + ix + ".DWG";
    e->_XCDRAWNBY = "zz";
    e->_XDDRAWNDATE = Date();
    e->_XLCURRENT = current;
    return e;
}

OXDWGINOUTPTR inout(const std::string& ix, bool out, const std::string& who) {
    auto e = std::make_shared<OXDWGINOUT>();
    e->_XCINDEX = ix;
    e->_XCSTATUS = "S";
    e->_XCBY = "by";
    e->_XDBYDATE = Date::fromYmd(2024, 5, 6);
    e->_XLOUT = out;
    // The umlauts must survive the way into the table and back unchanged; the round trip compares
    // this note exactly.
    e->_XCNOTE = "Notiz ÄÖÜ";
    e->_XCWHO = who;
    e->_XCLINK = "";
    return e;
}

// Every case is saved over the same record, IN-0001, so besides being read back, a history must
// also fully replace the one before it, for example two entries followed by one.
TEST_F(DwgTest, SaveAndReadBackRoundTrip) {
    struct Case {
        const char* name;
        std::vector<OXDWGINDEXPTR> index;
        std::vector<OXDWGINOUTPTR> inout;
    };
    // The last day of February: the entry dated d + 3 falls on 3 March, so the date arithmetic
    // crosses a month end.
    const Date d = Date::fromYmd(2023, 2, 28);
    const std::vector<Case> cases = {
        {"empty histories", {}, {}},
        {"one current entry", {index("A", d, "erste", true)}, {inout("A", true, "0101")}},
        {"no current entry", {index("A", d, ""), index("B", d + 3, "")}, {}},
        {"second is current", {index("A", d, "x", false), index("B", Date(), "y", true)}, {inout("", false, "")}},
        {"NUL in a note", {index("A", d, std::string("a\0b", 3), true)}, {}},
    };
    // Fields the save does not write keep their values.
    {
        // These values are put straight into the table, past SAVEDWG. The order matters: go to the
        // record, lock it, write, commit, and only then unlock.
        auto d0 = man().APPENDDWG("IN", "01");
        ASSERT_TRUE(man().ODB()->goTo(static_cast<std::uint32_t>(d0->_XIRECNO)));
        ASSERT_TRUE(man().ODB()->LOCKREC());
        man().ODB()->FIELDPUT("INHALT", Value("Inhalt bleibt"));
        man().ODB()->FIELDPUT("DWGNR", Value("Z-77"));
        man().ODB()->FIELDPUT("MAS_AUS", Value("X"));
        EXPECT_TRUE(man().ODB()->commit());
        man().ODB()->unlock();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = man().SEEKDWGLOGICAL("IN-0001");
        w->_XCPHYSICALNAME = "Erdgeschoss Ost";
        w->_XCOZ = "0102";
        w->_XLZVMARK = true;
        w->_XCZVDESCR = "Titel 1";
        w->_XCZVDESCR2 = "Titel 2";
        w->_XCZVDESCR3 = "Titel 3";
        w->_XCZVNRI = "NRI-1";
        w->_XCZVNRE = "NRE-1";
        w->_XCZVNREIND = "c";
        w->_XCZVLINK = "";
        w->_XCZVSIZE = "A0";
        w->_XCZVSCALE = "1:50";
        w->_XIBLATT = 2;
        w->_XIVON = 7;
        w->_XCEXTDWG = "//server/share/E01.DWG";
        // The drawing and the case table share the same entry objects, so a change SAVEDWG made to
        // an entry would be visible in c.index too.
        w->_XAINDEX = c.index;
        w->_XAINOUT = c.inout;
        ASSERT_TRUE(man().SAVEDWG(*w));

        auto r = man().SEEKDWGPHYSICAL("erdgeschoss ost");
        // The search text is in lower case, yet it must land on the very record that was saved.
        ASSERT_EQ(r->_XIRECNO, w->_XIRECNO);
        EXPECT_EQ(r->_XCLOGICALNAME, "IN-0001");
        // Only the first four characters are compared, so padding behind the group does not
        // matter.
        EXPECT_EQ(r->_XCOZ.substr(0, 4), "0102");
        EXPECT_TRUE(r->_XLZVMARK);
        EXPECT_EQ(r->CDESCR(), "Titel 1 | Titel 2 | Titel 3");
        EXPECT_EQ(r->_XCZVNRI, "NRI-1");
        EXPECT_EQ(r->_XCZVNRE, "NRE-1");
        EXPECT_EQ(r->_XCZVNREIND, "c");
        EXPECT_EQ(r->_XCZVSIZE, "A0");
        EXPECT_EQ(r->_XCZVSCALE, "1:50");
        EXPECT_EQ(r->_XIBLATT, 2);
        EXPECT_EQ(r->_XIVON, 7);
        EXPECT_EQ(r->_XCEXTDWG, "//server/share/E01.DWG");
        // DWGNR is loaded into the drawing, but it still holds the value written directly into the
        // table before the loop.
        EXPECT_EQ(r->_XCDWGNR, "Z-77");
        // Without a marked entry the two texts would differ: reading marks the last entry as
        // current, so the drawing read back writes a different flag from the one saved.
        if (w->INDEXGETCURRENT()) {
            EXPECT_EQ(r->INDEXARRAY2MEMO(), w->INDEXARRAY2MEMO());
        }
        EXPECT_EQ(r->INOUTARRAY2MEMO(), w->INOUTARRAY2MEMO());
        ASSERT_EQ(r->_XAINDEX.size(), c.index.size());
        for (std::size_t i = 0; i < c.index.size(); ++i) {
            EXPECT_EQ(r->_XAINDEX[i]->_XDBYDATE, c.index[i]->_XDBYDATE);
            EXPECT_EQ(r->_XAINDEX[i]->_XDDRAWNDATE, c.index[i]->_XDDRAWNDATE);
            // A NUL character in a note is not kept; it must be gone after reading, and the entry
            // must still be complete.
            EXPECT_EQ(r->_XAINDEX[i]->_XCNOTE.find('\0'), std::string::npos);
        }
        if (!c.index.empty()) {
            // With no entry marked, the last one becomes current.
            auto cur = r->INDEXGETCURRENT();
            ASSERT_TRUE(cur);
            // Wrapping the text in std::string compares the contents; comparing the two char
            // pointers would not. The unmarked pair expects B, the others whichever entry carries
            // the mark.
            EXPECT_EQ(cur->_XCINDEX, c.name == std::string("no current entry") ? "B"
                                     : c.index[0]->_XLCURRENT                  ? "A"
                                                                               : "B");
            // In every case the current entry is also the last one, so back() supplies the
            // expected date, including the empty date of the fourth case.
            EXPECT_EQ(r->_XCDATE, dtoc(c.index.back()->_XDBYDATE));
        }
        ASSERT_EQ(r->_XAINOUT.size(), c.inout.size());
        for (std::size_t i = 0; i < c.inout.size(); ++i) {
            EXPECT_EQ(r->_XAINOUT[i]->_XLOUT, c.inout[i]->_XLOUT);
            EXPECT_EQ(r->_XAINOUT[i]->_XCWHO, c.inout[i]->_XCWHO);
            EXPECT_EQ(r->_XAINOUT[i]->_XCNOTE, c.inout[i]->_XCNOTE);
        }
        // The table still stands on the record SEEKDWGPHYSICAL found, so these reads belong to the
        // drawing just checked.
        EXPECT_EQ(man().ODB()->getString("INHALT", true), "Inhalt bleibt");
        EXPECT_EQ(man().ODB()->getString("MAS_AUS", true), "X");
        // Neither APPENDDWG nor saving an existing record fills ERST_DATUM; saving as a new record
        // does, as the end of the test shows.
        EXPECT_TRUE(man().ODB()->getDate("ERST_DATUM").empty());
    }
    // A copy by value with a new number. It keeps the physical name of IN-0001, which does not
    // stop the save: the number has to be unique, the name does not.
    OXDWG fresh = *man().SEEKDWGLOGICAL("IN-0001");
    fresh._XINR = 2;
    ASSERT_TRUE(man().SAVEDWG(fresh, true));
    EXPECT_EQ(man().ODB()->getDate("ERST_DATUM"), Date::today().dtos());
}

// How a hand-edited or cut memo is read: a short block keeps its lines, the
// rest blank, and never takes lines of the next block.
TEST(DrawingMemo, ShortAndCutBlocks) {
    struct Case {
        const char* memo;
        std::vector<std::string> indexes;  // _XCINDEX|_XCNOTE|current of each entry
    };
    // A full block has eleven lines between its markers, with the note as the seventh and the
    // current flag as the eleventh. The first line is skipped whatever it says, hence the case
    // with X. A missing [END] still yields the entry, and when no flag is set the last entry
    // becomes current, as with B in the final case.
    const std::vector<Case> cases = {
        {"", {}},
        {"[BEGIN]\r\nA\r\nS\r\nby\r\n01.02.23\r\nck\r\n\r\n[END]\r\n", {"A||1"}},
        {"X\r\nA\r\nS\r\nby\r\n01.02.23\r\nck\r\n\r\nnote\r\n[END]\r\n", {"A|note|1"}},
        {"[BEGIN]\r\nA\r\nS\r\n[END]\r\n[BEGIN]\r\nB\r\nS\r\nby\r\n\r\nck\r\n\r\nn\r\nl\r\nd\r\n\r\n1\r\n[END]\r\n",
         {"A||0", "B|n|1"}},
        {"[BEGIN]\r\nA\r\nS\r\nby\r\n01.02.23\r\nck\r\n\r\nnote", {"A|note|1"}},
        {"[BEGIN]\r\nA\r\nS\r\nby\r\n01.02.23\r\nck\r\n\r\nn\r\n\r\n\r\n\r\n0\r\n[END]\r\n[BEGIN]\r\nB",
         {"A|n|0", "B||1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memo);
        OXDWG d;
        d.INDEXMEMO2ARRAY(c.memo);
        std::vector<std::string> got;
        for (const auto& e : d._XAINDEX)
            got.push_back(e->_XCINDEX + "|" + e->_XCNOTE + "|" + (e->_XLCURRENT ? "1" : "0"));
        EXPECT_EQ(got, c.indexes);
    }
    OXDWG d;
    d.INOUTMEMO2ARRAY("[BEGIN]\r\nI\r\nS\r\nB\r\n06.05.24\r\n1\r\nN\r\n[END]\r\n");
    ASSERT_EQ(d._XAINOUT.size(), 1u);
    EXPECT_TRUE(d._XAINOUT[0]->_XLOUT);
    EXPECT_EQ(d._XAINOUT[0]->_XCWHO, "");
    // The block read had six lines, and an in/out entry is written with eight, so the absent last
    // two come back as blank lines.
    EXPECT_EQ(d.INOUTARRAY2MEMO(), "[BEGIN]\r\nI\r\nS\r\nB\r\n06.05.24\r\n1\r\nN\r\n\r\n\r\n[END]\r\n");
}

// --- searching --------------------------------------------------------------------------

TEST_F(DwgTest, SeekModes) {
    // The values are type, number, group, file name, title and the two numbers searched by
    // KSEEKZNRI and KSEEKZNRE. Records are visited in this order, which is why SO-0001 is found
    // between two IN drawings.
    addRows({{"IN", 1, "01", "", "Keller Nord", "K-100", "X-1"},
             {"IN", 2, "01", "Keller Sued", "Dach", "K-200", "X-2"},
             {"SO", 1, "03", "", "Keller Plan", "", "x-3"},
             {"IN", 3, "05", "Dachplan", "", "A-1", ""}});
    struct Case {
        std::string text;
        int mode;
        bool continueFromLast;
        std::string expected;  // logical name, "" for none
    };
    // The order of the cases matters, since a continued search starts behind the hit of the case
    // above. "in-000" thus gives IN-0001, IN-0002, IN-0003 and then nothing. Blanks around the
    // text are ignored for matching, but not when deciding whether it is the same search: "keller"
    // after "  keller " begins again. Mode 6 is not a known mode and finds nothing.
    const std::vector<Case> cases = {
        {"keller", DWGMAN::KSEEKNAME, false, "IN-0002"},
        {"keller", DWGMAN::KSEEKNAME, true, ""},
        {"in-000", DWGMAN::KSEEKNAME, false, ""},  // blank FNAME never matches in mode 1
        {"in-000", DWGMAN::KSEEKID, false, "IN-0001"},
        {"in-000", DWGMAN::KSEEKID, true, "IN-0002"},
        {"in-000", DWGMAN::KSEEKID, true, "IN-0003"},
        {"in-000", DWGMAN::KSEEKID, true, ""},
        {"  keller ", DWGMAN::KSEEKTITLE, false, "IN-0001"},
        {"  keller ", DWGMAN::KSEEKTITLE, true, "SO-0001"},
        {"keller", DWGMAN::KSEEKTITLE, true, "IN-0001"},  // another text starts at the top
        {"K-2", DWGMAN::KSEEKZNRI, false, "IN-0002"},
        {"k-", DWGMAN::KSEEKZNRI, true, "IN-0001"},  // another text starts at the top
        {"X-", DWGMAN::KSEEKZNRE, false, "IN-0001"},
        {"X-", DWGMAN::KSEEKZNRE, true, "IN-0002"},
        {"X-", DWGMAN::KSEEKZNRE, true, "SO-0001"},
        {"dach", 6, false, ""},
    };
    OXDWGPTR last;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " mode " + std::to_string(c.mode));
        // After a miss the last hit is null, so a continued search following it would begin at the
        // top.
        auto hit = man().SEEK(c.text, c.mode, c.continueFromLast ? last.get() : nullptr);
        EXPECT_EQ(hit ? hit->_XCLOGICALNAME : std::string(), c.expected);
        last = hit;
    }
    // The same search without a record starts at the top again.
    EXPECT_EQ(man().SEEK("X-", DWGMAN::KSEEKZNRE, nullptr)->_XCLOGICALNAME, "IN-0001");
    // Unlike SEEK, which answers null, this lookup returns an empty drawing when nothing matches,
    // so the result can be dereferenced without a check.
    EXPECT_EQ(man().SEEKDWGPHYSICAL("nichts")->_XCLOGICALNAME, "");
    EXPECT_TRUE(man().ODB()->eof());
}

// --- groups -----------------------------------------------------------------------------

TEST_F(DwgTest, RenumberingAGroupMovesItsSubGroups) {
    // Only the leading part of the group is exchanged: 0102 becomes 0502 and keeps its own 02. The
    // drawing's type plays no part, and group 02 stays as it is because 01 is not its beginning.
    addRows({{"IN", 1, "01"}, {"IN", 2, "0102"}, {"SO", 1, "02"}, {"SO", 2, "0102"}});
    std::vector<classification::OYOBNOTIFICATIONPTR> notices = {std::make_shared<classification::OYOBNOTIFICATION>(
        classification::OYOBNOTIFICATION::KOZCHANGED, "01", "05", "OBOZ1")};
    man().PROCESSOBNOTIFICATIONS(notices);
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@05", "IN-0002@0502", "SO-0001@02", "SO-0002@0502"}));
}

TEST_F(DwgTest, DeletingAGroupMovesItsDrawingsToTheDefaults) {
    // Deleting 05 also covers 0502. Each drawing goes to the default of its own type, 01 for IN
    // and 03 for SO, so IN-0002 and SO-0001 leave the same group for different ones. Drawings
    // outside 05 and those without a group stay put.
    addRows({{"IN", 1, "05"}, {"IN", 2, "0502"}, {"SO", 1, "0502"}, {"SO", 2, "02"}, {"IN", 3, ""}});
    using N = classification::OYOBNOTIFICATION;
    man().PROCESSOBNOTIFICATIONS(
        {std::make_shared<N>(N::KDELETED, "05", "", "OBOZ1"), std::make_shared<N>(N::KDELETED, "", "", "OBOZ1")});
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@01", "IN-0002@01", "SO-0001@03", "SO-0002@02", "IN-0003@"}));
    man().PROCESSOBNOTIFICATIONS({});
}

TEST_F(DwgTest, GroupRepairFindsFilesWhateverTheirCase) {
    // The repair does two things here: IN-0002 has the unknown group 99 and moves to 01, and
    // SO-0002, which has no CAD file, is dropped from the list. SO-0001 is looked for under its
    // file name, Plan Ost, and not under its number.
    addRows({{"IN", 1, "01"}, {"IN", 2, "99"}, {"SO", 1, "03", "Plan Ost"}, {"SO", 2, "03"}});
    touch("in-0001.dwg");
    touch("IN-0002.DWG");
    touch("PLAN OST.Dwg");
    // Passing false makes opening the engine run the repair, so the files must be in place before
    // this call.
    man(false);
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@01", "IN-0002@01", "SO-0001@03"}));
}

// Only a group the tree does not know is repaired: a drawing in an existing
// group other than its type's default stays in it.
TEST_F(DwgTest, GroupRepairKeepsExistingGroups) {
    addRows({{"IN", 1, "02"}, {"IN", 2, "99"}, {"SO", 1, "0102"}});
    // Each drawing needs its CAD file here, or the repair would remove the row and its group could
    // not be checked.
    for (const char* f : {"IN-0001.DWG", "IN-0002.DWG", "SO-0001.DWG"}) touch(f);
    man(false);
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@02", "IN-0002@01", "SO-0001@0102"}));
}

TEST_F(DwgTest, GroupRepairDeletesNothingWithoutTheDocumentFolder) {
    // An absent folder makes every CAD file look missing, so going by the files alone would empty
    // the whole list. The rows must stay, while the unknown group 99 is still changed to 01.
    addRows({{"IN", 1, "01"}, {"IN", 2, "99"}});  // no CAD file at all
    tree();
    // Databases kept apart from the drawings, but the drawings' folder is not there.
    const sfs::path tables = dir_ / "projABCDEF";
    sfs::rename(dir_ / "proj", tables);
    app::setCurrentProjectDirectory(tables.string());
    app::CP cp;
    cp._XLACTIVE = true;
    // The engine is handed the address of a local object, so the mapping has to be taken back
    // before this test returns.
    app::setPathMapping(&cp);
    {
        // The inner block closes the tables before the folder is renamed back.
        DWGMAN repair(&tree(), false);
        EXPECT_EQ(repair._XSIRC, 0);
    }
    app::setPathMapping(nullptr);
    sfs::rename(tables, dir_ / "proj");
    app::setCurrentProjectDirectory(proj());
    EXPECT_EQ(rows(), (std::vector<std::string>{"IN-0001@01", "IN-0002@01"}));
}

TEST_F(DwgTest, CopyOntoItselfChoosesCopyNames) {
    // Paths are given without extension, because a drawing is a set of files sharing one name.
    // With source and target equal, the copy takes the first free "Kopie (n) von" name, and the
    // name used is returned.
    const std::string self = proj() + "/IN-0001";
    touch("IN-0001.DWG");
    touch("IN-0001.TDB");
    EXPECT_EQ(man().COPYDWG(self, self), "Kopie (1) von IN-0001");
    EXPECT_TRUE(fs::fileExists(proj() + "/Kopie (1) von IN-0001.DWG"));
    EXPECT_TRUE(fs::fileExists(proj() + "/Kopie (1) von IN-0001.TDB"));
    EXPECT_EQ(man().COPYDWG(self, self), "Kopie (2) von IN-0001");
    EXPECT_TRUE(fs::fileExists(self + ".DWG"));

    // Without its CAD file a drawing with any other file still gets a copy name.
    touch("IN-0002.TDB");
    EXPECT_EQ(man().COPYDWG(proj() + "/IN-0002", proj() + "/IN-0002"), "Kopie (1) von IN-0002");
    // No file and no listed drawing uses IN-0003, so the name counts as free and comes back
    // unchanged.
    EXPECT_EQ(man().COPYDWG(proj() + "/IN-0003", proj() + "/IN-0003"), "IN-0003");

    // Onto another drawing without CAD file: its files stay, the copy gets a copy name.
    touch("IN-0004.MAS");
    // The single .MAS file is enough to make the target name taken; copying onto it would mix the
    // files of two drawings.
    EXPECT_EQ(man().COPYDWG(self, proj() + "/IN-0004"), "Kopie (1) von IN-0004");
    EXPECT_TRUE(fs::fileExists(proj() + "/IN-0004.MAS"));
    EXPECT_FALSE(fs::fileExists(proj() + "/IN-0004.DWG"));
}

// "Import ...": an outside drawing copied into the project under its own
// name, unless a drawing of the project uses that name in any way.
TEST_F(DwgTest, ImportCopyNeverReplacesADrawingsData) {
    struct Case {
        const char* what;
        std::vector<std::string> inProject;  // files of the project's drawing "plan"
        std::string name;                    // the name the copy gets
    };
    // Upper-case files such as PLAN.TDB block the name plan as well, so names are compared without
    // regard to case. Copy names are tested in the same way, which leads to (2) in the last case.
    const std::vector<Case> cases = {
        {"name free", {}, "plan"},
        {"CAD file there", {"plan.dwg"}, "Kopie (1) von plan"},
        {"only its database there (CAD file elsewhere)", {"PLAN.TDB", "PLAN.DBT"}, "Kopie (1) von plan"},
        {"only its extra data there", {"plan.EX1"}, "Kopie (1) von plan"},
        {"terminal data there", {"PLAN.KLM"}, "Kopie (1) von plan"},
        {"first copy name taken too", {"PLAN.TDB", "Kopie (1) von plan.TDB"}, "Kopie (2) von plan"},
    };
    const sfs::path outside = dir_ / "outside";
    sfs::create_directories(outside);
    std::ofstream(outside / "plan.dwg") << "outside cad";
    std::ofstream(outside / "plan.TDB") << "outside db";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& f : sfs::directory_iterator(dir_ / "proj"))
            if (f.path().filename().string().find("lan") != std::string::npos) sfs::remove(f.path());
        // Each file holds its own name as content, so an overwritten or exchanged file is noticed
        // when it is read back.
        for (const std::string& f : c.inProject) std::ofstream(dir_ / "proj" / f) << "project " << f;
        const std::string got = man().COPYDWG((outside / "plan").string(), proj() + "/plan");
        EXPECT_EQ(got, c.name);
        // What the project held stays as it was.
        for (const std::string& f : c.inProject)
            EXPECT_EQ(tamo::testsupport::readAll((dir_ / "proj" / f).string()), "project " + f) << f;
        // The copy keeps the CAD side's spelling of the extension.
        EXPECT_EQ(tamo::testsupport::readAll((dir_ / "proj" / (c.name + ".dwg")).string()), "outside cad");
        EXPECT_EQ(tamo::testsupport::readAll((dir_ / "proj" / (c.name + ".TDB")).string()), "outside db");
    }
}

TEST_F(DwgTest, ImportCopyOfARegisteredDrawingWithoutFilesGetsACopyName) {
    // The list entry alone reserves the name: no file called plan exists in the project, yet the
    // copy must not become the CAD file of the listed drawing.
    addRows({{"IN", 1, "01", "plan"}});
    const sfs::path outside = dir_ / "outside";
    sfs::create_directories(outside);
    std::ofstream(outside / "plan.dwg") << "outside cad";
    EXPECT_EQ(man().COPYDWG((outside / "plan").string(), proj() + "/plan"), "Kopie (1) von plan");
    EXPECT_FALSE(fs::fileExists(proj() + "/plan.dwg"));
}

TEST_F(DwgTest, ImportCopyThatFailsAnswersNoName) {
    const sfs::path outside = dir_ / "outside";
    sfs::create_directories(outside);
    std::ofstream(outside / "plan.dwg") << "outside cad";
    // The target folder does not exist, so nothing can be copied. The empty result lets a caller
    // tell failure from a copy under another name.
    EXPECT_EQ(man().COPYDWG((outside / "plan").string(), (dir_ / "missing" / "plan").string()), "");
}

TEST(DrawingListEngine, WithoutItsTableItChangesNothing) {
    // A copy: the reference would follow the project set next.
    const auto old = app::currentProjectDirectory();  // NOLINT(performance-unnecessary-copy-initialization)
    app::setCurrentProjectDirectory("/nonexistent-dwg-project");
    gui::ensureApplication();
    // Old boxes are cleared so that the count below covers this engine alone, and the answer must
    // be queued before DWGMAN is built, because the constructor is what asks.
    gui::test::reset();
    gui::test::queueAnswer(gui::IDNO);  // "nicht gefunden, Wiederholen ?"
    DWGMAN man(nullptr);
    EXPECT_EQ(man._XSIRC, -1);
    EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
    OXDWG d;
    // With no table open each call must give its own failure value: -1 for a number, null for a
    // drawing, false for an action. SEEKDWGLOGICAL still returns an empty drawing, as it does when
    // nothing matches.
    EXPECT_EQ(man.GETNEXTDWGNO("IN"), -1);
    EXPECT_FALSE(man.APPENDDWG());
    EXPECT_FALSE(man.SAVEDWG(d, true));
    EXPECT_FALSE(man.SEEK("x", DWGMAN::KSEEKID, nullptr));
    EXPECT_EQ(man.SEEKDWGLOGICAL("IN-0001")->_XCLOGICALNAME, "");
    EXPECT_FALSE(man.FIXOZ());
    EXPECT_FALSE(man.WRITECADFILE());
    // The project directory is global to the process, so it is put back for the tests that follow.
    app::setCurrentProjectDirectory(old);
    gui::test::reset();
}

}  // namespace

namespace {

// A linked drawing does not keep its own external number: on reload it takes the other drawing's
// ZVNRI and the index of that drawing's current entry, replacing the stored "alt".
TEST_F(DwgTest, LinkedDrawingTakesTheOtherDrawingsNumberAndRevision) {
    addRows({{"IN", 1, "01", "", "", "NRI-1"}, {"IN", 2, "01", "", "", "", "alt"}});
    auto base = man().SEEKDWGLOGICAL("IN-0001");
    base->INDEXMEMO2ARRAY("[BEGIN]\r\nA\r\n\r\n\r\n\r\n\r\n\r\n[END]\r\n[BEGIN]\r\nB\r\n\r\n\r\n\r\n\r\n\r\n[END]\r\n");
    base->INDEXSETCURRENT(*base->_XAINDEX[0]);  // positions are still 0: every entry matches
    // Sorting gives the entries different positions, so the second call marks A alone. A is not
    // the last entry, so the revision expected below can come only from the mark.
    base->SORTINDEX();
    base->INDEXSETCURRENT(*base->_XAINDEX[0]);
    ASSERT_TRUE(man().SAVEDWG(*base));

    auto linked = man().SEEKDWGLOGICAL("IN-0002");
    linked->_XCZVLINK = "in-0001";
    ASSERT_TRUE(man().SAVEDWG(*linked));
    man().RELOADDWG(*linked);
    EXPECT_EQ(linked->_XCZVNRE, "NRI-1");
    EXPECT_EQ(linked->_XCZVNREIND, "A");
    // Reading the linked drawing moves the table to another record. It must be back on this
    // drawing's record afterwards, or later reads and writes would hit the wrong one.
    EXPECT_EQ(man().ODB()->recNo(), static_cast<std::uint32_t>(linked->_XIRECNO));

    // A link to a drawing that is gone empties both.
    linked->_XCZVLINK = "IN-0009";
    ASSERT_TRUE(man().SAVEDWG(*linked));
    man().RELOADDWG(*linked);
    EXPECT_EQ(linked->_XCZVNRE, "");
    EXPECT_EQ(linked->_XCZVNREIND, "");
}

TEST_F(DwgTest, RecordSeekByPhysicalName) {
    // The stored name has blanks on both sides; it is found without them, and both the name and
    // the file path built from it are trimmed.
    addRows({{"IN", 1, "01"}, {"SO", 3, "03", "  Ansicht Ost  "}});
    EXPECT_EQ(man().SEEKDWGPHYSICAL("ansicht ost")->_XCLOGICALNAME, "SO-0003");
    // With true as the last argument the constructor itself searches by physical name. _XSIRC
    // tells the outcome, 0 for found and -1 for not found, and in the latter case the names stay
    // empty.
    OXDWG found(man().ODB(), nullptr, "ANSICHT OST", true);
    EXPECT_EQ(found._XSIRC, 0);
    EXPECT_EQ(found._XCLOGICALNAME, "SO-0003");
    EXPECT_EQ(found._XCPHYSICALNAME, "Ansicht Ost");
    EXPECT_EQ(found._XCMATFILE, proj() + "/Ansicht Ost.MAS");
    OXDWG missing(man().ODB(), nullptr, "Dach", true);
    EXPECT_EQ(missing._XSIRC, -1);
    EXPECT_EQ(missing._XCLOGICALNAME, "");
}

}  // namespace
