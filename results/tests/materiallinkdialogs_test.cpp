// The distributor and laying-system link dialogs and the quotient and
// quantity editor over a project with a base revision: opening, picks
// through a stand-in picker, edits, removal, copies, OK and Cancel, tables
// held elsewhere, and the result manager's buttons.
#include "results/oxmmatlinkdialogs.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/ui/laterdialog.h"
#include "tender/lvlink.h"

#include "app/ui/oxlv.h"
#include "app/values/oysetup.h"
#include "cables/valinks.h"
#include "classification/ozmaske.h"
#include "common/numtext.h"
#include "common/tenderlink.h"
#include "data/projnav.h"
#include "platform/fs/fault.h"
#include "platform/gui/controls.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/oxm.h"
#include "results/oxmdialog.h"
#include "results/tests/matlink_fixture.h"
#include "tender/model/kxprojektangaben.h"
#include "tender/model/kxtables.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace matlink_test;
using namespace oxm_test;
namespace mld = tamo::gui::test;
namespace stdfs = std::filesystem;

namespace {

// Opened inside the callback given to HoldingChild. At namespace scope it stays open after that
// callback returns, so the table is held until the child is released.
dbf::Table g_matLinkDlgHeld;

// The installation methods the bill of materials asks for; none is needed here.
class MatLinkMethods : public cables::InstallMethodList {
public:
    cables::VAPTR GETVA(std::string_view) const override { return nullptr; }
};

}  // namespace

// Sets up base revision 3 with one known position, empty link tables and an empty bill of
// materials. Tests then call bom and links with their own content before they construct a dialog,
// since the dialog shows what it finds at that time.
class MatLinkDialogs : public MatLinkEnv {
protected:
    void SetUp() override {
        MatLinkEnv::SetUp();
        mld::setActive(true);
        // The mask has nine places, as has the position stored below: 1122PPPPI against 010100010
        // splits it into 01, 01, 0001 and 0.
        writeSettings(pf("KXSET.DBF"), "1122PPPPI");
        ASSERT_TRUE(tender::CHECKKXLVTITEL(pf("3__KXLVTITEL.DBF")));
        ASSERT_TRUE(tender::CHECKKXLVPOS(pf("3__KXLVPOS.DBF")));
        {
            // The exclusive open is limited to this block, because a position table that is held
            // keeps the dialogs from opening.
            dbf::Table t;
            ASSERT_TRUE(t.open(pf("3__KXLVPOS.DBF"), dbf::Share::Exclusive));
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", "010100010"));
            EXPECT_TRUE(t.putString("DSPSTRING", "Kabelrinne 100x60 liefern und montieren"));
            EXPECT_TRUE(t.commit());
        }
        // Has to match the prefix 3__ of the tables created above, where the dialogs look up the
        // position texts.
        common::setCurrentRevisionNumber(3);
        ASSERT_TRUE(data::CHECKVERTLINK(pf("VERTLINK.DBF")));
        ASSERT_TRUE(data::CHECKVSLINK(pf("VSLINK.DBF")));
        // The quantity-file links share the layout of the laying-system links, so the same check
        // creates both tables.
        ASSERT_TRUE(data::CHECKVSLINK(pf("TQFLINK.DBF")));
        bom({});
    }
    void TearDown() override {
        app::unregisterLaterDialog("KXLVPICKDIALOG");
        common::setCurrentRevisionNumber(0);
        setup->_XLUK = false;
        mld::reset();
        MatLinkEnv::TearDown();
    }
    // Loads the stored settings and changes only the mask. The table is a parameter because the
    // English edition test fills two of them with different masks.
    static void writeSettings(const std::string& table, const std::string& mask) {
        tender::CHECK_KXSET(table);
        tender::KXPROJEKTANGABEN stored(table);
        stored._XCOZMASKE = mask;
        ASSERT_TRUE(stored.SAVE2DB(table));
    }
    // Replaces the whole selection and then reports it to the dialog once, after the last row is
    // set, so that buttons and row actions work on the complete selection.
    template <class D>
    void select(D& d, std::initializer_list<int> rows) {
        auto& lv = d.template get<app::OXLV>("LVLINKS");
        lv.deselectAll();
        for (int i : rows) lv.selectItem(i, true);
        d.DISPATCHLVS("LVLINKS");
    }
    // Returns "?" for a row that does not exist, so a missing row cannot pass for an empty cell.
    template <class D>
    static std::string cell(D& d, int row, const char* column) {
        const auto item = d.template get<app::OXLV>("LVLINKS").item(row);
        return item ? item->text(column) : std::string("?");
    }
    // The stand-in picker answers `oz` (external) and records its presets.
    void picker(int status, const std::string& oz) {
        app::registerLaterDialog("KXLVPICKDIALOG", [this, status, oz](app::WindowHandle, const std::vector<Value>& a) {
            // The preset is the second argument. It is recorded for a cancelled pick too, so
            // presets.back() belongs to the latest call of the picker, whatever its status.
            presets.push_back(a.size() > 1 && a[1].isText() ? a[1].text() : std::string("?"));
            app::DialogOutcome out{static_cast<std::int16_t>(status), {}};
            // The position is filled in even when the status means cancelled, so a dialog that
            // ignored the status would be noticed.
            out.results["_XCOZ"] = Value(oz);
            out.results["_XCLBUB"] = Value(std::string(""));
            out.results["_XCUPOS"] = Value(std::string(""));
            return out;
        });
    }
    // The external form of the base revision's position.
    std::string basePosition(const KABLINKPOSSOURCE& d) const { return d.OOZMASKE()->OZINTERN2EXTERN("010100010"); }
    std::vector<std::string> presets;
};

// Without rows, the buttons that work on a selection are disabled and the others stay usable. The
// distributor dialog has two such buttons and the laying-system dialog three, which shifts the
// numbers of the remaining ones by one.
TEST_F(MatLinkDialogs, EmptyProjectOpensWithRowButtonsDisabled) {
    {
        OXMVERTLINKDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        EXPECT_EQ(d.get<app::OXLV>("LVLINKS").itemCount(), 0);
        for (int id : {101, 102}) EXPECT_FALSE(d.control(id)->isEnabled()) << id;
        for (int id : {103, 104, 105}) EXPECT_TRUE(d.control(id)->isEnabled()) << id;
    }
    for (bool tqf : {false, true}) {
        SCOPED_TRACE(tqf);
        OXMVSLINKDIALOG d(nullptr, false, tqf);
        ASSERT_NE(d._XSIRC, -1);
        EXPECT_EQ(d.get<app::OXLV>("LVLINKS").itemCount(), 0);
        for (int id : {101, 102, 103}) EXPECT_FALSE(d.control(id)->isEnabled()) << id;
        for (int id : {104, 105, 106}) EXPECT_TRUE(d.control(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(mld::shownBoxes().empty());
}

// Follows two materials through picks, an edit and a removal in one dialog. Each step builds on
// the rows the previous one left, so the order matters for the links expected at the end.
TEST_F(MatLinkDialogs, LayingSystemPicksEditsAndRemovalsUntilOk) {
    bom({{"Deckel 100", "verzinkt"}, {"Kabelrinne 100x60", "verzinkt"}});
    OXMVSLINKDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    EXPECT_EQ(d.caption(), "Verknüpfung Verlegesystem");
    auto& lv = d.get<app::OXLV>("LVLINKS");
    // Two materials give six rows, three for each; the quantity-file test lowers this to one with
    // maxLinks.
    ASSERT_EQ(lv.itemCount(), 6);
    EXPECT_EQ(cell(d, 1, "MAT_MFACT"), "1.00");
    select(d, {1, 2});
    // Cancelled: nothing changes, not even the last pick.
    picker(2, "01.02.0003");
    d.PBOZ();
    EXPECT_EQ(cell(d, 1, "MAT_OZ"), "");
    picker(0, "01.02.0003");
    d.PBOZ();
    for (int i : {1, 2}) {
        EXPECT_FALSE(cell(d, i, "MAT_OZ").empty()) << i;
        // The position table holds only 010100010, so this pick keeps its number but shows the
        // message in place of a text.
        EXPECT_EQ(cell(d, i, "MAT_KT"), "Pos nicht gefunden !") << i;
    }
    EXPECT_EQ(cell(d, 3, "MAT_OZ"), "");
    // Quotient and quantity for both selected rows, from the first row's values.
    std::string shownFact;
    // The handler runs while PBEDIT is waiting for the edit dialog. It reads the quotient before
    // overwriting it, which shows what the dialog was opened with.
    mld::onDialog("OXMVSLINKEDITDIALOG", [&](gui::Dialog& dlg) {
        auto& e = dynamic_cast<OXMVSLINKEDITDIALOG&>(dlg);
        shownFact = e.get<gui::Edit>("SLEMFACT").text();
        e.get<gui::Edit>("SLEMFACT").setText("3");
        // The blanks are intended: the quantity is accepted with them and appears as 2.50 in the
        // rows.
        e.get<gui::Edit>("SLEMMENGE").setText(" 2.5 ");
        e.PBOK();
    });
    d.PBEDIT();
    mld::removeDialogHandler("OXMVSLINKEDITDIALOG");
    EXPECT_EQ(shownFact, "1.00");
    for (int i : {1, 2}) {
        EXPECT_EQ(cell(d, i, "MAT_MFACT"), "3.00") << i;
        EXPECT_EQ(cell(d, i, "MAT_MMENGE"), "2.50") << i;
        EXPECT_FALSE(cell(d, i, "MAT_OZ").empty()) << i;
    }
    // The base revision's position shows its text; the preset is the first row's.
    picker(0, basePosition(d));
    d.PBOZ();
    EXPECT_EQ(cell(d, 2, "MAT_KT"), "Kabelrinne 100x60 liefern und montieren");
    // The expected text goes to the internal form and back, so the comparison does not depend on
    // how the mask writes 01.02.0003 externally.
    EXPECT_EQ(presets.back(), d.OOZMASKE()->OZINTERN2EXTERN(d.OOZMASKE()->OZEXTERN2INTERN("01.02.0003")));
    // A row without a position: preset from the last pick.
    select(d, {4});
    d.PBOZ();
    EXPECT_EQ(presets.back(), basePosition(d));
    // Removing asks nothing and keeps quotient and quantity.
    select(d, {1});
    d.PBDEL();
    EXPECT_EQ(cell(d, 1, "MAT_OZ"), "");
    EXPECT_EQ(cell(d, 1, "MAT_MFACT"), "3.00");
    EXPECT_EQ(lv.itemCount(), 6);
    EXPECT_TRUE(mld::shownBoxes().empty());
    d.PBOK();
    EXPECT_EQ(d.endCode(), 0);
    OXMVSLINKS saved(pf("VSLINK.DBF"), nullptr, true);
    // Row 2 and row 4 are left with a position. Row 1 still shows 3.00 but lost its position and
    // is not saved, so link 1 carries the edited 3 and 2.5 and link 2 the untouched quotient 1.
    ASSERT_EQ(saved.IHOWMANY(), 2);
    EXPECT_EQ(saved.GETLINKBYINDEX(1)->_XFMFACT, 3.0);
    EXPECT_EQ(saved.GETLINKBYINDEX(1)->_XFMMENGE, 2.5);
    EXPECT_EQ(saved.GETLINKBYINDEX(2)->_XFMFACT, 1.0);
}

// Covers both limits and the values just outside them: 0.01 and 99999.99 pass, 0.009 is not
// rounded up and 100000 is refused. The pair "0" and "abc" is wrong in both fields and has to name
// the quotient.
TEST_F(MatLinkDialogs, EditDialogChecksQuotientBeforeQuantity) {
    const std::string factMsg = "Ungültiger Wert für Quotient (0.01 - 99999.99)";
    const std::string mengeMsg = "Ungültiger Wert für Menge (0.01 - 99999.99)";
    const struct {
        const char *fact, *menge;
        std::string error;
    } cases[] = {
        {"0.01", "99999.99", ""}, {"99999.99", "0.01", ""},  {"0", "abc", factMsg},    {"0.009", "1", factMsg},
        {"100000", "1", factMsg}, {"", "1", factMsg},        {"abc", "1", factMsg},    {"1", "0", mengeMsg},
        {"1", "", mengeMsg},      {"1", "100000", mengeMsg}, {"1", "0.009", mengeMsg},
    };
    OXMVSLINK link(nullptr);
    link._XFMFACT = 2;
    // Shown with two decimals and rounded, so 12.345 appears as 12.35.
    link._XFMMENGE = 12.345;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fact) + " / " + c.menge);
        // A new dialog for each case, because an accepted one has ended and a refused one still
        // shows its message.
        OXMVSLINKEDITDIALOG e(nullptr, false, link);
        EXPECT_EQ(e.get<gui::Edit>("SLEMFACT").text(), "2.00");
        EXPECT_EQ(e.get<gui::Edit>("SLEMMENGE").text(), "12.35");
        e.get<gui::Edit>("SLEMFACT").setText(c.fact);
        e.get<gui::Edit>("SLEMMENGE").setText(c.menge);
        e.PBOK();
        if (c.error.empty()) {
            EXPECT_EQ(e.endCode(), 0);
            EXPECT_EQ(e._XFMFACT, tamo::num::leadingNumber(c.fact));
            EXPECT_EQ(e._XFMMENGE, tamo::num::leadingNumber(c.menge));
        } else {
            EXPECT_FALSE(e.isEnded());
            EXPECT_EQ(e.control("ERRMSG")->caption(), c.error);
            // The link came in with 2, so 0 shows that the result was never set. This also holds
            // where the quotient 1 is fine and only the quantity fails: neither value is taken
            // over until both have passed.
            EXPECT_EQ(e._XFMFACT, 0.0);
        }
    }
}

TEST_F(MatLinkDialogs, QuantityFileModeUsesItsTableAndCopiesShowAtOnce) {
    // With one link per material the dialog starts with a single row, so a second row can only
    // come from the copy.
    maxLinks("OXM.INI", 1);
    bom({{"Unterputzdose", "tief"}});
    const auto other = projects / "Other";
    stdfs::create_directories(other);
    // The first link fits the current material and has quotient 2 and quantity 1. The second
    // belongs to a material that is not in the bill of materials: it gets no row but is still
    // saved.
    links("../Other/TQFLINK.DBF", {{"Unterputzdose", "tief", "010100010", "", "", 2, 1}, {"Hohlwanddose", "", "0202"}},
          data::layouts::vslink());
    OXMVSLINKDIALOG d(nullptr, false, true);
    ASSERT_NE(d._XSIRC, -1);
    EXPECT_EQ(d.caption(), "Verknüpfung TQF-Dateien");
    ASSERT_EQ(d.get<app::OXLV>("LVLINKS").itemCount(), 1);
    // The navigator accepts a project only with the quantity-file links.
    stdfs::remove(proj / "TQFLINK.DBF");
    bool okHere = true;
    mld::onDialog("PROJECTNAVDIALOG", [&](gui::Dialog& dlg) {
        auto& nav = dynamic_cast<data::PROJECTNAVDIALOG&>(dlg);
        // Read before the path changes, while the navigator still stands on the current project.
        okHere = nav.control("OCCPBOK")->isEnabled();
        nav._XCPATH = other.string();
        nav.ENDDIALOG(0);
    });
    d.PBCOPYPROJECT();
    mld::removeDialogHandler("PROJECTNAVDIALOG");
    EXPECT_FALSE(okHere);
    // The copied link of the current material has its row at once; the
    // other material's link has none.
    ASSERT_EQ(d.get<app::OXLV>("LVLINKS").itemCount(), 2);
    EXPECT_EQ(cell(d, 1, "MAT_OZ"), "");
    EXPECT_EQ(cell(d, 2, "MAT_KT"), "Kabelrinne 100x60 liefern und montieren");
    EXPECT_EQ(cell(d, 2, "MAT_MFACT"), "2.00");
    // Creates the table again after its removal above, so that OK has one to save into.
    ASSERT_TRUE(data::CHECKVSLINK(pf("TQFLINK.DBF")));
    // A copy of the laying-system table's bytes: saving in quantity-file mode must leave that
    // table alone.
    const std::string vs = tamo::testsupport::readAll(pf("VSLINK.DBF"));
    d.PBOK();
    EXPECT_EQ(d.endCode(), 0);
    OXMVSLINKS saved(pf("TQFLINK.DBF"), nullptr, true, true);
    // Two links, including the one for Hohlwanddose that never had a row.
    EXPECT_EQ(saved.IHOWMANY(), 2);
    EXPECT_EQ(tamo::testsupport::readAll(pf("VSLINK.DBF")), vs);
}

// A shared open elsewhere is enough to stop the save. The dialog must then keep its changes, so
// that the same OK succeeds once the table is free.
TEST_F(MatLinkDialogs, OkWhileTheLinkTableIsHeldKeepsTheDialogAndItsChanges) {
    bom({{"Kabelrinne 100x60", "verzinkt"}});
    OXMVSLINKDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    select(d, {1});
    picker(0, basePosition(d));
    d.PBOZ();
    const std::string table = pf("VSLINK.DBF");
    testsupport::HoldingChild holder([&] { return g_matLinkDlgHeld.open(table, dbf::Share::Shared) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    // Not retried: the save did not happen, and a second box says so.
    mld::queueAnswer(gui::IDNO);
    mld::queueAnswer(gui::IDOK);
    d.PBOK();
    EXPECT_FALSE(d.isEnded());
    // Both answers used up means that both boxes appeared, the question about retrying and the
    // notice after it.
    EXPECT_EQ(mld::pendingAnswers(), 0);
    ASSERT_FALSE(mld::shownBoxes().empty());
    EXPECT_NE(mld::shownBoxes().back().text.find("VSLINK.DBF"), std::string::npos);
    EXPECT_FALSE(cell(d, 1, "MAT_OZ").empty());
    holder.release();
    d.PBOK();
    EXPECT_EQ(d.endCode(), 0);
    OXMVSLINKS saved(table, nullptr, true);
    EXPECT_EQ(saved.IHOWMANY(), 1);
}

// OK on a disk that fills up from any write on: the dialog stays open with
// the user's links, the table stays as it was, and the box names the table
// and the reason; with room again the same OK saves.
TEST_F(MatLinkDialogs, OkOnAFullDiskKeepsTheTableAndSaysWhichAndWhy) {
    bom({{"Kabelrinne 100x60", "verzinkt"}});
    // Shared by both dialogs, which differ only in their table and in how saved links are counted.
    // An ASSERT in here leaves only this lambda, not the test.
    auto run = [&](auto& d, const std::string& table, auto savedCount) {
        ASSERT_NE(d._XSIRC, -1);
        select(d, {1});
        picker(0, basePosition(d));
        d.PBOZ();
        const std::string before = tamo::testsupport::readAll(table);
        long failedRuns = 0;
        // Each pass lets one more file call succeed before the disk is full: with n = 1 the first
        // call fails already, with n = 2 the second. The loop ends with the first pass in which no
        // fault was hit, when the whole save fitted in.
        for (long n = 1;; ++n) {
            const std::size_t boxes = mld::shownBoxes().size();
            // Taken before the answer is queued, so an equal count afterwards means the box used
            // exactly one. The successful pass shows no box and leaves its answer behind, so the
            // second dialog starts with a count above zero.
            const int pending = mld::pendingAnswers();
            mld::queueAnswer(gui::IDOK);
            tamo::fs::failCalls(ENOSPC, n, -1);
            d.PBOK();
            // Read before the fault is cleared, and the fault is cleared before the checks below
            // read files themselves.
            const long injected = tamo::fs::faultsInjected();
            tamo::fs::clearFault();
            if (injected == 0) {
                EXPECT_EQ(d.endCode(), 0);
                break;
            }
            ++failedRuns;
            EXPECT_EQ(mld::pendingAnswers(), pending) << table << " call " << n;
            EXPECT_FALSE(d.isEnded()) << table << " call " << n;
            EXPECT_EQ(tamo::testsupport::readAll(table), before) << table << " call " << n;
            ASSERT_EQ(mld::shownBoxes().size(), boxes + 1) << table << " call " << n;
            const std::string& text = mld::shownBoxes().back().text;
            EXPECT_NE(text.find(stdfs::path(table).filename().string()), std::string::npos) << text;
            EXPECT_NE(text.find("Der Datenträger ist voll."), std::string::npos) << text;
            EXPECT_FALSE(cell(d, 1, "MAT_OZ").empty());
            // Keeps the loop from running forever if the save never succeeds.
            ASSERT_LT(n, 200);
        }
        // Without a failed pass the loop would have shown nothing about a full disk.
        EXPECT_GT(failedRuns, 0);
        EXPECT_EQ(savedCount(table), 1);
    };
    {
        OXMVSLINKDIALOG d(nullptr);
        run(d, pf("VSLINK.DBF"), [](const std::string& t) { return OXMVSLINKS(t, nullptr, true).IHOWMANY(); });
    }
    {
        OXMVERTLINKDIALOG d(nullptr);
        run(d, pf("VERTLINK.DBF"), [](const std::string& t) { return OXMVERTLINKS(t, nullptr, true).IHOWMANY(); });
    }
}

// Both dialogs report the failure through _XSIRC = -1 after construction. Four refusals are queued
// for each, as an upper bound for the questions about retrying; how many are used is not checked.
TEST_F(MatLinkDialogs, PositionTableHeldElsewhereKeepsEitherDialogClosed) {
    const std::string table = pf("3__KXLVPOS.DBF");
    testsupport::HoldingChild holder([&] { return g_matLinkDlgHeld.open(table, dbf::Share::Shared) ? 'o' : 'x'; });
    ASSERT_EQ(holder.answer(), 'o');
    for (int i = 0; i < 4; ++i) mld::queueAnswer(gui::IDNO);
    OXMVERTLINKDIALOG vert(nullptr);
    EXPECT_EQ(vert._XSIRC, -1);
    for (int i = 0; i < 4; ++i) mld::queueAnswer(gui::IDNO);
    OXMVSLINKDIALOG vs(nullptr);
    EXPECT_EQ(vs._XSIRC, -1);
    holder.release();
}

TEST_F(MatLinkDialogs, DistributorPicksAndACopyThatIsCancelled) {
    links("VERTLINK.DBF", {{"Hauptschalter 63A", "3-polig", "010100010"}}, data::layouts::vertlink());
    // Three materials give three rows here, one for each, unlike the three rows per material of
    // the laying-system dialog.
    bom({{"FI-Schalter", "40A"}, {"Hauptschalter 63A", "3-polig"}, {"Schuetz", "25A"}});
    const std::string before = tamo::testsupport::readAll(pf("VERTLINK.DBF"));
    OXMVERTLINKDIALOG d(nullptr);
    ASSERT_NE(d._XSIRC, -1);
    ASSERT_EQ(d.get<app::OXLV>("LVLINKS").itemCount(), 3);
    EXPECT_EQ(cell(d, 2, "MAT_KT"), "Kabelrinne 100x60 liefern und montieren");
    // One pick for two rows, preset from the first of them.
    select(d, {2, 3});
    picker(0, "01.02.0003");
    d.PBOZ();
    EXPECT_EQ(presets.back(), basePosition(d));
    // Both selected rows receive the same position, and row 2 loses the one it had from the link
    // table.
    EXPECT_EQ(cell(d, 2, "MAT_OZ"), cell(d, 3, "MAT_OZ"));
    EXPECT_EQ(cell(d, 3, "MAT_KT"), "Pos nicht gefunden !");
    // A copy takes over the other project's empty position as well.
    const auto other = projects / "Other";
    stdfs::create_directories(other);
    // The first link matches a row that already has a position and empties it. The second names a
    // material missing from the bill of materials.
    links("../Other/VERTLINK.DBF", {{"Hauptschalter 63A", "3-polig", ""}, {"Klemme", "A", "0303"}},
          data::layouts::vertlink());
    int mode = 0;
    mld::onDialog("PROJECTNAVDIALOG", [&](gui::Dialog& dlg) {
        auto& nav = dynamic_cast<data::PROJECTNAVDIALOG&>(dlg);
        mode = nav.mode();
        nav._XCPATH = other.string();
        nav.ENDDIALOG(0);
    });
    d.PBCOPYPROJECT();
    mld::removeDialogHandler("PROJECTNAVDIALOG");
    EXPECT_EQ(mode, 3);
    // In this dialog a copied link without a current material does get a row. Klemme appears as
    // row 3, between Hauptschalter 63A and Schuetz, which moves Schuetz to row 4.
    ASSERT_EQ(d.get<app::OXLV>("LVLINKS").itemCount(), 4);
    EXPECT_EQ(cell(d, 2, "MAT_OZ"), "");
    EXPECT_EQ(cell(d, 3, "MAT_DESCR"), "Klemme");
    EXPECT_TRUE(mld::shownBoxes().empty());
    d.PBCANCEL();
    // Picks and copies live in the dialog until OK, so cancelling leaves the table's bytes
    // unchanged.
    EXPECT_EQ(tamo::testsupport::readAll(pf("VERTLINK.DBF")), before);
}

TEST_F(MatLinkDialogs, EnglishEditionReadsTheProjectSettings) {
    setup->_XLUK = true;
    // The user's settings live in PROJECT.DBF; KXSET.DBF is there but empty.
    writeSettings(pf("PROJECT.DBF"), "1122PPPPI");
    writeSettings(pf("KXSET.DBF"), "");
    // Only a precaution: the test expects no box, and the answer would keep an unexpected one from
    // waiting.
    mld::queueAnswer(gui::IDNO);
    OXMVERTLINKDIALOG d(nullptr);
    EXPECT_NE(d._XSIRC, -1);
    EXPECT_TRUE(mld::shownBoxes().empty());
}

TEST_F(MatLinkDialogs, Pictures) {
    bom({{"Kabelrinne 100x60", "verzinkt"}, {"Bogen 90° 100x60", "verzinkt"}});
    links("VERTLINK.DBF", {{"Kabelrinne 100x60", "verzinkt", "010100010"}}, data::layouts::vertlink());
    links("VSLINK.DBF", {{"Kabelrinne 100x60", "verzinkt", "010100010", "", "", 3, 2}}, data::layouts::vslink());
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/gui-png/";
    stdfs::create_directories(dir);
    {
        OXMVERTLINKDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        d.TRANSLATE();
        EXPECT_TRUE(d.savePng(dir + "OXMVERTLINKDIALOG.png"));
    }
    {
        OXMVSLINKDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        d.TRANSLATE();
        EXPECT_TRUE(d.savePng(dir + "OXMVSLINKDIALOG.png"));
        OXMVSLINKEDITDIALOG e(nullptr, false, *d.links()->GETLINKBYINDEX(1));
        e.TRANSLATE();
        // An invalid quotient followed by OK keeps the dialog open with its error message, so the
        // picture shows that line filled.
        e.get<gui::Edit>("SLEMFACT").setText("0");
        e.PBOK();
        EXPECT_TRUE(e.savePng(dir + "OXMVSLINKEDITDIALOG.png"));
    }
}

// Opens the dialogs through their registered names. The laying-system dialog is asked for twice,
// and the argument true turns the second into the quantity-file variant, which its caption shows.
TEST_F(MatLinkDialogs, LaterDialogsByName) {
    installMaterialLinkDialogs();
    std::vector<std::string> captions;
    for (const char* c : {"OXMVERTLINKDIALOG", "OXMVSLINKDIALOG"})
        mld::onDialog(c, [&](gui::Dialog& d) {
            captions.push_back(d.caption());
            d.endDialog(2);
        });
    for (const auto& [name, args] : std::vector<std::pair<std::string, std::vector<Value>>>{
             {"OXMVERTLINKDIALOG", {}}, {"OXMVSLINKDIALOG", {}}, {"OXMVSLINKDIALOG", {Value(true)}}}) {
        const auto out = app::showLaterDialog(name, 0, args);
        ASSERT_TRUE(out) << name;
        EXPECT_EQ(out->status, 2) << name;
    }
    for (const char* c : {"OXMVERTLINKDIALOG", "OXMVSLINKDIALOG"}) {
        mld::removeDialogHandler(c);
        // The registration is global, so it is removed here; the fixture's TearDown takes out only
        // the picker.
        app::unregisterLaterDialog(c);
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Verknüpfung Verteiler", "Verknüpfung Verlegesystem",
                                                  "Verknüpfung TQF-Dateien"}));
}

// ---- the result manager's buttons

class MatLinkButtons : public MatLinkDialogs {
protected:
    void SetUp() override {
        MatLinkDialogs::SetUp();
        app::setDbServerEdition(true);
        // Starts from the current hooks and replaces one, so the others stay as they are.
        cables::VALINKS l = cables::valinks();
        l.openVAS = [](const std::string&, bool) -> cables::VASPTR { return std::make_shared<MatLinkMethods>(); };
        cables::setValinks(l);
        testsupport::writeAll(proj / "MVLT.INI", "[LVLINK]\r\nBASE_LV=3\r\n");
        profile::clearCache();
        // One quantity file in the drawing list; the bill of materials holds
        // its line only when the quantity files are asked for.
        std::ofstream(proj / "A.TQF", std::ios::binary) << "0012" + std::string("Unterputzdose") +
                                                               std::string(37, ' ') + "tief" + std::string(26, ' ') +
                                                               std::string(20, ' ') + "2\r\n";
        // Removed so that a bill of materials found later must have been built by a button.
        std::remove(pf("OXSTKL.DBF").c_str());
        std::remove(pf("OXSTKL.IX1").c_str());
        dlg = std::make_unique<OXMDIALOG>(nullptr, false);
        ASSERT_NE(dlg->_XSIRC, -1);
        auto entry = std::make_shared<drawings::OXDWG>();
        entry->_XCID = "TQF";
        entry->_XCMATFILE = pf("A.TQF");
        dlg->OM()._XODWGS.ADDDWG(entry);
    }
    void TearDown() override {
        // The dialog goes first, while the hooks and the project it works on still exist.
        dlg.reset();
        for (const char* c : {"OXMVERTLINKDIALOG", "OXMVSLINKDIALOG"}) mld::removeDialogHandler(c);
        cables::resetValinks();
        MatLinkDialogs::TearDown();
    }
    // Returns "none" when the table cannot be opened, which keeps that case apart from an existing
    // but empty bill of materials.
    std::vector<std::string> bomMaterials() {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(pf("OXSTKL.DBF"), dbf::Share::Shared)) return {"none"};
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.getString("MATERIAL", true));
        return out;
    }
    std::unique_ptr<OXMDIALOG> dlg;
};

TEST_F(MatLinkButtons, EachBuildsItsOwnMaterialsBeforeItsDialog) {
    struct Seen {
        std::string dialog, caption;
        std::vector<std::string> bom;
        int rows = 0;
    };
    std::vector<Seen> seen;
    for (const char* c : {"OXMVERTLINKDIALOG", "OXMVSLINKDIALOG"})
        mld::onDialog(c, [&](gui::Dialog& d) {
            // The cast goes to the common base class, so one handler serves both dialogs. It runs
            // while the dialog is open and therefore sees the bill of materials exactly as the
            // button left it.
            const int rows = dynamic_cast<app::_OXBASEDIALOG&>(d).get<app::OXLV>("LVLINKS").itemCount();
            seen.push_back({d.className(), d.caption(), bomMaterials(), rows});
            d.endDialog(2);
        });
    maxLinks("OXM.INI", 1);
    // The quantity files come first on purpose: a bill of materials left over from this button
    // would show Unterputzdose in the next two, which must both be empty.
    dlg->PBLINKTQF();
    dlg->PBLINKVS();
    dlg->PBLINKVERT();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].caption, "Verknüpfung TQF-Dateien");
    EXPECT_EQ(seen[0].bom, std::vector<std::string>{"Unterputzdose"});
    EXPECT_EQ(seen[0].rows, 1);
    EXPECT_EQ(seen[1].caption, "Verknüpfung Verlegesystem");
    EXPECT_TRUE(seen[1].bom.empty());
    EXPECT_EQ(seen[2].dialog, "OXMVERTLINKDIALOG");
    EXPECT_TRUE(seen[2].bom.empty());
    EXPECT_EQ(seen[2].rows, 0);
    // The result manager stays open.
    EXPECT_FALSE(dlg->isEnded());
}

TEST_F(MatLinkButtons, FailedBaseCheckOrBillOfMaterialsOpensNothing) {
    int shown = 0;
    for (const char* c : {"OXMVERTLINKDIALOG", "OXMVSLINKDIALOG"})
        mld::onDialog(c, [&](gui::Dialog& d) {
            ++shown;
            d.endDialog(2);
        });
    using Handler = void (OXMDIALOG::*)();
    // The three buttons share the same checks, so each failure is run through all of them.
    const Handler handlers[] = {&OXMDIALOG::PBLINKVERT, &OXMDIALOG::PBLINKVS, &OXMDIALOG::PBLINKTQF};
    // No base bill of quantities.
    testsupport::writeAll(proj / "MVLT.INI", "[LVLINK]\r\n");
    profile::clearCache();
    for (Handler h : handlers) {
        mld::queueAnswer(gui::IDOK);
        (dlg.get()->*h)();
    }
    EXPECT_EQ(mld::shownBoxes().size(), 3u);
    EXPECT_EQ(mld::shownBoxes().back().text, "Kein Basis-LV definiert.");
    // The base check comes before the bill of materials, so none of the refused buttons may have
    // created the table.
    EXPECT_FALSE(stdfs::exists(proj / "OXSTKL.DBF"));
    // The bill of materials cannot be built.
    testsupport::writeAll(proj / "MVLT.INI", "[LVLINK]\r\nBASE_LV=3\r\n");
    profile::clearCache();
    // A directory under the table's name makes it impossible to create the file there.
    stdfs::create_directories(proj / "OXSTKL.DBF");
    for (Handler h : handlers) {
        for (int i = 0; i < 8; ++i) mld::queueAnswer(gui::IDNO);
        (dlg.get()->*h)();
    }
    // Counts over both halves of the test: neither failure let a link dialog open.
    EXPECT_EQ(shown, 0);
}
