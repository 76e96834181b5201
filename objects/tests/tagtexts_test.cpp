/*
 * Fills an object's drawing tags from its properties with UPDATEATTRIBUTES and exports all symbols
 * of a drawing with SYMS2IPC. The tag codes come from the symbol's group in the library, and each
 * code owns a slot of three properties: text, tag name and a third value. Settings and material
 * records in the open drawing supply height and product. The library is made on first use from the
 * fixture's tags and apps, so a test sets them before its first update.
 */
#include "objects/tagtexts.h"

#include <map>
#include <string>

#include "objects/tests/docman_fixture.h"
#include "testsupport/faultloop.h"
#include "tools/cadsim/cadsim.h"

using namespace docman_test;

namespace {

using PropMap = std::map<int, std::string>;

class TagTexts : public DocManTest {
protected:
    void SetUp() override {
        DocManTest::SetUp();
        // The lambda reads tags and apps when it is called, not here, which lets a test change
        // them after SetUp.
        links_.makeLibrary = [this] { return makeLibrary(); };
        // Each level adds two digits behind the system prefix 001: house 00101, floor 0010101,
        // room 001010101. An object refers to the room without the prefix, as "010101".
        building_ = std::make_unique<OYOBS>("", system(1));
        for (auto [oz, d] : {std::pair{"00101", "Haus"}, {"0010101", "EG"}, {"001010101", "Raum 1"}})
            building_->_XAOBLIST.push_back(std::make_shared<OYOB>(system(1), oz, d));
        ASSERT_TRUE(dm_.OPENDOC(drawing("EG01")));
    }

    std::unique_ptr<SymbolLibrary> makeLibrary() {
        auto lib = std::make_unique<FakeLibrary>();
        auto group = std::make_shared<SymbolGroup>();
        group->_XAATTS = tags;
        group->applications = apps;
        lib->groups["S1"] = group;
        lib->symbols["S1"] = symbolRecord("S1", "Leuchte", 3);
        for (const auto& code : tags) {
            // Only code 001 gets a "1" as last text. It comes out as the third property of its
            // slot, 5003, while the blank one of code 003 comes out as "0" in 5009.
            auto tag = std::make_shared<OYOB>(system(2), "002" + code, "", "ATT" + code, code == "001" ? "1" : "");
            if (code == "004") tag->_XUCARGO = Value("system layer");
            lib->record->tags[code] = tag;
        }
        lib->typeTree = std::make_unique<OYOBS>("", system(3));
        lib->typeTree->_XAOBLIST.push_back(std::make_shared<OYOB>(system(3), "003T01", "Deckenleuchte", "LT"));
        return lib;
    }

    // Without this record no height can be computed. With scale and factor 1, a Z coordinate of
    // 2500 becomes 2.50 m.
    void storeSettings(const std::string& scale = "1") {
        OXIOBJECT settings;
        settings.SETUPOBJECT(OXI::KOBJECTTYPESETTINGS).SETUPPROPS();
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALE, scale);
        settings.SETPROPVALUE(OXI::KPROPSETTINGSSCALEFACTOR, "1");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(settings));
    }
    // Saved for symbol S1 and type T01, the same pair that device() uses, so the update finds it.
    void storeMaterial(const std::string& material) {
        OXIOBJECT m;
        m.SETUPOBJECT(OXI::KOBJECTTYPEMSPEC);
        m.SETPROPVALUE(OXI::KPROPSYMOZ, "S1");
        m.SETPROPVALUE(OXI::KPROPTYPE, "T01");
        m.SETPROPVALUE(OXI::KPROPMSPECS, material);
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(m));
    }

    // Properties are read by position, counted from 1 up to and including the count. Tags below
    // 5000 are dropped, so a whole map can be compared without the object's other data.
    static PropMap tagProps(const OXIOBJECT& o) {
        PropMap out;
        for (int i = 1; i <= o.IHOWMANYPROPS(); ++i) {
            OXIPROP p;
            o.GETPROPBYINDEX(i, p);
            const int id = std::stoi(p._XCTAG);
            if (id >= 5000) out[id] = p._XCVALUE;
        }
        return out;
    }

    // Carries a value for each tag source the tests use: room, zone, line with prefix and suffix,
    // product label, height label and coordinates. A label is switched on by "1", and the third
    // coordinate is the height.
    OXIOBJECTPTR device() {
        auto o = symbol("H1", "S1", "T01");
        o->SETPROPVALUE(OXI::KPROPOB3OZ, "010101");
        o->SETPROPVALUE(OXI::KPROPZONE1, "0101");
        o->SETPROPVALUE(OXI::KPROPCMLINE1, "L1");
        o->SETPROPVALUE(OXI::KPROPLINEPREFIX1, "-");
        o->SETPROPVALUE(OXI::KPROPLINESUFFIX1, "+");
        o->SETPROPVALUE(OXI::KPROPOZLABEL, "1");
        o->SETPROPVALUE(OXI::KPROPOZPREFIX, "A");
        o->SETPROPVALUE(OXI::KPROPOZSUFFIX, "B");
        o->SETPROPVALUE(OXI::KPROPZLABEL, "1");
        o->SETPROPVALUE(OXI::KPROPZPREFIX, "H=");
        o->SETPROPVALUE(OXI::KPROPZSUFFIX, "m");
        o->SETPROPVALUE(OXI::KPROPCADCOORD3D, "1,2,2500");
        return o;
    }

    // Both lists are copied into the library when it is made; later changes do not reach a library
    // already in use.
    std::vector<std::string> tags{"001", "003", "004", "073", "081", "084", "088", "090"};
    std::vector<std::string> apps{"001", "002"};
    std::unique_ptr<OYOBS> building_;
};

TEST_F(TagTexts, GoldenUpdateKeepsTheDatabasePosition) {
    storeSettings();
    // The text is split at the hyphens. The first two parts lose their blanks and are joined by a
    // comma: "NYMJ3x1,5" and "5" give "NYMJ3x1,5,5", which is then set between the prefix A and
    // the suffix B.
    storeMaterial("NYM J 3x1,5- 5 -000");
    for (const char* h : {"X1", "X2", "X3"}) ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol(h)));
    links_.uk = true;

    auto o = device();
    // Stale and foreign tag properties.
    for (auto [id, v] : std::vector<std::pair<int, const char*>>{
             {5016, "x"}, {5017, "x"}, {5018, "x"}, {5064, "keep"}, {5130, "keep2"}, {5160, "old"}})
        o->SETPROPVALUE(id, v);

    auto& table = *dm_._XODOC->_XODB;
    table.setOrder(0);
    // The update searches this same table for settings and material, so it has to put the order
    // and record 4 back afterwards.
    table.goTo(4);
    // kTagNil marks a text as not given, which differs from an empty text. Index 2 is the third
    // user text and belongs to code 073, whose slot begins at 5085.
    std::vector<std::string> user(10, kTagNil);
    user[2] = "drei";
    EXPECT_TRUE(o->UPDATEATTRIBUTES(building_.get(), nullptr, user));
    EXPECT_EQ(table.order(), 0);
    EXPECT_EQ(table.recNo(), 4u);

    // The whole map is compared, so an extra property fails as well as a wrong one. 5016 to 5018
    // must be gone, because no tag of the group uses that slot; 5064 belongs to no slot and is
    // left alone.
    const PropMap expected = {
        {5001, "LT"},
        {5002, "ATT001"},
        {5003, "1"},
        {5007, building_->GETDISPLAYSTRING("010101")},
        {5008, "ATT003"},
        {5009, "0"},
        {5013, "-L1+"},
        {5014, "ATT004"},
        {5015, "0007LAYER004__L1"},
        {5064, "keep"},
        {5085, "drei"},
        {5086, "ATT073"},
        {5087, "0"},
        {5109, "A NYMJ3x1,5,5 B"},
        {5110, "ATT081"},
        {5111, "0"},
        {5130, "keep2"},
        {5160, "old"},
        {5172, "H= 2.50 m"},
        {5173, "ATT088"},
        {5174, "0"},
        {5178, "EG"},
        {5179, "ATT090"},
        {5180, "0"},
    };
    EXPECT_EQ(tagProps(*o), expected);
    // The expected room text comes from the same function as the result, so this makes sure that
    // it really contains the room.
    EXPECT_NE(expected.at(5007).find("Raum 1"), std::string::npos);
    EXPECT_EQ(o->GETPROPVALUE(OXI::KPROPTAGSTYLE), "3");
}

// Fewer than ten user texts: the missing ones count as not given, as in a
// full list.
TEST_F(TagTexts, ShortUserTextListCountsTheRestAsNotGiven) {
    // Codes 071 to 080 belong to the ten user texts, so 075 and 080 ask for the fifth and the
    // tenth, beyond the end of the short lists below.
    tags = {"071", "075", "080"};
    std::vector<std::string> full(10, kTagNil);
    full[0] = "eins";
    auto padded = device();
    EXPECT_TRUE(padded->UPDATEATTRIBUTES(building_.get(), nullptr, full));
    // One list with a single text and one with none; each is compared with the result of a full
    // list that marks the rest as not given.
    for (const std::vector<std::string>& given : {std::vector<std::string>{"eins"}, std::vector<std::string>{}}) {
        auto o = device();
        EXPECT_TRUE(o->UPDATEATTRIBUTES(building_.get(), nullptr, given));
        if (given.empty()) {
            auto none = device();
            EXPECT_TRUE(none->UPDATEATTRIBUTES(building_.get(), nullptr, std::vector<std::string>(10, kTagNil)));
            EXPECT_EQ(tagProps(*o), tagProps(*none));
        } else {
            EXPECT_EQ(tagProps(*o), tagProps(*padded));
            EXPECT_EQ(o->GETPROPVALUE(5079), "eins");
        }
    }
}

TEST_F(TagTexts, LabelsWithoutStoredData) {
    tags = {"081", "088"};
    auto o = device();
    EXPECT_TRUE(o->UPDATEATTRIBUTES(building_.get()));
    // No product data: both blanks stay; no settings record: no height at all.
    EXPECT_EQ(o->GETPROPVALUE(5109), "A  B");
    EXPECT_EQ(o->GETPROPVALUE(5172), "");

    storeSettings();
    storeMaterial("NYM-J");  // two parts: no core
    // With a settings record a height of 0 is a real value and prints as 0.00; only the missing
    // record leaves the text blank.
    o->SETPROPVALUE(OXI::KPROPCADCOORD3D, "1,2,0");
    EXPECT_TRUE(o->UPDATEATTRIBUTES(building_.get()));
    EXPECT_EQ(o->GETPROPVALUE(5109), "A  B");
    EXPECT_EQ(o->GETPROPVALUE(5172), "H= 0.00 m");

    // Both "0" and a blank switch a label off, and its prefix and suffix disappear with it.
    o->SETPROPVALUE(OXI::KPROPOZLABEL, "0");
    o->SETPROPVALUE(OXI::KPROPZLABEL, "");
    EXPECT_TRUE(o->UPDATEATTRIBUTES(building_.get()));
    EXPECT_EQ(o->GETPROPVALUE(5109), "");
    EXPECT_EQ(o->GETPROPVALUE(5172), "");
}

TEST_F(TagTexts, PhaseMarkers) {
    tags = {"004"};
    struct Case {
        std::string line;
        bool uk;
        int option;
        std::string marker;
    } cases[] = {
        {"L1", true, 1, "__L1"}, {"L2", true, 1, "__L2"}, {"2L3", true, 1, "__L3"}, {"R", true, 1, "__R"},
        {"1Y", true, 1, "__Y"},  {"B", true, 1, "__B"},   {"L1L2L3", true, 1, ""},  {"RYB", true, 1, ""},
        {"L1", false, 1, ""},    {"L1", true, 0, ""},     {"", true, 1, ""},        {"X", true, 1, ""},
    };
    // A marker needs the UK setting, the option and exactly one phase in the line. "2L3" contains
    // only L3 and gives "__L3", whereas "L1L2L3" and "RYB" name three phases and give none.
    for (const auto& c : cases) {
        links_.uk = c.uk;
        links_.defaults["OXCM_PHASE_COLORS"] = Value(c.option);
        auto o = symbol("H1", "S1");
        o->SETPROPVALUE(OXI::KPROPCMLINE1, c.line);
        EXPECT_TRUE(o->UPDATEATTRIBUTES(nullptr));
        EXPECT_EQ(o->GETPROPVALUE(5015), "0007LAYER004" + c.marker) << c.line << " uk " << c.uk;
    }
}

TEST_F(TagTexts, GatesCodesByTheGroupsApplications) {
    // Without applications the codes 001 and 003 are skipped: the old text at 5001 stays and 5007
    // is not created. Code 024 does not depend on them and still writes the board name to 5010.
    apps = {};
    tags = {"001", "003", "024"};
    auto o = device();
    o->SETPROPVALUE(5001, "old type");
    o->SETPROPVALUE(OXI::KPROPCMUV, "UV 1");
    EXPECT_TRUE(o->UPDATEATTRIBUTES(building_.get()));
    EXPECT_EQ(o->GETPROPVALUE(5001), "old type");
    EXPECT_EQ(o->SEEKPROP("5007"), 0);
    EXPECT_EQ(o->GETPROPVALUE(5010), "UV 1");
}

TEST_F(TagTexts, ObjectsWithoutTagsAndUnknownGroups) {
    auto route = std::make_shared<OXIOBJECT>();
    route->SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
    route->SETPROPVALUE(5016, "x");
    const std::string before = route->CPROPS();
    // An object that carries no tags counts as done: true is returned and even a stale slot value
    // stays untouched.
    EXPECT_TRUE(route->UPDATEATTRIBUTES(building_.get()));
    EXPECT_EQ(route->CPROPS(), before);

    auto unknown = symbol("H1", "S9");
    unknown->SETPROPVALUE(5016, "x");
    // A symbol without a group fails before any slot is cleaned, so the old value survives and one
    // trace is written.
    EXPECT_FALSE(unknown->UPDATEATTRIBUTES(building_.get()));
    EXPECT_EQ(unknown->GETPROPVALUE(5016), "x");
    EXPECT_EQ(links_.traces, (std::vector<std::string>{"NOT FOUND !"}));
}

TEST_F(TagTexts, AGroupWithoutTagsCleansEverySlot) {
    tags = {};
    auto o = symbol("H1", "S1");
    // The IDs sit on both sides of each boundary. Slots cover 5001 to 5063, 5079 to 5123 and 5154
    // to 5192; the values just outside these ranges must remain.
    for (int id : {5000, 5001, 5062, 5063, 5064, 5078, 5079, 5123, 5124, 5153, 5154, 5192, 5193})
        o->SETPROPVALUE(id, "v");
    EXPECT_TRUE(o->UPDATEATTRIBUTES(nullptr));
    PropMap left;
    for (int id : {5000, 5064, 5078, 5124, 5153, 5193}) left[id] = "v";
    EXPECT_EQ(tagProps(*o), left);
}

TEST_F(TagTexts, TagDefinitionsAreReadOncePerLibrary) {
    tags = {"004"};
    symbol("H1", "S1")->UPDATEATTRIBUTES(nullptr);
    symbol("H2", "S1")->UPDATEATTRIBUTES(nullptr);
    // The document manager keeps the library between updates, so this is the object that served
    // both symbols, and its counter shows a single read.
    auto* lib = dynamic_cast<FakeLibrary*>(dm_.GETSLOBJECT());
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->record->reads, 1);
}

TEST_F(TagTexts, ExportOfAllSymbols) {
    tags = {"004"};
    for (const char* h : {"X1", "X2"}) {
        auto o = symbol(h, "S1");
        o->SETPROPVALUE(OXI::KPROPCMLINE1, "K1");
        ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*o));
    }
    OXIOBJECT route;
    route.SETUPOBJECT(OXI::KOBJECTTYPETR).SETUPPROPS();
    route.SETPROPVALUE(OXI::KPROPCADHANDLE, "R1");
    ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(route));
    makeBuildingTable();

    auto& table = *dm_._XODOC->_XODB;
    table.setOrder(1);
    table.goTo(2);
    // Three objects are stored, but the raceway is not a symbol and is left out, giving two rows.
    // The table's order and position must be the same afterwards.
    const auto rows = SYMS2IPC(*dm_._XODOC);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(table.order(), 1);
    EXPECT_EQ(table.recNo(), 2u);
    auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
    ASSERT_TRUE(written);
    ASSERT_EQ(written->size(), 2u);
    std::map<int, std::string> first((*written)[0].begin(), (*written)[0].end());
    EXPECT_EQ(first[5013], "K1");
    EXPECT_EQ(first[5014], "ATT004");
}

// Each write of the answer fails in turn, as a disk that fills there and as
// one I/O error: the box names the file and why, and no objects are left
// for the CAD side (neither an earlier answer's nor a cut one).
TEST_F(TagTexts, EveryWriteOfTheExportFailsInTurnAndNoAnswerIsLeft) {
    tags = {"004"};
    for (const char* h : {"X1", "X2"}) ASSERT_TRUE(dm_._XODOC->SAVEOBJECT(*symbol(h, "S1")));
    makeBuildingTable();
    const sfs::path answer = OXIDATAIPC::exchangeFile(OXIDATAIPC::FILE_CAD);
    // An earlier answer is in place, so a failed export that merely left it there would be
    // noticed.
    ASSERT_TRUE(fs::writeFileAtomic(answer, "the answer before\r\n"));
    gui::test::setFailureHandler([](const std::string&) {});
    std::string left;
    // The answer is judged here: after a failure there is none.
    const auto withoutAnswer = [](std::map<std::string, std::string>& state) { state.erase("OXICAD.IPC"); };
    for (const auto& [error, onwards] : testsupport::kFaultModes) {
        const auto counts = testsupport::faultLoop(
            answer.parent_path().string(), error, onwards,
            [&] {
                // Boxes from earlier runs stay in the list, so the count taken here separates
                // those shown by this run.
                const std::size_t shown = gui::test::shownBoxes().size();
                // The rows are returned even when writing fails; the failure is reported by the
                // box alone.
                EXPECT_EQ(SYMS2IPC(*dm_._XODOC).size(), 2u);
                testsupport::RunAnswer a;
                a.box = testsupport::boxesSince(shown);
                a.ok = a.box.empty();
                const auto written = cadsim::CadSim::readObjects("OXICAD.IPC");
                // After a failure the file must not exist at all, since the CAD side could take an
                // old or cut answer for a good one.
                if (!a.ok && sfs::exists(answer)) left += "an answer after a failed export\n";
                if (a.ok && (!written || written->size() != 2u)) left += "not both objects written\n";
                return a;
            },
            withoutAnswer);
        testsupport::printFaultLoop("objects to the CAD side", error, counts);
        EXPECT_EQ(counts.problems, "");
        // At least three calls must have been made to fail, or the loop would prove nothing about
        // the separate writes.
        EXPECT_GE(counts.failedCalls, 3);
        EXPECT_EQ(counts.mixed + counts.empty + counts.successes + counts.unnamed, 0);
        EXPECT_EQ(left, "");
    }
}

// Slots do not follow the order of the codes: 021 starts at 5121, above 080 at 5106. Any ID of a
// slot leads back to its code, so 5015, the third one of 5013, gives 004. An unknown code gives 0,
// and an ID outside the slots gives an empty text.
TEST(TagSlots, CodesAndIds) {
    EXPECT_EQ(tagSlotBase("001"), 5001);
    EXPECT_EQ(tagSlotBase("065"), 5061);
    EXPECT_EQ(tagSlotBase("080"), 5106);
    EXPECT_EQ(tagSlotBase("021"), 5121);
    EXPECT_EQ(tagSlotBase("094"), 5190);
    EXPECT_EQ(tagSlotBase("099"), 0);
    EXPECT_EQ(tagCodeOfId(5015), "004");
    EXPECT_EQ(tagCodeOfId(5192), "094");
    EXPECT_EQ(tagCodeOfId(5064), "");
    EXPECT_EQ(tagCodeOfId(5124), "");
}

}  // namespace
