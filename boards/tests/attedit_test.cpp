// Editing a symbol's attributes: the tab page with "Textstelle editieren" and
// "Auswahl", and "Schaltbild beschriften" for the CAD side.
#include "boards/tests/board_fixture.h"

#include <QDialog>

#include "app/ui/oxlv.h"
#include "app/values/exchangefile.h"
#include "boards/oxattribs.h"
#include "boards/oxattvals.h"
#include "boards/oxvattedit.h"
#include "boards/schematicsetup.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"

using namespace tamo;
using namespace tamo::boards;

namespace {

namespace drv = tamo::gui::test;

std::string attEditPngDir() {
    const std::filesystem::path p = std::filesystem::path(TAMO_BINARY_DIR) / "gui-png";
    std::filesystem::create_directories(p);
    return p.string();
}

// Builds one definition. Only methods 1 and 2 set _XLINPDEF, so a test chooses that flag through
// the method number. By default an attribute is listed for editing but isn't marked as generated.
OXATTDEF editDef(int code, const std::string& descr, int method, bool interdsp = true, bool gendsp = false) {
    OXATTDEF d;
    d._XSIATTCODE = code;
    d._XCATTDESCR = descr;
    d._XLVISIBLE = true;
    d._XLINTERDSP = interdsp;
    d._XLGENDSP = gendsp;
    d._XSIINPMETHOD = static_cast<std::int16_t>(method);
    d._XLINPDEF = method == 1 || method == 2;
    return d;
}

// The program's schematic data with fixed definitions, the value history in
// the test's folders and a symbol chooser answering what the test says.
class EditData : public SCHEMATICDATA {
public:
    // Uses defs as they stand at the call, so a test has to change them before it makes the
    // definitions or opens a dialog that asks for them.
    std::shared_ptr<OXATTDEFS> makeAttDefs() override { return std::make_shared<OXATTDEFS>(defs); }
    std::shared_ptr<OXATTVALS> makeAttVals() override {
        // Folders that don't exist, so that opening the history fails and the error path can be
        // tested.
        if (brokenHistory) return std::make_shared<OXATTVALS>("/nonexistent/\x01", "/nonexistent/\x01");
        return std::make_shared<OXATTVALS>(master, project);
    }
    SymbolChoice OXVINSDIALOG(QWidget*, bool, const std::string& startPath, const std::string& mode) override {
        // Keeps each call as "mode:startPath", which lets a test check where the chooser would
        // have opened, even when the choice is cancelled.
        starts.push_back(mode + ":" + startPath);
        return choice;
    }
    std::vector<OXATTDEF> defs;
    std::string master, project;
    bool brokenHistory = false;
    SymbolChoice choice;
    std::vector<std::string> starts;
};

// A host of the page: the attribute list and history; the detail symbols'
// library when asked for.
class PageHost : public AUTOATTCLIENT {
public:
    // The history isn't owned and has to outlive the host. Null is allowed and stands for a page
    // without remembered values.
    PageHost(const std::shared_ptr<OXATTDEFS>& defs, OXATTVALS* history) : list(defs), history_(history) {}
    OXATTRIBS* OATTRIBS() override { return &list; }
    OXATTVALS* OATTVALS() override { return history_; }
    OXVSETTINGS* OOXVSETTINGS() override { return &settings; }
    OXATTRIBS list;
    OXVSETTINGS settings;

private:
    OXATTVALS* history_;
};
// The same host with the library interface added. The page only gets an AUTOATTCLIENT, so whether
// a detail attribute offers a choice depends on the object behind that reference.
class DetailHost : public PageHost, public OXVATTEDITDETAILHOST {
public:
    using PageHost::PageHost;
    const std::string& CLIB() const override { return lib; }
    const std::string& CLIBPATH() const override { return path; }
    std::string& lastDetail() override { return last; }
    std::string lib = "1P", path = "/lib/1P", last;
};

// Puts a fake behind the door whose definitions, history folders and chooser answers are set by
// the test. Dialogs for the CAD side read what cadCall put before; the page and the input dialog
// work directly on a host.
class AttEdit : public board_test::BoardEnv {
protected:
    void SetUp() override {
        BoardEnv::SetUp();
        drv::reset();
        drv::setActive(true);
        data.master = proj + "/master";
        data.project = proj;
        std::filesystem::create_directories(data.master);
        // The set covers methods 0, 1, 2, 4 and 5. Code 1300 is the one without INTERDSP, so list
        // row numbers and positions in the attribute list differ after it.
        data.defs = {editDef(1000, "Stromkreis", 1),   editDef(1008, "Klemme", 0), editDef(1070, "BMKZ", 2),
                     editDef(1200, "Typ", 4),          editDef(1280, "Detail", 5), editDef(1300, "Intern", 0, false),
                     editDef(1080, "Sammelschiene", 1)};
        setSchematicData(&data);
        // Registers the dialogs only. installSchematicData would put its own object behind the
        // door and take the place of data.
        installAttEditDialogs();
    }
    void TearDown() override {
        drv::reset();
        BoardEnv::TearDown();
    }
    static void cadCall(const std::vector<std::string>& parameters) {
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(app::kStatusCallInitial, parameters));
    }
    static std::string values(const OXATTRIBS& l) {
        std::string out;
        // Joins the values of all attributes, including those the page doesn't list. Each gets its
        // own bar, so two empty values give "||".
        for (const auto& a : l.list()) out += a->_XCVALUE + "|";
        return out;
    }
    EditData data;
};

// ---- the page and the input dialog ----

TEST_F(AttEdit, OkWalksThroughTheListAndCancelRestoresOnlyTheCurrent) {
    auto defs = data.makeAttDefs();
    PageHost host(defs, nullptr);
    // The parameters are the symbol, its key with phase, circuit and busbar, and then pairs of
    // code and value.
    host.list.READFROMPARAMETERS(
        {"S", "|L1|1|SV1|", "1000", "a", "1008", "b", "1300", "x", "1070", "c", "1200", "d", "1280", "e"});
    OXVATTEDITTABWIN page(nullptr, host);
    // Fills the list from the host's attributes and has to come before an input dialog is opened
    // on the page.
    page.INITLV();
    // The attribute without INTERDSP is not listed.
    ASSERT_EQ(page.LVATTS().itemCount(), 5);
    {
        OXVATTEDITINPUTDIALOG d(page);
        EXPECT_EQ(d.control("FTPROMPT")->caption(), "Stromkreis");
        EXPECT_TRUE(d.savePng(attEditPngDir() + "/OXVATTEDITINPUTDIALOG.png"));
        // Each OK stores the value and moves on to the next row within the same dialog. Only the
        // OK on the fifth and last row ends it.
        for (int i = 1; i <= 5; ++i) {
            EXPECT_FALSE(d.isEnded()) << i;
            d.get<gui::Edit>("SLEVAL").setText("v" + std::to_string(i));
            d.get<gui::Button>("PBOK").press();
        }
        EXPECT_TRUE(d.isEnded());
        EXPECT_EQ(d._XSIRC, 0);
    }
    // Five inputs for six attributes: 1300 isn't listed, so it keeps its "x" and "v3" goes to 1070
    // behind it.
    EXPECT_EQ(values(host.list), "v1|v2|x|v3|v4|v5|");
    EXPECT_EQ(page.LVATTS().text(5, "ATTVAL"), "v5");

    // The walk left the selection at the end of the list, and the input dialog starts at the
    // selected row.
    page.LVATTS().setCurrentItemNo(1);
    {
        OXVATTEDITINPUTDIALOG d(page);
        for (const char* v : {"n1", "n2", "n3"}) {
            d.get<gui::Edit>("SLEVAL").setText(v);
            // "n3" is typed but not confirmed. "n1" and "n2" were stored by their OK and stay
            // after Cancel, while the third listed attribute keeps "v3".
            if (std::string(v) == "n3") break;
            d.PBOK();
        }
        d.PBCANCEL();
        EXPECT_EQ(d._XSIRC, 2);
    }
    EXPECT_EQ(values(host.list), "n1|n2|x|v3|v4|v5|");
}

TEST_F(AttEdit, TheChoiceFollowsTheInputMethod) {
    auto defs = data.makeAttDefs();
    struct Case {
        int item;
        bool plain, detailHost;
    } cases[] = {
        // item: 1 method 1, 2 method 0, 3 method 2, 4 method 4, 5 method 5.
        {1, true, true}, {2, false, false}, {3, true, true}, {4, true, true}, {5, false, true},
    };
    for (const auto& c : cases) {
        PageHost plain(defs, nullptr);
        DetailHost detail(defs, nullptr);
        // Both hosts are passed through the same base pointer, so the page has to find the detail
        // interface by itself. Item 5, method 5, is the only row where the two expectations
        // differ.
        for (AUTOATTCLIENT* h : {static_cast<AUTOATTCLIENT*>(&plain), static_cast<AUTOATTCLIENT*>(&detail)}) {
            h->OATTRIBS()->READFROMPARAMETERS({"S", "", "1000", "", "1008", "", "1070", "", "1200", "", "1280", ""});
            OXVATTEDITTABWIN page(nullptr, *h);
            page.INITLV();
            page.LVATTS().setCurrentItemNo(c.item);
            OXVATTEDITINPUTDIALOG d(page);
            EXPECT_EQ(d.control("PBBROWSE")->isEnabled(), h == &plain ? c.plain : c.detailHost) << c.item;
            // A row without a choice can still be edited by typing; the method only governs the
            // button.
            EXPECT_TRUE(d.control("SLEVAL")->isEnabled());
        }
    }
    // Nothing selected: the fields are off.
    PageHost host(defs, nullptr);
    OXVATTEDITTABWIN page(nullptr, host);
    // The host's list is empty, so no row is selected and the input dialog has no attribute to
    // work on.
    page.INITLV();
    OXVATTEDITINPUTDIALOG d(page);
    for (const char* n : {"PBOK", "PBBROWSE", "SLEVAL"}) EXPECT_FALSE(d.control(n)->isEnabled()) << n;
    EXPECT_EQ(d.control("FTPROMPT")->caption(), "");
}

TEST_F(AttEdit, GeneratedOnlyListsAttributesWithGendsp) {
    data.defs = {editDef(1000, "Stromkreis", 0, true, true), editDef(1008, "Klemme", 0, true, false)};
    auto defs = data.makeAttDefs();
    PageHost host(defs, nullptr);
    host.list.READFROMPARAMETERS({"S", "", "1000", "1", "1008", "2"});
    // Made through the door's maker, whose last argument limits the page to attributes with
    // GENDSP. 1008 is editable but lacks that flag, so one row remains.
    auto page = data.makeAttEditTab(nullptr, host, false, true);
    page->INITLV();
    auto& lv = page->page().get<app::OXLV>("LVATTS");
    ASSERT_EQ(lv.itemCount(), 1);
    EXPECT_EQ(lv.text(1, "ATTDESCR"), "Stromkreis");
    page->DISABLECONTROLS();
    // Disabling also empties the list, so no rows stay visible while the page is off.
    EXPECT_EQ(lv.itemCount(), 0);
    EXPECT_FALSE(lv.isEnabled());
    page->ENABLECONTROLS();
    EXPECT_TRUE(lv.isEnabled());
}

TEST_F(AttEdit, ThePickDialogDeletesRememberedValuesWithoutAsking) {
    auto defs = data.makeAttDefs();
    OXATTVALS history(data.master, data.project);
    ASSERT_EQ(history._XSIRC, 0);
    PageHost host(defs, &history);
    host.list.READFROMPARAMETERS({"S", "", "1000", ""});
    for (const char* v : {"A1", "B2", "C3"}) {
        OXATTRIB a("1000", v);
        // The attribute gets its definition before it is stored; a bare code and value carry none.
        defs->SETATTDEF(a);
        ASSERT_TRUE(history.STOREATTRIB(a));
    }
    OXVATTEDITTABWIN page(nullptr, host);
    page.INITLV();
    OXVATTEDITINPUTDIALOG input(page);
    {
        OXVATTEDITPICKVALDIALOG pick(input);
        auto& lb = pick.get<gui::ListBox>("LBVALS");
        ASSERT_EQ(lb.itemCount(), 3);
        EXPECT_EQ(pick.caption(), "Stromkreis");
        EXPECT_TRUE(pick.savePng(attEditPngDir() + "/OXVATTEDITPICKVALDIALOG.png"));
        lb.setCurrentItemNo(2);
        pick.get<gui::Button>("PBDEL").press();
        ASSERT_EQ(lb.itemCount(), 2);
        // Deleting item 2 of A1, B2, C3 selects the row before it. The empty box list shows that
        // nothing was asked.
        EXPECT_EQ(lb.itemText(lb.currentItemNo()), "A1");
        EXPECT_TRUE(drv::shownBoxes().empty());
        pick.PBOK();
        EXPECT_EQ(pick._XCVALUE, "A1");
    }
    {
        // Gone from the table as well.
        OXVATTEDITPICKVALDIALOG pick(input);
        auto& lb = pick.get<gui::ListBox>("LBVALS");
        ASSERT_EQ(lb.itemCount(), 2);
        // No row is selected between the two calls: after a delete another row becomes current, so
        // repeated deleting empties the list. Then OK and delete are switched off, as there is
        // nothing left to act on.
        for (int i = 0; i < 2; ++i) pick.PBDEL();
        EXPECT_EQ(lb.itemCount(), 0);
        EXPECT_FALSE(pick.control("PBOK")->isEnabled());
        EXPECT_FALSE(pick.control("PBDEL")->isEnabled());
    }
    // The choice reaches the value field through "Auswahl ...".
    OXATTRIB a("1000", "Z9");
    defs->SETATTDEF(a);
    ASSERT_TRUE(history.STOREATTRIB(a));
    // The pick dialog runs inside the button press, so its handler has to be set first. Z9 is the
    // only value left and already selected, so OK alone returns it.
    drv::onDialog("OXVATTEDITPICKVALDIALOG", [](gui::Dialog& d) { d.get<gui::Button>("PBOK").press(); });
    input.get<gui::Button>("PBBROWSE").press();
    EXPECT_EQ(input.get<gui::Edit>("SLEVAL").text(), "Z9");
}

TEST_F(AttEdit, DetailSymbolsComeFromTheDetailsFolder) {
    auto defs = data.makeAttDefs();
    DetailHost host(defs, nullptr);
    // Joined to the host's library path, this gives the folder "/lib/1P/Details/" in which a
    // detail symbol has to lie.
    host.settings._XCSYMDETAILS = "/Details";
    host.list.READFROMPARAMETERS({"S", "", "1280", "", "1280", ""});
    OXVATTEDITTABWIN page(nullptr, host);
    page.INITLV();
    // Outside the folder: refused.
    data.choice = {0, "/lib/1P/Abgang/LS1"};
    {
        OXVATTEDITINPUTDIALOG d(page);
        // The refusal message appears during PBBROWSE, so its answer is queued before the call.
        drv::queueAnswer(gui::IDOK);
        d.PBBROWSE();
        ASSERT_EQ(drv::shownBoxes().size(), 1u);
        EXPECT_EQ(drv::shownBoxes()[0].text, "Ungültige Auswahl für Symbol.");
        EXPECT_NE(drv::shownBoxes()[0].caption.find("Info"), std::string::npos);
        EXPECT_EQ(d.get<gui::Edit>("SLEVAL").text(), "");
        // Inside: the name, remembered for the next empty detail attribute.
        data.choice = {0, "/lib/1P/details/Sub/KL4"};
        // "details" matches "Details" because case is ignored. Folders below it are allowed, but
        // only the file name "KL4" reaches the field, without "Sub".
        d.PBBROWSE();
        EXPECT_EQ(d.get<gui::Edit>("SLEVAL").text(), "KL4");
        // OK moves to the second 1280 attribute, which is empty. The next chooser therefore starts
        // at the remembered KL4.
        d.PBOK();
        d.PBBROWSE();
        // Cancelled in the chooser: nothing changes.
        data.choice = {2, ""};
        // A typed value goes before the remembered one: the chooser starts at X although KL4 was
        // the last detail chosen.
        d.get<gui::Edit>("SLEVAL").setText("X");
        d.PBBROWSE();
        EXPECT_EQ(d.get<gui::Edit>("SLEVAL").text(), "X");
    }
    // The first two starts are the bare folder, because the refused LS1 wasn't remembered.
    EXPECT_EQ(data.starts, (std::vector<std::string>{"1P:/lib/1P/Details/", "1P:/lib/1P/Details/",
                                                     "1P:/lib/1P/Details/KL4", "1P:/lib/1P/Details/X"}));
    EXPECT_EQ(host.lastDetail(), "KL4");
}

TEST_F(AttEdit, CrossSectionChoiceAsksTheRule) {
    // Written before the page is used, since the rule takes its sizes from this table: here the
    // device size 16 belongs to the cross-section "2,5".
    writeOxvIni(std::string(board_test::kOxvIni) + "[LQINTERN]\r\n16=2,5\r\n");
    OXATTDEF device = editDef(1040, "Schutzorgan", 0);
    // Marks the attribute whose value supplies the device size. From "B16" the rule takes 16 and
    // finds "2,5"; an empty value gives no size.
    device._XLLQINTDIM = true;
    data.defs = {editDef(1027, "Querschnitt intern", 4), device};
    auto defs = data.makeAttDefs();
    struct Case {
        std::string device, shown;
    } cases[] = {
        {"B16", "2,5"},
        // No size known: the field keeps what was typed.
        {"", "1"},
    };
    for (const auto& c : cases) {
        PageHost host(defs, nullptr);
        host.list.READFROMPARAMETERS({"S", "", "1027", "", "1040", c.device});
        OXVATTEDITTABWIN page(nullptr, host);
        page.INITLV();
        OXVATTEDITINPUTDIALOG d(page);
        ASSERT_TRUE(d.control("PBBROWSE")->isEnabled());
        // A typed value makes both outcomes visible: it is replaced when the rule finds a size and
        // kept when it doesn't.
        d.get<gui::Edit>("SLEVAL").setText("1");
        d.get<gui::Button>("PBBROWSE").press();
        EXPECT_EQ(d.get<gui::Edit>("SLEVAL").text(), c.shown) << c.device;
    }
}

// ---- "Schaltbild beschriften" ----

TEST_F(AttEdit, TerminalsFollowTheReceivedPhaseAndOkTheChosenOne) {
    writeOxvIni(std::string(board_test::kOxvIni) + "[Attribs]\r\nKLEMMENBEZ=1\r\n");
    // Added before the dialog is constructed, so that 1012 is known when the received attributes
    // are read.
    data.defs.push_back(editDef(1012, "N-Klemme", 0));
    cadCall({"LS1", "|L1|3|SV1|", "1000", "", "1008", "", "1012", "", "1070", ""});
    OXVATTEDITDIALOG d(nullptr, true);
    ASSERT_EQ(d._XSIRC, 0);
    EXPECT_EQ(d.AUTOATTGETLEITER(), 5);
    d.get<gui::ComboBox>("CBPHASE").selectValue("L2");
    d.PBAUTO();
    EXPECT_EQ(d.errorLine()->caption(), "");
    d.PBOK();
    // The two phases part here: the returned key carries the chosen L2, while terminal 1008 is
    // labelled "3L1" from the received L1. The leading 3 in the labels is the circuit from the
    // key.
    EXPECT_EQ(d.resultsToSend(),
              (std::vector<std::string>{"|L2|3|SV1|", "1000", "3", "1008", "3L1", "1012", "3N", "1070", "3F1"}));
}

TEST_F(AttEdit, LabellingRemembersTheNextCircuitAndTheBusbar) {
    {
        // The key holds phase, circuit and busbar. A circuit of -1 means none is given and is
        // shown as an empty field, not as "-1".
        cadCall({"LS1", "|L1|-1||", "1000", "", "1008", ""});
        OXVATTEDITDIALOG d(nullptr, true);
        ASSERT_EQ(d._XSIRC, 0);
        EXPECT_EQ(d.get<gui::Edit>("SLESTRKR").text(), "");
        d.get<gui::Edit>("SLESTRKR").setText("7");
        d.get<gui::Edit>("SLESS").setText(" SV2 ");
        d.PBOK();
        EXPECT_EQ(d.statusToSend(), "TERMINATE");
        // The answer starts with the key rebuilt from the fields, with the blanks around " SV2 "
        // removed. The attributes stay empty because the rules run on PBAUTO, not on OK.
        EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"|L1|7|SV2|", "1000", "", "1008", ""}));
    }
    cadCall({"LS1", "|L2|-1||", "1000", ""});
    OXVATTEDITDIALOG d(nullptr, true);
    // The dialog before was confirmed with circuit 7, so a key without a circuit now gets 7 + 1 =
    // 8, and the busbar is offered again unchanged.
    EXPECT_EQ(d.get<gui::Edit>("SLESTRKR").text(), "8");
    EXPECT_EQ(d.get<gui::Edit>("SLESS").text(), "SV2");
    EXPECT_EQ(d.get<gui::ComboBox>("CBPHASE").currentValue(), "L2");
    EXPECT_EQ(d.get<gui::TabControl>("TABATTEDIT").pageCount(), 1);
    EXPECT_TRUE(d.savePng(attEditPngDir() + "/OXVATTEDITDIALOG.png"));
    // A key with its own circuit and busbar shows them; Cancel remembers nothing.
    d.PBCANCEL();
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    cadCall({"LS1", "|L3|4|SV9|"});
    OXVATTEDITDIALOG e(nullptr, true);
    // Values in the key go before the remembered ones, so 4 is shown and not 8.
    EXPECT_EQ(e.get<gui::Edit>("SLESTRKR").text(), "4");
    EXPECT_EQ(e.get<gui::Edit>("SLESS").text(), "SV9");
    e.PBCANCEL();
    cadCall({"LS1", "|L3|-1||"});
    OXVATTEDITDIALOG f(nullptr, true);
    // Still 8: neither the cancelled dialog that offered 8 nor the one showing 4 changed what was
    // remembered.
    EXPECT_EQ(f.get<gui::Edit>("SLESTRKR").text(), "8");
}

TEST_F(AttEdit, ApplyWithoutCircuitStopsTheRulesButKeepsWhatItRemembered) {
    cadCall({"LS1", "|L1|-1||", "1000", "", "1070", ""});
    OXVATTEDITDIALOG d(nullptr, true);
    d.get<gui::Edit>("SLESS").setText("SV1");
    d.get<gui::Button>("PBAUTO").press();
    EXPECT_EQ(d.errorLine()->caption(), "Keine Stromkreise-Nummer angegeben.");
    // Two attributes, both still empty: the missing circuit stops the rules before they fill in a
    // value.
    EXPECT_EQ(values(*d.OATTRIBS()), "||");
    d.PBCANCEL();
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    // What "&Anwenden" stored stays after Cancel.
    cadCall({"LS1", "|L1|-1||"});
    OXVATTEDITDIALOG e(nullptr, true);
    // The busbar was stored before the circuit was found missing, so neither the error nor the
    // Cancel takes it back.
    EXPECT_EQ(e.get<gui::Edit>("SLESS").text(), "SV1");
}

TEST_F(AttEdit, EmptyKeyAndBrokenHistory) {
    cadCall({"LS1", "", "1000", "5"});
    {
        OXVATTEDITDIALOG d(nullptr, true);
        ASSERT_EQ(d._XSIRC, 0);
        // An empty key has no phase, circuit or busbar to edit, so their fields and the automatic
        // button are off. OK returns the key empty and the attributes as received.
        for (const char* n : {"SLESTRKR", "SLESS", "CBPHASE", "PBAUTO"}) EXPECT_FALSE(d.control(n)->isEnabled()) << n;
        d.PBOK();
        EXPECT_EQ(d.resultsToSend(), (std::vector<std::string>{"", "1000", "5"}));
    }
    data.brokenHistory = true;
    // Opening the history fails inside the constructor, so the answers for the messages it may
    // raise are queued first.
    for (int i = 0; i < 4; ++i) drv::queueAnswer(gui::IDNO);
    cadCall({"LS1", "|L1|1|SV1|"});
    // A history that can't be opened stops the whole dialog with -1, even though the key itself is
    // complete.
    EXPECT_EQ(OXVATTEDITDIALOG(nullptr, true)._XSIRC, -1);
}

}  // namespace
