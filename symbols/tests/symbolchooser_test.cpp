// The symbol chooser on the fixture library, opened by the CAD side through
// the simulator and by dialogs; the layer choice, the size dialog and the
// resources list as the chooser and the library update use them.
#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"

#include "app/ui/oytreeview.h"
#include "cadlink/dispatchtable.h"
#include "cadlink/tamocadole.h"
#include "classification/osystemlater.h"
#include "classification/osystempick.h"
#include "objects/oxidocmanager.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/render.h"
#include "platform/profile/profile.h"
#include "symbols/dialogs/oxsldimdialog.h"
#include "symbols/dialogs/oxslpick.h"
#include "symbols/dialogs/oxslpicklayer.h"
#include "symbols/docmanlibrary.h"
#include "symbols/oxslresmerge.h"
#include "symbols/oxslupdate.h"
#include "symbols/tests/libfixture.h"
#include "testsupport/programcad.h"
#include "tools/cadsim/cadsim.h"

#include <QDialog>
#include <QDir>

namespace tamo::symbols::testing {
namespace {

namespace stdfs = std::filesystem;
namespace gt = gui::test;
using List = std::vector<std::string>;

// Group 0020101: three layers, two types; 0020102: one layer, no type;
// library 004's group: nothing at all. The subgroup 00201 above them names
// an application too, which only groups offer.
std::vector<std::vector<std::string>> chooserTrees() {
    auto rows = fixtureRows("oxslgr.tsv");
    for (auto& r : rows) {
        if (r[0] == "0010020101")
            r[4] = "002001001\r\n002001002\r\n002001003\r\n003001001\r\n003001002\r\n004001\r\n004010\r\n005001\r\n";
        if (r[0] == "00100201") r[4] = "004010\r\n";
    }
    return rows;
}

void savePng(gui::Dialog& d, const std::string& name) {
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(tamo::gui::savePng(d.window()->grab().toImage(), dir + "/" + name + ".png"));
}

OXSLPICKDIALOG& chooser(gui::Dialog& d) { return dynamic_cast<OXSLPICKDIALOG&>(d); }

class SymbolChooser : public testsupport::InstalledProgramCadTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(install("symchooser", {"data/SYMLIBS"}));
        settings_.master = (dir_ / "data/METADATA").string();
        settings_.symbols = (dir_ / "data/SYMLIBS").string();
        setSymbolSettings(&settings_);
        struct Builder : LibraryTest {
            void TestBody() override {}
            using LibraryTest::buildLibrary;
            using LibraryTest::buildTrees;
        } builder;
        builder.buildLibrary(settings_.master);
        builder.buildTrees(settings_.master + "/OXSLGR.DBF", chooserTrees());
        ASSERT_NO_FATAL_FAILURE(startCad());
        installSymbolDialogs();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        symbols::installDocumentSymbolLibrary();
        objects::installDocManager(docs_.get());
        ASSERT_TRUE(docs_->SETCURRENTSYMLIBOZ("002"));
    }
    void TearDown() override {
        objects::installDocManager(nullptr);
        objects::setSymbolLibraryFactory(nullptr);
        docs_.reset();
        cadlink::unregisterDialogClass("OXSLPICKDIALOG");
        app::unregisterLaterDialog("OXSLPICKDIALOG");
        setResourceMergeStep({});
        setSymbolDialogLinks(nullptr);
        setSymbolSettings(nullptr);
        uninstall();
    }

    // Runs the service for a request; the answer as the CAD side reads it.
    cadsim::Exchange serve(int service, const std::string& status = "CALL_INITIAL", const List& params = {}) {
        EXPECT_TRUE(sim_->writeRequest(status, params));
        auto c = sim_->service(service);
        EXPECT_TRUE(c.wait(10000)) << "service " << service;
        EXPECT_FALSE(c.isError()) << c.errorText();
        return sim_->readAnswer();
    }

    std::string remembered(const std::string& key) const {
        auto it = settings_.defaults.find(key);
        return it == settings_.defaults.end() ? std::string("<none>") : it->second.textOr();
    }

    // The insertion results built straight from the library, in the order
    // the chooser must send them.
    List expected(const std::string& oz, const std::string& type, const std::string& layer, const std::string& colour,
                  double height, const std::optional<std::string>& rotation) {
        OXSL lib;
        auto s = lib._XOSYMS->GETSYM(oz);
        if (!s) return {};
        s->_XCTYPEOZ = type;
        s->SETTYPEATTTRIBS(&lib, type == "0" ? nullptr : lib._XOTYPES->SEEKOB(type));
        List list = s->SAVE2RESULTS(nullptr, layer, colour, nullptr, height, true, false, 1, 1, &lib);
        s->SAVEVIS2RESULTS(list, std::nullopt, &lib);
        if (rotation) list.push_back(*rotation);
        s->SAVEUDAS2RESULTS(list, {}, &lib);
        // The exchange file keeps no trailing blanks of a value.
        for (auto& v : list) v.erase(v.find_last_not_of(' ') + 1);
        return list;
    }

    // A chooser opened by a dialog, outside any modal state.
    std::unique_ptr<OXSLPICKDIALOG> open(const std::optional<std::string>& app, const std::optional<std::string>& start,
                                         bool noQuestion = false, bool unfiltered = false) {
        return std::make_unique<OXSLPICKDIALOG>(nullptr, false, app, start, noQuestion, unfiltered);
    }

    static void pickRow(gui::Dialog& d, const std::string& list, int row) {
        auto& lv = d.get<gui::ListView>(list);
        lv.setCurrentItemNo(row);
        lv.notify(gui::Event::SelectionChanged);
    }

    std::unique_ptr<objects::OXIDOCMANAGER> docs_;
    FakeSettings settings_;
};

// The three CAD openings on a symbol of a group with one layer (taken
// without a question): what is sent, what is remembered, what is shown.
TEST_F(SymbolChooser, CadServicesAnswerTheInsertionResultsInOrder) {
    struct Case {
        int service;
        std::string rotationTyped;
        std::optional<std::string> rotationSent;
        bool heightShown;
    };
    const Case cases[] = {
        {702, "", std::nullopt, true},
        {794, "abc", "0", true},
        {794, " 90.50", "90.5", true},
        {822, "", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.service);
        settings_.defaults.clear();
        settings_.defaults["OXSLPICK_"] = Value("00201020001");
        settings_.defaults["OXSLPICK_HEIGHT"] = Value("2.5");
        if (!c.rotationTyped.empty()) settings_.defaults["OXSLPICK_ROT"] = Value(c.rotationTyped);
        bool heightShown = false, rotationShown = false, levelEnabled = true;
        int layerDialogs = 0;
        gt::onDialog("OXSLPICKLAYERDIALOG", [&](gui::Dialog& d) { ++layerDialogs, d.press("PBCANCEL"); });
        gt::onDialog("OXSLPICKDIALOG", [&](gui::Dialog& d) {
            heightShown = d.control("SLEHEIGHT")->isVisible() && d.control("PBHEIGHT")->isVisible();
            rotationShown = d.control("SLEROT")->isVisible();
            levelEnabled = d.control("PBLEVEL")->isEnabled();
            if (c.service == 794 && c.rotationTyped == "abc") savePng(d, "OXSLPICKDIALOG_CAD");
            d.press("PBOK");
        });
        const auto a = serve(c.service);
        EXPECT_EQ(a.status, "TERMINATE");
        EXPECT_EQ(a.parameters, expected("00201020001", "0", "E-LICHT-SYM", "2", 2.5, c.rotationSent));
        EXPECT_EQ(layerDialogs, 0);
        EXPECT_EQ(heightShown, c.heightShown);
        EXPECT_EQ(rotationShown, c.service == 794);
        EXPECT_FALSE(levelEnabled) << "no drawing settings";
        EXPECT_EQ(remembered("OXSLPICK_ROT"), c.rotationTyped.empty() ? "<none>" : c.rotationTyped);
        EXPECT_EQ(remembered("OXSLPICK_HEIGHT"), "2.5");
        EXPECT_EQ(remembered("SYMPOS_SUBTYPE_00201020001"), "0");
    }
}

// A height that is no number is refused with a box, the field keeps the
// focus and nothing goes to the CAD side until it is mended.
TEST_F(SymbolChooser, HeightThatIsNoNumberIsRefused) {
    struct Case {
        std::string typed;
        bool refused;
    } const cases[] = {{"abc", true}, {"1,5x", true}, {"12.5", false}, {"-3", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        gt::reset();
        gt::setActive(true);
        settings_.defaults.clear();
        settings_.defaults["OXSLPICK_"] = Value("00201020001");
        bool stillOpen = false, focused = false;
        gt::onDialog("OXSLPICKDIALOG", [&](gui::Dialog& d) {
            d.get<gui::Edit>("SLEHEIGHT").setCaption(c.typed);
            if (c.refused) gt::queueAnswer(1);
            d.press("PBOK");
            stillOpen = !d.isEnded();
            focused = d.window()->focusWidget() == d.control("SLEHEIGHT")->widget();
            if (c.refused) d.press("PBCANCEL");
        });
        const auto a = serve(702);
        const auto& boxes = gt::shownBoxes();
        if (c.refused) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "Ungültiger Wert für Höhe (-999.999 - 999.999).");
            EXPECT_TRUE(stillOpen);
            EXPECT_TRUE(focused);
            EXPECT_EQ(a.status, "CANCEL");
        } else {
            EXPECT_TRUE(boxes.empty()) << boxes.front().text;
            EXPECT_EQ(a.status, "TERMINATE");
        }
    }
}

// The height pick hands the CAD side a job; its call back shows the height
// on the current library only, at the symbol remembered under "OXSLPICK_".
TEST_F(SymbolChooser, HeightPickAndTheCallBack) {
    settings_.defaults["SYMPOS_SUBTYPE_00201010002"] = Value("001002");
    gt::onDialog("OXSLPICKDIALOG", [&](gui::Dialog& d) {
        auto& c = chooser(d);
        EXPECT_EQ(c.applicationCode(), "010");
        EXPECT_EQ(c.filter(), (List{"0020101", "0020102"}));
        d.get<app::OYTREEVIEW>("TVOBS").selectItem("0020101");
        c.TREEVIEWSELECTIONCHANGED();
        pickRow(d, "LVSYMS", 2);
        pickRow(d, "LVTYPES", 1);  // the type row now selected is not what is remembered
        d.get<gui::Edit>("SLEHEIGHT").setCaption("1.75");
        d.press("PBHEIGHT");
    });
    auto a = serve(702, "CALL_INITIAL", {"010"});
    EXPECT_EQ(a.status, "JOB");
    EXPECT_EQ(a.parameters, List{"PICK_HEIGHT"});
    EXPECT_EQ(remembered("SYMPOS_SUBTYPE_00201010002"), "001002");
    EXPECT_EQ(remembered("OXSLPICK_010"), "00201010002");
    EXPECT_EQ(remembered("OXSLPICK_HEIGHT"), "1.75");

    settings_.defaults["OXSLPICK_"] = Value("00201010004");
    std::string height, symbol;
    List filter;
    gt::onDialog("OXSLPICKDIALOG", [&](gui::Dialog& d) {
        auto& c = chooser(d);
        height = d.get<gui::Edit>("SLEHEIGHT").text();
        symbol = c.OCURRENTSYM() ? c.OCURRENTSYM()->_XCOZ : "";
        filter = c.filter();
        d.press("PBCANCEL");
    });
    a = serve(702, "CALL_AGAIN", {"2.5"});
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
    EXPECT_EQ(height, "2.5");
    EXPECT_EQ(symbol, "00201010004");
    EXPECT_EQ(filter, List{"002"});
}

// Without a library, and for an application no group of the current
// library lists: no window, no answer, the request stays for the CAD side.
TEST_F(SymbolChooser, RefusalsLeaveTheRequestAndShowNoWindow) {
    gt::onDialog("OXSLPICKDIALOG", [](gui::Dialog& d) { d.press("PBCANCEL"); });
    gt::queueAnswer(1);
    auto a = serve(702, "CALL_INITIAL", {"999"});
    EXPECT_EQ(a.status, "CANCEL");
    EXPECT_TRUE(a.parameters.empty());
    ASSERT_EQ(gt::shownBoxes().size(), 1u);
    EXPECT_EQ(gt::shownBoxes()[0].text, "Keine Symbole für diese Applikation konfiguriert.");
    EXPECT_TRUE(gt::shownBoxes()[0].caption.ends_with("Info")) << gt::shownBoxes()[0].caption;
    EXPECT_TRUE(gt::shownDialogs().empty());
    gt::queueAnswer(1);
    EXPECT_EQ(open("999", std::nullopt)->_XSIRC, -1);

    // No library at all.
    objects::installDocManager(nullptr);
    gt::queueAnswer(1);
    a = serve(794, "CALL_INITIAL", {});
    EXPECT_EQ(a.status, "CANCEL");
    ASSERT_EQ(gt::shownBoxes().size(), 3u);
    EXPECT_EQ(gt::shownBoxes().back().text,
              "Der Dialog kann nicht geöffnet werden: was er braucht, fehlt oder ist nicht lesbar.");
    EXPECT_TRUE(gt::shownDialogs().empty());
    EXPECT_EQ(open("", "00201010001")->_XSIRC, -1);
}

// An unknown start symbol selects the first node: a library, so both
// lists are empty and OK does nothing.
TEST_F(SymbolChooser, UnknownStartSymbolSelectsTheFirstNode) {
    for (const std::optional<std::string>& start :
         {std::optional<std::string>("99999999999"), std::optional<std::string>()}) {
        auto dlg = open("", start);
        ASSERT_NE(dlg->_XSIRC, -1);
        EXPECT_EQ(dlg->get<app::OYTREEVIEW>("TVOBS").selectedItem(), "002");
        EXPECT_EQ(dlg->get<gui::ListView>("LVSYMS").itemCount(), 0);
        EXPECT_EQ(dlg->get<gui::ListView>("LVTYPES").itemCount(), 0);
        EXPECT_FALSE(dlg->control("PBOK")->isEnabled());
        EXPECT_FALSE(dlg->control("PBADD")->isEnabled());
        dlg->PBOK();
        EXPECT_FALSE(dlg->isEnded());
    }
}

// Opened by a dialog: the height is shown disabled, and nothing goes to
// the CAD side; layer and colour come back by the group's layers.
TEST_F(SymbolChooser, LayersOfTheGroupByNumber) {
    struct Case {
        std::string symbol;
        std::string remembered;  // "OXSL_LAYER_PICK0020101"
        int offeredAt;           // row the layer choice opens on; 0 = not opened
        std::string layer, colour;
    };
    const Case cases[] = {
        {"00401010001", "", 0, "", ""},
        {"00201020001", "", 0, "E-LICHT-SYM", "2"},
        {"00201010004", "2", 2, "E-LICHT-2", "abc"},
        {"00201010004", "7", 1, "E-LICHT-2", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol + "/" + c.remembered);
        if (!c.remembered.empty()) settings_.defaults["OXSL_LAYER_PICK0020101"] = Value(c.remembered);
        int offeredAt = 0, cancels = 0;
        gt::onDialog("OXSLPICKLAYERDIALOG", [&](gui::Dialog& d) {
            auto& lb = d.get<gui::ListBox>("LBLAYER");
            if (cancels == 0) {
                offeredAt = lb.currentItemNo();
                EXPECT_EQ(lb.itemCount(), 3);
                EXPECT_EQ(d.caption(), "Level wählen");
                savePng(d, "OXSLPICKLAYERDIALOG");
                ++cancels;
                d.press("PBCANCEL");
                return;
            }
            lb.setCurrentItemNo(3);
            lb.notify(gui::Event::DoubleClicked);  // chooses at once
        });
        auto dlg = open("", c.symbol, false, true);
        ASSERT_NE(dlg->_XSIRC, -1);
        EXPECT_FALSE(dlg->control("SLEHEIGHT")->isEnabled());
        EXPECT_FALSE(dlg->control("FTHEIGHT")->isEnabled());
        EXPECT_FALSE(dlg->control("PBHEIGHT")->isVisible());
        dlg->PBOK();
        if (c.offeredAt) {
            // Cancelling the layer choice keeps the chooser open.
            EXPECT_FALSE(dlg->isEnded());
            EXPECT_EQ(offeredAt, c.offeredAt);
            dlg->PBOK();
            EXPECT_EQ(remembered("OXSL_LAYER_PICK0020101"), "3");
        }
        ASSERT_TRUE(dlg->isEnded());
        EXPECT_EQ(dlg->_XSIRC, 0);
        EXPECT_EQ(dlg->CLAYER(), c.layer);
        EXPECT_EQ(dlg->CLAYERCOLOR(), c.colour);
        ASSERT_GE(dlg->resultsToSend().size(), 4u);
        EXPECT_EQ(dlg->resultsToSend()[2], c.layer);
        EXPECT_EQ(dlg->resultsToSend()[3], c.colour);
        EXPECT_EQ(dlg->statusToSend(), "CANCEL") << "a dialog's chooser tells the CAD side nothing";
        EXPECT_EQ(remembered("OXSLPICK_"), c.symbol);
    }
}

// Types: forced and remembered types follow the clicked symbol; a forced
// type locks the list while the library forces them; a double click on a
// type row is OK.
TEST_F(SymbolChooser, TypesFollowTheSymbol) {
    settings_.defaults["SYMPOS_SUBTYPE_00201010002"] = Value("001001");
    auto dlg = open("", "00201010001", true, true);
    auto& types = dlg->get<gui::ListView>("LVTYPES");
    ASSERT_EQ(types.itemCount(), 3);
    EXPECT_EQ(types.text(1, "TYPES_DESCR"), "<ohne>");
    struct Step {
        int row;
        int typeRow;
        bool typesEnabled;
    };
    // Rows: 1 forced 001002, 2 remembered 001001, 3 nothing remembered.
    for (const Step& s : {Step{1, 3, false}, Step{2, 2, true}, Step{3, 1, true}, Step{1, 3, false}}) {
        SCOPED_TRACE(s.row);
        pickRow(*dlg, "LVSYMS", s.row);
        EXPECT_EQ(types.currentItemNo(), s.typeRow);
        EXPECT_EQ(types.isEnabled(), s.typesEnabled);
    }
    // Choosing a type leaves the symbol as it is.
    pickRow(*dlg, "LVSYMS", 2);
    pickRow(*dlg, "LVTYPES", 3);
    EXPECT_EQ(dlg->OCURRENTSYM()->_XCOZ, "00201010002");
    EXPECT_EQ(dlg->CTYPEOZ(), "001002");
    savePng(*dlg, "OXSLPICKDIALOG_DIALOG");
    types.notify(gui::Event::DoubleClicked);
    ASSERT_TRUE(dlg->isEnded());
    EXPECT_EQ(dlg->_XOSYM->_XCTYPEOZ, "001002");
    EXPECT_EQ(remembered("SYMPOS_SUBTYPE_00201010002"), "001002");
}

// Type edits are kept whether the chooser ends by OK or Cancel; a
// cancelled explorer drops its edits.
TEST_F(SymbolChooser, TypeEditsAreSavedOnClosing) {
    gt::onDialog("OSYSTEMPICKMULTIPLEDIALOG", [](gui::Dialog& d) {
        auto& pick = dynamic_cast<classification::OSYSTEMPICKMULTIPLEDIALOG&>(d);
        pick.tv().selectItem("001002");
        pick.TREEVIEWSELECTIONCHANGED();
        EXPECT_TRUE(pick.PBUNMARK());
        pick.PBOK();
    });
    {
        auto dlg = open("", "00201010004", false, true);
        dlg->PBADD();
        EXPECT_EQ(dlg->get<gui::ListView>("LVTYPES").itemCount(), 2);
        dlg->PBCANCEL();
    }
    {
        OXSL lib;
        auto group = lib.GETSYMGROUPFROMGROUPOZ("0020101");
        ASSERT_TRUE(group);
        ASSERT_EQ(group->_XATYPES.size(), 1u);
        EXPECT_EQ(group->_XATYPES[0]->_XCOZ, "001001");
    }

    // The explorer renames a type and is cancelled: the tree is read again.
    bool explorerShown = false;
    app::registerLaterDialog("OSYSTEMDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        auto request = args.at(0).objectAs<classification::OSYSTEMREQUEST>();
        explorerShown = request && request->TREE();
        if (explorerShown) request->TREE()->SEEKOB("001001")->_XCDESCR = "Umbenannt";
        return app::DialogOutcome{};
    });
    auto dlg = open("", "00201010004", false, true);
    dlg->PBSTRUCT();
    app::unregisterLaterDialog("OSYSTEMDIALOG");
    EXPECT_TRUE(explorerShown);
    EXPECT_EQ(dlg->get<gui::ListView>("LVTYPES").text(2, "TYPES_DESCR"), "Aufbauleuchte");
}

// The size dialog of a variable-size symbol, opened by the chooser's OK.
TEST_F(SymbolChooser, SizeDialogChecksAndRemembers) {
    struct Case {
        std::string length, width, error;
    };
    const Case cases[] = {
        {"0.0005", "1", "Ungültiger Wert für Länge (0.001 - 999.999)."},
        {"1000", "1", "Ungültiger Wert für Länge (0.001 - 999.999)."},
        {"", "1", "Ungültiger Wert für Länge (0.001 - 999.999)."},
        {"1", "", "Ungültiger Wert für Breite (0.001 - 999.999)."},
        {"0.001", "999.999", ""},
    };
    List proposed;
    gt::onDialog("OXSLDIMDIALOG", [&](gui::Dialog& d) {
        auto& dim = dynamic_cast<OXSLDIMDIALOG&>(d);
        proposed.push_back(d.get<gui::Edit>("SLELENGTH").text() + "x" + d.get<gui::Edit>("SLEWIDTH").text());
        if (proposed.size() == 1) savePng(d, "OXSLDIMDIALOG");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.length + "x" + c.width);
            d.get<gui::Edit>("SLELENGTH").setCaption(c.length);
            d.get<gui::Edit>("SLEWIDTH").setCaption(c.width);
            EXPECT_EQ(dim.CHECKINPUT(), c.error.empty());
            if (!c.error.empty()) {
                EXPECT_EQ(d.control("ERRMSG")->caption(), c.error);
            }
        }
        EXPECT_NE(d.caption().find("Lichtband"), std::string::npos) << d.caption();
        dim.PBOK();
    });
    auto dlg = open("", "00201010002", false, true);
    settings_.defaults["OXSL_LAYER_PICK0020101"] = Value("1");
    gt::onDialog("OXSLPICKLAYERDIALOG", [](gui::Dialog& d) { d.press("PBOK"); });
    dlg->PBOK();
    ASSERT_TRUE(dlg->isEnded());
    EXPECT_EQ(dlg->resultsToSend().at(4), sizeText(0.001 * 0.5));
    EXPECT_EQ(dlg->resultsToSend().at(5), sizeText(999.999 * 2));
    EXPECT_EQ(remembered("00201010002_LENGTH"), "0.001");

    // The next time it proposes the sizes accepted last; cancelled, the
    // chooser stays open with nothing to send.
    gt::onDialog("OXSLDIMDIALOG", [&](gui::Dialog& d) {
        proposed.push_back(d.get<gui::Edit>("SLELENGTH").text() + "x" + d.get<gui::Edit>("SLEWIDTH").text());
        d.press("PBCANCEL");
    });
    auto again = open("", "00201010002", false, true);
    again->PBOK();
    EXPECT_FALSE(again->isEnded());
    EXPECT_EQ(again->statusToSend(), "CANCEL");
    EXPECT_TRUE(again->resultsToSend().empty());
    EXPECT_EQ(again->CLAYER(), "E-LICHT-SYM");
    EXPECT_EQ(proposed, (List{"1.0x1.0", "0.001x999.999"}));
}

// The resources list: marks by presence, the mark buttons, Escape.
// Each dependent tree's class text by its system OZ; any other is undefined.
TEST_F(SymbolChooser, ResourceClassTextsBySystemOz) {
    const std::pair<const char*, const char*> cases[] = {
        {"002", "Layer"},         {"003", "Ausführungsart"}, {"004", "Applikation"},   {"005", "Attribut"},
        {"006", "tamoCAD-Layer"}, {"001", "<UNDEFINIERT>"},  {"007", "<UNDEFINIERT>"}, {"", "<UNDEFINIERT>"},
    };
    for (const auto& [oz, text] : cases) EXPECT_EQ(OXSLRESMERGEDIALOG::classText(oz), text) << oz;
}

TEST_F(SymbolChooser, ResourcesListMarksNewItems) {
    OXSL lib;
    const auto copyOf = [](const OYOBPTR& from, const Value& cargo) {
        auto o = std::make_shared<classification::OYOB>(*from);
        o->_XUCARGO = cargo;
        return o;
    };
    std::vector<classification::OYOBPTR> items = {
        copyOf(lib._XOLAYERS->SEEKOB("001001"), Value()),
        copyOf(lib._XOTYPES->SEEKOB("001001"), Value("[001.001]  Aufbauleuchte")),
        copyOf(lib._XOAPPS->SEEKOB("001"), Value()),
    };
    items[2]->_XCOSOZ = "007";
    OXSLRESMERGEDIALOG dlg(nullptr, false, items);
    auto& lv = dlg.get<gui::ListView>("LVMERGE");
    ASSERT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.text(1, "MERGE_OLD"), "-");
    EXPECT_EQ(lv.text(2, "MERGE_OLD"), "[001.001]  Aufbauleuchte");
    EXPECT_EQ(lv.text(2, "MERGE_CLASS"), "Ausführungsart");
    EXPECT_EQ(lv.text(3, "MERGE_CLASS"), "<UNDEFINIERT>");
    EXPECT_EQ(lv.itemRef(1)->image, 2);
    EXPECT_EQ(lv.itemRef(2)->image, 1);
    EXPECT_EQ(items[0]->_XUCARGO.logical(), true);
    EXPECT_EQ(items[1]->_XUCARGO.logical(), false);
    EXPECT_TRUE(dlg.control("PBMARK")->isEnabled());
    savePng(dlg, "OXSLRESMERGEDIALOG");

    lv.setCurrentItemNo(3);
    lv.notify(gui::Event::MouseDown);
    dlg.MARK(false);
    EXPECT_FALSE(items[2]->_XUCARGO.logical());
    EXPECT_EQ(lv.itemRef(3)->image, 1);
    dlg.MARK(true, true);
    for (const auto& i : items) EXPECT_TRUE(i->_XUCARGO.logical());
    dlg.MARK(false, true);
    lv.setCurrentItemNo(2);
    lv.notify(gui::Event::MouseDown);
    dlg.MARK(true);

    // Escape keeps the marks made.
    gt::onDialog("OXSLRESMERGEDIALOG", [](gui::Dialog& d) { d.pressEscape(); });
    dlg.SHOW();
    EXPECT_EQ(items[0]->_XUCARGO.logical(), false);
    EXPECT_EQ(items[1]->_XUCARGO.logical(), true);
    EXPECT_EQ(items[2]->_XUCARGO.logical(), false);

    std::vector<classification::OYOBPTR> none;
    OXSLRESMERGEDIALOG empty(nullptr, false, none);
    EXPECT_FALSE(empty.control("PBMARK")->isEnabled());
    EXPECT_FALSE(empty.control("PBUNMARK")->isEnabled());
    empty.MARK(true, true);
    EXPECT_EQ(empty.get<gui::ListView>("LVMERGE").itemCount(), 0);
}

// Other dialogs reach the chooser through the main window's registry.
TEST_F(SymbolChooser, RegistryOpensTheChooserForADialog) {
    gt::onDialog("OXSLPICKDIALOG", [](gui::Dialog& d) {
        EXPECT_FALSE(d.control("SLEHEIGHT")->isEnabled());
        d.press("PBOK");
    });
    const auto out = app::showLaterDialog("OXSLPICKDIALOG", 0,
                                          {Value(false), Value(""), Value("00201020001"), Value(true), Value(true)});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 0);
    EXPECT_EQ(out->results.at("_XCOZ").textOr(), "00201020001");
    EXPECT_EQ(out->results.at("CLAYER").textOr(), "") << "no questions";
}

// The list of standard heights is reached by name; its choice fills the
// height edit, a cancel leaves it.
TEST_F(SymbolChooser, HeightListFillsTheHeight) {
    std::vector<std::vector<Value>> asked;
    std::int16_t status = 0;
    app::registerLaterDialog("OXHEIGHTDIALOG", [&](app::WindowHandle, const std::vector<Value>& args) {
        asked.push_back(args);
        app::DialogOutcome out;
        out.status = status;
        out.results["_XCHEIGHT"] = Value("3.10");
        return out;
    });
    settings_.defaults["OXSLPICK_HEIGHT"] = Value("2.5");
    sim_->writeRequest("CALL_INITIAL", {});
    OXSLPICKDIALOG dlg(nullptr, true);
    dlg.PBLEVEL();
    EXPECT_EQ(dlg.get<gui::Edit>("SLEHEIGHT").text(), "3.10");
    status = 2;
    dlg.get<gui::Edit>("SLEHEIGHT").setCaption("1.5");
    dlg.PBLEVEL();
    app::unregisterLaterDialog("OXHEIGHTDIALOG");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].at(0).textOr(), "2.5");
    EXPECT_EQ(dlg.get<gui::Edit>("SLEHEIGHT").text(), "1.5");
    dlg.DESTROY();
}

}  // namespace
}  // namespace tamo::symbols::testing
