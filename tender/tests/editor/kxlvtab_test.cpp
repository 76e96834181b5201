// The position page of the editor window on a fixture revision: how a
// position is shown and which fields are open, the checks and the save of
// both pages, the text sources, the long-text dialogs and the ZVEH prices.
#include "tender/editor/kxlvtab.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>

#include "app/tests/workbook_readback.h"
#include "app/ui/laterdialog.h"
#include "app/values/inputcheck.h"

#include "app/tables/oopendbf.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/strings.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "tender/editor/lvdialog.h"
#include "tender/model/kxpreis.h"
#include "tender/tests/positions_testenv.h"
#include "tender/tests/zveh_testenv.h"
#include "tender/textsourcelinks.h"
#include "tender/textsources/dbd.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::tender;
namespace gt = tamo::gui::test;
namespace stdfs = std::filesystem;
using tender_test::MaRow;
using tender_test::PosRow;

namespace {

// The folder lies under the build directory, so screenshots never land in the sources.
// create_directories makes missing levels and accepts an existing folder, which lets several tests
// call this in any order.
std::string tabPngDir() {
    const stdfs::path p = stdfs::path(TAMO_BINARY_DIR) / "gui-png";
    stdfs::create_directories(p);
    return p.string();
}

// Mask 1122PPPPI: title OZ of two levels, four-digit number, index.
std::string tabOz(const std::string& title, const std::string& number) {
    // The number must start at column five whatever the title's depth, so the title is padded to
    // four characters: "02" and "0010" give "02  0010 ", nine characters like the mask. The
    // closing blank is an empty index. A title longer than four characters would be cut by the
    // same resize.
    std::string t = title;
    t.resize(4, ' ');
    return t + number + " ";
}

// What a dialog registered by fakeLater saw: the arguments of its latest call, how often it ran,
// and what ZVEHALLOWSTAMMPOS() returned while it was open. The flag starts true, so a test that
// expects false also proves that the dialog was reached.
struct Later {
    std::vector<Value> args;
    int calls = 0;
    bool flagWhileOpen = true;
};

// Each test gets its own tables and settings from this fixture. Records are written through poke()
// before an LVDIALOG exists and read through stored() after it is gone, because both helpers open
// the position table exclusively.
class PositionTab : public tender_test::RevisionEnv {
protected:
    // The base class comes first because in(), posTable() and the other paths are used right after
    // it. settings() loads and saves the project settings table, so it follows CHECK_KXSET on that
    // same file.
    void SetUp() override {
        RevisionEnv::SetUp();
        gui::ensureApplication();
        ASSERT_TRUE(CHECK_KXREVS(in("KXREVS.DBF")));
        ASSERT_TRUE(CHECK_KXSET(in(GETKXSET())));
        settings("1122PPPPI");
        ASSERT_TRUE(CHECKKXNACHL(in("3__KXNACHL.DBF")));
        ASSERT_TRUE(CHECKKXLVPOS(posTable()));
        ASSERT_TRUE(CHECKKXMA(maTable()));
        ASSERT_TRUE(CHECKKXLVTITEL(titleTable()));
        installPositionTab();
    }
    // These hooks outlive a single test, so each is taken back here. This matters most for the
    // registered dialogs: a handler may hold references to a test's local variables, which are
    // gone by the time the next test runs. The base class goes last, mirroring SetUp.
    void TearDown() override {
        setEditorLinks(nullptr);
        LVWIN::setLayoutScreenWidth(0);
        for (const char* n : {"KXAVAGWDIALOG", "STLBBROWSERDIALOG", "ZVEHDIALOG"}) app::unregisterLaterDialog(n);
        gt::reset();
        RevisionEnv::TearDown();
    }
    // Loads the stored project settings, overwrites the ones the tests depend on and saves them to
    // the same table. Tests that need another mask or an unused share call it again before they
    // build the editor. The step of 10 is what moves a saved 40 on to 50 on the entry page.
    void settings(const std::string& mask, bool share1 = true, bool share2 = true, bool bedarfMitGb = false) {
        KXPROJEKTANGABEN p(in(GETKXSET()));
        p._XCOZMASKE = mask;
        p._XCCURBASE = "EUR";
        p._XCCURCUR = "EUR";
        p._XSILVSTEPSIZE = 10;
        p._XLEPAN1 = share1;
        p._XCBEZEPAN1 = "Material";
        p._XLEPAN2 = share2;
        p._XCBEZEPAN2 = "Lohn";
        p._XLBEDARFMITGB = bedarfMitGb;
        ASSERT_TRUE(p.SAVE2DB(in(GETKXSET())));
    }
    // Titles 01 (with 0101) and 02; positions 10, 20, 30 under 0101, 10 under 02.
    void fixture() {
        // The order of the rows fixes the record numbers the tests rely on: records 1 to 3 are
        // positions 10, 20 and 30 under 0101, record 4 is position 10 under 02. Under 0101 the
        // list row therefore equals the record number, so poke(2, ...) changes what selectRow(d,
        // 2) shows.
        titles({"01", "0101", "02"});
        positions({{tabOz("0101", "0010"), "000", "N", "", 2, 5},
                   {tabOz("0101", "0020"), "000", "N", "", 12.5, 7},
                   {tabOz("0101", "0030"), "000", "N", "", 1, 1},
                   {tabOz("02", "0010"), "000", "N", "", 4, 2}});
    }
    // Writes fields of a record before the editor holds the table.
    void poke(std::uint32_t rec, const std::vector<std::pair<std::string, Value>>& fields) {
        // Exclusive access means no editor may be open on the table. The record number is 1-based
        // and physical. A failed ASSERT_TRUE leaves just this helper, and the calling test runs on
        // with the failure recorded.
        app::OXDBSERVER t;
        ASSERT_TRUE(t.open(posTable(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.goTo(rec));
        for (const auto& [f, v] : fields) t.FIELDPUT(f, v);
    }
    // Selecting the tree item and showing the title are two separate steps here: DISPLAYTITEL is
    // called directly after the selection, and the list rows and pages are examined after that. A
    // title that is not in the tree fails at the assertion and leaves the display as it was.
    static void selectTree(LVDIALOG& d, const std::string& oz) {
        ASSERT_TRUE(d.get<gui::TreeView>("TVTITEL").selectItem(oz));
        d.DISPLAYTITEL();
    }
    // Rows count from 1. Row 0 clears the selection and still runs the selection handler, which is
    // how a test reaches the change page with no position chosen.
    static void selectRow(LVDIALOG& d, int row) {
        auto& lv = d.get<gui::ListView>("LVPOS");
        lv.deselectAll();
        if (row > 0) lv.selectItem(row);
        d.DISPATCHLVS("LVPOS");
    }
    static KXLVTABDIALOG& change(LVDIALOG& d) { return *positionTabOf(d.changePage()); }
    // The entry page is reached the way a user gets there: switch the tab, then let TABSELECT
    // react, and fetch the page after that. The returned reference points into the dialog and must
    // not be used once the LVDIALOG is destroyed.
    static KXLVTABDIALOG& entry(LVDIALOG& d) {
        auto& tabs = d.get<gui::TabControl>("TABINPUT");
        tabs.selectPage("TABNEW");
        d.TABSELECT();
        return *positionTabOf(d.newPage());
    }
    static std::string text(KXLVTABDIALOG& t, const char* n) { return t.control(n)->caption(); }
    static void set(KXLVTABDIALOG& t, const char* n, const std::string& v) { t.control(n)->setCaption(v); }
    static bool on(KXLVTABDIALOG& t, const char* n) { return t.control(n)->isEnabled(); }
    static std::string errLine(LVDIALOG& d) { return d.control("ERRMSG")->caption(); }
    // Field of the live record with that key after the editor closed.
    std::string stored(const std::string& oz, const std::string& upos, const char* f) {
        // An editor that still holds the table makes this open fail, and "<locked>" then shows up
        // in the comparison instead of a misleading value. Tests close the dialog's scope first
        // for that reason.
        app::OXDBSERVER t;
        if (!t.open(posTable(), dbf::Share::Exclusive)) return "<locked>";
        for (std::uint32_t r = 1; r <= t.lastRec(); ++r) {
            t.goTo(r);
            // Deleted records are passed over, so a key that was removed and written again yields
            // the live one. The key is compared without trailing blanks, while UPOS must match as
            // stored, with its three digits such as "000".
            if (t.deleted() || t.getString("OZ", true) != common::rtrimSpaces(oz) || t.getString("UPOS") != upos)
                continue;
            const Value v = t.FIELDGET(f);
            // Numbers come back as text with two decimals, so 1.5 is compared as "1.50" and an
            // empty amount as "0.00".
            if (!v.isText()) return common::rtrimSpaces(app::OXSTR(v.numberOr(), 2));
            // Memo text is returned untouched because trailing blanks count there: supplement
            // memos consist of padded 60-character lines and are compared byte for byte. Character
            // fields lose the padding up to their field width.
            return t.field(t.fieldPos(f)).type == 'M' ? v.text() : common::rtrimSpaces(v.text());
        }
        return "<none>";
    }
    Later& fakeLater(const std::string& name, int status, const std::map<std::string, Value>& results = {}) {
        // The record is shared between the registered handler and laters_, so the returned
        // reference stays valid for the whole test, even after the same dialog name is registered
        // again with a new record.
        auto rec = std::make_shared<Later>();
        laters_.push_back(rec);
        app::registerLaterDialog(name, [rec, status, results](app::WindowHandle, const std::vector<Value>& args) {
            rec->args = args;
            ++rec->calls;
            // The flag has to be read inside the call. The caller may change it just while the
            // dialog is open, so reading it afterwards would miss that.
            rec->flagWhileOpen = ZVEHALLOWSTAMMPOS();
            app::DialogOutcome out;
            out.status = static_cast<std::int16_t>(status);
            out.results = results;
            return out;
        });
        return *rec;
    }
    // The ZVEH catalogue in the master-data directory: code, minutes and price columns.
    void zvehCatalogue(const std::vector<std::tuple<std::string, std::string, std::vector<std::string>>>& items) {
        // Builds the catalogue as one price row per code, whose FELD starts with "P", followed by
        // one row per long-text line, whose FELD starts with "T" and which repeats the code. The
        // row order matters, since the long text is expected back in the order given here.
        const std::string file = (master / "ZVEH2.DBF").string();
        dbf::Table t;
        ASSERT_TRUE(t.create(file, {{"CODE", 'C', 8, 0}, {"FELD", 'C', 45, 0}, {"KURZTEXT", 'C', 40, 0}}));
        for (const auto& [code, feld, longLines] : items) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("CODE", code));
            EXPECT_TRUE(t.putString("FELD", "P" + code + " " + feld));
            EXPECT_TRUE(t.putString("KURZTEXT", "Kurz " + code));
            for (const std::string& l : longLines) {
                EXPECT_TRUE(t.appendBlank());
                EXPECT_TRUE(t.putString("CODE", code));
                EXPECT_TRUE(t.putString("FELD", "T" + l));
            }
        }
    }
    void zvehOption(const std::string& tag, const Value& v) { setup->_XODEFAULTS->SETDEFAULT(tag, v); }

    std::vector<std::shared_ptr<Later>> laters_;
};

// ---- layouts

TEST_F(PositionTab, LayoutFollowsScreenWidth) {
    // The width is set before the LVDIALOG is built, as the resource is picked during
    // construction. A width of 1000 gives the small layout and 1024 the larger one. The value
    // stays in force after the loop and is put back to 0 in TearDown.
    fixture();
    struct Case {
        int width;
        const char* resource;
        int w, h;
    } cases[] = {{1000, "LVWIN", 520, 352}, {1024, "LVWIN_1", 664, 416}};
    for (const Case& c : cases) {
        EXPECT_EQ(LVWIN::RESOURCEFOR(c.width), c.resource);
        LVWIN::setLayoutScreenWidth(c.width);
        LVDIALOG d(nullptr);
        ASSERT_NE(d._XSIRC, -1);
        EXPECT_EQ(d.resourceName(), c.resource);
        EXPECT_EQ(d.resource().w, c.w);
        EXPECT_EQ(d.resource().h, c.h);
        selectTree(d, "0101");
        selectRow(d, 2);
        // The change page has to be attached before the picture is taken; otherwise the file would
        // show an empty tab and still be written without an error.
        ASSERT_NE(d.get<gui::TabControl>("TABINPUT").attachedPage("TABEDIT"), nullptr);
        EXPECT_TRUE(d.savePng(tabPngDir() + "/" + c.resource + "_page.png"));
    }
    const auto page = gui::dialogResource("KXLVTABWIN");
    EXPECT_EQ(page->w, 496);
    EXPECT_EQ(page->h, 211);
    LVDIALOG d(nullptr);
    KXLVTABLTDIALOG lt(change(d), "Kabel NYM-J 3x1,5\r\nverlegt auf Putz");
    EXPECT_EQ(lt.resource().w, 334);
    EXPECT_TRUE(lt.savePng(tabPngDir() + "/KXLVTABLTDIALOG.png"));
    KXLVTABLTVRDIALOG vr(nullptr, "Es gelten die Bedingungen der VOB/B.");
    EXPECT_EQ(vr.resource().w, 418);
    EXPECT_TRUE(vr.savePng(tabPngDir() + "/KXLVTABLTVRDIALOG.png"));
}

// ---- display and enabling

TEST_F(PositionTab, KindFollowsBaseAlternativeMarker) {
    fixture();
    poke(1, {{"ZZ", Value("")}});
    poke(2, {{"ZZ", Value("00010")}});
    poke(3, {{"ZZ", Value("0001 ")}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    const char* kinds[] = {"N", "G", "A"};
    for (int row = 1; row <= 3; ++row) {
        selectRow(d, row);
        EXPECT_EQ(change(d).CPOSART(), kinds[row - 1]) << row;
        EXPECT_EQ(change(d).get<gui::ComboBox>("CBPOSART").currentText(), "Leistungsposition");
    }
}

// Title 01 contains 0101, so ordinary positions are not offered at this level. MODECONTROLS is
// called after the tree selection, and the open and closed fields are compared after it has run.
TEST_F(PositionTab, TitleWithSubtitlesOffersNoteTextsOnly) {
    fixture();
    LVDIALOG d(nullptr);
    selectTree(d, "01");
    auto& t = change(d);
    auto& kinds = t.get<gui::ComboBox>("CBPOSART");
    ASSERT_EQ(kinds.itemCount(), 1);
    EXPECT_EQ(kinds.itemText(1), "Hinweistext");
    t.MODECONTROLS();
    EXPECT_EQ(t.CPOSART(), "H");
    const std::set<std::string> open = {"SLEPOS",      "SLEINDEX",   "SLEUPOS", "CBPOSART",
                                        "MLELANGTEXT", "PBLANGTEXT", "PBSAVE"};
    // One comparison covers both directions: a field listed in the set must be enabled and each
    // other one disabled. SLEMENGE is not in the set, so the expected value for it is false.
    for (const char* n :
         {"SLEPOS", "SLEINDEX", "SLEUPOS", "CBPOSART", "MLELANGTEXT", "PBLANGTEXT", "PBSAVE", "SLEMENGE", "CBEINHEIT",
          "MLEKURZTEXT", "SLEKG", "SLEEP", "SLEMATCODE", "CBLBUB", "CBPSTATUS", "CBBEDARF", "PBZZ", "CBTEXTE"})
        EXPECT_EQ(on(t, n), open.count(n) == 1) << n;
    // The clause title shows the clause box in place of short and long text.
    selectTree(d, "V1");
    EXPECT_EQ(t.CPOSART(), "V");
    EXPECT_TRUE(t.control("MLELANGTEXTVR")->isVisible());
    EXPECT_FALSE(t.control("MLEKURZTEXT")->isVisible());
    EXPECT_FALSE(t.control("MLELANGTEXT")->isVisible());
}

// CLBUB and CUPOS turn controls into stored key parts. An empty code reads back as five blanks and
// not as an empty string, and a typed sub-position is padded to three digits, so "5" becomes "005"
// and an empty field "000".
TEST_F(PositionTab, CodeAndSubpositionRoundTrip) {
    fixture();
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRow(d, 1);
    auto& t = change(d);
    struct Case {
        const char* in;
        const char* out;
        bool checked, ub;
    } cases[] = {{"UB 07", "UB 07", true, true}, {"LB 00", "LB 00", true, false}, {"", "     ", false, false}};
    for (const Case& c : cases) {
        t.CLBUB(c.in);
        EXPECT_EQ(t.CLBUB(), c.out) << c.in;
        EXPECT_EQ(t.get<gui::CheckBox>("CBLBUB").isChecked(), c.checked) << c.in;
        EXPECT_EQ(t.get<gui::RadioButton>("RBUB").isChecked(), c.ub) << c.in;
    }
    // The last case assigned an empty code, and that must also clear the number left from "UB 07".
    // Otherwise the old 07 would return with the next sub-description.
    EXPECT_EQ(text(t, "SLEUB"), "");
    const std::pair<const char*, const char*> upos[] = {{"5", "005"}, {"", "000"}, {"12", "012"}};
    for (const auto& [in, out] : upos) {
        set(t, "SLEUPOS", in);
        EXPECT_EQ(t.CUPOS(), out) << in;
    }
    // Checking LB/UB with no radio pressed presses the lead description.
    t.get<gui::CheckBox>("CBLBUB").press();
    EXPECT_TRUE(t.get<gui::RadioButton>("RBLB").isChecked());
    EXPECT_FALSE(on(t, "SLEUB"));
}

// The second price share is switched off in the settings, while record 2 carries a metal figure
// and a status the box does not know. The test checks what each control makes of such values.
TEST_F(PositionTab, DisplayShowsFieldsAndUnusedShareStaysOff) {
    settings("1122PPPPI", true, false);
    fixture();
    poke(2, {{"CUZAHL", Value(1.5)}, {"PSTATUS", Value("X")}, {"KURZTEXT", Value("Leuchte")}});
    // The unit list is written before the editor is built so that it is there when the page fills
    // its box. HowMany gives the number of entries and Item1, Item2 give their order.
    testsupport::writeAll(master / "ZAZA.INI", "[ME]\r\nHowMany=2\r\nItem1=St\r\nItem2=lfm\r\n");
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRow(d, 2);
    auto& t = change(d);
    EXPECT_EQ(text(t, "SLEPOS"), "20");
    EXPECT_EQ(text(t, "SLEUPOS"), "0");
    EXPECT_EQ(text(t, "SLEMENGE"), "12.5");
    EXPECT_EQ(text(t, "SLEEP"), "7.00");
    EXPECT_EQ(text(t, "MLEKURZTEXT"), "Leuchte");
    // The units of the settings file, in their order; any other may be typed.
    auto& units = t.get<gui::ComboBox>("CBEINHEIT");
    ASSERT_EQ(units.itemCount(), 2);
    EXPECT_EQ(units.itemText(1), "St");
    EXPECT_EQ(units.itemText(2), "lfm");
    // Metal figures are hidden in this edition but filled and written back.
    EXPECT_FALSE(t.control("SLECU")->isVisible());
    EXPECT_EQ(text(t, "SLECU"), "1.50");
    // A status the box does not offer selects nothing.
    EXPECT_EQ(t.get<gui::ComboBox>("CBPSTATUS").currentItemNo(), 0);
    EXPECT_TRUE(t.ENABLECONTROLS(true));
    EXPECT_TRUE(on(t, "SLEEP1"));
    EXPECT_FALSE(on(t, "SLEEP2"));
    EXPECT_EQ(text(t, "FTEP1"), "Material [EUR]:");
    EXPECT_EQ(t.control("PBEP")->caption(), "EP [EUR]: ...");
    set(t, "SLEMENGE", "3");
    EXPECT_TRUE(t.SAVE());
    d.CLEANUP();
}

// The metal field is hidden and the status box selects nothing for "X", yet a save without changes
// must not lose either value. Writing back just what the box shows would empty PSTATUS. The inner
// scope closes the editor so that stored() can open the table.
TEST_F(PositionTab, StoredValuesOutsideTheBoxesComeBack) {
    fixture();
    poke(2, {{"CUZAHL", Value(1.5)}, {"PSTATUS", Value("X")}});
    {
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 2);
        ASSERT_TRUE(change(d).SAVE());
    }
    EXPECT_EQ(stored(tabOz("0101", "0020"), "000", "CUZAHL"), "1.50");
    EXPECT_EQ(stored(tabOz("0101", "0020"), "000", "PSTATUS"), "X");
}

// The edition flag is switched on after the editor exists and before the extra page is
// constructed, so it is this page's constructor that meets it. The price button gives way to a
// plain label there. The flag is reset at the end because the setup object is shared with the rest
// of the environment.
TEST_F(PositionTab, UkEditionShowsFreeTextOnly) {
    fixture();
    LVDIALOG d(nullptr);
    setup->_XLUK = true;
    KXLVTABDIALOG t(d, false);
    auto& src = t.get<gui::ComboBox>("CBTEXTE");
    ASSERT_EQ(src.itemCount(), 1);
    EXPECT_EQ(src.itemText(1), "Freitext");
    for (const char* n : {"CBLBUB", "RBLB", "RBUB", "SLEUB", "PBZZ", "SLEZZ", "CBBEDARF", "PBEP"})
        EXPECT_FALSE(t.control(n)->isVisible()) << n;
    EXPECT_TRUE(t.control("FTEP")->isVisible());
    setup->_XLUK = false;
}

// ---- entry page

TEST_F(PositionTab, EntryAppendsAndAdvancesTheNumber) {
    fixture();
    {
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 3);
        auto& t = entry(d);
        set(t, "SLEPOS", "40");
        set(t, "MLEKURZTEXT", "Neue Position");
        ASSERT_TRUE(t.SAVE()) << errLine(d);
        EXPECT_EQ(text(t, "SLEPOS"), "50");
        EXPECT_EQ(text(t, "MLEKURZTEXT"), "Neue Position");
        EXPECT_EQ(d.ILVREC(), 5u);
        // An existing key is refused.
        set(t, "SLEPOS", "10");
        EXPECT_FALSE(t.SAVE());
        EXPECT_EQ(errLine(d), "Diese Position ist bereits vorhanden.");
        // A control in a window that is not shown cannot hold the focus, so the focus is demanded
        // just when the window is visible.
        EXPECT_TRUE(t.control("SLEPOS")->hasFocus() || !t.gui::Dialog::window()->isVisible());
    }
    EXPECT_EQ(stored(tabOz("0101", "0040"), "000", "KURZTEXT"), "Neue Position");
    EXPECT_EQ(stored(tabOz("0101", "0040"), "000", "POSTYP"), "N");
}

TEST_F(PositionTab, EntryKeepsTheLargestNumber) {
    // This mask leaves two digits for the number. After 10 the page proposes 20. After 99 the next
    // value would be 109, which does not fit, so 99 stays in the field while the position itself
    // is still stored.
    settings("11PPI");
    titles({"01"});
    LVDIALOG d(nullptr);
    selectTree(d, "01");
    auto& t = entry(d);
    // Step 10; past the mask's largest number the field keeps its number.
    const std::pair<const char*, const char*> cases[] = {{"10", "20"}, {"99", "99"}};
    int added = 0;
    for (const auto& [typed, shown] : cases) {
        set(t, "SLEPOS", typed);
        ASSERT_TRUE(t.SAVE()) << errLine(d);
        ++added;
        EXPECT_EQ(text(t, "SLEPOS"), shown) << typed;
        EXPECT_EQ(d.get<gui::ListView>("LVPOS").itemCount(), added);
        // After the save the server stands on the appended record, so its OZ must be the title
        // followed by the typed number, for example "0199".
        EXPECT_EQ(d.OLV().ODB()->getString("OZ", true), std::string("01") + typed) << typed;
    }
}

TEST_F(PositionTab, EntryKeyRules) {
    fixture();
    // Adds position 50 as a lead description next to the plain positions 10 to 30. The first two
    // cases need both sorts: 10 typed as LB and 50 typed as plain are each refused, which shows
    // that the LB/UB code does not make a key different.
    positions({{tabOz("0101", "0050"), "000", "N", "LB 00", 1, 1}});
    LVDIALOG d(nullptr);
    // The window is shown because the test asks where a refused save puts the focus.
    d.window()->show();
    selectTree(d, "0101");
    selectRow(d, 1);
    auto& t = entry(d);
    struct Case {
        const char* pos;
        const char* code;  // "" plain, else assigned through CLBUB
        const char* upos;
        const char* kind;  // value of the kind box
        const char* message;
        const char* focus;
    } cases[] = {
        {"10", "LB 00", "0", "N", "Diese Position ist bereits vorhanden.", "SLEPOS"},
        {"50", "", "0", "N", "Diese Position ist bereits vorhanden.", "SLEPOS"},
        {"60", "", "2", "N", "Ungültige Unterposition, keine Hauptposition (UPos=0) vorhanden.", "SLEUPOS"},
        {"70", "", "0", "H", "Hinweistext ohne Unterposition nicht zulässig.", "SLEUPOS"},
        {"0", "", "1", "N", "Ungüliger Wert für Position (1-9999).", "SLEPOS"},
    };
    for (const Case& c : cases) {
        set(t, "SLEPOS", c.pos);
        t.CLBUB(c.code);
        set(t, "SLEUPOS", c.upos);
        t.get<gui::ComboBox>("CBPOSART").selectValue(c.kind);
        t.MODECONTROLS();
        EXPECT_FALSE(t.SAVE()) << c.pos;
        EXPECT_EQ(errLine(d), c.message) << c.pos;
        QWidget* w = t.control(c.focus)->widget();
        // focusWidget() of the window names the child that would receive keys even if the window
        // is not the active one, so the check does not depend on the desktop the tests run on.
        EXPECT_EQ(w->window()->focusWidget(), w) << c.pos;
    }
}

// A note needs a sub-position and an existing main position, so it is entered as 10/1 below the
// fixture's 10/0. Quantity, price, cost group and short text are filled first and must still be
// stored as zero or empty, because a note keeps nothing but its long text.
TEST_F(PositionTab, NoteTextStoresZeros) {
    fixture();
    {
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 1);
        auto& t = entry(d);
        set(t, "SLEMENGE", "5");
        set(t, "SLEEP", "9.99");
        set(t, "SLEKG", "440");
        set(t, "MLEKURZTEXT", "kurz");
        set(t, "MLELANGTEXT", "Hinweis");
        t.get<gui::ComboBox>("CBPOSART").selectValue("H");
        t.MODECONTROLS();
        set(t, "SLEPOS", "10");
        set(t, "SLEUPOS", "1");
        ASSERT_TRUE(t.SAVE()) << errLine(d);
    }
    const std::string oz = tabOz("0101", "0010");
    EXPECT_EQ(stored(oz, "001", "POSART1"), "H");
    for (const char* f : {"MENGE", "EP"}) EXPECT_EQ(stored(oz, "001", f), "0.00") << f;
    for (const char* f : {"EINHEIT", "KURZTEXT", "KG"}) EXPECT_EQ(stored(oz, "001", f), "") << f;
    EXPECT_EQ(stored(oz, "001", "LANGTEXT"), "Hinweis\r\n");
}

// ---- change page

TEST_F(PositionTab, ChangeRewritesAndSteps) {
    fixture();
    // Gives position 20 a quantity entry, so that the later change of its number to 25 can show
    // whether the quantities follow the key.
    quantities({{tabOz("0101", "0020"), 3}});
    {
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 2);
        auto& t = change(d);
        set(t, "MLEKURZTEXT", "geändert");
        ASSERT_TRUE(t.SAVE()) << errLine(d);
        EXPECT_EQ(d.ILVREC(), 3u);  // stepped on
        // The first save already moved on to record 3. Without selecting row 2 again, the new
        // number 25 would be written to position 30.
        selectRow(d, 2);
        set(t, "SLEPOS", "25");
        ASSERT_TRUE(t.SAVE()) << errLine(d);
    }
    auto lv = openLv();
    // The sums are keyed by number and sub-position. An entry under 0025 and none under 0020
    // proves that the quantities were moved with the position, neither left behind nor doubled.
    const auto sums = massenSums(*lv);
    EXPECT_EQ(sums.count(common::rtrimSpaces(tabOz("0101", "0025")) + "/000"), 1u);
    EXPECT_EQ(sums.count(common::rtrimSpaces(tabOz("0101", "0020")) + "/000"), 0u);
    // Releases the position table, which stored() needs for itself in the next line.
    lv.reset();
    EXPECT_EQ(stored(tabOz("0101", "0025"), "000", "KURZTEXT"), "geändert");
}

// Long text is stored in lines of at most 55 characters and clause text in lines of at most 70,
// each ended by CR LF. Position 20 covers the empty case: without a long text, its short text is
// stored there, with no line end.
TEST_F(PositionTab, LongTextIsWrappedWithLineEnds) {
    fixture();
    const std::string words =
        "Kabelrinne aus feuerverzinktem Stahlblech mit Deckel und Trennsteg liefern und "
        "montieren einschliesslich aller Befestigungen";
    {
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 1);
        auto& t = change(d);
        set(t, "MLELANGTEXT", words);
        ASSERT_TRUE(t.SAVE());
        selectRow(d, 2);
        set(t, "MLEKURZTEXT", "nur kurz");
        set(t, "MLELANGTEXT", "");
        ASSERT_TRUE(t.SAVE());
        // On the clause title the number 0 with sub-position 1 is accepted, although EntryKeyRules
        // shows number 0 refused under an ordinary title. The entry becomes the fifth record, read
        // below as rows[4].
        selectTree(d, "V1");
        auto& e = entry(d);
        set(e, "SLEPOS", "0");
        set(e, "SLEUPOS", "1");
        set(e, "MLELANGTEXTVR", words);
        ASSERT_TRUE(e.SAVE()) << errLine(d);
    }
    // Read back by a reader that is not ours.
    std::vector<std::string> rows;
    // repr() prints the line ends as visible escapes, so one stored text stays one output line.
    // That is why the expected strings below contain backslash sequences and quotation marks
    // instead of real line breaks.
    for (const auto& line : readback::pythonLines("import dbfread,sys\n"
                                                  "for r in dbfread.DBF(sys.argv[1]):\n"
                                                  "  print(repr(r['LANGTEXT']))",
                                                  {posTable()}, false))
        rows.push_back(line + "\n");
    ASSERT_GE(rows.size(), 5u);
    const common::StringArray l55 = common::MEMO2ARRAY(words, 55);
    const common::StringArray l70 = common::MEMO2ARRAY(words, 70);
    std::string want55 = "'", want70 = "'";
    for (const auto& l : l55) want55 += common::trimSpaces(l) + "\\r\\n";
    for (const auto& l : l70) want70 += common::trimSpaces(l) + "\\r\\n";
    EXPECT_EQ(rows[0], want55 + "'\n");
    EXPECT_EQ(rows[1], "'nur kurz'\n");
    EXPECT_EQ(rows[4], want70 + "'\n");
    for (const auto& l : l55) EXPECT_LE(l.size(), 55u);
    // Guards the test itself: if both widths broke the text into the same number of lines, the
    // comparison could not tell 55 from 70.
    EXPECT_GT(l55.size(), l70.size());
}

// CHECKINPUT also looks at fields the user cannot reach: SLEEP2 belongs to the unused share and
// SLECU is hidden, and a bad value in either still stops the save. The values sit at the limits,
// such as 60 minutes where 59.99 is the largest allowed, or 1.5 for hours, which must be whole.
TEST_F(PositionTab, ChecksNameTheFieldAndPutTheFocusThere) {
    fixture();
    settings("1122PPPPI", true, false);
    LVDIALOG d(nullptr);
    d.window()->show();
    selectTree(d, "0101");
    selectRow(d, 1);
    auto& t = change(d);
    struct Case {
        const char* name;
        const char* value;
        const char* message;
    } cases[] = {
        {"SLEPOS", "", "Ungüliger Wert für Position (1-9999)."},
        {"SLEUPOS", "1000", "Ungüliger Wert für Unterposition (0 - 999)."},
        {"SLEMENGE", "-1", "Ungüliger Wert für Menge (0 - 99999999.999)."},
        {"SLEEP", "1000000", "Ungüliger Wert für Einheitspreis (0 - 999999.99)."},
        {"SLEEP2", "x", "Ungüliger Wert für Einheitspreisanteil (0 - 999999.99)."},  // disabled share
        {"SLEMONTAGEH", "1.5", "Ungüliger Wert für Montage [h] (0 - 99999)."},
        {"SLEMONTAGEM", "60", "Ungüliger Wert für Montage [m] (0 - 59.99)."},
        {"SLEKOSTEN", "-0.01", "Ungüliger Wert für Kosten (0 - 999999.99)."},
        {"SLECU", "10000", "Ungüliger Wert für NE-Zahl Cu (0 - 9999.99)."},  // hidden
        {"SLEAL", "10000", "Ungüliger Wert für NE-Zahl Al (0 - 9999.99)."},
        {"SLEPB", "10000", "Ungüliger Wert für NE-Zahl Pb (0 - 9999.99)."},
    };
    for (const Case& c : cases) {
        // Selecting the row again loads clean values, and the old text is put back at the end of
        // the round. Each case therefore fails for its own field and not for one spoiled earlier.
        selectRow(d, 1);
        const std::string old = text(t, c.name);
        set(t, c.name, c.value);
        EXPECT_FALSE(t.CHECKINPUT()) << c.name;
        EXPECT_EQ(errLine(d), c.message) << c.name;
        QWidget* w = t.control(c.name)->widget();
        // A disabled or hidden field cannot take the focus, so for those the message is the whole
        // check.
        if (w->isEnabled() && w->isVisible()) {
            EXPECT_EQ(w->window()->focusWidget(), w) << c.name;
        }
        set(t, c.name, old);
    }
    // The number of a sub-description is examined while UB is chosen, so the code is assigned
    // first and 100 typed afterwards, one above the limit of 99. Clearing the code takes that
    // field out of play again.
    t.CLBUB("UB 01");
    set(t, "SLEUB", "100");
    EXPECT_FALSE(t.CHECKINPUT());
    EXPECT_EQ(errLine(d), "Ungüliger Wert für Unterbeschreibung (1 - 99).");
    t.CLBUB("");
    set(t, "SLEMENGE", "");
    // An empty quantity passes, unlike an empty position number, and a check that succeeds also
    // clears the message of the previous failure.
    EXPECT_TRUE(t.CHECKINPUT());
    EXPECT_EQ(errLine(d), "");
}

// With no row selected the save button is disabled. PBFLUSH must then neither add a position nor
// report an error, since there is nothing to save.
TEST_F(PositionTab, FlushOnDisabledPageOnlyCommits) {
    fixture();
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRow(d, 0);
    auto& t = change(d);
    EXPECT_FALSE(on(t, "PBSAVE"));
    const long before = d.OLV().IPOSCOUNT();
    t.PBFLUSH();
    EXPECT_EQ(d.OLV().IPOSCOUNT(), before);
    EXPECT_EQ(errLine(d), "");
}

TEST_F(PositionTab, GroupManagerOpensOnTheSavedPosition) {
    fixture();
    poke(2, {{"ZZ", Value("00010")}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRow(d, 2);
    auto& t = change(d);
    std::string seenOz, seenZz;
    LVEDITOROWNER* seenEditor = nullptr;
    bool seenCad = true;
    auto rec = std::make_shared<int>(0);
    // PBZZ saves first and then opens this dialog while the server still stands on the saved
    // record. The step to record 3 comes after the dialog has closed. The handler notes the
    // record's key at that moment and takes apart its three arguments: a logical value, the editor
    // reference and the group marker.
    app::registerLaterDialog("KXAVAGWDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        ++*rec;
        seenOz = d.OLV().ODB()->getString("OZ");
        seenCad = !args.empty() && args[0].logical();
        if (auto ref = args.size() > 1 ? args[1].objectAs<LVEDITORREF>() : nullptr) seenEditor = &ref->editor;
        seenZz = args.size() > 2 ? args[2].textOr() : "";
        app::DialogOutcome out;
        out.status = 2;
        return out;
    });
    t.PBZZ();
    EXPECT_EQ(*rec, 1);
    // OZ is read at its full field width of 20 characters: the nine of the mask followed by eleven
    // blanks.
    EXPECT_EQ(seenOz, tabOz("0101", "0020") + std::string(11, ' '));
    EXPECT_EQ(seenZz, "00010");
    EXPECT_FALSE(seenCad);
    // The reference holds the editor as its LVEDITOROWNER part, so the dialog's address is
    // converted to the same type before the two are compared.
    EXPECT_EQ(seenEditor, static_cast<LVEDITOROWNER*>(&d));
    EXPECT_EQ(d.ILVREC(), 3u);
    // A refused save (a key that exists) opens nothing.
    selectRow(d, 2);
    set(t, "SLEPOS", "30");
    t.PBZZ();
    EXPECT_EQ(*rec, 1);
}

// ---- editing guard

TEST_F(PositionTab, TypingIntoSourceTextAsksOnce) {
    fixture();
    poke(1, {{"MATCODE", Value("012345")}, {"LANGTEXT", Value("Standardtext")}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRow(d, 1);
    auto& t = change(d);
    auto& lt = t.get<gui::Edit>("MLELANGTEXT");
    ASSERT_EQ(t.get<gui::ComboBox>("CBTEXTE").currentValue(), "1");
    // The key event type matters as much as the number: this helper sends typed characters, navKey
    // sends key presses. The same number means different things in the two.
    auto charKey = [](int ch, bool ctrl = false) {
        gui::KeyEvent e;
        e.type = gui::KeyEvent::Char;
        e.ch = ch;
        e.ctrl = ctrl;
        return e;
    };
    auto navKey = [](int key) {
        gui::KeyEvent e;
        e.type = gui::KeyEvent::KeyDown;
        e.key = key;
        return e;
    };
    // Navigation and copying never ask.
    for (int key : {37, 38, 39, 40, 33, 34, 36, 35}) lt.sendKey(navKey(key));
    lt.sendKey(charKey(3, true));
    EXPECT_TRUE(gt::shownBoxes().empty());
    // Characters, Ctrl+V and Delete ask; No keeps the text and the code.
    for (int ch : {int('('), int('%'), int('\''), 22}) {
        gt::queueAnswer(gui::IDNO);
        lt.sendKey(charKey(ch, ch == 22));
    }
    gt::queueAnswer(gui::IDNO);
    // 46 as a key press is Delete, which changes the text although no character arrives.
    lt.sendKey(navKey(46));
    ASSERT_EQ(gt::shownBoxes().size(), 5u);
    EXPECT_EQ(gt::shownBoxes().back().text, "Wollen Sie diese Position in einen Freitext ändern ?");
    EXPECT_EQ(lt.text(), "Standardtext");
    EXPECT_EQ(text(t, "SLEMATCODE"), "012345");
    // The context menu's paste and a drop ask as well.
    QApplication::clipboard()->setText("eingefügt");
    // The caller owns the menu and deletes it below. The paste entry is found by its object name,
    // because its visible label depends on the language.
    QMenu* menu = guardedContextMenu(lt, t);
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste")) paste = a;
    ASSERT_NE(paste, nullptr);
    gt::queueAnswer(gui::IDNO);
    // An action that was explicitly disabled ignores trigger(), so the entry is enabled here
    // whatever state the clipboard gave it.
    paste->setEnabled(true);
    paste->trigger();
    EXPECT_EQ(gt::shownBoxes().size(), 6u);
    EXPECT_EQ(lt.text(), "Standardtext");
    delete menu;
    auto* te = static_cast<QPlainTextEdit*>(lt.widget());
    QMimeData mime;
    mime.setText("gezogen");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    gt::queueAnswer(gui::IDNO);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The enter event precedes the drop as in a real drag. Both go to the viewport, since that is
    // the widget of a text edit that receives mouse and drag events.
    QApplication::sendEvent(te->viewport(), &enter);
    QApplication::sendEvent(te->viewport(), &drop);
    EXPECT_EQ(gt::shownBoxes().size(), 7u);
    EXPECT_EQ(lt.text(), "Standardtext");
    // Yes makes the position a free text; no further question.
    gt::queueAnswer(gui::IDYES);
    // The Yes empties the code and sets the mode to "0". The next character therefore finds a free
    // text and must not raise a ninth box.
    lt.sendKey(charKey('x'));
    EXPECT_EQ(text(t, "SLEMATCODE"), "");
    EXPECT_EQ(t.get<gui::ComboBox>("CBTEXTE").currentValue(), "0");
    lt.sendKey(charKey('y'));
    EXPECT_EQ(gt::shownBoxes().size(), 8u);
}

TEST_F(PositionTab, LongTextDialogAsksOnceAndDecidesTheCode) {
    fixture();
    poke(1, {{"MATCODE", Value("012345")}, {"LANGTEXT", Value("Standardtext")}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRow(d, 1);
    auto& t = change(d);
    auto charKey = [](int ch) {
        gui::KeyEvent e;
        e.type = gui::KeyEvent::Char;
        e.ch = ch;
        return e;
    };
    // Confirming unchanged keeps code and mode.
    gt::onDialog("KXLVTABLTDIALOG", [](gui::Dialog& g) { g.press("PBOK"); });
    t.PBLANGTEXT();
    EXPECT_TRUE(gt::shownBoxes().empty());
    EXPECT_EQ(text(t, "SLEMATCODE"), "012345");
    // No, then Yes: two questions, then none; a change empties the code.
    gt::onDialog("KXLVTABLTDIALOG", [&](gui::Dialog& g) {
        auto& box = g.get<gui::Edit>("MLELANGTEXT");
        gt::queueAnswer(gui::IDNO);
        box.sendKey(charKey('a'));
        gt::queueAnswer(gui::IDYES);
        box.sendKey(charKey('b'));
        box.sendKey(charKey('c'));
        box.setText("Neuer Text");
        g.press("PBOK");
    });
    t.PBLANGTEXT();
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(text(t, "MLELANGTEXT"), "Neuer Text");
    EXPECT_EQ(text(t, "SLEMATCODE"), "");
    EXPECT_EQ(t.get<gui::ComboBox>("CBTEXTE").currentValue(), "0");
    // The clause dialog never asks.
    set(t, "SLEMATCODE", "012345");
    // Code and source mode are restored first, so that the clause dialog has something it could
    // wrongly clear. The box count stays at 2 and the code survives.
    t.get<gui::ComboBox>("CBTEXTE").selectValue("1");
    gt::onDialog("KXLVTABLTVRDIALOG", [&](gui::Dialog& g) {
        g.get<gui::Edit>("MLELANGTEXT").sendKey(charKey('z'));
        g.get<gui::Edit>("MLELANGTEXT").setText("Klausel");
        g.press("PBOK");
    });
    t.PBLANGTEXTVR();
    EXPECT_EQ(gt::shownBoxes().size(), 2u);
    EXPECT_EQ(text(t, "MLELANGTEXTVR"), "Klausel");
    EXPECT_EQ(text(t, "SLEMATCODE"), "012345");
}

// ---- text sources

TEST_F(PositionTab, TextModeFollowsTheCode) {
    // The mode is derived from the form of the stored code alone. A prefix "stlb-bau" counts in
    // lower case too. "E1.2" and "E0101.X" look alike but lead to 3 and 4, and "A123" matches no
    // source and is free text. The button that opens a source is enabled in each mode but "0".
    fixture();
    const std::pair<const char*, const char*> cases[] = {{"stlb-bau 123", "5"}, {"01.02003", "3"}, {"0A.1", "3"},
                                                         {"E1.2", "3"},         {"E0101.X", "4"},  {"012345", "1"},
                                                         {"912345", "1"},       {"A123", "0"},     {"", "0"}};
    int rec = 0;
    for (const auto& [code, mode] : cases) {
        // poke() needs the table for itself, which works because the dialog of the previous round
        // is destroyed at the end of the loop body.
        poke(1, {{"MATCODE", Value(code)}});
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 1);
        auto& t = change(d);
        EXPECT_EQ(t.get<gui::ComboBox>("CBTEXTE").currentValue(), mode) << code;
        EXPECT_EQ(on(t, "PBTEXTE"), std::string(mode) != "0") << code;
        ++rec;
    }
    EXPECT_EQ(rec, 9);
}

TEST_F(PositionTab, ChoosersStartWithTheRightCode) {
    fixture();
    poke(1, {{"MATCODE", Value("912345")}});
    LVDIALOG d(nullptr);
    // The position's own code 912345 selects mode 1 but is not used as the start value. The
    // browser is expected to open on this remembered code instead.
    d._XCLASTSTLBCODE = "011111";
    selectTree(d, "0101");
    selectRow(d, 1);
    auto& t = change(d);
    Later& browser = fakeLater("STLBBROWSERDIALOG", 2);
    t.PBTEXTE();
    ASSERT_EQ(browser.calls, 1);
    EXPECT_EQ(browser.args.at(0).textOr(), "011111");
    EXPECT_EQ(t.GETCODEDEF(1), "011111");
    // A material code from the ZVEH mode becomes the last material code.
    t.get<gui::ComboBox>("CBTEXTE").selectValue("3");
    // The catalogue dialog may return a material code. "E0101.K1" must be remembered as the last
    // material code and leave the last catalogue code empty, so that each chooser later starts
    // with a code of its own kind.
    Later& cat = fakeLater("ZVEHDIALOG", 0, {{"CZVEHCODE", Value("E0101.K1")}});
    t.PBTEXTE();
    EXPECT_EQ(cat.calls, 1);
    EXPECT_EQ(d._XCLASTOXMATCODE, "E0101.K1");
    EXPECT_EQ(d._XCLASTZVEHCODE, "");
    EXPECT_EQ(text(t, "SLEMATCODE"), "E0101.K1");
    // Not in the (missing) material table.
    EXPECT_EQ(errLine(d), "Leistungstext nicht gefunden.");
}

TEST_F(PositionTab, SupplementsRideAlongUnchanged) {
    // Three lines at a place marked by one number add two marked lines.
    POSDATA p;
    // The text contains a gap marked by key 011 on one line. Filling it with three lines turns
    // three lines into five, and the key is repeated on the added ones so that text and keys stay
    // equally long. The quotation marks open on the first line and close on the last.
    p.lt = {"Kabel", "Fabrikat: &$&", "Ende"};
    p.ltKeys = {"   ", "011", "   "};
    const POSDATA q = TE2POSDATA(p, "LT", "011", "Fabrikat:", {"Muster", "Typ A", "Nr. 3"});
    EXPECT_EQ(q.lt, (common::StringArray{"Kabel", "Fabrikat: 'Muster", "Typ A", "Nr. 3'", "Ende"}));
    EXPECT_EQ(q.ltKeys, (common::StringArray{"   ", "011", "011", "011", "   "}));
    EXPECT_EQ(TE2POSDATA(p, "LT", "011", "Fabrikat:", {}).lt[1], "Fabrikat:''");

    TEXTSUPPLEMENTS list{{"", "011", "LT", "Fabrikat:", {"Muster", "Typ A"}}, {"", "021", "KT", "Farbe", {}}};
    const std::string memo = TE2MEMO(list);
    const TEXTSUPPLEMENTS back = DBF2TE(memo);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].lines, (common::StringArray{"Muster", "Typ A"}));
    // The display line is rebuilt when the memo is read and shows just the first of the two lines.
    EXPECT_EQ(back[0].display, "011\tLT\tFabrikat: 'Muster'");
    EXPECT_EQ(back[1].key, "021");
    EXPECT_TRUE(back[1].lines.empty());
    EXPECT_EQ(TE2MEMO(back), memo);
    // A block without its end line ends the memo.
    EXPECT_EQ(DBF2TE(memo.substr(0, memo.size() - 62)).size(), 2u);

    // The memo of a position survives display and save byte for byte.
    fixture();
    // The memo produced above goes into a record and through the editor unchanged. Any trimming or
    // new wrapping on the way would show in the byte comparison at the end.
    poke(1, {{"TE", Value(memo)}, {"MATCODE", Value("A1")}});
    {
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 1);
        ASSERT_TRUE(change(d).SAVE());
    }
    EXPECT_EQ(stored(tabOz("0101", "0010"), "000", "TE"), memo);
}

TEST_F(PositionTab, StandardTextBookMissingOrWithoutTheCode) {
    fixture();
    poke(1, {{"MATCODE", Value("012345")}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRow(d, 1);
    auto& t = change(d);
    // No text book: the table layer's prompt, then FALSE; the save stops.
    gt::queueAnswer(gui::IDNO);
    EXPECT_FALSE(t.GETLVPOS());
    EXPECT_FALSE(gt::shownBoxes().empty());
    gt::queueAnswer(gui::IDNO);
    set(t, "MLEKURZTEXT", "bleibt");
    EXPECT_FALSE(t.SAVE());
    // A book without the code.
    {
        // An empty book with a CODE field makes the open succeed and the search fail, which is the
        // other branch. The scope closes the table before it is opened again through the table
        // layer.
        dbf::Table book;
        ASSERT_TRUE(book.create((master / "LB012.DBF").string(), {{"CODE", 'C', 12, 0}}));
    }
    {
        app::OXDBSERVERPTR db;
        ASSERT_TRUE(
            app::OPENDBSHARED((master / "LB012.DBF").string(), {{(master / "T1012.NTX").string(), "CODE"}}, false, db));
    }
    EXPECT_FALSE(t.GETLVPOS());
    EXPECT_EQ(errLine(d), "Leistungstext nicht gefunden.");
    // A failed search must leave the fields alone: the short text typed earlier is still there
    // after the message.
    EXPECT_EQ(text(t, "MLEKURZTEXT"), "bleibt");
}

// ---- ZVEH prices

// The editor reads both group lists once: the catalogue's only while the
// catalogue is installed, the material groups from the profile directory.
TEST_F(PositionTab, ZvehEditorReadsBothGroupLists) {
    fixture();
    const std::string prof = setup->CPROF();
    zveh_test::writeGroupTable(
        (master / "MSP_ZVEH.DBF").string(),
        {{"allg", "Leitungen", "01", "", ""}, {"01", "Mantelleitung", "", "01.01001", "01.01999"}});
    // The subgroup row stands before its main group on purpose. Both must still end up nested,
    // "Erdkabel" below "Kabel", whatever the order of the rows.
    zveh_test::writeGroupTable(prof + "/OXMATGR.DBF",
                               {{"01", "Erdkabel", "", "0102", "0102"}, {"allg", "Kabel", "01", "", ""}});
    zveh_test::writeMaterialTable(prof + "/OXMAT.DBF", {{"0102K1", "m", "Erdkabel", "", "Lang"}});
    {
        LVDIALOG d(nullptr);
        // The group table alone is opened, but without the catalogue table its list stays empty.
        // The material groups do not depend on the catalogue and are read in either case.
        EXPECT_NE(d.OMSP_ZVEHDB(), nullptr);
        EXPECT_EQ(d.OZVEHDB(), nullptr);
        EXPECT_TRUE(d.AINHALTZVEH().empty());
        ASSERT_EQ(d.AINHALTOXMAT().size(), 1u);
        EXPECT_EQ(d.AINHALTOXMAT()[0].description, "Kabel");
        ASSERT_EQ(d.AINHALTOXMAT()[0].subgroups.size(), 1u);
        EXPECT_EQ(d.AINHALTOXMAT()[0].subgroups[0].description, "Erdkabel");
        ASSERT_NE(d.OOXMATDB(), nullptr);
        EXPECT_TRUE(d.OOXMATDB()->seek("0102K1"));
    }
    // The catalogue is created after the first editor has closed. The groups are read when an
    // editor is built, so it takes a new LVDIALOG to see them.
    zvehCatalogue({{"01.01001", "000750000001234", {}}});
    LVDIALOG d(nullptr);
    ASSERT_NE(d.OZVEHDB(), nullptr);
    ASSERT_EQ(d.AINHALTZVEH().size(), 1u);
    EXPECT_EQ(d.AINHALTZVEH()[0].id, "01  ");
    ASSERT_EQ(d.AINHALTZVEH()[0].subgroups.size(), 1u);
    EXPECT_EQ(d.AINHALTZVEH()[0].subgroups[0].fromCode, "01.01001");
}

TEST_F(PositionTab, ZvehPricesFromTheCatalogue) {
    fixture();
    zvehCatalogue({{"01.02003", "000750000001234", {"Zeile 1", "Zeile 2"}}, {"01.02004", "000300000000000", {}}});
    LVDIALOG d(nullptr);
    ASSERT_NE(d.OZVEHDB(), nullptr);
    selectTree(d, "0101");
    selectRow(d, 1);
    auto& t = change(d);
    set(t, "SLEEP2", "");
    t.GETZVEHDATA("01.02003");
    // The item stands for 75 minutes and a material price of 12.34. The time is shown as 1 h 15
    // min and priced at 37.61, and the unit price is the sum of both shares: 12.34 + 37.61 =
    // 49.95.
    EXPECT_EQ(text(t, "SLEEP1"), "12.34");
    EXPECT_EQ(text(t, "SLEEP2"), "37.61");
    EXPECT_EQ(text(t, "SLEEP"), "49.95");
    EXPECT_EQ(text(t, "SLEMONTAGEH"), "1");
    EXPECT_EQ(text(t, "SLEMONTAGEM"), "15.00");
    EXPECT_EQ(t._XCLB, "01.02003");
    // Time factor 2 with 30 minutes.
    zvehOption("ZVEH_FACTTime", Value(2.0));
    // 30 minutes times factor 2 make 60, which must appear as 1 h 0 min and not as 60 minutes. The
    // wage of 30.09 for the full hour agrees with the 37.61 above: 30.09 x 1.25 = 37.61 after
    // rounding.
    t.GETZVEHDATA("01.02004");
    EXPECT_EQ(text(t, "SLEMONTAGEH"), "1");
    EXPECT_EQ(text(t, "SLEMONTAGEM"), "0.00");
    EXPECT_EQ(text(t, "SLEEP2"), "30.09");
    zvehOption("ZVEH_FACTTime", Value(1.0));
    // A code not in the table: zeros, kept as LB value.
    t.GETZVEHDATA("99.99999");
    EXPECT_EQ(text(t, "SLEEP"), "0.00");
    EXPECT_EQ(t._XCLB, "99.99999");
    // With the option off, a text choice leaves the prices.
    zvehOption("ZVEH_TEXTWITHDATA", Value(0.0));
    set(t, "SLEMATCODE", "01.02003");
    // The prices are still zero from the unknown code, so a price taken over against the option
    // would be noticed at once. Short and long text are fetched all the same. With the option back
    // on, the same call also fills in 49.95.
    ASSERT_TRUE(t.GETLVPOS());
    EXPECT_EQ(text(t, "SLEEP"), "0.00");
    EXPECT_EQ(text(t, "MLEKURZTEXT"), "Kurz 01.02003");
    EXPECT_EQ(text(t, "MLELANGTEXT"), "Zeile 1\r\nZeile 2");
    zvehOption("ZVEH_TEXTWITHDATA", Value(1.0));
    ASSERT_TRUE(t.GETLVPOS());
    EXPECT_EQ(text(t, "SLEEP"), "49.95");
    // The price button: the catalogue without master positions while open; a cancel changes nothing.
    Later& cancelled = fakeLater("ZVEHDIALOG", 2);
    set(t, "SLEEP", "1.00");
    // PBEP hands the current code to the dialog and lowers the master-position flag for as long as
    // the dialog is open. The flag must be raised again after a cancel too, or later catalogue
    // calls would stay restricted.
    t.PBEP();
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_FALSE(cancelled.flagWhileOpen);
    EXPECT_TRUE(ZVEHALLOWSTAMMPOS());
    EXPECT_EQ(text(t, "SLEEP"), "1.00");
    EXPECT_EQ(cancelled.args.at(0).textOr(), "01.02003");
}

// With the second share unused, its field keeps the 5.55, but the wage still goes into the unit
// price: 49.95 is 12.34 + 37.61, not 12.34 + 5.55.
TEST_F(PositionTab, ZvehShareTwoOffKeepsItsField) {
    settings("1122PPPPI", true, false);
    fixture();
    zvehCatalogue({{"01.02003", "000750000001234", {}}});
    LVDIALOG d(nullptr);
    selectTree(d, "0101");
    selectRow(d, 1);
    auto& t = change(d);
    set(t, "SLEEP2", "5.55");
    t.GETZVEHDATA("01.02003");
    EXPECT_EQ(text(t, "SLEEP2"), "5.55");
    EXPECT_EQ(text(t, "SLEEP"), "49.95");
}

TEST(KxPreis, MinutesAndCurrency) {
    struct Case {
        double minutes;
        long hours;
        double rest;
    } cases[] = {{135, 2, 15}, {59.5, 0, 59.5}, {60, 1, 0}, {90, 1, 30}, {0, 0, 0}};
    for (const Case& c : cases) {
        // Both results start at -1, a value no case produces, so an output that is not written
        // cannot pass as 0. Exactly 60 minutes must carry into the hour, while 59.5 stays below
        // it.
        long h = -1;
        double r = -1;
        EXPECT_TRUE(KXMINUTES2MINH(c.minutes, h, r));
        EXPECT_EQ(h, c.hours) << c.minutes;
        EXPECT_DOUBLE_EQ(r, c.rest) << c.minutes;
    }
    KXPROJEKTANGABEN pa;
    pa._XCCURBASE = "EUR";
    // The fixed rate is 1.95583 DEM to the euro and results are rounded to cents: 100 / 1.95583 =
    // 51.13, and in the other direction 100 x 1.95583 = 195.58. An amount already in the base
    // currency is returned unchanged.
    EXPECT_DOUBLE_EQ(KXEUROCUR2BASECUR(100, pa, "DEM"), 51.13);
    EXPECT_DOUBLE_EQ(KXEUROCUR2BASECUR(100, pa, "EUR"), 100);
    pa._XCCURBASE = "DEM";
    EXPECT_DOUBLE_EQ(KXEUROCUR2BASECUR(100, pa, "EUR"), 195.58);
}

}  // namespace

// ---- the outside catalogue text library

namespace {

// The library binding as the editor gets it: records the window of each
// choice and hands over the position it was given.
class TabRecordingDbd : public DBD {
public:
    explicit TabRecordingDbd(std::shared_ptr<DBDPOS> next) : next_(std::move(next)) {}
    bool NEWPOS(app::WindowHandle window) override {
        windows.push_back(window);
        // Without a prepared position the choice reports failure and leaves _XOPOS as it was.
        // Otherwise the position is shared, not copied, so the test can later compare the stored
        // tag with the very object it handed over.
        if (!next_) return false;
        _XOPOS = next_;
        return true;
    }
    std::vector<app::WindowHandle> windows;

private:
    std::shared_ptr<DBDPOS> next_;
};

class TabRecordingLinks : public TextSourceLinks {
public:
    std::unique_ptr<DBD> makeDbd(app::WindowHandle owner) override {
        owners.push_back(owner);
        // The position is passed on at this moment, so next must be set before the editor asks for
        // its binding. The raw pointer kept in made is for looking only: the caller owns the
        // object, and the pointer is valid no longer than that.
        auto dbd = std::make_unique<TabRecordingDbd>(next);
        made = dbd.get();
        return dbd;
    }
    std::shared_ptr<DBDPOS> next;
    std::vector<app::WindowHandle> owners;
    TabRecordingDbd* made = nullptr;
};

// Besides the plain fields, the position gets an identifier and a text addition, so that the
// stored tag has more to carry than the texts the page displays.
std::shared_ptr<DBDPOS> tabCataloguePos(const std::string& kennung, const std::string& unit) {
    auto pos = std::make_shared<DBDPOS>();
    pos->_XCKENNUNG = kennung;
    pos->_XCEINHEIT = unit;
    pos->_XCKURZTEXT = "Mauerwerk aus Ziegeln";
    pos->_XALANGTEXT = {"Zeile eins", "Zeile zwei"};
    pos->_XCKATALOG = "LB012";
    (void)pos->ADDIDENT({5, -3, 1, 2});
    (void)pos->ADDTEXTERG({-3, "Zusatz\r\n"});
    return pos;
}

}  // namespace

TEST_F(PositionTab, StlbBauChoiceFillsTheFieldsAndStoresTheTaggedText) {
    fixture();
    TabRecordingLinks links;
    links.next = tabCataloguePos("STLB-BAU 012 345", "m2");
    // The links object is a local variable and must be registered before the editor is built. It
    // is unregistered again before the test ends, so no pointer to it remains.
    setTextSourceLinks(&links);
    {
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 1);
        auto& t = change(d);
        t.get<gui::ComboBox>("CBTEXTE").selectValue("5");
        t.PBTEXTE();
        ASSERT_NE(links.made, nullptr);
        // Two different windows are expected: the binding belongs to the editor window, while each
        // choice is opened over the position page that asked for it.
        EXPECT_EQ(links.owners, std::vector<app::WindowHandle>{app::handleOf(d.gui::Dialog::window())});
        EXPECT_EQ(links.made->windows, std::vector<app::WindowHandle>{app::handleOf(t.gui::Dialog::window())});
        EXPECT_EQ(text(t, "SLEMATCODE"), "STLB-BAU 012 345");
        EXPECT_EQ(t.get<gui::ComboBox>("CBEINHEIT").caption(), "m2");
        EXPECT_EQ(text(t, "MLEKURZTEXT"), "Mauerwerk aus Ziegeln");
        EXPECT_EQ(common::MEMO2ARRAYCRLF(text(t, "MLELANGTEXT")), (common::StringArray{"Zeile eins", "Zeile zwei"}));
        ASSERT_TRUE(t.SAVE()) << errLine(d);
    }
    setTextSourceLinks(nullptr);
    EXPECT_EQ(stored(tabOz("0101", "0010"), "000", "MATCODE"), "STLB-BAU 012 345");
    // The field stores the whole catalogue position in tagged form, so it is compared with the tag
    // text of the position that was handed over.
    EXPECT_EQ(stored(tabOz("0101", "0010"), "000", "KNRKT"), links.next->DATA2TAG());
    EXPECT_EQ(stored(tabOz("0101", "0010"), "000", "EINHEIT"), "m2");
}

TEST_F(PositionTab, StlbBauValuesTooLongForTheirFieldsAreRefused) {
    fixture();
    struct Case {
        std::string kennung, unit, field;
    };
    // Each case makes one value too long and keeps the other valid: a code of 31 characters, 9 for
    // the prefix and 22 digits, then a unit of 5 characters. The message must name the field
    // concerned.
    const std::vector<Case> cases{{"STLB-BAU " + std::string(22, '1'), "m2", "MATCODE"},
                                  {"STLB-BAU 1", "12345", "EINHEIT"}};
    for (const Case& c : cases) {
        TabRecordingLinks links;
        links.next = tabCataloguePos(c.kennung, c.unit);
        setTextSourceLinks(&links);
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 1);
        auto& t = change(d);
        t.get<gui::ComboBox>("CBTEXTE").selectValue("5");
        const std::string codeBefore = text(t, "SLEMATCODE");
        const auto posBefore = d.ODBD()._XOPOS;
        // Clears the boxes of the previous round so that the count below starts at zero, and
        // switches the test driver on again afterwards.
        gt::reset();
        gt::setActive(true);
        gt::queueAnswer(gui::IDOK);
        t.PBTEXTE();
        ASSERT_EQ(gt::shownBoxes().size(), 1u) << c.field;
        EXPECT_EQ(gt::shownBoxes()[0].text, "Wert zu lang für Feld " + c.field);
        EXPECT_EQ(text(t, "SLEMATCODE"), codeBefore) << c.field;
        // NEWPOS has already put the new position into the binding when the length is checked. A
        // refusal must therefore bring the previous one back, or a later save could store a
        // position the page does not show.
        EXPECT_EQ(d.ODBD()._XOPOS, posBefore) << c.field;
        setTextSourceLinks(nullptr);
    }
}

TEST_F(PositionTab, StlbBauWithoutALibraryOpensSilentlyAndSaysSoOnChoosing) {
    fixture();
    // The library binding itself, with no "ITSCLASS.INI" in the installation.
    struct Links : TextSourceLinks {
        // Uses the real binding, so the test covers its own way of dealing with an installation
        // that has no library.
        std::unique_ptr<DBD> makeDbd(app::WindowHandle owner) override { return makeLibraryDbd(owner); }
    } links;
    setTextSourceLinks(&links);
    {
        LVDIALOG d(nullptr);
        selectTree(d, "0101");
        selectRow(d, 1);
        auto& t = change(d);
        // Opening the editor must not disturb users who never choose from this source: the binding
        // is simply not logged in and no box appears. The message comes with the choice itself,
        // and the code of the position stays as it was.
        EXPECT_FALSE(d.ODBD().LOGGEDIN());
        EXPECT_TRUE(gt::shownBoxes().empty());
        t.get<gui::ComboBox>("CBTEXTE").selectValue("5");
        const std::string codeBefore = text(t, "SLEMATCODE");
        gt::queueAnswer(gui::IDOK);
        t.PBTEXTE();
        ASSERT_EQ(gt::shownBoxes().size(), 1u);
        EXPECT_EQ(gt::shownBoxes()[0].text, "Kann keine Verbindung zu StLB-Bau aufbauen.");
        EXPECT_TRUE(gt::shownBoxes()[0].caption.ends_with("Fehler"));
        EXPECT_EQ(text(t, "SLEMATCODE"), codeBefore);
    }
    setTextSourceLinks(nullptr);
}
