// Address labels of the devices at the cable ends, and writing them into
// the symbols of the current drawing.
#include "cables/tests/enginefixture.h"
#include "objects/tests/folderlinks.h"

#include <map>

#include "objects/docmanlinks.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/fs/fs.h"
#include "testsupport/growthinputs.h"

using namespace cables_test;
using tamo::cables::OXCMSYMBOL;
using tamo::objects::OXI;

namespace {

using AdrProps = std::map<int, std::string>;

// Builds a symbol in memory only. The handle goes both into the object's property and into
// _XCHANDLE, since chain() connects cables through the latter. The object and its properties are
// set up before any value is assigned.
std::shared_ptr<OXCMSYMBOL> endSymbol(const std::string& handle, const AdrProps& props) {
    auto o = std::make_shared<tamo::objects::OXIOBJECT>();
    o->SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
    o->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
    for (const auto& [id, v] : props) o->SETPROPVALUE(id, v);
    auto s = std::make_shared<OXCMSYMBOL>();
    s->_XOOBJECT = o;
    s->_XCHANDLE = handle;
    return s;
}

// Fixture for labelling without a stored drawing: build() writes the settings and creates the
// structure and engine, chain() turns symbols into cables, and ADJUSTCLADR then puts the labels on
// the symbols themselves. Call build() before chain(), because each cable is constructed with the
// current engine and structure.
class Addresses : public EngineTest {
protected:
    // The format "A($N2)" yields A01, A02 and so on, with the number padded to two digits. Passing
    // "1" as separate gives each sub-line its own counter, "0" lets one counter run through. A
    // second call replaces both obs and e, so cables made earlier still hold the old ones.
    void build(const std::string& format, const std::string& separate) {
        cabling({{"OXCM_ADRPROP", "22"},
                 {"OXCM_LINEPROP", "21"},
                 {"OXCM_ADRFORMAT", format},
                 {"OXCM_SUBLINE_COUNTSEP", separate},
                 {"OXCM_MAXLENGTH", "120.5"},
                 {"LINETYPE2_MAXCLIENTS", "7"}});
        obs = structure({{"01", "UV1"}, {"0101", "HV1"}});
        e = std::make_shared<OXCM>();
        e->_XOOBS(obs);
    }
    // Cables from symbol to symbol along the list, in chain order.
    std::vector<OXCMCABLEPTR> chain(const std::vector<std::shared_ptr<OXCMSYMBOL>>& symbols) {
        std::vector<OXCMCABLEPTR> out;
        // Writing i + 1 < size() instead of subtracting keeps an empty list from wrapping around.
        // Five symbols give four cables, and neighbouring cables share the same symbol object, so
        // a label set through one cable is seen by the next.
        for (std::size_t i = 0; i + 1 < symbols.size(); ++i) {
            auto c = std::make_shared<OXCMCABLE>(e, obs);
            c->_XCDWG = "IN-0001 ";
            c->_XCSYSNR = "005";
            c->_XCLINENR = "0101";
            c->_XCHFROM = symbols[i]->_XCHANDLE;
            c->_XCHTO = symbols[i + 1]->_XCHANDLE;
            c->_XOSYMBOLFROM = symbols[i];
            c->_XOSYMBOLTO = symbols[i + 1];
            out.push_back(c);
        }
        return out;
    }
    std::shared_ptr<classification::OYOBS> obs;
    std::shared_ptr<OXCM> e;
};

}  // namespace

TEST_F(Addresses, CountersAndSubLines) {
    build("A($N2)", "0");
    auto u = endSymbol("U", {{OXI::KPROPCMUV, "UV1"}}), a = endSymbol("A", {}), b = endSymbol("B", {{80, "2"}}),
         c = endSymbol("C", {}), t = endSymbol("T", {{OXI::KPROPCMLINK, "010101"}});
    ASSERT_TRUE(e->ADJUSTCLADR(chain({u, a, b, c, t})));
    EXPECT_EQ(u->_XCADR, "UV1");
    EXPECT_EQ(t->_XCADR, "");
    EXPECT_EQ(a->_XCADR, "A01");
    EXPECT_EQ(b->_XCADR, "A02");
    EXPECT_EQ(c->_XCADR, "A03");
    EXPECT_EQ(b->_XISUBLINE, 2);
    // With no cables there is nothing to label, and the call reports false.
    EXPECT_FALSE(e->ADJUSTCLADR({}));

    // Separate counters: B begins its own at 1; its label is A's, so the next free one is taken.
    build("A($N2)", "1");
    a = endSymbol("A", {});
    b = endSymbol("B", {{80, "2"}});
    c = endSymbol("C", {});
    ASSERT_TRUE(e->ADJUSTCLADR(chain({a, b, c})));
    EXPECT_EQ(a->_XIADR, 1);
    EXPECT_EQ(b->_XIADR, 2);
    EXPECT_EQ(c->_XIADR, 3);
    EXPECT_EQ(c->_XCADR, "A03");
}

TEST_F(Addresses, LockedLabelsAndLineLimits) {
    build("A($N2)", "0");
    // Property 408 set to "1" locks the label that D already carries in property 22.
    auto a = endSymbol("A", {}), b = endSymbol("B", {}), d = endSymbol("D", {{408, "1"}, {22, "A02"}});
    // Without the limits read, locked labels count for nothing.
    auto cables = chain({a, b, d});
    e->ADJUSTCLADR(cables);
    EXPECT_EQ(b->_XCADR, "A02");
    e->GETLINESETTINGS();
    EXPECT_DOUBLE_EQ(e->_XFMAXLENGTH, 120.5);
    EXPECT_EQ(e->_XIMAXCLIENTS, 0);
    // The same symbols are labelled afresh, so B's A02 from the first run does not stick: number 2
    // now belongs to D and B moves on to 3.
    ASSERT_TRUE(e->ADJUSTCLADR(cables));
    EXPECT_EQ(a->_XCADR, "A01");
    EXPECT_EQ(b->_XCADR, "A03");  // A02 is D's locked label
    EXPECT_EQ(d->_XCADR, "A02");
    // Type 2 has a client limit but no length of its own. The length drops to 0 rather than
    // falling back to the general 120.5.
    e->GETLINESETTINGS(2);
    EXPECT_EQ(e->_XIMAXCLIENTS, 7);
    EXPECT_DOUBLE_EQ(e->_XFMAXLENGTH, 0.0);
    // Nothing is configured for type 3, so the 7 read just before must be reset and not linger.
    e->GETLINESETTINGS(3);
    EXPECT_EQ(e->_XIMAXCLIENTS, 0);
    EXPECT_EQ(e->_XCCONVALTYPE, "");
}

// An end that two lines share is labelled on the line of the cable that
// meets it, with the number it got first.
TEST_F(Addresses, SharedEndTakesTheLabelOfEachLineThatMeetsIt) {
    // $L0 stands for the name of the line and $N2 for the number, which gives HV1-01.
    build("($L0)-($N2)", "0");
    obs = structure({{"01", "UV1"}, {"0101", "HV1"}, {"0102", "HV2"}});
    e->_XOOBS(obs);
    auto a = endSymbol("A", {}), b = endSymbol("B", {}), c = endSymbol("C", {});
    auto first = chain({a, b}), second = chain({b, c});
    second[0]->_XCLINENR = "0102";
    ASSERT_TRUE(e->ADJUSTCLADR({first[0], second[0]}));
    EXPECT_EQ(a->_XCADR, "HV1-01");
    EXPECT_EQ(b->_XCADR, "HV2-02");
    EXPECT_EQ(b->_XIADR, 2);
    EXPECT_EQ(c->_XCADR, "HV2-03");
    // Met again on its first line, it takes that line's label back.
    ASSERT_TRUE(e->ADJUSTCLADR({first[0], second[0], chain({c, b})[0]}));
    EXPECT_EQ(b->_XCADR, "HV1-02");
    EXPECT_TRUE(e->_XAADRERRORS.empty());
}

// The labels of a long line on the growth benchmark's inputs stay what they were.
TEST_F(Addresses, LongLineKeepsItsLabelsOnTheGrowthInputs) {
    namespace growth = tamo::testsupport::growth;
    // The expected digests are fixed for each input size. On a mismatch the size is printed in
    // decimal and the new digest in hexadecimal.
    const struct {
        int n;
        std::uint64_t digest;
    } cases[] = {{1024, 0x4d68b746d3ab03e3ull}, {4096, 0xadf0e39f1dd86880ull}};
    for (const auto& c : cases) {
        auto in = growth::lineAddressInputs(dir_ / ("growth" + std::to_string(c.n)), c.n);
        ASSERT_TRUE(in.engine->ADJUSTCLADR(in.cables));
        EXPECT_EQ(in.ends[0]->_XCADR, "UV1");
        EXPECT_EQ(in.ends[1]->_XCADR, "A0001");
        EXPECT_EQ(in.ends[50]->_XCADR, "A0066");  // locked
        EXPECT_EQ(growth::lineAddressDigest(in), c.digest) << c.n << std::hex << " " << growth::lineAddressDigest(in);
    }
}

TEST_F(Addresses, EmptyFormatEndsTheSearch) {
    // With an empty format every number produces the same blank label, so counting further can
    // never resolve a clash. A gets the blank label first; B and C end up in the error list under
    // their handles, while the call itself still returns true.
    build("", "0");
    auto a = endSymbol("A", {}), b = endSymbol("B", {}), c = endSymbol("C", {});
    e->GETLINESETTINGS();
    ASSERT_TRUE(e->ADJUSTCLADR(chain({a, b, c})));
    EXPECT_EQ(a->_XCADR, "");
    EXPECT_EQ(b->_XCADR, "");
    ASSERT_EQ(e->_XAADRERRORS.size(), 2u);
    EXPECT_EQ(e->_XAADRERRORS[0]._XCKNR, "B");
    EXPECT_EQ(e->_XAADRERRORS[1]._XCKNR, "C");
}

namespace {

// The library of the drawing: every symbol number is known.
class AdrLibrary : public tamo::objects::SymbolLibrary {
public:
    tamo::objects::SymbolGroupPtr GETSYMGROUPFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    tamo::objects::SymbolLibraryRecordPtr GETSYMLIBFROMSYMOZ(std::string_view, bool) override { return nullptr; }
    // Each call hands out a new record that holds just the number asked for.
    tamo::objects::SymbolRecordPtr GETSYM(std::string_view oz) override {
        auto r = std::make_shared<tamo::objects::SymbolRecord>();
        r->_XCOZ = std::string(oz);
        return r;
    }
    tamo::classification::OYOBS* types() override { return nullptr; }
    std::string GETLAYER(const tamo::classification::OYOB&,
                         const std::vector<tamo::classification::OYOBPTR>&) override {
        return {};
    }
};

// Swaps in the library above and leaves the rest to the folder-based links. The caller owns each
// library it creates.
class AdrLinks : public tamo::objects::testing::FolderDocManLinks {
public:
    using FolderDocManLinks::FolderDocManLinks;
    std::unique_ptr<tamo::objects::SymbolLibrary> createSymbolLibrary() override {
        return std::make_unique<AdrLibrary>();
    }
};

}  // namespace

// Adds a stored drawing to the fixture, so that UPDATEADR can be checked by what it writes back.
// The symbols are saved as objects of IN-0001, and the cables joining them come from the rows.
class AddressUpdate : public Addresses {
protected:
    void SetUp() override {
        Addresses::SetUp();
        links = std::make_unique<AdrLinks>(dir_.string());
        // The links and the manager are registered as plain pointers to members of this fixture,
        // and both must be in place before the document is opened.
        tamo::objects::setDocManLinks(links.get());
        tamo::objects::installDocManager(&manager);
        ASSERT_TRUE(manager.OPENDOC(path("IN-0001")));
        save(OXI::KOBJECTTYPESETTINGS, {{OXI::KPROPSETTINGSSCALE, "1"}, {OXI::KPROPSETTINGSSCALEFACTOR, "1"}});
        save(OXI::KOBJECTTYPESYM, {{2, "U"}, {3, "001"}, {OXI::KPROPCMUV, "UV1"}, {OXI::KPROPCADCOORD3D, "0,0,0"}});
        save(OXI::KOBJECTTYPESYM, {{2, "A"}, {3, "001"}, {OXI::KPROPCADCOORD3D, "1000,0,0"}});
        save(OXI::KOBJECTTYPESYM, {{2, "B"}, {3, "001"}, {OXI::KPROPCADCOORD3D, "2000,0,0"}});
        // Was a cable end when the system was opened; no longer.
        save(OXI::KOBJECTTYPESYM, {{2, "G"}, {3, "001"}, {21, "HV1"}, {22, "A09"}});
        rows({{"IN-0001", "005", "0101", "0001", "0001", "U", "A"},
              {"IN-0001", "005", "0101", "0002", "0002", "A", "B"}});
    }
    void TearDown() override {
        // Engines go first, while the documents are still open. The global pointers are cleared
        // last but before the members they point to are destroyed.
        engines_.clear();
        e.reset();
        manager.CLOSEDOCS();
        tamo::objects::installDocManager(nullptr);
        tamo::objects::setDocManLinks(nullptr);
        Addresses::TearDown();
    }
    // Saving a handle again replaces its stored properties: any that are not passed, such as 21
    // and 22, come back empty.
    void save(std::string_view type, const AdrProps& props) {
        tamo::objects::OXIOBJECT o;
        o.SETUPOBJECT(type).SETUPPROPS();
        for (const auto& [id, value] : props) o.SETPROPVALUE(id, value);
        ASSERT_TRUE(manager._XODOC->SAVEOBJECT(o));
    }
    // The object is sought by its handle first, and READFROMDB then loads what was found. Only the
    // line (21) and the label (22) are returned, for direct comparison.
    AdrProps stored(const std::string& handle) {
        tamo::objects::OXIOBJECT o;
        o.SETUPOBJECT(OXI::KOBJECTTYPESYM).SETUPPROPS();
        o.SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        EXPECT_TRUE(manager._XODOC->SEEKOBJECT(o)) << handle;
        o.READFROMDB(*manager._XODOC);
        return {{21, o.GETPROPVALUE(21)}, {22, o.GETPROPVALUE(22)}};
    }
    std::unique_ptr<AdrLinks> links;
    tamo::objects::OXIDOCMANAGER manager;
};

TEST_F(AddressUpdate, WritesPropertiesAndTheCadObjectFile) {
    build("A($N2)", "0");
    // Replaces the engine from build() with the one for the saved drawing, which therefore needs
    // the structure again.
    e = this->engine("IN-0001");
    e->_XOOBS(obs);
    e->INITNTFYCACHE();
    // G is added by hand because no row names it. UPDATEADR finds it in the cache but at no cable,
    // and so empties its stored HV1 and A09.
    e->_XANTFYCACHE.emplace_back("G");
    ASSERT_TRUE(e->UPDATEADR());
    EXPECT_EQ(stored("A"), (AdrProps{{21, "HV1"}, {22, "A01"}}));
    EXPECT_EQ(stored("B"), (AdrProps{{21, "HV1"}, {22, "A02"}}));
    EXPECT_EQ(stored("U"), (AdrProps{{21, ""}, {22, ""}}));  // a board is never written
    EXPECT_EQ(stored("G"), (AdrProps{{21, ""}, {22, ""}}));
    // A missing file reads as empty text, which makes the searches below fail instead of crashing.
    // G is listed too, since clearing its label is also a change.
    const std::string cad = tamo::fs::readFile(dir_ / "temp/OXICAD.IPC").value_or("");
    for (const char* h : {"A", "B", "G"})
        EXPECT_NE(cad.find(std::string("0002|") + h + "\r\n"), std::string::npos) << h;
    EXPECT_EQ(cad.find("0002|U\r\n"), std::string::npos);

    // The second run writes nothing new: every end is done.
    save(OXI::KOBJECTTYPESYM, {{2, "A"}, {3, "001"}, {OXI::KPROPCADCOORD3D, "1000,0,0"}});
    ASSERT_TRUE(e->UPDATEADR());
    EXPECT_EQ(stored("A"), (AdrProps{{21, ""}, {22, ""}}));
    // The reorganisation writes all.
    ASSERT_TRUE(e->UPDATEADR(true));
    EXPECT_EQ(stored("A"), (AdrProps{{21, "HV1"}, {22, "A01"}}));
}
