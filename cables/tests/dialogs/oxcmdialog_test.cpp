// The cable manager window over a project with two cabling systems, a
// structure of one board and three lines and cables in two drawings.
#include "cables/tests/cmwindowfixture.h"
#include "cables/tests/selfclose.h"

#include "cables/obfilter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "cables/cmdialoglinks.h"
#include "cables/oxcmcable.h"
#include "classification/obitemdialog.h"
#include "classification/osystemdialog.h"
#include "platform/gui/messagebox.h"

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::OXCMDIALOG;

namespace {

// ---- refusals --------------------------------------------------------------------------------------

struct CmRefusal {
    const char* what;
    void (*spoil)(CableManager& t);
    const char* box;  // first words of the messages shown, empty for none
    int boxes = 1;
};

class CableManagerRefusal : public CableManager, public ::testing::WithParamInterface<CmRefusal> {
public:
    using CableManager::dir_;
    using CableManager::dm_;
    using CableManager::drawing;
    using CableManager::drawingList;
    using CableManager::garbage;
    using CableManager::project;
    using CableManager::writeMasterIni;
};

TEST_P(CableManagerRefusal, RefusesWithoutWhatItNeeds) {
    const CmRefusal& c = GetParam();
    c.spoil(*this);
    profile::clearCache();
    // The table layer asks whether to try an unreadable table again: no.
    if (*c.box)
        for (int i = 0; i < c.boxes; ++i)
            gui::test::queueAnswer(std::string(c.box).rfind("Kann Datenbank", 0) == 0 ? gui::IDNO : gui::IDOK);
    auto d = open();
    EXPECT_EQ(d->_XSIRC, -1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(d->engine());
    EXPECT_FALSE(anyStored());
    const auto& boxes = gui::test::shownBoxes();
    if (*c.box) {
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.boxes));
        for (const auto& b : boxes) EXPECT_EQ(b.text.rfind(c.box, 0), 0u) << b.text;
        if (std::string(c.box).rfind("Keine", 0) == 0 || std::string(c.box).rfind("Die Zeichnung", 0) == 0) {
            EXPECT_TRUE(boxes[0].caption.ends_with("Fehler"));
        }
        // A drawing missing from the list is named.
        if (std::string(c.box).rfind("Die Zeichnung", 0) == 0) {
            EXPECT_TRUE(boxes[0].text.ends_with("\r\nEG01"));
        }
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    // A refused window stores nothing when it goes.
    d.reset();
    EXPECT_FALSE(anyStored());
}

// Each case spoils one thing the window needs.
void cmSpoilSettings(CableManager& base) {
    auto& t = static_cast<CableManagerRefusal&>(base);
    t.dm_.CLOSEDOCS();
    for (const char* ext : {".TDB", ".DBT", ".EX1", ".EX2", ".EX3"}) sfs::remove(t.drawing("EG01") + ext);
    ASSERT_TRUE(t.dm_.OPENDOC(t.drawing("EG01")));
}
void cmSpoilCable(CableManager& t) { static_cast<CableManagerRefusal&>(t).garbage("CABLE.DBF"); }
void cmSpoilMethods(CableManager& t) { static_cast<CableManagerRefusal&>(t).garbage("ITYPES.DBF"); }
void cmSpoilList(CableManager& t) { static_cast<CableManagerRefusal&>(t).garbage("PLAN_LIS.DBF"); }
void cmSpoilListed(CableManager& base) {
    auto& t = static_cast<CableManagerRefusal&>(base);
    sfs::remove(sfs::path(t.project()) / "PLAN_LIS.DBF");
    t.drawingList({{"OG01", 2}});
}
void cmSpoilEngine(CableManager& base) {
    sfs::remove(sfs::path(static_cast<CableManagerRefusal&>(base).project()) / "CMDATA.DBF");
}
void cmSpoilNoSystem(CableManager& base) {
    static_cast<CableManagerRefusal&>(base).writeMasterIni("OXCM.INI", "[OSYSTEMDEF]\r\nHowMany=0\r\n");
}
void cmSpoilNoFile(CableManager& base) {
    auto& t = static_cast<CableManagerRefusal&>(base);
    for (const auto& e : sfs::directory_iterator(t.dir_ / "master"))
        if (e.path().filename().string().rfind("OXCM.INI", 0) == 0) sfs::remove(e.path());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CableManagerRefusal,
    ::testing::Values(CmRefusal{"settings", cmSpoilSettings, "Kann CAD-Voreinstellungen nicht finden."},
                      CmRefusal{"cables", cmSpoilCable, "Kann Datenbank"},
                      CmRefusal{"methods", cmSpoilMethods, "Kann Datenbank", 2},
                      CmRefusal{"list", cmSpoilList, "Kann Datenbank"},
                      CmRefusal{"listed", cmSpoilListed,
                                "Die Zeichnung ist nicht in der Zeichnungsliste des Projekts eingetragen:"},
                      CmRefusal{"engine", cmSpoilEngine, ""},
                      CmRefusal{"nosystem", cmSpoilNoSystem, "Keine Verkabelungs-Systeme definiert"},
                      CmRefusal{"nofile", cmSpoilNoFile, "Keine Verkabelungs-Systeme definiert"}),
    [](const ::testing::TestParamInfo<CmRefusal>& i) { return std::string(i.param.what); });

// ---- construction and closing ----------------------------------------------------------------------

TEST_F(CableManager, StoredSystemOutsideTheComboSelectsTheFirst) {
    for (const auto& [value, want] : std::vector<std::pair<Value, int>>{
             {Value("7"), 1}, {Value("x"), 1}, {Value("0"), 1}, {Value("2"), 2}, {Value(2.0), 2}}) {
        SCOPED_TRACE(value.textOr("number"));
        store("OXCM_SYSTEM", value);
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        EXPECT_EQ(d->get<gui::ComboBox>("CBSYSTEM").currentItemNo(), want);
        EXPECT_EQ(d->_XOOSYSTEM, d->systems()[static_cast<std::size_t>(want - 1)]);
        EXPECT_EQ(d->_XAOSYSTEMOZS, (std::vector<std::string>{"001", "002"}));
    }
}

TEST_F(CableManager, BuildingTreeFollowsTheProjectSwitch) {
    {
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        ASSERT_NE(d->engine()->_XOESOBS, nullptr);
        EXPECT_EQ(d->engine()->_XOESOBS->IHOWMANY(), 4);
    }
    projectIni("OXCM", "OB3DISPLAY", "0");
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    ASSERT_NE(d->engine()->_XOESOBS, nullptr);
    EXPECT_EQ(d->engine()->_XOESOBS->IHOWMANY(), 0);
}

TEST_F(CableManager, DistributionButtonOnlyWithTheBoardPlacement) {
    {
        auto d = open();
        EXPECT_FALSE(visible(d->page(), "PBDIST"));
    }
    writeMasterIni("TPI2.INI", "[Settings]\r\nActive=1\r\n");
    profile::clearCache();
    auto d = open();
    EXPECT_TRUE(visible(d->page(), "PBDIST"));
}

TEST_F(CableManager, OkAndEscapeStoreTheDefaultsAndTerminate) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        store("OXCM_LINE", Value("0102"));
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        // The reopened window selects the stored line.
        EXPECT_EQ(tree(*d).selectedItem(), "0102");
        EXPECT_TRUE(d->_XLLINE);
        EXPECT_EQ(d->statusToSend(), "CANCEL");
        tree(*d).selectItem("0103");
        d->TREEVIEWSELECTIONCHANGED();
        d->get<gui::Button>("CBZOOM").setChecked(false);
        d->get<gui::Button>("CBFILTER").setChecked(true);
        d->page().get<gui::Button>("CBSTAR").setChecked(true);
        if (escape)
            d->pressEscape();
        else
            d->PBCLOSE();
        EXPECT_TRUE(d->isEnded());
        EXPECT_EQ(d->endCode(), escape ? 2 : 0);
        EXPECT_EQ(d->statusToSend(), "TERMINATE");
        EXPECT_EQ(stored("OXCM_SYSTEM"), Value("1"));
        EXPECT_EQ(stored("OXCM_LINE"), Value("0103"));
        EXPECT_EQ(stored("OXCM_ZOOM"), Value("0"));
        EXPECT_EQ(stored("OXCM_FILTER"), Value(1.0));
        EXPECT_EQ(stored("OXCM_STAR"), Value(1.0));
        // The engine closed its tables: the table can be rewritten at once.
        EXPECT_FALSE(d->engine()->_XODB);
    }
}

// The system chosen last is the one the next window opens with.
TEST_F(CableManager, ClosingStoresTheChosenSystem) {
    for (const auto& [start, chosen] : std::vector<std::pair<const char*, int>>{{"1", 2}, {"2", 1}}) {
        SCOPED_TRACE(start);
        store("OXCM_SYSTEM", Value(start));
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        d->get<gui::ComboBox>("CBSYSTEM").setCurrentItemNo(chosen);
        d->LISTBOXSELECT("CBSYSTEM");
        d->PBCLOSE();
        ASSERT_TRUE(d->isEnded());
        EXPECT_EQ(stored("OXCM_SYSTEM"), Value(std::to_string(chosen)));
    }
}

// ---- tree ----------------------------------------------------------------------------------------

TEST_F(CableManager, LinesAreMarkedByWhereTheirCablesLie) {
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    // The state list holds no mark, "here" and "elsewhere": the engine's mark plus one.
    for (const auto& [name, mark] :
         std::vector<std::pair<std::string, int>>{{"01", 0}, {"0101", 1}, {"0102", 2}, {"0103", 0}}) {
        SCOPED_TRACE(name);
        const int image = tree(*d).item(name)->stateImage;
        EXPECT_EQ(image == 0 ? 0 : image - 1, mark);
    }
    // The board is no line, so the page is inert.
    EXPECT_EQ(tree(*d).selectedItem(), "01");
    EXPECT_FALSE(d->_XLLINE);
    EXPECT_EQ(d->control("FTELEMENT")->caption(), "Verteiler");
}

TEST_F(CableManager, FilterWithoutItemsShowsTheWholeTree) {
    auto d = open();
    d->get<gui::Button>("CBFILTER").setChecked(true);
    d->BUTTONCLICK("CBFILTER");
    EXPECT_EQ(d->_XOFILTER->IHOWMANY(), 0);
    EXPECT_EQ(tree(*d).count(), 4);
    EXPECT_EQ(d->structure()->IHOWMANY(), 4);
}

TEST_F(CableManager, EmptyStructureLeavesThePageDisabledButTheEditorOpens) {
    store("OXCM_SYSTEM", Value("2"));
    bool explorer = false;
    gui::test::onDialog("PANELMANDIALOG", [](gui::Dialog&) {});
    app::registerLaterDialog("PANELMANDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        explorer = true;
        auto a = args.at(0).objectAs<cables::CMPANELARGS>();
        EXPECT_FALSE(a->board);
        return app::DialogOutcome{};
    });
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    EXPECT_EQ(tree(*d).count(), 0);
    EXPECT_FALSE(d->_XOOB);
    EXPECT_FALSE(enabled(d->page(), "PBCNEW"));
    EXPECT_FALSE(enabled(*d, "PBCOPY"));
    EXPECT_TRUE(enabled(*d, "PBSTRUCT"));
    EXPECT_TRUE(visible(*d, "PBPANEL"));
    d->PBSTRUCT();
    EXPECT_TRUE(explorer);
}

TEST_F(CableManager, ItemOfAnUnknownLevelWarnsOnce) {
    structure({{"001010101", "zu tief"}, {"001010102", "auch zu tief"}});
    gui::test::queueAnswer(gui::IDOK);
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    const auto& boxes = gui::test::shownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Die Definition des aktuellen Verkabelungs-System (001) wurde geändert.\r\n"
              "Die Daten können nicht vollständig angezeigt werden.");
    EXPECT_TRUE(boxes[0].caption.ends_with("Info")) << boxes[0].caption;
}

TEST_F(CableManager, ExplorerCancelKeepsTheTreeAndRereadsTheStructure) {
    auto d = open();
    gui::test::onDialog("OSYSTEMDIALOG", [](gui::Dialog& dlg) {
        auto& ex = dynamic_cast<classification::OSYSTEMDIALOG&>(dlg);
        ex.OOBS().DELETEOB("0103");
        ex.PBCANCEL();
    });
    const auto before = d->structure();
    d->PBSTRUCT();
    EXPECT_NE(d->structure(), before);
    EXPECT_TRUE(d->structure()->SEEKOB("0103"));
    EXPECT_TRUE(tree(*d).hasItem("0103"));
    EXPECT_EQ(d->engine()->_XOOBS(), d->structure());
    EXPECT_EQ(cableRowsNow().size(), 3u);
}

TEST_F(CableManager, ExplorerOkDeletesAndCarriesTheCablesOfChangedLines) {
    auto d = open();
    gui::test::onDialog("OSYSTEMDIALOG", [](gui::Dialog& dlg) {
        auto& ex = dynamic_cast<classification::OSYSTEMDIALOG&>(dlg);
        auto& obs = ex.OOBS();
        obs.DELETEOB("0102");
        auto old = obs.SEEKOB("0101");
        classification::OYOB renumbered(obs._XOOSYSTEM, "0010104", "Licht");
        EXPECT_TRUE(obs.CHANGEOB(*old, renumbered));
        ex.tv().selectItem("0104");
        ex.PBOK();
    });
    d->PBSTRUCT();
    EXPECT_FALSE(tree(*d).hasItem("0102"));
    EXPECT_TRUE(tree(*d).hasItem("0104"));
    std::vector<std::string> lines;
    for (const auto& r : cableRowsNow()) lines.push_back(r.dwg + "/" + r.line + "/" + r.knr);
    EXPECT_EQ(lines, (std::vector<std::string>{"IN-0001/0104/0001", "IN-0001/0104/0002"}));
}

// An item dialog of the explorer, as the tree clients see it.
struct ItemField : classification::OBDIALOGFIELD {
    std::string text() const override { return value; }
    void setText(const std::string& t) override { value = t; }
    bool enabled() const override { return true; }
    void enable(bool) override {}
    void setFocus() override {}
    std::string value;
};
struct NewItem : classification::OBNEWDIALOG {
    int ISTUFIG() const override { return 2; }
    classification::OBDIALOGFIELD& ODCSLEDESCR() override { return descr; }
    classification::OBDIALOGFIELD& ODCSLESHORTCUT() override { return other; }
    classification::OBDIALOGFIELD& ODCSLEMACRO() override { return other; }
    classification::OBDIALOGFIELD& ODCCBTEXT() override { return other; }
    classification::OBDIALOGFIELD& ODCCBSHORTCUT() override { return other; }
    classification::OBDIALOGFIELD& ODCCBMACRO() override { return other; }
    classification::OBDIALOGFIELD* ODCSLEHOWMANY() override { return nullptr; }
    classification::OBDIALOGFIELD* ODCSLESTEPSIZE() override { return nullptr; }
    void ERRMSG(const std::string& text) override { error = text; }
    ItemField descr, other;
    std::string error;
};

// The explorer of the structure button asks the edition's rules (the
// structure client of the links) for its item dialogs' mode and check.
TEST_F(CableManager, ExplorerAsksTheStructureClientsModeAndCheck) {
    std::vector<std::string> asked;
    tamo::cables::CMDIALOGLINKS links = tamo::cables::cmDialogLinks();
    links.structureClient = [&](classification::OYOBS&) {
        classification::OBDIALOGCLIENT client;
        client.mode = [&](classification::OBITEMDIALOG& d) {
            asked.push_back("mode " + std::to_string(d.ISTUFIG()));
            return true;
        };
        client.check = [&](classification::OBITEMDIALOG& d) {
            asked.push_back("check " + d.ODCSLEDESCR().text());
            d.ERRMSG("refused by the rule");
            return false;
        };
        return client;
    };
    tamo::cables::setCmDialogLinks(links);
    struct Reset {
        ~Reset() { tamo::cables::resetCmDialogLinks(); }
    } reset;
    auto d = open();
    bool checked = true, moded = false;
    std::string error;
    gui::test::onDialog("OSYSTEMDIALOG", [&](gui::Dialog& dlg) {
        auto& ex = dynamic_cast<classification::OSYSTEMDIALOG&>(dlg);
        NewItem item;
        item.descr.value = " ";
        moded = ex.INVOKEMODEMETHOD(item);
        checked = ex.INVOKECHECKMETHOD(item);
        error = item.error;
        ex.PBCANCEL();
    });
    d->PBSTRUCT();
    EXPECT_TRUE(moded);
    EXPECT_FALSE(checked);
    EXPECT_EQ(error, "refused by the rule");
    EXPECT_EQ(asked, (std::vector<std::string>{"mode 2", "check  "}));
}

TEST_F(CableManager, PanelManagerGetsTheBoardOfTheCurrentItem) {
    structure({{"00201", "UV D"}, {"0020101", "Daten 1"}});
    store("OXCM_SYSTEM", Value("2"));
    store("OXCM_LINE", Value("0101"));
    std::shared_ptr<classification::OYOB> board;
    bool engine = false;
    app::registerLaterDialog("PANELMANDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        auto a = args.at(0).objectAs<cables::CMPANELARGS>();
        board = a->board;
        engine = a->engine != nullptr && a->structure != nullptr;
        return app::DialogOutcome{};
    });
    auto d = open();
    ASSERT_EQ(tree(*d).selectedItem(), "0101");
    d->PBSTRUCT();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->_XCOZ, "01");
    EXPECT_TRUE(engine);
}

// ---- enabling ------------------------------------------------------------------------------------

TEST_F(CableManager, EnablingFollowsItemSelectionAndEdition) {
    struct Case {
        const char* what;
        const char* item;  // "" for none
        int selected;      // cables selected
        bool us;
        std::vector<std::string> on, off;  // window: plain names; page: "p:" names
    };
    const std::vector<Case> cases = {
        {"no item",
         "",
         0,
         false,
         {"PBSTRUCT", "p:PBGOTO"},
         {"PBCOPY", "PBSYSTEMSORT", "PBSYSTEMLOCK", "PBEXPORT", "PBADR", "p:PBCNEW", "p:PBCDEL"}},
        {"board",
         "01",
         0,
         false,
         {"PBCOPY", "PBSYSTEMSORT", "PBSYSTEMLOCK", "PBSYSTEMUNLOCK", "PBEXPORT", "p:PBGOTO"},
         {"PBADR", "PBSYSTEMVIS", "PBLINEINFOREFRESH", "p:PBCNEW", "p:PBCEDIT", "p:PBCPASTE"}},
        {"empty line",
         "0103",
         0,
         false,
         {"PBADR", "p:PBCNEW", "PBCOPY"},
         {"PBSYSTEMVIS", "PBLINEINFOREFRESH", "p:PBCDEL", "p:PBCPASTE", "p:PBCLFROM"}},
        {"one cable",
         "0101",
         1,
         false,
         {"p:PBCDEL", "p:PBCEDIT", "p:PBCLFROM", "p:PBCLTO", "p:PBTRROUTING", "p:PBTRPICK", "p:PBCVIS"},
         {"p:PBCLDEL", "p:PBTRDEL", "p:PBTRPASTE"}},
        {"two cables",
         "0101",
         2,
         false,
         {"p:PBCDEL", "p:PBCEDIT", "p:PBCCUT", "p:PBCLOCK", "p:PBCVIS"},
         {"p:PBCLFROM", "p:PBCLTO", "p:PBCLLINE", "p:PBCLINSERT", "p:PBTRROUTING", "p:PBTRPICK"}},
        {"US line", "0101", 0, true, {"p:PBCNEW"}, {"PBCSV"}},
        {"US board", "01", 0, true, {"PBCSV"}, {"p:PBCNEW"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setup_->_XLUK = c.us;
        setup_->_XLUS = c.us;
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        if (*c.item)
            tree(*d).selectItem(c.item);
        else
            tree(*d).selectItem("");
        d->SETCURRENTOB();
        for (int i = 0; i < c.selected; ++i) d->_XASELC.push_back(gui::ListViewItem{});
        d->MODECONTROLS();
        for (const auto& n : c.on) {
            const bool page = n.rfind("p:", 0) == 0;
            EXPECT_TRUE(enabled(page ? static_cast<gui::Dialog&>(d->page()) : *d, page ? n.substr(2) : n)) << n;
        }
        for (const auto& n : c.off) {
            const bool page = n.rfind("p:", 0) == 0;
            EXPECT_FALSE(enabled(page ? static_cast<gui::Dialog&>(d->page()) : *d, page ? n.substr(2) : n)) << n;
        }
        for (const char* n : {"PBCDUPLICATE", "PBCTRGEN", "PBCLINES"}) EXPECT_FALSE(visible(d->page(), n)) << n;
        for (const char* n : {"PBTRGEN", "PBUPDATECLINES"}) EXPECT_FALSE(visible(*d, n)) << n;
    }
}

TEST_F(CableManager, EditionsChooseTheExchangeButtons) {
    struct Case {
        const char* what;
        bool uk, us, translate;
        bool power, csv;
        const char* csvCaption;
    };
    for (const auto& c : {Case{"German", false, false, false, true, false, "AMTECH ProDesign ..."},
                          Case{"German, translated", false, false, true, false, false, "AMTECH ProDesign ..."},
                          Case{"UK", true, false, false, false, true, "AMTECH ProDesign ..."},
                          Case{"US", true, true, false, false, true, "EDSA ..."}}) {
        SCOPED_TRACE(c.what);
        setup_->_XLUK = c.uk;
        setup_->_XLUS = c.us;
        setup_->_XLTRANSLATE = c.translate;
        auto d = open();
        ASSERT_EQ(d->_XSIRC, 2);
        EXPECT_EQ(visible(*d, "PBPOWERIN"), c.power);
        EXPECT_EQ(visible(*d, "PBPOWEROUT"), c.power);
        EXPECT_EQ(visible(*d, "PBCSV"), c.csv);
        EXPECT_EQ(d->control("PBCSV")->caption(), c.csvCaption);
    }
}

TEST_F(CableManager, DebugMessagesTimeTheConstructionPhases) {
    EXPECT_TRUE(profile::writeString((dir_ / "MVLT.INI").string(), "DEBUG", "DebugMsg", "1"));
    profile::clearCache();
    setup_->SETUP();
    ASSERT_TRUE(setup_->LDEBUGMSG());
    gui::test::queueAnswer(gui::IDOK);
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    const std::string report = setup_->performanceReport();
    // The timers keep their names in capitals.
    for (const char* phase : {"WININIT", "OBS", "KABELDATEN", "VAS", "DOCS", "GETDWG", "CMOBJECT", "OSYSTEMS",
                              "DEFAULTS", "CMOBS", "CMOBSDSP", "DATADSP", "DEFLINE", "REST", "CMINIT"})
        EXPECT_NE(report.find(std::string(phase) + " | "), std::string::npos) << phase << "\n" << report;
    // The timers are shown once the view is built.
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, report);
}

TEST_F(CableManager, TooltipsKeepTheirLineBreaks) {
    auto d = open();
    EXPECT_EQ(d->control("PBSTRUCT")->tooltip(), "Verteiler und Stomkreise/Linien anlegen und editieren");
    EXPECT_EQ(d->page().control("PBGOTO")->tooltip(),
              "Symbol in CAD anklicken.\r\nDas erste mit diesem Symbol verbundene Kabel wird angezeigt.");
    EXPECT_EQ(d->page().control("PBTRPICK")->tooltip(),
              "Kabeltrassen durch manuelles Picken zuweisen, Reihenfolge\r\n<Symbol n, Symbol n-1, ...>");
}

TEST_F(CableManager, LaterCommandsRunWhatIsRegistered) {
    auto d = open();
    int runs = 0;
    OXCMDIALOG::setCommand("PBCNEW", [&](OXCMDIALOG& w) {
        EXPECT_EQ(&w, d.get());
        ++runs;
    });
    tree(*d).selectItem("0103");
    d->TREEVIEWSELECTIONCHANGED();
    d->page().press("PBCNEW");
    EXPECT_EQ(runs, 1);
    // Unregistered buttons do nothing.
    d->runCommand("PBCLFROM");
    d->runCommand("PBEXPORT");
    EXPECT_FALSE(d->isEnded());
}

TEST_F(CableManager, KeyReleaseInACableListRefreshesTheSelection) {
    auto d = open();
    tree(*d).selectItem("0101");
    d->TREEVIEWSELECTIONCHANGED();
    struct Case {
        const char* list;
        bool refreshed;
    };
    for (const auto& c : {Case{"LVC", true}, Case{"LVCL", true}, Case{"LVTR", true}, Case{"LVLINKS", false}}) {
        SCOPED_TRACE(c.list);
        // Stale selections of three rows without cables.
        d->_XASELC.assign(3, gui::ListViewItem{});
        d->_XASELCL.assign(3, gui::ListViewItem{});
        d->_XASELTR.assign(3, gui::ListViewItem{});
        d->MODECONTROLS();
        ASSERT_TRUE(enabled(d->page(), "PBCDEL"));
        d->page().get<app::OXLV>(c.list).sendKey({gui::KeyEvent::KeyUp, 40});
        // Taking the selection replaces the stale one by what the list selects.
        const std::string list = c.list;
        const auto& taken = list == "LVC"    ? d->_XASELC
                            : list == "LVCL" ? d->_XASELCL
                            : list == "LVTR" ? d->_XASELTR
                                             : d->_XASELC;
        const auto real = d->page().get<app::OXLV>(list == "LVLINKS" ? "LVC" : list).selectedItems().size();
        EXPECT_EQ(taken.size() == real, c.refreshed) << taken.size();
        // The filled cable list keeps its last row selected: deleting stays possible.
        EXPECT_TRUE(enabled(d->page(), "PBCDEL"));
    }
    // A key in the cable list takes its selection: the last cable of line 0101.
    d->page().get<app::OXLV>("LVC").sendKey({gui::KeyEvent::KeyUp, 40});
    ASSERT_EQ(d->_XASELC.size(), 1u);
    EXPECT_EQ(OXCMDIALOG::cableOf(d->_XASELC[0])->_XCKNR, "0002");
}

// ---- KILL ----------------------------------------------------------------------------------------

TEST_F(CableManager, KillAtSetLineCloses) {
    auto d = open();
    ASSERT_EQ(d->_XSIRC, 2);
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("KILL", {}));
    d->GETPARAMETERS();
    d->SETLINE();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(d->endCode(), 0);
    EXPECT_EQ(d->statusToSend(), "TERMINATE");
}

TEST_F(CableManager, KillThroughTheTimerClosesOnceASecondLater) {
    auto d = open();
    ASSERT_TRUE(app::OXCDPUTPARAMETERS("KILL", {}));
    d->GETPARAMETERS();
    d->REGISTERTIMER();
    cables_test::expectEndsASecondLater(*d);
    // Asked inside the view rebuild and again after it; one end.
    EXPECT_EQ(d->closeRequests(), 2);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1200);
    EXPECT_EQ(d->closeRequests(), 2);
}

}  // namespace
