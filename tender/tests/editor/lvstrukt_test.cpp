// The structure dialog with its title edit and pick dialogs, the copy source
// and the copy options: the checks of a title, marking titles to copy, the
// clearing of copied values, the queue of changes and what OK and Cancel
// leave in the tables.
#include "tender/editor/lvstrukt.h"

#include <QDialog>
#include <fstream>
#include <sstream>

#include "app/values/oysetup.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/editor/lvserver.h"
#include "tender/editor/lvstruktedit.h"
#include "tender/model/kxtables.h"
#include "tender/model/lvnachl.h"
#include "tender/revisionlinks.h"
#include "tender/tests/positions_testenv.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;
using tender_test::MaRow;
using tender_test::PosRow;

namespace {

using V = std::vector<std::string>;

// Pictures go to gui-png below the build directory. create_directories also succeeds when the
// folder is already there, so a repeated run needs no preparation.
std::string struktPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Binary mode keeps the bytes exactly as they are on disk, so two calls around an action show
// whether a table was touched. A file that does not open yields an empty string.
std::string struktFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A position key as the tests' key lists give it.
std::string struktKey(const std::string& title, const std::string& number) {
    // The title is padded with blanks to the four places of the two title levels, so "01" and
    // "0010" give "01  0010/000", while "0101" fills its places and gives "01010010/000". The
    // suffix is fixed, so the helper fits only positions whose sub-number is 000.
    std::string t = title;
    t.resize(4, ' ');
    return t + number + "/000";
}

// A position OZ of the mask 1122PPPPI: title levels, number, blank index.
std::string struktPosOz(const std::string& title, const std::string& number) {
    // The result has nine characters: four for the title, four for the number and one blank for
    // the index. "01" with "0010" becomes "01  0010 ". Without the padding the number would slide
    // into the places of the second title level.
    std::string t = title;
    t.resize(4, ' ');
    return t + number + " ";
}

// The fixture is itself the owner that the dialogs ask for their tables: a test passes *this and
// the dialog reaches lv_, titel_ and nachl_ through the overrides. A test therefore first fills
// the table files, then calls openAll, and only then builds a dialog.
class Structure : public tender_test::RevisionEnv, public LVEDITOROWNER {
protected:
    // The discount table is created here, but nothing is opened yet, because the tests still have
    // to write their own rows into the files before openAll.
    void SetUp() override {
        RevisionEnv::SetUp();
        gui::ensureApplication();
        pa._XSILVSTEPSIZE = 10;
        ASSERT_TRUE(CHECKKXNACHL(nachlTable()));
    }
    // The objects go in the reverse order of openAll: nachl_ was built from *titel_, so it is
    // released before the title list. The base class follows last, when the objects on its files
    // are gone.
    void TearDown() override {
        nachl_.reset();
        titel_.reset();
        lv_.reset();
        RevisionEnv::TearDown();
    }
    std::string nachlTable() const { return in("3__KXNACHL.DBF"); }
    // Title discounts on these OZs.
    void discounts(const V& ozs) {
        // The table is opened exclusively, so this belongs before openAll, which opens the same
        // file for nachl_. The rows are appended in the order of the list, and nachlOzs later
        // reports them in that physical order.
        dbf::Table t;
        ASSERT_TRUE(t.open(nachlTable(), dbf::Share::Exclusive));
        for (const std::string& oz : ozs) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putLogical("INPROZENT", true));
            EXPECT_TRUE(t.putNumber("PROZENT", -3));
        }
    }
    // The position table is checked before openLv uses it, and titel_ must exist before nachl_,
    // which takes a reference to it. A failing ASSERT leaves just this helper, not the calling
    // test, so a null pointer later in a test can stem from here.
    void openAll() {
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        lv_ = openLv();
        ASSERT_EQ(lv_->_XSIRC, 0);
        titel_ = std::make_unique<LVTITEL>(titleTable(), mask);
        nachl_ = std::make_unique<LVNACHL>(nachlTable(), in("3__KXNACHL.NTX"), mask, *titel_);
    }
    QWidget* ownerWindow() override { return nullptr; }
    // The three table accessors dereference their pointers without a check; before openAll there
    // is nothing behind them.
    LV& OLV() override { return *lv_; }
    LVNACHL& ONACHL() override { return *nachl_; }
    classification::OZMASKE& OOZMASKE() override { return mask; }
    LVTITEL& OTITEL() override { return *titel_; }

    // Reads the list in memory, which the dialog changes at once. storedTitles reads the table
    // instead, so the two differ between an edit and its OK.
    V titleOzs() const {
        V out;
        for (const TITEL& t : titel_->ATITEL()) out.push_back(t.OZ);
        return out;
    }
    // A second LVTITEL loads the titles from the file anew, so the result shows what was really
    // written and not what titel_ holds.
    V storedTitles() {
        LVTITEL fresh(titleTable(), mask);
        V out;
        for (const TITEL& t : fresh.ATITEL()) out.push_back(t.OZ);
        return out;
    }
    V nachlOzs() {
        V out;
        // The walk goes by record number and skips deleted records, so the result is in physical
        // and not in sorted order. A discount that is renamed keeps its place in the list.
        app::OXDBSERVER& db = *nachl_->ODB();
        for (std::uint32_t r = 1; r <= db.lastRec(); ++r)
            if (db.goTo(r) && !db.deleted()) out.push_back(db.getString("OZ", true));
        return out;
    }
    // Writes an event as one short text: a rename from 01 to 05 reads "REN 01>05", and an event
    // without a new number reads "DELPOS 01". The order of the queue is kept, because the tests
    // check it along with the content.
    static V queue(const LVSTRUKTDIALOG& d) {
        V out;
        for (const auto& e : d._XAEVENTS) out.push_back(e.kind + " " + e.oz + (e.newOz.empty() ? "" : ">" + e.newOz));
        return out;
    }
    // Selects the rows (1-based) of the title list as a click does.
    static void selectRows(LVSTRUKTDIALOG& d, const std::vector<int>& rows) {
        // The old selection is dropped first, so the rows replace it instead of adding to it, and
        // an empty list leaves nothing selected. DISPATCHLVS then lets the dialog react; the
        // button states are read after it.
        auto& lv = d.get<gui::ListView>("LVTITEL");
        lv.deselectAll();
        for (int r : rows) lv.selectItem(r);
        d.DISPATCHLVS("LVTITEL");
    }
    // Moves the tree to a title and has the list refilled with that node's sub-titles. The OZ "0"
    // stands for the root, whose list shows the titles of the first level.
    static void selectTree(LVSTRUKTDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.get<gui::TreeView>("TVTITEL").selectItem(oz));
        d.UPDATELISTVIEW();
    }
    static V listOzs(LVSTRUKTDIALOG& d) {
        V out;
        auto& lv = d.get<gui::ListView>("LVTITEL");
        for (int i = 1; i <= lv.itemCount(); ++i) out.push_back(lv.text(i, "LVSTRUKT_OZ"));
        return out;
    }
    static bool enabled(gui::Dialog& d, const char* name) { return d.control(name)->isEnabled(); }
    // Edits the title selected in the tree to the external OZ through the edit dialog.
    static void editTo(LVSTRUKTDIALOG& d, const std::string& from, const std::string& to) {
        // The handler has to be in place before PBEDIT, which opens the edit dialog and runs it.
        // It takes a copy of the target, since it is stored, and is removed afterwards so that a
        // later edit does not enter the old number. The entry is in external form: "5" ends up as
        // "05".
        selectTree(d, from);
        gt::onDialog("LVSTRUKTEDITDIALOG", [to](gui::Dialog& e) {
            e.get<gui::Edit>("SLEOZ").setText(to);
            static_cast<LVSTRUKTEDITDIALOG&>(e).PBOK();
        });
        d.PBEDIT();
        gt::removeDialogHandler("LVSTRUKTEDITDIALOG");
    }

    // All three stay empty until openAll has run.
    std::unique_ptr<LV> lv_;
    std::unique_ptr<LVTITEL> titel_;
    std::unique_ptr<LVNACHL> nachl_;
};

// ---- title edit

TEST_F(Structure, TitleEditChecks) {
    // The three positions set up the parent rule: 01 holds a position of its own, 02 holds only a
    // note (type H), and 05 has a position only inside its sub-title 0501. A new sub-title is
    // therefore refused below 01 and allowed below 02 and 05.
    titles({"01", "02", "03", "05", "0501"});
    positions({{struktPosOz("01", "0010")}, {struktPosOz("02", "0010"), "000", "H"}, {struktPosOz("0501", "0010")}});
    openAll();
    const std::string invalid = "Ungültige Ordnungszahl für OZ-Maske 1122PPPPI.";
    struct Case {
        bool isNew;
        std::string old, entered, error;
    } cases[] = {
        {true, "", "1.2", "Leitungspositionen in übergeordnetem Titel."},
        {true, "", "2.1", ""},  // only notes in the parent
        {true, "", "5.2", ""},  // positions only in a sub-title
        {true, "", "6.1", ""},  // missing parent
        {true, "", "1", "Dieser LV-Titel existiert bereits."},
        {true, "", "123", invalid},
        {true, "", "A1", invalid},
        {false, "02", "2", ""},
        {false, "02", "3", "Dieser LV-Titel existiert bereits."},
        {false, "02", "3.1", "Diese OZ-Änderung ist nicht möglich."},
        {false, "02", "4", ""},
    };
    // Each case gets a new dialog, so no error text or end state carries over. For an existing
    // title 02, entering its own number passes although 02 is in the list, 3 collides with another
    // title, and 3.1 is refused because it would move the title to another level.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        LVSTRUKTEDITDIALOG dlg(*this, c.old, c.isNew ? "" : "Alt", "", c.isNew);
        // The edit shows the external form, so the stored "02" appears as "2"; padding is trimmed
        // before the comparison. A new title starts with an empty field.
        EXPECT_EQ(common::trimSpaces(dlg.get<gui::Edit>("SLEOZ").text()), c.isNew ? "" : "2");
        dlg.get<gui::Edit>("SLEOZ").setText(c.entered);
        dlg.get<gui::Edit>("SLETITELZ1").setText("Neu  ");
        dlg.PBOK();
        // The end state and the message belong together: a refused entry leaves the dialog open
        // with its reason in ERRMSG, an accepted one ends it with an empty line.
        EXPECT_EQ(dlg.isEnded(), c.error.empty());
        EXPECT_EQ(dlg.control("ERRMSG")->caption(), c.error);
        if (c.error.empty()) {
            // The blanks typed behind the text are cut when OK takes the value over.
            EXPECT_EQ(dlg._XCTITELZ1, "Neu");
        }
    }
    LVSTRUKTEDITDIALOG dlg(*this, "", "", "", true);
    // The field itself enforces the limit: of 45 characters set, 40 remain, without an error
    // message.
    dlg.get<gui::Edit>("SLETITELZ2").setText(std::string(45, 'x'));
    EXPECT_EQ(dlg.get<gui::Edit>("SLETITELZ2").text().size(), 40u);
    EXPECT_EQ(titleOzs(), (V{"01", "02", "03", "05", "0501"}));  // the dialog changes no title
}

// ---- picks

TEST_F(Structure, MultiplePickMarks) {
    titles({"01", "0101", "0102", "02", "0201"});
    LVTITEL source(titleTable(), mask);
    // The selection event is raised by hand after the node is chosen, so that the dialog adjusts
    // its buttons and the next PBMARK works on this node.
    auto pickNode = [](LVSTRUKTPICKMULTIPLEDIALOG& d, const std::string& oz) {
        auto& tree = d.get<gui::TreeView>("TVTITEL");
        tree.selectItem(oz);
        tree.notify(gui::Event::SelectionChanged);
    };
    // The images serve as the visible state of a node: in the checks below 1 is unmarked, 3 is
    // marked and 4 is partly marked.
    auto image = [](LVSTRUKTPICKMULTIPLEDIALOG& d, const std::string& oz) {
        return d.get<gui::TreeView>("TVTITEL").item(oz)->image;
    };
    {
        // A parent below the lowest markable level never shows a mark.
        LVSTRUKTPICKMULTIPLEDIALOG d(nullptr, false, source, 2);
        auto& tv = d.get<gui::TreeView>("TVTITEL");
        EXPECT_EQ(tv.selectedItem(), "01");
        EXPECT_FALSE(enabled(d, "PBMARK"));
        EXPECT_FALSE(enabled(d, "PBOK"));
        pickNode(d, "0101");
        EXPECT_TRUE(enabled(d, "PBMARK"));
        d.PBMARK();
        pickNode(d, "0102");
        d.PBMARK();
        EXPECT_EQ(image(d, "01"), 1);
        // With the lowest markable level at 2, the result holds just the sub-titles. Title 01 is
        // not added as their parent, unlike in the dialog with level 1 further down.
        EXPECT_EQ(d._XAOZS, (V{"0101", "0102"}));
        pickNode(d, "01");
        d.PBMARK();  // disabled: nothing changes
        EXPECT_EQ(image(d, "01"), 1);
    }
    LVSTRUKTPICKMULTIPLEDIALOG d(nullptr, false, source, 1);
    auto& tv = d.get<gui::TreeView>("TVTITEL");
    pickNode(d, "0102");
    tv.notify(gui::Event::DoubleClicked);  // toggles: marks
    EXPECT_EQ(image(d, "0102"), 3);
    EXPECT_EQ(image(d, "01"), 4);  // partly marked, returned before its sub-title
    EXPECT_EQ(d._XAOZS, (V{"01", "0102"}));
    EXPECT_TRUE(enabled(d, "PBOK"));
    pickNode(d, "0101");
    d.PBMARK();
    // Both sub-titles are marked now, so the parent changes from partly to fully marked without
    // having been picked itself.
    EXPECT_EQ(image(d, "01"), 3);
    pickNode(d, "02");
    d.PBMARK();  // marks the subtree
    EXPECT_EQ(image(d, "0201"), 3);
    // The result follows the tree and not the order of marking: 0102 was marked before 0101 but
    // comes after it. A parent thus always stands before its sub-titles, which a paste needs to
    // create them in turn.
    EXPECT_EQ(d._XAOZS, (V{"01", "0101", "0102", "02", "0201"}));
    d.PBUNMARK();
    pickNode(d, "01");
    // A double click toggles. On the fully marked 01 it clears the title and its sub-titles; with
    // 02 already unmarked nothing is left, so OK is disabled again.
    tv.notify(gui::Event::DoubleClicked);  // marked: unmarks the subtree
    EXPECT_EQ(image(d, "0101"), 1);
    EXPECT_TRUE(d._XAOZS.empty());
    EXPECT_FALSE(enabled(d, "PBOK"));
    pickNode(d, "0101");
    d.PBMARK();
    d.get<gui::Button>("CBCOPYPOS").setChecked(true);
    // OK also takes over the check box: _XLPOS tells the caller that positions are wanted with the
    // titles.
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(d._XAOZS, (V{"01", "0101"}));
    EXPECT_TRUE(d._XLPOS);
}

TEST_F(Structure, SinglePick) {
    titles({"01", "0101", "02"});
    LVTITEL list(titleTable(), mask);
    // A preselected OZ that is in the list is found again in the tree. The unknown "07" further
    // down falls back to the first title, so the dialog still has a selection.
    LVSTRUKTPICKDIALOG d(nullptr, false, list, "0101");
    EXPECT_EQ(d.get<gui::TreeView>("TVTITEL").selectedItem(), "0101");
    d.PBOK();
    EXPECT_EQ(d._XCOZ, "0101");
    LVSTRUKTPICKDIALOG other(nullptr, false, list, "07");
    EXPECT_EQ(other.get<gui::TreeView>("TVTITEL").selectedItem(), "01");
    ASSERT_TRUE(CHECKKXLVTITEL(in("4__KXLVTITEL.DBF")));
    LVTITEL empty(in("4__KXLVTITEL.DBF"), mask);
    LVSTRUKTPICKDIALOG none(nullptr, false, empty, "");
    EXPECT_FALSE(enabled(none, "PBOK"));
    // The method is called directly, past the disabled button, to check that it also refuses by
    // itself when there is no title to return.
    none.PBOK();
    EXPECT_FALSE(none.isEnded());
}

// ---- copy source and options

class CopySource : public Structure {
protected:
    // A second project with revision 1: its settings, titles and positions.
    std::string sourceProject(const std::string& maskText, const std::string& name = "P2") {
        // The checks in this helper are EXPECT and not ASSERT, because a fatal assertion cannot be
        // used in a function that returns a value. A failed step is reported, but the steps after
        // it still run.
        const stdfs::path dir = projects / name;
        stdfs::create_directories(dir);
        EXPECT_TRUE(KXCHECKDBS(dir.string()));
        // The English edition's settings table, beside the (empty) KXSET.DBF.
        if (!stdfs::exists(dir / GETKXSET())) {
            stdfs::copy_file(dir / "KXSET.DBF", dir / GETKXSET());
            // The memo file has to carry the same base name as its table, so the last four
            // characters, the extension, are replaced: "NAME.DBF" gives "NAME.DBT".
            stdfs::copy_file(dir / "KXSET.DBT", dir / (GETKXSET().substr(0, GETKXSET().size() - 4) + ".DBT"));
        }
        // The settings are loaded and saved back to the same table with only the mask replaced.
        KXPROJEKTANGABEN spa((dir / GETKXSET()).string());
        spa._XCOZMASKE = maskText;
        EXPECT_TRUE(spa.SAVE2DB((dir / GETKXSET()).string()));
        const std::string t = (dir / "1__KXLVTITEL.DBF").string(), p = (dir / "1__KXLVPOS.DBF").string();
        CHECKKXLVTITEL(t);
        CHECKKXLVPOS(p);
        dbf::Table tt;
        EXPECT_TRUE(tt.open(t, dbf::Share::Exclusive));
        // Only 0201 receives positions below; 02, 03 and 04 stay without any of their own. The
        // source number in the heading lets a test recognise a title after it has been pasted
        // under a new number.
        for (const char* oz : {"02", "0201", "03", "04"}) {
            EXPECT_TRUE(tt.appendBlank());
            EXPECT_TRUE(tt.putString("OZ", oz));
            EXPECT_TRUE(tt.putString("TITELZ1", std::string("Quelle ") + oz));
        }
        tt.close();
        {
            // The inner block ends the exclusive hold on the position table before LV opens the
            // same file further down.
            dbf::Table pt;
            EXPECT_TRUE(pt.open(p, dbf::Share::Exclusive));
            for (const char* oz : {"02010010 ", "02010020 "}) {
                EXPECT_TRUE(pt.appendBlank());
                EXPECT_TRUE(pt.putString("OZ", oz));
                EXPECT_TRUE(pt.putString("UPOS", "000"));
                EXPECT_TRUE(pt.putString("POSART1", "N"));
                EXPECT_TRUE(pt.putString("KURZTEXT", "Kabel"));
                EXPECT_TRUE(pt.putString("MATCODE", "K1"));
                EXPECT_TRUE(pt.putString("KG", "440"));
                EXPECT_TRUE(pt.putString("EINHEIT", "m"));
                // The same value other than zero in all these fields makes both outcomes visible:
                // a cleared field reads 0, a kept one still reads 7.
                for (const char* f : {"MENGE", "EP", "EP1", "KOSTEN", "MONTAGEH", "CUZAHL", "PBZAHL"})
                    EXPECT_TRUE(pt.putNumber(f, 7));
            }
        }
        // The editor's open builds the index a copy source needs.
        classification::OZMASKE m(std::string_view("1122PPPPI"));
        LV built(p, (dir / "1__KXLVPOS.NTX").string(), m, spa, false);
        // Closes the tables again, so that the project is left with its index but nobody holds it.
        built.DESTROY();
        return dir.string();
    }
};

TEST_F(CopySource, PathModeAndClearing) {
    const std::string dir = sourceProject("1122PPPPI");
    const std::string posFile = (stdfs::path(dir) / "1__KXLVPOS.DBF").string();
    // Taken before the server opens the table. The comparison at the end proves that clearing
    // values works on the records in memory and not on the source project.
    const std::string before = struktFileBytes(posFile);
    {
        LVSERVER server(dir, 1);
        ASSERT_EQ(server._XSIRC, 0);
        EXPECT_EQ(server.OTITEL()->IHOWMANY(), 4);
        std::vector<POSRECORD> none;
        // An empty list of records is allowed and stays empty.
        server.SAVECOPYOPTIONS(none);
        EXPECT_TRUE(none.empty());
        std::vector<POSRECORD> recs = server.OLV()->GETTITELDATA("0201");
        ASSERT_EQ(recs.size(), 2u);
        // A copy, since SAVECOPYOPTIONS changes the records in place; it is the reference for the
        // fields that must survive.
        const POSRECORD untouched = recs[1];
        server.SAVECOPYOPTIONS(recs);  // flags never set: all three cleared
        // The fallback of -1 separates a field really set to 0 from one without a number, which
        // would otherwise pass as cleared. The check of KG uses "x" in the same way.
        for (const char* f : {"MENGE", "EP", "EP1", "KOSTEN", "MONTAGEH", "CUZAHL", "PBZAHL"})
            EXPECT_EQ(data::GETARRAYFIELDVAL(recs[0], f).numberOr(-1), 0) << f;
        EXPECT_EQ(data::GETARRAYFIELDVAL(recs[0], "KG").textOr("x"), "");
        for (const char* f : {"OZ", "POSART1", "KURZTEXT", "MATCODE", "EINHEIT", "UPOS"})
            EXPECT_EQ(data::GETARRAYFIELDVAL(recs[1], f).textOr(), data::GETARRAYFIELDVAL(untouched, f).textOr()) << f;
        std::vector<POSRECORD> kept = server.OLV()->GETTITELDATA("0201");
        // With all three flags set the same call changes nothing, so EP keeps its 7. The records
        // are fetched anew because the first set has already been cleared.
        server._XLCOPYMENGE = server._XLCOPYPREISE = server._XLCOPYKOSTEN = true;
        server.SAVECOPYOPTIONS(kept);
        EXPECT_EQ(data::GETARRAYFIELDVAL(kept[0], "EP").numberOr(), 7);
        server.DESTROY();
    }
    EXPECT_EQ(struktFileBytes(posFile), before);

    // The English edition keeps the settings in its own table.
    setup->_XLUK = true;
    // The flag has to be set before the project is built, as GETKXSET names the settings table by
    // edition. It is switched back at the end, so that later steps work with the usual table.
    const std::string uk = sourceProject("1122PPPPI", "P3");
    LVSERVER english(uk, 1);
    EXPECT_EQ(english._XSIRC, 0);
    english.DESTROY();
    setup->_XLUK = false;
}

TEST_F(CopySource, AnInvalidMaskOpensNothing) {
    const std::string dir = sourceProject("1122PPPPI");
    KXPROJEKTANGABEN spa((stdfs::path(dir) / GETKXSET()).string());
    spa._XCOZMASKE = "XYZ";
    ASSERT_TRUE(spa.SAVE2DB((stdfs::path(dir) / GETKXSET()).string()));
    // Revision 9 has no tables: opening them would ask.
    LVSERVER server(dir, 9);
    // The missing tables of revision 9 are the proof of the order: had the server gone past the
    // mask check, a question box would have been shown. Instead it reports -1 and has no LV.
    EXPECT_EQ(server._XSIRC, -1);
    EXPECT_EQ(server.OLV(), nullptr);
    EXPECT_TRUE(gt::shownBoxes().empty());
}

TEST_F(CopySource, OptionsDialogRemembersTheChoices) {
    {
        LVCOPYOPTIONSDIALOG first(nullptr);
        // With nothing stored yet, all three choices default to true.
        EXPECT_TRUE(first._XLCOPYMENGE && first._XLCOPYPREISE && first._XLCOPYKOSTEN);
        first.get<gui::Button>("CBCOPYPREISE").setChecked(false);
        first.PBCANCEL();
        EXPECT_TRUE(first._XLCOPYPREISE);  // Cancel: the stored choices
    }
    {
        // Opening the dialog again shows that the cancelled change was not stored. OK then stores
        // the boxes, which the third dialog below picks up.
        LVCOPYOPTIONSDIALOG again(nullptr);
        EXPECT_TRUE(again.get<gui::Button>("CBCOPYPREISE").isChecked());
        again.get<gui::Button>("CBCOPYPREISE").setChecked(false);
        again.get<gui::Button>("CBCOPYKOSTEN").setChecked(false);
        again.PBOK();
        EXPECT_EQ(again._XSIRC, 0);
        EXPECT_FALSE(again._XLCOPYPREISE);
    }
    // The choices are stored as the numbers 1 and 0. The fallback 9 is neither of them, so a
    // missing entry would fail the check.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("LV_COPYOPTION_MENGE", Value(9)).numberOr(), 1);
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("LV_COPYOPTION_PREISE", Value(9)).numberOr(), 0);
    LVCOPYOPTIONSDIALOG third(nullptr);
    EXPECT_TRUE(third._XLCOPYMENGE);
    EXPECT_FALSE(third._XLCOPYPREISE);
    EXPECT_FALSE(third._XLCOPYKOSTEN);
}

// ---- structure dialog

TEST_F(Structure, ControlsFollowTheSelection) {
    // The gap at 0103 is intended: it shows that sorting asks for neighbouring rows of the list
    // and not for consecutive numbers.
    titles({"01", "0101", "0102", "0104", "02"});
    openAll();
    LVSTRUKTDIALOG d(*this, *titel_, "");
    EXPECT_EQ(d.GETCURRENTOZ(), "0");
    EXPECT_FALSE(enabled(d, "PBEDIT"));
    EXPECT_FALSE(enabled(d, "PBDEL"));
    EXPECT_TRUE(enabled(d, "PBCOPYPROJECT"));
    // The root lists the first level only, 01 and 02, and not the three sub-titles.
    EXPECT_EQ(listOzs(d).size(), 2u);
    selectTree(d, "0101");
    EXPECT_TRUE(enabled(d, "PBEDIT"));
    EXPECT_FALSE(enabled(d, "PBCOPYPROJECT"));  // the mask's last title level
    selectTree(d, "01");
    EXPECT_TRUE(enabled(d, "PBCOPYPROJECT"));
    struct Case {
        std::vector<int> rows;
        bool others, sort;
    } cases[] = {
        {{1}, true, false}, {{1, 2}, true, true}, {{2, 3}, true, true}, {{1, 3}, true, false}, {{}, false, false}};
    // Rows 1 to 3 are 0101, 0102 and 0104. Sorting needs at least two rows without a gap between
    // them, so {2, 3} passes and {1, 3} does not. Deleting and shifting need just one selected
    // row, and with none everything is off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        selectRows(d, c.rows);
        EXPECT_EQ(enabled(d, "PBOBSORT"), c.sort);
        for (const char* b : {"PBOBDEL", "PBOBPLUS", "PBOBMINUS"}) EXPECT_EQ(enabled(d, b), c.others) << b;
    }
}

TEST_F(Structure, ShiftAndRenumber) {
    titles({"01", "02", "03"});
    openAll();
    {
        LVSTRUKTDIALOG d(*this, *titel_, "");
        selectRows(d, {1, 2});
        d.PBOBPLUS();  // 03 is taken: nothing moves
        EXPECT_EQ(titleOzs(), (V{"01", "02", "03"}));
        EXPECT_TRUE(d._XAEVENTS.empty());
        selectRows(d, {2, 3});
        // Row 2 would move 02 onto 01, which is taken and not selected. The whole shift is
        // refused, including 03.
        d.PBOBMINUS();
        EXPECT_EQ(titleOzs(), (V{"01", "02", "03"}));
        // The title is removed from the list directly and not through the dialog, so no delete
        // event is queued and the view has to be refreshed by hand.
        titel_->DELETETITEL("03");
        d.UPDATELISTVIEW();
        selectRows(d, {1, 2});
        d.PBOBPLUS();
        EXPECT_EQ(titleOzs(), (V{"02", "03"}));
        // Shifting up starts with the highest title: 02 leaves for 03 before 01 takes 02. In the
        // other order the replay would mix the positions of both titles. The selection stays on
        // the same rows, so the button can be pressed again.
        EXPECT_EQ(queue(d), (V{"REN 02>03", "REN 01>02"}));
        EXPECT_EQ(d._XASELITEMS, (std::vector<int>{1, 2}));
    }
    // The list is replaced in memory for a second dialog, which starts with an empty queue.
    titel_->ATITEL() = {{"03", "", ""}, {"05", "", ""}, {"0501", "", ""}, {"09", "", ""}, {"0901", "", ""}};
    LVSTRUKTDIALOG d(*this, *titel_, "");
    selectRows(d, {1, 2, 3});
    ASSERT_TRUE(enabled(d, "PBOBSORT"));
    d.PBOBSORT();
    // Numbering runs on from the first selected title: 03 stays, 05 becomes 04 and 09 becomes 05,
    // each with its sub-title. Only the moved main titles are queued. Here the lower title goes
    // first, so that 05 is free when 09 arrives.
    EXPECT_EQ(titleOzs(), (V{"03", "04", "0401", "05", "0501"}));
    EXPECT_EQ(queue(d), (V{"REN 05>04", "REN 09>05"}));
}

TEST_F(Structure, NewTitlesAndPastesBelowATitle) {
    titles({"01", "0101", "0198", "02"});
    openAll();
    LVSTRUKTDIALOG d(*this, *titel_, "");
    gt::onDialog("LVSTRUKTEDITDIALOG", [](gui::Dialog& e) {
        e.get<gui::Edit>("SLEOZ").setText("6.1");
        static_cast<LVSTRUKTEDITDIALOG&>(e).PBOK();
    });
    d.PBNEW();
    EXPECT_EQ(titleOzs(), (V{"01", "0101", "0198", "02", "06", "0601"}));  // with its parent
    EXPECT_EQ(d.GETCURRENTOZ(), "0601");
    // A new title has no positions or discounts yet, so there is nothing to replay.
    EXPECT_TRUE(d._XAEVENTS.empty());

    ASSERT_TRUE(CHECKKXLVTITEL(in("5__KXLVTITEL.DBF")));
    LVTITEL source(in("5__KXLVTITEL.DBF"), mask);
    source.ATITEL() = {{"0301", "a", ""}, {"0302", "b", ""}, {"0303", "c", ""}};
    selectTree(d, "01");
    selectRows(d, {2});
    d.PASTEDATA({"0301", "0302", "0303"}, source, nullptr);  // 99 is the last number
    // The paste starts behind 0198 and the first title gets 0199. The next number would need a
    // third digit, so the other two are left out.
    EXPECT_EQ(titleOzs(), (V{"01", "0101", "0198", "0199", "02", "06", "0601"}));
    EXPECT_EQ(titel_->SEEKTITEL("0199")->Z1, "a");
    selectTree(d, "02");  // no sub-titles: starts at 01
    d.PASTEDATA({"0302"}, source, nullptr);
    EXPECT_EQ(titel_->SEEKTITEL("0201")->Z1, "b");
    EXPECT_TRUE(d._XAEVENTS.empty());  // without a server no positions
}

TEST_F(Structure, RenamesFoldOnlyWhenLast) {
    titles({"01", "02"});
    openAll();
    LVSTRUKTDIALOG d(*this, *titel_, "");
    d.ADDRENAMEEVENT("01", "05");
    d.ADDRENAMEEVENT("05", "07");
    // The second rename starts where the last event ended, so both become one step. When a chain
    // leads back to its start, as 07>01 does next, the event disappears.
    EXPECT_EQ(queue(d), (V{"REN 01>07"}));
    d.ADDRENAMEEVENT("07", "01");
    EXPECT_TRUE(d._XAEVENTS.empty());
    // A swap through a spare number replays step by step.
    d.ADDRENAMEEVENT("01", "05");
    d.ADDRENAMEEVENT("02", "01");
    d.ADDRENAMEEVENT("05", "02");
    // 05>02 continues 01>05, but 02>01 lies between them. Folded into 01>02, the step would run
    // while 02 still holds its positions, and the two titles would be merged.
    EXPECT_EQ(queue(d), (V{"REN 01>05", "REN 02>01", "REN 05>02"}));
}

TEST_F(Structure, DeleteQueuesPositionsBeforeDiscounts) {
    titles({"01", "0101", "02", "03"});
    positions({{struktPosOz("0101", "0010")}});
    openAll();
    LVSTRUKTDIALOG d(*this, *titel_, "01");
    // A refused question leaves both the titles and the queue as they are.
    gt::queueAnswer(gui::IDNO);
    d.PBDEL();
    EXPECT_TRUE(d._XAEVENTS.empty());
    EXPECT_EQ(titleOzs().size(), 4u);
    // Two answers are needed: one for the deletion itself, one because the sub-title 0101 holds a
    // position.
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    EXPECT_EQ(gt::shownBoxes().back().text, "Dieser Titel enthält Positionen, wirklich löschen ?");
    // The events name only 01 although 0101 disappears as well; an event covers the title with its
    // sub-titles.
    EXPECT_EQ(queue(d), (V{"DELPOS 01", "DELNACHL 01"}));
    EXPECT_EQ(titleOzs(), (V{"02", "03"}));
    selectTree(d, "0");
    selectRows(d, {1, 2});
    gt::queueAnswer(gui::IDYES);
    d.PBOBDEL();  // no positions: no second question
    // Several rows are deleted from the last to the first. Without positions there is no DELPOS
    // event, just the discounts.
    EXPECT_EQ(queue(d), (V{"DELPOS 01", "DELNACHL 01", "DELNACHL 03", "DELNACHL 02"}));
    EXPECT_TRUE(titleOzs().empty());
    // An answer left over would mean that an expected question was not asked.
    EXPECT_EQ(gt::pendingAnswers(), 0);
}

TEST_F(Structure, OkReplaysTheQueueInOrder) {
    titles({"01", "0101", "02"});
    positions({{struktPosOz("0101", "0010"), "000", "N", "", 5},
               {struktPosOz("0101", "0020"), "000", "N", "", 6},
               {struktPosOz("02", "0010"), "000", "N", "", 7}});
    quantities({{struktPosOz("0101", "0010"), 2},
                {struktPosOz("0101", "0010"), 3},
                {struktPosOz("0101", "0020"), 6},
                {struktPosOz("02", "0010"), 7}});
    discounts({"01", "0101", "02"});
    openAll();
    LVSTRUKTDIALOG d(*this, *titel_, "");
    // The three edits swap 01 and 02 through the free number 05. Their positions, quantities and
    // discounts must follow step by step when OK replays the queue.
    editTo(d, "01", "5");
    editTo(d, "02", "1");
    editTo(d, "05", "2");
    EXPECT_EQ(queue(d), (V{"REN 01>05", "REN 02>01", "REN 05>02"}));
    d.PBOK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d._XOTITEL, titel_.get());
    EXPECT_EQ(storedTitles(), (V{"01", "02", "0201"}));
    EXPECT_EQ(keys(*lv_), (V{struktKey("01", "0010"), struktKey("0201", "0010"), struktKey("0201", "0020")}));
    const std::map<std::string, double> sums = massenSums(*lv_);
    // The quantities went along with their positions: 7 from the old 02 is now under 01, while 2 +
    // 3 = 5 and 6 from the old 0101 are under 0201.
    EXPECT_EQ(sums, (std::map<std::string, double>{
                        {struktKey("01", "0010"), 7}, {struktKey("0201", "0010"), 5}, {struktKey("0201", "0020"), 6}}));
    // The discounts were renamed in place, so the records written as 01, 0101, 02 now read 02,
    // 0201, 01.
    EXPECT_EQ(nachlOzs(), (V{"02", "0201", "01"}));
}

// A rename queued after a delete of its target must not run before it.
TEST_F(Structure, ARenameIntoADeletedNumberKeepsItsPositions) {
    titles({"01", "02"});
    positions({{struktPosOz("01", "0010"), "000", "N", "", 4}, {struktPosOz("02", "0010"), "000", "N", "", 9}});
    quantities({{struktPosOz("01", "0010"), 4}, {struktPosOz("02", "0010"), 9}});
    openAll();
    LVSTRUKTDIALOG d(*this, *titel_, "");
    editTo(d, "01", "5");
    selectTree(d, "02");
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    editTo(d, "05", "2");
    EXPECT_EQ(queue(d), (V{"REN 01>05", "DELPOS 02", "DELNACHL 02", "REN 05>02"}));
    d.PBOK();
    EXPECT_EQ(storedTitles(), (V{"02"}));
    EXPECT_EQ(keys(*lv_), (V{struktKey("02", "0010")}));
    // Traced through: the quantity 4 waits under 05, the delete removes the 9 of the old 02, and
    // then 05 moves to 02. Folding the renames to 01>02 ahead of the delete would have lost the 4
    // as well.
    EXPECT_EQ(massenSums(*lv_), (std::map<std::string, double>{{struktKey("02", "0010"), 4}}));
}

TEST_F(Structure, CancelLeavesEveryTable) {
    titles({"01", "0101", "02"});
    positions({{struktPosOz("0101", "0010"), "000", "N", "", 5}});
    quantities({{struktPosOz("0101", "0010"), 5}});
    discounts({"01", "0101"});
    openAll();
    const V files = {titleTable(), posTable(), maTable(), nachlTable()};
    V before;
    // The bytes are taken after openAll, so that changes made by opening the tables do not count.
    for (const auto& f : files) before.push_back(struktFileBytes(f));
    LVSTRUKTDIALOG d(*this, *titel_, "");
    editTo(d, "01", "4");
    selectTree(d, "02");
    // One answer is enough here, as 02 holds no positions.
    gt::queueAnswer(gui::IDYES);
    d.PBDEL();
    EXPECT_FALSE(d._XAEVENTS.empty());
    d._XIITEM = 3;
    d.PBCANCEL();
    EXPECT_EQ(d._XSIRC, 2);
    // Cancel drops the queue but still stores the remembered list item.
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("LVSTRUKT_COPYPROJECT_ITEM", Value(0)).numberOr(), 3);
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole table files; the name of
    // the file is enough.
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(struktFileBytes(files[i]) == before[i]) << files[i];
}

TEST_F(Structure, AHeldTitleTableKeepsTheDialogOpen) {
    titles({"01", "02"});
    openAll();
    LVSTRUKTDIALOG d(*this, *titel_, "");
    editTo(d, "02", "3");
    dbf::Table held;  // open only in the child
    // The lambda runs in the child process, so the lock belongs to somebody else, as it would with
    // a second user. Waiting for the answer 'L' makes sure it is held before OK is pressed.
    testsupport::HoldingChild holder([&] { return held.open(titleTable(), dbf::Share::Shared) ? 'L' : 'x'; });
    ASSERT_EQ(holder.answer(), 'L');
    gt::queueAnswer(gui::IDNO);  // the open's retry question
    d.PBOK();
    EXPECT_FALSE(d.isEnded());
    EXPECT_EQ(gt::shownBoxes().size(), 1u);
    // The failed OK must lose nothing: titles and queue are as before, so the same button succeeds
    // once the child has let go.
    EXPECT_EQ(titleOzs(), (V{"01", "03"}));
    EXPECT_EQ(queue(d), (V{"REN 02>03"}));
    holder.release();
    d.PBOK();
    EXPECT_TRUE(d.isEnded());
    EXPECT_EQ(storedTitles(), (V{"01", "03"}));
}

// The revision chooser answers the source project's revision 1.
class ChooserLinks : public RevisionLinks {
public:
    std::string dir;
    // Answers without a window and returns 0 for a choice made. The list of files is kept so that
    // a test can check which ones the dialog asked for.
    int PNCOPYREVDIALOG(QWidget*, const std::string&, const std::string&, int, const std::vector<std::string>& files,
                        std::string& chosenDir, std::vector<int>& chosenRevisions) override {
        files_ = files;
        chosenDir = dir;
        chosenRevisions = {1};
        return 0;
    }
    std::vector<std::string> files_;
};

class CopyTitles : public CopySource {
protected:
    // The source project and the links come before openAll; the target has its own titles 01 to 04
    // and a single position in 04, which must come through a paste unchanged.
    void SetUp() override {
        CopySource::SetUp();
        links.dir = sourceProject("1122PPPPI");
        setRevisionLinks(&links);
        titles({"01", "02", "03", "04"});
        positions({{struktPosOz("04", "0010"), "000", "N", "", 3}});
        quantities({{struktPosOz("04", "0010"), 3}});
        openAll();
    }
    void TearDown() override {
        // The registered pointer leads to a member of this fixture, so it is withdrawn before the
        // fixture goes away.
        setRevisionLinks(nullptr);
        CopySource::TearDown();
    }
    // Copies the source titles 02 (with 0201), 03 and 04 with their positions.
    void copy(LVSTRUKTDIALOG& d) {
        // Both handlers are registered before PBCOPYPROJECT opens the dialogs. Marking 02 takes
        // 0201 along, so three picks give four titles.
        gt::onDialog("LVSTRUKTPICKMULTIPLEDIALOG", [](gui::Dialog& g) {
            auto& pick = static_cast<LVSTRUKTPICKMULTIPLEDIALOG&>(g);
            auto& tv = pick.get<gui::TreeView>("TVTITEL");
            for (const char* oz : {"02", "03", "04"}) {
                tv.selectItem(oz);
                tv.notify(gui::Event::SelectionChanged);
                pick.PBMARK();
            }
            pick.get<gui::Button>("CBCOPYPOS").setChecked(true);
            pick.PBOK();
        });
        gt::onDialog("LVCOPYOPTIONSDIALOG", [](gui::Dialog& g) { static_cast<LVCOPYOPTIONSDIALOG&>(g).PBOK(); });
        d.PBCOPYPROJECT();
    }
    ChooserLinks links;
};

TEST_F(CopyTitles, PasteNumbersBehindTheLastTitle) {
    LVSTRUKTDIALOG d(*this, *titel_, "");
    copy(d);
    EXPECT_EQ(links.files_, (V{"KXREVS.DBF"}));
    EXPECT_EQ(titleOzs(), (V{"01", "02", "03", "04", "05", "0501", "06", "07"}));
    EXPECT_EQ(titel_->SEEKTITEL("0501")->Z1, "Quelle 0201");
    // Each pasted title gets an event from its source number to its new one, also those without
    // positions. The sub-title follows its parent to 0501, and the event at index 1 carries the
    // two records of 0201.
    EXPECT_EQ(queue(d), (V{"PASTEDATA 02>05", "PASTEDATA 0201>0501", "PASTEDATA 03>06", "PASTEDATA 04>07"}));
    EXPECT_EQ(d._XAEVENTS[1].records.size(), 2u);
    EXPECT_EQ(setup->_XODEFAULTS->GETDEFAULT("LVSTRUKT_COPYPROJECT", Value("")).textOr(), links.dir);
    d.PBOK();
    ASSERT_TRUE(d.isEnded());
    EXPECT_EQ(keys(*lv_), (V{struktKey("04", "0010"), struktKey("0501", "0010"), struktKey("0501", "0020")}));
    ASSERT_TRUE(lv_->SEEKPOS(struktPosOz("0501", "0010"), "", "000"));
    // The options were confirmed with their defaults, so the quantity of 7 is kept.
    EXPECT_EQ(lv_->ODB()->getNumber("MENGE"), 7);
    EXPECT_EQ(data::GETARRAYFIELDVAL(data::DBF2ARRAY(*lv_->ODB()), "KURZTEXT").textOr(), "Kabel");
}

TEST_F(CopyTitles, DeletingAPastedTitleTakesItsPositions) {
    LVSTRUKTDIALOG d(*this, *titel_, "");
    copy(d);
    selectTree(d, "05");
    gt::queueAnswer(gui::IDYES);
    gt::queueAnswer(gui::IDYES);  // it holds the pasted positions
    d.PBDEL();
    // The paste events stay in the queue and the delete is put behind them. OK thus first inserts
    // the positions and then removes them.
    EXPECT_EQ(queue(d).back(), "DELNACHL 05");
    EXPECT_EQ(queue(d)[queue(d).size() - 2], "DELPOS 05");
    d.PBOK();
    // The numbers behind the deleted title are not closed up: 06 and 07 stay.
    EXPECT_EQ(storedTitles(), (V{"01", "02", "03", "04", "06", "07"}));
    EXPECT_EQ(keys(*lv_), (V{struktKey("04", "0010")}));
    EXPECT_EQ(massenSums(*lv_), (std::map<std::string, double>{{struktKey("04", "0010"), 3}}));
}

TEST_F(CopyTitles, Pictures) {
    // The headings are changed in memory only, to give the pictures readable content.
    titel_->ATITEL()[0].Z1 = "Kabel und Leitungen";
    titel_->ATITEL()[1].Z1 = "Verteiler";
    LVSTRUKTDIALOG d(*this, *titel_, "");
    selectRows(d, {1, 2});
    d.TRANSLATE();
    d.show();
    EXPECT_TRUE(d.savePng(struktPngDir() + "/LVSTRUKTDIALOG.png"));
    LVSTRUKTEDITDIALOG edit(d, "02", "Verteiler", "Unterverteilungen", false);
    edit.TRANSLATE();
    edit.ERRMSG("Diese OZ-Änderung ist nicht möglich.");
    edit.show();
    EXPECT_TRUE(edit.savePng(struktPngDir() + "/LVSTRUKTEDITDIALOG.png"));
    LVSERVER source(links.dir, 1);
    LVSTRUKTPICKDIALOG pick(nullptr, false, *source.OTITEL(), "0201");
    pick.TRANSLATE();
    pick.show();
    EXPECT_TRUE(pick.savePng(struktPngDir() + "/LVSTRUKTPICKDIALOG.png"));
    LVSTRUKTPICKMULTIPLEDIALOG multi(nullptr, false, *source.OTITEL(), 1);
    auto& tv = multi.get<gui::TreeView>("TVTITEL");
    tv.ensureVisible("0201");
    tv.selectItem("0201");
    tv.notify(gui::Event::SelectionChanged);
    multi.PBMARK();
    multi.TRANSLATE();
    multi.show();
    EXPECT_TRUE(multi.savePng(struktPngDir() + "/LVSTRUKTPICKMULTIPLEDIALOG.png"));
    LVCOPYOPTIONSDIALOG options(nullptr);
    options.TRANSLATE();
    options.show();
    EXPECT_TRUE(options.savePng(struktPngDir() + "/LVCOPYOPTIONSDIALOG.png"));
    // The source is closed last, because the pick dialogs above were built on its title list.
    source.DESTROY();
}

}  // namespace
