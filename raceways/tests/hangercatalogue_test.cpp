// The hanger catalogue, the hanger reference (text form, height, CAD
// records, showing it in controls) and the hanger styles over the fixture
// "OXHANGER.INI".
#include <clocale>

#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/resource.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "raceways/oxhangers.h"
#include "raceways/tests/hangerfixture.h"
#include "testsupport/testsupport.h"

namespace tamo::raceways {
namespace {

using hangertest::HangerFixture;
namespace stdfs = std::filesystem;

// Adds to the hanger fixture what the catalogue tests share: a small dialog whose combo boxes and
// edit fields the catalogue and the references fill, a tree of named heights that linked anchors
// are looked up in, and an object from which CAD records are built. The dialog is made on first
// use and belongs to one test, while its resource is registered once for the process.
class HangerCatalogue : public HangerFixture {
protected:
    // The flag is static because the registered resource outlives the fixture, which is built anew
    // for each test. The dialog is a member, so repeated calls in one test reach the same controls
    // and their contents.
    gui::Dialog& controls() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            gui::registerDialogResource(
                gui::parseDialogResource("DIALOG HANGERTESTWIN 0 0 200 80 \"Test\"\n"
                                         "FONT \"MS Sans Serif\" 8\n"
                                         "100 COMBOLIST LBH \"\" 2 2 100 60\n"
                                         "101 COMBOLIST LBA \"\" 2 16 100 60\n"
                                         "102 EDIT SLEX \"\" 2 30 50 12\n"
                                         "103 EDIT SLEY \"\" 2 44 50 12\n"
                                         "104 EDIT SLEA \"\" 2 58 50 12\n",
                                         "HANGERTESTWIN.dlg"));
        }
        if (!dlg_) dlg_ = std::make_unique<gui::Dialog>(nullptr, "HANGERTESTWIN");
        return *dlg_;
    }
    gui::ComboBox& combo(const std::string& name) { return controls().get<gui::ComboBox>(name); }
    // Joins the values behind the rows, not their visible texts, in row order. Rows count from 1.
    std::string values(const std::string& name) {
        auto& c = combo(name);
        std::string out;
        for (int n = 1; n <= c.itemCount(); ++n) out += (n > 1 ? "|" : "") + c.itemValue(n);
        return out;
    }
    // A tree of the heights system without a table.
    std::unique_ptr<classification::OYOBS> heightTree() {
        // Uses the first system of OXHEIGHT.INI and puts two heights into the tree by hand. A
        // linked anchor names the last three digits of the key: "002" finds 001002 and so 2.6.
        classification::OYOSYSTEMS systems(master() + "/OXHEIGHT.INI");
        auto system = systems.GETOSYSTEMBYINDEX(1);
        auto tree = std::make_unique<classification::OYOBS>("", system);
        tree->INSERTOB(std::make_shared<classification::OYOB>(system, "001001", "Brüstung", "1.05"));
        tree->INSERTOB(std::make_shared<classification::OYOB>(system, "001002", "Trasse", "2.6"));
        return tree;
    }
    static objects::OXIOBJECT object(const std::string& handle) {
        objects::OXIOBJECT o;
        o.SETUPOBJECT("oxITr").SETUPPROPS();
        o.SETPROPVALUE(objects::OXI::KPROPCADHANDLE, handle);
        // Drawing name and handle together form the identifier in the long record: EG01 and 4F2
        // give EG014F2.
        o._XCDWG = "EG01";
        return o;
    }
    std::unique_ptr<gui::Dialog> dlg_;
};

TEST_F(HangerCatalogue, EntriesTakeTheirRunningNumberAndKeysWithDefaults) {
    const OXHANGERS h(catalogue());
    ASSERT_EQ(h._XAHANGERLIST.size(), 10u);
    ASSERT_EQ(h._XAGROUPLIST.size(), 3u);
    // The id is the running number of the entry, so with ten hangers 10 is the last one found and
    // 11 gives null.
    const auto p = h.GETHANGERBYID(4);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->_XCDESCR, "Pendel");
    EXPECT_EQ(p->_XSITYPE, OXHANGERS::KHANGERTYPECSSHANGER);
    EXPECT_EQ(p->_XSISHAPE, OXHANGERS::KHANGERSHAPEDYNAMICCYLINDER);
    EXPECT_TRUE(p->_XLNEEDSBRACKET);
    EXPECT_DOUBLE_EQ(p->_XFMOUNTINGOFFSET, 0.1);
    EXPECT_DOUBLE_EQ(p->_XFBRACKETOFFSET, 0.3);
    const auto b = h.GETHANGERBYID(6);
    EXPECT_EQ(b->_XICONNECTIONS, 2);
    EXPECT_DOUBLE_EQ(b->_XFCONOFFSET2, 0.25);
    EXPECT_DOUBLE_EQ(b->_XFOFFSETZ, 0.02);
    EXPECT_DOUBLE_EQ(b->_XFOFFSETX, 0.01);
    EXPECT_FALSE(b->_XLNOLOWER);
    EXPECT_TRUE(h.GETHANGERBYID(8)->_XLNOLOWER);
    // An entry without a kind is kept in the catalogue with type 0, but the lists by kind in the
    // next test do not offer it.
    EXPECT_EQ(h.GETHANGERBYID(10)->_XSITYPE, 0);
    EXPECT_FALSE(h.GETHANGERBYID(11));
    // These are the numbers the bracket list can be filtered by; the next test asks for 10 and for
    // 20.
    EXPECT_EQ(h.GETGROUPBYID(3)->_XACOMPATIBLE, (std::vector<int>{10, 20}));
    EXPECT_FALSE(h.GETGROUPBYID(77));
}

TEST_F(HangerCatalogue, ListsByKindAndGroup) {
    const OXHANGERS h(catalogue());
    struct Case {
        int type, group;
        bool filter;
        std::string shown;
    };
    // Without the filter the group is ignored, so type 3 with group 0 lists four brackets. With
    // it, the same group leaves one, and the unknown group 99 leaves just "<ohne>".
    for (const Case& c : {Case{1, 0, false, "<ohne>|Gewindestange M8|Seilabhaengung"},
                          // A hanger of an undefined group is still listed.
                          Case{2, 0, false, "<ohne>|Deckenstiel|Pendel|Wandstiel"},
                          // A bracket of an undefined group (9) never is; no kind (10) nowhere.
                          Case{3, 10, true, "<ohne>|Ausleger 300|Ausleger fest"},
                          Case{3, 20, true, "<ohne>|Ausleger 500|Ausleger fest"},
                          Case{3, 0, true, "<ohne>|Ausleger 300"}, Case{3, 99, true, "<ohne>"},
                          Case{3, 0, false, "<ohne>|Ausleger 300|Ausleger 500|Ausleger fest|Ausleger lose"}}) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.group));
        // A leftover row is added first to show that HANGERS2LB empties the list before it fills
        // it.
        combo("LBH").addItem("alt", "x");
        h.HANGERS2LB(combo("LBH"), c.type, c.group, c.filter);
        EXPECT_EQ(items(controls(), "LBH"), c.shown);
        EXPECT_EQ(combo("LBH").currentItemNo(), 1);
        // The empty value marks "<ohne>" as no hanger, and hangerOf() gives null for that row.
        EXPECT_EQ(combo("LBH").itemValue(1), "");
        // With group 99 the list ends after "<ohne>", so there is no second row to look up.
        if (combo("LBH").itemCount() > 1) {
            EXPECT_EQ(h.hangerOf(combo("LBH"), 2)->_XCDESCR, combo("LBH").itemText(2));
        }
        EXPECT_FALSE(h.hangerOf(combo("LBH"), 1));
    }
}

TEST_F(HangerCatalogue, MissingOrEmptyCatalogueOffersOnlyNone) {
    for (const std::string& text : {std::string(), std::string("[HANGERS]\nHowMany=0\n")}) {
        // The file is removed in both rounds. The first then runs without a catalogue, the second
        // with one that counts no hangers.
        stdfs::remove(catalogue());
        if (!text.empty()) testsupport::writeAll(catalogue(), text);
        const OXHANGERS h(catalogue());
        EXPECT_TRUE(h._XAHANGERLIST.empty());
        h.HANGERS2LB(combo("LBH"), OXHANGERS::KHANGERTYPECSSHANGER);
        EXPECT_EQ(items(controls(), "LBH"), "<ohne>");
        EXPECT_EQ(combo("LBH").currentItemNo(), 1);
    }
}

TEST_F(HangerCatalogue, AlignmentAndRotationChoices) {
    OXHANGERS::ALIGNMENT2LB(combo("LBA"));
    EXPECT_EQ(items(controls(), "LBA"), "Start|Mitte|Ende");
    EXPECT_EQ(values("LBA"), "1|2|3");
    // The alignment starts on "Mitte", which is value 2, the same alignment a reference takes when
    // it is read without one.
    EXPECT_EQ(selected(controls(), "LBA"), "Mitte");
    // Fills the same combo box again, so the check also shows that the three alignment rows are
    // gone.
    OXHANGERS::ROTATION2LB(combo("LBA"));
    EXPECT_EQ(items(controls(), "LBA"), "Links|Rechts");
    EXPECT_EQ(values("LBA"), "1|2");
    EXPECT_EQ(combo("LBA").currentItemNo(), 1);
}

// ---- text form

TEST_F(HangerCatalogue, TextFormReadAndWritten) {
    const OXHANGERS h(catalogue());
    struct Case {
        std::string text;
        bool reads;
        std::string written;  // ASSTRING after the read
    };
    // A text has six words: hanger id, alignment, X and Y offset, anchor type and anchor. Offsets
    // are written back with three decimals, so 0.15 becomes 0.150, while the anchor stays text and
    // keeps "000" or "-5" as it was. Five or seven words fail, and so does an id the catalogue
    // does not have.
    for (const Case& c : {
             // An empty anchor leaves five words.
             Case{"3;0;0.000;0.000;1;", false, ""},
             // Outer separators give no words.
             Case{";3;0;0.000;0.000;2;000;", true, "3;0;0.000;0.000;2;000"},
             Case{"3;0;0.000;0.000;2;000", true, "3;0;0.000;0.000;2;000"},
             Case{"7;2;0.150;0.000;1;2.5", true, "7;2;0.150;0.000;1;2.5"},
             Case{"7;2;0.15;-0.05;1;2.5", true, "7;2;0.150;-0.050;1;2.5"},
             Case{"6;1;1234.5;0;1;-5", true, "6;1;1234.500;0.000;1;-5"},
             Case{"42;0;0;0;2;001", false, ""},
             Case{"3;0;0;0;2;001;x", false, ""},
             Case{"", false, ""},
         }) {
        SCOPED_TRACE(c.text);
        // A new reference for each text, because a failed read can leave the previous hanger in
        // place and would then hide the result.
        OXHANGERREF r;
        EXPECT_EQ(r.READFROMSTRING(c.text, h), c.reads);
        if (c.reads) {
            EXPECT_EQ(r.ASSTRING(), c.written);
        }
        if (!c.reads) {
            EXPECT_FALSE(r._XOHANGER);
        }
    }
}

TEST_F(HangerCatalogue, LargeOffsetComesBackWhole) {
    const OXHANGERS h(catalogue());
    OXHANGERREF r;
    // Hanger 6 is needed so that the text can be read back. Both offsets fit the three written
    // decimals, and 1234.5 would break the read if it were written with a grouping mark.
    r._XOHANGER = h.GETHANGERBYID(6);
    r._XFOFFSETX = 1234.5;
    r._XFOFFSETY = -99.999;
    r._XSIANCHORTYPE = 1;
    r._XCANCHOR = "2";
    OXHANGERREF back;
    ASSERT_TRUE(back.READFROMSTRING(r.ASSTRING(), h));
    EXPECT_DOUBLE_EQ(back._XFOFFSETX, 1234.5);
    EXPECT_DOUBLE_EQ(back._XFOFFSETY, -99.999);
}

TEST_F(HangerCatalogue, KeepAnchorAndFailedReads) {
    const OXHANGERS h(catalogue());
    OXHANGERREF r;
    ASSERT_TRUE(r.READFROMSTRING("3;0;0.000;0.000;2;000", h));
    // The last argument keeps the anchor the reference already has: hanger, alignment and offsets
    // come from the new text, its 1;2.75 is passed over and 2;000 stays.
    ASSERT_TRUE(r.READFROMSTRING("6;2;0.100;0.000;1;2.75", h, true));
    EXPECT_EQ(r._XOHANGER->_XIID, 6);
    EXPECT_EQ(r._XSIALIGNMENT, 2);
    EXPECT_EQ(r._XSIANCHORTYPE, 2);
    EXPECT_EQ(r._XCANCHOR, "000");
    // A text of five words changes nothing.
    EXPECT_FALSE(r.READFROMSTRING("7;1;0;0;1;", h));
    // The old hanger survives a text with too few words, but not one with an unknown id. After a
    // failed read a caller therefore has to look at _XOHANGER before using the reference.
    EXPECT_EQ(r._XOHANGER->_XIID, 6);
    // An unknown id leaves the reference without its entry.
    EXPECT_FALSE(r.READFROMSTRING("42;1;0;0;1;3", h));
    EXPECT_FALSE(r._XOHANGER);
}

// ---- height

TEST_F(HangerCatalogue, HeightOfTheReference) {
    const OXHANGERS h(catalogue());
    const auto tree = heightTree();
    struct Case {
        const char* why;
        int id, anchorType;
        std::string anchor;
        bool bracket, settings;
        // No value means that the height could not be found, which is different from a text that
        // is no number, such as the "abc" kept below.
        std::optional<std::string> height;
    };
    // Anchor type 1 is a height taken as written; the other types look the anchor up in the tree,
    // and "000" asks the drawing's settings for the ceiling, here 3. Used as a bracket, hanger 6
    // sits 0.01 lower: 2.5 gives 2.49 and 3 gives 2.99. Hanger 8 is marked not to be lowered and
    // hanger 7 has a shape that is not, so both keep 2.5.
    for (const Case& c : {
             Case{"absolute", 3, 1, "2.45", false, true, "2.45"},
             Case{"absolute text kept", 3, 1, "abc", false, true, "abc"},
             Case{"linked found", 3, 2, "002", false, true, "2.6"},
             Case{"linked missing", 3, 2, "009", false, true, std::nullopt},
             Case{"anchor type 0 is linked", 3, 0, "001", false, true, "1.05"},
             Case{"ceiling", 3, 2, "000", false, true, "3"},
             Case{"ceiling without settings", 3, 2, "000", false, false, std::nullopt},
             Case{"bracket lowered", 6, 1, "2.5", true, true, "2.49"},
             Case{"bracket at the ceiling lowered", 6, 2, "000", true, true, "2.99"},
             Case{"same entry not as bracket", 6, 1, "2.5", false, true, "2.5"},
             Case{"bracket that must not be lowered", 8, 1, "2.5", true, true, "2.5"},
             Case{"bracket of shape 3", 7, 1, "2.5", true, true, "2.5"},
         }) {
        SCOPED_TRACE(c.why);
        // Each case starts with a new document manager and an empty project folder. Otherwise a
        // ceiling height from an earlier case could still be found in the one that runs without
        // settings.
        docs_.reset();
        docs_ = std::make_unique<objects::OXIDOCMANAGER>();
        objects::installDocManager(docs_.get());
        stdfs::remove_all(project());
        stdfs::create_directories(project());
        // Without settings the drawing has no ceiling height, and anchor "000" finds nothing.
        drawing(c.settings);
        OXHANGERREF r;
        r._XOHANGER = h.GETHANGERBYID(c.id);
        r._XSIANCHORTYPE = static_cast<short>(c.anchorType);
        r._XCANCHOR = c.anchor;
        EXPECT_EQ(r.GETHEIGHT(tree.get(), c.bracket), c.height);
    }
}

// ---- records

TEST_F(HangerCatalogue, LongAndShortRecords) {
    // The drawing has to be there before the records are written, since anchor "000" in the short
    // record takes its height from it.
    drawing();
    const OXHANGERS h(catalogue());
    const auto tree = heightTree();
    const objects::OXIOBJECT o = object("4F2");
    using V = std::vector<std::string>;
    OXHANGERREF r;
    ASSERT_TRUE(r.READFROMSTRING("3;0;0.000;0.000;2;002", h));
    // The value already in the list shows that a record is appended and the list is not cleared.
    V values{"before"};
    EXPECT_TRUE(r.WRITE2IPCDATA(o, "Verlegesysteme", "IfcCableCarrierSegmentType", tree.get(), values));
    // The last value is the height found for anchor 002. Offsets are written in their shortest
    // form here, "0" rather than the "0.000" of the reference text.
    EXPECT_EQ(values, (V{"before", "HANGER", "4F2", "1", "0.04", "Verlegesysteme", "Deckenstiel",
                         "IfcCableCarrierSegmentType", "EG014F2", "0", "0", "0", "2.6"}));

    // A bracket of shape 2 names its symbol; its height is lowered.
    ASSERT_TRUE(r.READFROMSTRING("6;2;0.150;-0.020;1;2.5", h));
    values.clear();
    // The last argument asks for the height as a bracket, which turns 2.5 into 2.49.
    EXPECT_TRUE(r.WRITE2IPCDATA(o, "Verlegesysteme", "IfcCableCarrierSegmentType", tree.get(), values, true));
    EXPECT_EQ(values, (V{"HANGER", "4F2", "2", "AUS300", "Verlegesysteme", "Ausleger 300", "IfcCableCarrierSegmentType",
                         "EG014F2", "2", "0.15", "-0.02", "2.49"}));

    // Replacement offsets: the eighth text for X, the seventh for Y.
    ASSERT_TRUE(r.READFROMSTRING("4;2;0.000;0.000;1;2.8", h));
    values.clear();
    EXPECT_TRUE(r.WRITE2IPCDATA(o, "Verlegesysteme", "IfcCableCarrierSegmentType", tree.get(), values, false,
                                std::string("2.52"), std::string("0.05")));
    EXPECT_EQ(values, (V{"HANGER", "4F2", "4", "0.012", "Verlegesysteme", "Pendel", "IfcCableCarrierSegmentType",
                         "EG014F2", "2", "0.05", "2.52", "2.8"}));

    // The short record of a symbol hanger.
    ASSERT_TRUE(r.READFROMSTRING("2;3;0.100;0.250;2;000", h));
    values.clear();
    // The short record leaves out the descriptive texts and the identifier with the drawing name.
    // Its last value is the ceiling height 3, found through anchor 000.
    EXPECT_TRUE(r.WRITE2IPCDATANEW(o, tree.get(), values));
    EXPECT_EQ(values, (V{"HANGER", "4F2", "2", "SEIL01", "3", "0.1", "0.25", "3"}));
    values.clear();
    // The replacements have the same order as in the long record: 0.7 is for Y and -0.3 for X,
    // although X comes first in the record.
    EXPECT_TRUE(r.WRITE2IPCDATANEW(o, tree.get(), values, false, std::string("0.7"), std::string("-0.3")));
    EXPECT_EQ(values, (V{"HANGER", "4F2", "2", "SEIL01", "3", "-0.3", "0.7", "3"}));
}

TEST_F(HangerCatalogue, RecordWithoutItsHeightIsNotWritten) {
    drawing(false);
    const OXHANGERS h(catalogue());
    const auto tree = heightTree();
    const objects::OXIOBJECT o = object("4F2");
    // Two ways to have no height: the ceiling of a drawing without settings, and an anchor the
    // tree does not contain.
    for (const std::string& text : {std::string("3;0;0.000;0.000;2;000"), std::string("3;0;0.000;0.000;2;077")}) {
        SCOPED_TRACE(text);
        OXHANGERREF r;
        ASSERT_TRUE(r.READFROMSTRING(text, h));
        std::vector<std::string> values{"kept"};
        EXPECT_FALSE(r.WRITE2IPCDATA(o, "Verlegesysteme", "IfcCableCarrierSegmentType", tree.get(), values));
        EXPECT_FALSE(r.WRITE2IPCDATANEW(o, tree.get(), values));
        // The height is the last value of a record, so a failure must not leave the values before
        // it in the list. Half a record would shift whatever is appended next.
        EXPECT_EQ(values, std::vector<std::string>{"kept"});
    }
}

// ---- controls and styles

TEST_F(HangerCatalogue, ShownInControls) {
    const OXHANGERS h(catalogue());
    h.HANGERS2LB(combo("LBH"), OXHANGERS::KHANGERTYPECSSBRACKET);
    // For a bracket the second list holds rotations, so the reference's value 2 shows as "Rechts";
    // in the alignment list the same value would be "Mitte".
    OXHANGERS::ROTATION2LB(combo("LBA"));
    OXHANGERREF r;
    ASSERT_TRUE(r.READFROMSTRING("7;2;0.15;-1.5;1;2.5", h));
    // The offsets appear with three decimals as in the text form, while the anchor is shown as it
    // was read.
    r.WRITETOUI(combo("LBH"), &combo("LBA"), &controls().get<gui::Edit>("SLEX"), &controls().get<gui::Edit>("SLEY"),
                &controls().get<gui::Edit>("SLEA"));
    EXPECT_EQ(selected(controls(), "LBH"), "Ausleger 500");
    EXPECT_EQ(selected(controls(), "LBA"), "Rechts");
    EXPECT_EQ(controls().get<gui::Edit>("SLEX").text(), "0.150");
    EXPECT_EQ(controls().get<gui::Edit>("SLEY").text(), "-1.500");
    EXPECT_EQ(controls().get<gui::Edit>("SLEA").text(), "2.5");

    // An entry the list does not offer leaves its selection.
    h.HANGERS2LB(combo("LBH"), OXHANGERS::KHANGERTYPECSSBRACKET, 0, true);
    // The filtered list holds "Ausleger 300" in row 2 but not the reference's "Ausleger 500". Row
    // 2 is selected by hand so that a fallback to row 1 would be noticed.
    combo("LBH").setCurrentItemNo(2);
    // The other controls are optional; here just the hanger list is passed.
    r.WRITETOUI(combo("LBH"));
    EXPECT_EQ(selected(controls(), "LBH"), "Ausleger 300");
}

TEST_F(HangerCatalogue, StylesKeepEveryReference) {
    auto h = std::make_shared<OXHANGERS>(catalogue());
    const OXHANGERSTYLES styles(h);
    ASSERT_EQ(styles._XASTYLES.size(), 2u);
    // The style's second reference has no anchor of its own, which reads as type 0 with an empty
    // text.
    const auto& two = styles._XASTYLES[0];
    EXPECT_EQ(two._XCDESCR, "Zwei Stangen");
    ASSERT_EQ(two._XAHANGERS.size(), 2u);
    EXPECT_EQ(two._XAHANGERS[1]._XSIALIGNMENT, 3);
    EXPECT_DOUBLE_EQ(two._XAHANGERS[1]._XFOFFSETX, -0.1);
    EXPECT_DOUBLE_EQ(two._XAHANGERS[1]._XFOFFSETY, 0.05);
    EXPECT_EQ(two._XAHANGERS[1]._XSIANCHORTYPE, 0);
    EXPECT_EQ(two._XAHANGERS[1]._XCANCHOR, "");
    const auto& five = styles._XASTYLES[1];
    // The reference to an unknown hanger counts as one of the five, so the positions of those
    // after it do not move.
    ASSERT_EQ(five._XAHANGERS.size(), 5u);
    // The unknown hanger stays without an entry; a reference with its hanger alone is "Mitte".
    EXPECT_FALSE(five._XAHANGERS[1]._XOHANGER);
    EXPECT_EQ(five._XAHANGERS[2]._XOHANGER->_XIID, 1);
    EXPECT_EQ(five._XAHANGERS[2]._XSIALIGNMENT, 2);
    // A reference read without any of its keys takes hanger 1.
    app::OYINIFILE ini(catalogue());
    OXHANGERREF bare;
    // A missing hanger key counts as hanger 1 and the read succeeds, unlike a key that names an
    // unknown hanger, which leaves the reference without an entry.
    EXPECT_TRUE(bare.READFROMINIFILE(ini, "STYLE9_1", *h));
    ASSERT_TRUE(bare._XOHANGER);
    EXPECT_EQ(bare._XOHANGER->_XIID, 1);
    EXPECT_EQ(bare._XSIALIGNMENT, 2);
    // The last of the five is checked as well, to show that reading went on past the unknown
    // hanger.
    EXPECT_DOUBLE_EQ(five._XAHANGERS[4]._XFOFFSETY, 1.5);
    styles.STYLES2LB(combo("LBA"));
    // The style list has no "<ohne>" row, so row 1 is already a style.
    EXPECT_EQ(items(controls(), "LBA"), "Zwei Stangen|Fuenf");
    EXPECT_EQ(combo("LBA").currentItemNo(), 1);
}

// The counts of hangers, groups, styles and a style's references end at the
// first missing entry with a message naming file and entry.
TEST_F(HangerCatalogue, CountsBeyondTheEntriesEndTheListWithAMessage) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t hangers, groups, members, styles, refs;
        const char* missing;
    };
    // Each text holds one real entry fewer than it would need for its count to go on, and the list
    // must stop there. Looping on to 2000000000, or reserving room for that many entries, would
    // exhaust time or memory.
    const std::vector<Case> cases = {
        {"hangers", "[HANGERS]\r\nHowMany=2000000000\r\nHANGER1_DESCR=A\r\n", 1, 0, 0, 0, 0, "[HANGERS] HANGER2_DESCR"},
        {"groups", "[GROUPS]\r\nHowMany=3\r\nG1_ID=1\r\n", 0, 1, 0, 0, 0, "[GROUPS] G2_ID"},
        {"group members", "[GROUPS]\r\nHowMany=1\r\nG1_ID=1\r\nG1_HowMany=2000000000\r\nG1_G1=5\r\n", 0, 1, 1, 0, 0,
         "[GROUPS] G1_G2"},
        {"styles", "[STYLES]\r\nHowMany=2000000000\r\nSTYLE1_DESCR=A\r\n", 0, 0, 0, 1, 0, "[STYLES] STYLE2_DESCR"},
        {"references", "[STYLES]\r\nHowMany=1\r\nSTYLE1_DESCR=A\r\nSTYLE1_HOWMANY=2000000000\r\nSTYLE1_1_HANGER=1\r\n",
         0, 0, 0, 1, 1, "[STYLES] STYLE1_2_HANGER"},
    };
    for (const Case& c : cases) {
        testsupport::writeAll(catalogue(), c.text);
        // The rounds write different texts to the same path, so without this the catalogue could
        // be read from the cached text of an earlier round.
        profile::clearCache();
        // The reset comes before the answers are queued and also clears the boxes of the previous
        // round, so the message checked below belongs to this case.
        gui::test::reset();
        gui::test::setActive(true);
        // Answers are queued ahead because the boxes open inside the constructors, where the test
        // cannot step in.
        for (int i = 0; i < 4; ++i) gui::test::queueAnswer(gui::IDOK);
        auto h = std::make_shared<OXHANGERS>(catalogue());
        const OXHANGERSTYLES styles(h);
        EXPECT_EQ(h->_XAHANGERLIST.size(), c.hangers) << c.name;
        EXPECT_EQ(h->_XAGROUPLIST.size(), c.groups) << c.name;
        // Guards the access to the first group in the cases that have none.
        if (!h->_XAGROUPLIST.empty()) {
            EXPECT_EQ(h->_XAGROUPLIST[0]->_XACOMPATIBLE.size(), c.members) << c.name;
        }
        EXPECT_EQ(styles._XASTYLES.size(), c.styles) << c.name;
        if (!styles._XASTYLES.empty()) {
            EXPECT_EQ(styles._XASTYLES[0]._XAHANGERS.size(), c.refs) << c.name;
        }
        ASSERT_FALSE(gui::test::shownBoxes().empty()) << c.name;
        // The last box has to name the file and the first missing entry, for example
        // "OXHANGER.INI: [GROUPS] G1_G2".
        EXPECT_NE(gui::test::shownBoxes().back().text.find("OXHANGER.INI: " + std::string(c.missing)),
                  std::string::npos)
            << c.name << ": " << gui::test::shownBoxes().back().text;
    }
}

}  // namespace
}  // namespace tamo::raceways

namespace tamo::raceways {
namespace {

// The CAD side reads the record values as numbers with a point.
TEST(HangerDecimals, ShortestTextThatReadsBackWithAPoint) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because the returned pointer may become invalid with the next setlocale()
    // call.
    const std::string saved = old ? old : "C";
    // German uses a decimal comma, so number formatting that follows the locale would give "2,5"
    // where a point is needed.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The text is the shortest that reads back as the same number, without exponent and without a
    // sign on zero: 1e-7 becomes 0.0000001 and -0.0 becomes 0. Two thirds needs sixteen digits for
    // that.
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{{0.0, "0"},
                                                                                 {-0.0, "0"},
                                                                                 {2.5, "2.5"},
                                                                                 {3.0 - 0.01, "2.99"},
                                                                                 {0.1, "0.1"},
                                                                                 {-0.02, "-0.02"},
                                                                                 {1234.5, "1234.5"},
                                                                                 {1e-7, "0.0000001"},
                                                                                 {2.0 / 3.0, "0.6666666666666666"}})
        EXPECT_EQ(hangerDecimalText(value), text) << value;
    // Offsets in the text form have a fixed three decimals instead, again with a point and without
    // grouping.
    EXPECT_EQ(hangerOffsetText(0.15), "0.150");
    EXPECT_EQ(hangerOffsetText(-1234.5), "-1234.500");
    // The locale is process-wide, so the saved one is set again for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
}  // namespace tamo::raceways
