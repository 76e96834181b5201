// The cable page's drawing transitions on the window's fixture: the
// transition row of a selected end, the storey a cable continues on, the
// continuing cables of this drawing, the riser structure and the pick-link
// dialog with its highlight job.
#include "cables/tests/cmwindowfixture.h"

#include <QDir>

#include "cables/dialogs/picklinkdialog.h"
#include "cables/oxcmcable.h"
#include "common/numtext.h"
#include "common/strings.h"
#include "data/dbstruct.h"
#include "data/tablechecks.h"
#include "platform/gui/testdriver.h"
#include "symbols/oxvgtypes.h"

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::OXCMDIALOG;
using tamo::cables::PICKLINKDIALOG;

namespace gt = tamo::gui::test;

namespace {

// Transitions are items of three levels: storey, shaft, raceway.
const char* kRiserDefinition =
    "[OSYSTEMDEF]\r\nHowMany=4\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nLevels=3\r\nOZMask=112233\r\nDescr=Gebaeude\r\n"
    "LEVEL1Descr=Gebaeude\r\nLEVEL1ClassID=30\r\nLEVEL2Descr=Geschoss\r\nLEVEL2ClassID=31\r\n"
    "LEVEL3Descr=Raum\r\nLEVEL3ClassID=33\r\n"
    "[OSYSTEM2]\r\nOZ=002\r\nLevels=1\r\nOZMask=111\r\nDescr=Tags\r\n"
    "[OSYSTEM3]\r\nOZ=003\r\nLevels=1\r\nOZMask=111\r\nDescr=Typen\r\n"
    "[OSYSTEM4]\r\nOZ=004\r\nLevels=3\r\nOZMask=112233\r\nDescr=Uebergaenge\r\n"
    "LEVEL1Descr=Geschoss\r\nLEVEL2Descr=Schacht\r\nLEVEL3Descr=Trasse\r\n";

using Fields = std::map<std::string, std::string>;

// Drawing IN-0001 (storey EG) holds devices P1, P2 and the transitions TA
// (riser 0101, no designation) and TB (riser 0102, "Steigepunkt B"). Line
// 0101 runs P1 -> TA (0001) and TA -> P2 (0002) here; in IN-0002 cables of
// lines 0101 and 0102 go on from storey OG1 to TA.
class CableTransitions : public CableManager {
protected:
    void SetUp() override {
        CableManager::SetUp();
        tamo::cables::installCableTransitionCommands();
        writeMasterIni("OXI.INI", kRiserDefinition);
        profile::clearCache();
        // The cable table as the project check leaves it, with its link fields.
        ASSERT_EQ(data::CHECKDBFSTRUCTURE(project() + "/CMDATA.DBF", data::layouts::cmdataWanted()), 1);
        risers({{"01", "EG"},
                {"0101", "S1"},
                {"010101", "T1-EG"},
                {"0102", "S2"},
                {"010201", "T2-EG"},
                {"02", "OG1"},
                {"0201", "S1"},
                {"020101", "T1-OG1"},
                {"03", "OG2"},
                {"0301", "S1"},
                {"030101", "T1-OG2"}});
        links_.makeLibrary = [] {
            auto lib = std::make_unique<FakeLibrary>();
            lib->symbols["S1"]._XCOZ = "S1";
            return lib;
        };
        for (const char* h : {"P1", "P2"}) ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol(h)));
        if (withTransitions_) {
            ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*transition("TB", "010201", "Steigepunkt B")));
            ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*transition("TA", "010101")));
        }
        setRows({{{"DWG", "IN-0001"},
                  {"LINENR", "0101"},
                  {"KNR", "0001"},
                  {"SORTNR", "0001"},
                  {"HFROM", "P1"},
                  {"HTO", "TA"}},
                 {{"DWG", "IN-0001"},
                  {"LINENR", "0101"},
                  {"KNR", "0002"},
                  {"SORTNR", "0002"},
                  {"HFROM", "TA"},
                  {"HTO", "P2"}},
                 {{"DWG", "IN-0002"},
                  {"LINENR", "0102"},
                  {"KNR", "0001"},
                  {"SORTNR", "0001"},
                  {"LINKTF", "020101"},
                  {"LINKTT", "010101"}}});
        appendRow({{"DWG", "IN-0002"},
                   {"SYSNR", "001"},
                   {"LINENR", "0101"},
                   {"KNR", "0003"},
                   {"SORTNR", "0001"},
                   {"LINKTF", "020101"},
                   {"LINKTT", "010101"}});
    }
    void TearDown() override {
        for (const char* b : {"PBLINKDEF", "PBLINKCONNECT", "PBLINKAUTO", "PBLINKVIS"})
            OXCMDIALOG::setCommand(b, nullptr);
        app::unregisterLaterDialog("OSYSTEMDIALOG");
        CableManager::TearDown();
    }

    bool withTransitions_ = true;

    static OXIOBJECTPTR transition(const std::string& handle, const std::string& riser, const std::string& name = "") {
        auto o = symbol(handle);
        o->SETPROPVALUE(OXI::KPROPCMLINK, riser);
        if (!name.empty()) o->SETPROPVALUE(OXI::KPROPCMUV, name);
        return o;
    }
    void risers(const std::vector<std::pair<std::string, std::string>>& items) {
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMLINKS.DBF", dbf::Share::Exclusive));
        for (const auto& [oz, descr] : items) {
            EXPECT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", "004" + oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
            EXPECT_TRUE(t.commit());
        }
    }
    void dropIndexes() {
        for (const char* ix : {"CMDATA.IX1", "CMDATA.IX2", "CMDATA.IX3", "CMDATA.IX4"})
            sfs::remove(sfs::path(project()) / ix);
    }
    // Fills the rows the fixture made, in their order.
    void setRows(const std::vector<Fields>& rows) {
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
        std::size_t i = 0;
        for (t.goTop(); !t.eof() && i < rows.size(); t.skip(), ++i) {
            for (const auto& [f, v] : rows[i]) EXPECT_TRUE(t.putString(f, v));
            EXPECT_TRUE(t.commit());
        }
        t.close();
        dropIndexes();
    }
    void appendRow(const Fields& row) {
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
        EXPECT_TRUE(t.appendBlank());
        for (const auto& [f, v] : row) EXPECT_TRUE(t.putString(f, v));
        EXPECT_TRUE(t.commit());
        t.close();
        dropIndexes();
    }
    // The stored rows as DWG/LINENR/KNR with the named fields after them.
    std::vector<std::string> tableRows(const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        dbf::Table t;
        EXPECT_TRUE(t.open(project() + "/CMDATA.DBF"));
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted()) continue;
            std::string r = t.getString("DWG", true) + "/" + t.getString("LINENR", true) + "/" +
                            t.getString("KNR", true);
            for (const auto& f : fields) r += "/" + t.getString(f, true);
            out.push_back(r);
        }
        return out;
    }

    // Selects cable row `cable` and the end rows `ends` as a click would.
    static void select(OXCMDIALOG& d, int cable, const std::vector<int>& ends) {
        auto& lvc = d.page().get<app::OXLV>("LVC");
        lvc.deselectAll();
        lvc.selectItem(cable, true);
        d.SETSELECTEDC();
        auto& lvcl = d.page().get<app::OXLV>("LVCL");
        lvcl.deselectAll();
        for (int r : ends) lvcl.selectItem(r, true);
        d.SETSELECTEDCL();
    }
    static std::vector<std::string> linkRow(OXCMDIALOG& d) {
        auto& lv = d.page().get<app::OXLV>("LVLINKS");
        if (lv.itemCount() == 0) return {};
        return {lv.itemRef(1)->text("LINK_FROM"), lv.itemRef(1)->text("LINK_TO")};
    }
};

TEST_F(CableTransitions, TransitionRowOfTheSelectedEnd) {
    auto d = openOn("0101");
    ASSERT_EQ(d->page().get<app::OXLV>("LVC").itemCount(), 2);
    const struct {
        int cable;
        std::vector<int> ends;
        std::vector<std::string> row;
    } cases[] = {
        {1, {2}, {"T1-EG", ""}},        // to end on TA, no continuation chosen yet
        {1, {1}, {}},                   // from end at a device
        {2, {1}, {"T1-OG1", "T1-EG"}},  // from end on TA, coming from storey OG1
        {2, {2}, {}},                   // to end at a device while the from end is on TA
        {1, {1, 2}, {}},                // two ends
    };
    for (const auto& c : cases) {
        select(*d, c.cable, c.ends);
        EXPECT_EQ(linkRow(*d), c.row) << c.cable << "/" << c.ends.size();
        EXPECT_EQ(enabled(d->page(), "PBLINKCONNECT"), !c.row.empty()) << c.cable;
        for (const char* b : {"PBLINKDEF", "PBLINKAUTO", "PBLINKVIS"}) EXPECT_TRUE(enabled(d->page(), b)) << b;
    }
}

TEST_F(CableTransitions, ConnectingTheToEndStoresTheChosenStorey) {
    auto d = openOn("0101");
    select(*d, 1, {2});
    std::vector<std::string> storeys;
    std::string choose = "OG2";
    gt::onDialog("OXCMLINKDIALOG", [&](tamo::gui::Dialog& dlg) {
        auto& lb = dlg.get<tamo::gui::ListBox>("LBLEVELS");
        storeys.clear();
        for (int i = 1; i <= lb.itemCount(); ++i) storeys.push_back(lb.itemText(i));
        if (choose.empty()) {
            dlg.press("PBCANCEL");
            return;
        }
        lb.setCurrentItemNo(lb.findText(choose));
        dlg.press("PBOK");
    });
    const auto before = tableRows({"LINKTF", "LINKTT"});
    // Cancel: nothing changes, nothing is written.
    choose.clear();
    d->page().press("PBLINKCONNECT");
    EXPECT_EQ(storeys, (std::vector<std::string>{"OG1", "OG2"}));
    EXPECT_EQ(tableRows({"LINKTF", "LINKTT"}), before);
    // OK: the chosen storey's raceway becomes the continuation.
    choose = "OG2";
    d->page().press("PBLINKCONNECT");
    const auto after = tableRows({"LINKTF", "LINKTT"});
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0], "IN-0001/0101/0001/010101/030101");
    EXPECT_EQ(linkRow(*d), (std::vector<std::string>{"T1-EG", "T1-OG2"}));
}

TEST_F(CableTransitions, ConnectingTheFromEndOnlyReconnectsAndStores) {
    auto d = openOn("0101");
    select(*d, 2, {1});
    gt::onDialog("OXCMLINKDIALOG", [](tamo::gui::Dialog& dlg) {
        ADD_FAILURE() << "no storey to choose for the from end";
        dlg.press("PBCANCEL");
    });
    // The row lost its pairing meanwhile: the reconnection stores it again.
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
        ASSERT_TRUE(t.goTo(2));
        EXPECT_TRUE(t.putString("LINKFF", ""));
        EXPECT_TRUE(t.putString("LINKFT", ""));
        EXPECT_TRUE(t.commit());
    }
    EXPECT_EQ(tableRows({"LINKFF", "LINKFT"})[1], "IN-0001/0101/0003//");
    d->page().press("PBLINKCONNECT");
    // The cable arriving at TA from storey OG1 is its predecessor, whose number it carries.
    EXPECT_EQ(tableRows({"LINKFF", "LINKFT"})[1], "IN-0001/0101/0003/020101/010101");
}

TEST_F(CableTransitions, AttachingAppendsTheContinuingCablesOnce) {
    auto d = openOn("0102");
    EXPECT_EQ(d->page().get<app::OXLV>("LVC").itemCount(), 0);
    const auto before = tableRows({}).size();
    d->page().press("PBLINKAUTO");
    auto rows = tableRows({"HFROM", "HTO", "LINKFF", "LINKFT"});
    ASSERT_EQ(rows.size(), before + 2);
    std::sort(rows.end() - 2, rows.end());
    EXPECT_EQ(rows[before], "IN-0001/0101/0003/TA//020101/010101");
    EXPECT_EQ(rows[before + 1], "IN-0001/0102/0001/TA//020101/010101");
    // The shown line got its continuation, and its information stays shown.
    EXPECT_EQ(d->page().get<app::OXLV>("LVC").itemCount(), 1);
    const int infoRows = d->get<tamo::gui::ListView>("LVSYSTEMPROPS").itemCount();
    EXPECT_GT(infoRows, 0);
    ASSERT_TRUE(d->DISPLAYC());
    EXPECT_EQ(d->get<tamo::gui::ListView>("LVSYSTEMPROPS").itemCount(), infoRows);
    d->page().press("PBLINKAUTO");
    EXPECT_EQ(tableRows({}).size(), before + 2);
}

TEST_F(CableTransitions, TheDrawingIsScannedOncePerWindow) {
    auto d = openOn("0102");
    ASSERT_TRUE(d->SCANLINKS());
    ASSERT_TRUE(d->_XALINKS.has_value());
    std::vector<std::string> handles;
    for (const auto& o : *d->_XALINKS) handles.push_back(o->GETPROPVALUE(OXI::KPROPCADHANDLE));
    // In riser order, not in the order they were placed.
    EXPECT_EQ(handles, (std::vector<std::string>{"TA", "TB"}));
    // A transition placed later is not seen by this window: attaching finds nothing new.
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*transition("TC", "020101")));
    d->SCANLINKS();
    EXPECT_EQ(d->_XALINKS->size(), 2u);
}

class DrawingWithoutTransitions : public CableTransitions {
public:
    DrawingWithoutTransitions() { withTransitions_ = false; }
};

TEST_F(DrawingWithoutTransitions, AttachingChangesNothing) {
    auto d = openOn("0102");
    const auto before = tableRows({});
    d->page().press("PBLINKAUTO");
    EXPECT_EQ(tableRows({}), before);
    EXPECT_TRUE(d->_XALINKS.has_value() && d->_XALINKS->empty());
    EXPECT_EQ(d->page().get<app::OXLV>("LVC").itemCount(), 0);
}

TEST_F(CableTransitions, DefiningOpensTheRiserStructureAndRefillsAfterOk) {
    auto d = openOn("0101");
    select(*d, 2, {1});
    std::vector<Value> got;
    std::int16_t answer = 2;
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        got = args;
        return app::DialogOutcome{answer, {}};
    });
    auto& lvc = d->page().get<app::OXLV>("LVC");
    // Cancelled: the lists stay as they are.
    lvc.deleteAll();
    d->page().press("PBLINKDEF");
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].objectAs<tamo::cables::OXCMLINKS>(), d->engine()->_XOLINKS);
    EXPECT_EQ(got[2].text(), "MODECMLINKDIALOG");
    EXPECT_EQ(got[3].text(), "CHECKCMLINKDIALOG");
    EXPECT_EQ(got[4].text(), "EXTRACMLINKDIALOG");
    EXPECT_EQ(lvc.itemCount(), 0);
    // OK with one cable selected: refilled with that cable current.
    answer = 0;
    d->page().press("PBLINKDEF");
    EXPECT_EQ(lvc.itemCount(), 2);
    EXPECT_EQ(lvc.currentItemNo(), 2);
    EXPECT_FALSE(linkRow(*d).empty());
}

// A line leaving the drawing at TA: once its continuation is chosen, the line
// information stores the running totals in that cable's record for the
// storey above to start from.
TEST_F(CableTransitions, TotalsOfALineLeavingTheDrawingLandInItsRecord) {
    links_.makeLibrary = [] {
        auto lib = std::make_unique<FakeLibrary>();
        lib->symbols["S1"]._XCOZ = "S1";
        lib->symbols["S1"]._XSIVGTYPE = 7;
        lib->symbols["S1"]._XFCONVAL = 40;
        return lib;
    };
    auto d = openOn("0101");
    d->_XOCMVGTYPES = std::make_shared<tamo::symbols::OXVGTYPES>();
    auto counted = std::make_shared<tamo::symbols::OXVGTYPE>();
    counted->_XSIID = 7;
    counted->_XLCM = true;
    d->_XOCMVGTYPES->ADDTYPE(counted);
    select(*d, 1, {2});
    gt::onDialog("OXCMLINKDIALOG", [](tamo::gui::Dialog& dlg) { dlg.press("PBOK"); });
    d->page().press("PBLINKCONNECT");
    auto cable = OXCMDIALOG::cableOf(d->page().get<app::OXLV>("LVC").GETSELECTEDITEMS().front());
    ASSERT_EQ(cable->_XCLINKTT, "020101");
    // Its length as the cable list shows it: 12.5 m of free part, no raceway.
    cable->_XFLENGTHP = 12.5;
    cable->_XATROBJECTS.clear();
    d->DISPLAYLINEINFO();
    dbf::Table t;
    ASSERT_TRUE(t.open(project() + "/CMDATA.DBF"));
    ASSERT_TRUE(t.goTo(1));
    ASSERT_EQ(t.getString("LINKTT", true), "020101");
    // Length, load and consumers up to TA (P1 counted once, the transition
    // adds nothing), then the highest address per sub-line.
    std::string memo = t.getMemo("LINEINFO");
    std::erase(memo, '\r');
    const auto lines = tamo::common::GETSTRWORDSDELIMITERALLOWEMPTY(memo, '\n');
    ASSERT_GE(lines.size(), 4u) << memo;
    EXPECT_EQ(tamo::num::leadingNumber(lines[0]), 12.5);
    EXPECT_EQ(tamo::num::leadingNumber(lines[1]), 40);
    EXPECT_EQ(std::stoi(lines[2]), 1);
    EXPECT_EQ(lines[3], std::to_string(cable->_XOSYMBOLFROM->_XIADR));
}

// The end list's addresses over the shown line: a board shows its
// designation, a transition nothing, and a device ending two cables keeps the
// address it got first. The address job hands the engine's parameters over.
TEST_F(CableTransitions, EndAddressesOfTheShownLineAndTheirJob) {
    tamo::cables::installCableLineInfoCommands();
    // The mask leaves room for the running number after the line's OZ.
    std::string systems = kCmSystems;
    systems.replace(systems.find("OZMask=1122"), 11, "OZMask=112233");
    systems.insert(systems.find("[OSYSTEM2]"),
                   "APPDATACOUNT=3\r\nAPPDATA1KEY=OXCM_ADRPROP\r\nAPPDATA1VAL=22\r\nAPPDATA2KEY=OXCM_LINEPROP\r\n"
                   "APPDATA2VAL=21\r\nAPPDATA3KEY=OXCM_ADRFORMAT\r\nAPPDATA3VAL=A($N3)\r\n");
    writeMasterIni("OXCM.INI", systems);
    profile::clearCache();
    auto board = symbol("B1");
    board->SETPROPVALUE(OXI::KPROPCMUV, "UV 1");
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*board));
    // B1 -> P1 -> TA -> P2: P1 ends two cables.
    setRows({{{"HFROM", "B1"}, {"HTO", "P1"}}, {{"HFROM", "P1"}, {"HTO", "TA"}}});
    appendRow({{"DWG", "IN-0001"},
               {"SYSNR", "001"},
               {"LINENR", "0101"},
               {"KNR", "0004"},
               {"SORTNR", "0003"},
               {"HFROM", "TA"},
               {"HTO", "P2"}});
    auto d = openOn("0101");
    ASSERT_EQ(d->page().get<app::OXLV>("LVC").itemCount(), 3);
    // Each end as its address text and running number.
    std::vector<std::string> addresses;
    for (int cable = 1; cable <= 3; ++cable) {
        select(*d, cable, {});
        d->press("PBLINEINFOREFRESH");
        auto& lvcl = d->page().get<app::OXLV>("LVCL");
        auto c = OXCMDIALOG::cableOf(*d->page().get<app::OXLV>("LVC").itemRef(cable));
        ASSERT_EQ(lvcl.itemCount(), 2);
        addresses.push_back(lvcl.itemRef(1)->text("CLIENT_ADR") + "#" + std::to_string(c->_XOSYMBOLFROM->_XIADR));
        addresses.push_back(lvcl.itemRef(2)->text("CLIENT_ADR") + "#" + std::to_string(c->_XOSYMBOLTO->_XIADR));
    }
    EXPECT_EQ(addresses, (std::vector<std::string>{"UV 1#0", "A001#1", "A001#1", "#0", "#0", "A002#2"}));

    d->press("PBADR");
    const auto& params = d->engine()->_XAPARAMETER;
    std::vector<std::string> want = {"UPDATE", "0"};
    for (const auto& group : params) want.insert(want.end(), group.begin(), group.end());
    EXPECT_GT(want.size(), 2u);
    EXPECT_EQ(d->resultsToSend(), want);
    d->PBADRCALLBACK();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_TRUE(d->resultsToSend().empty());
    for (const char* b : {"PBLINEINFOREFRESH", "PBADR", "PBADRREORG"}) OXCMDIALOG::setCommand(b, nullptr);
}

// ---- the pick-link dialog

struct PickCase {
    const char* name;
    int storedPick;  // 0: nothing stored
    int links;
    int preselected;
};

TEST_F(CableTransitions, PickLinkListAndPreselection) {
    auto riser = [](int i) { return "01010" + std::to_string(i); };
    const PickCase cases[] = {
        {"nothing stored", 0, 5, 1},
        {"stored 3", 3, 5, 3},
        {"stored beyond the list", 7, 5, 1},
        {"no transitions", 0, 0, 0},
    };
    for (const auto& c : cases) {
        if (c.storedPick) store("PICKLINKS", Value(c.storedPick));
        std::vector<OXIOBJECTPTR> links;
        for (int i = 1; i <= c.links; ++i)
            links.push_back(transition("H" + std::to_string(i), riser(i), i == 2 ? "Schacht 2" : ""));
        int current = -1;
        bool okEnabled = true;
        std::vector<std::string> texts;
        gt::onDialog("PICKLINKDIALOG", [&](tamo::gui::Dialog& dlg) {
            auto& lb = dlg.get<tamo::gui::ListBox>("LBLINKS");
            for (int i = 1; i <= lb.itemCount(); ++i) texts.push_back(lb.itemText(i));
            current = lb.currentItemNo();
            okEnabled = dlg.control("PBOK")->isEnabled();
            if (c.links == 5 && c.storedPick == 0) {
                EXPECT_EQ(dlg.caption(), "Zeichnungsübergang wählen");
                const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
                QDir().mkpath(QString::fromStdString(dir));
                EXPECT_TRUE(dlg.savePng(dir + "/PICKLINKDIALOG.png"));
            }
            // OK on an empty list does nothing: only cancel closes it.
            dynamic_cast<PICKLINKDIALOG&>(dlg).PBOK();
            if (!okEnabled) dlg.press("PBCANCEL");
        });
        PICKLINKDIALOG pick(nullptr, false, links);
        pick.SHOW();
        EXPECT_EQ(current, c.preselected) << c.name;
        EXPECT_EQ(okEnabled, c.links > 0) << c.name;
        if (c.links == 0) {
            EXPECT_EQ(pick._XSIRC, 2);
            EXPECT_FALSE(pick._XOOBJECT);
            continue;
        }
        EXPECT_EQ(texts.at(0), "<unbenannt> 010101") << c.name;
        EXPECT_EQ(texts.at(1), "Schacht 2") << c.name;
        EXPECT_EQ(pick._XSIRC, 0) << c.name;
        ASSERT_TRUE(pick._XOOBJECT) << c.name;
        EXPECT_EQ(pick._XOOBJECT->GETPROPVALUE(OXI::KPROPCADHANDLE), "H" + std::to_string(c.preselected)) << c.name;
        EXPECT_EQ(stored("PICKLINKS").numberOr(0), c.preselected) << c.name;
    }
}

TEST_F(CableTransitions, AClickOnAnEntryTakesIt) {
    std::vector<OXIOBJECTPTR> links = {transition("H1", "010101"), transition("H2", "010201")};
    gt::onDialog("PICKLINKDIALOG", [](tamo::gui::Dialog& dlg) {
        auto& lb = dlg.get<tamo::gui::ListBox>("LBLINKS");
        lb.setCurrentItemNo(2);
        lb.notify(tamo::gui::Event::SelectionChanged);
    });
    PICKLINKDIALOG pick(nullptr, false, links);
    pick.SHOW();
    EXPECT_EQ(pick._XSIRC, 0);
    ASSERT_TRUE(pick._XOOBJECT);
    EXPECT_EQ(pick._XOOBJECT->GETPROPVALUE(OXI::KPROPCADHANDLE), "H2");
    EXPECT_EQ(stored("PICKLINKS").numberOr(0), 2);
}

TEST_F(CableTransitions, VisHighlightsTheChosenTransition) {
    auto d = openOn("0101");
    d->get<tamo::gui::Button>("CBZOOM").setChecked(false);
    bool cancel = true;
    gt::onDialog("PICKLINKDIALOG", [&](tamo::gui::Dialog& dlg) {
        auto& lb = dlg.get<tamo::gui::ListBox>("LBLINKS");
        EXPECT_EQ(lb.itemText(2), "Steigepunkt B");
        lb.setCurrentItemNo(2);
        dlg.press(cancel ? "PBCANCEL" : "PBOK");
    });
    d->page().press("PBLINKVIS");
    EXPECT_NE(d->statusToSend(), "JOB");
    cancel = false;
    d->page().press("PBLINKVIS");
    EXPECT_EQ(d->statusToSend(), "JOB");
    EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"VIS", "0", "0", "1", "TB"}));
}

}  // namespace
