// Revision locks: the message for a revision held elsewhere, freeing this
// workstation's revisions (also past a record held by another process), and
// the memory of the revision opened last.
#include "tender/model/kxlock.h"

#include "app/tables/oopendbf.h"
#include "platform/gui/messagebox.h"
#include "platform/profile/profile.h"
#include "tender/model/kxtables.h"
#include "tender/tests/tender_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;

namespace {

// Sets up a revision list with chosen lock holders and reads the holders back after the calls
// under test. The tests run as station CLIENT 1; any other name stands for another workstation.
class Locks : public tender_test::TenderEnv {
protected:
    // A revision list with the holders of revisions 1, 2, 3.
    void revisions(const std::vector<std::string>& holders) {
        // Makes sure KXREVS.DBF exists before it is opened. Record i + 1 gets that number as REVID
        // and in its description, so a message about 'Stand 2' means the second record.
        KXCHECKDBS();
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(app::OOPEN_DBF(in("KXREVS.DBF"), "", false, db));
        for (std::size_t i = 0; i < holders.size(); ++i) {
            EXPECT_TRUE(db->appendBlank());
            EXPECT_TRUE(db->putNumber("REVID", static_cast<double>(i + 1)));
            EXPECT_TRUE(db->putString("DESCR", "Stand " + std::to_string(i + 1)));
            EXPECT_TRUE(db->putString("LOCKEDBY", holders[i]));
        }
        EXPECT_TRUE(db->commit());
    }
    // The holders in record order, with an empty text for a free revision. A list that cannot be
    // opened gives no entries.
    std::vector<std::string> holders() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(in("KXREVS.DBF"))) return out;
        for (t.goTop(); !t.eof(); t.skip(1)) out.push_back(t.getString("LOCKEDBY", true));
        return out;
    }
    // A revision as the array KXCHECKLOCK expects: the description at index 1 and the holder at
    // index 9, both of which appear in its message. The other places only have to exist.
    static Value::Array entry(const std::string& descr, const std::string& lockedBy) {
        Value::Array e(21, Value(""));
        e[1] = Value(descr);
        e[2] = Value(3);
        e[9] = Value(lockedBy);
        return e;
    }
};

}  // namespace

TEST_F(Locks, CheckTellsWhoHoldsTheRevision) {
    EXPECT_TRUE(KXCHECKLOCK(nullptr, entry("Rohbau", "")));
    EXPECT_TRUE(gt::shownBoxes().empty());
    gt::queueAnswer(gui::IDOK);
    EXPECT_FALSE(KXCHECKLOCK(nullptr, entry("Rohbau", "CLIENT 2")));
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    const auto& box = gt::shownBoxes()[0];
    EXPECT_EQ(box.text, "Bearbeitungsstand 'Rohbau'\r\nwird z.Z. von Station 'CLIENT 2' bearbeitet.");
    EXPECT_TRUE(box.caption.ends_with("Info")) << box.caption;
    // The flags are tested in two groups: 0xF0 covers the icon and 0x0F the buttons. MB_OK is 0,
    // so only the masked comparison can show that no other button set was chosen.
    EXPECT_EQ(box.flags & 0xF0u, gui::MB_ICONSTOP);
    EXPECT_EQ(box.flags & 0x0Fu, gui::MB_OK);
    // This workstation's own lock is refused as well.
    gt::queueAnswer(gui::IDOK);
    // Any holder that is not empty counts as a lock; it is not compared with this station's name.
    EXPECT_FALSE(KXCHECKLOCK(nullptr, entry("Rohbau", "CLIENT 1")));
}

TEST_F(Locks, UnlockFreesOnlyThisWorkstationsRevisions) {
    revisions({"CLIENT 1", "CLIENT 2", "CLIENT 1", ""});
    EXPECT_TRUE(KXUNLOCKREV());
    // Records 1 and 3 were held by CLIENT 1 and are freed, the lock of CLIENT 2 stays, and the
    // free record stays free.
    EXPECT_EQ(holders(), (std::vector<std::string>{"", "CLIENT 2", "", ""}));
    // A given table stays open, at its end.
    revisions({"CLIENT 1"});
    app::OXDBSERVERPTR db;
    ASSERT_TRUE(app::OOPEN_DBF(in("KXREVS.DBF"), "", true, db));
    // Passing an open table makes the call walk through that one; the caller still owns it and has
    // to position it again before reading a record.
    EXPECT_TRUE(KXUNLOCKREV(db.get()));
    EXPECT_TRUE(db->isOpen());
    EXPECT_TRUE(db->eof());
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(Locks, ARecordHeldElsewhereKeepsItsHolder) {
    revisions({"CLIENT 1", "CLIENT 1"});
    dbf::Table held;  // locked only in the child
    // The lambda runs in the child process, so the record lock on record 2 belongs to another
    // process. In this process the table is never opened.
    testsupport::HoldingChild holder(
        [&] { return (held.open(in("KXREVS.DBF"), dbf::Share::Shared) && held.goTo(2) && held.rlock()) ? 'L' : 'x'; });
    ASSERT_EQ(holder.answer(), 'L');
    // No declines the retry for the held record. The call then goes on and still answers true, so
    // true does not mean that every revision was freed.
    gt::queueAnswer(gui::IDNO);
    EXPECT_TRUE(KXUNLOCKREV());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("Datensatz 'Stand 2' z.Z. gesperrt."), std::string::npos);
    holder.release();
    EXPECT_EQ(holders(), (std::vector<std::string>{"", "CLIENT 1"}));
}

// No list was created in this project, so opening it fails; after the declined retry the answer is
// false.
TEST_F(Locks, AMissingListAnswersFalse) {
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(KXUNLOCKREV());
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
}

TEST_F(Locks, LastLogin) {
    // A missing key stops the read there: what came before is taken, the rest stays.
    struct Case {
        const char* keys;  // of KXPath (P), KXGroup (G), KXRev (R), those written
        bool read;
        std::string path, group;
        std::int16_t rev;
    };
    const std::string p = project.string();
    // The keys are read in the order path, group, revision. With "PR" the path is taken, but the
    // missing group ends the read and the revision 7 is not reached; with "GR" nothing is taken at
    // all.
    const Case cases[] = {
        {"", false, "-", "-", -1},        {"P", false, p, "-", -1},    {"PR", false, p, "-", -1},
        {"PG", false, p, "Angebote", -1}, {"GR", false, "-", "-", -1}, {"PGR", true, p, "Angebote", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Keys written by an earlier case would otherwise still be found.
        for (const char* key : {"KXPath", "KXGroup", "KXRev"})
            EXPECT_TRUE(tamo::profile::deleteKey(mainIni(), "Login", key));
        const std::string keys = c.keys;
        if (keys.find('P') != std::string::npos) setIni("Login", "KXPath", p);
        if (keys.find('G') != std::string::npos) setIni("Login", "KXGroup", "Angebote");
        // The leading blank checks that a padded number is read as 7.
        if (keys.find('R') != std::string::npos) setIni("Login", "KXRev", " 7");
        // Start values that no case writes to the file, so a value left untouched can be told from
        // one read as empty or zero.
        std::string path = "-", group = "-";
        std::int16_t rev = -1;
        EXPECT_EQ(KXMANGETLASTLOGIN(path, group, rev), c.read);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(rev, c.rev);
    }
    std::string path, group;
    std::int16_t rev = 0;

    EXPECT_TRUE(KXMANSETLASTLOGIN("/p/Q", "Ausschreibung", 12));
    EXPECT_EQ(getIni("Login", "KXRev"), "12");
    EXPECT_TRUE(KXMANGETLASTLOGIN(path, group, rev));
    EXPECT_EQ(path, "/p/Q");
    EXPECT_EQ(group, "Ausschreibung");
    EXPECT_EQ(rev, 12);
}
