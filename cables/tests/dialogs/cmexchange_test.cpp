// The cable manager window's exchange commands on the window's fixture, with
// fakes for the writers, the choosers, the panel window, the wire-sizing
// client and the panel package.
#include "cables/tests/cmwindowfixture.h"

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

#include "cables/cmdialoglinks.h"
#include "cables/exchange/cmcsvdialog.h"
#include "cables/obfilter.h"
#include "cables/oxcmcable.h"
#include "classification/osystempick.h"
#include "common/strings.h"

using namespace docman_test;
using namespace cmwindow_test;
using tamo::cables::CmAnswer;
using tamo::cables::CMDIALOGLINKS;
using tamo::cables::OXCMDIALOG;

namespace {

// The fakes and the tests share this one list. It is a function-local static, so it keeps its
// entries from test to test until SetUp clears it, and tests that loop over cases clear it
// themselves. The reference returned lets a fake append and a test compare the exact order of
// steps.
std::vector<std::string>& exchangeLog() {
    static std::vector<std::string> log;
    return log;
}

// The comma goes in only once something stands before it, so {"0101", "0102"} gives "0101,0102"
// and an empty list gives "". An empty first element leaves no trace.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += (s.empty() ? "" : ",") + e;
    return s;
}

// The window gets this object from the makePanelExport link, so a test holds no pointer to it.
// That is why its answers are static members set before the command runs, while its steps go to
// the shared log.
class FakePackage : public tamo::cables::OXPANELEXPORT {
public:
    bool SETEXPORTFILE(QWidget*) override { return log("SETEXPORTFILE", chooseFile); }
    bool SETUPCELFILE() override { return log("SETUPCELFILE", cellFile); }
    // Failure is reported through _XSIRC, not through the return value: the three handles come
    // back either way. With tablesSaved false the status is -1, and the export is expected to stop
    // there although it has handles in hand.
    std::vector<std::string> SAVEDATA(tamo::cables::OXCM&, const tamo::classification::OYOB& board) override {
        log("SAVEDATA " + tamo::common::trimSpaces(board._XCOZ), true);
        _XSIRC = tablesSaved ? 0 : -1;
        return {"H1", "H2", "H3"};
    }
    bool CREATEZIP(QWidget*) override { return log("CREATEZIP", true); }
    bool SETIMPORTFILE(QWidget*) override { return log("SETIMPORTFILE", chooseFile); }
    bool UNZIP(QWidget*) override { return log("UNZIP", true); }
    // The board may be null, which is logged as "-". Otherwise the log holds its number without
    // padding, such as "PREPAREIMPORT 01".
    bool PREPAREIMPORT(QWidget*, tamo::cables::OXCM&, const tamo::classification::OYOB* board) override {
        return log("PREPAREIMPORT " + (board ? tamo::common::trimSpaces(board->_XCOZ) : std::string("-")), prepare);
    }
    // The taken-over board comes with a new description of its second line.
    bool IMPORTDATA(QWidget*, tamo::cables::OXCM& engine) override {
        if (auto item = engine._XOOBS() ? engine._XOOBS()->SEEKOB("0102") : nullptr) item->_XCDESCR = "Importiert";
        return log("IMPORTDATA", true);
    }
    // The two log texts let a test see whether the package itself was to be cleaned up too, or
    // only the temporary files of a refused import.
    void CLEANUPTEMP(bool withPackage) override { log(withPackage ? "CLEANUPTEMP package" : "CLEANUPTEMP", true); }

    // These answers outlive a test, so SetUp puts all four back to true. A new answer added here
    // needs its reset there as well.
    static inline bool chooseFile = true;
    static inline bool prepare = true;
    static inline bool cellFile = true;
    static inline bool tablesSaved = true;

private:
    // Hands the answer straight through, so a step is logged whether it succeeds or fails. A
    // failing step is therefore the last entry when the command stops at it.
    static bool log(const std::string& s, bool answer) {
        exchangeLog().push_back(s);
        return answer;
    }
};

// Reports itself as started, so the window goes on to the sizing call. That call does no work: it
// only logs the input, output and item paths, parted by "|".
class FakeEdsa : public tamo::cables::IEDSAPXIDATA {
public:
    bool FINIT() const override { return true; }
    void PXIWIRESIZE(const std::string& in, const std::string& out, const std::string& item) override {
        exchangeLog().push_back("PXIWIRESIZE " + in + "|" + out + "|" + item);
    }
};

// Stands in for both reading the board and writing its file, so a test can check which board was
// read without any calculation. The inherited constructor takes the engine from the makeUsPanel
// link.
class FakeUsPanel : public tamo::cables::PanelSchedule {
public:
    using PanelSchedule::PanelSchedule;
    bool READFROMOB(const tamo::classification::OYOB& board, tamo::classification::OYOBS&) override {
        exchangeLog().push_back("READFROMOB " + tamo::common::trimSpaces(board._XCOZ));
        return true;
    }
    bool PXIOUT() override {
        exchangeLog().push_back("USPANEL PXIOUT");
        return true;
    }
};

// A panel model whose calculation and file answer as set; it records the steps.
class AnsweringUsPanel : public tamo::cables::PanelSchedule {
public:
    using PanelSchedule::PanelSchedule;
    // SetUp does not reset these two, so a test using this class has to set both before it runs
    // the command.
    static inline bool calc = true;
    static inline bool written = true;
    bool SETUPPANEL(bool read) override {
        exchangeLog().push_back(std::string("SETUPPANEL ") + (read ? "1" : "0"));
        return true;
    }
    bool CALC(bool recursion) override {
        exchangeLog().push_back(std::string("CALC ") + (recursion ? "1" : "0"));
        if (!calc) engine_->_XCSEEKLINE = "0102";
        return calc;
    }
    bool PXIOUT() override {
        exchangeLog().push_back("USPANEL PXIOUT");
        return written;
    }
};

class CableExchange : public CableManager {
protected:
    // The base fixture is set up first and torn down last, so the exchange commands and links
    // exist only while its environment stands.
    void SetUp() override {
        CableManager::SetUp();
        exchangeLog().clear();
        FakePackage::chooseFile = true;
        FakePackage::prepare = true;
        FakePackage::cellFile = FakePackage::tablesSaved = true;
        // Needed before each test, because TearDown sets the command of every button back to null.
        tamo::cables::installCableExchangeCommands();
    }
    void TearDown() override {
        // Registrations are made by name through free functions and are not tied to the fixture
        // object, so they are taken back here. The list covers the names the tests register; a
        // test that fakes a further dialog must add its name.
        for (const char* n :
             {"OSYSTEMPICKDIALOG", "OXMLINESDIALOG", "SELECTCIRCUITSDIALOG", "EDSADIALOG", "USPANELDIALOG"})
            app::unregisterLaterDialog(n);
        for (const auto& b : OXCMDIALOG::commandButtons()) OXCMDIALOG::setCommand(b, nullptr);
        tamo::cables::resetCmDialogLinks();
        CableManager::TearDown();
    }

    // Opens the window and puts it on one structure line. The selection handler is called
    // explicitly after selecting, so that the window's current item and cable list follow the tree
    // before a test runs a command.
    std::unique_ptr<OXCMDIALOG> openOn(const std::string& item) {
        auto d = open();
        EXPECT_EQ(d->_XSIRC, 2);
        tree(*d).selectItem(item);
        d->TREEVIEWSELECTIONCHANGED();
        return d;
    }
    // A later dialog that logs its name and arguments (OZ texts and arrays)
    // and answers with the status and results given.
    static void fakeDialog(const std::string& name, std::int16_t status,
                           const std::map<std::string, Value>& results = {},
                           const std::function<void()>& before = nullptr) {
        // Captures by value, since the handler runs long after this call has returned. A "before"
        // callback that itself holds references, such as one to the test's window, still needs
        // that window alive when the dialog opens.
        app::registerLaterDialog(name, [=](app::WindowHandle, const std::vector<Value>& args) {
            std::string line = name;
            for (const auto& a : args) {
                if (a.isArray()) {
                    std::vector<std::string> parts;
                    // Elements that are not text are written as whole numbers, so an array holding
                    // 2 gives "[2]" and an empty one "[]".
                    for (const auto& e : a.array())
                        parts.push_back(e.isText() ? e.text() : std::to_string(static_cast<int>(e.numberOr(0))));
                    line += " [" + joined(parts) + "]";
                } else if (a.isText()) {
                    // An empty text still adds its blank, so the copy test's "[2]  []" shows one
                    // empty text between the arrays. Arguments that are neither array, text nor
                    // logical leave no trace in the line.
                    line += " " + a.text();
                } else if (a.isLogical()) {
                    line += a.logical() ? " T" : " F";
                }
            }
            // The call is logged before the callback runs, so steps the callback causes come after
            // the dialog's own entry.
            exchangeLog().push_back(line);
            if (before) before();
            app::DialogOutcome out;
            out.status = status;
            out.results = results;
            return out;
        });
    }
    // Queues the answers ahead of the command that shows the boxes. The number should match the
    // boxes expected, which the tests then check by their texts.
    static void okBoxes(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) gui::test::queueAnswer(gui::IDOK);
    }
    // Collects the texts of the boxes shown so far, not just those of the last command. Tests that
    // loop either reset the gui state between cases or skip the texts of earlier passes.
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> out;
        for (const auto& b : gui::test::shownBoxes()) out.push_back(b.text);
        return out;
    }
    // Starts from default links and replaces the whole set, so a link that the change does not
    // fill is back at its default and nothing carries over from an earlier call in the same test.
    static void setLinks(const std::function<void(CMDIALOGLINKS&)>& change) {
        CMDIALOGLINKS l;
        change(l);
        tamo::cables::setCmDialogLinks(std::move(l));
    }
};

// Expected when a writer or the panel calculation answers false, together with a jump to the line
// left in _XCSEEKLINE.
const std::string kOpenEnd = "Fehler in Kabelverbindung (offenes Kabelende).";
const std::string kDone = "Übergabe abgeschlossen.";
const std::string kNotAvailable = "Dieser Arbeitsschritt ist noch nicht freigeschaltet.";

// ---- power calculation -------------------------------------------------------------------------------

TEST_F(CableExchange, PowerExportFollowsTheLinesDialogAndTheWriter) {
    // Each case takes the export one step further: the dialog is cancelled, it ends with nothing
    // to print, the writer meets an open end, the writer succeeds. Only the open end moves the
    // selection, from 0101 to 0102.
    struct Case {
        const char* what;
        std::int16_t status;
        bool print;
        std::optional<bool> written;  // nullopt: the writer is not called
        std::vector<std::string> boxes;
        std::string selected;
    } cases[] = {
        {"cancelled", 2, true, std::nullopt, {}, "0101"},
        {"every line unmarked", 0, false, std::nullopt, {"Keine Stromkreise gewählt"}, "0101"},
        {"open end", 0, true, false, {kOpenEnd}, "0102"},
        {"written", 0, true, true, {kDone}, "0101"},
    };
    for (const auto& c : cases) {
        exchangeLog().clear();
        // Forgets the boxes of the case before, so boxTexts holds only this case's. Test mode is
        // switched on again afterwards.
        gui::test::reset();
        gui::test::setActive(true);
        fakeDialog("OXMLINESDIALOG", c.status,
                   {{"_XLPRINT", Value(c.print)}, {"_XADONTPRINT", Value(Value::Array{Value("0103")})}});
        // A copy of its own for the writer's lambda, which is stored in the links and so must not
        // depend on the loop's reference.
        const std::optional<bool> answer = c.written;
        setLinks([answer](CMDIALOGLINKS& l) {
            l.TPILINEOUT = [answer](QWidget*, tamo::cables::OXCM& engine, const std::string& root,
                                    const std::vector<std::string>& leftOut) -> CmAnswer {
                exchangeLog().push_back("TPILINEOUT " + root + " " + joined(leftOut));
                // Set on success too, so the "written" case proves that the window leaves the
                // selection alone unless the writer answers false. The trailing blanks check that
                // a padded line number still finds 0102 in the tree.
                engine._XCSEEKLINE = "0102   ";
                // Without an expected writer call the answer is simply true; an unwanted call
                // would show up as an extra entry in the log.
                return answer.value_or(true);
            };
        });
        auto d = openOn("0101");
        okBoxes(c.boxes.size());
        d->runCommand("PBPOWEROUT");
        std::vector<std::string> want = {"OXMLINESDIALOG 001 T 0101"};
        // The writer gets the current line as root and the lines unmarked in the dialog, here
        // "0103".
        if (c.written) want.push_back("TPILINEOUT 0101 0103");
        EXPECT_EQ(exchangeLog(), want) << c.what;
        EXPECT_EQ(boxTexts(), c.boxes) << c.what;
        EXPECT_EQ(tree(*d).selectedItem(), c.selected) << c.what;
        // The window shows the selected line: its item and its cables here (0102 has none).
        ASSERT_TRUE(d->_XOOB) << c.what;
        EXPECT_EQ(tamo::common::trimSpaces(d->_XOOB->_XCOZ), c.selected) << c.what;
        EXPECT_EQ(d->page().get<app::OXLV>("LVC").itemCount(), c.selected == "0101" ? 2 : 0) << c.what;
    }
}

// No links are set here, so TPILINEOUT stands at its default. The lines dialog still ends with
// status 0 and a line to print, which takes the command as far as the missing writer.
TEST_F(CableExchange, PowerExportWithoutTheWriterSaysNotAvailable) {
    fakeDialog("OXMLINESDIALOG", 0, {{"_XLPRINT", Value(true)}});
    auto d = openOn("0101");
    okBoxes(1);
    d->PBPOWEROUT();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kNotAvailable});
}

// The reader changes the stored cable in both passes, but only an answer of true may refill the
// list. With false the row keeps its old empty cable type, with true it shows "NYY-J".
TEST_F(CableExchange, PowerImportRefillsTheListOnTheCurrentRow) {
    for (const bool taken : {false, true}) {
        setLinks([taken](CMDIALOGLINKS& l) {
            l.TPILINEIN = [taken](QWidget*, tamo::cables::OXCM& engine) -> CmAnswer {
                // The reader writes a value back into the first cable.
                auto cables = engine.CABLE2ARRAY("001", "0101");
                cables.front()->_XCKABELART = "NYY-J";
                EXPECT_TRUE(engine.STORECABLE(*cables.front()));
                return taken;
            };
        });
        auto d = openOn("0101");
        auto& lvc = d->page().get<app::OXLV>("LVC");
        ASSERT_EQ(lvc.itemCount(), 2);
        // Puts the current row on item 1 and nowhere else, so that a refill which lost the
        // position would be noticed.
        lvc.deselectAll();
        lvc.selectItem(1, true);
        d->PBPOWERIN();
        EXPECT_EQ(lvc.currentItemNo(), 1) << taken;
        // Reads the cable behind the row rather than the engine's, which holds the new type in
        // both passes.
        EXPECT_EQ(tamo::common::trimSpaces(OXCMDIALOG::cableOf(*lvc.itemRef(1))->_XCKABELART), taken ? "NYY-J" : "")
            << taken;
    }
}

// ---- CSV manager ---------------------------------------------------------------------------------------

// The CSV manager is the window's own modal dialog; an import it made
// refills the window's cables, a dialog ended without one leaves the list
// as it stood (emptied here, so the refill shows).
TEST_F(CableExchange, CsvManagerOfTheWindowAndAnImportRefreshesTheCables) {
    setup_->_XLUK = true;
    gui::test::setActive(true);
    for (const bool imported : {false, true}) {
        auto d = openOn("0101");
        auto& lvc = d->page().get<app::OXLV>("LVC");
        ASSERT_EQ(lvc.itemCount(), 2);
        // With the list emptied, two rows afterwards can only come from a refill and zero rows
        // mean there was none.
        lvc.deleteAll();
        int opened = 0;
        gui::test::onDialog("CMCSVDIALOG", [&](gui::Dialog& dlg) {
            ++opened;
            EXPECT_EQ(dlg.window()->parentWidget(), d->window());
            // A cast to a reference throws if another dialog answers to this name. The flag is set
            // before PBEND ends the dialog, since the window looks at it afterwards.
            dynamic_cast<tamo::cables::CMCSVDIALOG&>(dlg)._XLIMPORT = imported;
            dlg.press("PBEND");
        });
        d->PBCSVMAN();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(lvc.itemCount(), imported ? 2 : 0) << imported;
        // The handler refers to this pass's window and counter, so it is taken out before they go
        // out of scope.
        gui::test::onDialog("CMCSVDIALOG", nullptr);
    }
}

// ---- AMTECH and EDSA -------------------------------------------------------------------------------------

TEST_F(CableExchange, TheUkEditionExportsToAmtechAndNeverStartsEdsa) {
    // With _XLUK set and _XLUS not, the button leads to the circuit chooser and the AMTECH writer.
    // The EDSA dialog and client are provided all the same, because a wrong turn would then leave
    // its own entry in the log.
    setup_->_XLUK = true;
    setup_->_XLUS = false;
    fakeDialog("SELECTCIRCUITSDIALOG", 0, {{"_XASELECTED", Value(Value::Array{Value("0101"), Value("0102")})}});
    fakeDialog("EDSADIALOG", 0);
    for (const bool written : {true, false}) {
        exchangeLog().clear();
        gui::test::reset();
        gui::test::setActive(true);
        setLinks([written](CMDIALOGLINKS& l) {
            l.AMTECHOUT = [written](QWidget*, tamo::cables::OXCM& engine, const Value& selected) -> CmAnswer {
                std::vector<std::string> s;
                for (const auto& v : selected.array()) s.push_back(v.text());
                exchangeLog().push_back("AMTECHOUT " + joined(s));
                // Named in both passes, while only the answer differs: true gives the closing
                // message, false the one about the open end.
                engine._XCSEEKLINE = "0102";
                return written;
            };
            l.makeEdsaClient = [] {
                exchangeLog().push_back("EDSA client");
                return std::make_unique<FakeEdsa>();
            };
        });
        auto d = openOn("0101");
        okBoxes(1);
        d->PBCSV();
        EXPECT_EQ(exchangeLog(), (std::vector<std::string>{"SELECTCIRCUITSDIALOG []", "AMTECHOUT 0101,0102"}));
        EXPECT_EQ(boxTexts(), std::vector<std::string>{written ? kDone : kOpenEnd});
    }
}

// Follows the whole sizing path: dialog, panel file, sizing client, then reading the results back.
// _XLUK is set as well, so the test also shows that _XLUS decides.
TEST_F(CableExchange, TheUsEditionSizesTheWiresOfTheCurrentItem) {
    setup_->_XLUK = true;
    setup_->_XLUS = true;
    // The dialog still gets "[01]", the current item, as the expected log shows.
    store("OXCM_FILTER", Value(1));  // the filter box says nothing in the US edition
    fakeDialog(
        "EDSADIALOG", 0,
        {{"_XASELECTED", Value(Value::Array{Value("0101")})}, {"_XFVOLTAGE", Value(230)}, {"_XFRATING", Value(16)}});
    setLinks([](CMDIALOGLINKS& l) {
        l.PXIOUT = [](QWidget*, tamo::cables::OXCM&, const std::string& oz, const Value& selected,
                      const tamo::classification::OYOB& item, double voltage, double rating) -> CmAnswer {
            // Voltage and rating are cut to whole numbers to keep the entry readable: 230 and 16
            // from the dialog appear as "230 16". The selected line and the item's description
            // show that both arrived.
            exchangeLog().push_back("PXIOUT " + oz + " " + selected.array().front().text() + " " + item._XCDESCR + " " +
                                    std::to_string(static_cast<int>(voltage)) + " " +
                                    std::to_string(static_cast<int>(rating)));
            return true;
        };
        l.makeEdsaClient = [] { return std::make_unique<FakeEdsa>(); };
        l.TPILINEIN = [](QWidget*, tamo::cables::OXCM&) -> CmAnswer {
            exchangeLog().push_back("TPILINEIN");
            return true;
        };
    });
    auto d = openOn("01");
    d->PBCSV();
    // The third path ends in the description of item 01, "UV 1", so the sizing item file is named
    // after the item and lies beside the two PXI files.
    const std::string& folder = app::currentProjectDirectory();
    EXPECT_EQ(exchangeLog(),
              (std::vector<std::string>{
                  "EDSADIALOG [01]", "PXIOUT 01 0101 UV 1 230 16",
                  "PXIWIRESIZE " + folder + "/MVLT.PXI|" + folder + "/EDSA.PXI|" + folder + "/UV 1", "TPILINEIN"}));
    EXPECT_TRUE(boxTexts().empty());
}

// The item file takes its name from a free description, so characters that would lead to another
// folder must not survive. In "../x" the slash becomes "_", giving ".._x"; an empty name, "." and
// ".." each become "_".
TEST_F(CableExchange, TheSizingItemFileIsOnePlainNameInTheProjectFolder) {
    setup_->_XLUK = true;
    setup_->_XLUS = true;
    fakeDialog("EDSADIALOG", 0, {{"_XASELECTED", Value(Value::Array{Value("0101")})}});
    setLinks([](CMDIALOGLINKS& l) {
        l.PXIOUT = [](QWidget*, tamo::cables::OXCM&, const std::string&, const Value&,
                      const tamo::classification::OYOB&, double, double) -> CmAnswer { return true; };
        l.makeEdsaClient = [] { return std::make_unique<FakeEdsa>(); };
        l.TPILINEIN = [](QWidget*, tamo::cables::OXCM&) -> CmAnswer { return false; };
    });
    const std::string& folder = app::currentProjectDirectory();
    for (const auto& [descr, name] : std::vector<std::pair<std::string, std::string>>{
             {"../x", ".._x"}, {"a\\b", "a_b"}, {"", "_"}, {".", "_"}, {"..", "_"}}) {
        SCOPED_TRACE(descr);
        exchangeLog().clear();
        auto d = openOn("01");
        // Changed on the window's current item after the selection, because selecting would set
        // the item anew. Nothing is stored, so the next pass starts from a fresh window.
        d->_XOOB->_XCDESCR = descr;
        d->PBCSV();
        // The writer and the reader do not log here, which leaves the dialog and the sizing call.
        // The check has to stop the test before entry 1 is read.
        ASSERT_EQ(exchangeLog().size(), 2u);
        EXPECT_EQ(exchangeLog()[1],
                  "PXIWIRESIZE " + folder + "/MVLT.PXI|" + folder + "/EDSA.PXI|" + folder + "/" + name);
    }
}

// makeEdsaClient keeps its default here. The panel file is written before the client is tried, but
// the results must not be read back: "TPILINEIN" would show in the log.
TEST_F(CableExchange, TheBuiltInWireSizingClientDoesNotStart) {
    setup_->_XLUK = true;
    setup_->_XLUS = true;
    fakeDialog("EDSADIALOG", 0, {{"_XASELECTED", Value(Value::Array{})}});
    setLinks([](CMDIALOGLINKS& l) {
        l.PXIOUT = [](QWidget*, tamo::cables::OXCM&, const std::string&, const Value&,
                      const tamo::classification::OYOB&, double, double) -> CmAnswer { return true; };
        l.TPILINEIN = [](QWidget*, tamo::cables::OXCM&) -> CmAnswer {
            exchangeLog().push_back("TPILINEIN");
            return true;
        };
    });
    auto d = openOn("01");
    okBoxes(1);
    d->PBCSV();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Failed to initialize the EDSA COM interface."});
    EXPECT_EQ(exchangeLog(), std::vector<std::string>{"EDSADIALOG [01]"});
}

// Status 2 ends the command right after the chooser, so the log holds just the arguments it was
// given. The window stays open for both passes and only the tick changes.
TEST_F(CableExchange, TheUkChooserGetsTheFilterListOnlyWhileTheFilterIsTicked) {
    setup_->_XLUK = true;
    setup_->_XLUS = false;
    fakeDialog("SELECTCIRCUITSDIALOG", 2);
    auto d = openOn("0101");
    ASSERT_TRUE(d->_XOFILTER);
    // The filter is given its system and list and then saved to its file, so the command can find
    // the stored list {"01"} whichever way the box stands.
    d->_XOFILTER->SETOSYSTEM(d->_XOOSYSTEM);
    d->_XOFILTER->_XAOZS = {"01"};
    d->_XOFILTER->SAVE2FILE();
    for (const bool ticked : {true, false}) {
        exchangeLog().clear();
        d->get<gui::Button>("CBFILTER").setChecked(ticked);
        d->PBCSV();
        EXPECT_EQ(exchangeLog(),
                  std::vector<std::string>{ticked ? "SELECTCIRCUITSDIALOG [01]" : "SELECTCIRCUITSDIALOG []"})
            << ticked;
    }
}

TEST_F(CableExchange, TheUkEditionAsksForCircuitsEvenWithPanelSchedulesAndPxi2) {
    setup_->_XLUK = true;
    setup_->_XLUS = false;
    fakeDialog("SELECTCIRCUITSDIALOG", 0, {{"_XASELECTED", Value(Value::Array{Value("0101")})}});
    setLinks([](CMDIALOGLINKS& l) {
        l.AMTECHOUT = [](QWidget*, tamo::cables::OXCM&, const Value& selected) -> CmAnswer {
            exchangeLog().push_back("AMTECHOUT " + selected.array().front().text());
            return true;
        };
        l.makeUsPanel = [](const std::shared_ptr<tamo::cables::OXCM>& e) { return std::make_unique<FakeUsPanel>(e); };
    });
    auto d = openOn("0101");
    // Both switches lead to the panel file in the US edition. Set here without _XLUS they must
    // change nothing, and the fake panel would log "READFROMOB" if they did.
    d->_XLUSPANEL = true;
    d->_XLPXI2 = true;
    okBoxes(1);
    d->PBCSV();
    EXPECT_EQ(exchangeLog(), (std::vector<std::string>{"SELECTCIRCUITSDIALOG []", "AMTECHOUT 0101"}));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kDone});
}

// An answer of false from the writer ends the chain: neither the client nor the reader appears in
// the log, and the window moves from 01 to the line named by the writer.
TEST_F(CableExchange, AnOpenEndInTheUsPanelFileStopsBeforeTheWireSizing) {
    setup_->_XLUK = true;
    setup_->_XLUS = true;
    fakeDialog("EDSADIALOG", 0, {{"_XASELECTED", Value(Value::Array{Value("0101")})}});
    setLinks([](CMDIALOGLINKS& l) {
        l.PXIOUT = [](QWidget*, tamo::cables::OXCM& engine, const std::string&, const Value&,
                      const tamo::classification::OYOB&, double, double) -> CmAnswer {
            engine._XCSEEKLINE = "0102";
            return false;
        };
        l.makeEdsaClient = [] {
            exchangeLog().push_back("EDSA client");
            return std::make_unique<FakeEdsa>();
        };
        l.TPILINEIN = [](QWidget*, tamo::cables::OXCM&) -> CmAnswer {
            exchangeLog().push_back("TPILINEIN");
            return true;
        };
    });
    auto d = openOn("01");
    okBoxes(1);
    d->PBCSV();
    EXPECT_EQ(exchangeLog(), std::vector<std::string>{"EDSADIALOG [01]"});
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kOpenEnd});
    EXPECT_EQ(tree(*d).selectedItem(), "0102");
}

TEST_F(CableExchange, PanelSchedulesWithPxi2WriteTheBoardsFileWithoutChooser) {
    setup_->_XLUK = true;
    setup_->_XLUS = true;
    fakeDialog("EDSADIALOG", 0);
    setLinks([](CMDIALOGLINKS& l) {
        l.makeUsPanel = [](const std::shared_ptr<tamo::cables::OXCM>& e) { return std::make_unique<FakeUsPanel>(e); };
        l.makeEdsaClient = [] { return std::make_unique<FakeEdsa>(); };
        l.TPILINEIN = [](QWidget*, tamo::cables::OXCM&) -> CmAnswer { return false; };
    });
    auto d = openOn("0102");
    d->_XLUSPANEL = true;
    d->_XLPXI2 = true;
    d->PBCSV();
    ASSERT_EQ(exchangeLog().size(), 3u);
    EXPECT_EQ(exchangeLog()[0], "READFROMOB 01");
    EXPECT_EQ(exchangeLog()[1], "USPANEL PXIOUT");
    // Compares only the start of the entry: rfind with position 0 finds the text at the very
    // beginning or not at all.
    EXPECT_EQ(exchangeLog()[2].rfind("PXIWIRESIZE ", 0), 0u);
}

// Three outcomes of the panel file. A failed calculation shows the open end and writes nothing; a
// file that could not be written ends quietly without the client; only a written file reaches the
// client and the reader.
TEST_F(CableExchange, ThePanelFileIsWrittenAndHandedOverOnlyAfterASuccessfulCalculation) {
    setup_->_XLUK = true;
    setup_->_XLUS = true;
    struct Case {
        const char* name;
        bool calc, written;
        std::vector<std::string> log;
        std::vector<std::string> boxes;
    } cases[] = {
        {"open end", false, true, {"SETUPPANEL 1", "CALC 1"}, {kOpenEnd}},
        {"file not written", true, false, {"SETUPPANEL 1", "CALC 1", "USPANEL PXIOUT"}, {}},
        {"written", true, true, {"SETUPPANEL 1", "CALC 1", "USPANEL PXIOUT", "EDSA client", "TPILINEIN"}, {}},
    };
    for (const auto& c : cases) {
        exchangeLog().clear();
        AnsweringUsPanel::calc = c.calc;
        AnsweringUsPanel::written = c.written;
        setLinks([](CMDIALOGLINKS& l) {
            l.makeUsPanel = [](const std::shared_ptr<tamo::cables::OXCM>& e) {
                return std::make_unique<AnsweringUsPanel>(e);
            };
            l.makeEdsaClient = [] {
                exchangeLog().push_back("EDSA client");
                return std::make_unique<FakeEdsa>();
            };
            l.TPILINEIN = [](QWidget*, tamo::cables::OXCM&) -> CmAnswer {
                exchangeLog().push_back("TPILINEIN");
                return false;
            };
        });
        auto d = openOn("0101");
        d->_XLUSPANEL = true;
        d->_XLPXI2 = true;
        // The boxes are not reset between these cases, so the count so far marks where this case's
        // texts begin.
        const std::size_t shown = gui::test::shownBoxes().size();
        okBoxes(c.boxes.size());
        d->PBCSV();
        auto log = exchangeLog();
        // The sizing entry holds the project folder's paths, which other tests compare in full. It
        // is dropped here so the table can list fixed texts.
        log.erase(
            std::remove_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("PXIWIRESIZE", 0) == 0; }),
            log.end());
        EXPECT_EQ(log, c.log) << c.name;
        const auto texts = boxTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(shown), texts.end()), c.boxes)
            << c.name;
        if (!c.calc) {
            EXPECT_EQ(tree(*d).selectedItem(), "0102") << c.name;
        }
        d.reset();
    }
}

// ---- panel schedule -----------------------------------------------------------------------------------

TEST_F(CableExchange, APanelWindowThatMetAnOpenEndShowsIt) {
    auto d = openOn("0101");
    fakeDialog("USPANELDIALOG", -1, {}, [&d] { d->engine()->_XCSEEKLINE = "0103"; });
    okBoxes(1);
    d->PBPANEL();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{kOpenEnd});
    EXPECT_EQ(tree(*d).selectedItem(), "0103");
    ASSERT_TRUE(d->_XOOB);
    EXPECT_EQ(tamo::common::trimSpaces(d->_XOOB->_XCOZ), "0103");
    EXPECT_EQ(d->page().get<app::OXLV>("LVC").itemCount(), 0);
}

TEST_F(CableExchange, APanelScheduleSavedKeepsTheCurrentItem) {
    auto d = openOn("0102");
    fakeDialog("USPANELDIALOG", 0);
    d->PBPANEL();
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(tree(*d).selectedItem(), "0102");
    EXPECT_EQ(tree(*d).count(), 4);
}

// The line the window stood on is gone after the panel window, so the selection falls back to its
// board. The tree count drops from four to three.
TEST_F(CableExchange, APanelScheduleSavedWithoutTheCurrentItemSelectsTheBoard) {
    auto d = openOn("0102");
    // The panel window renamed the board and removed the current line.
    fakeDialog("USPANELDIALOG", 0, {}, [&d] {
        d->_XOOBS->SEEKOB("01")->_XCDESCR = "UV 1 neu";
        d->_XOOBS->DELETEOB("0102");
    });
    d->PBPANEL();
    EXPECT_EQ(tree(*d).selectedItem(), "01");
    EXPECT_EQ(tree(*d).count(), 3);
    // The structure went back into its table.
    std::map<std::string, std::string> saved;
    dbf::Table t;
    ASSERT_TRUE(t.open(project() + "/CMSTRUCT.DBF"));
    // Deleted records can remain in a DBF table with a mark, so they are skipped. The keys carry
    // the system number in front: "001" and "0102" would make "0010102", which must no longer be
    // there.
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted()) saved[t.getString("OZ", true)] = t.getString("DESCR", true);
    EXPECT_EQ(saved, (std::map<std::string, std::string>{
                         {"00101", "UV 1 neu"}, {"0010101", "Licht"}, {"0010103", "Reserve"}}));
}

// ---- copying -------------------------------------------------------------------------------------------

TEST_F(CableExchange, CopyOffersOnlyOtherItemsOfTheCurrentLevel) {
    // Status 2 cancels the chooser, so the test checks only what it was offered, and that no cable
    // row was added.
    fakeDialog("OSYSTEMPICKDIALOG", 2);
    auto d = openOn("0102");
    const auto before = cableRowsNow().size();
    d->runCommand("PBCOPY");
    // Start item, the item's level, no prefix, no caption, no list, no texts, the item itself excluded.
    EXPECT_EQ(exchangeLog(), std::vector<std::string>{"OSYSTEMPICKDIALOG 0102 [2]  [] F 0102"});
    EXPECT_EQ(cableRowsNow().size(), before);
}

TEST_F(CableExchange, CopyHandsTheChosenItemToTheEngine) {
    // Line 0103 has no cables anywhere: the engine says so and nothing is refilled.
    fakeDialog("OSYSTEMPICKDIALOG", 0, {{"_XCOB", Value("0103")}});
    auto d = openOn("0102");
    const auto before = cableRowsNow().size();
    // For the engine's own message, which is the only box expected. The selection stays on the
    // target line.
    okBoxes(1);
    d->PBCOPY();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Keine Kabeldaten zum Kopieren gefunden."});
    EXPECT_EQ(cableRowsNow().size(), before);
    EXPECT_EQ(tree(*d).selectedItem(), "0102");
}

TEST_F(CableExchange, CopiedCablesAreListedAtOnce) {
    // Line 0102 has its cable in the other drawing; it comes over to line 0101 here.
    fakeDialog("OSYSTEMPICKDIALOG", 0, {{"_XCOB", Value("0102")}});
    gui::test::onDialog("OXPICKDWGDIALOG", [](gui::Dialog& picker) {
        auto& lb = picker.get<gui::ListBox>("LBDWGS");
        // The list box counts its items from 1 to itemCount, not from 0. The drawing is looked up
        // by its text, so the order of the list does not matter.
        for (int i = 1; i <= lb.itemCount(); ++i)
            if (lb.itemText(i).find("IN-0002") != std::string::npos) lb.setCurrentItemNo(i);
        picker.press("PBOK");
    });
    auto d = openOn("0101");
    auto& lvc = d->page().get<app::OXLV>("LVC");
    ASSERT_EQ(lvc.itemCount(), 2);
    const auto before = cableRowsNow().size();
    d->PBCOPY();
    gui::test::removeDialogHandler("OXPICKDWGDIALOG");
    // One row more in the table and three instead of two in the list: the copy was stored and also
    // shown, without selecting the line again.
    EXPECT_EQ(cableRowsNow().size(), before + 1);
    EXPECT_EQ(tree(*d).selectedItem(), "0101");
    EXPECT_EQ(lvc.itemCount(), 3);
    EXPECT_TRUE(boxTexts().empty());
}

// ---- panel package -------------------------------------------------------------------------------------

TEST_F(CableExchange, ExportHandsTheEndHandlesOverAndPacksOnlyOnJob) {
    // Export runs in two halves. The command chooses the files, saves the tables and leaves a job
    // with the handles; after the job, the callback packs the zip, but only if the status that
    // came back is "JOB".
    setLinks([](CMDIALOGLINKS& l) { l.makePanelExport = [] { return std::make_unique<FakePackage>(); }; });
    for (const char* status : {"JOB", "CANCEL"}) {
        exchangeLog().clear();
        auto d = openOn("0102");
        d->runCommand("PBEXPORT");
        EXPECT_EQ(d->statusToSend(), "JOB");
        EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"PANEL_EXPORT", "0", "H1", "H2", "H3"}));
        // The callback takes no arguments, so the job's status has to be put there before it is
        // called.
        ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS(status, {}));
        d->PBEXPORTCALLBACK();
        // The pending job is gone after the callback, whichever status came back.
        EXPECT_EQ(d->statusToSend(), "CANCEL");
        std::vector<std::string> want = {"SETEXPORTFILE", "SETUPCELFILE", "SAVEDATA 01"};
        if (std::string(status) == "JOB") want.push_back("CREATEZIP");
        EXPECT_EQ(exchangeLog(), want) << status;
    }
    // No file chosen: no job.
    exchangeLog().clear();
    FakePackage::chooseFile = false;
    auto d = openOn("0102");
    d->PBEXPORT();
    EXPECT_EQ(d->statusToSend(), "CANCEL");
    EXPECT_EQ(exchangeLog(), std::vector<std::string>{"SETEXPORTFILE"});
}

// A step that fails (after its own message) ends the export: no job, so no
// package without its cell file or tables.
TEST_F(CableExchange, ExportStopsAtAFailedStep) {
    // One answer is false in each case, and the log must end with that step. The status "CANCEL"
    // shows that no job was left behind for a callback to pack.
    setLinks([](CMDIALOGLINKS& l) { l.makePanelExport = [] { return std::make_unique<FakePackage>(); }; });
    const struct {
        bool cellFile, tablesSaved;
        std::vector<std::string> log;
    } cases[] = {
        {false, true, {"SETEXPORTFILE", "SETUPCELFILE"}},
        {true, false, {"SETEXPORTFILE", "SETUPCELFILE", "SAVEDATA 01"}},
    };
    for (const auto& c : cases) {
        exchangeLog().clear();
        FakePackage::cellFile = c.cellFile;
        FakePackage::tablesSaved = c.tablesSaved;
        auto d = openOn("0102");
        d->PBEXPORT();
        EXPECT_EQ(d->statusToSend(), "CANCEL") << c.cellFile;
        EXPECT_EQ(exchangeLog(), c.log) << c.cellFile;
    }
}

TEST_F(CableExchange, ImportChecksThePackageAndTakesItOverOnJob) {
    setLinks([](CMDIALOGLINKS& l) { l.makePanelExport = [] { return std::make_unique<FakePackage>(); }; });
    const std::string reminder =
        "Verwenden Sie die Funtion \"Adressen reorganisieren\" um die Beschriftung nachzufuehren.";
    // A refused package is cleaned up at once and leaves no job. A cancelled job imports nothing
    // and logs no cleanup. A completed job imports, cleans up the package too and ends with the
    // reminder.
    struct Case {
        bool prepare;
        const char* status;
        std::vector<std::string> log;
        std::vector<std::string> boxes;
    } cases[] = {
        {false, "JOB", {"SETIMPORTFILE", "UNZIP", "PREPAREIMPORT 01", "CLEANUPTEMP"}, {}},
        {true, "CANCEL", {"SETIMPORTFILE", "UNZIP", "PREPAREIMPORT 01"}, {}},
        {true, "JOB", {"SETIMPORTFILE", "UNZIP", "PREPAREIMPORT 01", "IMPORTDATA", "CLEANUPTEMP package"}, {reminder}},
    };
    for (const auto& c : cases) {
        exchangeLog().clear();
        gui::test::reset();
        gui::test::setActive(true);
        FakePackage::prepare = c.prepare;
        auto d = openOn("0101");
        d->PBIMPORT();
        EXPECT_EQ(d->statusToSend(), c.prepare ? "JOB" : "CANCEL");
        // Only an accepted package leaves a job, so the callback is run just for those cases; for
        // the refused one the log must already be complete after PBIMPORT.
        if (c.prepare) {
            EXPECT_EQ(d->resultsToSend(), (std::vector<std::string>{"PANEL_IMPORT", "0"}));
            ASSERT_TRUE(tamo::app::OXCDPUTPARAMETERS(c.status, {}));
            okBoxes(c.boxes.size());
            d->PBIMPORTCALLBACK();
            EXPECT_EQ(tree(*d).selectedItem(), "0101");
            // The tree shows the imported structure only after "JOB".
            EXPECT_EQ(tree(*d).text("0102").find("Importiert") != std::string::npos, std::string(c.status) == "JOB")
                << tree(*d).text("0102");
        }
        EXPECT_EQ(exchangeLog(), c.log) << c.prepare << c.status;
        EXPECT_EQ(boxTexts(), c.boxes) << c.prepare << c.status;
    }
}

// makePanelExport stands at its default here. Export and import each show the same message, hence
// two queued answers, and neither leaves a job.
TEST_F(CableExchange, WithoutThePackageSubsystemExportSaysNotAvailable) {
    auto d = openOn("0101");
    okBoxes(2);
    d->PBEXPORT();
    d->PBIMPORT();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{kNotAvailable, kNotAvailable}));
    EXPECT_EQ(d->statusToSend(), "CANCEL");
}

}  // namespace
