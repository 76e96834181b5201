// The RUDURAZ rules: product code and print form, socket data, line
// descriptions, the group lists of a line, the cabling-system explorer's
// call-backs, and what the program's wiring hands the outputs and the
// cable manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/values/appvalues.h"
#include "app/values/oysetup.h"
#include "cables/cmdialoglinks.h"
#include "cables/oxcmkabzl.h"
#include "classification/obitemdialog.h"
#include "classification/oyobs.h"
#include "common/numtext.h"
#include "editions/ruduraz/qyobserver.h"
#include "editions/ruduraz/rudurazrules.h"
#include "objects/dialogs/oxproptabmaterials.h"
#include "objects/oxi.h"
#include "objects/oxiobject.h"
#include "platform/profile/profile.h"
#include "results/resultlinks.h"
#include "testsupport/testsupport.h"

using namespace tamo;

namespace {

namespace rfs = std::filesystem;

// A settings object of the given edition whose master-data folder lies in a
// temporary folder.
class RudurazEnv : public ::testing::Test {
protected:
    // TEMP and the start-up file must be in place before the settings object is built and set up,
    // so that it finds this test's data folder. Whether TEMP existed is kept apart from its text,
    // because an unset variable and an empty one have to be restored differently. The text is
    // copied before setenv, which may invalidate the pointer from getenv.
    void SetUp() override {
        const char* t = std::getenv("TEMP");
        hadTemp_ = t != nullptr;
        if (t) oldTemp_ = t;
        setenv("TEMP", folder_.path().c_str(), 1);
        oldIni_ = app::iniDirectory();
        data_ = folder_.path() / "data";
        rfs::create_directories(data_ / "METADATA");
        testsupport::writeAll(folder_.path() / "MVLT_STARTUP.INI",
                              "[DE_DIRECTORY_LOCAL]\r\nDATA=" + data_.string() + "\r\n");
        profile::clearCache();
        setup_ = std::make_unique<app::OYSETUP>("MVLT.INI", "LOCAL");
        // The setup object points the settings at the program's folder, which
        // every test process shares: this run keeps its own.
        app::setIniDirectory(folder_.path().string());
        // A fatal check at this point ends the set-up before the settings object is used any
        // further, should its settings file lie outside the test's folder.
        ASSERT_EQ(setup_->CINIFILE(), (folder_.path() / "MVLT.INI").string());
        setup_->CLICENSE("DE");
        setup_->SETUP();
        app::setAppObject(setup_.get());
    }
    // The rules put into the outputs, the material search and the cable manager are program-wide
    // and would otherwise carry over into the next test. The application pointer does not own the
    // settings object, so it is cleared before setup_ is reset. The cache goes last, once the old
    // settings folder and TEMP are back.
    void TearDown() override {
        results::setProductCodeReader(nullptr);
        results::setLineDescriptions({});
        objects::setMaterialSeekText(nullptr);
        cables::resetKabzlLinks();
        cables::resetCmDialogLinks();
        app::setAppObject(nullptr);
        setup_.reset();
        app::setIniDirectory(oldIni_);
        if (hadTemp_)
            setenv("TEMP", oldTemp_.c_str(), 1);
        else
            unsetenv("TEMP");
        profile::clearCache();
    }
    // This changes the edition on the settings object already in use. The rules ask for the
    // edition when they are called, so a test may switch in the middle without installing anything
    // again.
    void edition(const std::string& key) { setup_->CLICENSE(key); }
    rfs::path masterData() const { return data_ / "METADATA"; }

    testsupport::TempFolder folder_{"ruduraz"};
    rfs::path data_;
    std::unique_ptr<app::OYSETUP> setup_;

private:
    std::string oldTemp_, oldIni_;
    bool hadTemp_ = false;
};

// The product text is the one property set here; the product code is worked out from it.
objects::OXIOBJECT objectWithProduct(const std::string& product) {
    objects::OXIOBJECT o;
    o.SETPROPVALUE(objects::OXI::KPROPPSPEC, product);
    return o;
}

// The code is what follows the first five characters, so a product of five or fewer gives an empty
// code. In the print form the first hyphen stays and the text ends before an underscore or a
// second hyphen: "AB-12_X3" and "AB-12-7" both become "AB-12".
TEST_F(RudurazEnv, ProductCodesAndPrintForms) {
    struct Case {
        const char* product;
        const char* code;
        const char* print;
    };
    // The umlaut case tells characters from bytes: "ÄÖÜßä" is five characters but ten bytes in
    // UTF-8, so dropping five bytes would cut in the middle of a letter.
    const Case cases[] = {
        {"12345AB-12_X3", "AB-12_X3", "AB-12"},
        {"12345AB-12-7", "AB-12-7", "AB-12"},
        {"12345AB12", "AB12", "AB12"},
        {"12345RW-4711_A", "RW-4711_A", "RW-4711"},
        {"12345", "", ""},
        {"1234", "", ""},
        {"", "", ""},
        {"12345AB-C-2", "AB-C-2", "AB-C"},
        // The first five characters, not bytes, are dropped.
        {"ÄÖÜßäABC_X", "ABC_X", "ABC"},
    };
    // Product codes are the same in both editions, unlike the line descriptions, which are
    // translated in RUDURAZ alone.
    for (const char* key : {"RUDURAZ", "DE"}) {
        edition(key);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(key) + " " + c.product);
            const auto o = objectWithProduct(c.product);
            EXPECT_EQ(editions::QYGETPCODEFROMOBJECT(o, false), c.code);
            EXPECT_EQ(editions::QYGETPCODEFROMOBJECT(o, true), c.print);
        }
    }
    // An object without a product text gives an empty code and no error. QYGETPRINTPCODE below
    // takes a finished code, so nothing is dropped from its front, and "_X" is cut at its very
    // first character.
    EXPECT_EQ(editions::QYGETPCODEFROMOBJECT(objects::OXIOBJECT(), true), "");
    EXPECT_EQ(editions::QYGETPRINTPCODE("AB-12_X3"), "AB-12");
    EXPECT_EQ(editions::QYGETPRINTPCODE("AB-12-7"), "AB-12");
    EXPECT_EQ(editions::QYGETPRINTPCODE("AB12"), "AB12");
    EXPECT_EQ(editions::QYGETPRINTPCODE("_X"), "");
}

// In RUDURAZ the prefixes "ZK", "T1" and "T2" mark the kind of a line and are removed for display.
// Just the two characters go: "ZK 1.2" becomes " 1.2" with its blank, and "ZK" alone becomes
// empty. The match is exact, so "zk1", " ZK1" and "T3" stay as they are and belong to neither
// kind.
TEST_F(RudurazEnv, LineDescriptionsOnlyInTheRudurazEdition) {
    struct Case {
        const char* edition;
        const char* text;
        const char* shown;
        bool zk, tb;
    };
    const Case cases[] = {
        {"RUDURAZ", "ZK 1.2", " 1.2", true, false},
        {"RUDURAZ", "T2A", "A", false, true},
        {"RUDURAZ", "T1-4", "-4", false, true},
        {"RUDURAZ", "zk1", "zk1", false, false},
        {"RUDURAZ", "T3", "T3", false, false},
        {"RUDURAZ", " ZK1", " ZK1", false, false},
        {"RUDURAZ", "Z", "Z", false, false},
        {"RUDURAZ", "ZK", "", true, false},
        {"DE", "ZK 1.2", "ZK 1.2", false, false},
        {"DE", "T2A", "T2A", false, false},
        {"DE", "zk1", "zk1", false, false},
        {"ZUV", "T1", "T1", false, false},
        // Edition keys compare exactly.
        {"Ruduraz", "ZK1", "ZK1", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.text);
        edition(c.edition);
        EXPECT_EQ(editions::QYTRANSLATELINEDESCR(c.text), c.shown);
        EXPECT_EQ(editions::QYISZKLINEDESCR(c.text), c.zk);
        EXPECT_EQ(editions::QYISTBLINEDESCR(c.text), c.tb);
    }
}

// The values are read from the SOCKETS section under the socket type plus "_Descr" or "_OrderNo".
// SD3 stands in another section and must not be found; SD2 has no order number and gives an empty
// one next to its description.
TEST_F(RudurazEnv, SocketDataFromTheMasterData) {
    testsupport::writeAll(masterData() / "OXKL.INI",
                          "[SOCKETS]\r\nSD1_Descr=Steckdose 1-fach\r\nSD1_OrderNo=4711-01\r\nSD2_Descr=Doppel\r\n"
                          "[OTHER]\r\nSD3_Descr=elsewhere\r\n");
    profile::clearCache();
    struct Case {
        const char* type;
        const char* description;
        const char* orderNo;
    };
    const Case cases[] = {
        {"SD1", "Steckdose 1-fach", "4711-01"}, {"SD2", "Doppel", ""}, {"SD3", "", ""}, {"XX", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Both results start as "old" to show that they are overwritten even when nothing is
        // found. The return value is true for unknown types as well, so a caller has to look at
        // the texts to tell whether there was data.
        std::string description = "old", orderNo = "old";
        EXPECT_TRUE(editions::QYGETSOCKETDATA(c.type, description, orderNo));
        EXPECT_EQ(description, c.description);
        EXPECT_EQ(orderNo, c.orderNo);
    }
}

// A missing OXKL.INI behaves like an unknown type: true is returned and both texts are emptied.
TEST_F(RudurazEnv, SocketDataWithoutTheSettingsFile) {
    std::string description = "old", orderNo = "old";
    EXPECT_TRUE(editions::QYGETSOCKETDATA("SD1", description, orderNo));
    EXPECT_EQ(description, "");
    EXPECT_EQ(orderNo, "");
}

// ---- group lists

TEST(RudurazGroups, GroupListsOfALine) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::string> groups;
    };
    // Two separate limits show at the end of the table. "1>99999999" has a bound of eight digits
    // and is refused for the size of its span, while "999999999>999999999" has nine digits but
    // covers a single group.
    const Case cases[] = {
        {"1,3,5>7", true, {"1", "3", "5", "6", "7"}},
        {"Z", true, {"Z"}},
        {"Z,1", false, {}},
        {" Z", false, {}},
        {"1,,2", false, {"1"}},
        {"1,2,", false, {"1", "2"}},
        {"1, 2", false, {"1"}},
        {"7>5", true, {}},
        {"5>", false, {}},
        {">5", false, {}},
        {"1>2>3", false, {}},
        {"ZK12", false, {}},
        {"", true, {}},
        {"   ", true, {}},
        {"12", true, {"12"}},
        {"3>3,1", true, {"3", "1"}},
        {"10>12", true, {"10", "11", "12"}},
        {"0>1,20", true, {"0", "1", "20"}},
        {"2,x,3", false, {"2"}},
        // Ranges are bounded: a mistyped bound is refused, not counted out.
        {"1>99999999", false, {}},
        {"1>1234567890123", false, {}},
        // A bound may have nine digits, not ten (nines count as digits too).
        {"999999999>999999999", true, {"999999999"}},
        {"9999999999>9999999999", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        editions::QYOBSERVER o;
        // The list starts with a leftover entry, because each call has to replace what an earlier
        // one left behind, also when it fails or finds no groups.
        o._XAGROUPS = {"stale"};
        EXPECT_EQ(o.GETGROUPS(c.text), c.ok);
        EXPECT_EQ(o._XAGROUPS, c.groups);
    }
}

// ---- the explorer's call-backs

class RudurazField : public classification::OBDIALOGFIELD {
public:
    std::string text() const override { return text_; }
    void setText(const std::string& t) override { text_ = t; }
    bool enabled() const override { return enabled_; }
    void enable(bool on) override { enabled_ = on; }
    void setFocus() override { focused = true; }
    void show(bool on) override { visible = on; }
    // The state is public so that a test can set it up and read it directly. "unset" is a text the
    // call-backs do not write, which makes an untouched field recognisable.
    std::string text_ = "unset";
    bool enabled_ = true, focused = false, visible = true;
};

struct RudurazFields {
    RudurazField descr, shortcut, macro, cbText, cbShortcut, cbMacro, advanced, howMany, step;
    std::string error;
};

class RudurazNewDialog : public classification::OBNEWDIALOG {
public:
    explicit RudurazNewDialog(int level) : level(level) {}
    int ISTUFIG() const override { return level; }
    classification::OBDIALOGFIELD& ODCSLEDESCR() override { return f.descr; }
    classification::OBDIALOGFIELD& ODCSLESHORTCUT() override { return f.shortcut; }
    classification::OBDIALOGFIELD& ODCSLEMACRO() override { return f.macro; }
    classification::OBDIALOGFIELD& ODCCBTEXT() override { return f.cbText; }
    classification::OBDIALOGFIELD& ODCCBSHORTCUT() override { return f.cbShortcut; }
    classification::OBDIALOGFIELD& ODCCBMACRO() override { return f.cbMacro; }
    // Count and step are handed out by this dialog and not by the edit dialog below, whose members
    // of the same name therefore stay "unset".
    classification::OBDIALOGFIELD* ODCSLEHOWMANY() override { return &f.howMany; }
    classification::OBDIALOGFIELD* ODCSLESTEPSIZE() override { return &f.step; }
    classification::OBDIALOGFIELD* OCCPBADVANCED() override { return &f.advanced; }
    void ERRMSG(const std::string& text) override { f.error = text; }
    int level;
    RudurazFields f;
};

class RudurazEditDialog : public classification::OBEDITDIALOG {
public:
    explicit RudurazEditDialog(int level) : level(level) {}
    int ISTUFIG() const override { return level; }
    classification::OBDIALOGFIELD& ODCSLEDESCR() override { return f.descr; }
    classification::OBDIALOGFIELD& ODCSLESHORTCUT() override { return f.shortcut; }
    classification::OBDIALOGFIELD& ODCSLEMACRO() override { return f.macro; }
    classification::OBDIALOGFIELD& ODCCBTEXT() override { return f.cbText; }
    classification::OBDIALOGFIELD& ODCCBSHORTCUT() override { return f.cbShortcut; }
    classification::OBDIALOGFIELD& ODCCBMACRO() override { return f.cbMacro; }
    classification::OBDIALOGFIELD* OCCPBADVANCED() override { return &f.advanced; }
    void ERRMSG(const std::string& text) override { f.error = text; }
    int level;
    RudurazFields f;
};

// Level 1 is labelled as a "Zentrale" and level 2 as a "Gruppe"; 0 and 3 stand for the levels
// outside these two and get empty, disabled labels. Shortcut and macro labels appear on level 2
// alone.
TEST(RudurazCallbacks, LabelsAndEnablingByLevel) {
    struct Case {
        int level;
        const char* text;
        const char* shortcutLabel;
        const char* macroLabel;
        bool textOn, shortcutOn, macroLabelOn;
    };
    const Case cases[] = {
        {1, "Zentrale:", "", "", true, false, false},
        {2, "Gruppe:", "KKS-Basiswert:", "Makro:", true, true, true},
        {3, "", "", "", false, false, false},
        {0, "", "", "", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        RudurazNewDialog n(c.level);
        RudurazEditDialog e(c.level);
        n.f.macro.enabled_ = e.f.macro.enabled_ = false;
        n.f.descr.enabled_ = e.f.descr.enabled_ = false;
        EXPECT_TRUE(editions::QYOBSERVER::OSYSTEMCALLBACKMODE(n));
        EXPECT_TRUE(editions::QYOBSERVER::OSYSTEMCALLBACKMODE(e));
        for (RudurazFields* f : {&n.f, &e.f}) {
            EXPECT_EQ(f->cbText.text_, c.text);
            EXPECT_EQ(f->cbText.enabled_, c.textOn);
            EXPECT_EQ(f->cbShortcut.text_, c.shortcutLabel);
            EXPECT_EQ(f->cbShortcut.enabled_, c.shortcutOn);
            EXPECT_EQ(f->shortcut.enabled_, c.shortcutOn);
            EXPECT_EQ(f->cbMacro.text_, c.macroLabel);
            EXPECT_EQ(f->cbMacro.enabled_, c.macroLabelOn);
            // The macro field is opened for groups only, else left as it was.
            EXPECT_EQ(f->macro.enabled_, c.level == 2);
            // The description is opened on each of the tested levels, but its text is left to the
            // dialog. The control for advanced settings is hidden throughout.
            EXPECT_TRUE(f->descr.enabled_);
            EXPECT_FALSE(f->advanced.visible);
            EXPECT_EQ(f->descr.text_, "unset");
        }
        // Count and step of the new-item dialog: "1", usable for groups only.
        EXPECT_EQ(n.f.howMany.text_, "1");
        EXPECT_EQ(n.f.step.text_, "1");
        EXPECT_EQ(n.f.howMany.enabled_, c.level == 2);
        EXPECT_EQ(n.f.step.enabled_, c.level == 2);
        EXPECT_EQ(e.f.howMany.text_, "unset");
    }
    // A macro field the dialog opened stays open on level 1.
    RudurazNewDialog open(1);
    EXPECT_TRUE(editions::QYOBSERVER::OSYSTEMCALLBACKMODE(open));
    EXPECT_TRUE(open.f.macro.enabled_);
}

// A description of nothing but blanks counts as missing on levels 1 and 2, while " 4 " passes. On
// level 3 even an empty one is accepted. A refusal shows the level's message and also puts the
// focus on the description field.
TEST(RudurazCallbacks, BlankDescriptionsAreRefusedOnTheFirstTwoLevels) {
    struct Case {
        int level;
        const char* descr;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {1, "", false, "Keine Zentrale angegeben."},
        {1, "   ", false, "Keine Zentrale angegeben."},
        {2, "", false, "Keine Gruppe angegeben."},
        {2, " ", false, "Keine Gruppe angegeben."},
        {1, "Z1", true, ""},
        {2, " 4 ", true, ""},
        {3, "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " \"" + c.descr + "\"");
        RudurazNewDialog n(c.level);
        n.f.descr.text_ = c.descr;
        n.f.error.clear();
        EXPECT_EQ(editions::QYOBSERVER::OSYSTEMCALLBACKCHECK(n), c.ok);
        EXPECT_EQ(n.f.error, c.error);
        EXPECT_EQ(n.f.descr.focused, !c.ok);
        RudurazEditDialog e(c.level);
        e.f.descr.text_ = c.descr;
        EXPECT_EQ(editions::QYOBSERVER::OSYSTEMCALLBACKCHECK(e), c.ok);
    }
}

TEST(RudurazCallbacks, SetupAllowsMacrosOnTheTree) {
    classification::OYOBS tree("", nullptr);
    // The flag is set first so that its clearing can be seen.
    tree._XLNOMACROS = true;
    EXPECT_TRUE(editions::QYOBSERVER::SETUPOBS(tree));
    EXPECT_FALSE(tree._XLNOMACROS);
}

// ---- the program's wiring

TEST_F(RudurazEnv, WiringHandsTheOutputsTheseRules) {
    const auto o = objectWithProduct("12345RW-4711_A");
    // Before the wiring the outputs know no product code and no line kinds.
    EXPECT_EQ(results::QYGETPCODEFROMOBJECT(o, true), "");
    edition("RUDURAZ");
    // With the edition already set to RUDURAZ, the outputs still return the text unchanged. This
    // shows that the translation comes from the installed rules and not from the edition by
    // itself.
    EXPECT_FALSE(results::QYISZKLINEDESCR("ZK1"));
    EXPECT_EQ(results::QYTRANSLATELINEDESCR("ZK1"), "ZK1");
    editions::installRudurazRules();
    EXPECT_EQ(results::QYGETPCODEFROMOBJECT(o, true), "RW-4711");
    EXPECT_EQ(results::QYGETPCODEFROMOBJECT(o, false), "RW-4711_A");
    EXPECT_TRUE(results::QYISZKLINEDESCR("ZK1"));
    EXPECT_TRUE(results::QYISTBLINEDESCR("T1x"));
    EXPECT_EQ(results::QYTRANSLATELINEDESCR("ZK1"), "1");
    // Switching the edition after the wiring takes effect at once: the line rules fall back to
    // plain text, whereas the product code keeps working.
    edition("DE");
    EXPECT_EQ(results::QYGETPCODEFROMOBJECT(o, true), "RW-4711");
    EXPECT_FALSE(results::QYISZKLINEDESCR("ZK1"));
    EXPECT_EQ(results::QYTRANSLATELINEDESCR("ZK1"), "ZK1");
}

TEST_F(RudurazEnv, WiringGivesTheRunListItsGroupsInRudurazOnly) {
    bool ownLinks = false;
    // The links are copied, changed in one member and set again, so the others keep their values.
    // The wiring has to do the same with its group link; replacing the whole set would lose
    // cableLinks, which the flag at the end would reveal.
    cables::KABZLLINKS links = cables::kabzlLinks();
    links.cableLinks = [&ownLinks] {
        ownLinks = true;
        return std::make_shared<cables::KABELLINKLIST>();
    };
    cables::setKabzlLinks(links);
    editions::installRudurazRules();
    // This check is fatal because calling an empty std::function in the loop below would throw.
    ASSERT_TRUE(cables::kabzlLinks().groups);
    struct Case {
        const char* edition;
        const char* shortcut;
        std::vector<std::string> groups;
    };
    // The link returns just the groups, without telling whether the text was valid: "1,,2" gives
    // "1", the part read before the error. Outside RUDURAZ the same kind of text gives an empty
    // list.
    const Case cases[] = {
        {"RUDURAZ", "1,3,5>7", {"1", "3", "5", "6", "7"}},
        {"RUDURAZ", "1,,2", {"1"}},
        {"RUDURAZ", "ZK12", {}},
        {"DE", "1,3,5>7", {}},
        {"VELSK-ST", "Z", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.shortcut);
        edition(c.edition);
        EXPECT_EQ(cables::kabzlLinks().groups(c.shortcut), c.groups);
    }
    // The cable links installed before stay.
    (void)cables::kabzlLinks().cableLinks();
    EXPECT_TRUE(ownLinks);
}

TEST_F(RudurazEnv, WiringGivesTheStructureExplorerTheRudurazClient) {
    std::vector<int> standardModes;
    cables::CMDIALOGLINKS cm = cables::cmDialogLinks();
    // The replaced mode call-back records the level of each dialog it is given. The list thus
    // shows which client used the standard call-back and which one bypassed it.
    cm.structureItemMode = [&](classification::OBITEMDIALOG& d) {
        standardModes.push_back(d.ISTUFIG());
        return true;
    };
    cables::setCmDialogLinks(cm);
    editions::installRudurazRules();

    // Every other edition: the window's own mode call-back, no check, the tree untouched.
    edition("DE");
    classification::OYOBS tree("", nullptr);
    tree._XLNOMACROS = true;
    // The client is put together for the edition in force at this call. In DE its mode method
    // leads to the recording call-back, so level 2 is noted and the labels stay "unset", and its
    // check member is empty.
    auto client = cables::cmDialogLinks().structureClient(tree);
    EXPECT_TRUE(tree._XLNOMACROS);
    RudurazNewDialog group(2);
    EXPECT_TRUE(client.INVOKEMODEMETHOD(group));
    EXPECT_EQ(standardModes, std::vector<int>{2});
    EXPECT_EQ(group.f.cbText.text_, "unset");
    EXPECT_FALSE(client.check);

    // RUDURAZ: macros allowed on the tree, the observer's labels and check.
    edition("RUDURAZ");
    // A new client has to be fetched after the switch, as the one obtained under DE keeps its
    // call-backs. Fetching it also clears the macro ban on the tree, before any dialog is opened.
    client = cables::cmDialogLinks().structureClient(tree);
    EXPECT_FALSE(tree._XLNOMACROS);
    RudurazNewDialog unit(1);
    EXPECT_TRUE(client.INVOKEMODEMETHOD(unit));
    EXPECT_EQ(unit.f.cbText.text_, "Zentrale:");
    unit.f.descr.text_ = " ";
    EXPECT_FALSE(client.INVOKECHECKMETHOD(unit));
    EXPECT_EQ(unit.f.error, "Keine Zentrale angegeben.");
    // The list still holds the one entry from DE, so the RUDURAZ client did not call the standard
    // mode call-back in addition to its own.
    EXPECT_EQ(standardModes, std::vector<int>{2});
}

}  // namespace
