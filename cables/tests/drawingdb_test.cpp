// End symbols and raceway segments sought in a real object database of the
// current drawing, written through the document manager.
#include <gtest/gtest.h>

#include <map>

#include "cablefixture.h"
#include "cables/oxcmcable.h"
#include "cables/oxcmkabzl.h"
#include "drawings/oxdwg.h"
#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "results/oxm.h"

using namespace cables_test;
using tamo::cables::OXCM;
using tamo::cables::OXCMCABLE;
using tamo::cables::OXCMSEEK;
using tamo::cables::OXCMSYMBOLPTR;
using tamo::objects::OXI;

namespace {

// What the library holds and the numbers it was asked for, kept across its loads.
struct LibraryState {
    // GETSYM copies this text into the record at the moment of the call, so a test that changes it
    // sees which records were built before and which after.
    std::string descr = "Steckdose";
    // One entry for each GETSYM call in call order, repeats and unknown numbers included. Its size
    // therefore tells how often the library was really consulted.
    std::vector<std::string> asked;
};

// A symbol library that knows the symbol numbers it was given.
class Library : public tamo::objects::SymbolLibrary {
public:
    // The state is shared and not owned alone, because the library object itself is made anew on
    // each load, while the test goes on reading and changing the same state.
    explicit Library(std::shared_ptr<LibraryState> state) : state_(std::move(state)) {}
    tamo::objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    tamo::objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    tamo::objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        // Logged before the number is tested, so a miss such as 99999 leaves its trace too.
        state_->asked.emplace_back(oz);
        if (oz != "00101") return nullptr;
        auto r = std::make_shared<tamo::objects::SymbolRecord>();
        r->_XCOZ = std::string(oz);
        r->_XCDESCR = state_->descr;
        return r;
    }
    // Hands out a plain pointer; the tree stays alive through typesTree, which shares ownership
    // with the links that set it.
    tamo::classification::OYOBS* types() override { return typesTree.get(); }
    std::shared_ptr<tamo::classification::OYOBS> typesTree;
    std::string GETLAYER(const tamo::classification::OYOB&,
                         const std::vector<tamo::classification::OYOBPTR>&) override {
        return {};
    }

private:
    std::shared_ptr<LibraryState> state_;
};

// The connections a document manager asks for, all answered from the test's directory. Each
// library it creates is a new object over the one LibraryState, which is how a reload can be told
// from a reuse.
class Links : public tamo::objects::DocManLinks {
public:
    explicit Links(std::string dir) : dir_(std::move(dir)) {}
    std::unique_ptr<tamo::objects::SymbolLibrary> createSymbolLibrary() override {
        // A null library stands for an installation without one. The flag is read when a library
        // is created, so changing it does nothing to a library that is already loaded.
        if (!withLibrary) return nullptr;
        auto library = std::make_unique<Library>(state);
        // The tree is taken over at creation; types has to be set before the first library is
        // made, as SetUp does.
        library->typesTree = types;
        return library;
    }
    std::string masterDataDirectory() override { return dir_; }
    std::string mainSettingsFile() override { return dir_ + "/MVLT.INI"; }
    std::string projectSettingsFile() override { return dir_ + "/MVLT.INI"; }
    bool localSettingsFolderActive() override { return false; }
    void trace(const std::string&) override {}
    bool withLibrary = true;
    std::shared_ptr<tamo::classification::OYOBS> types;
    std::shared_ptr<LibraryState> state = std::make_shared<LibraryState>();

private:
    std::string dir_;
};

using Props = std::map<int, std::string>;

}  // namespace

// A real drawing database with one object for each situation an end or raceway seek can meet: 1A
// complete, 2B stored as an external object, 4D a second placed symbol, 3C with a number the
// library lacks, R1 a full raceway and R2 one with nothing but its handle. Handle 9F is left out
// on purpose, for the seeks that must fail.
class DrawingDb : public CableTest {
protected:
    void SetUp() override {
        CableTest::SetUp();
        // The links are built and registered before OPENDOC, so that the manager finds the test's
        // directory and library from its first request on.
        links = std::make_unique<Links>(dir_.string());
        links->types = tree(2, {{"01", "Steckdose"}});
        tamo::objects::setDocManLinks(links.get());
        tamo::objects::installDocManager(&manager);
        ASSERT_TRUE(manager.OPENDOC(path("EG01")));
        // The later saves go through _XODOC, so SetUp ends here if opening left no document.
        ASSERT_NE(manager._XODOC, nullptr);
        // Drawing in millimetres at 1:1.
        save(OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "1"}, {OXI::KPROPSETTINGSSCALEFACTOR, "1"}});
        // The complete case: known number, position, cable link, type 01 from the type tree and
        // room 0101, which the room test puts into its building tree.
        save(OXI::KOBJECTTYPESYM, {{OXI::KPROPCADHANDLE, "1A"},
                                   {OXI::KPROPSYMOZ, "00101"},
                                   {OXI::KPROPCADCOORD3D, "1000,2000,300"},
                                   {OXI::KPROPCMLINK, "010101"},
                                   {OXI::KPROPTYPE, "01"},
                                   {OXI::KPROPOB3OZ, "0101"}});
        save(OXI::KOBJECTTYPEEXTOBJ,
             {{OXI::KPROPCADHANDLE, "2B"}, {OXI::KPROPSYMOZ, "00101"}, {OXI::KPROPCADCOORD3D, "9000,2000,300"}});
        // Placed at the same height as 1A, so that the distance between the two depends on x and y
        // alone.
        save(OXI::KOBJECTTYPESYM,
             {{OXI::KPROPCADHANDLE, "4D"}, {OXI::KPROPSYMOZ, "00101"}, {OXI::KPROPCADCOORD3D, "4000,6000,300"}});
        // Saved without a position and with room 0199, which the building tree of the room test
        // does not contain. Its type 01 is known, so the type text can be had without a library
        // record.
        save(OXI::KOBJECTTYPESYM, {{OXI::KPROPCADHANDLE, "3C"},
                                   {OXI::KPROPSYMOZ, "99999"},
                                   {OXI::KPROPTYPE, "01"},
                                   {OXI::KPROPOB3OZ, "0199"}});
        // The second coordinate has two numbers instead of three, to show what becomes of a
        // missing height.
        save(OXI::KOBJECTTYPETR, {{OXI::KPROPCADHANDLE, "R1"},
                                  {OXI::KPROPCADCOORD1, "1000,5000,2500"},
                                  {OXI::KPROPCADCOORD2, "8000,5000"},
                                  {OXI::KPROPCADLENGTH, "7000"},
                                  {OXI::KPROPTRNAME, "T1"},
                                  {OXI::KPROPVA, "E"},
                                  {OXI::KPROPTRLENGTHV1, "1200"},
                                  {OXI::KPROPTRLENGTHV2, "800"},
                                  {OXI::KPROPTRVAV, "V"}});
        save(OXI::KOBJECTTYPETR, {{OXI::KPROPCADHANDLE, "R2"}});
    }
    // The documents are closed while the manager and the links are still registered. Both
    // registrations hold plain pointers to members of this fixture and are cleared before those
    // members are destroyed.
    void TearDown() override {
        manager.CLOSEDOCS();
        tamo::objects::installDocManager(nullptr);
        tamo::objects::setDocManLinks(nullptr);
        CableTest::TearDown();
    }
    // Saves one object with the given properties, the others staying as SETUPPROPS leaves them.
    // The map must hold at least one entry, since the failure message shows the value of the
    // lowest property id. A failed assertion returns from this method only, not from the caller.
    void save(std::string_view type, const Props& props) {
        tamo::objects::OXIOBJECT o;
        o.SETUPOBJECT(type).SETUPPROPS();
        for (const auto& [id, value] : props) o.SETPROPVALUE(id, value);
        ASSERT_TRUE(manager._XODOC->SAVEOBJECT(o)) << props.begin()->second;
    }

    // Declared before the manager and therefore destroyed after it, as members go in reverse
    // order.
    std::unique_ptr<Links> links;
    tamo::objects::OXIDOCMANAGER manager;
    std::shared_ptr<OXCM> engine = std::make_shared<OXCM>();
};

TEST_F(DrawingDb, EndSymbolsBySymbolThenExternalObject) {
    struct Case {
        const char* handle;
        OXCMSEEK result;
        const char* coord;
        const char* link;
    };
    // Four outcomes: a symbol, an external object without a link, an object whose library symbol
    // is missing, and no object at all.
    for (auto k :
         {Case{"1A", OXCMSEEK::FOUND, "1000,2000,300", "010101"}, Case{"2B", OXCMSEEK::FOUND, "9000,2000,300", ""},
          Case{"3C", OXCMSEEK::NOLIBRARY, "", ""}, Case{"9F", OXCMSEEK::NOTFOUND, "", ""}}) {
        OXCMSYMBOLPTR s;
        EXPECT_EQ(engine->SEEKENDSYMBOL(k.handle, s), k.result) << k.handle;
        // Just the missing object leaves the pointer null. With NOLIBRARY the caller still
        // receives a symbol with its handle and object, but with an empty _XOSYM, which the checks
        // below tell apart.
        if (k.result == OXCMSEEK::NOTFOUND) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->_XCHANDLE, k.handle);
        EXPECT_EQ(s->_XCCOORD3D, k.coord);
        EXPECT_EQ(s->_XCLINK, k.link);
        EXPECT_EQ(bool(s->_XOSYM), k.result == OXCMSEEK::FOUND);
        ASSERT_NE(s->_XOOBJECT, nullptr);
    }
}

TEST_F(DrawingDb, StatusTextsOnTheDrawing) {
    struct Case {
        const char* handle;
        const char* status;
        bool connected;
    };
    // An empty handle has its own text and is not treated as a symbol that could not be found. The
    // end is connected exactly where the status is empty; for 3C the seek does yield a symbol, yet
    // the cable does not keep it.
    for (auto k : {Case{"", "Nicht verbunden.", false}, Case{"9F", "Symbol nicht gefunden !", false},
                   Case{"3C", "Symbol nicht in Bibliothek !", false}, Case{"1A", "", true}}) {
        OXCMCABLE c(engine);
        c._XCHFROM = k.handle;
        EXPECT_EQ(c.CONNECTFROM(), k.connected) << k.handle;
        EXPECT_EQ(c._XCHFROMSTATUS, k.status) << k.handle;
        EXPECT_EQ(bool(c._XOSYMBOLFROM), k.connected) << k.handle;
    }
}

TEST_F(DrawingDb, WithoutSymbolLibraryNoEndHasALibrarySymbol) {
    // Both steps are needed: closing drops a library that may be loaded already, and the flag
    // makes the next request for one come back empty. Otherwise 1A would be FOUND, as in the first
    // test.
    manager.CLOSESL();
    links->withLibrary = false;
    OXCMSYMBOLPTR s;
    EXPECT_EQ(engine->SEEKENDSYMBOL("1A", s), OXCMSEEK::NOLIBRARY);
}

TEST_F(DrawingDb, RoomAndTypeDescriptions) {
    // Room texts come from the tree passed to GETOB3DESCR, type texts from the tree the library
    // carries, so the two are looked up independently.
    const auto building = tree(1, {{"01", "EG"}, {"0101", "Raum 1"}});
    OXCMSYMBOLPTR placed, foreign, bare;
    engine->SEEKENDSYMBOL("1A", placed);
    engine->SEEKENDSYMBOL("3C", foreign);
    engine->SEEKENDSYMBOL("2B", bare);
    // 3C has to be non-null here although its seek answers NOLIBRARY, since the checks below use
    // it.
    ASSERT_TRUE(placed && foreign && bare);
    EXPECT_EQ(placed->GETOB3DESCR(building.get()), "Raum 1");
    EXPECT_EQ(placed->GETTYPE(), "Steckdose");
    // Not in the library: both still come from the object's own properties.
    EXPECT_EQ(foreign->GETTYPE(), "Steckdose");
    EXPECT_EQ(foreign->GETOB3DESCR(building.get()), "") << "a room the structure lacks";
    EXPECT_EQ(bare->GETOB3DESCR(building.get()), "");
    EXPECT_EQ(bare->GETTYPE(), "");
}

TEST_F(DrawingDb, RacewaySegmentsFromRouteObjects) {
    auto r = engine->SEEKTR("R1");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->_XCHANDLE, "R1");
    EXPECT_EQ(r->_XCNAME, "T1");
    EXPECT_EQ(r->_XCVA, "E");
    EXPECT_EQ(r->_XCVAV, "V");
    EXPECT_DOUBLE_EQ(r->drawingLength, 7000.0) << "drawing units, scaled by the cable";
    // Unlike drawingLength, these two lengths are turned into metres by the seek: 1200 drawing
    // units in millimetres at 1:1 give 1.2, and 800 give 0.8.
    EXPECT_DOUBLE_EQ(r->_XFLENGTHV1, 1.2);
    EXPECT_DOUBLE_EQ(r->_XFLENGTHV2, 0.8);
    EXPECT_TRUE(r->_XOSTART.POINTEQUAL(tamo::common::OXGPOINT3D(1000, 5000, 2500)));
    EXPECT_TRUE(r->_XOEND.POINTEQUAL(tamo::common::OXGPOINT3D(8000, 5000, 0))) << "a missing coordinate is 0";

    // A raceway with no data besides its handle is still found, and its missing lengths read as 0.
    auto bare = engine->SEEKTR("R2");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->drawingLength + bare->_XFLENGTHV1 + bare->_XFLENGTHV2, 0.0);
    EXPECT_EQ(engine->SEEKTR("1A"), nullptr) << "a symbol is no raceway";
}

TEST_F(DrawingDb, ConnectDropsDeletedRacewaysAndMeasures) {
    OXCMCABLE c(engine);
    c._XCHFROM = "1A";
    c._XCHTO = "2B";
    // R2 stays in the list because its object exists, even without coordinates; GONE has no object
    // and is dropped. The order of the remaining handles is kept, and the object list is built to
    // match it.
    c._XATRHANDLES = {"R1", "GONE", "R2"};
    c.CONNECT();
    EXPECT_EQ(c._XCHFROMSTATUS + c._XCHTOSTATUS, "");
    EXPECT_EQ(c._XATRHANDLES, (std::vector<std::string>{"R1", "R2"}));
    ASSERT_EQ(c._XATROBJECTS.size(), 2u);
    EXPECT_EQ(c._XATROBJECTS[0]->_XCNAME, "T1");
    // 1A lies 3000 units in y and 2200 in height from the start of R1, so the total has to exceed
    // the raceway's own 7000 units.
    EXPECT_GT(c._XFLENGTH, 7.0) << "the raceway's 7 m plus the way to and from it";
}

TEST_F(DrawingDb, UnitsFollowTheDrawingsScale) {
    EXPECT_DOUBLE_EQ(engine->SYSTEMTOMETRIC(2500), 2.5);
    // Settings saved without their scale factor: measured as without settings, never negative.
    save(OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "50"}});
    EXPECT_DOUBLE_EQ(engine->SYSTEMTOMETRIC(2500), 2.5);
    EXPECT_DOUBLE_EQ(engine->METRICTOSYSTEM(2.5), 2500);
    // R1 is sought afresh after each change of settings, because its lengths are converted during
    // the seek; the stored value stays 1200 throughout.
    EXPECT_DOUBLE_EQ(engine->SEEKTR("R1")->_XFLENGTHV1, 1.2);
    // With both values present the scale counts: 2500 units are 2.5 m at 1:1 and 2.5 x 50 = 125 m
    // at 1:50. In the same way 1200 units become 1.2 x 50 = 60 m.
    save(OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "50"}, {OXI::KPROPSETTINGSSCALEFACTOR, "1"}});
    EXPECT_DOUBLE_EQ(engine->SYSTEMTOMETRIC(2500), 125.0);
    EXPECT_DOUBLE_EQ(engine->METRICTOSYSTEM(125.0), 2500);
    EXPECT_DOUBLE_EQ(engine->SEEKTR("R1")->_XFLENGTHV1, 60.0);
}

TEST_F(DrawingDb, PointToPointLengthsOrthoOffAndOn) {
    // From 1A to 4D it is 3000 in x and 4000 in y. The direct way is the root of 9 + 16 = 5 m, the
    // way along the axes 3 + 4 = 7 m.
    for (auto [ortho, metres] : {std::pair{false, 5.0}, std::pair{true, 7.0}}) {
        engine->_XLORTHO = ortho;
        OXCMCABLE c(engine);
        c._XCHFROM = "1A";
        c._XCHTO = "4D";
        c.CONNECT();
        EXPECT_NEAR(c._XFLENGTH, metres, 1e-9) << ortho;
    }
}

// A run over many cables builds each library symbol its ends name once (one
// the library lacks too); the next run, and one after the library was loaded
// anew, read the library as it is then.
TEST_F(DrawingDb, ARunBuildsEachLibrarySymbolOnceAndTheNextSeesAChange) {
    auto& asked = links->state->asked;
    auto descriptions = [&] {
        std::vector<std::string> out;
        // Three handles share number 00101, 3C has 99999, and 1A comes twice. Five seeks thus need
        // just two library symbols.
        for (const char* handle : {"1A", "2B", "4D", "3C", "1A"}) {
            OXCMSYMBOLPTR s;
            const OXCMSEEK r = engine->SEEKENDSYMBOL(handle, s);
            out.push_back(r == OXCMSEEK::FOUND ? s->_XOSYM->_XCDESCR : r == OXCMSEEK::NOLIBRARY ? "-" : "?");
        }
        return out;
    };
    using Texts = std::vector<std::string>;
    {
        // The run lasts as long as this object, so the braces around it decide when the kept
        // symbols are given up.
        const OXCM::ENDSYMBOLRUN run(*engine);
        EXPECT_EQ(descriptions(), (Texts{"Steckdose", "Steckdose", "Steckdose", "-", "Steckdose"}));
        // 00101 is asked once for four seeks. 99999 is asked once as well: that the library lacks
        // a number is remembered like a symbol.
        EXPECT_EQ(asked, (Texts{"00101", "99999"}));
        links->state->descr = "Schalter";  // changed under the run: its symbols stay as built
        EXPECT_EQ(descriptions(), (Texts{"Steckdose", "Steckdose", "Steckdose", "-", "Steckdose"}));
        EXPECT_EQ(asked.size(), 2u);
    }
    asked.clear();
    {
        const OXCM::ENDSYMBOLRUN run(*engine);
        EXPECT_EQ(descriptions(), (Texts{"Schalter", "Schalter", "Schalter", "-", "Schalter"}));
        EXPECT_EQ(asked, (Texts{"00101", "99999"}));
        {
            const OXCM::ENDSYMBOLRUN inner(*engine);  // a run within the run shares its symbols
            (void)descriptions();
        }
        // Neither the inner run's start nor its seeks asked the library again, so the count is
        // still that of the outer run.
        EXPECT_EQ(asked.size(), 2u);
        links->state->descr = "Leuchte";
        // Loading the library anew in the middle of a run makes the kept symbols invalid: the two
        // numbers are asked again, which brings the count from 2 to 4, and the new text appears.
        ASSERT_TRUE(manager.RESETSL());
        EXPECT_EQ(descriptions(), (Texts{"Leuchte", "Leuchte", "Leuchte", "-", "Leuchte"}));
        EXPECT_EQ(asked.size(), 4u);
    }
    // Outside a run every end reads the library.
    asked.clear();
    (void)descriptions();
    // One question for each of the five seeks, with 1A asked twice and the unknown number asked as
    // well.
    EXPECT_EQ(asked.size(), 5u);
}

// The cable run list reads a drawing only through the document manager's own
// database of that drawing: another drawing's open database is not taken for it.
TEST_F(DrawingDb, TheRunListOpensOnlyTheDrawingItIsGiven) {
    tamo::results::OXM oxm;
    tamo::cables::KABZLRUN run(*engine, oxm);
    using OPENED = tamo::cables::KABZLRUN::OPENED;
    struct Case {
        const char* name;
        std::string matFile;
        bool manager;
        OPENED answer;
    };
    // The name under which the manager holds the open drawing; the first and third cases use the
    // same name and differ just in whether a manager is installed.
    const std::string own = manager._XODOC->_XCDBNAME;
    const Case cases[] = {
        {"its own database", own, true, OPENED::OK},
        {"a drawing that cannot be opened", path("missing/OG02.TDB"), true, OPENED::LOCKED},
        {"no document manager", own, false, OPENED::LOCKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tamo::objects::installDocManager(c.manager ? &manager : nullptr);
        tamo::drawings::OXDWG dwg;
        dwg._XCMATFILE = c.matFile;
        // The database that is not there is asked for once more: no.
        tamo::gui::test::reset();
        tamo::gui::test::setActive(true);
        tamo::gui::test::queueAnswer(tamo::gui::IDNO);
        std::shared_ptr<tamo::objects::OXIOBJECTSETTINGS> settings;
        std::string dbName;
        EXPECT_EQ(run.openDrawing(dwg, settings, dbName), c.answer);
        // Both results are filled on OK alone; after LOCKED the name is empty and the settings are
        // null.
        EXPECT_EQ(dbName, c.answer == OPENED::OK ? own : "");
        EXPECT_EQ(bool(settings), c.answer == OPENED::OK);
    }
    // The last case took the manager away, so it is put back before TearDown.
    tamo::objects::installDocManager(&manager);
}
