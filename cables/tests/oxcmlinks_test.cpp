// The riser structure: vertical lengths, riser sections, the storeys of a
// riser and the explorer's call-backs.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include "cablefixture.h"
#include "cables/oxcmlinkdialog.h"
#include "cables/oxcmlinks.h"
#include "cables/riserexplorer.h"
#include "classification/classlinks.h"
#include "classification/obitemdialog.h"
#include "classification/osystemlater.h"
#include "platform/gui/controls.h"

using namespace cables_test;
using tamo::cables::InstallMethodList;
using tamo::cables::OXCMLINKS;
using tamo::cables::VAPTR;

namespace {

class Methods : public InstallMethodList {
public:
    VAPTR GETVA(std::string_view code) const override {
        if (code != "E1") return nullptr;
        auto va = std::make_shared<tamo::cables::InstallMethod>();
        va->_XCCODE = "E1";
        va->_XCDESCR = "Steigetrasse";
        return va;
    }
};

// Dialog field held in memory: what a call-back sets through the interface can be read back from
// the public members.
class Field : public tamo::classification::OBDIALOGFIELD {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& t) override { text_ = t; }
    bool enabled() const override { return on_; }
    void enable(bool on) override { on_ = on; }
    void setFocus() override { focused_ = true; }
    void show(bool on) override { shown_ = on; }
    std::string text_;
    // A field starts enabled, shown and without focus, so a test that finds it disabled, hidden or
    // focused knows that a call-back did it.
    bool on_ = true;
    bool shown_ = true;
    bool focused_ = false;
};

// Item dialog without a window. The test sets level, which the call-backs read through ISTUFIG,
// and ERRMSG keeps the last message instead of showing a box.
class Dialog : public tamo::classification::OBNEWDIALOG {
public:
    int ISTUFIG() const override { return level; }
    Field& ODCSLEDESCR() override { return descr; }
    Field& ODCSLESHORTCUT() override { return shortcut; }
    Field& ODCSLEMACRO() override { return macro; }
    Field& ODCCBTEXT() override { return cbText; }
    Field& ODCCBSHORTCUT() override { return cbShortcut; }
    Field& ODCCBMACRO() override { return cbMacro; }
    Field* ODCSLEHOWMANY() override { return &howMany; }
    Field* ODCSLESTEPSIZE() override { return &step; }
    Field* OCCPBADVANCED() override { return &advanced; }
    void ERRMSG(const std::string& text) override { error = text; }
    int level = 1;
    Field descr, shortcut, macro, cbText, cbShortcut, cbMacro, howMany, step, advanced;
    std::string error;
};

}  // namespace

class Risers : public CableTest {
protected:
    OXCMLINKS links(const std::vector<Item>& items) { return OXCMLINKS(tree(4, items), std::make_shared<Methods>()); }
    // Storeys 1 to 3, 3.0, 3.5 and 4.0 high, shaft 01 with raceway 01 in each.
    std::vector<Item> building() const {
        // Codes take two digits per level: 020101 is storey 02, shaft 01, raceway 01. The third
        // value of a storey is its height, the fourth value of a raceway its method code. Raceway
        // 030102 exists in the top storey alone, which gives the cases with two raceways in one
        // storey and with a riser that has no other storey.
        return {{"01", "EG", "3.0"},           {"0101", "S1-EG"},  {"010101", "T1-EG", "", "E1"},
                {"02", "OG1", "3.5"},          {"0201", "S1-OG1"}, {"020101", "T1-OG1", "", "E2"},
                {"03", "OG2", "4.0"},          {"0301", "S1-OG2"}, {"030101", "T1-OG2", "", "E3"},
                {"030102", "T2-OG2", "", "E4"}};
    }
};

TEST_F(Risers, VerticalLength) {
    auto l = links(building());
    // The heights from the lower storey up to, but not including, the upper one are added: 3.0 +
    // 3.5 = 6.5. The 4.0 of OG2 lies above the end point and does not count. Downwards the sum is
    // the same with a negative sign.
    EXPECT_DOUBLE_EQ(l.GETLENGTH("010101", "030101"), 6.5);
    EXPECT_DOUBLE_EQ(l.GETLENGTH("030101", "010101"), -6.5);
    EXPECT_DOUBLE_EQ(l.GETLENGTH("030101", "030102"), 0.0);
    EXPECT_EQ(l.GETLENGTH("010101", "010101"), 0);

    // Storey 02 is absent and adds nothing, which leaves the 3.0 of EG. The tree holds no raceways
    // here, so the length depends on the storey part of the codes alone.
    auto gap = links({{"01", "EG", "3.0"}, {"03", "OG2", "4.0"}});
    EXPECT_DOUBLE_EQ(gap.GETLENGTH("010101", "030101"), 3.0);
}

TEST_F(Risers, SectionsUpAndDown) {
    auto l = links(building());
    auto up = l.GETCABLE("010101", "030101");
    ASSERT_EQ(up.size(), 2u);
    EXPECT_DOUBLE_EQ(up[0]._XFLENGTH, 3.0);
    EXPECT_EQ(up[0]._XCVA, "E1");
    EXPECT_EQ(up[0]._XCFROMLEVEL, "EG");
    EXPECT_EQ(up[0]._XCFROMOZ, "010101");
    // A section upwards ends at the riser's raceway in the storey above;
    // its method and length are the lower storey's.
    EXPECT_EQ(up[0]._XCTOLEVEL, "OG1");
    EXPECT_EQ(up[0]._XCTOSCHACHT, "S1-OG1");
    EXPECT_EQ(up[0]._XCTOTRASSE, "T1-OG1");
    EXPECT_EQ(up[0]._XCTOOZ, "020101");
    EXPECT_DOUBLE_EQ(up[1]._XFLENGTH, 3.5);
    EXPECT_EQ(up[1]._XCVA, "E2");
    EXPECT_EQ(up[1]._XCFROMLEVEL, "OG1");
    EXPECT_EQ(up[1]._XCFROMTRASSE, "T1-OG1");
    EXPECT_EQ(up[1]._XCFROMOZ, "020101");
    EXPECT_EQ(up[1]._XCTOLEVEL, "OG2");
    EXPECT_EQ(up[1]._XCTOOZ, "030101");

    // A section downwards takes length and method from the storey it arrives in, so the piece
    // between OG2 and OG1 keeps 3.5 and E2 whichever way it is passed. Unlike the signed total of
    // GETLENGTH, section lengths stay positive.
    auto down = l.GETCABLE("030101", "010101");
    ASSERT_EQ(down.size(), 2u);
    EXPECT_DOUBLE_EQ(down[0]._XFLENGTH, 3.5);
    EXPECT_EQ(down[0]._XCVA, "E2");
    EXPECT_EQ(down[0]._XCTOLEVEL, "OG1");
    EXPECT_EQ(down[0]._XCFROMTRASSE, "T1-OG2");
    EXPECT_DOUBLE_EQ(down[1]._XFLENGTH, 3.0);
    EXPECT_EQ(down[1]._XCTOLEVEL, "EG");
    EXPECT_EQ(down[1]._XCTOOZ, "010101");
    // Both directions pass the same sections with the same two ends.
    const auto ends = [](const std::vector<tamo::cables::OXCMLINKCABLE>& sections) {
        std::set<std::pair<std::string, std::string>> out;
        // minmax puts the smaller code first, so a section from 030101 to 020101 gives the same
        // pair as one from 020101 to 030101.
        for (const auto& s : sections) out.insert(std::minmax(s._XCFROMOZ, s._XCTOOZ));
        return out;
    };
    EXPECT_EQ(ends(up), ends(down));
    EXPECT_EQ(ends(up), (std::set<std::pair<std::string, std::string>>{{"010101", "020101"}, {"020101", "030101"}}));

    EXPECT_TRUE(l.GETCABLE("010101", "010101").empty());
    EXPECT_TRUE(l.GETCABLE("030101", "030102").empty());
    EXPECT_TRUE(l.GETCABLE("010109", "030101").empty()) << "start raceway missing";

    // A raceway missing in the storey between: that section has no method
    // and no end raceway, and the next starts without them.
    auto items = building();
    // Only the raceway goes; storey 02 and its shaft stay, so there are still two sections.
    std::erase_if(items, [](const Item& i) { return i.oz == "020101"; });
    auto holed = links(items).GETCABLE("010101", "030101");
    ASSERT_EQ(holed.size(), 2u);
    EXPECT_EQ(holed[0]._XCVA, "E1");
    EXPECT_EQ(holed[0]._XCTOTRASSE, "");
    EXPECT_EQ(holed[0]._XCTOOZ, "");
    EXPECT_EQ(holed[1]._XCVA, "");
    EXPECT_EQ(holed[1]._XCFROMTRASSE, "");
    // Here the whole storey 02 is absent: one section remains, and its target level stays empty
    // instead of jumping to OG2.
    auto gap = links({{"01", "EG", "3.0"}, {"0101", "S"}, {"010101", "T"}, {"03", "OG2", "4.0"}});
    auto one = gap.GETCABLE("010101", "030101");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]._XCTOLEVEL, "");
}

TEST_F(Risers, PickLevelDialogListsTheOtherStoreysOfTheRiser) {
    auto l = links(building());
    namespace gt = tamo::gui::test;
    // selected counts list entries from 1. The unknown code 999999 falls back to the first entry,
    // and 030102 has no counterpart in another storey, so its list is empty.
    struct Case {
        const char* raceway;
        const char* select;
        std::vector<std::string> names;
        int selected;
    };
    for (const auto& c : {Case{"010101", "030101", {"OG1", "OG2"}, 2}, Case{"010101", "999999", {"OG1", "OG2"}, 1},
                          Case{"030102", "", {}, 0}}) {
        // The starting values contradict the expected results: if the handler never ran, the empty
        // list would fail the first two cases and okEnabled the last.
        std::vector<std::string> names;
        int selected = -1;
        bool okEnabled = true;
        // The handler must be registered before SHOW. It writes to the locals of this pass, which
        // are checked once SHOW has returned.
        gt::onDialog("OXCMLINKDIALOG", [&](tamo::gui::Dialog& d) {
            auto& box = d.get<tamo::gui::ListBox>("LBLEVELS");
            for (int i = 1; i <= box.itemCount(); ++i) names.push_back(box.itemText(i));
            selected = box.currentItemNo();
            okEnabled = d.control("PBOK")->isEnabled();
            // Only the first case takes the picture. The directory is created first because saving
            // a pixmap does not create it.
            if (names.size() == 2 && c.selected == 2) {
                const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots";
                QDir().mkpath(QString::fromStdString(dir));
                d.window()->grab().save(QString::fromStdString(dir + "/OXCMLINKDIALOG.png"));
            }
            // With an empty list OK is disabled, so the dialog is left by Cancel and _XSIRC
            // becomes 2; OK gives 0.
            d.press(okEnabled ? "PBOK" : "PBCANCEL");
        });
        tamo::cables::OXCMLINKDIALOG dlg(nullptr, false, l, c.raceway, c.select);
        dlg.SHOW();
        EXPECT_EQ(names, c.names) << c.raceway;
        EXPECT_EQ(okEnabled, !c.names.empty());
        if (c.names.empty()) {
            EXPECT_EQ(dlg._XSIRC, 2);
        } else {
            EXPECT_EQ(selected, c.selected);
            EXPECT_EQ(dlg._XSIRC, 0);
            // The result is the code of the same riser's raceway in the chosen storey, not the
            // storey's own code: OG1 yields 020101.
            EXPECT_EQ(dlg._XCOZ, c.selected == 2 ? "030101" : "020101");
        }
    }
}

TEST_F(Risers, ItemDialogCallbacks) {
    auto l = links(building());
    Dialog d;
    // Preset to 5 so that the 1 found afterwards must come from the call-back.
    d.howMany.text_ = "5";
    ASSERT_TRUE(l.MODECMLINKDIALOG(d));
    EXPECT_EQ(d.howMany.text_, "1");
    EXPECT_FALSE(d.step.on_);
    EXPECT_EQ(d.cbText.text_, "Geschoss:");
    EXPECT_EQ(d.cbShortcut.text_, "Höhe:");
    EXPECT_FALSE(d.cbMacro.on_);
    EXPECT_FALSE(d.advanced.shown_);
    // The same dialog is used again on purpose: level 1 has hidden the advanced button, so level 3
    // has to show it again, and level 4 has to hide it once more.
    d.level = 3;
    l.MODECMLINKDIALOG(d);
    EXPECT_EQ(d.cbMacro.text_, "Verlegungsart Code:");
    EXPECT_TRUE(d.advanced.shown_);
    EXPECT_EQ(d.advanced.text_, "Verlegungsart ...");
    d.level = 4;
    l.MODECMLINKDIALOG(d);
    EXPECT_FALSE(d.advanced.shown_);
    EXPECT_FALSE(d.shortcut.on_);

    struct Check {
        int level;
        const char* descr;
        const char* height;
        const char* error;
        bool ok;
    };
    // The description is checked before the height: a blank name with height -1 reports the
    // missing storey. A name of spaces counts as empty. The upper limit is included, so 100.0
    // passes and 100.01 does not, and an empty height is accepted. Level 4 demands nothing.
    for (auto c : {Check{1, " ", "3.0", "Kein Geschoss angegeben.", false},
                   Check{1, " ", "-1", "Kein Geschoss angegeben.", false},
                   Check{1, "EG", "100.01", "Üngültige Höhe (0-100.0).", false},
                   Check{1, "EG", "-1", "Üngültige Höhe (0-100.0).", false}, Check{1, "EG", "100.0", "", true},
                   Check{1, "EG", "", "", true}, Check{2, "", "", "Kein Schacht angegeben.", false},
                   Check{3, "", "", "Keine Trasse angegeben.", false}, Check{4, "", "", "", true}}) {
        // Each case needs a fresh dialog, since error and focused_ are not reset between calls.
        Dialog k;
        k.level = c.level;
        k.descr.text_ = c.descr;
        k.shortcut.text_ = c.height;
        EXPECT_EQ(l.CHECKCMLINKDIALOG(k), c.ok) << c.level << c.height;
        EXPECT_EQ(k.error, c.error);
        if (!c.ok) {
            // The focus goes to the field at fault; on level 1 the height is entered in the
            // shortcut field.
            const bool height = std::string(c.error).find("Höhe") != std::string::npos;
            EXPECT_TRUE(height ? k.shortcut.focused_ : k.descr.focused_);
        }
    }
}

// The explorer takes the riser structure as its tree with the call-backs its caller named.
TEST_F(Risers, ExplorerRequestFromTheRiserStructure) {
    tamo::cables::installRiserExplorer();
    // The maker is copied and the global one cleared at once, so it does not stay installed for
    // later tests.
    const auto make = tamo::classification::explorerRequestMaker();
    tamo::classification::setExplorerRequestMaker({});
    ASSERT_TRUE(make);
    auto l = std::make_shared<OXCMLINKS>(tree(4, building()), std::make_shared<Methods>());
    // The arguments are the structure, an item code, and the names of the mode, check and extra
    // call-backs in that order. The name "x" matches no call-back, so check stays empty while the
    // other two are bound.
    auto request = make({tamo::Value(l), tamo::Value("0101"), tamo::Value("MODECMLINKDIALOG"), tamo::Value("x"),
                         tamo::Value("EXTRACMLINKDIALOG")},
                        nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->owned, l->_XOOBS);
    EXPECT_TRUE(request->client.mode);
    EXPECT_FALSE(request->client.check);
    EXPECT_TRUE(request->client.extra);
    Dialog d;
    d.howMany.text_ = "5";
    // Calling the bound function shows that it reaches MODECMLINKDIALOG of the structure: 5
    // becomes 1.
    ASSERT_TRUE(request->client.mode(d));
    EXPECT_EQ(d.howMany.text_, "1");
    auto checked = make({tamo::Value(l), tamo::Value(), tamo::Value(), tamo::Value("CHECKCMLINKDIALOG")}, nullptr);
    ASSERT_TRUE(checked);
    EXPECT_FALSE(checked->client.mode);
    EXPECT_TRUE(checked->client.check);
    // Without a riser structure as first argument the maker answers null.
    EXPECT_EQ(make({tamo::Value("0101")}, nullptr), nullptr);
    EXPECT_EQ(make({}, nullptr), nullptr);
}

TEST_F(Risers, PickingAMethodForARaceway) {
    auto l = links(building());
    std::string preselected;
    int answer = 0;
    tamo::cables::VALINKS v;
    // Only the picker is replaced; opening the method table stays with the function already
    // installed.
    v.openVAS = tamo::cables::valinks().openVAS;
    // answer and preselected are captured by reference, so the test can change the picker's reply
    // after installing it.
    v.pick = [&](QWidget*, bool cad, const tamo::cables::VASPTR&, const std::string& code) {
        EXPECT_FALSE(cad);
        preselected = code;
        return tamo::cables::VAPICKRESULT{static_cast<std::int16_t>(answer), answer == 0 ? "E1" : ""};
    };
    tamo::cables::setValinks(v);
    Dialog d;
    d.level = 3;
    d.macro.text_ = "E9";
    // A reply of 2 leaves the code E9 untouched. A reply of 0 takes over E1 and puts the
    // description that Methods returns for it into the shortcut field.
    answer = 2;
    EXPECT_FALSE(l.EXTRACMLINKDIALOG(d));
    EXPECT_EQ(d.macro.text_, "E9");
    answer = 0;
    EXPECT_TRUE(l.EXTRACMLINKDIALOG(d));
    EXPECT_EQ(preselected, "E9");
    EXPECT_EQ(d.macro.text_, "E1");
    EXPECT_EQ(d.shortcut.text_, "Steigetrasse");
    // The installed picker refers to locals of this test, so it must be removed before they go out
    // of scope.
    tamo::cables::resetValinks();
}
