// The question for a project's new OZ mask and the rebuild of the current
// revision's quantity records from its positions.
#include "tender/filters/atchangeozmaskedlg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/tables/oopendbf.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/filters/kxfilters.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "tender/model/massen.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using tamo::tender::filters::ATCHANGEOZMASKEDIALOG;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// The mask question

class AtChangeOzMaskDialog : public tender_test::TenderEnv {
protected:
    // The dialog reports a refused mask in this control and not in a message box, so the tests
    // read its caption.
    static std::string errorLine(ATCHANGEOZMASKEDIALOG& d) { return d.get<gui::Control>("ERRMSG").caption(); }
};

TEST_F(AtChangeOzMaskDialog, OpensWithTheCurrentMaskInBothEdits) {
    ATCHANGEOZMASKEDIALOG d(nullptr, "1122PPPPI");
    EXPECT_EQ(d.caption(), "OZ-Maske ändern");
    EXPECT_EQ(d.get<gui::Edit>("SLEOZMASKEOLD").text(), "1122PPPPI");
    EXPECT_EQ(d.get<gui::Edit>("SLEOZMASKENEW").text(), "1122PPPPI");
    EXPECT_EQ(errorLine(d), "");
    // The picture goes to the build folder, which leaves the source tree untouched. Creating a
    // folder that already exists is no error, so repeated runs are fine.
    const stdfs::path png = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(png);
    EXPECT_TRUE(d.savePng((png / "ATCHANGEOZMASKEDIALOG.png").string()));
}

TEST_F(AtChangeOzMaskDialog, RefusedMasksKeepTheDialogOpenWithoutAsking) {
    struct Case {
        const char* entered;
        const char* message;
    };
    // The current mask has two title levels. 112233PPI has three and 11PPPPPPI one, and both are
    // refused although they are nine characters wide like the old mask. The last two entries equal
    // the current mask once blanks and dots are removed, so the comparison must come after that
    // clean-up.
    const Case cases[] = {
        {"XYZ", "Ungültige OZ-Maske."},
        {"", "Ungültige OZ-Maske."},
        // One more title level with the same total width.
        {"112233PPI", "Ungleiche Anzahl Hierechiestufen."},
        {"11PPPPPPI", "Ungleiche Anzahl Hierechiestufen."},
        {" 1122PPPPI ", "Gleiche OZ-Masken."},
        {"11.22.PPPP.I", "Gleiche OZ-Masken."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        ATCHANGEOZMASKEDIALOG d(nullptr, "1122PPPPI");
        // The list of boxes grows over the cases, so each case compares with the count at its own
        // start.
        const auto boxes = gt::shownBoxes().size();
        d.get<gui::Edit>("SLEOZMASKENEW").setText(c.entered);
        d.PBOK();
        EXPECT_EQ(errorLine(d), c.message);
        if (std::string(c.entered) == "XYZ") {
            const stdfs::path png = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
            stdfs::create_directories(png);
            EXPECT_TRUE(d.savePng((png / "ATCHANGEOZMASKEDIALOG-refused.png").string()));
        }
        EXPECT_FALSE(d.isEnded());
        // The result member is filled only when a mask is accepted; a caller that finds it empty
        // has nothing to change to.
        EXPECT_EQ(d._XCOZMASKENEW, "");
        EXPECT_EQ(gt::shownBoxes().size(), boxes);
    }
}

TEST_F(AtChangeOzMaskDialog, NoAtEitherQuestionKeepsTheDialogAndTheEnteredMask) {
    // With 0 the first question gets the No, with 1 the first gets a Yes and the second the No.
    // Either way the dialog stays open.
    for (const int questionsAnsweredYes : {0, 1}) {
        SCOPED_TRACE(questionsAnsweredYes);
        ATCHANGEOZMASKEDIALOG d(nullptr, "1122PPPPI");
        // One digit for the first level and three for the second: still two levels, so the mask
        // passes the checks and the questions are reached.
        d.get<gui::Edit>("SLEOZMASKENEW").setText("1222PPPPI");
        const auto boxes = gt::shownBoxes().size();
        for (int i = 0; i < questionsAnsweredYes; ++i) gt::queueAnswer(gui::IDYES);
        gt::queueAnswer(gui::IDNO);
        d.PBOK();
        EXPECT_FALSE(d.isEnded());
        EXPECT_EQ(d._XCOZMASKENEW, "");
        EXPECT_EQ(d.get<gui::Edit>("SLEOZMASKENEW").text(), "1222PPPPI");
        // One box when the first question is declined, two when the second is. A second question
        // after an early No would break the count.
        ASSERT_EQ(gt::shownBoxes().size(), boxes + 1 + questionsAnsweredYes);
        const auto& first = gt::shownBoxes()[boxes];
        EXPECT_EQ(first.text, "OZ-Änderung für ganzes Projekt jetzt durchführen ?");
        EXPECT_EQ(first.caption, "MVLT Database Server Anfrage");
        // The second button is the default, so a hasty Enter does not start the change.
        EXPECT_EQ(first.flags, gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL);
        if (questionsAnsweredYes == 1) {
            EXPECT_EQ(gt::shownBoxes()[boxes + 1].text, "Sind Sie sicher ?");
            EXPECT_EQ(gt::shownBoxes()[boxes + 1].flags, first.flags);
        }
    }
}

TEST_F(AtChangeOzMaskDialog, TwoYesGiveTheNormalisedMaskAndCancelGivesTwo) {
    // The blanks and dots of the entry are gone from the result: " 1.222.PPPP.I " gives 1222PPPPI.
    // _XSIRC tells the outcomes apart, 0 for an accepted mask and 2 for a cancelled dialog.
    ATCHANGEOZMASKEDIALOG d(nullptr, "1122PPPPI");
    d.get<gui::Edit>("SLEOZMASKENEW").setText(" 1.222.PPPP.I ");
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XCOZMASKENEW, "1222PPPPI");

    gt::onDialog("ATCHANGEOZMASKEDIALOG", [](gui::Dialog& c) { c.press("PBCANCEL"); });
    ATCHANGEOZMASKEDIALOG cancelled(nullptr, "1122PPPPI");
    cancelled.SHOW();
    // The handler is registered by dialog name and would otherwise press Cancel in later dialogs
    // of that name too.
    gt::removeDialogHandler("ATCHANGEOZMASKEDIALOG");
    EXPECT_EQ(cancelled._XSIRC, 2);
    EXPECT_EQ(cancelled._XCOZMASKENEW, "");
}

// ---------------------------------------------------------------------------
// The rebuild of the quantity records

struct AtMaPos {
    // The defaults describe an ordinary main position: sub-position 000, N in both kinds and no
    // LB_UB. The tests fill the members by position, so their order must stay as it is.
    std::string oz, upos = "000", posart1 = "N", posart2 = "N", lbub;
    double menge = 0;
};

class AtLvMassen : public tender_test::RevisionEnv {
protected:
    // Not part of the set-up, because one test needs a revision without these settings.
    void settings() {
        ASSERT_TRUE(tender::CHECK_KXSET(in(tender::GETKXSET())));
        tender::KXPROJEKTANGABEN stored(in(tender::GETKXSET()));
        stored._XCOZMASKE = "1122PPPPI";
        ASSERT_TRUE(stored.SAVE2DB(in(tender::GETKXSET())));
    }
    // Appends the rows in the order given, so the record number equals the place in the list.
    // Tests rely on this when they change a certain record later.
    void atPositions(const std::vector<AtMaPos>& rows) {
        ASSERT_TRUE(tender::CHECKKXLVPOS(posTable()));
        dbf::Table t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        for (const AtMaPos& r : rows) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", r.oz));
            EXPECT_TRUE(t.putString("LB_UB", r.lbub));
            EXPECT_TRUE(t.putString("UPOS", r.upos));
            EXPECT_TRUE(t.putString("POSART1", r.posart1));
            EXPECT_TRUE(t.putString("POSART2", r.posart2));
            EXPECT_TRUE(t.putString("PSTATUS", "A"));
            EXPECT_TRUE(t.putNumber("MENGE", r.menge));
        }
        EXPECT_TRUE(t.commit());
    }
    // The stream's default format drops trailing zeros: 5.0 becomes 5 and 2.5 stays 2.5, as in the
    // expected lines.
    static std::string numberText(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    // "OZ/LB_UB/UPOS=MENGE" of every live quantity record in record order.
    std::vector<std::string> records() const {
        std::vector<std::string> out;
        dbf::Table t;
        // A table that cannot be opened gives a line of its own. An empty result would pass for a
        // table without records, which one test expects.
        if (!t.open(maTable(), dbf::Share::Shared)) return {"<unreadable>"};
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            if (!t.goTo(r) || t.deleted()) continue;
            out.push_back(t.getString("OZ", true) + "/" + t.getString("LB_UB", true) + "/" + t.getString("UPOS", true) +
                          "=" + numberText(t.getNumber("MENGE")));
        }
        return out;
    }
    // Returns 0 when the records were rebuilt and 1 when they were left as they were.
    static std::int16_t run() {
        tender::filters::FILTERCALL call;
        call.id = 9;
        call.mode = 12;
        return tender::filters::ATLVMASSEN(call);
    }
    static constexpr const char* kQuestion =
        "Alle bestehenden Massen-Datensätze in diesem Bearbeitungsstand werden überschrieben, Fortfahren ?";
};

TEST_F(AtLvMassen, NoChangesNothing) {
    settings();
    // The position says 5 and the existing record 7, so a rebuild would show in the quantity even
    // though the OZ is the same.
    atPositions({{"01020010", "000", "N", "N", "", 5}});
    quantities({{"01020010", 7}});
    const auto before = records();
    const auto boxes = gt::shownBoxes().size();
    gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(gt::shownBoxes().size(), boxes + 1);
    EXPECT_EQ(gt::shownBoxes()[boxes].text, kQuestion);
    EXPECT_EQ(gt::shownBoxes()[boxes].caption, "MVLT Database Server Anfrage");
    EXPECT_EQ(gt::shownBoxes()[boxes].flags,
              gui::MB_YESNO | gui::MB_ICONQUESTION | gui::MB_DEFBUTTON2 | gui::MB_TASKMODAL);
    EXPECT_EQ(records(), before);
}

TEST_F(AtLvMassen, WithoutSettingsNothingIsAskedOrChanged) {
    atPositions({{"01020010", "000", "N", "N", "", 5}});
    quantities({{"01020010", 7}});
    // Spare answers for whatever boxes report the missing settings. The loop below only makes sure
    // that the question about overwriting is not among them.
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(run(), 1);
    for (const auto& b : gt::shownBoxes()) EXPECT_NE(b.text, kQuestion);
    EXPECT_EQ(records(), std::vector<std::string>{"01020010//000=7"});
}

TEST_F(AtLvMassen, OneRecordPerOrdinaryMainPositionReplacesTheOldRecords) {
    settings();
    // Three of the nine rows yield a record. The others drop out for one reason each: sub-position
    // 001, kind A, E, H or V, and an LB_UB that starts with UB. LB001 does not exclude a row, and
    // neither does a quantity of 0.
    atPositions({
        {"01020020", "000", "N", "N", "LB001", 2.5},
        {"01020010", "000", "N", "N", "", 5},
        {"01020010", "001", "N", "N", "", 3},      // sub-position
        {"01020030", "000", "A", "N", "", 4},      // alternative
        {"01020040", "000", "N", "E", "", 6},      // possible position
        {"01020050", "000", "N", "N", "UB12", 8},  // sub-description
        {"01020060", "000", "H", "N", "", 0},      // note
        {"01020070", "000", "V", "N", "", 0},      // contract clause
        {"01020080", "000", "N", "N", "", 0},
    });
    // The first old record has a matching position and must take its quantity, 5 instead of 7. The
    // second has none and must disappear.
    quantities({{"01020010", 7}, {"01029990", 1}});
    // The indexes of the old records exist before the run.
    {
        tender::MASSEN old(maTable(), project.string(), 3);
        ASSERT_EQ(old._XSIRC, 0);
    }
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(run(), 0);
    // In the order of the position index.
    EXPECT_EQ(records(), (std::vector<std::string>{"01020010//000=5", "01020020/LB001/000=2.5", "01020080//000=0"}));

    dbf::Table t;
    ASSERT_TRUE(t.open(maTable(), dbf::Share::Shared));
    // Record 2 belongs to 01020020; it is used to check the fields that do not come from the
    // position.
    ASSERT_TRUE(t.goTo(2));
    EXPECT_EQ(t.getNumber("NROB1"), -1);
    EXPECT_EQ(t.getNumber("NROB3"), -1);
    // The token counts as 12 characters, the 11 of <Allgemein> and a blank after it, and blanks
    // fill the rest of the field. The trimmed reading hides that blank, so the untrimmed value is
    // checked as well.
    EXPECT_EQ(t.getString("OB1"),
              tender::KXALLGEMEINTOKEN() + std::string(t.field(t.fieldPos("OB1")).length - 12, ' '));
    EXPECT_EQ(t.getString("OB1", true), "<Allgemein>");
    EXPECT_EQ(t.getString("OB1").substr(0, 12), "<Allgemein> ");
    EXPECT_EQ(t.getString("OB3_1"), t.getString("OB1"));
    EXPECT_EQ(t.getString("OBOZ1", true), "0");
    EXPECT_EQ(t.getNumber("INPUTMODE"), 2);
    t.close();

    // The quantity-record table opens on the new records in its key order.
    tender::MASSEN fresh(maTable(), project.string(), 3);
    ASSERT_EQ(fresh._XSIRC, 0);
    std::vector<std::string> ordered;
    // Walks through the index that MASSEN opens, whereas records() goes by record number; both
    // have to agree on the three OZs.
    for (fresh.ODB()->goTop(); !fresh.ODB()->eof(); fresh.ODB()->skip(1))
        ordered.push_back(fresh.ODB()->getString("OZ", true));
    EXPECT_EQ(ordered, (std::vector<std::string>{"01020010", "01020020", "01020080"}));
}

// A second run after a position stopped taking a quantity: the first two
// records come out as before, so the indexes of the first run would still
// pass for the table; they go, and the next opening builds them anew.
TEST_F(AtLvMassen, ARunWithFewerRecordsOpensOnItsOwnRecordsOnly) {
    settings();
    atPositions({{"01020010", "000", "N", "N", "", 1},
                 {"01020020", "000", "N", "N", "", 2},
                 {"01020030", "000", "N", "N", "", 3}});
    // Lists the records in index order. The early return takes the place of ASSERT, which cannot
    // be used in a lambda that returns a value, and keeps the walk off a table that did not open.
    auto opened = [&] {
        std::vector<std::string> ordered;
        tender::MASSEN fresh(maTable(), project.string(), 3);
        EXPECT_EQ(fresh._XSIRC, 0);
        if (fresh._XSIRC != 0) return ordered;
        for (fresh.ODB()->goTop(); !fresh.ODB()->eof(); fresh.ODB()->skip(1))
            ordered.push_back(fresh.ODB()->getString("OZ", true) + "=" + numberText(fresh.ODB()->getNumber("MENGE")));
        return ordered;
    };
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(opened(), (std::vector<std::string>{"01020010=1", "01020020=2", "01020030=3"}));
    {
        // The exclusive opening ends with this block, before the second run needs the position
        // table.
        dbf::Table pos;
        ASSERT_TRUE(pos.open(posTable(), dbf::Share::Exclusive));
        ASSERT_TRUE(pos.goTo(3));
        ASSERT_TRUE(pos.putString("POSART1", "H"));  // now a note
        ASSERT_TRUE(pos.commit());
    }
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(records(), (std::vector<std::string>{"01020010//000=1", "01020020//000=2"}));
    // An index left from the first run would still have a key for the third record, 01020030.
    // Reading through the index as well as by record number brings that out.
    EXPECT_EQ(opened(), (std::vector<std::string>{"01020010=1", "01020020=2"}));
}

TEST_F(AtLvMassen, ATableWithoutTheItemFieldsIsBroughtUpToThemFirst) {
    settings();
    atPositions({{"01020010", "000", "N", "N", "", 5}});
    // As created, before the fields of the item OZs were added.
    ASSERT_TRUE(tender::CHECKKXMA(maTable()));
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(run(), 0);
    // The OZ and quantity alone do not show whether the table was extended; the check of OBOZ1
    // below does, since that field comes with the run.
    EXPECT_EQ(records(), std::vector<std::string>{"01020010//000=5"});
    dbf::Table t;
    ASSERT_TRUE(t.open(maTable(), dbf::Share::Shared));
    ASSERT_TRUE(t.goTo(1));
    EXPECT_EQ(t.getString("OBOZ1", true), "0");
}

TEST_F(AtLvMassen, NotesAndClausesOnlyLeaveAnEmptyTable) {
    settings();
    atPositions({{"01020060", "000", "H", "N", "", 0}, {"01020070", "000", "V", "N", "", 0}});
    // An old record for the note itself, so an empty table at the end means that it was removed
    // and not merely that nothing was added.
    quantities({{"01020060", 7}});
    gt::queueAnswer(gui::IDYES);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(records().empty());
}

TEST_F(AtLvMassen, APositionTableHeldByAnotherProcessChangesNothing) {
    settings();
    atPositions({{"01020010", "000", "N", "N", "", 5}});
    quantities({{"01020010", 7}});
    dbf::Table held;
    // The child takes the table exclusively and reports H once it has it; only then does the test
    // go on.
    testsupport::HoldingChild holder([&] { return held.open(posTable(), dbf::Share::Exclusive) ? 'H' : 'x'; });
    ASSERT_EQ(holder.answer(), 'H');
    gt::queueAnswer(gui::IDYES);
    // After the Yes to overwriting, the No answers decline further attempts to open the table.
    // There are four so that the test does not depend on how often it is asked.
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(run(), 1);
    holder.release();
    EXPECT_EQ(records(), std::vector<std::string>{"01020010//000=7"});
}

// Here the target of the rebuild is held and not its source, so the run can read the positions but
// has nowhere to put the records.
TEST_F(AtLvMassen, AQuantityTableHeldByAnotherProcessChangesNothing) {
    settings();
    atPositions({{"01020010", "000", "N", "N", "", 5}});
    quantities({{"01020010", 7}});
    dbf::Table held;
    testsupport::HoldingChild holder([&] { return held.open(maTable(), dbf::Share::Exclusive) ? 'H' : 'x'; });
    ASSERT_EQ(holder.answer(), 'H');
    gt::queueAnswer(gui::IDYES);
    for (int i = 0; i < 4; ++i) gt::queueAnswer(gui::IDNO);
    EXPECT_EQ(run(), 1);
    // records() opens this very table, so the exclusive hold has to end first; otherwise the
    // result would be the unreadable line.
    holder.release();
    EXPECT_EQ(records(), std::vector<std::string>{"01020010//000=7"});
}

}  // namespace
