// The type, board-designation, symbol-text and replacement tabs of the
// object property dialog on the fixture symbol library, opened by the CAD
// side (cadsim on a private bus) through service 708.
#include <QDialog>
#include <QDir>

#include <filesystem>
#include <fstream>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/values/oyinifile.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "classification/osystempick.h"
#include "objects/dialogs/oxprop.h"
#include "objects/dialogs/oxproptabs.h"
#include "objects/oxidocmanager.h"
#include "objects/proplinks.h"
#include "objects/uda.h"
#include "platform/gui/render.h"
#include "platform/profile/profile.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxsymswap.h"
#include "symbols/symproptabs.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/programcad.h"
#include "testsupport/testsupport.h"
#include "tools/cadsim/cadsim.h"

namespace tamo::objects {
namespace {

using symbols::OXPROPTABSYMBOLREPLACEDIALOG;
using symbols::OXPROPTABTYPEDIALOG;

namespace stdfs = std::filesystem;
namespace gt = gui::test;
using List = std::vector<std::string>;
using Objects = std::vector<cadsim::ObjectProperties>;
using ByHandle = std::map<std::string, std::string>;

// Goes into property 1 of the symbol objects built below, so the property dialog treats them as
// symbols. The failed-store test at the end also uses a route object, which carries another type
// value there.
const std::string kTabSym(OXI::KOBJECTTYPESYM);
const std::string kTabLamp = "00201010001";    // Deckenleuchte: types 001001 (AB) and 001002 (EB)
const std::string kTabPendel = "00201010004";  // same group
const std::string kTabBand = "00201010002";    // Lichtband

// Returns the fixture's group rows with two changes. The fifth column of group 0010020101 is
// replaced by a CRLF-separated list of numbers, and a row 004021 for the board designation is
// appended. The tests depend on both, since codes such as "021" open a tab through this tree.
std::vector<std::vector<std::string>> propTabTrees() {
    auto rows = symbols::testing::fixtureRows("oxslgr.tsv");
    for (auto& r : rows)
        if (r[0] == "0010020101") r[4] = "002001001\r\n003001001\r\n003001002\r\n004001\r\n004010\r\n005001\r\n";
    std::vector<std::string> board = {"004021", "UV-Bezeichnung", "", "", ""};
    // Pads the short row to 16 columns with empty strings, so that it can stand beside the rows
    // read from the fixture.
    board.resize(16);
    rows.push_back(board);
    return rows;
}

// Grabs the whole window that holds the dialog, not just the tab. The picture is for looking at:
// the check is that it could be written, and nothing compares its contents.
void propTabPicture(gui::Dialog& d, const std::string& name) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/" + name + ".png"));
}

// Fixture for all tests here. It installs a private program directory with its own symbol library,
// panel table and open drawing, and offers helpers that open the dialog as the CAD side would and
// read back what it wrote for the CAD.
class PropTabs : public testsupport::InstalledProgramCadTest {
protected:
    void SetUp() override {
        // A fatal failure inside a called function leaves just that function. The wrapper makes
        // SetUp stop as well, so that later steps do not run on a half-installed directory.
        ASSERT_NO_FATAL_FAILURE(install("proptabs", {"data/SYMLIBS"}));
        settings_.master = (dir_ / "data/METADATA").string();
        settings_.symbols = (dir_ / "data/SYMLIBS").string();
        symbols::setSymbolSettings(&settings_);
        // The library builders are members of another test fixture. Deriving a local struct gives
        // access to them, the using lines make them callable from here, and the empty TestBody is
        // needed because the base class is abstract without it.
        struct Builder : symbols::testing::LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildLibrary;
            using LibraryTest::buildTrees;
        } builder;
        builder.buildLibrary(settings_.master);
        builder.buildTrees(settings_.master + "/OXSLGR.DBF", propTabTrees());
        // Each INI file is copied twice, under its plain name and with the release suffix of the
        // running version appended, so that a lookup under either name finds the same fixture
        // contents.
        const stdfs::path fixtures = stdfs::path(TAMO_SOURCE_DIR) / "objects/tests/fixtures/proptabs";
        const std::string suffix = app::OYINIFILE::releaseSuffix(app::OYDEFAULTS::GETVERSIONSTRING());
        for (const char* file : {"UDA.INI", "OXCM.INI"})
            for (const std::string& name : {std::string(file), std::string(file) + suffix})
                stdfs::copy_file(fixtures / file, stdfs::path(settings_.master) / name,
                                 stdfs::copy_options::overwrite_existing);
        // Panel items: a board of the power system and a bus line.
        dbf::Table panels;
        // The numbers in OZ are what property 499 of an object refers to. The descriptions matter
        // too: the board tab shows "UV Dach" for an object linked to 001002, and the tests compare
        // that text.
        ASSERT_TRUE(panels.create((dir_ / "proj/CMSTRUCT.DBF").string(), {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}}));
        for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{
                 {"001001", "UV Keller"}, {"001002", "UV Dach"}, {"01001", "Buslinie"}}) {
            EXPECT_TRUE(panels.appendBlank());
            EXPECT_TRUE(panels.putString("OZ", oz));
            EXPECT_TRUE(panels.putString("DESCR", descr));
            EXPECT_TRUE(panels.commit());
        }
        // The table is closed before the CAD side starts and the drawing in the same project
        // directory is opened.
        panels.close();
        ASSERT_NO_FATAL_FAILURE(startCad({.windowKnown = true}));
        installPropertyDialogs();
        symbols::installSymbolPropertyPages();
        symbols::installDocumentSymbolLibrary();
        // The fixture owns the document manager and hands out a plain pointer to it. TearDown
        // therefore withdraws the pointer before it destroys the object.
        docs_ = std::make_unique<OXIDOCMANAGER>();
        installDocManager(docs_.get());
        // The symbol numbers used in these tests begin with "002", the number of the library made
        // current here. This happens before the drawing is opened.
        ASSERT_TRUE(docs_->SETCURRENTSYMLIBOZ("002"));
        ASSERT_TRUE(docs_->OPENDOC((dir_ / "proj/EG01").string()));
    }
    // Undoes SetUp in an order that leaves no global pointing at a dead object: the installed
    // manager pointer is cleared first, then the manager is destroyed, and the settings pointer
    // goes before the fixture member it refers to.
    void TearDown() override {
        installDocManager(nullptr);
        docs_.reset();
        setSymbolLibraryFactory(nullptr);
        setVisFolderSource(nullptr);
        resetPropLinks();
        for (const char* name : {"OXSLPICKDIALOG", "PANELLINKDIALOG", "OSYSTEMDIALOG"})
            app::unregisterLaterDialog(name);
        symbols::setSymbolSettings(nullptr);
        uninstall();
    }

    // Service 708 for the code over the objects; false when it did not answer.
    bool open(const std::string& code, const Objects& objects, const std::function<void(OXPROPDIALOG&)>& handler) {
        // The request and the objects must lie in the exchange files before the service is called,
        // because the program reads them while it handles the call. The handler then runs inside
        // the open dialog and has to end it with OK or Cancel. A cancelled dialog also counts as
        // answered, so the result says nothing about success.
        EXPECT_TRUE(sim_->writeRequest("CALL_INITIAL", {code}));
        EXPECT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", objects));
        // One test may open several dialogs in turn. Clearing the flag each time keeps an earlier
        // dialog from hiding that a later one did not appear.
        seen_ = false;
        // The handler is copied into the callback, so the callback does not refer to the caller's
        // temporary function object. A dialog of another class would make the reference cast throw
        // std::bad_cast.
        gt::onDialog("OXPROPDIALOG", [&, handler](gui::Dialog& dlg) {
            seen_ = true;
            handler(dynamic_cast<OXPROPDIALOG&>(dlg));
        });
        const bool answered = sim_->serviceAndWait(708, 10000);
        EXPECT_TRUE(seen_) << "no dialog for " << code;
        return answered;
    }

    // One property of the answer file's objects by CAD handle ("<none>" when missing).
    static ByHandle written(int tag) {
        ByHandle out;
        const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
        if (!objects) return out;
        for (const auto& o : *objects) {
            std::string handle, value = "<none>";
            // The handle may come before or after the wanted property, so the object is read to
            // its end before the map is filled. If a property occurs twice, the later value
            // counts.
            for (const auto& [t, v] : o) {
                if (t == 2) handle = v;
                if (t == tag) value = v;
            }
            out[handle] = value;
        }
        return out;
    }

    // An attribute value of the answer file's objects by CAD handle.
    static ByHandle writtenAttribute(const std::string& name) {
        // Attributes are stored as pairs: the name under an odd number from 3001 on, its value in
        // the entry that follows. With 3003 "LUM PRODUCT" and 3004 "X1", asking for "LUM PRODUCT"
        // gives "X1".
        ByHandle out;
        const auto objects = cadsim::CadSim::readObjects("OXICAD.IPC");
        if (!objects) return out;
        for (const auto& o : *objects) {
            std::string handle, value = "<none>";
            for (std::size_t i = 0; i < o.size(); ++i) {
                if (o[i].first == 2) handle = o[i].second;
                if (o[i].first >= 3001 && o[i].first < 4500 && o[i].first % 2 == 1 && o[i].second == name &&
                    i + 1 < o.size())
                    value = o[i + 1].second;
            }
            out[handle] = value;
        }
        return out;
    }

    // Selects a row of the entry list as a click does.
    static void pickEntry(OXPROPDIALOG& d, int row) {
        // Rows count from 1. The row is set first and the mouse event sent afterwards, so the
        // dialog finds the new row when it reacts to the event.
        d.LVSYM.setCurrentItemNo(row);
        d.LVSYM.notify(gui::Event::MouseDown);
    }
    // Selects the row of the entry whose object has that handle.
    static void pickHandle(OXPROPDIALOG& d, const std::string& handle) {
        // Several objects can share one entry, and the handle compared is that of the one object
        // the entry carries. The vector counts from 0 and the list from 1, hence the added 1.
        // Without a match the current row stays as it is.
        const auto entries = d.ASYMS();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->_XUCARGO && entries[i]->_XUCARGO->GETPROPVALUE(OXI::KPROPCADHANDLE) == handle)
                pickEntry(d, static_cast<int>(i) + 1);
    }
    // The control gets the focus before the key goes down, as it would have when a user types.
    static void key(gui::Control& c, int code) {
        c.setFocus();
        c.sendKey({gui::KeyEvent::KeyDown, code});
        c.sendKey({gui::KeyEvent::KeyUp, code});
    }

    // Handed to the symbol code by address in SetUp, so it has to outlive each use until TearDown
    // clears that pointer.
    symbols::testing::FakeSettings settings_;
    std::unique_ptr<OXIDOCMANAGER> docs_;
    // Set by the dialog callback in open(). It tells a service that answered without showing the
    // dialog from one that did show it.
    bool seen_ = false;
};

// ---- type -----------------------------------------------------------------------------------------

// Two objects of the lamp in type AB with pairs, two of the lamp in type EB
// linked to a board, one pendant without anything and one symbol the
// library does not hold.
Objects typeTabObjects(const std::string& linkedPanel = "001001") {
    // The dialog makes three entries of these six objects: A1 and A2, A3 and A4, then A5. A6 gets
    // no entry but still appears in the answer. Property 4 is the type, 499 the linked panel item,
    // and from 3001 on come the attribute pairs. The memo text of A1 holds a backslash and an n as
    // two characters, not a line break.
    return {{{1, kTabSym},
             {2, "A1"},
             {3, kTabLamp},
             {4, "001001"},
             {3001, "INT_UDASET"},
             {3002, "Lighting"},
             {3003, "LUM PRODUCT"},
             {3004, "X1"},
             {3005, "NOTE"},
             {3006, "a\\nb"}},
            {{1, kTabSym},
             {2, "A2"},
             {3, kTabLamp},
             {4, "001001"},
             {3001, "INT_UDASET"},
             {3002, "Lighting"},
             {3003, "LUM PRODUCT"},
             {3004, "X2"}},
            {{1, kTabSym},
             {2, "A3"},
             {3, kTabLamp},
             {4, "001002"},
             {499, linkedPanel},
             {3001, "INT_UDASET"},
             {3002, "Lighting"},
             {3003, "LUM PRODUCT"},
             {3004, "P3"}},
            {{1, kTabSym},
             {2, "A4"},
             {3, kTabLamp},
             {4, "001002"},
             {499, linkedPanel},
             {3001, "LUM PRODUCT"},
             {3002, "P4"}},
            {{1, kTabSym}, {2, "A5"}, {3, kTabPendel}},
            {{1, kTabSym}, {2, "A6"}, {3, "00209990001"}, {4, "001001"}}};
}

// The cast throws std::bad_cast if the dialog shows another tab, so a wrong code in open() does
// not pass unnoticed.
OXPROPTABTYPEDIALOG& typeTab(OXPROPDIALOG& d) { return dynamic_cast<OXPROPTABTYPEDIALOG&>(*d.tab()); }

// The rows of a list view: its first two columns' texts.
List typeTabRows(const gui::ListView& lv, const char* a, const char* b) {
    // Rows count from 1. The two texts are joined by a slash, so a type row reads
    // "AB/Aufbauleuchte" and a whole list can be compared in one check.
    List out;
    for (int no = 1; no <= lv.itemCount(); ++no) out.push_back(lv.text(no, a) + "/" + lv.text(no, b));
    return out;
}

// An emptied value is stored and the list shows "-" for it.
TEST_F(PropTabs, TypeTabShowsAStoredEmptyValueAsADash) {
    // The dash belongs to the display alone. The list shows "-" after saving, while the attribute
    // itself still holds the empty string, and both are checked so that the dash cannot slip into
    // the stored data.
    ASSERT_TRUE(open("001", typeTabObjects(), [&](OXPROPDIALOG& d) {
        auto& tab = typeTab(d);
        auto& atts = tab.get<gui::ListView>("LVATTS");
        ASSERT_EQ(atts.text(1, "ATTRIB_VALUE"), "X1");
        tab.get<gui::Edit>("SLEVALUE").setText("");
        EXPECT_TRUE(tab.PBSAVE());
        EXPECT_EQ(atts.text(1, "ATTRIB_VALUE"), "-");
        EXPECT_EQ(tab.selectedAttribute()->_XCVALUE, "");
        d.press("PBCANCEL");
    }));
}

TEST_F(PropTabs, TypeTabShowsTypesSetAndAttributesAndStoresPerEntry) {
    ASSERT_TRUE(open("001", typeTabObjects(), [&](OXPROPDIALOG& d) {
        auto& tab = typeTab(d);
        EXPECT_EQ(d.caption(), "Objekt-Eigenschaft <Ausführungsart>");
        // Six objects give three entries: equal symbol and type fall together, and the symbol the
        // library lacks is left out.
        ASSERT_EQ(d.LVSYM.itemCount(), 3);
        auto& types = tab.get<gui::ListView>("LVTYPES");
        EXPECT_EQ(typeTabRows(types, "TYPES_CAD", "TYPES_DESCR"),
                  (List{"-/<ohne>", "AB/Aufbauleuchte", "EB/Einbauleuchte"}));
        // Row 1 is "<ohne>", so type 001001 of the first entry is row 2.
        EXPECT_EQ(types.selectedItems(), std::vector<int>{2});
        auto& sets = tab.get<gui::ComboBox>("LBSETS");
        EXPECT_EQ(sets.currentText(), "Lighting");
        EXPECT_TRUE(sets.isEnabled());
        auto& atts = tab.get<gui::ListView>("LVATTS");
        // A1 itself carries a product and a note besides its set name. The other rows can
        // therefore not come from the object, but from the definition of the set.
        ASSERT_EQ(atts.itemCount(), 7);
        EXPECT_EQ(atts.text(1, "ATTRIB_VALUE"), "X1");
        EXPECT_EQ(tab.control("FTPROMPT")->caption(), "Produkt:");
        propTabPicture(d, "oxPropTabTypeWIN");

        // Enter stores and steps on; a refused value stays unsaved, its
        // message in the host's error line.
        auto& sle = tab.get<gui::Edit>("SLEVALUE");
        sle.setText("Neu");
        key(sle, kVkReturn);
        EXPECT_EQ(atts.text(1, "ATTRIB_VALUE"), "Neu");
        EXPECT_EQ(atts.currentItemNo(), 2);
        // Enter has moved from row 1 to row 2. Two Page Down keys go on to row 4, the number with
        // a range.
        key(sle, kVkNext);
        key(sle, kVkNext);
        ASSERT_EQ(atts.currentItemNo(), 4);  // COUNT, 1..99
        // 100 lies just above the upper limit of 99. Three things must hold after the refusal: the
        // row does not change, the message is visible, and the list keeps the old value 5.
        sle.setText("100");
        key(sle, kVkReturn);
        EXPECT_EQ(atts.currentItemNo(), 4);
        EXPECT_NE(d.control("ERRMSG")->caption(), "");
        EXPECT_TRUE(d.control("ERRMSG")->isVisible());
        EXPECT_EQ(atts.text(4, "ATTRIB_VALUE"), "5");
        // Page Up steps back without storing and clears the line.
        key(sle, kVkPrior);
        EXPECT_EQ(atts.currentItemNo(), 3);
        EXPECT_FALSE(d.control("ERRMSG")->isVisible());
        EXPECT_EQ(atts.text(4, "ATTRIB_VALUE"), "5");

        // A memo: "\n" pairs are lines in the edit and come back with one more at the end.
        EXPECT_TRUE(tab.control("MLEVALUE")->isVisible());
        EXPECT_FALSE(tab.control("SLEVALUE")->isVisible());
        EXPECT_EQ(tab.get<gui::Edit>("MLEVALUE").text(), "a\r\nb");
        EXPECT_EQ(tab.get<gui::Edit>("MLEVALUE").lineCount(), 2);
        EXPECT_TRUE(tab.PBSAVE()) << d.control("ERRMSG")->caption() << " at " << atts.currentItemNo();
        EXPECT_EQ(atts.text(3, "ATTRIB_VALUE"), "a\\nb\\n");
        // Stepping away and back makes the tab load the memo again from the stored value. The edit
        // then shows the extra line end that saving added.
        EXPECT_EQ(tab.SKIP(1), true);
        EXPECT_EQ(tab.SKIP(-1), true);
        EXPECT_EQ(tab.get<gui::Edit>("MLEVALUE").text(), "a\r\nb\r\n");

        // Read-only: disabled; an input method: nothing stored.
        tab.SKIP(2);
        // From row 3, two steps lead to row 5, the read-only attribute. One more step leads to row
        // 6, the one with an input method.
        EXPECT_EQ(tab.selectedAttribute()->_XCNAME, "FIXED");
        EXPECT_FALSE(sle.isEnabled());
        tab.SKIP(1);
        sle.setText("typed");
        key(sle, kVkReturn);
        // Enter still moves on from row 6 to row 7, but the typed text is dropped and the list
        // keeps its dash.
        EXPECT_EQ(atts.currentItemNo(), 7);
        EXPECT_EQ(atts.text(6, "ATTRIB_VALUE"), "-");
        // The value list; Enter on the last row stays there.
        auto& lb = tab.get<gui::ListBox>("LBVALUE");
        EXPECT_TRUE(lb.isVisible());
        EXPECT_EQ(lb.currentItemNo(), 1);
        lb.setCurrentItemNo(lb.findText("Wand"));
        // A double click in the value list stores the chosen value as Enter would. Row 7 is the
        // last one, so there is no step onwards.
        tab.controlEvent(lb, gui::Event::DoubleClicked);
        EXPECT_EQ(atts.currentItemNo(), 7);
        EXPECT_EQ(atts.text(7, "ATTRIB_VALUE"), "Wand");
        key(lb, kVkReturn);
        EXPECT_EQ(atts.currentItemNo(), 7);

        // The linked entry: sets disabled at "<ohne>", no attributes.
        pickEntry(d, 2);
        // A3 and A4 carry property 499, so the entry counts as linked to a panel. The tab then
        // offers neither sets nor attributes for editing, and the pairs of these objects must come
        // through OK unchanged.
        EXPECT_TRUE(tab.panelLinked());
        EXPECT_FALSE(sets.isEnabled());
        EXPECT_EQ(sets.currentText(), "<ohne>");
        EXPECT_EQ(atts.itemCount(), 0);
        // The pendant names no set: the one shown before stays chosen.
        pickEntry(d, 3);
        EXPECT_FALSE(tab.panelLinked());
        EXPECT_EQ(sets.currentText(), "Lighting");
        // The remembered set is kept apart from the entry. It survives the visit to the linked
        // entry, where the box showed "<ohne>", and serves as the default for the pendant.
        EXPECT_EQ(tab.rememberedSet(), "Lighting");
        // Several type rows: no type.
        types.selectItem(2);
        // These two rows are marked while the pendant is current. Two marked types are no clear
        // choice, so A5 is expected below with an empty type. Moving on to entry 1 must not carry
        // the double marking along.
        types.selectItem(3);
        pickEntry(d, 1);
        // The first entry keeps its type and the values edited above.
        EXPECT_EQ(types.selectedItems(), std::vector<int>{2});
        EXPECT_EQ(atts.text(1, "ATTRIB_VALUE"), "Neu");
        // The last entry shown is the linked one: the others still get their pairs.
        pickEntry(d, 2);
        d.press("PBOK");
    }));
    const auto answer = sim_->readAnswer();
    EXPECT_EQ(answer.status, "JOB");
    // A5 has property 4 in the answer, empty because of the two marked rows. A6 has no entry in
    // the dialog and passes through with the type it came with.
    EXPECT_EQ(
        written(4),
        (ByHandle{
            {"A1", "001001"}, {"A2", "001001"}, {"A3", "001002"}, {"A4", "001002"}, {"A5", ""}, {"A6", "001001"}}));
    // The file name goes to the two objects of type 001001 alone. The linked entry and the pendant
    // get an empty value, and A6 is not given the property at all.
    EXPECT_EQ(written(550),
              (ByHandle{{"A1", "A.IES"}, {"A2", "A.IES"}, {"A3", ""}, {"A4", ""}, {"A5", ""}, {"A6", "<none>"}}));
    EXPECT_EQ(written(551).at("A1"), "1");
    EXPECT_EQ(written(551).at("A3"), "0");
    // Edited values survive the chosen type; the linked entry's objects keep their own pairs.
    const ByHandle product = writtenAttribute("LUM PRODUCT");
    // The size is asserted first because at() throws for a missing handle, which would end the
    // test without a useful message. The edit made once for the first entry reaches both of its
    // objects and replaces X1 and X2 alike.
    ASSERT_EQ(product.size(), 6u);
    EXPECT_EQ((List{product.at("A1"), product.at("A2"), product.at("A3"), product.at("A4"), product.at("A6")}),
              (List{"Neu", "Neu", "P3", "P4", "<none>"}));
    EXPECT_EQ(writtenAttribute("NOTE").at("A2"), "a\\nb\\n");
    EXPECT_EQ(writtenAttribute("MOUNT").at("A1"), "Wand");
    EXPECT_EQ(writtenAttribute("INT_UDASET").at("A2"), "Lighting");
    // One block per object: five with insertion data, one of 22 empty values.
    EXPECT_EQ(std::count(answer.parameters.begin(), answer.parameters.end(), "3DSYMBOL"), 5);
    EXPECT_EQ(std::count(answer.parameters.begin(), answer.parameters.end(), "UDAs"), 6);
    EXPECT_EQ(std::count(answer.parameters.begin(), answer.parameters.end(), kTabLamp), 4);
    // The drawing's database holds the objects.
    OXIDOC& db = *docs_->_XODOC;
    // The probe carries type and handle, the two values that identify the object. SETORDER selects
    // the index that fits the probe, SEEKOBJECT moves to the record, and READFROMDB reads the
    // record found, so these calls must keep their order.
    OXIOBJECT probe;
    probe.SETUPOBJECT(OXI::KOBJECTTYPESYM);
    probe.SETPROPVALUE(OXI::KPROPCADHANDLE, "A1");
    db.SETORDER(probe);
    ASSERT_TRUE(db.SEEKOBJECT(probe));
    OXIOBJECT stored;
    stored.READFROMDB(db);
    EXPECT_EQ(stored.GETPROPVALUE(OXI::KPROPIESFILE), "A.IES");
}

// "<ohne>" as set stores one empty "INT_UDASET"; several selected rows store no type.
TEST_F(PropTabs, TypeTabWithoutSetOrWithSeveralRows) {
    ASSERT_TRUE(open("001", typeTabObjects(), [&](OXPROPDIALOG& d) {
        auto& tab = typeTab(d);
        auto& sets = tab.get<gui::ComboBox>("LBSETS");
        // Item 1 of the box is "<ohne>". The change event is delivered by hand, since it is the
        // event handler that switches the attribute list off.
        sets.setCurrentItemNo(1);
        tab.controlEvent(sets, gui::Event::SelectionChanged);
        EXPECT_FALSE(tab.control("LVATTS")->isEnabled());
        auto& types = tab.get<gui::ListView>("LVTYPES");
        // The selection adds to the row already marked: row 2 for type 001001 stays, row 3 joins
        // it, and two rows are marked.
        types.selectItem(3);
        EXPECT_EQ(types.selectedItems().size(), 2u);
        d.press("PBOK");
    }));
    // The type 001001 that A1 came with is emptied, not kept. Of its pairs a single set name with
    // an empty value is left, and property 3003 is gone, so product and note were removed. A3
    // belongs to the linked entry and keeps its pairs.
    EXPECT_EQ(written(4).at("A1"), "");
    EXPECT_EQ(written(3001).at("A1"), "INT_UDASET");
    EXPECT_EQ(written(3002).at("A1"), "");
    EXPECT_EQ(written(3003).at("A1"), "<none>");
    EXPECT_EQ(written(3003).at("A3"), "LUM PRODUCT");
}

// An object moved to another set records that set, also after the set
// list has recorded the name of an earlier one.
TEST_F(PropTabs, TypeTabRecordsTheSetChosen) {
    ASSERT_TRUE(open("001", typeTabObjects(), [&](OXPROPDIALOG& d) {
        auto& tab = typeTab(d);
        auto& sets = tab.get<gui::ComboBox>("LBSETS");
        // Picks a set by name and then sends the event that a user's choice would cause.
        const auto choose = [&](const char* name) {
            sets.setCurrentItemNo(sets.findText(name));
            tab.controlEvent(sets, gui::Event::SelectionChanged);
        };
        // The pendant goes to "Bare" first and to "Lighting" later, with the lamp moved from
        // "Lighting" to "Bare" in between. Each entry must end with its own last choice: A1 and A2
        // with "Bare", A5 with "Lighting". A name carried over from another entry would show here.
        pickEntry(d, 3);
        choose("Bare");
        pickEntry(d, 1);
        EXPECT_EQ(sets.currentText(), "Lighting");
        choose("Bare");
        pickEntry(d, 3);
        EXPECT_EQ(sets.currentText(), "Bare");
        choose("Lighting");
        d.press("PBOK");
    }));
    const ByHandle set = writtenAttribute("INT_UDASET");
    EXPECT_EQ((List{set.at("A1"), set.at("A2"), set.at("A5")}), (List{"Bare", "Bare", "Lighting"}));
}

// Entries linked into two systems are each looked up in their own tree, and
// the pairs go per entry whatever entry was shown last.
TEST_F(PropTabs, TypeTabLinksOfTwoSystemsAndPairsPerEntry) {
    Objects objects = typeTabObjects();
    // The first entry now points to 01001, the bus line, while the second keeps 001001, a board.
    // Both numbers exist in the panel table, and the lookup has to tell the two systems apart.
    objects[0].push_back({499, "01001"});  // the first entry on the bus line
    objects[1].push_back({499, "01001"});
    ASSERT_TRUE(open("001", objects, [&](OXPROPDIALOG& d) {
        auto& tab = typeTab(d);
        EXPECT_TRUE(tab.panelLinked());
        pickEntry(d, 2);
        EXPECT_TRUE(tab.panelLinked());  // a board of the power system
        // The pendant, unlinked, gets a set and shown last.
        pickEntry(d, 3);
        EXPECT_FALSE(tab.panelLinked());
        auto& sets = tab.get<gui::ComboBox>("LBSETS");
        sets.setCurrentItemNo(sets.findText("Bare"));
        tab.controlEvent(sets, gui::Event::SelectionChanged);
        // The first attribute of the set "Bare" is current after the change, and it is the
        // product, as the value expected for A5 shows.
        tab.get<gui::Edit>("SLEVALUE").setText("Pendel");
        EXPECT_TRUE(tab.PBSAVE());
        d.press("PBOK");
    }));
    // A1 and A2 share one entry but keep X1 and X2, because a linked entry does not hand out
    // common values. The pendant shown last gets its own text, and that text must not reach the
    // others.
    EXPECT_EQ(writtenAttribute("LUM PRODUCT"),
              (ByHandle{{"A1", "X1"}, {"A2", "X2"}, {"A3", "P3"}, {"A4", "P4"}, {"A5", "Pendel"}, {"A6", "<none>"}}));
    EXPECT_EQ(writtenAttribute("INT_UDASET").at("A5"), "Bare");
}

// "Wählen ..." with no type marked leaves only "<ohne>"; "Definieren ..."
// cancelled reads the types again, saves the group tree and redisplays.
TEST_F(PropTabs, TypeTabChooseAndDefineTypes) {
    bool defined = false;
    // Stands in for the dialog that defines types. It changes a description in the loaded library
    // and then returns 2 for Cancel, so the change exists in memory alone and has to vanish when
    // the types are read again.
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>&) {
        defined = true;
        symbols::OXSL* lib = symbols::documentLibrary();
        lib->_XOTYPES->SEEKOB("001001")->_XCDESCR = "Geändert";
        return app::DialogOutcome{2, {}};
    });
    // Unmarks both types in the pick dialog. After each selection MODECONTROLS brings the buttons
    // in line with the selected item before PBUNMARK is called.
    gt::onDialog("OSYSTEMPICKMULTIPLEDIALOG", [](gui::Dialog& dlg) {
        auto& pick = dynamic_cast<classification::OSYSTEMPICKMULTIPLEDIALOG&>(dlg);
        for (const char* oz : {"001001", "001002"}) {
            pick.tv().selectItem(oz);
            pick.MODECONTROLS();
            pick.PBUNMARK();
        }
        dlg.press("PBOK");
    });
    ASSERT_TRUE(open("001", typeTabObjects(), [&](OXPROPDIALOG& d) {
        auto& tab = typeTab(d);
        auto& types = tab.get<gui::ListView>("LVTYPES");
        tab.PBADD();
        EXPECT_EQ(typeTabRows(types, "TYPES_CAD", "TYPES_DESCR"), (List{"-/<ohne>"}));
        tab.PBSTRUCT();
        EXPECT_TRUE(defined);
        EXPECT_EQ(typeTabRows(types, "TYPES_CAD", "TYPES_DESCR"), (List{"-/<ohne>"}));
        // The description is back to the stored text, which shows that the types were read again
        // after Cancel.
        EXPECT_EQ(symbols::documentLibrary()->_XOTYPES->SEEKOB("001001")->_XCDESCR, "Aufbauleuchte");
        // Blank: both buttons off, back on with the next entry.
        d.LVSYM.deselectAll();
        d.LVSYM.notify(gui::Event::MouseDown);
        EXPECT_FALSE(tab.control("PBADD")->isEnabled());
        EXPECT_FALSE(tab.control("PBSTRUCT")->isEnabled());
        pickEntry(d, 1);
        EXPECT_TRUE(tab.control("PBADD")->isEnabled());
        d.press("PBCANCEL");
    }));
    // The group tree was saved: the group now holds no type.
    symbols::OXSL fresh;
    auto group = fresh.GETSYMGROUPFROMSYMOZ(kTabLamp);
    // A newly constructed library does not share the objects changed in memory above, so what it
    // shows comes from the saved tables: the group has lost its types, while the type itself is
    // still there with its old description.
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->_XATYPES.empty());
    EXPECT_EQ(fresh._XOTYPES->SEEKOB("001001")->_XCDESCR, "Aufbauleuchte");
}

// ---- board designation ------------------------------------------------------------------------------

OXPROPTABUVBEZDIALOG& boardTab(OXPROPDIALOG& d) { return dynamic_cast<OXPROPTABUVBEZDIALOG&>(*d.tab()); }

// Three different cases: B1 has a text and details but no link. B2 is linked to board 001002, and
// its own text "x" must give way to the board's description. B3 has no text, and its values in 92
// and 433 are not in the lists the tab offers.
Objects boardTabObjects() {
    return {{{1, kTabSym},
             {2, "B1"},
             {3, kTabLamp},
             {4, "001001"},
             {50, "Alt"},
             {92, "1"},
             {433, "L2"},
             {434, "7"},
             {435, "12"}},
            {{1, kTabSym}, {2, "B2"}, {3, kTabLamp}, {4, "001002"}, {50, "x"}, {92, "1"}, {499, "001002"}},
            {{1, kTabSym}, {2, "B3"}, {3, kTabPendel}, {92, "7"}, {433, "L9"}, {434, "3"}, {435, "4"}}};
}

TEST_F(PropTabs, BoardTabByEdition) {
    // The first two flags are the input, the last two what the tab should show. The link button
    // follows the uk flag. The details need uk without us: the US row sets both flags and expects
    // the button but no details.
    struct Edition {
        const char* name;
        bool uk, us;
        bool link, details;
    } editions[] = {
        {"DE", false, false, false, false}, {"UK", true, false, true, true}, {"US", true, true, true, false}};
    for (const auto& e : editions) {
        SCOPED_TRACE(e.name);
        // The flags are set before the dialog opens, because the tab decides by them what it
        // shows.
        ole_->_XLUK = e.uk;
        ole_->_XLUS = e.us;
        ASSERT_TRUE(open("021", boardTabObjects(), [&](OXPROPDIALOG& d) {
            auto& tab = boardTab(d);
            EXPECT_EQ(tab.control("PBLINK")->isVisible(), e.link);
            EXPECT_EQ(tab.control("CBDETAILS")->isVisible(), e.details);
            EXPECT_EQ(tab.control("SLEID")->isVisible(), e.details);
            if (std::string(e.name) == "UK") propTabPicture(d, "oxPropTabUVBezWin");
            // The blanks around the text are cut when it is stored. The answer holds "UV 1".
            tab.get<gui::Edit>("SLEUVBEZ").setText(" UV 1 ");
            if (e.details) {
                // Both fields accept 1 to 999 and may not be empty. The pairs try the values just
                // outside the range, 0 and 1000, as well as the limits themselves, with the other
                // field kept valid.
                struct Check {
                    const char *id, *ways;
                    bool ok;
                } checks[] = {{"0", "5", false},    {"1000", "5", false}, {"-5", "5", false},
                              {"", "5", false},     {"1", "0", false},    {"1", "", false},
                              {"1", "1000", false}, {"999", "1", true},   {"1", "999", true}};
                for (const auto& c : checks) {
                    tab.get<gui::Edit>("SLEID").setText(c.id);
                    tab.get<gui::Edit>("SLEWAYS").setText(c.ways);
                    // Clears the message of the previous pair, so that the caption compared below
                    // belongs to this call of SAVEDATA alone.
                    d.CLEARERRMSG();
                    EXPECT_EQ(tab.SAVEDATA(), c.ok) << c.id << "/" << c.ways;
                    EXPECT_EQ(d.control("ERRMSG")->caption(), c.ok ? "" : "Ungültiger Wert (1-999).");
                    if (!c.ok) {
                        // The focus has to go to the field at fault. For "0" and "5" the first
                        // check fails and SLEID is expected, for "1" and "0" the first field is
                        // fine and SLEWAYS is expected.
                        const char* focus = CHECK_INTEGER_INPUTPM(c.id, 1, 999, false) ? "SLEWAYS" : "SLEID";
                        EXPECT_EQ(d.window()->focusWidget(), tab.control(focus)->widget()) << focus;
                    }
                }
                // A stored phase outside the list is shown and stored as "0"; unchecked details empty the rest.
                pickEntry(d, 3);
                // B3 brings the phase "L9" and the class "7", which neither list contains. The
                // phase falls back to "0", while the class box shows no item at all and the stored
                // number stays.
                EXPECT_EQ(tab.get<gui::ComboBox>("CBPHASE").currentValue(), "0");
                EXPECT_EQ(tab.get<gui::ComboBox>("CBUVTYPE").currentItemNo(), 0);
                pickEntry(d, 2);
                EXPECT_FALSE(tab.get<gui::Button>("CBDETAILS").isChecked());
                EXPECT_EQ(tab.get<gui::Edit>("SLEID").text(), "");
                EXPECT_FALSE(tab.control("SLEID")->isEnabled());
                pickEntry(d, 1);
                // Pressing the checked box takes the check away. From then on the fields are
                // disabled, and OK stores empty strings for B1 although it came with "L2", "7" and
                // "12".
                tab.get<gui::Button>("CBDETAILS").press();
                EXPECT_FALSE(tab.control("SLEID")->isEnabled());
            }
            d.press("PBOK");
        }));
        EXPECT_EQ(sim_->readAnswer().status, "JOB");
        EXPECT_EQ(written(50).at("B1"), "UV 1");
        // The linked entry shows and stores the board's description.
        if (e.details) {
            EXPECT_EQ(written(50).at("B2"), "UV Dach");
            EXPECT_EQ(written(499).at("B2"), "001002");
        }
        // A class number outside the list is kept.
        EXPECT_EQ(written(92).at("B3"), "7");
        if (e.details) {
            EXPECT_EQ(written(433), (ByHandle{{"B1", ""}, {"B2", ""}, {"B3", "0"}}));
            EXPECT_EQ(written(434), (ByHandle{{"B1", ""}, {"B2", ""}, {"B3", "3"}}));
        } else {
            // Without the details on show the tab leaves these properties alone: B1 and B3 keep
            // what they came with, even "L9", and B2 does not gain the property.
            EXPECT_EQ(written(433), (ByHandle{{"B1", "L2"}, {"B2", "<none>"}, {"B3", "L9"}}));
            EXPECT_EQ(written(435), (ByHandle{{"B1", "12"}, {"B2", "<none>"}, {"B3", "4"}}));
        }
    }
}

TEST_F(PropTabs, BoardTabLinkDeleteAndUnlink) {
    ole_->_XLUK = true;
    std::string handedOver;
    // Stands in for the panel selection. The second argument is the number of the present link,
    // and the empty _XOOB in the result means that no panel was chosen.
    app::registerLaterDialog("PANELLINKDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        handedOver = args.size() > 1 ? args[1].textOr() : "<none>";
        return app::DialogOutcome{0, {{"_XOOB", Value("")}}};
    });
    Objects objects = boardTabObjects();
    // A fourth object with a link of its own, so that removing a link and emptying a text can be
    // tried on different entries within one dialog.
    objects.push_back({{1, kTabSym}, {2, "B4"}, {3, kTabBand}, {50, "y"}, {499, "001001"}});
    ASSERT_TRUE(open("021", objects, [&](OXPROPDIALOG& d) {
        auto& tab = boardTab(d);
        pickEntry(d, 2);
        auto& text = tab.get<gui::Edit>("SLEUVBEZ");
        EXPECT_EQ(text.text(), "UV Dach");
        EXPECT_FALSE(text.isEnabled());
        // "Löschen" empties the designation and keeps the link.
        tab.PBDEL();
        EXPECT_EQ(text.text(), "");
        EXPECT_NE(tab.panelLink(), nullptr);
        // No panel chosen: the link goes, the text stays and is editable.
        pickHandle(d, "B4");
        EXPECT_EQ(text.text(), "UV Keller");
        tab.PBLINK();
        EXPECT_EQ(handedOver, "001001");
        EXPECT_EQ(tab.panelLink(), nullptr);
        EXPECT_TRUE(text.isEnabled());
        EXPECT_EQ(text.text(), "UV Keller");
        d.press("PBOK");
    }));
    // B2 and B4 show the two opposite results: B2 loses its text and keeps its link, B4 loses its
    // link and keeps the board's description as plain text.
    EXPECT_EQ(written(50).at("B2"), "");
    EXPECT_EQ(written(499).at("B2"), "001002");
    EXPECT_EQ(written(50).at("B4"), "UV Keller");
    EXPECT_EQ(written(499).at("B4"), "");
}

// ---- symbol text ------------------------------------------------------------------------------------

OXPROPTABSYMTEXTDIALOG& textTab(OXPROPDIALOG& d) { return dynamic_cast<OXPROPTABSYMTEXTDIALOG&>(*d.tab()); }

TEST_F(PropTabs, SymbolTextCopiesFromADrawingDatabase) {
    // Another drawing of the project with texts: many records, of two types.
    {
        // The inner block ends the life of this database object before the dialog reads the same
        // file as its source.
        OXIDOC other((dir_ / "proj/OG01").string());
        // R1 matches T1 in symbol and type but has an empty text, so it must be passed over and
        // "nie" must not turn up. R2 serves T2, and R3 serves T1. R4 would also fit T1 but comes
        // too late, and R5 is another symbol.
        const std::vector<std::vector<std::pair<int, std::string>>> records = {
            {{2, "R1"}, {3, kTabLamp}, {4, "001001"}, {370, ""}, {400, "nie"}},
            {{2, "R2"}, {3, kTabLamp}, {4, "001002"}, {370, "Einbau"}, {400, ""}},
            {{2, "R3"}, {3, kTabLamp}, {4, "001001"}, {370, "Aufbau"}, {400, "AB"}},
            {{2, "R4"}, {3, kTabLamp}, {4, "001001"}, {370, "Zweiter"}, {400, "Z"}},
            {{2, "R5"}, {3, kTabBand}, {370, "Band"}, {400, "B"}},
        };
        for (const auto& r : records) {
            OXIOBJECT o;
            o.SETUPOBJECT(OXI::KOBJECTTYPESYM);
            for (const auto& [id, v] : r) o.SETPROPVALUE(id, v);
            ASSERT_TRUE(other.SAVEOBJECT(o));
        }
        // Twenty more records whose handles sort behind the others. They make it visible whether
        // reading stops early or runs through the whole table.
        for (int i = 0; i < 20; ++i) {
            OXIOBJECT o;
            o.SETUPOBJECT(OXI::KOBJECTTYPESYM);
            o.SETPROPVALUE(OXI::KPROPCADHANDLE, "Z" + std::to_string(i));
            o.SETPROPVALUE(OXI::KPROPSYMOZ, kTabBand);
            o.SETPROPVALUE(OXI::KPROPSYMTEXT, "Fill");
            ASSERT_TRUE(other.SAVEOBJECT(o));
        }
    }
    const Objects objects = {{{1, kTabSym}, {2, "T1"}, {3, kTabLamp}, {4, "001001"}, {370, "alt"}, {400, "alt"}},
                             {{1, kTabSym}, {2, "T2"}, {3, kTabLamp}, {4, "001002"}, {400, "kurz"}}};
    ASSERT_TRUE(open("027", objects, [&](OXPROPDIALOG& d) {
        auto& tab = textTab(d);
        EXPECT_EQ(d.caption(), "Objekt-Eigenschaft <Individueller Text>");
        EXPECT_EQ(tab.get<gui::Edit>("SLETEXT").text(), "alt");
        // The two labels get terms of this tab's own, the others the common ones.
        for (const auto& [name, own] : {std::pair{"FTTEXT", true}, {"FTSHORTTEXT", true}, {"SLETEXT", false}})
            EXPECT_EQ(tab.ISINDIVIDUALTRANSLATIONCONTROL(*tab.control(name)), own) << name;
        propTabPicture(d, "oxPropTabSymTextWIN");
        // Not a drawing database: refused with the message, nothing changes.
        gt::queueAnswer(1);
        EXPECT_FALSE(tab.COPYFROM((dir_ / "proj/OG01.txt").string()));
        ASSERT_FALSE(gt::shownBoxes().empty());
        EXPECT_EQ(gt::shownBoxes().back().text, "Gewählte Datei ist keine tamoCAD-Zeichnungsdatenbank.");
        EXPECT_TRUE(gt::shownBoxes().back().caption.ends_with("Fehler")) << gt::shownBoxes().back().caption;
        // Lower-case ending accepted; the file dialog proposes the current database.
        gt::queueFileAnswer({(dir_ / "proj/OG01.tdb").string()});
        // The answer queued for the file dialog is used here. The name ends in ".tdb" while the
        // table on disk ends in ".TDB", so the file has to be found regardless of case.
        tab.PBCOPYPROJECT();
        ASSERT_FALSE(gt::fileRequests().empty());
        EXPECT_EQ(gt::fileRequests().back().caption, "tamoCAD-Zeichnungsdatenbank öffnen");
        // Reading stopped at the record that served the last entry (R3 of 25, in key order).
        EXPECT_EQ(tab.recordsRead(), 3);
        EXPECT_EQ(tab.get<gui::Edit>("SLETEXT").text(), "Aufbau");
        EXPECT_EQ(tab.get<gui::Edit>("SLESHORTTEXT").text(), "AB");
        EXPECT_EQ(d.control("ERRMSG")->caption(), "");
        // The current drawing's own database stays open when it is the source.
        OXIDOC* before = docs_->_XODOC;
        // The source is named by the open database's own name. The copy must use the open object
        // or leave it untouched: closing it at the end would take the database from the running
        // drawing, hence the checks on the pointer and on _XODB.
        EXPECT_TRUE(tab.COPYFROM(before->_XCDBNAME));
        EXPECT_EQ(docs_->_XODOC, before);
        EXPECT_TRUE(before->_XODB != nullptr);
        d.press("PBOK");
    }));
    EXPECT_EQ(written(370), (ByHandle{{"T1", "Aufbau"}, {"T2", "Einbau"}}));
    // The short text of T2 changes from "kurz" to empty, since R2 has none. Text and short text
    // are taken together from one record and not mixed with the old values.
    EXPECT_EQ(written(400), (ByHandle{{"T1", "AB"}, {"T2", ""}}));

    // Cancel after a copy stores and writes nothing.
    const stdfs::path answerFile = OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD);
    // The first dialog left an answer file behind. Unless it is removed, the check that Cancel
    // writes none would mean nothing.
    stdfs::remove(answerFile);
    const Objects fresh = {{{1, kTabSym}, {2, "T9"}, {3, kTabLamp}, {4, "001001"}}};
    ASSERT_TRUE(open("027", fresh, [&](OXPROPDIALOG& d) {
        EXPECT_TRUE(textTab(d).COPYFROM((dir_ / "proj/OG01.TDB").string()));
        EXPECT_EQ(textTab(d).get<gui::Edit>("SLETEXT").text(), "Aufbau");
        d.press("PBCANCEL");
    }));
    EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    EXPECT_FALSE(stdfs::exists(answerFile));
    OXIOBJECT probe;
    probe.SETUPOBJECT(OXI::KOBJECTTYPESYM);
    probe.SETPROPVALUE(OXI::KPROPCADHANDLE, "T9");
    docs_->_XODOC->SETORDER(probe);
    EXPECT_FALSE(docs_->_XODOC->SEEKOBJECT(probe));
}

// ---- replacement ------------------------------------------------------------------------------------

OXPROPTABSYMBOLREPLACEDIALOG& replaceTab(OXPROPDIALOG& d) {
    return dynamic_cast<OXPROPTABSYMBOLREPLACEDIALOG&>(*d.tab());
}

TEST_F(PropTabs, ReplacementRulesPerSymbolAndType) {
    std::vector<std::string> starts;
    std::string pick = kTabBand;
    // Stands in for the symbol selection. It reads the variable pick at the time of the call, so a
    // test step can change which symbol comes next, and it notes the third argument of each call
    // for the comparison below.
    app::registerLaterDialog("OXSLPICKDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        starts.push_back(args.size() > 2 ? args[2].textOr("<none>") : "<none>");
        symbols::OXSL* lib = symbols::documentLibrary();
        auto sym = lib->_XOSYMS->GETSYM(pick);
        sym->_XCTYPEOZ = "001002";
        return app::DialogOutcome{0,
                                  {{"_XOSYM", Value(sym)}, {"CLAYER", Value("E-LICHT")}, {"CLAYERCOLOR", Value("2")}}};
    });
    // R1 to R3 have the same symbol and type and fall under one rule, R4 with type 001002 under a
    // second. The extra values on R1 show whether an object's own properties survive the
    // replacement.
    const Objects objects = {
        {{1, kTabSym}, {2, "R1"}, {3, kTabLamp}, {4, "001001"}, {497, "2"}, {496, "2.5"}, {337, "1"}},
        {{1, kTabSym}, {2, "R2"}, {3, kTabLamp}, {4, "001001"}},
        {{1, kTabSym}, {2, "R3"}, {3, kTabLamp}, {4, "001001"}},
        {{1, kTabSym}, {2, "R4"}, {3, kTabLamp}, {4, "001002"}},
    };
    ASSERT_TRUE(open("031", objects, [&](OXPROPDIALOG& d) {
        auto& tab = replaceTab(d);
        EXPECT_EQ(d.caption(), "Objekt-Eigenschaft <Symbole ersetzen>");
        EXPECT_EQ(tab.swaps().ASYMSWAPS().size(), 2u);
        EXPECT_EQ(tab.get<gui::Edit>("SLESCALE").text(), "1.0");
        EXPECT_EQ(tab.get<gui::Edit>("SLEROTATION").text(), "0.0");
        // OK stays disabled until at least one rule has a replacement, and PBDEL below disables it
        // again when the last one is taken away.
        EXPECT_FALSE(d.control("PBOK")->isEnabled());
        tab.get<gui::Edit>("SLEROTATION").setText("90");
        // Leaving the entry stores the rotation in its rule, and coming back shows it again, now
        // with one decimal: "90" has become "90.0".
        pickEntry(d, 2);
        pickEntry(d, 1);
        EXPECT_EQ(tab.get<gui::Edit>("SLEROTATION").text(), "90.0");
        tab.PBPICK();
        EXPECT_TRUE(d.control("PBOK")->isEnabled());
        // The number of the replacement symbol is kept on the entry's object, apart from the
        // number of the symbol to be replaced.
        EXPECT_EQ(d.OCURRENTSYM()->_XUCARGO->GETPROPVALUE(OXI::KPROPCARGO), kTabBand);
        propTabPicture(d, "oxPropTabSymbolReplaceWin");
        tab.PBDEL();
        EXPECT_FALSE(d.control("PBOK")->isEnabled());
        tab.PBPICK();
        // The second rule gets the pendant, chosen after the first.
        pickEntry(d, 2);
        pick = kTabPendel;
        tab.PBPICK();
        d.press("PBOK");
    }));
    EXPECT_EQ(starts, (List{"<none>", "<none>", "<none>"}));
    const auto answer = sim_->readAnswer();
    EXPECT_EQ(answer.status, "JOB");
    // The insertion data is written once per rule and not once per object: two blocks for four
    // objects.
    EXPECT_EQ(std::count(answer.parameters.begin(), answer.parameters.end(), "3DSYMBOL"), 2);
    const auto band = std::find(answer.parameters.begin(), answer.parameters.end(), kTabBand);
    const auto pendel = std::find(answer.parameters.begin(), answer.parameters.end(), kTabPendel);
    // The rules keep the order of the entries in the list. If both numbers were missing, both
    // searches would return end() and the comparison would fail.
    EXPECT_LT(band, pendel);
    // One choice for the first rule reaches all three of its objects. The handles stay the same,
    // so the CAD side can tell which drawing objects to exchange.
    EXPECT_EQ(written(3), (ByHandle{{"R1", kTabBand}, {"R2", kTabBand}, {"R3", kTabBand}, {"R4", kTabPendel}}));
    EXPECT_EQ(written(13), (ByHandle{{"R1", "R1"}, {"R2", "R2"}, {"R3", "R3"}, {"R4", "R4"}}));
    EXPECT_EQ(written(2).at("R1"), "R1");
    EXPECT_EQ(written(4).at("R1"), "001002");
    // The rotation entered for the first rule is written with two decimals, and the second rule,
    // never edited, writes the default 0.00. The values 496 and 337 of R1 come through unchanged.
    EXPECT_EQ(written(443).at("R1"), "90.00");
    EXPECT_EQ(written(443).at("R4"), "0.00");
    EXPECT_EQ(written(1003).at("R1"), "1.00");
    EXPECT_EQ(written(496).at("R1"), "2.5");
    EXPECT_EQ(written(337).at("R1"), "1");
}

// ---- a store the drawing database refuses ----------------------------------------------------------

// The drawing's object table held by another process (a second workstation):
// the program cannot open it. OK of the object property dialog (708) and of
// the single-property dialog (724) then names the database in a box, keeps
// the dialog open (its Cancel answers CANCEL, never JOB), writes no answer
// file and leaves the stored values as they were. With the table free the
// same OK stores and answers JOB.
TEST_F(PropTabs, AFailedStoreIsNamedAndNeverAnsweredJob) {
    const std::string drawing = (dir_ / "proj/EG01").string();
    const std::string table = drawing + ".TDB";
    const stdfs::path answerFile = OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD);
    OXIOBJECT lamp, route;
    lamp.SETUPOBJECT(OXI::KOBJECTTYPESYM);
    for (const auto& [id, v] :
         std::vector<std::pair<int, std::string>>{{2, "S1"}, {3, kTabLamp}, {4, "001001"}, {370, "alt"}})
        lamp.SETPROPVALUE(id, v);
    route.SETUPOBJECT(OXI::KOBJECTTYPETR);
    route.SETPROPVALUE(OXI::KPROPCADHANDLE, "R1");
    route.SETPROPVALUE(OXI::KPROPTRNAME, "Trasse alt");
    // Both objects are stored before the first case, so that the old texts "alt" and "Trasse alt"
    // are in the database and a refused store can be told from a partial one.
    ASSERT_TRUE(docs_->_XODOC->SAVEOBJECT(lamp));
    ASSERT_TRUE(docs_->_XODOC->SAVEOBJECT(route));
    const Objects lampObjects = {{{1, kTabSym}, {2, "S1"}, {3, kTabLamp}, {4, "001001"}, {370, "alt"}}};
    const Objects routeObjects = {{{1, std::string(OXI::KOBJECTTYPETR)}, {2, "R1"}, {100, "Trasse alt"}}};

    // For each service the held case comes before the free one, since the free case changes the
    // stored text. In the other order the held case would no longer find the old value it expects.
    struct Case {
        const char* what;
        int service;
        bool held;
        List parameters;
        const Objects& objects;
        int property;
        const char* stored;  // the value the database holds afterwards
    } cases[] = {
        {"708, table held", 708, true, {"027"}, lampObjects, OXI::KPROPSYMTEXT, "alt"},
        {"708, table free", 708, false, {"027"}, lampObjects, OXI::KPROPSYMTEXT, "Flur"},
        {"724, table held", 724, true, {"Trassen-Name", "100"}, routeObjects, OXI::KPROPTRNAME, "Trasse alt"},
        {"724, table free", 724, false, {"Trassen-Name", "100"}, routeObjects, OXI::KPROPTRNAME, "K1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stdfs::remove(answerFile);
        // The program must let go of the table itself before the child process tries to lock it.
        docs_->CLOSEDOCS();
        dbf::Table held;  // opened only in the child, which keeps it locked until released
        std::unique_ptr<testsupport::HoldingChild> holder;
        if (c.held) {
            // The child opens and locks the table and reports 'L' when that worked. Waiting for
            // this answer makes sure the lock is in place before the program tries to open the
            // drawing.
            holder = std::make_unique<testsupport::HoldingChild>(
                [&] { return held.open(table, dbf::Share::Shared) && held.flock() ? 'L' : 'x'; });
            ASSERT_EQ(holder->answer(), 'L');
            gt::queueAnswer(gui::IDNO);  // no retry of the open
        }
        EXPECT_EQ(docs_->OPENDOC(drawing), !c.held);
        // Counted after the failed open, whose question box is already in the list. What is added
        // from here on comes from the store.
        const std::size_t boxesBefore = gt::shownBoxes().size();
        ASSERT_TRUE(sim_->writeRequest("CALL_INITIAL", c.parameters));
        ASSERT_TRUE(cadsim::CadSim::writeObjects("OXIDB.IPC", c.objects));
        bool endedByOk = false;
        // The answer to the error box is queued before OK is pressed, because the box appears
        // during that call. Whether OK ended the dialog is noted before Cancel, as Cancel ends it
        // in either case. Without Cancel the dialog would stay open and the service would not
        // return.
        const auto pressOk = [&](gui::Dialog& dlg) {
            if (c.held) gt::queueAnswer(gui::IDOK);  // the error box
            dlg.press("PBOK");
            endedByOk = dlg.isEnded();
            if (!endedByOk) dlg.press("PBCANCEL");
        };
        // Handlers for both dialogs are registered in each round. The service number of the case
        // decides which dialog opens and which handler runs.
        gt::onDialog("OXPROPDIALOG", [&](gui::Dialog& dlg) {
            textTab(dynamic_cast<OXPROPDIALOG&>(dlg)).get<gui::Edit>("SLETEXT").setText("Flur");
            pressOk(dlg);
        });
        gt::onDialog("OXPROPGLOBALDIALOG", [&](gui::Dialog& dlg) {
            dynamic_cast<OXPROPGLOBALDIALOG&>(dlg).page()->get<gui::Edit>("SLETRNAME").setText("K1");
            pressOk(dlg);
        });
        ASSERT_TRUE(sim_->serviceAndWait(c.service, 10000));
        EXPECT_EQ(endedByOk, !c.held);
        EXPECT_EQ(sim_->readAnswer().status, c.held ? "CANCEL" : "JOB");
        const auto& boxes = gt::shownBoxes();
        if (c.held) {
            ASSERT_EQ(boxes.size(), boxesBefore + 1);
            EXPECT_EQ(boxes.back().text, "Die Daten konnten nicht gespeichert werden:\r\n" + table);
            EXPECT_TRUE(boxes.back().caption.ends_with("Fehler")) << boxes.back().caption;
            EXPECT_FALSE(stdfs::exists(answerFile));
        } else {
            EXPECT_EQ(boxes.size(), boxesBefore);
            // The second property of the object is its handle, S1 or R1, which is the key expected
            // in the map.
            EXPECT_EQ(written(c.property), (ByHandle{{c.objects.front()[1].second, c.stored}}));
        }

        // Read back with the table free again.
        holder.reset();
        docs_->CLOSEDOCS();
        ASSERT_TRUE(docs_->OPENDOC(drawing));
        OXIOBJECT probe = c.service == 708 ? lamp : route;
        ASSERT_TRUE(docs_->_XODOC->SEEKOBJECT(probe));
        OXIOBJECT back;
        back.READFROMDB(*docs_->_XODOC);
        EXPECT_EQ(back.GETPROPVALUE(c.property), c.stored);
    }
}

// With no entry current (the list's selection cleared) no tab stores
// anything and none answers success: OK keeps the dialog open, and its
// Cancel answers CANCEL.
TEST_F(PropTabs, NoCurrentEntryIsNeverSaved) {
    const Objects lamps = {{{1, kTabSym}, {2, "N1"}, {3, kTabLamp}, {4, "001001"}},
                           {{1, kTabSym}, {2, "N2"}, {3, kTabLamp}, {4, "001002"}}};
    // One case for each tab: 001 types, 021 board designation, 027 symbol text and 031
    // replacement.
    const std::pair<const char*, Objects> cases[] = {
        {"001", typeTabObjects()}, {"021", boardTabObjects()}, {"027", lamps}, {"031", lamps}};
    for (const auto& [code, objects] : cases) {
        SCOPED_TRACE(code);
        // Both start as true, the wrong result. If the handler stops at an assertion or does not
        // run, the checks after the dialog fail instead of passing by accident.
        bool ended = true, saved = true;
        ASSERT_TRUE(open(code, objects, [&](OXPROPDIALOG& d) {
            ASSERT_NE(d.tab(), nullptr);
            ASSERT_NE(d.OCURRENTSYM(), nullptr);
            d.LVSYM.deselectAll();
            d.LVSYM.notify(gui::Event::MouseDown);
            EXPECT_EQ(d.OCURRENTSYM(), nullptr);
            saved = d.tab()->SAVEDATA();
            // PBOK is called directly, so the check does not depend on the button being enabled.
            // On the replacement tab it starts out disabled.
            d.PBOK();
            ended = d.isEnded();
            if (!ended) d.press("PBCANCEL");
        }));
        EXPECT_FALSE(saved);
        EXPECT_FALSE(ended);
        EXPECT_EQ(sim_->readAnswer().status, "CANCEL");
    }
}

}  // namespace
}  // namespace tamo::objects
