// The raceway part dialogs headless over the fixture catalogue: the part
// properties of selected routes with their type-change test, the routing
// preferences and the program-wide generator, the placing options and angle
// dialogs, and the system and product chooser.
#include <map>
#include <utility>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oyinifile.h"
#include "app/values/oysetup.h"
#include "cadlink/dispatchtable.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxiobject.h"
#include "platform/codepage/codepage.h"
#include "platform/dbf/dbf.h"
#include "platform/fs/fs.h"
#include "platform/gui/messagebox.h"
#include "raceways/dialogs/racewaydialogs.h"
#include "raceways/dialogs/rwpartdialogs.h"
#include "raceways/oxtrdbgen.h"
#include "raceways/tests/rwfixture.h"
#include "raceways/tests/rwprogramfixture.h"

namespace tamo::raceways {
namespace {

using raceway_test::RacewayEnv;
using raceway_test::RwProgramEnv;
namespace stdfs = std::filesystem;

class PartDialogs : public RwProgramEnv {
protected:
    void SetUp() override {
        // The environment comes first, then the program, then the drawing; TearDown takes them
        // down in reverse.
        RacewayEnv::SetUp();
        // Three preferences; the catalogue itself is the fixture's.
        std::string ini = testsupport::readAll(stdfs::path(raceway_test::fixtureFolder()) / "RACEWAY.INI");
        const std::string four = "[PREFERENCES]\nHOWMANY=4";
        // If the fixture no longer held the searched text, find would return npos and replace
        // would throw, so the setup stops instead of running on with four preferences.
        ini.replace(ini.find(four), four.size(), "[PREFERENCES]\nHOWMANY=3");
        // The program gets the address of defaults_. As a member of the fixture it outlives
        // tearDownProgram.
        setUpProgram(ini, "[SETTINGS]\r\n", &defaults_);
        drawing_ = std::make_unique<raceway_test::RwDrawing>(project_ / "in-0001");
    }
    void TearDown() override {
        // The drawing goes before the program it was opened under.
        drawing_.reset();
        tearDownProgram();
        RacewayEnv::TearDown();
    }

    // Picks a row as the user does: the list reacts.
    static void pick(RWSELECTION& s, gui::Dialog& d, const std::string& name, int row) {
        // Setting the row is followed by an explicit LISTBOXSELECT, which refills the dependent
        // lists. Rows count from 1. Callers pass the dialog twice, because it is both the
        // selection and the window.
        d.get<gui::ComboBox>(name).setCurrentItemNo(row);
        s.LISTBOXSELECT(name);
    }

    raceway_test::RwMemoryDefaults defaults_;
    std::unique_ptr<raceway_test::RwDrawing> drawing_;
};

// ---- part properties (service 798)

class PartProperties : public PartDialogs {
protected:
    // A vector, not an initializer_list: the cases below keep their lists past the statement that made them.
    using Props = std::vector<std::pair<int, std::string>>;
    // Builds a route in memory. The property ids used in the tests are 102 for the type, 432 for
    // the product, and 103 and 104 for the two half widths.
    static objects::OXIOBJECTPTR route(const std::string& handle, const Props& props) {
        auto o = std::make_shared<objects::OXIOBJECT>();
        o->SETUPOBJECT("oxITr").SETUPPROPS();
        o->SETPROPVALUE(objects::OXI::KPROPCADHANDLE, handle);
        for (const auto& [id, value] : props) o->SETPROPVALUE(id, value);
        return o;
    }
    // The CAD side's call: the routes and PAR1.
    static void call(const std::vector<objects::OXIOBJECTPTR>& routes, const std::string& par1 = "1") {
        // The blocks of all routes are joined into the exchange file the dialog reads, encoded as
        // CP1252. No routes give an empty file, which is how the empty selection is tested. An
        // ASSERT that fails here leaves this helper, not the calling test.
        std::string text;
        for (const auto& o : routes) text += o->IPCBLOCK();
        ASSERT_TRUE(fs::writeFileAtomic(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_DB),
                                        cp::fromUtf8(text, cp::CodePage::CP1252)));
        // The answer file of an earlier call is removed, so a file found there afterwards was
        // written by the dialog under test.
        stdfs::remove(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD));
        ASSERT_TRUE(app::OXCDPUTPARAMETERS(app::kStatusCallInitial, {par1}));
    }
    // A missing answer file gives an empty list, so callers check the size before they index.
    static std::vector<objects::OXIOBJECTPTR> handedBack() {
        std::vector<objects::OXIOBJECTPTR> out;
        const auto bytes = fs::readFile(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD));
        if (bytes) objects::OXIDATAIPC::PARSE(cp::toUtf8(*bytes, cp::CodePage::CP1252), out);
        return out;
    }
    // Returns type, product and both half widths in the order in which the cases list their
    // expected values.
    static std::vector<std::string> four(const objects::OXIOBJECT& o) {
        std::vector<std::string> out;
        for (int id : {102, 432, 103, 104}) out.push_back(o.GETPROPVALUE(id));
        return out;
    }
};

TEST_F(PartProperties, OpensOnTheMatchingVariantOrOnNone) {
    struct Case {
        const char *type, *product, *half, *system, *productShown, *variant;
    };
    // Type, product and width must all fit. A half of 0.05 makes 0.10 in full and selects RKS 100;
    // 0.15 makes 0.30 and selects RKS 300. Type 8 with a half of 0.1 fits no variant, since RKS
    // 300 has that type but another width, and all three lists then fall to "<ohne>". Halves are
    // matched by value: "0.15" is found although it is written back as "0.15000".
    for (const Case c :
         {Case{"7", "12", "0.05000", "Kabelrinnen", "Rinne RKS", "RKS 100"},
          Case{"8", "12", "0.15", "Kabelrinnen", "Rinne RKS", "RKS 300"},
          Case{"30", "20", "0.03", "Kanaele", "Kanal BK", "BK 60"},
          Case{"8", "12", "0.1", "<ohne>", "<ohne>", "<ohne>"}, Case{"", "", "", "<ohne>", "<ohne>", "<ohne>"}}) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.half);
        call({route("A1", {{102, c.type}, {432, c.product}, {103, c.half}, {104, c.half}})});
        RWPROPSDIALOG d(nullptr, true);
        // The state is 2 while nothing has been confirmed; it becomes 0 after OK and is -1 when
        // there was no route to open on.
        ASSERT_EQ(d._XSIRC, 2);
        EXPECT_EQ(d.caption(), "Verlegesysteme spezifizieren");
        EXPECT_EQ(items(d, "CBSYSTEMS"), "<ohne>|Kabelrinnen|Kanaele");
        EXPECT_EQ(selected(d, "CBSYSTEMS"), c.system);
        EXPECT_EQ(selected(d, "CBPRODUCTS"), c.productShown);
        EXPECT_EQ(selected(d, "CBVARIANTS"), c.variant);
        EXPECT_EQ(d.currentVariant()->_XCDESCR, c.variant);
        if (std::string(c.variant) == "RKS 100") png(d, "RWPROPSDIALOG");
    }
}

// OK writes the chosen variant into every route, or refuses the type change
// with the message and stays open with its selection.
TEST_F(PartProperties, OkTestsTheTypeChangeAgainstTheCompatibilityGroups) {
    struct Case {
        const char* why;
        Props first;
        int system, product, variant;      // rows picked, 0 = as opened
        std::vector<std::string> written;  // empty: refused
    };
    // The cases vary the first route. Width is the sum of both halves: 0.0299999 + 0.03 =
    // 0.0599999 still counts as 0.06, so that case passes without asking the group. A type already
    // set may change only to one its group lists, and an old type without a group allows no
    // change. An old type 0 may become any real variant, but choosing "<ohne>" is refused from
    // type 0 as well as from type 7.
    const std::vector<Case> cases = {
        {"same size again: no test",
         {{102, "7"}, {432, "12"}, {103, "0.05000"}, {104, "0.05000"}},
         0,
         0,
         0,
         {"7", "12", "0.05000", "0.05000"}},
        // Type 30's group does not list 30: only the tolerance lets the same size pass.
        {"halves summing within the tolerance",
         {{102, "30"}, {432, "20"}, {103, "0.0299999"}, {104, "0.03"}},
         3,
         1,
         1,
         {"30", "20", "0.03000", "0.03000"}},
        {"other width, the group lists the type",
         {{102, "7"}, {432, "12"}, {103, "0.05"}, {104, "0.05"}},
         0,
         0,
         2,
         {"007", "12", "0.10000", "0.10000"}},
        {"other width, the group lacks the type", {{102, "30"}, {432, "20"}, {103, "0.1"}, {104, "0.1"}}, 3, 1, 1, {}},
        {"other type listed by the group",
         {{102, "7"}, {432, "12"}, {103, "0.05"}, {104, "0.05"}},
         0,
         0,
         3,
         {"8", "12", "0.15000", "0.15000"}},
        {"other type not listed", {{102, "7"}, {432, "12"}, {103, "0.05"}, {104, "0.05"}}, 3, 1, 1, {}},
        {"no group for the old type", {{102, "8"}, {432, "12"}, {103, "0.15"}, {104, "0.15"}}, 3, 1, 1, {}},
        {"old type 0 takes any id", {{102, "0"}, {432, "12"}}, 2, 1, 3, {"8", "12", "0.15000", "0.15000"}},
        {"old type 0 to none", {{102, ""}}, 1, 1, 1, {}},
        {"old type 7 to none", {{102, "7"}, {103, "0.05"}, {104, "0.05"}}, 1, 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Clears the boxes and queued answers of the case before, so the counts below belong to
        // this case alone.
        gui::test::reset();
        // The second route differs from the first in type and size and carries a fitting in 440.
        // It shows that OK writes the variant to each route handed over and leaves other
        // properties alone.
        call({route("A1", c.first), route("A2", {{102, "30"}, {432, "20"}, {103, "9"}, {104, "1"}, {440, "TEE_H"}})});
        RWPROPSDIALOG d(nullptr, true);
        // System, then product, then variant: a new choice higher up resets the lists below it and
        // would undo an earlier pick.
        if (c.system) pick(d, d, "CBSYSTEMS", c.system);
        if (c.product) pick(d, d, "CBPRODUCTS", c.product);
        if (c.variant) pick(d, d, "CBVARIANTS", c.variant);
        const std::string before = selected(d, "CBVARIANTS");
        // An answer is queued just for the cases that are expected to show a box.
        if (c.written.empty()) gui::test::queueAnswer(gui::IDOK);
        d.PBOK();
        if (c.written.empty()) {
            ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
            EXPECT_EQ(gui::test::shownBoxes()[0].text, "Nicht unterstuetzte Typumwandlung.");
            // Shown behind the application's name.
            const std::string caption = gui::test::shownBoxes()[0].caption;
            // Only the end of the caption is compared, so the application's name in front of it is
            // not fixed here.
            EXPECT_EQ(caption.substr(caption.size() - 5), " Info");
            EXPECT_EQ(gui::test::shownBoxes()[0].flags, gui::MB_ICONINFORMATION | gui::MB_TASKMODAL);
            EXPECT_FALSE(d.isGone());
            // The status stays at CANCEL until an OK has gone through, so a refused change sends
            // no job.
            EXPECT_EQ(d.statusToSend(), "CANCEL");
            EXPECT_EQ(selected(d, "CBVARIANTS"), before);
            EXPECT_FALSE(stdfs::exists(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD)));
            continue;
        }
        EXPECT_TRUE(gui::test::shownBoxes().empty());
        EXPECT_EQ(d._XSIRC, 0);
        EXPECT_EQ(d.statusToSend(), "JOB");
        // The routes travel in the exchange file, so the list of results stays empty.
        EXPECT_TRUE(d.resultsToSend().empty());
        const auto back = handedBack();
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(four(*back[0]), c.written);
        EXPECT_EQ(four(*back[1]), c.written);
        // The fitting is not the dialog's.
        EXPECT_EQ(back[1]->GETPROPVALUE(440), "TEE_H");
    }
}

// Held by the child process; only its copy of memory uses it.
dbf::Table g_partsHeld;

// OK stores the routes in the drawing's database before they go back: a
// store or hand-back that fails is named in a message, answers no job and
// keeps the dialog open; a failed store leaves the stored routes and the
// exchange file as they were.
TEST_F(PartProperties, OkAnswersAJobOnlyWhenTheRoutesAreStoredAndHandedBack) {
    using objects::OXI;
    // The path is taken while the document is open; CLOSEDOCS below sets _XODOC to null.
    const std::string table = drawing_->_XODOC->tablePath();
    const stdfs::path cadFile = objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD);
    // The route records of the drawing's database: CAD handle and stored type.
    const auto stored = [&] {
        std::vector<std::string> out;
        drawing_->_XODOC->ITERATEDB(
            [&](objects::OXIOBJECT& o) {
                out.push_back(o.GETPROPVALUE(OXI::KPROPCADHANDLE) + ":" + o.GETPROPVALUE(OXI::KPROPTRVSTYPE));
                // Returning false lets the walk go on to the next record; both routes are expected
                // in the list.
                return false;
            },
            true, true);
        return out;
    };
    // The two faults strike at different steps: a held database stops the storing, a blocked
    // exchange file stops the hand-back that follows it.
    enum class Fault { None, DatabaseHeld, ExchangeFileBlocked };
    struct Case {
        const char* why;
        Fault fault;
        std::string named;  // in the message; "" for none
        bool job;
        std::vector<std::string> storedAfter;
    };
    // In the last case the database already holds type 8 for both routes although no job is
    // answered, because storing comes before the hand-back. With the database held, the routes
    // keep types 7 and 30 and the message names their handles instead of a path.
    const std::vector<Case> cases = {
        {"stored and handed back", Fault::None, "", true, {"A1:8", "A2:8"}},
        // Another station holds the drawing's database: the CAD side's
        // drawing cannot be opened, and nothing is stored.
        {"database held elsewhere", Fault::DatabaseHeld, "A1, A2", false, {"A1:7", "A2:30"}},
        // A folder stands where the exchange file goes.
        {"exchange file not writable", Fault::ExchangeFileBlocked, cadFile.string(), false, {"A1:8", "A2:8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gui::test::reset();
        // The case before may have left a file or a folder at this path; remove_all takes either
        // and accepts that nothing is there.
        stdfs::remove_all(cadFile);
        const auto first = route("A1", {{102, "7"}, {432, "12"}, {103, "0.05"}, {104, "0.05"}});
        const auto second = route("A2", {{102, "30"}, {432, "20"}, {103, "0.03"}, {104, "0.03"}});
        // The routes as the drawing's database holds them before.
        drawing_->CLOSEDOCS();
        ASSERT_TRUE(drawing_->_XODOC == nullptr);
        // The tables are deleted while the document is closed, so reopening starts from an empty
        // database and the two saved routes are its only records.
        for (const auto& ext : {".TDB", ".DBT", ".EX1"}) stdfs::remove(drawing_->drawing() + ext);
        ASSERT_TRUE(drawing_->OPENDOC(drawing_->drawing()));
        ASSERT_TRUE(drawing_->_XODOC->SAVEOBJECTFAST(*first));
        ASSERT_TRUE(drawing_->_XODOC->SAVEOBJECTFAST(*second));
        ASSERT_EQ(stored(), (std::vector<std::string>{"A1:7", "A2:30"}));
        std::unique_ptr<testsupport::HoldingChild> other;
        if (c.fault == Fault::DatabaseHeld) {
            // This process gives up its own hold on the database first, so the child can open and
            // lock the table.
            drawing_->CLOSEDOCS();
            other = std::make_unique<testsupport::HoldingChild>(
                [&] { return g_partsHeld.open(table, dbf::Share::Shared) && g_partsHeld.flock() ? 'y' : 'n'; });
            // Waiting for the 'y' makes sure the lock is held before the test goes on; an 'n'
            // means the child could not open or lock the table.
            ASSERT_EQ(other->answer(), 'y');
            // The user gives up asking again.
            gui::test::queueAnswer(gui::IDNO);
            // Proves that the lock works before the dialog is tested against it: opening fails and
            // asks once, and the queued No ends the asking.
            EXPECT_FALSE(drawing_->OPENDOC(drawing_->drawing()));
            EXPECT_EQ(gui::test::shownBoxes().size(), 1u);
            // Drops the box of this trial opening, which would otherwise be counted as the
            // dialog's.
            gui::test::reset();
        }
        call({first, second});
        // The folder has to be made after call(), whose remove would delete an empty folder at
        // this path and so lift the block.
        if (c.fault == Fault::ExchangeFileBlocked) stdfs::create_directories(cadFile);
        RWPROPSDIALOG d(nullptr, true);
        // The first route opens on the system and product that hold this variant, so the variant
        // alone needs picking.
        pick(d, d, "CBVARIANTS", 3);  // RKS 300: type 8
        if (!c.named.empty()) gui::test::queueAnswer(gui::IDOK);
        d.PBOK();
        // The lock has to go before the stored routes can be read, and the document closed above
        // must be opened again. In the other two cases it has stayed open.
        if (other) {
            other->release();
            ASSERT_TRUE(drawing_->OPENDOC(drawing_->drawing()));
        }
        EXPECT_EQ(stored(), c.storedAfter);
        if (c.job) {
            EXPECT_TRUE(gui::test::shownBoxes().empty());
            EXPECT_EQ(d._XSIRC, 0);
            EXPECT_EQ(d.statusToSend(), "JOB");
            const auto back = handedBack();
            ASSERT_EQ(back.size(), 2u);
            // Type 8 is written with two halves of 0.15000, which make the 0.30 of RKS 300.
            EXPECT_EQ(four(*back[0]), (std::vector<std::string>{"8", "12", "0.15000", "0.15000"}));
            continue;
        }
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
        EXPECT_EQ(gui::test::shownBoxes()[0].text, "Die Daten konnten nicht gespeichert werden:\r\n" + c.named);
        EXPECT_EQ(gui::test::shownBoxes()[0].flags, gui::MB_ICONERROR | gui::MB_TASKMODAL);
        EXPECT_FALSE(d.isGone());
        EXPECT_EQ(d.statusToSend(), "CANCEL");
        // Nothing went back: no file, or the folder that stood there.
        EXPECT_FALSE(stdfs::is_regular_file(cadFile));
    }
    // A folder left behind would block the exchange file of whatever runs next.
    stdfs::remove_all(cadFile);
}

TEST_F(PartProperties, NewSystemSelectsItsFirstProductAndVariantNewProductItsFirstVariant) {
    call({route("A1", {{102, "8"}, {432, "12"}, {103, "0.15"}, {104, "0.15"}})});
    RWPROPSDIALOG d(nullptr, true);
    EXPECT_EQ(selected(d, "CBVARIANTS"), "RKS 300");
    // The second product has no variants. Its list shows "<ohne>", and the current variant is an
    // entry with an empty id, not a null pointer.
    pick(d, d, "CBPRODUCTS", 2);
    EXPECT_EQ(items(d, "CBVARIANTS"), "<ohne>");
    EXPECT_EQ(d.currentVariant()->_XCID, "");
    pick(d, d, "CBPRODUCTS", 1);
    EXPECT_EQ(selected(d, "CBVARIANTS"), "RKS 100");
    // One pick in the system list moves all three levels: the first product of the new system and
    // that product's first variant become current.
    pick(d, d, "CBSYSTEMS", 3);
    EXPECT_EQ(selected(d, "CBPRODUCTS"), "Kanal BK");
    EXPECT_EQ(selected(d, "CBVARIANTS"), "BK 60");
    EXPECT_EQ(d.currentVariant()->_XCID, "30");
    pick(d, d, "CBSYSTEMS", 2);
    EXPECT_EQ(selected(d, "CBPRODUCTS"), "Rinne RKS");
    EXPECT_EQ(selected(d, "CBVARIANTS"), "RKS 100");
    // Row 1 is "<ohne>", which leaves the same single entry in both lists below.
    pick(d, d, "CBSYSTEMS", 1);
    EXPECT_EQ(items(d, "CBPRODUCTS"), "<ohne>");
    EXPECT_EQ(items(d, "CBVARIANTS"), "<ohne>");
    pick(d, d, "CBVARIANTS", 1);
    // The "<ohne>" entry can be picked like a variant and has width 0.
    EXPECT_EQ(d.currentVariant()->_XFWIDTH, 0.0);
}

TEST_F(PartProperties, Par1ZeroHidesThePreferencesButton) {
    // PAR1 is read as a number: "0.0" hides the button just as "0" does, and any other value tried
    // here shows it.
    for (const auto& [par1, visible] :
         std::vector<std::pair<std::string, bool>>{{"0", false}, {"1", true}, {"0.0", false}, {"2", true}}) {
        SCOPED_TRACE(par1);
        call({route("A1", {{102, "7"}})}, par1);
        RWPROPSDIALOG d(nullptr, true);
        EXPECT_EQ(d.get<gui::Button>("PBPREF").isVisible(), visible);
    }
}

TEST_F(PartProperties, CancelAndAnEmptySelection) {
    call({route("A1", {{102, "7"}})});
    {
        RWPROPSDIALOG d(nullptr, true);
        // A changed selection makes sure that there is something for Cancel to drop.
        pick(d, d, "CBVARIANTS", 3);
        // SHOW runs modally, so the callback that presses the button is registered beforehand;
        // without it nothing would end the dialog.
        gui::test::onDialog("RWPROPSDIALOG", [](gui::Dialog& dlg) { dlg.press("PBCANCEL"); });
        d.SHOW();
        EXPECT_EQ(d._XSIRC, 2);
        EXPECT_EQ(d.statusToSend(), "CANCEL");
        EXPECT_FALSE(stdfs::exists(objects::OXIDATAIPC::exchangeFile(objects::OXIDATAIPC::FILE_CAD)));
    }
    call({});
    RWPROPSDIALOG d(nullptr, true);
    // Without a route the dialog reports -1, which sets it apart from a cancel with 2.
    EXPECT_EQ(d._XSIRC, -1);
}

TEST_F(PartProperties, PreferencesButtonOpensThePreferencesModally) {
    call({route("A1", {{102, "7"}})});
    RWPROPSDIALOG d(nullptr, true);
    pick(d, d, "CBSYSTEMS", 2);
    pick(d, d, "CBVARIANTS", 3);
    // Registered by the name of the inner dialog, so it acts on the preferences and not on the
    // part dialog that opens them.
    gui::test::onDialog("RWPREFDIALOG", [](gui::Dialog& dlg) {
        dynamic_cast<gui::ListView&>(*dlg.control("LVPREF")).setCheckedByUser(3, true);
        dlg.press("PBOK");
    });
    // Returns when the inner dialog has closed, so its stored result can be checked straight
    // after.
    d.PBPREF();
    EXPECT_EQ(gui::test::shownDialogs(), std::vector<std::string>{"RWPREFDIALOG"});
    EXPECT_EQ(defaults_.values["RWPREF_ACTIVE"], Value(std::string("3")));
    EXPECT_FALSE(d.isGone());
    // The unsaved choice in the outer dialog has to survive the inner one, including the variant
    // behind the shown text.
    EXPECT_EQ(selected(d, "CBVARIANTS"), "RKS 300");
    EXPECT_EQ(d.currentVariant()->_XCID, "8");
}

TEST_F(PartProperties, StartUpRegistersTheDialogForTheCadSide) {
    // Removed first, so a registration made by the setup cannot make the check below pass.
    cadlink::unregisterDialogClass("RWPROPSDIALOG");
    installRacewayPartDialogs();
    EXPECT_TRUE(cadlink::dialogClassRegistered("RWPROPSDIALOG"));
}

// ---- routing preferences

class RoutingPreferences : public PartDialogs {
protected:
    static gui::ListView& list(gui::Dialog& d) { return d.get<gui::ListView>("LVPREF"); }
    // One character per row from row 1 on: "-x-" means that row 2 of three is ticked.
    static std::string checks(gui::Dialog& d) {
        std::string out;
        for (int n = 1; n <= list(d).itemCount(); ++n) out += list(d).isChecked(n) ? "x" : "-";
        return out;
    }
};

TEST_F(RoutingPreferences, StoredTagChecksRowsAndOkStoresTheTickedOnes) {
    struct Case {
        std::optional<std::string> stored;
        std::string shown;
        int tick;  // row ticked before OK, 0 none
        std::string written;
    };
    // The stored text is a comma list of row numbers. Empty parts are skipped and a number without
    // a row, such as 7, is dropped, so OK then stores "". The list is written in row order:
    // ",,3,1," with row 2 ticked as well becomes "1,2,3".
    for (const Case& c : {Case{std::nullopt, "---", 0, ""}, Case{std::string("2"), "-x-", 3, "2,3"},
                          Case{std::string("7"), "---", 0, ""}, Case{std::string(",,3,1,"), "x-x", 2, "1,2,3"},
                          Case{std::string("1"), "x--", 0, "1"}}) {
        SCOPED_TRACE(c.stored.value_or("(missing)"));
        // Removes what OK stored in the case before; otherwise the case without a stored value
        // would find the key.
        defaults_.values.clear();
        if (c.stored) defaults_.values["RWPREF_ACTIVE"] = Value(*c.stored);
        RWPREFDIALOG d(nullptr);
        EXPECT_EQ(d.caption(), "Preaferenzen");
        // Three rows, from the HOWMANY=3 that SetUp puts into the INI.
        ASSERT_EQ(list(d).itemCount(), 3);
        EXPECT_EQ(list(d).text(1, "RWPREF_DESCR"), "Bogen statt T-Stueck");
        EXPECT_EQ(checks(d), c.shown);
        if (c.stored == std::optional<std::string>("2")) png(d, "RWPREFDIALOG");
        // Ticks the row as a user action, so the dialog sees it the same way.
        if (c.tick) list(d).setCheckedByUser(c.tick, true);
        d.PBOK();
        EXPECT_EQ(d._XSIRC, 0);
        EXPECT_EQ(defaults_.values["RWPREF_ACTIVE"], Value(c.written));
    }
}

TEST_F(RoutingPreferences, ProgramWideGeneratorFollowsOkAndNotCancel) {
    // Stored before the generator is fetched, so its preferences start with number 2 active and
    // number 1 off.
    defaults_.values["RWPREF_ACTIVE"] = Value(std::string("2"));
    OXTRDBGEN& engine = GETRWENGINEOBJECT();
    ASSERT_TRUE(engine._XOPREFERENCES);
    // With preference 1 off there is no replacement for this fitting, and the answer is an empty
    // string.
    EXPECT_EQ(engine._XOPREFERENCES->GETIDSTRING(7, "TEE_H"), "");
    {
        RWPREFDIALOG d(nullptr);
        list(d).setCheckedByUser(1, true);
        gui::test::onDialog("RWPREFDIALOG", [](gui::Dialog& dlg) { dlg.press("PBCANCEL"); });
        d.SHOW();
        EXPECT_EQ(d._XSIRC, 2);
    }
    EXPECT_EQ(defaults_.values["RWPREF_ACTIVE"], Value(std::string("2")));
    // The tick made before Cancel must reach neither the stored list nor the generator already in
    // use.
    EXPECT_EQ(engine._XOPREFERENCES->GETIDSTRING(7, "TEE_H"), "");
    RWPREFDIALOG d(nullptr);
    list(d).setCheckedByUser(1, true);
    d.PBOK();
    EXPECT_EQ(defaults_.values["RWPREF_ACTIVE"], Value(std::string("1,2")));
    // OK changes the preferences inside the existing generator. References to it that are held
    // elsewhere, like engine here, stay valid and see the new state.
    EXPECT_EQ(&GETRWENGINEOBJECT(), &engine);
    // Preference 1 is now active and replaces the tee with a bend.
    EXPECT_EQ(engine._XOPREFERENCES->GETIDSTRING(7, "TEE_H"), "TEE_BEND");
    // The replacement is also found for another type and for an id given in lower case.
    EXPECT_EQ(engine._XOPREFERENCES->GETIDSTRING(8, "tee_x"), "TEE_BEND");
}

// ---- placing options and angle

class InsertOptions : public PartDialogs {
protected:
    // Sets just the crossing flag, the one property of the definition these tests vary.
    static RWFITTINGDEF definition(bool crossing) {
        RWFITTINGDEF def;
        def._XLCROSSINGPOINT = crossing;
        return def;
    }
    // Gives the name of the first checked button in list order, or "" when none is checked.
    static std::string pressed(gui::Dialog& d) {
        for (const char* b :
             {"RBP1", "RBP2", "RBP3", "RBP4", "RBP5", "RBP6", "RBP7", "RBP8", "RBP9", "RBINS", "RBCROSSING"})
            if (d.get<gui::Button>(b).isChecked()) return b;
        return "";
    }
};

TEST_F(InsertOptions, StoredModeChoosesTheCursorPosition) {
    struct Case {
        std::optional<Value> stored;
        bool crossing;
        std::string pressed;
        int mode;  // after OK
    };
    // Modes 1 to 9 are the nine positions, -1 is RBINS and -2 is RBCROSSING. Values outside these,
    // such as 0 and 10, fall back to RBINS, and so does -2 when the definition has no crossing
    // point. OK then stores the mode in force, so a stored 10 becomes -1. A mode stored as the
    // text "9" is read like the number.
    for (const Case& c : {Case{std::nullopt, true, "RBINS", -1}, Case{Value(-2.0), false, "RBINS", -1},
                          Case{Value(-2.0), true, "RBCROSSING", -2}, Case{Value(0.0), true, "RBINS", -1},
                          Case{Value(10.0), true, "RBINS", -1}, Case{Value(5.0), false, "RBP5", 5},
                          Case{Value(std::string("9")), true, "RBP9", 9}, Case{Value(1.0), true, "RBP1", 1}}) {
        SCOPED_TRACE(c.pressed + (c.crossing ? " crossing" : ""));
        defaults_.values.clear();
        if (c.stored) defaults_.values["RWINSERT_MODE"] = *c.stored;
        const RWFITTINGDEF def = definition(c.crossing);
        RWINSERTOPTIONSDIALOG d(nullptr, false, 45.0, &def);
        EXPECT_EQ(pressed(d), c.pressed);
        EXPECT_EQ(d.get<gui::Button>("RBCROSSING").isEnabled(), c.crossing);
        // The 45.0 passed to the constructor is not the result; the angle stays 0 until OK takes
        // it from the field.
        EXPECT_EQ(d._XFHANGLE, 0.0);
        if (c.pressed == "RBINS" && !c.crossing) png(d, "RWINSERTOPTIONSDIALOG");
        d.PBOK();
        EXPECT_EQ(d._XSIRC, 0);
        EXPECT_EQ(d._XISYMMODE, c.mode);
        EXPECT_EQ(defaults_.values["RWINSERT_MODE"], Value(static_cast<double>(c.mode)));
    }
    // No definition: no crossing point either.
    defaults_.values["RWINSERT_MODE"] = Value(-2.0);
    // Without a definition the stored -2 is treated as for a part that has no crossing point.
    RWINSERTOPTIONSDIALOG d(nullptr, false, 0.0, nullptr);
    EXPECT_EQ(pressed(d), "RBINS");
    EXPECT_FALSE(d.get<gui::Button>("RBCROSSING").isEnabled());
}

TEST_F(InsertOptions, AnglesAreStoredWithTwoDecimalsAndShownByBothDialogs) {
    struct Case {
        const char* button;  // nullptr: type `text`
        std::string text, slope;
        double angle, slopeAngle;
        std::string stored, storedSlope;
    };
    // Text that is not a number counts as 0, for "abc" and "x1" alike. The preset buttons put
    // their angle into the field, so PBROT270 is stored as "270.00". There is no upper limit or
    // wrapping at 360: 12345678.9 comes back unchanged.
    for (const Case& c :
         {Case{"PBROT270", "", "5", 270, 5, "270.00", "5.00"},
          Case{nullptr, "abc", "-12.345", 0, -12.345, "0.00", "-12.35"},
          Case{nullptr, "33.3333", "x1", 33.3333, 0, "33.33", "0.00"}, Case{"PBROT90", "", "", 90, 0, "90.00", "0.00"},
          Case{nullptr, "12345678.9", "0", 12345678.9, 0, "12345678.90", "0.00"}}) {
        SCOPED_TRACE(c.stored);
        // The dialog is given the address of the definition, so the definition is declared first
        // and outlives it.
        const RWFITTINGDEF def = definition(true);
        RWINSERTOPTIONSDIALOG d(nullptr, false, 0.0, &def);
        if (c.button)
            d.press(c.button);
        else
            d.get<gui::Edit>("SLEROT").setText(c.text);
        d.get<gui::Edit>("SLESLOPE").setText(c.slope);
        d.PBOK();
        // The dialog's own result keeps all digits while the stored text is rounded: 33.3333 is
        // returned, "33.33" is stored.
        EXPECT_EQ(d._XFHANGLE, c.angle);
        EXPECT_EQ(d._XFSLOPEANGLE, c.slopeAngle);
        EXPECT_EQ(defaults_.values["RWINSERT_HANGLE"], Value(c.stored));
        EXPECT_EQ(defaults_.values["RWINSERT_SLOPEANGLE"], Value(c.storedSlope));
        // The next opening of either dialog shows the stored angle.
        RWANGLEDIALOG angle(nullptr);
        // Both dialogs share the one stored angle, so a value confirmed in one is the starting
        // value of the other.
        EXPECT_EQ(angle.get<gui::Edit>("SLEROT").text(), c.stored);
        RWINSERTOPTIONSDIALOG again(nullptr, false, 0.0, &def);
        EXPECT_EQ(again.get<gui::Edit>("SLEROT").text(), c.stored);
        EXPECT_EQ(again.get<gui::Edit>("SLESLOPE").text(), c.storedSlope);
    }
}

TEST_F(InsertOptions, FirstOpeningShowsZeroAndAnEmptyErrorLine) {
    const RWFITTINGDEF def = definition(true);
    // Nothing is stored yet, so the fields show a plain "0" without decimals, and the 90.0 passed
    // in does not appear in them.
    RWINSERTOPTIONSDIALOG d(nullptr, false, 90.0, &def);
    EXPECT_EQ(d.get<gui::Edit>("SLEROT").text(), "0");
    EXPECT_EQ(d.get<gui::Edit>("SLESLOPE").text(), "0");
    EXPECT_FALSE(d.get<gui::FixedText>("ERRMSG").isVisible());
    EXPECT_EQ(d.caption(), "Bauteil platzieren / Optionen");
    RWANGLEDIALOG a(nullptr);
    EXPECT_EQ(a.get<gui::Edit>("SLEROT").text(), "0");
    EXPECT_EQ(a.caption(), "Winkel");
}

TEST_F(InsertOptions, CancelStoresNothing) {
    defaults_.values["RWINSERT_MODE"] = Value(3.0);
    defaults_.values["RWINSERT_HANGLE"] = Value(std::string("45.00"));
    // A copy of the whole map, so the comparison at the end also notices a key that was added.
    const auto before = defaults_.values;
    const RWFITTINGDEF def = definition(true);
    {
        RWINSERTOPTIONSDIALOG d(nullptr, false, 0.0, &def);
        gui::test::onDialog("RWINSERTOPTIONSDIALOG", [](gui::Dialog& dlg) {
            // Both the angle and the position are changed before Escape, so there is something to
            // lose in each.
            dlg.press("PBROT180");
            dlg.press("RBP7");
            dlg.pressEscape();
        });
        d.SHOW();
        EXPECT_EQ(d._XSIRC, 2);
        // The pressed 180 stays in the field; the result is not touched without OK.
        EXPECT_EQ(d._XFHANGLE, 0.0);
    }
    RWANGLEDIALOG a(nullptr);
    gui::test::onDialog("RWANGLEDIALOG", [](gui::Dialog& dlg) {
        dlg.press("PBROT270");
        dlg.press("PBCANCEL");
    });
    a.SHOW();
    EXPECT_EQ(a._XSIRC, 2);
    EXPECT_EQ(defaults_.values, before);
}

TEST_F(InsertOptions, AngleDialogOkReturnsAndStoresTheAngle) {
    RWANGLEDIALOG a(nullptr);
    png(a, "RWANGLEDIALOG");
    gui::test::onDialog("RWANGLEDIALOG", [](gui::Dialog& dlg) {
        dlg.press("PBROT180");
        dlg.press("PBOK");
    });
    a.SHOW();
    EXPECT_EQ(a._XSIRC, 0);
    EXPECT_EQ(a._XFHANGLE, 180.0);
    EXPECT_EQ(defaults_.values["RWINSERT_HANGLE"], Value(std::string("180.00")));
    // The angle dialog must not write the placing mode. The check uses count because operator[]
    // would insert the key it looks for.
    EXPECT_EQ(defaults_.values.count("RWINSERT_MODE"), 0u);
}

// ---- system and product chooser

TEST_F(PartDialogs, ProductChooserListsSystemsWithoutNoneAndFollowsTheSystem) {
    RWDEFAULTSDIALOG d(nullptr);
    EXPECT_EQ(d.caption(), "Voreinstellungen Projekt");
    // There is no "<ohne>" row here, so the rows lie one lower than in the part properties:
    // Kanaele is row 2, not 3.
    EXPECT_EQ(items(d, "CBSYSTEMS"), "Kabelrinnen|Kanaele");
    EXPECT_EQ(selected(d, "CBSYSTEMS"), "Kabelrinnen");
    EXPECT_EQ(items(d, "CBPRODUCTS"), "Rinne RKS|Rinne ohne Groessen");
    EXPECT_EQ(selected(d, "CBPRODUCTS"), "Rinne RKS");
    png(d, "RWDEFAULTSDIALOG");
    pick(d, d, "CBPRODUCTS", 2);
    // Choosing a product works downwards only and leaves the system list as it was.
    EXPECT_EQ(items(d, "CBSYSTEMS"), "Kabelrinnen|Kanaele");
    pick(d, d, "CBSYSTEMS", 2);
    EXPECT_EQ(items(d, "CBPRODUCTS"), "Kanal BK");
    const auto before = defaults_.values;
    gui::test::onDialog("RWDEFAULTSDIALOG", [](gui::Dialog& dlg) { dlg.press("PBOK"); });
    d.SHOW();
    EXPECT_EQ(d._XSIRC, 0);
    // OK closes this dialog with 0 but stores nothing in the defaults.
    EXPECT_EQ(defaults_.values, before);
}

TEST_F(PartDialogs, ProductChooserShowsNoneForASystemWithoutProducts) {
    // A catalogue of its own: one system without products.
    const stdfs::path folder = folder_->path() / "noproducts";
    // The first system has no products and the second has one, so the same lists can be seen both
    // empty and filled.
    testsupport::writeAll(folder / "RACEWAY.INI",
                          "[SYSTEMS]\r\nHowMany=2\r\n[SYSTEM1]\r\nDescr=Leer\r\nProducts=0\r\n"
                          "[SYSTEM2]\r\nDescr=Rohre\r\nProducts=1\r\n[SYSTEM2_1]\r\nDESCR=Rohr M20\r\nID=5\r\n");
    // Declared before the chooser, which is built on a reference to it and must not outlive it.
    RWDATA data(folder.string());
    // Joins the window and the selection over the small catalogue. Bases are built in the order
    // they are declared, so the window has to come first: the selection is handed *this as its
    // dialog.
    class Chooser : public RWDEFAULTSWIN, public RWSELECTION {
    public:
        explicit Chooser(const RWDATA& d)
            : RWDEFAULTSWIN(nullptr), RWSELECTION(*this, d, {"CBSYSTEMS", "CBPRODUCTS", "", false}) {
            // The order matters: the systems are listed first, then the current one is set, and
            // the products are listed for that system.
            FILLSYSTEMS(1);
            SETSYSTEM();
            DISPLAYPRODUCTS();
        }
    } d(data);
    EXPECT_EQ(items(d, "CBSYSTEMS"), "Leer|Rohre");
    // A system without products still gives the list one row, "<ohne>", so there is an entry to
    // select.
    EXPECT_EQ(items(d, "CBPRODUCTS"), "<ohne>");
    EXPECT_EQ(d.currentSystem()->_XCDESCR, "Leer");
    d.get<gui::ComboBox>("CBSYSTEMS").setCurrentItemNo(2);
    d.LISTBOXSELECT("CBSYSTEMS");
    EXPECT_EQ(items(d, "CBPRODUCTS"), "Rohr M20");
    // A default that selects no entry falls back to the first.
    d.FILLSYSTEMS(9);
    // The default 9 lies beyond the two systems, so row 1 is chosen, although row 2 was current
    // before.
    EXPECT_EQ(d.get<gui::ComboBox>("CBSYSTEMS").currentItemNo(), 1);
}

}  // namespace
}  // namespace tamo::raceways
