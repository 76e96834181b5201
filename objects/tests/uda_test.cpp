// User-defined attributes: definitions, sets, values on objects, checks,
// export and import, clipboard.
#include <gtest/gtest.h>
#include <functional>

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/ui/oxbasedialog.h"
#include "app/values/appvalues.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
#include "common/numtext.h"
#include "objects/docmanlinks.h"
#include "objects/oxiobject.h"
#include "objects/uda.h"
#include "objects/udaset.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "testsupport/testsupport.h"

namespace tamo::objects {
namespace {

// The counts and positions asserted below rest on this file: six definitions in its [UDA] section
// and four sets. Tests that need a changed or additional file write it to the temporary folder
// instead.
const std::string kFixture = std::string(TAMO_SOURCE_DIR) + "/objects/tests/fixtures/UDA.INI";

// The control names are the contract here: the dialog class looks up FTERROR, and the tests fetch
// LVATTRIBS and LBSETS by name.
const char* kTestDialog = R"(DIALOG UDATESTWIN 10 10 240 140 "Attribute"
FONT "MS Sans Serif" 8
100 FIXEDTEXT FTERROR "" 4 124 230 10
101 LISTVIEW LVATTRIBS "" 4 4 150 80
102 LISTBOX LBSETS "" 160 4 76 80
)";

class UDATESTDIALOG : public app::_OXBASEDIALOG {
public:
    // The resource named here has to be registered before the first instance is built; SetUp does
    // that for each test. The error line is set before it is cleared, so a new dialog starts with
    // an empty message.
    UDATESTDIALOG() : _OXBASEDIALOG(nullptr, "UDATESTWIN") {
        setErrorLine(control("FTERROR"));
        CLEARERRMSG();
    }
    std::string errorText() const { return control("FTERROR")->caption(); }
};

// The master-data directory is the only thing these links change.
struct MasterLinks : DocManLinks {
    std::string master;
    std::string masterDataDirectory() override { return master; }
};

class UdaTest : public ::testing::Test {
protected:
    // Builds the global state the tests rely on: the application, an active test driver, the
    // dialog resource and the application object. The static flag lets the resource be registered
    // just once per process, although SetUp runs before each test.
    void SetUp() override {
        gui::ensureApplication();
        gui::test::reset();
        gui::test::setActive(true);
        static bool registered = false;
        if (!registered) gui::registerDialogResource(gui::parseDialogResource(kTestDialog, "UDATESTWIN.dlg"));
        registered = true;
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "NET");
        // The defaults object takes a raw pointer to its owner, so the setup must exist first.
        // ObjectRoundTrip reads and sets project defaults through it.
        setup_->_XODEFAULTS = std::make_unique<app::OYDEFAULTS>(setup_.get());
        app::setAppObject(setup_.get());
        // Parsed profile files are cached across tests, so the cache is emptied to make each test
        // read its files anew.
        profile::clearCache();
    }
    // Undoes what a test may have left in global state. The links pointer refers to a local object
    // of a test body, the application object belongs to this fixture, and the number separators
    // would otherwise carry over into the next test if an assertion ended this one early.
    void TearDown() override {
        setDocManLinks(nullptr);
        app::setAppObject(nullptr);
        num::setSeparators('.', 0);
        gui::test::reset();
    }
    static std::vector<std::string> names(const UDAS& l) {
        std::vector<std::string> out;
        for (const auto& d : l._XAATTRIBS) out.push_back(d->_XCNAME);
        return out;
    }
    // The properties of an object as "tag=value".
    static std::vector<std::string> props(const OXIOBJECT& o) {
        // The list keeps the stored order, so comparisons with it check where a property stands as
        // well as its value.
        std::vector<std::string> out;
        for (const auto& p : o._XAPROPS) out.push_back(p->_XCTAG + "=" + p->_XCVALUE);
        return out;
    }
    // Gives a definition with just a name, value and class; its other fields keep what the UDA
    // constructor sets. It suits tests where type, limits and former names play no part.
    static UDAPTR bare(const std::string& name, const std::string& value = {}, const std::string& cls = {}) {
        auto d = std::make_shared<UDA>(name, value);
        d->_XCCLASS = cls;
        return d;
    }
    std::unique_ptr<app::OYSETUP> setup_;
    testsupport::TempFolder tmp_{"uda"};
};

TEST_F(UdaTest, DefinitionFileLoads) {
    UDAS l("UDA", kFixture);
    ASSERT_EQ(l.IHOWMANY(), 6);
    EXPECT_EQ(names(l), (std::vector<std::string>{"Room_Height", "Colour", "Label", "X", "Note", "Pattern"}));
    const auto h = l.GETATTRIBBYINDEX(1);
    EXPECT_EQ(h->_XCDSPNAME, "Raumhöhe");
    EXPECT_EQ(h->_XCTYPE, "N");
    EXPECT_EQ(h->_XSIDEC, 2);
    EXPECT_EQ(h->_XFMAX, 20.5);
    EXPECT_EQ(h->_XCCLASS, UDAS::KCLASSVAL());  // written in lower case
    EXPECT_EQ(h->_XCID, "1");
    EXPECT_EQ(h->_XIMULTIPLE, 1);
    EXPECT_EQ(h->_XIMULTIPLEFOLLOW, 0);
    EXPECT_TRUE(h->_XCVALUE.empty());
    // Without DspName the name is shown; "yes" is no logical 1.
    const auto note = l.GETATTRIBBYINDEX(5);
    EXPECT_EQ(note->_XCDSPNAME, "Note");
    EXPECT_FALSE(note->_XLALLOWEMPTY);
    EXPECT_TRUE(note->_XLNODEFAULT);
    EXPECT_EQ(l.GETATTRIBBYINDEX(3)->_XIMULTIPLE, 3);
    EXPECT_TRUE(l.GETATTRIBBYINDEX(3)->_XLNOCOPY);
    EXPECT_TRUE(l.GETATTRIBBYINDEX(4)->_XLREADONLY);
    // Positions count from 1, so with six definitions both 0 and 7 lie outside and give a null
    // pointer.
    EXPECT_EQ(l.GETATTRIBBYINDEX(0), nullptr);
    EXPECT_EQ(l.GETATTRIBBYINDEX(7), nullptr);

    // Value lists: the empty entry first; a type in lower case reads its section too.
    const auto colour = l.GETATTRIBBYINDEX(2);
    EXPECT_TRUE(colour->_XLCOLLECTION);
    EXPECT_EQ(colour->_XACOLLECTION, (std::vector<std::string>{"", "rot", "grün", "blau"}));
    EXPECT_EQ(colour->_XACOLLECTIONVAL, (std::vector<std::string>{"", "FF0000", "", "0000FF"}));
    EXPECT_TRUE(colour->_XLCOLLECTIONSELECTTRIGGER);
    // The section behind this type adds no entries, yet the attribute still counts as a collection
    // and holds the leading empty entry.
    const auto pattern = l.GETATTRIBBYINDEX(6);
    EXPECT_TRUE(pattern->_XLCOLLECTION);
    EXPECT_EQ(pattern->_XACOLLECTION, std::vector<std::string>{""});
    EXPECT_FALSE(l.GETATTRIBBYINDEX(1)->_XLCOLLECTION);
    // The two collection vectors run in parallel: "blau" stands at index 3 and so gives "0000FF".
    // The fallback "?" comes back when the paired text is empty ("grün", and the empty entry),
    // when the case differs ("Blau") and when the value is not in the list ("lila").
    const struct {
        std::string value, paired;
    } pairs[] = {{"blau", "0000FF"}, {"grün", "?"}, {"Blau", "?"}, {"", "?"}, {"lila", "?"}};
    for (const auto& c : pairs) {
        colour->_XCVALUE = c.value;
        EXPECT_EQ(colour->GETCOLLECTIONVAL("?"), c.paired) << c.value;
    }

    // Name mappings: the file sets only the description; the product name keeps its own default.
    EXPECT_EQ(l._XCLIGHTING_UDADESCR, "LUM_DESCR");
    EXPECT_EQ(l._XCLIGHTING_UDAPRODUCT, "LUM_PRODUCT");
    EXPECT_EQ(l._XCLIGHTING_UDASET, "Lighting");
    EXPECT_EQ(l._XCLIGHTING_UDAIES, "IES");
    EXPECT_EQ(l._XCLIGHTING_UDASCHEDULE_INDEX, "LUMSCHED_INDEX");
    EXPECT_EQ(l._XCEQUIPMENT_UDACIRCUIT_ID, "Circuit ID");

    // Lookups: names without regard to case, the former name too.
    EXPECT_EQ(l.SEEKATT("room_height"), h);
    // SEEKATT accepts the former name "Tag" of Label, SEEKATTOLD looks at former names alone, and
    // GETATTRIBPOSITIONBYNAME at current names alone, with 0 for not found.
    EXPECT_EQ(l.SEEKATT("tag"), l.GETATTRIBBYINDEX(3));
    EXPECT_EQ(l.SEEKATTOLD("TAG"), l.GETATTRIBBYINDEX(3));
    EXPECT_EQ(l.SEEKATTOLD("Label"), nullptr);
    EXPECT_EQ(l.GETATTRIBPOSITIONBYNAME("Tag"), 0);
    EXPECT_EQ(l.GETATTRIBPOSITIONBYNAME("LABEL"), 3);
    EXPECT_EQ(l.SEEKATT("nope"), nullptr);
    // The empty name finds the first definition without a former name.
    EXPECT_EQ(l.SEEKATT(""), h);
    EXPECT_EQ(l.GETATTGROUP("Look").size(), 2u);
    // Group names, unlike attribute names, are compared with regard to case.
    EXPECT_TRUE(l.GETATTGROUP("look").empty());

    // Another section of the same file; a missing file or section is an empty list.
    EXPECT_EQ(names(UDAS("RW2", kFixture)), std::vector<std::string>{"Width"});
    EXPECT_EQ(UDAS("NONE", kFixture).IHOWMANY(), 0);
    UDAS missing("UDA", tmp_.file("missing.ini"));
    EXPECT_EQ(missing.IHOWMANY(), 0);
    // A named list gets its mapping defaults even when its file is missing, whereas the list
    // without a name below leaves them empty.
    EXPECT_EQ(missing._XCLIGHTING_UDAPRODUCT, "LUM_PRODUCT");
    UDAS unnamed;
    EXPECT_EQ(unnamed.IHOWMANY(), 0);
    EXPECT_TRUE(unnamed._XCLIGHTING_UDASET.empty());
}

TEST_F(UdaTest, ChangingTheList) {
    UDAS l("UDA", kFixture);
    // The second argument asks for a duplicate check, which covers former names: "TAG" matches the
    // former name of Label. Without it the same definition goes in as the seventh entry.
    EXPECT_FALSE(l.ADDATTRIB(bare("TAG"), true));  // known by its former name
    EXPECT_TRUE(l.ADDATTRIB(bare("TAG")));
    EXPECT_EQ(l.IHOWMANY(), 7);
    UDA foreign("Extra", "v");
    EXPECT_TRUE(l.ADDEXTERNALATTRIB(foreign));
    // The call marks the caller's own object as external but stores a different object in the
    // list, so the caller's local need not outlive the list.
    EXPECT_TRUE(foreign._XLEXTERNAL);
    EXPECT_NE(l._XAATTRIBS.back().get(), &foreign);
    // With true as second argument the lookup passes over external definitions; without it they
    // are found as usual.
    EXPECT_EQ(l.SEEKATT("Extra", true), nullptr);
    EXPECT_NE(l.SEEKATT("Extra"), nullptr);
    // Both bounds are included and count from 1: 2 to 4 takes Colour, Label and X out of eight
    // entries and leaves five.
    EXPECT_TRUE(l.DELETEATTS(2, 4));
    EXPECT_EQ(names(l), (std::vector<std::string>{"Room_Height", "Note", "Pattern", "TAG", "Extra"}));
    // A range that runs past the end is not cut down to fit. Entries 4 and 5 exist but stay, and
    // the call still returns true.
    EXPECT_TRUE(l.DELETEATTS(4, 9));  // outside the list: nothing
    EXPECT_EQ(l.IHOWMANY(), 5);
}

TEST_F(UdaTest, DefaultFilesOfTheMasterData) {
    MasterLinks links;
    links.master = tmp_.path().string();
    // The links must be in place before the lists below are created, because their default file
    // paths come from the master-data directory.
    setDocManLinks(&links);
    std::filesystem::copy_file(kFixture, tmp_.file("UDA.INI"));
    // This file has one definition and UDA.INI has six, so the single name AREA further down
    // proves which of the two ASHRAEUDAS has read.
    testsupport::writeAll(tmp_.path() / "BM_UDA.INI", "[UDA]\r\nHowMany=1\r\nAtt1Name=AREA\r\n");
    auto l = docManLinks().createAttributeList("UDA");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->IHOWMANY(), 6);
    EXPECT_EQ(l->_XCINIFILE, tmp_.file("UDA.INI"));
    // An empty section name still yields a list object, just one with no entries.
    EXPECT_EQ(docManLinks().createAttributeList("")->IHOWMANY(), 0);
    ASHRAEUDAS rooms;
    EXPECT_EQ(names(rooms), std::vector<std::string>{"AREA"});
    EXPECT_EQ(rooms._XCSETROOM, "Room");
    EXPECT_EQ(rooms._XCHEIGHTUDA, "Room_Height");
    UDASETS sets(*l);
    EXPECT_EQ(sets.IHOWMANY(), 4);
}

TEST_F(UdaTest, SetMembership) {
    UDAS l("UDA", kFixture);
    UDASETS sets(l, kFixture);
    ASSERT_EQ(sets.IHOWMANY(), 4);
    // Members are given as positions in the attribute list. Their order is kept and so are
    // repeats: Room names definition 3 twice and gets three entries.
    const struct {
        std::string set;
        std::vector<int> members;
    } cases[] = {{"Room", {3, 1, 3}}, {"Gaps", {1, 2}}, {"Blanks", {1, 2}}, {"Nothing", {}}};
    for (const auto& c : cases) {
        const auto s = sets.GETSETBYNAME(c.set);
        ASSERT_TRUE(s) << c.set;
        ASSERT_EQ(s->_XOUDAS->IHOWMANY(), static_cast<int>(c.members.size())) << c.set;
        // Comparing the shared pointers checks identity, not equal content: a set has to hold the
        // very objects of the list.
        for (std::size_t i = 0; i < c.members.size(); ++i)
            EXPECT_EQ(s->_XOUDAS->_XAATTRIBS[i], l.GETATTRIBBYINDEX(c.members[i])) << c.set << " " << i;
    }
    const auto room = sets.GETSETBYNAME("room");
    EXPECT_EQ(room, sets.GETSETBYINDEX(1));
    EXPECT_EQ(room->_XCDGPATH, "Room/Data");
    EXPECT_EQ(room->_XCDGPATHSUPPLEMENTAL, "Room/More");
    // The supplemental members remain the position texts from the file; they are not resolved to
    // definitions here.
    EXPECT_EQ(room->_XAUDASSUPPLEMENTAL, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(sets.GETSETBYNAME("Lighting"), nullptr);
    EXPECT_EQ(sets.GETSETBYINDEX(5), nullptr);

    // The set shares the list's definitions: a value is seen both ways.
    l.SEEKATT("Label")->_XCVALUE = "L1";
    EXPECT_EQ(room->_XOUDAS->GETATTRIBVALUEBYNAME("label"), "L1");
    room->_XOUDAS->SEEKATT("Room_Height")->_XCVALUE = "3";
    EXPECT_EQ(l.GETATTRIBVALUEBYNAME("Room_Height"), "3");
    // Written, the set gives three pairs.
    OXIOBJECT o;
    // Pairs start at tag 3001, with the name on the odd tag and the value on the next even one.
    // Label has the ID class, so its value also goes to property 50, which appears once although
    // Label is written twice.
    ASSERT_TRUE(room->_XOUDAS->SAVE2OBJECT(o));
    EXPECT_EQ(props(o), (std::vector<std::string>{"3001=Label", "3002=L1", "0050=L1", "3003=Room_Height", "3004=3",
                                                  "3005=Label", "3006=L1"}));

    // The list box: "<ohne>" first; the name to select compares exactly.
    UDATESTDIALOG dlg;
    auto& lb = dlg.get<gui::ListBox>("LBSETS");
    // The call succeeds, but "room" differs in case from "Room", so the selection stays on the
    // first entry.
    ASSERT_TRUE(sets.SETS2LB(lb, "room"));
    ASSERT_EQ(lb.itemCount(), 5);
    EXPECT_EQ(lb.itemText(1), "<ohne>");
    EXPECT_EQ(lb.currentItemNo(), 1);
    EXPECT_EQ(sets.setOfListBoxEntry(lb, 1), nullptr);
    sets.SETS2LB(lb, "Gaps");
    // The leading entry shifts the sets by one: Gaps is the second set and therefore list box
    // entry 3.
    EXPECT_EQ(lb.currentItemNo(), 3);
    EXPECT_EQ(sets.setOfListBoxEntry(lb, 3), sets.GETSETBYNAME("Gaps"));

    // A file without sets.
    UDASETS none(l, tmp_.file("missing.ini"));
    EXPECT_EQ(none.IHOWMANY(), 0);
    // Filling the box again replaces its earlier content, so just the leading entry is left of the
    // former five.
    none.SETS2LB(lb, "Room");
    EXPECT_EQ(lb.itemCount(), 1);
}

TEST_F(UdaTest, ObjectRoundTrip) {
    UDAS l("UDA", kFixture);
    // The later range goes first because deleting moves the positions behind it. With entry 2
    // removed first, five would be left, and 4 to 6 would then run past the end and delete
    // nothing.
    l.DELETEATTS(4, 6);
    l.DELETEATTS(2, 2);  // Room_Height (default 2.50) and Label (CLASS_ID)
    // The two classes are swapped against the file, so the expected 0050=4 shows that property 50
    // follows the class and not the attribute's name.
    l.SEEKATT("Label")->_XCCLASS = UDAS::KCLASSVAL();
    l.GETATTRIBBYINDEX(1)->_XCCLASS = UDAS::KCLASSID();
    l.GETATTRIBBYINDEX(1)->_XCVALUE = "4";
    l.GETATTRIBBYINDEX(2)->_XCVALUE = "Flur";

    OXIOBJECT o;
    o.SETPROPVALUE(1, "oxISym");
    // These stale properties lie in the range for attribute pairs. Saving empties that range up to
    // and including 4499 before it writes, while tags 1 and 21 outside it are kept.
    o.SETPROPVALUE(3001, "OLD");
    o.SETPROPVALUE(3002, "gone");
    o.SETPROPVALUE(4499, "edge");
    o.SETPROPVALUE(21, "kept");
    ASSERT_TRUE(l.SAVE2OBJECT(o));
    EXPECT_EQ(props(o), (std::vector<std::string>{"0001=oxISym", "0021=kept", "3001=Room_Height", "3002=4", "0050=4",
                                                  "3003=Label", "3004=Flur"}));
    // Every written value is the project default of its list and name.
    EXPECT_EQ(setup_->_XODEFAULTS->GETDEFAULT("UDA_Label", Value("")).textOr(), "Flur");

    // Read back by name, in any order; property 50 between pairs is passed over.
    UDAS again("UDA", kFixture);
    OXIOBJECT shuffled;
    // Names match without regard to case, and 3007 names Label a second time by its former name.
    // As no property follows to supply a value, the end-of-data text replaces the "Halle" read
    // from the first pair.
    shuffled.READFROMOBJECTDATA(
        "3001|Label\r\n3002|Halle\r\n0050|9\r\n3003|ROOM_HEIGHT\r\n3004|3.1\r\n"
        "3005|INT_UDASET\r\n3006|Room\r\n3007|Tag");
    ASSERT_TRUE(again.READFROMOBJECT(shuffled));
    EXPECT_EQ(again.GETATTRIBVALUEBYNAME("Room_Height"), "3.1");
    // A name in the last property: the definition counts as read.
    EXPECT_EQ(again.GETATTRIBVALUEBYNAME("Label"), "<Unexpected end of data>");
    EXPECT_TRUE(again.SEEKATT("Label")->_XLINIT);
    EXPECT_EQ(again.IHOWMANYINT(), 1);
    // The set name comes from the internal INT_UDASET pair, whose value is "Room", and is returned
    // in upper case.
    EXPECT_EQ(again.GETSETNAME(), "ROOM");
    // Defaults: the "Default" entry, else the project default; NoDefault keeps its value.
    EXPECT_EQ(again.GETATTRIBVALUEBYNAME("Colour"), "");
    setup_->_XODEFAULTS->SETDEFAULT("UDA_Colour", Value("blau"));
    UDAS fresh("UDA", kFixture);
    fresh.SEEKATT("Note")->_XCVALUE = "before";
    OXIOBJECT empty;
    fresh.READFROMOBJECT(empty);
    EXPECT_EQ(fresh.GETATTRIBVALUEBYNAME("Room_Height"), "2.50");
    EXPECT_EQ(fresh.GETATTRIBVALUEBYNAME("Colour"), "blau");
    EXPECT_EQ(fresh.GETATTRIBVALUEBYNAME("Note"), "before");
    // With true as second argument the NoDefault attributes are no longer spared: Note loses
    // "before" and becomes empty.
    fresh.READFROMOBJECT(empty, true);
    EXPECT_EQ(fresh.GETATTRIBVALUEBYNAME("Note"), "");
    EXPECT_EQ(fresh.GETSETNAME(), "");
    // One list read over several objects: what the first carried does not
    // keep the second from getting the default.
    fresh.READFROMOBJECT(shuffled, true);
    EXPECT_EQ(fresh.GETATTRIBVALUEBYNAME("Room_Height"), "3.1");
    fresh.READFROMOBJECT(empty, true);
    EXPECT_EQ(fresh.GETATTRIBVALUEBYNAME("Room_Height"), "2.50");

    // An unknown pair survives a rewrite after APPENDINTATTS, behind the defined ones.
    UDAS rewrite("UDA", kFixture);
    // Just Room_Height stays defined, so INT_PHASE is unknown to the list and is held apart as an
    // internal attribute until it is appended.
    rewrite.DELETEATTS(2, 6);
    OXIOBJECT carrier;
    carrier.READFROMOBJECTDATA("3001|INT_PHASE\r\n3002|3\r\n3003|Room_Height\r\n3004|2");
    rewrite.READFROMOBJECT(carrier);
    rewrite.SEEKATT("Room_Height")->_XCVALUE = "2.8";
    ASSERT_TRUE(rewrite.APPENDINTATTS());
    ASSERT_TRUE(rewrite.SAVE2OBJECT(carrier));
    // Tags are given out afresh in list order: INT_PHASE was read from 3001 and 3002 and moves to
    // 3003 and 3004, behind the defined attribute.
    EXPECT_EQ(props(carrier), (std::vector<std::string>{"3001=Room_Height", "3002=2.8", "3003=INT_PHASE", "3004=3"}));
    std::vector<int> tags;
    rewrite.APPENDPROPTAGS(tags);
    // Two tags are reported per attribute, for the name and the value, and the appended internal
    // attribute is included.
    EXPECT_EQ(tags, (std::vector<int>{3001, 3002, 3003, 3004}));

    // The unnamed list reads every pair as internal.
    UDAS unnamed;
    unnamed.READFROMOBJECT(shuffled);
    // The three complete pairs count. The last name, Tag, has no value property after it and is
    // not kept, so asking for it gives an empty text.
    EXPECT_EQ(unnamed.IHOWMANYINT(), 3);
    EXPECT_EQ(unnamed.GETINTATTRIBVALUEBYNAME("int_udaset"), "Room");
    EXPECT_EQ(unnamed.GETINTATTRIBVALUEBYNAME("Tag"), "");
}

// The limit follows from the tag range: the pair with index 748 takes 3001 + 2 * 748 = 4497 for
// its name and 4498 for its value. One pair more no longer fits, and saving must then refuse
// before it touches the object.
TEST_F(UdaTest, TooManyPairsChangeNothing) {
    UDAS l;
    for (int i = 0; i < UDAS::kMaxPairs; ++i) l.ADDATTRIB(bare("A" + std::to_string(i), "v"));
    OXIOBJECT o;
    ASSERT_TRUE(l.SAVE2OBJECT(o));
    EXPECT_EQ(o.GETPROPVALUE(4497), "A748");
    EXPECT_EQ(o.GETPROPVALUE(4498), "v");
    l.ADDATTRIB(bare("ONE_TOO_MANY", "v"));
    // This value differs from what the list would write, so a save that failed only after it had
    // begun writing would show up in the comparison below.
    o.SETPROPVALUE(3002, "mine");
    const std::string before = o.CPROPS();
    EXPECT_FALSE(l.SAVE2OBJECT(o));
    EXPECT_EQ(o.CPROPS(), before);
}

TEST_F(UdaTest, ValueHelpers) {
    UDAS l;
    l.ADDATTRIB(bare("V"));
    // The star matches whatever the value is, and trailing blanks are ignored in both the search
    // text and the value. With inside set, each occurrence is replaced, ABA becoming CBC; with
    // whole set too, one occurrence is enough to replace the entire value. Without inside, "AB"
    // does not match "ABA".
    const struct {
        std::string value, search, replacement;
        bool inside, whole, changed;
        std::string result;
    } cases[] = {
        {"ABA", "*  ", "X", false, false, true, "X"},   {"ABA", "A", "C", true, false, true, "CBC"},
        {"ABA", "B", "C", true, true, true, "C"},       {"ABA", "Z", "C", true, false, false, "ABA"},
        {"ABA  ", "ABA", "Y", false, false, true, "Y"}, {"ABA", "AB", "Y", false, false, false, "ABA"},
    };
    for (const auto& c : cases) {
        l.SEEKATT("V")->_XCVALUE = c.value;
        EXPECT_EQ(l.COPYATTRIBVALUE(UDA("v", ""), c.search, c.replacement, c.inside, c.whole), c.changed)
            << c.value << "/" << c.search;
        EXPECT_EQ(l.GETATTRIBVALUEBYNAME("V"), c.result) << c.value << "/" << c.search;
    }
    // The star does not help when the attribute itself is missing: nothing changes and the result
    // is false.
    EXPECT_FALSE(l.COPYATTRIBVALUE(UDA("missing", ""), "*", "x", false, false));

    const UDA plc("PluginConfig.PlcDevice.name", "");
    EXPECT_EQ(l.GETGROUPPREFIX(plc), "[001]");
    EXPECT_EQ(l.GETGROUPPREFIX(plc), "[002]");
    EXPECT_EQ(l.GETGROUPPREFIX(UDA("PluginConfig.ElevatorFree.level", "")), "[001]");
    // Each group has its own counter, so the call for the elevator group in between does not
    // disturb this one, which goes on from 2 to 3. The group name is matched with regard to case;
    // the lower-case spelling below gets no prefix.
    EXPECT_EQ(l.GETGROUPPREFIX(plc), "[003]");
    EXPECT_EQ(l.GETGROUPPREFIX(UDA("pluginconfig.plcdevice.name", "")), "");
    l.RESETGROUPPREFIX();
    EXPECT_EQ(l.GETGROUPPREFIX(plc), "[001]");
}

TEST_F(UdaTest, InputChecks) {
    // Builds one definition per table row. The numbers stand for length, decimals, minimum and
    // maximum; the two flags say whether empty input is allowed and whether the attribute is
    // read-only.
    auto def = [](std::string name, std::string type, int len, int dec, double min, double max, bool empty,
                  bool readOnly) {
        UDA d(std::move(name), "");
        d._XCTYPE = std::move(type);
        d._XSILEN = static_cast<std::int16_t>(len);
        d._XSIDEC = static_cast<std::int16_t>(dec);
        d._XFMIN = min;
        d._XFMAX = max;
        d._XLALLOWEMPTY = empty;
        d._XLREADONLY = readOnly;
        return d;
    };
    const struct {
        // The definition decides which check applies. Read-only attributes accept input without a
        // check, even an empty one where that is not allowed. An empty type is treated like "C".
        // Memo and collection types, a lower-case "n" and a number with -1 decimals put no limit
        // on the text.
        UDA d;
        // Tabs and line ends count as empty input, yet length includes blanks: six of them fail a
        // limit of 5 even where empty is allowed. Length counts characters and not bytes, so
        // "äöüß5" fits into 5. A length of 0 permits no characters at all. A dot is refused only
        // where the name is "ID" in either case.
        std::string value;
        bool ok;
        // Whole-number limits lose their fraction, so 1.9 and 10.9 become 1 and 10 in both the
        // check and the message. Where empty is allowed it reads as 0 and must still lie in the
        // range: 1 to 10 refuses it, -5 to 5 takes it. Malformed or overlong numbers get the same
        // range message as values outside the limits.
        std::string message;
    } cases[] = {
        {def("A", "C", 5, 0, 0, 0, false, true), "", true, ""},
        {def("A", "C", 5, 0, 0, 0, false, false), " \t\r\n", false, "Leereingabe nicht erlaubt."},
        {def("A", "C", 5, 0, 0, 0, true, false), "", true, ""},
        {def("A", "C", 5, 0, 0, 0, true, false), "      ", false, "Zeichenkette zu lang, maximal 5 Zeichen."},
        {def("A", "C", 5, 0, 0, 0, false, false), "äöüß5", true, ""},
        {def("A", "C", 5, 0, 0, 0, false, false), "123456", false, "Zeichenkette zu lang, maximal 5 Zeichen."},
        {def("A", "C", 0, 0, 0, 0, false, false), "x", false, "Zeichenkette zu lang, maximal 0 Zeichen."},
        {def("ID", "C", 9, 0, 0, 0, false, false), "A.B", false, "Invalid ID."},
        {def("Id", "", 9, 0, 0, 0, false, false), "A.B", false, "Invalid ID."},
        {def("ID2", "C", 9, 0, 0, 0, false, false), "A.B", true, ""},
        {def("N", "N", 0, 0, 1.9, 10.9, false, false), "10", true, ""},
        {def("N", "N", 0, 0, 1.9, 10.9, false, false), "11", false, "Ungültiger ganzzahliger Wert (1 ... 10)."},
        {def("N", "N", 0, 0, 1, 10, true, false), "", false, "Ungültiger ganzzahliger Wert (1 ... 10)."},
        {def("N", "N", 0, 0, -5, 5, true, false), "", true, ""},
        {def("N", "N", 0, 0, 1, 99, false, false), "1.5", false, "Ungültiger ganzzahliger Wert (1 ... 99)."},
        {def("N", "N", 0, 0, 0, 0, false, false), "0", true, ""},
        {def("N", "N", 0, 0, 1, 99, false, false), "99999999999", false, "Ungültiger ganzzahliger Wert (1 ... 99)."},
        {def("R", "N", 0, 2, 0.5, 20, false, false), "20.5", false, "Ungültiger numerischer Wert (0.5 ... 20)."},
        {def("R", "N", 0, 2, 0.5, 20, false, false), " 7.25 ", true, ""},
        {def("R", "N", 0, 2, 0.5, 20, false, false), "7,25", false, "Ungültiger numerischer Wert (0.5 ... 20)."},
        {def("R", "N", 0, -1, 0, 0, false, false), "abc", true, ""},
        {def("M", "M", 0, 0, 0, 0, false, false), "a\\nb\\n", true, ""},
        {def("L", "COLLECTION_X", 0, 0, 0, 0, false, false), "anything", true, ""},
        {def("L", "n", 0, 0, 0, 0, false, false), "abc", true, ""},
    };
    UDAS l;
    UDATESTDIALOG dlg;
    for (const auto& c : cases) {
        // The old text is put there first so that accepted input has to clear the line, not merely
        // leave it alone.
        dlg.ERRMSG("old", true);
        EXPECT_EQ(l.CHECKINPUT(c.value, c.d, dlg), c.ok) << c.d._XCNAME << " '" << c.value << "'";
        EXPECT_EQ(dlg.errorText(), c.message) << c.d._XCNAME << " '" << c.value << "'";
    }

    // With "." as thousands separator, 1.000 is one thousand; two separators are refused.
    num::setSeparators(',', '.');
    EXPECT_TRUE(CHECK_INTEGER_INPUTPM("1.000", 0, 1000, false));
    EXPECT_FALSE(CHECK_INTEGER_INPUTPM("1.000", 0, 999, false));
    EXPECT_FALSE(CHECK_INTEGER_INPUTPM("1.000.000", 0, 2000000, false));
    // With the comma as decimal separator the text is read as 1.5, a valid number, and fails
    // because it lies below the minimum of 2.
    EXPECT_FALSE(l.CHECKINPUT("1,5", def("R", "N", 0, 2, 2, 3, false, false), dlg));
    EXPECT_EQ(dlg.errorText(), "Ungültiger numerischer Wert (2 ... 3).");
    num::setSeparators('.', 0);
    // Surrounding blanks are ignored and the limits belong to the range. The last argument allows
    // empty input, and text made of blanks counts as empty.
    EXPECT_TRUE(CHECK_INTEGER_INPUTPM(" -3 ", -3, 0, false));
    EXPECT_FALSE(CHECK_INTEGER_INPUTPM("", 0, 0, false));
    EXPECT_TRUE(CHECK_INTEGER_INPUTPM("  ", 0, 0, true));
}

// A number whose definition gives no decimals takes whole numbers only.
TEST_F(UdaTest, ANumberWithoutDecimalsInItsFileIsWhole) {
    const std::string ini = tmp_.file("UDA.INI");
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the list reads it.
    std::ofstream(ini) << "[UDA]\nHowMany=1\nAtt1Name=Count\nAtt1Type=N\nAtt1Min=0\nAtt1Max=10\n";
    UDAS l("UDA", ini);
    ASSERT_EQ(l.IHOWMANY(), 1);
    const auto d = l.GETATTRIBBYINDEX(1);
    // A missing decimals entry must read as 0. With -1 the check would be off, as the table in
    // InputChecks shows, and "2.5" would pass.
    EXPECT_EQ(d->_XSIDEC, 0);
    UDATESTDIALOG dlg;
    EXPECT_TRUE(l.CHECKINPUT("7", *d, dlg));
    EXPECT_FALSE(l.CHECKINPUT("2.5", *d, dlg));
    EXPECT_EQ(dlg.errorText(), "Ungültiger ganzzahliger Wert (0 ... 10).");
}

TEST_F(UdaTest, Filter) {
    UDAS l("UDA", kFixture);
    // The capital letter and the trailing blank are deliberate: an exact filter must match both,
    // and a loose one ignores both.
    l.SEEKATT("Colour")->_XCVALUE = "Blau ";
    l.SEEKATT("Label")->_XCVALUE = "";
    // A star passes whatever the value, but an empty filter text is no wildcard: it passes just
    // the empty Label. An attribute the list does not know is ignored even in exact mode, so the
    // refusal for "tag" proves that the former name was found.
    const struct {
        std::vector<std::pair<std::string, std::string>> filter;
        bool exact, passes;
    } cases[] = {
        {{}, true, true},
        {{{"Colour", "*"}, {"Label", "*"}}, true, true},
        {{{"Colour", "Blau "}}, true, true},
        {{{"Colour", "blau"}}, true, false},
        {{{"Colour", "blau"}}, false, true},
        {{{"Colour", "rot"}}, false, false},
        {{{"Label", ""}}, false, true},
        {{{"Colour", ""}}, false, false},
        {{{"tag", "x"}}, false, false},  // found by its former name
        {{{"Unknown", "x"}}, true, true},
    };
    for (const auto& c : cases) {
        UDAS f;
        for (const auto& [n, v] : c.filter) f.ADDATTRIB(bare(n, v));
        EXPECT_EQ(l.INFILTER(f, c.exact), c.passes)
            << (c.filter.empty() ? "" : c.filter[0].first + "=" + c.filter[0].second) << " exact " << c.exact;
    }
}

TEST_F(UdaTest, RawObjectsAndTheFallbackList) {
    UDAS main("UDA", kFixture);
    UDASRAW raw("RW2", kFixture);
    OXIOBJECTRAW o;
    // The object mixes a name from the raw list, two known only to the fallback list and one known
    // to neither. The blank after 200 must survive reading, and "colour" takes the spelling of its
    // definition.
    o.READFROMOBJECTDATA(
        "0001|oxISym\r\n3001|Width\r\n3002|200 \r\n3003|colour\r\n3004|rot\r\n"
        "3005|Unknown\r\n3006|x\r\n3007|Room_Height\r\n3008|3");
    ASSERT_TRUE(raw.READFROMOBJECT(o, false, &main, true));
    EXPECT_EQ(names(raw), (std::vector<std::string>{"Width", "Colour", "Room_Height"}));
    EXPECT_EQ(raw.GETATTRIBVALUEBYNAME("Width"), "200 ");
    EXPECT_EQ(raw.GETATTRIBVALUEBYNAME("Colour"), "rot");
    EXPECT_TRUE(raw.SEEKATT("Colour")->_XLEXTERNAL);
    EXPECT_TRUE(main.SEEKATT("Colour")->_XLEXTERNAL);          // marked on the fallback's definition
    EXPECT_NE(raw.SEEKATT("Colour"), main.SEEKATT("Colour"));  // a clone was taken over
    EXPECT_EQ(main.GETATTRIBVALUEBYNAME("Colour"), "");
    // The name that neither list knows is dropped and not kept as an internal attribute, which is
    // why it is absent after the save below.
    EXPECT_EQ(raw.IHOWMANYINT(), 0);
    // Without a fallback the unknown names are skipped; "no defaults" leaves the rest alone.
    UDASRAW alone("UDA", kFixture);
    alone.READFROMOBJECT(o, false, nullptr, false);
    EXPECT_EQ(alone.IHOWMANY(), 6);
    EXPECT_EQ(alone.GETATTRIBVALUEBYNAME("Room_Height"), "3");
    EXPECT_EQ(alone.GETATTRIBVALUEBYNAME("Colour"), "rot");
    raw.SEEKATT("Width")->_XCVALUE = "300";
    // The remaining pairs are numbered without a gap: Room_Height moves from 3007 to 3005, into
    // the place of the dropped pair.
    ASSERT_TRUE(raw.SAVE2OBJECT(o));
    EXPECT_EQ(o.CPROPS(),
              "0001|oxISym\r\n3001|Width\r\n3002|300\r\n3003|Colour\r\n3004|rot\r\n"
              "3005|Room_Height\r\n3006|3\r\n");
}

TEST_F(UdaTest, ListViewAndClipboard) {
    UDAS l("UDA", kFixture);
    l.SEEKATT("Colour")->_XCVALUE = "blau";
    l.SEEKATT("Label")->_XCVALUE = "L1";
    UDATESTDIALOG dlg;
    auto& lv = dlg.get<gui::ListView>("LVATTRIBS");
    ASSERT_TRUE(l.SETUPLV(lv));
    ASSERT_EQ(lv.columnCount(), 2);
    EXPECT_EQ(lv.column(1).name, "ATTRIB_NAME");
    EXPECT_EQ(lv.column(1).caption, "Attribut");
    EXPECT_EQ(lv.column(2).caption, "Wert");
    // The second argument is the row to make current, and 0 ends up on the first row. An empty
    // value is shown as "-".
    ASSERT_TRUE(l.DATA2LV(lv, 0));
    // Only the shown classes: X (CLASS_COORD_X), Note and Pattern (no class) are left out.
    ASSERT_EQ(lv.itemCount(), 3);
    EXPECT_EQ(lv.text(1, "ATTRIB_NAME"), "Raumhöhe");
    EXPECT_EQ(lv.text(1, "ATTRIB_VALUE"), "-");
    EXPECT_EQ(lv.text(2, "ATTRIB_VALUE"), "blau");
    EXPECT_EQ(lv.currentItemNo(), 1);
    EXPECT_EQ(lv.itemRef(1)->image, kUdaRowImage);
    // The third argument lifts the class filter, so all six definitions appear.
    l.DATA2LV(lv, 2, true);
    EXPECT_EQ(lv.itemCount(), 6);
    EXPECT_EQ(lv.currentItemNo(), 2);

    UDASCLIPBOARD clip("UDA");
    // Rebuilding the rows without that argument brings back the three shown ones. None is marked
    // yet, so the clipboard stays empty.
    l.DATA2LV(lv, 1);
    clip.FILLCLIPBOARD(lv);
    EXPECT_TRUE(clip.AATTRIBS().empty());
    // Mark every row; Label is NoCopy.
    for (int no = 1; no <= lv.itemCount(); ++no) {
        auto row = *lv.itemRef(no);
        row.image = kUdaRowMarked;
        lv.setItem(no, row);
    }
    ASSERT_TRUE(clip.FILLCLIPBOARD(lv));
    ASSERT_EQ(clip.AATTRIBS().size(), 2u);
    EXPECT_EQ(clip.AATTRIBS()[1]->_XCNAME, "Colour");
    EXPECT_EQ(clip.AATTRIBS()[1]->_XCVALUE, "blau");
    // The clipboard holds its own copies, so later edits of the list do not reach what was copied.
    EXPECT_NE(clip.AATTRIBS()[1], l.SEEKATT("Colour"));

    UDAS other("UDA", kFixture);
    // The copied Room_Height is empty and must overwrite this 9: empty values are pasted like
    // others. The name unknown to the target is passed over and adds no definition.
    other.SEEKATT("Room_Height")->_XCVALUE = "9";
    clip.ADDATTRIB(bare("NotDefined", "x"));
    ASSERT_TRUE(other.COPYFROMCLIPBOARD(clip));
    EXPECT_EQ(other.GETATTRIBVALUEBYNAME("Colour"), "blau");
    EXPECT_EQ(other.GETATTRIBVALUEBYNAME("Room_Height"), "");
    EXPECT_EQ(other.GETATTRIBVALUEBYNAME("Label"), "");
    EXPECT_EQ(other.IHOWMANY(), 6);
    clip.CLEAR();
    EXPECT_TRUE(clip.AATTRIBS().empty());
}

TEST_F(UdaTest, MemoText) {
    // Line breaks become a backslash and an n, and a text with breaks also gets one at its end
    // unless it is there already. Converted text passes through unchanged, so a second conversion
    // does no harm. A single line stays as it is, and of two carriage returns before a line feed
    // only the second is taken with it.
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb", "a\\nb\\n"},
        {"a\r\nb\r\n", "a\\nb\\n"},
        {"a\\nb\\n", "a\\nb\\n"},
        {"a\r\r\nb", "a\r\\nb\\n"},
        {"a\xC2\x8D\nb", "a\\nb\\n"},  // a soft line break of the edit control
        {"a", "a"},
        {"ä", "ä"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UDA_CVMLE(in), out) << in;
}

TEST_F(UdaTest, ExportAndImport) {
    UDAS l("UDA", kFixture);
    l.DELETEATTS(3, 6);
    l.SEEKATT("Room_Height")->_XCVALUE = "3.5";
    l.SEEKATT("Colour")->_XCVALUE = "rot";
    const std::string file = tmp_.file("export.uda");
    // With true the file lists the names but has "*" for each value; the second export overwrites
    // it with the real values for the import below.
    ASSERT_TRUE(l.EXPORTDATA(file, true));
    EXPECT_EQ(profile::getString(file, "General", "Content", ""), "UDA");
    EXPECT_EQ(profile::getString(file, "Data", "HowMany", ""), "2");
    EXPECT_EQ(profile::getString(file, "Data", "Att2Name", ""), "Colour");
    EXPECT_EQ(profile::getString(file, "Data", "Att1Value", ""), "*");
    EXPECT_EQ(profile::getString(file, "Data", "Att2Value", ""), "*");
    ASSERT_TRUE(l.EXPORTDATA(file));

    // Round trip into a list of the same name in other case; NoDefault keeps its value unless all.
    UDAS in("uda", kFixture);
    in.SEEKATT("Label")->_XCVALUE = "stays? no";
    in.SEEKATT("Note")->_XCVALUE = "mine";
    // The count is raised together with the added entries, as the import reads no further than
    // HowMany.
    EXPECT_TRUE(profile::writeString(file, "Data", "HowMany", "5"));
    EXPECT_TRUE(profile::writeString(file, "Data", "Att3Name", "Note"));
    EXPECT_TRUE(profile::writeString(file, "Data", "Att3Value", "theirs"));
    EXPECT_TRUE(profile::writeString(file, "Data", "Att4Name", "tag"));  // the former name of Label
    EXPECT_TRUE(profile::writeString(file, "Data", "Att4Value", "T9"));
    EXPECT_TRUE(profile::writeString(file, "Data", "Att5Name", "Unknown"));
    ASSERT_TRUE(in.IMPORTDATA(file, 0));
    EXPECT_EQ(in.GETATTRIBVALUEBYNAME("Room_Height"), "3.5");
    EXPECT_EQ(in.GETATTRIBVALUEBYNAME("Colour"), "rot");
    EXPECT_EQ(in.GETATTRIBVALUEBYNAME("Label"), "T9");
    EXPECT_EQ(in.GETATTRIBVALUEBYNAME("Note"), "mine");
    EXPECT_EQ(in.GETATTRIBVALUEBYNAME("X"), "");
    ASSERT_TRUE(in.IMPORTDATA(file, 0, true));
    EXPECT_EQ(in.GETATTRIBVALUEBYNAME("Note"), "theirs");
    // The fifth entry names no attribute of this list and is skipped without a message.
    EXPECT_TRUE(gui::test::shownBoxes().empty());
    // A missing name ends the list there, with a message naming file and entry.
    EXPECT_TRUE(profile::deleteKey(file, "Data", "Att3Name"));
    in.SEEKATT("Note")->_XCVALUE = "kept";
    // The answer has to be queued before the call that shows the message box.
    gui::test::queueAnswer(gui::IDOK);
    ASSERT_TRUE(in.IMPORTDATA(file, 0, true));
    // Reading stopped at the third entry, so Colour from the second is imported while Note, which
    // stood third, keeps its value. The import still returns true.
    EXPECT_EQ(in.GETATTRIBVALUEBYNAME("Note"), "kept");
    EXPECT_EQ(in.GETATTRIBVALUEBYNAME("Colour"), "rot");
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find(file + ": [Data] Att3Name"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
    // Resetting discards the recorded boxes, so the count of one below refers to the next import
    // alone.
    gui::test::reset();
    gui::test::setActive(true);

    // A file of another list: the message, nothing changed.
    UDAS rw("RW2", kFixture);
    rw.SEEKATT("Width")->_XCVALUE = "200";
    gui::test::queueAnswer(gui::IDOK);
    // The content entry says UDA and this list is RW2, so the import refuses the file before it
    // changes a value.
    EXPECT_FALSE(rw.IMPORTDATA(file, 0));
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_EQ(gui::test::shownBoxes()[0].text, "Ungültiger Dateityp");
    EXPECT_NE(gui::test::shownBoxes()[0].flags & gui::MB_ICONINFORMATION, 0u);
    EXPECT_EQ(rw.GETATTRIBVALUEBYNAME("Width"), "200");

    // A missing file reads as empty: only an unnamed list accepts it, and only empties values.
    gui::test::queueAnswer(gui::IDOK);
    EXPECT_FALSE(rw.IMPORTDATA(tmp_.file("missing.uda"), 0));
    UDAS unnamed;
    unnamed.ADDATTRIB(bare("A", "v"));
    // The absent content entry reads as empty and equals the name of this list, so the import goes
    // ahead; with no data for A, its value is emptied.
    EXPECT_TRUE(unnamed.IMPORTDATA(tmp_.file("missing.uda"), 0));
    EXPECT_EQ(unnamed.GETATTRIBVALUEBYNAME("A"), "");
}

// The counts of the attribute definitions, of a collection and of the sets
// end at the first missing entry with a message naming file and entry;
// two thousand million entries in a few bytes end at once.
TEST_F(UdaTest, CountsBeyondTheEntriesEndTheListWithAMessage) {
    struct Case {
        const char* name;
        std::string text;
        std::function<std::size_t(const std::string&)> read;
        std::size_t expected;
        // The section and key as the message shows them after the file name and a colon.
        const char* missing;
    };
    const auto attributes = [](const std::string& f) { return UDAS("UDA", f)._XAATTRIBS.size(); };
    const auto collection = [](const std::string& f) {
        const UDAS l("UDA", f);
        // 99 stands for a list without definitions, so a failed load cannot pass for a real
        // collection size. The expected 3 is the leading empty entry plus "a" and "b".
        return l._XAATTRIBS.empty() ? 99 : l._XAATTRIBS[0]->_XACOLLECTION.size();
    };
    // The sets are counted against an empty attribute list, as their number does not depend on
    // resolving members.
    const auto sets = [](const std::string& f) { return UDASETS(UDAS(), f)._XASETS.size(); };
    // In the gap case the third name exists but is not reached, so the result is 1 and not 2.
    const std::vector<Case> cases = {
        {"attributes, huge", "[UDA]\r\nHowMany=2000000000\r\nAtt1Name=A\r\n", attributes, 1, "[UDA] Att2Name"},
        {"attributes, a gap", "[UDA]\r\nHowMany=3\r\nAtt1Name=A\r\nAtt3Name=C\r\n", attributes, 1, "[UDA] Att2Name"},
        {"collection",
         "[UDA]\r\nHowMany=1\r\nAtt1Name=A\r\nAtt1Type=Collection_X\r\n"
         "[Collection_X]\r\nHowMany=2000000000\r\nItem1=a\r\nItem2=b\r\n",
         collection, 3, "[Collection_X] Item3"},
        {"sets", "[UDA_SET]\r\nHowMany=2000000000\r\nSet1Name=S\r\n", sets, 1, "[UDA_SET] Set2Name"},
    };
    const std::string file = tmp_.file("COUNTS.INI");
    for (const Case& c : cases) {
        testsupport::writeAll(file, c.text);
        // The cases rewrite one and the same path, so without this the next read could return the
        // cached content of the case before.
        profile::clearCache();
        gui::test::reset();
        gui::test::setActive(true);
        gui::test::queueAnswer(gui::IDOK);
        EXPECT_EQ(c.read(file), c.expected) << c.name;
        // Exactly one box must appear: the list ends at the first missing entry instead of
        // reporting each one up to the stated count.
        ASSERT_EQ(gui::test::shownBoxes().size(), 1u) << c.name;
        EXPECT_NE(gui::test::shownBoxes()[0].text.find(file + ": " + c.missing), std::string::npos)
            << c.name << ": " << gui::test::shownBoxes()[0].text;
    }
    // An exchange file whose count passes its entries imports those it holds.
    testsupport::writeAll(file,
                          "[General]\r\nContent=UDA\r\n[Data]\r\nHowMany=2000000000\r\nAtt1Name=Colour\r\n"
                          "Att1Value=gelb\r\n");
    profile::clearCache();
    gui::test::reset();
    gui::test::setActive(true);
    gui::test::queueAnswer(gui::IDOK);
    UDAS in("UDA", kFixture);
    // The stated count does not make the import fail: the one entry present is taken over and the
    // message names the second.
    ASSERT_TRUE(in.IMPORTDATA(file, 0));
    EXPECT_EQ(in.GETATTRIBVALUEBYNAME("Colour"), "gelb");
    ASSERT_EQ(gui::test::shownBoxes().size(), 1u);
    EXPECT_NE(gui::test::shownBoxes()[0].text.find(file + ": [Data] Att2Name"), std::string::npos)
        << gui::test::shownBoxes()[0].text;
}

}  // namespace
}  // namespace tamo::objects
