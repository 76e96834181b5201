// The administration tools of the filter launcher: the change of a project's
// OZ mask over every revision, the room import into the building structure
// and the read timing.
#include "tender/filters/admintools.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/values/settingslinks.h"
#include "common/strings.h"
#include "data/tablechecks.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/forklimit.h"
#include "testsupport/killtest.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace admgt = tamo::gui::test;
namespace admfs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// The project-wide mask change

// A project under "1122PPPPI" with three revisions, each with the titles 01
// and 0102, the positions 1.2.3 and 1.2.4.A (two sub-positions of 1.2.3) and
// a quantity record per position, and index files beside every revision.
class AdminOzMaskProject : public tender_test::TenderEnv {
protected:
    // The mask goes into the project settings, the numbers 1 to 3 into KXREVS.DBF, and the tables
    // into files that KXDBNAME prefixes, such as 2__KXLVPOS.DBF for revision 2. The messages and
    // lines expected below are built on these names and on the order of the rows, so a change here
    // reaches most of the mask tests.
    void SetUp() override {
        TenderEnv::SetUp();
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = "1122PPPPI";
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        dbf::Table revs;
        ASSERT_TRUE(revs.open(in("KXREVS.DBF"), dbf::Share::Exclusive));
        for (int r = 1; r <= 3; ++r) {
            ASSERT_TRUE(revs.appendBlank());
            ASSERT_TRUE(revs.putNumber("REVID", r));
            ASSERT_TRUE(revs.commit());
            ozmTable(r, "KXLVTITEL.DBF", {"01", "0102"});
            ozmTable(r, "KXLVPOS.DBF", {"01020003", "01020003", "01020004A"});
            ozmTable(r, "KXMA.DBF", {"01020003", "01020004A"});
            // Only the presence of the index files matters, not their content: ozmIndexLeft looks
            // for the extension after a run.
            for (const char* ix : {"KXLVPOS.NTX", "KXMAOB1.NTX"}) testsupport::writeAll(in(KXDBNAME(r, ix)), "x");
        }
    }
    // Creates one table with the check function that belongs to its name and appends one record
    // per OZ. A failed ASSERT leaves only this helper, so SetUp carries on with the next table
    // while the test is already marked as failed.
    void ozmTable(int revision, const char* name, const std::vector<std::string>& ozs) {
        const std::string file = in(KXDBNAME(revision, name));
        const std::string n = name;
        if (n == "KXLVTITEL.DBF") {
            ASSERT_TRUE(CHECKKXLVTITEL(file));
        } else if (n == "KXLVPOS.DBF") {
            ASSERT_TRUE(CHECKKXLVPOS(file));
        } else {
            ASSERT_TRUE(CHECKKXMA(file));
        }
        dbf::Table t;
        ASSERT_TRUE(t.open(file, dbf::Share::Exclusive));
        int upos = 0;
        for (const std::string& oz : ozs) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("OZ", oz));
            if (n != "KXLVTITEL.DBF") {
                // The counter alternates between 000 and 001. The three positions get 000, 001 and
                // 000, so the two rows that share OZ 01020003 differ in their UPOS.
                ASSERT_TRUE(t.putString("UPOS", "00" + std::to_string(upos++ % 2)));
            }
            ASSERT_TRUE(t.commit());
        }
    }
    // "table: OZ|OZ|..." of every rewritten table of every revision.
    std::vector<std::string> ozmAll() {
        // Gives nine lines, ordered by revision and then titles, positions, quantity records;
        // index 1 is therefore the position table of revision 1. EXPECT is used because ASSERT
        // cannot leave a function that returns a value. Deleted records are left out, which lets a
        // test take rows back by marking them.
        std::vector<std::string> out;
        for (int r = 1; r <= 3; ++r)
            for (const char* name : {"KXLVTITEL.DBF", "KXLVPOS.DBF", "KXMA.DBF"}) {
                dbf::Table t;
                EXPECT_TRUE(t.open(in(KXDBNAME(r, name))));
                std::string line = KXDBNAME(r, name) + ":";
                for (std::uint32_t i = 1; i <= t.lastRec(); ++i)
                    if (t.goTo(i) && !t.deleted()) line += " " + t.getString("OZ", true);
                out.push_back(line);
            }
        return out;
    }
    // Reads the settings afresh from the file on each call, so the tests see what was stored and
    // not what an earlier object still holds.
    std::string ozmStoredMask() { return common::trimSpaces(KXPROJEKTANGABEN(in(GETKXSET()))._XCOZMASKE); }
    bool ozmIndexLeft() {
        for (const auto& e : admfs::directory_iterator(project))
            if (e.path().extension() == ".NTX") return true;
        return false;
    }
    // Runs the change from the mask that SetUp stored to the given one and returns 0 when it went
    // through, 1 when it was refused. The progress lines are collected if a vector is passed and
    // dropped otherwise.
    std::int16_t ozmChange(const std::string& to, std::vector<std::string>* lines = nullptr) {
        return filters::CHANGEPROJECTOZMASK(0, project.string(), "1122PPPPI", to, [lines](const std::string& l) {
            if (lines) lines->push_back(l);
        });
    }
};

// The good case, which the refusals below are measured against: new OZs in all three revisions,
// the new mask in the settings, no index files and no message box.
TEST_F(AdminOzMaskProject, EveryRevisionTakesTheNewWidthsAndTheMaskIsStoredLast) {
    std::vector<std::string> lines;
    ASSERT_EQ(ozmChange("12PPPPPPI", &lines), 0);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Ändere Bearbeitungsstand 1 von 3 ...", "Ändere Bearbeitungsstand 2 von 3 ...",
                                        "Ändere Bearbeitungsstand 3 von 3 ..."}));
    std::vector<std::string> expected;
    for (int r = 1; r <= 3; ++r) {
        const std::string n = std::to_string(r) + "__";
        // Titles keep their level; positions and their quantity records keep
        // every number and still share their key.
        expected.push_back(n + "KXLVTITEL.DBF: 1 12");
        // The old mask cuts 01020003 into 01, 02 and 0003. The new one has one digit for each
        // title level and six for the position, which gives 1, 2 and 000003, so 12000003. The
        // index letter stays at the end: 01020004A becomes 12000004A. Two rows with the same old
        // OZ may share the new one, since they are sub-positions and no clash.
        expected.push_back(n + "KXLVPOS.DBF: 12000003 12000003 12000004A");
        expected.push_back(n + "KXMA.DBF: 12000003 12000004A");
    }
    EXPECT_EQ(ozmAll(), expected);
    EXPECT_EQ(ozmStoredMask(), "12PPPPPPI");
    // The keys in the index files hold OZs of the old width, so the files must be gone after a
    // change that went through.
    EXPECT_FALSE(ozmIndexLeft());
    EXPECT_TRUE(admgt::shownBoxes().empty());
}

// Whatever stops the run stops it before the first write: every revision
// and the mask stay as they were, and the box names revision and OZ.
TEST_F(AdminOzMaskProject, ARevisionThatCannotTakeTheMaskChangesNothing) {
    // One refusal: the mask asked for, the positions that provoke it and the reason that must
    // follow the fixed first line of the box.
    struct Case {
        const char* name;
        const char* mask;
        std::vector<std::string> extraPositions;  // added to revision 2's positions
        std::string message;
    };
    // The first mask has no I, so the letter of 01020004A finds no room, already in revision 1. In
    // the second case level one is 10, which needs two digits where the new mask has one; only
    // revision 2 holds that row, so revision 1 has passed by then. In the third case "  020003"
    // and "00020003" are different keys before the change but would both become 02000003.
    const std::vector<Case> cases = {
        {"index without room",
         "12PPPPPPP",
         {},
         "Bearbeitungsstand 1: 1__KXLVPOS.DBF: OZ 1. 2.   4.A passt nicht in die neue OZ-Maske."},
        {"number too wide",
         "12PPPPPPI",
         {"10020005"},
         "Bearbeitungsstand 2: 2__KXLVPOS.DBF: OZ 10. 2.   5 passt nicht in die neue OZ-Maske."},
        // A blank level and a level numbered 0 both become zero digits.
        {"two become one",
         "12PPPPPPI",
         {"  020003", "00020003"},
         "Bearbeitungsstand 2: 2__KXLVPOS.DBF: OZ 0. 2.   3 und OZ 0. 2.   3 ergeben dieselbe neue OZ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes of the previous case are cleared, since the check below expects exactly one.
        admgt::reset();
        admgt::setActive(true);
        for (const std::string& oz : c.extraPositions) {
            dbf::Table t;
            ASSERT_TRUE(t.open(in("2__KXLVPOS.DBF"), dbf::Share::Exclusive));
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("OZ", oz));
            ASSERT_TRUE(t.commit());
        }
        // Taken after the extra rows were added, so the comparison covers them as well.
        const std::vector<std::string> before = ozmAll();
        admgt::queueAnswer(gui::IDOK);
        EXPECT_EQ(ozmChange(c.mask), 1);
        EXPECT_EQ(ozmAll(), before);
        EXPECT_EQ(ozmStoredMask(), "1122PPPPI");
        // A refused change must leave the index files too, because the tables they belong to have
        // not changed.
        EXPECT_TRUE(ozmIndexLeft());
        ASSERT_EQ(admgt::shownBoxes().size(), 1u);
        EXPECT_EQ(admgt::shownBoxes()[0].text, "Die OZ-Maske wurde nicht geändert.\r\n" + c.message);
        // Takes the extra rows back, last one first. Deleting only marks a record, so lastRec
        // stays the same during the loop: with six records and two extra rows, i = 0 gives record
        // 6 and i = 1 record 5. The marked rows stay in the file for the next case, where they
        // must not count.
        for (std::size_t i = 0; i < c.extraPositions.size(); ++i) {
            dbf::Table t;
            ASSERT_TRUE(t.open(in("2__KXLVPOS.DBF"), dbf::Share::Exclusive));
            ASSERT_TRUE(t.goTo(t.lastRec() - static_cast<std::uint32_t>(i)));
            ASSERT_TRUE(t.deleteRecord());
            ASSERT_TRUE(t.commit());
        }
    }
}

// The table held is the last one of the last revision. If the change wrote each revision before
// opening the next, revisions 1 and 2 would already differ here.
TEST_F(AdminOzMaskProject, ARevisionTableHeldElsewhereChangesNothing) {
    static dbf::Table held;
    const std::string file = in("3__KXMA.DBF");
    testsupport::HoldingChild child([&] { return held.open(file) && held.flock() ? 'L' : 'x'; });
    // The child answers L only once it has both the open table and the lock. Without this check
    // the test could run against a table that nobody holds.
    ASSERT_EQ(child.answer(), 'L');
    // This read happens while the child holds the lock, and ozmAll expects its own opening to
    // succeed. The lock therefore has to stop the change, but not a plain reader.
    const std::vector<std::string> before = ozmAll();
    // Answers are used in the order of the boxes: first the question whether to retry, then the
    // message that nothing was changed.
    admgt::queueAnswer(gui::IDNO);  // no retry
    admgt::queueAnswer(gui::IDOK);
    EXPECT_EQ(ozmChange("12PPPPPPI"), 1);
    child.release();
    EXPECT_EQ(ozmAll(), before);
    EXPECT_EQ(ozmStoredMask(), "1122PPPPI");
    ASSERT_EQ(admgt::shownBoxes().size(), 2u);
    EXPECT_NE(admgt::shownBoxes()[0].text.find("Wiederholen"), std::string::npos);
    EXPECT_EQ(admgt::shownBoxes()[1].text,
              "Die OZ-Maske wurde nicht geändert.\r\nBearbeitungsstand 3: Tabelle 3__KXMA.DBF kann nicht geöffnet "
              "werden.");
}

// A write that fails halfway through the revisions names the system's
// reason with the table, and the whole project keeps the old mask.
TEST_F(AdminOzMaskProject, AFailedWriteNamesTheSystemsReason) {
    // The failure is armed when revision 2 is announced, and the title table is the first one
    // written there, hence this file name in the text.
    const std::string notSaved =
        "Die OZ-Maske wurde nicht geändert.\r\nDie Daten konnten nicht gespeichert werden:\r\n" +
        in("2__KXLVTITEL.DBF") + ": ";
    // A full disk and an exhausted quota share one text. A read-only file system gets another
    // message altogether, which names the project folder instead of a table.
    const struct {
        int error;
        std::string text;
    } cases[] = {
        {ENOSPC, notSaved + "Der Datenträger ist voll."},
        {EDQUOT, notSaved + "Der Datenträger ist voll."},
        {EIO, notSaved + "Ein-/Ausgabefehler."},
        {EROFS,
         "Die OZ-Maske wurde nicht geändert.\r\nDas Projekt ist schreibgeschützt und kann nur angesehen "
         "werden: " +
             project.string() + "\r\nÄnderungen werden nicht gespeichert."},
    };
    // Read once for all cases: each refused run has to restore this state, which is also where the
    // next case starts.
    const std::vector<std::string> before = ozmAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        admgt::reset();
        admgt::queueAnswer(gui::IDOK);
        // The second revision's first write fails.
        const std::int16_t result = filters::CHANGEPROJECTOZMASK(0, project.string(), "1122PPPPI", "12PPPPPPI",
                                                                 [&](const std::string& l) {
                                                                     // The blanks around the 2 pick out
                                                                     // "Bearbeitungsstand 2 von 3" alone; the lines of
                                                                     // the other revisions contain no 2. Revision 1 has
                                                                     // been worked through by then, so the run has
                                                                     // something to undo.
                                                                     if (l.find(" 2 ") != std::string::npos)
                                                                         dbf::failNextWrites(c.error);
                                                                 });
        // Disarms the failure before the checks, so that it cannot reach a later write of the
        // test.
        dbf::failNextWrites(0, 0);
        EXPECT_EQ(result, 1);
        ASSERT_EQ(admgt::shownBoxes().size(), 1u);
        EXPECT_EQ(admgt::shownBoxes()[0].text, c.text);
        EXPECT_EQ(ozmAll(), before);
        EXPECT_EQ(ozmStoredMask(), "1122PPPPI");
    }
}

// Run in a child under a resource limit: its result and the boxes it
// showed, one after the other.
std::pair<int, std::string> ozmLimited(const admfs::path& dir, int resource, rlim_t limit) {
    // The exit status carries only a small number, so the texts travel through a file. It lies
    // beside the project folder, not in it, and so stays out of the table snapshots.
    const std::string out = (dir.parent_path() / "boxes.txt").string();
    const pid_t pid = testsupport::forkWithTimeLimit();
    if (pid == 0) {
        // No answer is queued for the child's boxes. The empty handler swallows what the GUI
        // driver reports about that; the parent judges by the exit status and the texts alone.
        admgt::setFailureHandler([](const std::string&) {});
        // By default this signal ends the process when a write passes the file-size limit.
        // Ignored, it lets the write fail with EFBIG, which the code under test can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The descriptors already open count against the limit.
        rlim_t open = 0;
        // The listing holds a descriptor itself and counts it. With 0 to 3 open the count is 5, so
        // a limit of 0 more still leaves number 4 free once the listing is closed.
        for ([[maybe_unused]] const auto& e : admfs::directory_iterator("/proc/self/fd")) ++open;
        rlimit l{};
        (void)::getrlimit(resource, &l);
        // Only the soft limit is lowered, so the old value can be set again afterwards. That has
        // to happen before the texts are written, which needs a free descriptor and room for more
        // than a few bytes.
        const rlimit was = l;
        l.rlim_cur = resource == RLIMIT_NOFILE ? open + limit : limit;
        // Neither 0 nor 1, so a limit that could not be set fails the callers' checks instead of
        // passing for a refusal.
        std::int16_t result = 9;
        if (::setrlimit(resource, &l) == 0)
            result = filters::CHANGEPROJECTOZMASK(0, dir.string(), "1122PPPPI", "12PPPPPPI", [](const std::string&) {});
        (void)::setrlimit(resource, &was);
        std::string texts;
        for (const auto& b : admgt::shownBoxes()) texts += b.text + "\n";
        // Written before _exit, which runs no destructors and no exit handlers: the fixture and
        // the temporary folders belong to the parent and must outlive the child.
        testsupport::writeAll(out, texts);
        ::_exit(result);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal, for example at its time limit, gives -1, which no caller accepts.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fs::readFile(out).value_or("")};
}

// With few file descriptors left, the change stops wherever the next one is
// missing and says that too many files are open; the project stays as it
// was (after the start-up recovery, when the undoing itself had none).
TEST_F(AdminOzMaskProject, FewFileDescriptorsAreNamedAsTheReason) {
    testsupport::TempFolder work;
    const auto old = testsupport::tableSnapshot(project);
    int refused = 0;
    bool done = false;
    // Raises the number of spare descriptors one by one until the change goes through, so the
    // shortage strikes at a later opening from round to round. The bound of 40 ends the loop if it
    // never does.
    for (rlim_t spare = 0; spare < 40 && !done; ++spare) {
        SCOPED_TRACE(spare);
        const admfs::path dir = work.path() / "p";
        // Each round works on a new copy, so nothing left by the previous round can help or hinder
        // it.
        admfs::remove_all(dir);
        admfs::copy(project, dir);
        const auto [result, texts] = ozmLimited(dir, RLIMIT_NOFILE, spare);
        ASSERT_TRUE(result == 0 || result == 1) << result;
        done = result == 0;
        if (done) break;
        ++refused;
        EXPECT_NE(texts.find("Zu viele geöffnete Dateien."), std::string::npos) << texts;
        // Has to come before the comparison: if the undoing ran out of descriptors as well, the
        // folder is old again only after this recovery.
        app::recoverTableSets(dir.string());
        EXPECT_EQ(testsupport::tableSnapshot(dir), old);
    }
    // Both ends are needed. Without a success the loop may have stopped short of the later
    // openings, and without a refusal it would have tested nothing.
    EXPECT_TRUE(done) << "the change never went through";
    EXPECT_GT(refused, 0);
}

// Copies of the unit that the file-size limit does not let grow: the box
// says the file is too large, not that a table cannot be opened.
TEST_F(AdminOzMaskProject, AFileSizeLimitIsNamedAsTheReason) {
    testsupport::TempFolder work;
    const admfs::path dir = work.path() / "p";
    admfs::copy(project, dir);
    const auto old = testsupport::tableSnapshot(dir);
    // A DBF file takes 32 bytes for its header, 32 for each field and one closing byte, so a table
    // with a single field already needs 65 bytes. With a limit of 64 no copy of a table can be
    // completed.
    const auto [result, texts] = ozmLimited(dir, RLIMIT_FSIZE, 64);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(texts, "Die OZ-Maske wurde nicht geändert.\r\nDie Daten konnten nicht gespeichert werden:\r\n" +
                         dir.string() + ": Die Datei überschreitet die zulässige Dateigröße.\n");
    EXPECT_EQ(testsupport::tableSnapshot(dir), old);
}

TEST_F(AdminOzMaskProject, ToolAsksForTheMaskAndRunsAfterTwoYes) {
    // The handler runs when the tool shows its dialog. Both answers are queued before OK is
    // pressed, because the two questions come up inside that press. The old mask in the dialog
    // shows that the tool read it from the settings.
    admgt::onDialog("ATCHANGEOZMASKEDIALOG", [](gui::Dialog& d) {
        EXPECT_EQ(d.get<gui::Edit>("SLEOZMASKEOLD").text(), "1122PPPPI");
        d.get<gui::Edit>("SLEOZMASKENEW").setText("12PPPPPPI");
        admgt::queueAnswer(gui::IDYES);
        admgt::queueAnswer(gui::IDYES);
        d.press("PBOK");
    });
    EXPECT_EQ(filters::ATCHANGEOZMASKE(0), 0);
    EXPECT_EQ(ozmStoredMask(), "12PPPPPPI");
    EXPECT_EQ(ozmAll()[1], "1__KXLVPOS.DBF: 12000003 12000003 12000004A");
}

TEST_F(AdminOzMaskProject, CancelledQuestionGivesOne) {
    const std::vector<std::string> before = ozmAll();
    // No answer is queued here: cancelling has to end the tool without a question.
    admgt::onDialog("ATCHANGEOZMASKEDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    EXPECT_EQ(filters::ATCHANGEOZMASKE(0), 1);
    EXPECT_EQ(ozmAll(), before);
    EXPECT_EQ(ozmStoredMask(), "1122PPPPI");
}

TEST_F(AdminOzMaskProject, ProjectWithoutMaskSaysSo) {
    // Overwrites the mask that SetUp stored. The tool must notice this before it asks for a new
    // one, which is why no dialog may have been shown.
    KXPROJEKTANGABEN p(in(GETKXSET()));
    p._XCOZMASKE = "";
    ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    admgt::queueAnswer(gui::IDOK);
    EXPECT_EQ(filters::ATCHANGEOZMASKE(0), 1);
    ASSERT_EQ(admgt::shownBoxes().size(), 1u);
    EXPECT_EQ(admgt::shownBoxes()[0].text, "OZ-Maske für dieses Projekt undefiniert.");
    EXPECT_NE(admgt::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    EXPECT_TRUE(admgt::shownDialogs().empty());
}

// ---------------------------------------------------------------------------
// Rooms and the read timing

// Records the debug trace.
class AdminTraceLinks : public app::SettingsLinks {
public:
    void debugOutput(const std::string& line) override {
        // rfind with position 0 tests the start of the line. Lines about opened files are dropped,
        // so the exact comparisons below do not depend on how many files a run opens.
        if (line.rfind("FileOPEN", 0) != 0) lines.push_back(line);
    }
    std::vector<std::string> lines;
};

// A building structure of four two-digit levels: house 01 with building H1
// (level-3 part 01) and its storey EG (level-4 part 02), and a room stored
// before.
class AdminRoomImport : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        // The settings file and its release variant alike.
        for (const char* name : {"OXI.INI", "OXI.INI.R4.3"})
            testsupport::writeAll(master / name,
                                  "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nLevels=4\r\n"
                                  "OZMask=11223344\r\nDescr=Gebaeude\r\n");
        ASSERT_TRUE(data::CHECKKXOBS(in("OXOBS.DBF")));
        dbf::Table t;
        ASSERT_TRUE(t.open(in("OXOBS.DBF"), dbf::Share::Exclusive));
        struct Row {
            const char *oz, *shortcut, *data;
        };
        // The first four rows grow by two digits per level after the system number 001: 00101,
        // 0010101, 001010101, 00101010102. Only the last two have shortcuts, which is what the
        // descriptor EG.H1.012 is resolved against. The fifth row is the stored room, recognisable
        // by its memo "old".
        for (const Row& r : {Row{"00101", "", ""}, Row{"0010101", "", ""}, Row{"001010101", "H1", ""},
                             Row{"00101010102", "EG", ""}, Row{"0013010102012", "", "old"}}) {
            ASSERT_TRUE(t.appendBlank());
            ASSERT_TRUE(t.putString("OZ", r.oz));
            ASSERT_TRUE(t.putString("SHORTCUT", r.shortcut));
            ASSERT_TRUE(t.putMemo("DATA", r.data));
            ASSERT_TRUE(t.commit());
        }
        app::setSettingsLinks(&trace);
    }
    void TearDown() override {
        // The links point to a member of this fixture, so they are taken back before it is
        // destroyed.
        app::setSettingsLinks(nullptr);
        TenderEnv::TearDown();
    }
    // "OZ|MACRO|DATA" of every item in table order.
    std::map<std::string, std::string> rpItems() {
        // The map is sorted by OZ and keeps one entry per OZ, so its size counts different OZs and
        // not records.
        std::map<std::string, std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(in("OXOBS.DBF")));
        for (std::uint32_t i = 1; i <= t.lastRec(); ++i)
            if (t.goTo(i) && !t.deleted())
                out[t.getString("OZ", true)] = t.getString("MACRO", true) + "|" + t.getMemo("DATA");
        return out;
    }
    // The answer belongs to the question whether the stored rooms are to be deleted and must be
    // queued before the import starts.
    std::int16_t rpImport(const std::string& text, int answer) {
        testsupport::writeAll(in("RAUM.TXT"), text);
        admgt::queueAnswer(answer);
        return filters::IMPORTRP(0, in("RAUM.TXT"));
    }
    AdminTraceLinks trace;
};

const std::string kRpRegion012 = "($S4).($S3).($N3)|[REGION]\r\n180.0\r\nL1\r\nL2\r\nL3\r\n[ENDREGION]\r\n";

// The descriptor has blanks around it and must still be understood. EG is the shortcut of level 4,
// H1 that of level 3, and 012 ends the key under which the room is stored.
TEST_F(AdminRoomImport, YesRemovesTheRoomsAndStoresEveryRoomAnew) {
    ASSERT_EQ(rpImport("Raum 12\r\n  EG.H1.012  \r\nL1\r\nL2\r\nL3\r\n[END]\r\n", gui::IDYES), 0);
    const auto items = rpItems();
    // Four structure items and one room: the old room went and the new one took the same key. The
    // memo tells them apart.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items.at("0013010102012"), kRpRegion012);
    EXPECT_EQ(items.at("001010101"), "|");
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"STORING: 3010102012"}));
    ASSERT_EQ(admgt::shownBoxes().size(), 1u);
    EXPECT_EQ(admgt::shownBoxes()[0].text, "Raumdaten löschen ?");
    EXPECT_EQ(admgt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2, gui::MB_DEFBUTTON2);
}

// Room 012 exists, so its block in the file changes nothing and the memo stays "old". Room 013 is
// new and makes six items out of five.
TEST_F(AdminRoomImport, NoKeepsTheStoredRoomsAndTheirOutlines) {
    ASSERT_EQ(rpImport("Raum 12\r\nEG.H1.012\r\nL1\r\n[END]\r\nRaum 13\r\nEG.H1.013\r\nL1\r\nL2\r\nL3\r\n[END]\r\n",
                       gui::IDNO),
              0);
    const auto items = rpItems();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items.at("0013010102012"), "|old");
    EXPECT_EQ(items.at("0013010102013"), "($S4).($S3).($N3)|[REGION]\r\n180.0\r\nL1\r\nL2\r\nL3\r\n[ENDREGION]\r\n");
}

TEST_F(AdminRoomImport, BlocksThatNameNoRoomAreReadAndSkipped) {
    // A missing shortcut, a descriptor of two words, then a block the file
    // ends inside of.
    ASSERT_EQ(rpImport("R1\r\nXX.H1.013\r\nP\r\n[END]\r\nR2\r\nEG.014\r\nP\r\n[END]\r\nR3\r\nEG.H1.015\r\nL1\r\nL2",
                       gui::IDYES),
              0);
    // R1 and R2 store nothing, yet their lines up to [END] must be consumed, or R3 would not be
    // found. R3 has no [END] and keeps the two lines read before the file ended.
    const auto items = rpItems();
    EXPECT_EQ(items.count("0013010102013"), 0u);
    EXPECT_EQ(items.count("0013010102014"), 0u);
    EXPECT_EQ(items.at("0013010102015"), "($S4).($S3).($N3)|[REGION]\r\n180.0\r\nL1\r\nL2\r\n[ENDREGION]\r\n");
    EXPECT_EQ(items.count("0013010102012"), 0u);  // removed by Yes
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"<<<Nicht gefunden: XX>>>",
                                                     "RP-Import: descriptor skipped: EG.014", "STORING: 3010102015"}));
}

TEST_F(AdminRoomImport, YesWhileTheTableIsHeldElsewhereGivesOne) {
    static dbf::Table held;
    const std::string table = in("OXOBS.DBF");
    testsupport::HoldingChild child([&] { return held.open(table) && held.flock() ? 'L' : 'x'; });
    ASSERT_EQ(child.answer(), 'L');
    testsupport::writeAll(in("RAUM.TXT"), "Raum 12\r\nEG.H1.012\r\nL1\r\n[END]\r\n");
    // The first Yes agrees to the deletion, the No then declines to try the held table again.
    admgt::queueAnswer(gui::IDYES);
    admgt::queueAnswer(gui::IDNO);  // no retry
    EXPECT_EQ(filters::IMPORTRP(0, in("RAUM.TXT")), 1);
    child.release();
    EXPECT_EQ(rpItems().at("0013010102012"), "|old");
    ASSERT_EQ(admgt::shownBoxes().size(), 2u);
    EXPECT_NE(admgt::shownBoxes()[1].text.find("nicht öffnen, Wiederholen ?"), std::string::npos);
    // No STORING line means that the import ended before it reached a room, instead of adding
    // rooms beside the old ones.
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(AdminRoomImport, MissingFileSaysSoAndGivesOne) {
    admgt::queueAnswer(gui::IDOK);
    // The single box shows that the file is opened before the question about deleting; otherwise a
    // wrong file name could cost the stored rooms.
    EXPECT_EQ(filters::IMPORTRP(0, in("FEHLT.TXT")), 1);
    ASSERT_EQ(admgt::shownBoxes().size(), 1u);
    EXPECT_EQ(admgt::shownBoxes()[0].text, "Kann Austauschdatei " + in("FEHLT.TXT") + " nicht öffnen.");
    EXPECT_EQ(rpItems().size(), 5u);
}

TEST_F(AdminRoomImport, TimingWritesTheSecondsToTheTrace) {
    // These bytes are no valid table, so the timing has to read the file as plain data. The time
    // itself varies, hence the test only looks for a decimal point.
    testsupport::writeAll(in("ZVEH2.DBF"), std::string(100000, 'x'));
    admgt::queueAnswer(gui::IDOK);
    EXPECT_EQ(filters::CHECKPERFORMANCE(), 0);
    ASSERT_EQ(admgt::shownBoxes().size(), 1u);
    EXPECT_EQ(admgt::shownBoxes()[0].text, "START");
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_NE(trace.lines[0].find('.'), std::string::npos);

    // Without the table the line says so; the timing still ends with 0.
    admfs::remove(in("ZVEH2.DBF"));
    trace.lines.clear();
    admgt::queueAnswer(gui::IDOK);
    EXPECT_EQ(filters::CHECKPERFORMANCE(), 0);
    // The message comes first and a second line follows even without the file.
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_EQ(trace.lines[0], "CHECKPERFORMANCE: cannot open " + in("ZVEH2.DBF"));
}

}  // namespace

namespace {

// Killed at any moment, the change leaves every revision and the stored
// mask wholly old or wholly new.
TEST_F(AdminOzMaskProject, KilledAtAnyMomentTheProjectIsWhollyOldOrWhollyNew) {
    testsupport::TempFolder work;
    // The first function sets up a fresh copy of the project for a run, the second performs the
    // change there and tells whether it succeeded.
    const auto counts = testsupport::killLoop(
        work.path(), [this](const admfs::path& dir) { admfs::copy(project, dir); },
        [](const admfs::path& dir) {
            return filters::CHANGEPROJECTOZMASK(0, dir.string(), "1122PPPPI", "12PPPPPPI", [](const std::string&) {}) ==
                   0;
        });
    // A run that left a mixture of old and new would be missing from both counts, and the sum
    // would fall short of 30.
    EXPECT_EQ(counts.whollyOld + counts.whollyNew, 30);
}

}  // namespace
