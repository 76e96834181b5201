/*
 * Summarises a list of drawing objects as one entry per symbol and type, and carries edits made on
 * an entry back. GETSYMS builds the entries, each with a representative object, and links the
 * objects to them by number. STORESYMPROPS then copies chosen properties to the linked objects,
 * while STORESYMCARGO writes material lists to the open drawing; both work on the entries of the
 * last GETSYMS. SYMS2PROPLV shows the entries in a list view. CLONEPROPS and GETLOAD, tested last,
 * work on single objects and need no summary.
 */
#include "objects/symsummary.h"

#include "objects/getload.h"
#include "objects/tests/docman_fixture.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resource.h"

using namespace docman_test;

namespace {

class SymSummary : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        // Symbol C is left out, so objects that use it stand for symbols the library does not
        // know.
        for (const char* oz : {"A", "B", "L3"}) lib_.symbols[oz] = symbolRecord(oz, std::string("Symbol ") + oz);
    }
    // A raceway object has no symbol of its own here; the value in KPROPTRVSTYPE is what leads to
    // a legend symbol.
    static OXIOBJECTPTR route(const std::string& handle, const std::string& vsType) {
        auto o = std::make_shared<OXIOBJECT>();
        o->SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
        o->SETPROPVALUE(OXI::KPROPCADHANDLE, handle);
        o->SETPROPVALUE(OXI::KPROPTRVSTYPE, vsType);
        return o;
    }
    // Gives the number of the object's entry, or -1 when it has none.
    static int entryOf(const OXIOBJECTPTR& o) { return summaryEntryOf(*o); }
    // An object without a type leaves the part after the slash empty, as in "B/".
    static std::string keyOf(const SymbolRecordPtr& e) {
        return e->_XUCARGO->GETPROPVALUE(OXI::KPROPSYMOZ) + "/" + e->_XUCARGO->GETPROPVALUE(OXI::KPROPTYPE);
    }

    FakeLibrary lib_;
};

TEST_F(SymSummary, OneEntryPerSymbolAndType) {
    OXIDATAIPC list;
    auto b = symbol("1", "B");
    auto a2 = symbol("2", "A", "T2");
    auto a1 = symbol("3", "A", "T1");
    auto a1b = symbol("4", "A", "T1");
    auto a1c = symbol("5", "A", "T1");
    auto c = symbol("6", "C");
    // The order matters for the numbers: B comes first and gets 1, A/T2 gets 2 and A/T1 gets 3,
    // while the finished list is sorted by symbol and then type.
    for (const auto& o : {b, a2, a1, a1b, a1c, c}) list.ADDOBJECT(o);
    ASSERT_TRUE(list.GETSYMS(lib_));

    ASSERT_EQ(list.ASYMS().size(), 3u);
    std::vector<std::string> keys;
    std::vector<int> numbers;
    for (const auto& e : list.ASYMS()) {
        keys.push_back(keyOf(e));
        numbers.push_back(e->_XSIITEMINDEX);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"A/T1", "A/T2", "B/"}));
    EXPECT_EQ(numbers, (std::vector<int>{3, 2, 1}));  // numbers are identities, not positions
    for (const auto& o : {a1, a1b, a1c}) EXPECT_EQ(entryOf(o), 3);
    EXPECT_EQ(entryOf(a2), 2);
    EXPECT_EQ(entryOf(b), 1);
    // An object whose symbol is unknown gets no entry, yet GETSYMS still reports success.
    EXPECT_EQ(entryOf(c), -1);
    // The representative is a copy of the first object.
    EXPECT_EQ(list.ASYMS()[0]->_XUCARGO->GETPROPVALUE(OXI::KPROPCADHANDLE), "3");
    // Because the representative is a separate object, edits on it do not reach the drawing object
    // before they are stored.
    EXPECT_NE(list.ASYMS()[0]->_XUCARGO, a1);
    EXPECT_EQ(list.ASYMS()[0]->_XCDESCR, "Symbol A");
}

TEST_F(SymSummary, RacewayLegendEntries) {
    // GETSYMS takes the legend symbol, layer and colour of a raceway type from this file, so it is
    // written first. Type 3 is complete, type 7 names a symbol the library lacks, and type 5 has
    // no lines at all.
    writeMasterIni("OXVS.INI",
                   "[VSTYPES]\r\nItem3LegendSym=L3\r\nItem3Layer=KANAL\r\nItem3LayerColor=5\r\n"
                   "Item7LegendSym=NOSUCH\r\n");
    OXIDATAIPC list;
    auto r1 = route("R1", "3");
    auto r2 = route("R2", "3");
    auto r3 = route("R3", "5");
    auto r4 = route("R4", "7");
    for (const auto& o : {r1, r2, r3, r4}) list.ADDOBJECT(o);
    ASSERT_TRUE(list.GETSYMS(lib_));
    ASSERT_EQ(list.ASYMS().size(), 1u);
    // Here the entry holds the raceway object itself and not a copy, so the layer and the colour
    // written to the representative appear on r1.
    EXPECT_EQ(list.ASYMS()[0]->_XUCARGO, r1);
    EXPECT_EQ(list.ASYMS()[0]->_XSIITEMINDEX, 1);
    EXPECT_EQ(r1->GETPROPVALUE(OXI::KPROPCARGO), "KANAL");
    EXPECT_EQ(r1->_XUCARGO.textOr(), "5");
    // One raceway stands for its type: r2 is also of type 3 but gets neither an entry number nor a
    // layer. r3 and r4 have no usable legend symbol.
    for (const auto& r : {r2, r3, r4}) EXPECT_EQ(entryOf(r), -1);
    EXPECT_EQ(r2->GETPROPVALUE(OXI::KPROPCARGO), "");
}

TEST_F(SymSummary, EmptyListGivesNoEntries) {
    OXIDATAIPC list;
    // No objects is a valid state: success with an empty summary, not a failure.
    EXPECT_TRUE(list.GETSYMS(lib_));
    EXPECT_TRUE(list.ASYMS().empty());
}

TEST_F(SymSummary, StoreCopiesOnlyTheListedProperties) {
    OXIDATAIPC list;
    auto a1 = symbol("1", "A", "T1");
    auto a1b = symbol("2", "A", "T1");
    auto b = symbol("3", "B");
    auto c = symbol("4", "C");
    for (const auto& o : {a1, a1b, b, c}) {
        o->SETPROPVALUE(OXI::KPROPDESCR, "alt");
        o->SETPROPVALUE(3001, "FARBE");
        o->SETPROPVALUE(3002, "rot");
        list.ADDOBJECT(o);
    }
    ASSERT_TRUE(list.GETSYMS(lib_));
    // Entry 0 is A/T1, which both a1 and a1b belong to. The reference edits the representative in
    // place, four properties in all.
    auto& rep = *list.ASYMS()[0]->_XUCARGO;
    rep.SETPROPVALUE(OXI::KPROPSYMTEXT, "Neuer Text");
    rep.SETPROPVALUE(OXI::KPROPSYMTEXTSHORT, "NT");
    rep.SETPROPVALUE(OXI::KPROPDESCR, "neu");
    rep.SETPROPVALUE(3002, "blau");
    const std::string cBefore = c->CPROPS();

    // Only the two tags named here are copied. The changed description and the changed value at
    // 3002 stay on the representative, so a1 and a1b keep "alt" and "rot".
    ASSERT_TRUE(list.STORESYMPROPS({OXI::KPROPSYMTEXT, OXI::KPROPSYMTEXTSHORT}));
    for (const auto& o : {a1, a1b}) {
        EXPECT_EQ(o->GETPROPVALUE(OXI::KPROPSYMTEXT), "Neuer Text");
        EXPECT_EQ(o->GETPROPVALUE(OXI::KPROPSYMTEXTSHORT), "NT");
        EXPECT_EQ(o->GETPROPVALUE(OXI::KPROPDESCR), "alt");
        EXPECT_EQ(o->GETPROPVALUE(3002), "rot");
    }
    // The B entry's representative is unchanged, so B reads the same; C has no entry.
    EXPECT_EQ(b->GETPROPVALUE(OXI::KPROPDESCR), "alt");
    EXPECT_EQ(c->CPROPS(), cBefore);
}

TEST_F(SymSummary, StoreWithUserDefinedAttributes) {
    // The program's own unnamed attribute list carries the pairs over as they stand.
    struct Links : FakeLinks {
        int lists = 0;
        // The qualified call goes straight to DocManLinks, past FakeLinks, and adds nothing but
        // the count.
        std::unique_ptr<UDAS> createAttributeList(const std::string& name) override {
            ++lists;
            return DocManLinks::createAttributeList(name);
        }
    } links;
    setDocManLinks(&links);
    OXIDATAIPC list;
    auto a = symbol("1", "A");
    auto a2 = symbol("2", "A");
    a2->SETPROPVALUE(3001, "ALT");
    a2->SETPROPVALUE(3002, "x");
    a2->SETPROPVALUE(3003, "WEG");
    a2->SETPROPVALUE(3004, "y");
    list.ADDOBJECT(a).ADDOBJECT(a2);
    ASSERT_TRUE(list.GETSYMS(lib_));
    auto& rep = *list.ASYMS()[0]->_XUCARGO;
    rep.SETPROPVALUE(3001, "FARBE");
    rep.SETPROPVALUE(3002, "blau");
    // With no tags listed and the second argument true, just the user-defined pairs are stored.
    // They replace the object's pairs as a whole: ALT at 3001 is overwritten, and WEG at 3003 is
    // removed, not merged.
    ASSERT_TRUE(list.STORESYMPROPS({}, true));
    // One attribute list serves both objects of the entry.
    EXPECT_EQ(links.lists, 1);
    for (const auto& o : {a, a2}) {
        EXPECT_EQ(o->GETPROPVALUE(3001), "FARBE");
        EXPECT_EQ(o->GETPROPVALUE(3002), "blau");
        EXPECT_EQ(o->SEEKPROP("3003"), 0);
    }
    // The local links object ends with this test, so the fixture's own is put back before anything
    // else asks for it.
    setDocManLinks(&links_);
}

TEST_F(SymSummary, MaterialEntriesFromTheDrawing) {
    // The material records are read from and written to the open drawing, so it must be open
    // before GETSYMS is called with true.
    ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    OXIOBJECT material;
    material.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
    // Symbol and type together are the key by which the record is matched to an entry.
    material.SETPROPVALUE(OXI::KPROPSYMOZ, "A");
    material.SETPROPVALUE(OXI::KPROPTYPE, "T1");
    material.SETPROPVALUE(OXI::KPROPMSPECS, "NYM-J");
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(material));

    OXIDATAIPC list;
    list.ADDOBJECT(symbol("1", "A", "T1")).ADDOBJECT(symbol("2", "B"));
    ASSERT_TRUE(list.GETSYMS(lib_, true));
    ASSERT_EQ(list.ASYMS().size(), 2u);
    // With true as second argument the representative is the material record and not a copy of the
    // symbol. B has no record in the drawing and starts with a blank material list.
    EXPECT_EQ(list.ASYMS()[0]->_XUCARGO->_XCTYPE, OXI::KOBJECTTYPEMSPEC);
    EXPECT_EQ(list.ASYMS()[0]->_XUCARGO->GETPROPVALUE(OXI::KPROPMSPECS), "NYM-J");
    EXPECT_EQ(list.ASYMS()[1]->_XUCARGO->GETPROPVALUE(OXI::KPROPMSPECS), "");

    // Edited material lists reach the drawing; a fresh one is appended.
    list.ASYMS()[1]->_XUCARGO->SETPROPVALUE(OXI::KPROPMSPECS, "H07");
    ASSERT_TRUE(list.STORESYMCARGO());
    // A second list has no memory of the first, so it can know "H07" only from the drawing.
    OXIDATAIPC again;
    again.ADDOBJECT(symbol("9", "B"));
    ASSERT_TRUE(again.GETSYMS(lib_, true));
    EXPECT_EQ(again.ASYMS()[0]->_XUCARGO->GETPROPVALUE(OXI::KPROPMSPECS), "H07");

    // Taken over from another drawing.
    OXIDOC other(drawing("OG01"));
    material.SETPROPVALUE(OXI::KPROPMSPECS, "aus OG");
    ASSERT_TRUE(other.SAVEOBJECT(material));
    // The other drawing has a record for A/T1 alone: that entry is overwritten, while B, which is
    // not found there, keeps its material.
    ASSERT_TRUE(list.GETSYMMSPECSFROMDOC(other));
    EXPECT_EQ(list.ASYMS()[0]->_XUCARGO->GETPROPVALUE(OXI::KPROPMSPECS), "aus OG");
    EXPECT_EQ(list.ASYMS()[1]->_XUCARGO->GETPROPVALUE(OXI::KPROPMSPECS), "H07");
}

TEST_F(SymSummary, SelectionListView) {
    // A dialog resource is registered once per process, so the flag keeps a repeated run of this
    // test from registering it twice.
    static bool registered = false;
    if (!registered) {
        registered = true;
        gui::registerDialogResource(
            gui::parseDialogResource("DIALOG SYMSUMTESTWIN 0 0 200 120 \"Auswahl\"\n"
                                     "FONT \"MS Sans Serif\" 8\n"
                                     "100 LISTVIEW LVSYMS \"\" 2 2 196 80\n",
                                     "SYMSUMTESTWIN.dlg"));
    }
    gui::Dialog dlg(nullptr, "SYMSUMTESTWIN");
    auto& lv = dlg.adopt<gui::ListView>("LVSYMS");
    OXIDATAIPC list;
    ASSERT_TRUE(list.SETUPPROPLV(lv, true));
    ASSERT_EQ(lv.columnCount(), 5);
    EXPECT_EQ(lv.column(4).name, "SYM_TYPE");
    EXPECT_EQ(lv.column(4).caption, "Ausführungsart");
    EXPECT_EQ(lv.column(4).width, 4 * lv.column(3).width);  // 60 against 15 characters

    // An empty list gives an empty view.
    ASSERT_TRUE(list.GETSYMS(lib_));
    ASSERT_TRUE(list.SYMS2PROPLV(lv, lib_));
    EXPECT_EQ(lv.itemCount(), 0);

    auto types = std::make_unique<OYOBS>("", system(3));
    // The tree stores a type under its system prefix: an object's type "T01" is found as "003T01".
    types->_XAOBLIST.push_back(std::make_shared<OYOB>(system(3), "003T01", "Typ 1", "T1K"));
    lib_.typeTree = std::move(types);
    // A's bitmap exists on disk, B's path leads to no file; the image numbers at the end depend on
    // this difference.
    std::ofstream(dir_ / "a40.bmp", std::ios::binary) << "BM";
    lib_.symbols["A"].CBMP40FILE = (dir_ / "a40.bmp").string();
    lib_.symbols["B"].CBMP40FILE = (dir_ / "missing.bmp").string();
    auto a = symbol("1", "A", "T01");
    a->SETPROPVALUE(OXI::KPROPSYMTEXT, "Eigener Text");
    auto ext = std::make_shared<OXIOBJECT>();
    ext->SETUPOBJECT(OXI::KOBJECTTYPEEXTOBJ).SETUPPROPS();
    ext->SETPROPVALUE(OXI::KPROPSYMOZ, "B");
    ext->SETPROPVALUE(OXI::KPROPTYPE, "T01");
    ext->SETPROPVALUE(OXI::KPROPSYMTEXT, "nicht gezeigt");
    // Type T9 is not in the tree, which leads to "<ohne>" and a blank shortcut instead of a
    // missing row.
    auto none = symbol("3", "B", "T9");
    list.ADDOBJECT(a).ADDOBJECT(ext).ADDOBJECT(none);
    // The earlier summary was built from an empty list, so it has to be rebuilt after objects are
    // added.
    ASSERT_TRUE(list.GETSYMS(lib_));
    ASSERT_TRUE(list.SYMS2PROPLV(lv, lib_, true));
    ASSERT_EQ(lv.itemCount(), 3);
    // For a symbol its own text takes precedence over the type's name, but the shortcut still
    // comes from the type.
    EXPECT_EQ(lv.text(1, "SYM_TYPE"), "Eigener Text");
    EXPECT_EQ(lv.text(1, "SYM_TYPESHORTCUT"), "T1K");
    EXPECT_EQ(lv.text(2, "SYM_TYPE"), "Typ 1");  // an external object shows its type
    EXPECT_EQ(lv.text(3, "SYM_TYPE"), "<ohne>");
    EXPECT_EQ(lv.text(3, "SYM_TYPESHORTCUT"), "");
    // Entry 1 is A, with its bitmap on disk; entry 2 is B, whose missing file gives image 0 and no
    // error.
    EXPECT_EQ(lv.itemRef(1)->image, 2);
    EXPECT_EQ(lv.itemRef(2)->image, 0);
    EXPECT_EQ(lv.currentItemNo(), 1);
}

TEST_F(SymSummary, ClonePropsFollowsTheTargetsGroup) {
    // Only the target's symbol NEW has a group here and the source's OLD has none, so what is
    // copied cannot come from the source's group.
    links_.makeLibrary = [] {
        auto lib = std::make_unique<FakeLibrary>();
        auto group = std::make_shared<SymbolGroup>();
        group->applications = {"001"};
        lib->groups["NEW"] = group;
        return lib;
    };
    // The dereference copies the object, so target and source are independent values and not
    // shared with the helper.
    OXIOBJECT target = *symbol("T1", "NEW");
    target.SETPROPVALUE(OXI::KPROPCMUV, "UV eigen");
    target.SETPROPVALUE(OXI::KPROPDESCR, "weg");
    // The target keeps its own 5010 to 5012, both ends of the range; the
    // tags beside it go.
    for (int tag : {5009, 5010, 5011, 5012, 5013}) target.SETPROPVALUE(tag, "tag" + std::to_string(tag));
    OXIOBJECT source = *symbol("S1", "OLD", "TYP");
    source.SETPROPVALUE(OXI::KPROPCMUV, "UV alt");
    source.SETPROPVALUE(OXI::KPROPUVTYPE, "1");
    source.SETPROPVALUE(OXI::KPROPCMLINE1, "L1");
    source.SETPROPVALUE(OXI::KPROPLINEPREFIX1, "-");
    source.SETPROPVALUE(3001, "FARBE");
    source.SETPROPVALUE(3002, "rot");
    source.SETPROPVALUE(5001, "tagtext");

    // The target keeps its identity and its own board name. It takes the type, the line and the
    // user-defined pairs from the source, but not the board type, line prefix or tag text.
    EXPECT_TRUE(target.CLONEPROPS(source));
    EXPECT_EQ(target.GETPROPVALUE(OXI::KPROPCADHANDLE), "T1");
    EXPECT_EQ(target.GETPROPVALUE(OXI::KPROPCMUV), "UV eigen");
    // SEEKPROP gives 0 when the property is absent, which is stricter than comparing with an empty
    // value.
    EXPECT_EQ(target.SEEKPROP(OXI::CVTAG(OXI::KPROPUVTYPE)), 0);
    EXPECT_EQ(target.SEEKPROP(OXI::CVTAG(OXI::KPROPLINEPREFIX1)), 0);
    EXPECT_EQ(target.SEEKPROP(OXI::CVTAG(OXI::KPROPDESCR)), 0);
    EXPECT_EQ(target.GETPROPVALUE(OXI::KPROPTYPE), "TYP");
    EXPECT_EQ(target.GETPROPVALUE(OXI::KPROPCMLINE1), "L1");
    EXPECT_EQ(target.GETPROPVALUE(3001), "FARBE");
    EXPECT_EQ(target.GETPROPVALUE(3002), "rot");
    for (int tag : {5010, 5011, 5012}) EXPECT_EQ(target.GETPROPVALUE(tag), "tag" + std::to_string(tag)) << tag;
    for (int tag : {5009, 5013}) EXPECT_EQ(target.SEEKPROP(std::to_string(tag)), 0) << tag;
    EXPECT_EQ(target.SEEKPROP("5001"), 0);
}

// The load is the object's own value, else that of its type, else that of the symbol. The class is
// the object's device type, else the symbol's. If factors are asked for, the load is multiplied by
// those switched on: 100 x 0.5 x 0.5 = 25 for class 5, where all three would give 12.5.
TEST_F(SymSummary, ConnectedLoad) {
    auto types = std::make_unique<OYOBS>("", system(3));
    types->_XAOBLIST.push_back(std::make_shared<OYOB>(system(3), "003T01", "Typ 1", "T", "40"));
    types->_XAOBLIST.push_back(std::make_shared<OYOB>(system(3), "003T02", "Typ 2", "T", " "));
    lib_.typeTree = std::move(types);
    SymbolRecord sym = symbolRecord("A", "A", 0, 100.0, 5);
    ConsumerClasses classes;
    // Factors 1 and 3 are switched on and factor 2 is left at its initial value, so the middle
    // number of a class has no effect.
    classes._XLFACTOR1 = true;
    classes._XLFACTOR3 = true;
    classes.classes = {{3, 0.8, 0.5, 0.9, ""}, {5, 0.5, 0.5, 0.5, ""}, {3, 0.1, 0.1, 0.1, ""}};

    struct Case {
        std::string conval, type, devType;
        bool factors;
        double load;
        int classId;
    } cases[] = {
        {"", "", "3", true, 72.0, 3},       // 100 x 0.8 x 0.9; factor 2 is off
        {"0.5", "T01", "", false, 0.5, 5},  // own load before type and symbol
        {"", "T01", "", false, 40.0, 5},    // the type's load
        {"", "T02", "", false, 100.0, 5},   // blank type load: the symbol's
        {"", "T99", "", false, 100.0, 5},   // unknown type: the symbol's
        {"", "", "", true, 25.0, 5},        // the symbol's class
        {"", "", "9", true, 100.0, 0},      // no such class: unscaled
        {"abc", "", "", false, 0.0, 5},     // not a number counts 0
    };
    for (const auto& c : cases) {
        OXIOBJECT o = *symbol("1", "A", c.type);
        if (!c.conval.empty()) o.SETPROPVALUE(OXI::KPROPCONVAL, c.conval);
        if (!c.devType.empty()) o.SETPROPVALUE(OXI::KPROPINDDEVICETYPE, c.devType);
        // Starts as null for each case, so a class found by the case before cannot hide a failed
        // lookup.
        const ConsumerClass* found = nullptr;
        EXPECT_DOUBLE_EQ(GETLOAD(o, &lib_, &sym, classes, found, c.factors), c.load) << c.conval << c.type << c.devType;
        if (c.classId == 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->_XSIID, c.classId);
        }
    }
    const ConsumerClass* found = nullptr;
    OXIOBJECT o = *symbol("1", "A");
    o.SETPROPVALUE(OXI::KPROPINDDEVICETYPE, "3");
    GETLOAD(o, &lib_, &sym, classes, found, false);
    // Two classes share ID 3, so only the address can tell them apart. The result points into the
    // vector, which must outlive it and not be resized meanwhile.
    EXPECT_EQ(found, &classes.classes[0]);  // the first class of that ID
}

}  // namespace
