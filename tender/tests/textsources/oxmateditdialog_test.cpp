// The master-position editor of the material catalogue on a small material
// table: opening, the two modes, the checks of a save, renaming, deleting,
// what the long text is stored as, a record held elsewhere, and the way back
// into the catalogue dialog through its "Stammpositionen editieren ...".
#include "tender/textsources/oxmateditdialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>

#include "app/tables/oopendbf.h"
#include "app/tests/workbook_readback.h"
#include "app/ui/laterdialog.h"
#include "common/strings.h"
#include "common/value.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/tests/tender_testenv.h"
#include "tender/tests/zveh_testenv.h"
#include "tender/textsources/zvehdialogs.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;

namespace {

// Every test starts from the same four records and its own database handle, both set up in SetUp.
// The dialogs write through db, while the checks read the file back through separate handles.
class OxmatEditor : public tender_test::TenderEnv {
protected:
    void SetUp() override {
        TenderEnv::SetUp();
        gui::ensureApplication();
        table = in("OXMAT.DBF");
        // A MATCODE is the four characters of the subgroup followed by the entry's own code: 0102
        // and K1 give 0102K1. The record order matters too, because the lock test addresses K1 as
        // record 2.
        zveh_test::writeMaterialTable(table, {{"01024711", "m", "Mantel", "leitung", "Lang und breit"},
                                              {"0102K1", "St", "Kasten", "", ""},
                                              {"0102K2", "St", "Deckel", "", ""},
                                              {"0201S1", "St", "Schalter", "", ""}});
        // The table is opened shared because the read-back helpers and the child process open the
        // same file while db still holds it. A failed assertion here keeps the test body from
        // running, so no dialog gets a null handle.
        ASSERT_TRUE(app::OPENDBSHARED(table, {{in("OXMAT.NTX"), "MATCODE"}}, false, db));
        // The second subgroup, 0103, has no record in the table on purpose; the empty-list test
        // depends on that.
        groups = {{"Kabel", "01  ", {{"Kabel NYM", "0102    ", "0102    "}, {"Leer", "0103    ", "0103    "}}},
                  {"Schalter", "02  ", {{"Wippschalter", "0201    ", "0201    "}}}};
    }
    void TearDown() override {
        // The table handle is dropped before the base class takes down its environment. The
        // dialogs hold a raw pointer to it, but as locals of the test bodies they are already gone
        // by now.
        db.reset();
        gt::reset();
        TenderEnv::TearDown();
    }
    static std::string oxmatSel(OXMATEDITDIALOG& d, const char* lb) {
        const auto& l = d.get<gui::ListBox>(lb);
        return l.currentItemNo() > 0 ? l.itemText(l.currentItemNo()) : "<none>";
    }
    // A row reads code, tab, first short text, blank, second short text. With an empty second text
    // the blank remains, which is why the expected rows look like "K1\tKasten ".
    static std::vector<std::string> oxmatItems(OXMATEDITDIALOG& d) {
        std::vector<std::string> out;
        const auto& l = d.get<gui::ListBox>("THELISTBOX3");
        for (int i = 1; i <= l.itemCount(); ++i) out.push_back(l.itemText(i));
        return out;
    }
    static void oxmatSet(OXMATEDITDIALOG& d, const char* field, const std::string& text) {
        d.control(field)->setCaption(text);
    }
    // The stored entries that are not deleted: code -> unit|kurz1|kurz2|long text.
    std::map<std::string, std::string> oxmatStored() {
        // A fresh handle reads what has reached the file, not what the dialog or db may still hold
        // in memory. Should a code occur twice, the later record wins in the map.
        std::map<std::string, std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(table));
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            EXPECT_TRUE(t.goTo(r));
            // Deleted records still count in lastRec and have to be skipped by hand.
            if (t.deleted()) continue;
            // K1 as set up gives "0102K1" -> "St|Kasten||". The fields lose their blank padding,
            // but the long text is taken untrimmed so that stray characters at its end show up.
            out[common::rtrimSpaces(t.getString("MATCODE"))] = common::rtrimSpaces(t.getString("EINHEIT")) + "|" +
                                                               common::rtrimSpaces(t.getString("KURZTEXT1")) + "|" +
                                                               common::rtrimSpaces(t.getString("KURZTEXT2")) + "|" +
                                                               t.getMemo("LANGTEXT");
        }
        return out;
    }
    // Counts deleted records as well, so an appended record is noticed even when oxmatStored would
    // not list it.
    std::uint32_t oxmatRecords() {
        dbf::Table t;
        EXPECT_TRUE(t.open(table));
        return t.lastRec();
    }
    std::string table;
    app::OXDBSERVERPTR db;
    ZVEHGROUPLIST groups;
};

TEST_F(OxmatEditor, OpeningSelectsTheEntryAndLoadsIt) {
    // The two numbers are the positions of group and subgroup, counted from 1. The entry is named
    // by its code without the subgroup's 0102.
    OXMATEDITDIALOG d(nullptr, groups, db.get(), 1, 1, "K1");
    EXPECT_EQ(oxmatSel(d, "THELISTBOX1"), "Kabel");
    EXPECT_EQ(oxmatSel(d, "THELISTBOX2"), "Kabel NYM");
    // 0201S1 is missing here because the list holds the entries of the chosen subgroup, 0102.
    EXPECT_EQ(oxmatItems(d), (std::vector<std::string>{"4711\tMantel leitung", "K1\tKasten ", "K2\tDeckel "}));
    EXPECT_EQ(oxmatSel(d, "THELISTBOX3"), "K1\tKasten ");
    EXPECT_EQ(d.control("THESINGLELINEEDIT1")->caption(), "K1");
    EXPECT_EQ(d.control("THESINGLELINEEDIT4")->caption(), "St");
    EXPECT_EQ(d.control("THESINGLELINEEDIT2")->caption(), "Kasten");
    EXPECT_EQ(d._XCSHOWNCODE, "0102K1");
    EXPECT_FALSE(d.isNewMode());
    EXPECT_TRUE(d.control("PUSHBUTTON1")->isEnabled());
    EXPECT_FALSE(d.control("ERRMSG")->isVisible());
    // An entry text found nowhere selects the first entry.
    OXMATEDITDIALOG first(nullptr, groups, db.get(), 1, 1, "XX");
    EXPECT_EQ(oxmatSel(first, "THELISTBOX3"), "4711\tMantel leitung");
    EXPECT_EQ(first.control("THEMULTILINEEDIT1")->caption(), "Lang und breit");
    // Selecting the other group shows its first subgroup and entry.
    first.get<gui::ListBox>("THELISTBOX1").setCurrentItemNo(2);
    // The test calls the selection handler itself after moving the selection; the handler then
    // refills the lists below and the fields.
    first.LISTBOXSELECT("THELISTBOX1");
    EXPECT_EQ(oxmatSel(first, "THELISTBOX2"), "Wippschalter");
    EXPECT_EQ(first.control("THESINGLELINEEDIT1")->caption(), "S1");
}

TEST_F(OxmatEditor, EmptySubgroupDisablesTheFieldsUntilNew) {
    // Position 2 in the first group is "Leer", the subgroup without entries.
    OXMATEDITDIALOG d(nullptr, groups, db.get(), 1, 2, "");
    EXPECT_TRUE(oxmatItems(d).empty());
    for (const char* c : {"PUSHBUTTON1", "PUSHBUTTON3", "THESINGLELINEEDIT1", "THEMULTILINEEDIT1", "THEFIXEDTEXT1"})
        EXPECT_FALSE(d.control(c)->isEnabled()) << c;
    // What stays usable are the ways out of the empty subgroup: another group, the new mode, or
    // closing.
    for (const char* c : {"THELISTBOX1", "THERADIOBUTTON2", "PUSHBUTTON2"}) EXPECT_TRUE(d.control(c)->isEnabled()) << c;
    d.get<gui::CheckBox>("THERADIOBUTTON2").press();
    EXPECT_TRUE(d.isNewMode());
    // New mode allows saving but not deleting, as there is no stored entry behind the fields.
    EXPECT_TRUE(d.control("PUSHBUTTON3")->isEnabled());
    EXPECT_FALSE(d.control("PUSHBUTTON1")->isEnabled());
    // The blanks around the inputs are deliberate. The leading one in " kg " must be gone from the
    // stored unit, and the trailing ones in "Erstes  " from the list row.
    oxmatSet(d, "THESINGLELINEEDIT1", "A1 ");
    oxmatSet(d, "THESINGLELINEEDIT4", " kg ");
    oxmatSet(d, "THESINGLELINEEDIT2", "Erstes  ");
    d.press("PUSHBUTTON3");
    EXPECT_EQ(oxmatItems(d), (std::vector<std::string>{"A1\tErstes "}));
    EXPECT_EQ(oxmatStored()["0103A1"], "kg|Erstes||");
    EXPECT_TRUE(d.isNewMode());
}

TEST_F(OxmatEditor, NewEntryCopiesTheShownOneAndChecksTheCode) {
    OXMATEDITDIALOG d(nullptr, groups, db.get(), 1, 1, "4711");
    d.get<gui::CheckBox>("THERADIOBUTTON2").press();
    // Switching to new mode empties just the code; the other fields keep the values of the entry
    // shown before as a template.
    EXPECT_EQ(d.control("THESINGLELINEEDIT1")->caption(), "");
    EXPECT_EQ(d.control("THESINGLELINEEDIT2")->caption(), "Mantel");
    // The blank-only code counts as empty, and " 4711 " is trimmed before the lookup, so it
    // collides with 01024711.
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {{"", "Ungültiger Materialcode."},
                 {"   ", "Ungültiger Materialcode."},
                 {"K1", "Materialcode existiert bereits."},
                 {" 4711 ", "Materialcode existiert bereits."}};
    const std::size_t before = oxmatRecords();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        oxmatSet(d, "THESINGLELINEEDIT1", c.code);
        EXPECT_FALSE(d.SAVENEWTEXT());
        EXPECT_EQ(d.control("ERRMSG")->caption(), c.message);
        // A refused code stays in the field exactly as typed, blanks included, so the user can
        // correct it.
        EXPECT_EQ(d.control("THESINGLELINEEDIT1")->caption(), c.code);
    }
    EXPECT_EQ(oxmatRecords(), before);
    oxmatSet(d, "THESINGLELINEEDIT1", "4712");
    EXPECT_TRUE(d.SAVENEWTEXT());
    EXPECT_FALSE(d.control("ERRMSG")->isVisible());
    EXPECT_EQ(oxmatSel(d, "THELISTBOX3"), "4712\tMantel leitung");
    // Unit, short texts and long text were never entered in this test; they come from 4711, which
    // itself must stay as it was.
    EXPECT_EQ(oxmatStored()["01024712"], "m|Mantel|leitung|Lang und breit");
    EXPECT_EQ(oxmatStored()["01024711"], "m|Mantel|leitung|Lang und breit");
}

TEST_F(OxmatEditor, RenamingMovesTheEntryAndAGoneEntryWritesNothing) {
    OXMATEDITDIALOG d(nullptr, groups, db.get(), 1, 1, "K1");
    oxmatSet(d, "THESINGLELINEEDIT1", "K9");
    oxmatSet(d, "THESINGLELINEEDIT2", "Kasten neu");
    d.press("PUSHBUTTON3");
    EXPECT_EQ(oxmatSel(d, "THELISTBOX3"), "K9\tKasten neu ");
    auto stored = oxmatStored();
    // count is used because operator[] would insert the missing key into the snapshot, which is
    // compared again further down.
    EXPECT_EQ(stored.count("0102K1"), 0u);
    EXPECT_EQ(stored["0102K9"], "St|Kasten neu||");
    // The entry on show is still the one loaded as K1, so K9 counts as taken.
    EXPECT_FALSE(d.SAVEOLDTEXT());
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Materialcode existiert bereits.");
    // A third code: the loaded entry is no longer there, nothing is written.
    oxmatSet(d, "THESINGLELINEEDIT1", "K8");
    // K8 is free, so the check for a taken code passes and the save fails one step later, when
    // 0102K1 is looked up and has gone with the rename.
    EXPECT_FALSE(d.SAVEOLDTEXT());
    EXPECT_EQ(d.control("ERRMSG")->caption(), "Materialcode nicht gefunden.");
    EXPECT_EQ(oxmatStored(), stored);
    // Saving under the entry's own code is allowed.
    d.LISTBOXSELECT("THELISTBOX3");
    // The reselection above made K9 the loaded entry. Its code in the field now matches the loaded
    // one and no longer counts as taken.
    oxmatSet(d, "THESINGLELINEEDIT4", "Pa");
    EXPECT_TRUE(d.SAVEOLDTEXT());
    EXPECT_EQ(oxmatStored()["0102K9"], "Pa|Kasten neu||");
}

TEST_F(OxmatEditor, DeletingSelectsTheNeighbour) {
    OXMATEDITDIALOG d(nullptr, groups, db.get(), 1, 1, "4711");
    // Deleting the first row selects the one that follows, deleting the last row selects the one
    // before it, and deleting the sole remaining row leaves no selection.
    struct Step {
        const char* select;
        const char* after;
        std::size_t left;
    } steps[] = {{"4711", "K1\tKasten ", 2}, {"K2", "K1\tKasten ", 1}, {"K1", "<none>", 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.select);
        // The entry is chosen explicitly because the previous deletion left the selection
        // elsewhere: after step one it is on K1, but step two deletes K2.
        d.INIT_LB3(std::string(s.select));
        d.INIT_MLE1();
        d.press("PUSHBUTTON1");
        EXPECT_EQ(oxmatSel(d, "THELISTBOX3"), s.after);
        EXPECT_EQ(oxmatItems(d).size(), s.left);
    }
    EXPECT_EQ(d.control("THESINGLELINEEDIT1")->caption(), "");
    EXPECT_FALSE(d.control("PUSHBUTTON1")->isEnabled());
    EXPECT_FALSE(d.control("PUSHBUTTON3")->isEnabled());
    // The one left is 0201S1, which belongs to the other subgroup.
    EXPECT_EQ(oxmatStored().size(), 1u);
}

TEST_F(OxmatEditor, LongTextIsStoredAsWrappedLinesWithoutTabs) {
    OXMATEDITDIALOG d(nullptr, groups, db.get(), 1, 1, "K1");
    // At 79 characters this is longer than the 55 allowed for a stored line, so it has to be
    // wrapped.
    const std::string words = "Kabelkasten aus verzinktem Stahlblech mit Deckel und Schrauben, fertig montiert";
    oxmatSet(d, "THEMULTILINEEDIT1", "a\tb\n" + words);
    // Leaving the long text saves the entry and moves on to the list.
    d.EDITFOCUSCHANGE("THEMULTILINEEDIT1", true);
    // Gaining the focus alone writes nothing.
    EXPECT_EQ(oxmatStored()["0102K1"], "St|Kasten||");
    d.EDITFOCUSCHANGE("THEMULTILINEEDIT1", false);
    // The tab after "a" has become three blanks and the line now ends in CR LF, which makes seven
    // characters up to there.
    EXPECT_EQ(d.control("THEMULTILINEEDIT1")->caption().substr(0, 7), "a   b\r\n");
    // The file is read by an independent DBF reader here. Printing with repr keeps a text with
    // line breaks on one output line, so rows[1] is the second record, K1.
    std::vector<std::string> rows;
    for (const auto& line : readback::pythonLines("import dbfread,sys\n"
                                                  "for r in dbfread.DBF(sys.argv[1]):\n"
                                                  "  print(repr(r['LANGTEXT']))",
                                                  {table}, false))
        rows.push_back(line + "\n");
    ASSERT_GE(rows.size(), 2u);
    std::string want = "'a   b";
    // The backslashes are doubled because repr prints CR LF as the four visible characters \r\n.
    // The breaks stand between lines, with none after the last.
    for (const auto& l : common::MEMO2ARRAY(words, 55)) want += "\\r\\n" + common::trimSpaces(l);
    EXPECT_EQ(rows[1], want + "'\n");
    for (const auto& l : common::MEMO2ARRAY(words, 55)) EXPECT_LE(l.size(), 55u);
}

TEST_F(OxmatEditor, RecordHeldElsewhereAsksAndNoWritesNothing) {
    OXMATEDITDIALOG d(nullptr, groups, db.get(), 1, 1, "K1");
    // A static table outlives the lambda, so the lock is not dropped when the lambda returns.
    static dbf::Table other;
    // Record 2 is K1, the entry the dialog has loaded. The answer is 'H' only if opening,
    // positioning and locking all succeeded.
    testsupport::HoldingChild child([&] { return other.open(table) && other.goTo(2) && other.rlock() ? 'H' : 'x'; });
    ASSERT_EQ(child.answer(), 'H');
    const auto before = oxmatStored();
    const std::uint32_t records = oxmatRecords();
    // The answer must be queued before the save, since the question comes up inside SAVEOLDTEXT.
    gt::queueAnswer(gui::IDNO);
    oxmatSet(d, "THESINGLELINEEDIT4", "kg");
    EXPECT_FALSE(d.SAVEOLDTEXT());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_NE(gt::shownBoxes()[0].text.find("z.Z. gesperrt."), std::string::npos);
    child.release();
    EXPECT_EQ(oxmatStored(), before);
    // An appended record that was deleted again would not show in the map comparison, but it would
    // here.
    EXPECT_EQ(oxmatRecords(), records);
}

// Through the catalogue dialog's button: "Schliessen" hands back the new
// entry, on which the catalogue dialog positions its lists; Escape hands
// nothing back, while the saves stay.
TEST_F(OxmatEditor, OpenedFromTheCatalogueDialog) {
    installOxmatEditDialog();
    setZvehAllowStammpos(true);
    const ZVEHGROUPLIST noZveh;
    // Both rounds work on the same table, so N1 from the first still exists in the second, and the
    // second needs a code of its own.
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close);
        const std::string code = close ? "N1" : "N2";
        // The -1 makes the position checks below fail if the editor never opened.
        int group = -1, subgroup = -1;
        // The callback runs while z.press is still busy with the editor, so the positions it notes
        // can be checked as soon as press returns.
        gt::onDialog("OXMATEDITDIALOG", [&](gui::Dialog& shown) {
            auto& e = dynamic_cast<OXMATEDITDIALOG&>(shown);
            group = e.get<gui::ListBox>("THELISTBOX1").currentItemNo();
            subgroup = e.get<gui::ListBox>("THELISTBOX2").currentItemNo();
            e.get<gui::CheckBox>("THERADIOBUTTON2").press();
            e.control("THESINGLELINEEDIT1")->setCaption(code);
            // The save comes before either way of leaving, so the new entry is stored in both
            // rounds.
            e.press("PUSHBUTTON3");
            if (close)
                e.press("PUSHBUTTON2");
            else
                e.pressEscape();
        });
        // "E0201.S1" names subgroup 0201 and entry S1, so the editor should open on group 2,
        // subgroup 1.
        ZVEHDIALOG z(nullptr, noZveh, nullptr, "E0201.S1", groups, db.get());
        z.press("PUSHBUTTON3");
        EXPECT_EQ(group, 2);
        EXPECT_EQ(subgroup, 1);
        EXPECT_EQ(oxmatStored().count("0201" + code), 1u);
        const auto& lb = z.get<gui::ListBox>("THELISTBOX3");
        // N1 shows "Schalter" because the new entry was copied from S1. After Escape the list is
        // still on S1, although N2 has been stored.
        EXPECT_EQ(lb.itemText(lb.currentItemNo()), close ? "N1\tSchalter " : "S1\tSchalter ");
    }
}

TEST_F(OxmatEditor, Screenshot) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    OXMATEDITDIALOG d(nullptr, groups, db.get(), 1, 1, "4711");
    // This checks just that the picture could be written, not what it shows.
    EXPECT_TRUE(d.savePng(dir + "/OXMATEditWin.png"));
}

}  // namespace
