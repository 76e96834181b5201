// The diagram output dialog: options read and stored per cabling system, the
// mode and root rules, "> CAD" with its three phases, the line order, and the
// wiring options and page set-up dialogs beside it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/values/oydefaults.h"
#include "boards/schematic/oxdiagoutdialog.h"
#include "boards/tests/schematic_fixture.h"
#include "classification/oyosystem.h"
#include "platform/fs/fs.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"

namespace schematic_test {
namespace {

namespace gt = tamo::gui::test;
using tamo::Value;

// Creates the folder if needed, so it works in a fresh build tree. The result of save is ignored:
// a picture that cannot be written does not fail the test.
void diagOutShot(tamo::gui::Dialog& d, const std::string& name) {
    const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
    QDir().mkpath(dir);
    d.window()->grab().save(dir + "/" + QString::fromStdString(name) + ".png");
}

// Builds the zone table: row 1 is the parent "01", and zone i goes to row i+1 under code "010i".
// With zones = 2 the rows after the parent are DATAOZ2=0101 "Zone 1" and DATAOZ3=0102 "Zone 2".
// The codes stay four characters long only up to nine zones. With zones = 0 just the parent is
// left, which is the case of a system without any zone to offer.
std::string diagOutZonesIni(int zones) {
    std::string text =
        "[OSYSTEMDEF]\r\nHowMany=1\r\n[OSYSTEM1]\r\nOZ=001\r\nOZMask=1122\r\nDATAOZ1=01\r\nDATADESCR1=Zonen\r\n";
    for (int i = 1; i <= zones; ++i)
        text += "DATAOZ" + std::to_string(i + 1) + "=010" + std::to_string(i) + "\r\nDATADESCR" +
                std::to_string(i + 1) + "=Zone " + std::to_string(i) + "\r\n";
    return text + "APPDATACOUNT=1\r\nAPPDATA1KEY=ZONE_OZ\r\nAPPDATA1VAL=01\r\n";
}

// The two prototypes differ in columns, rows and PSPACE, and only VGENA3 has offsets, so the
// values that land in the generator show which one was chosen. The tests also derive the analysis
// limit from MAXCOL: 12 gives 11 and 8 gives 7.
const char* const kDiagOutDwgmanIni =
    "[PROTO_DIAG]\r\nHowMany=2\r\nItem1=VGENA3\r\nItem2=VGENA4\r\n"
    "VGENA3_MAXCOL=12\r\nVGENA3_MAXROW=30\r\nVGENA3_OFFSETX=1.5\r\nVGENA3_OFFSETY=2.25\r\nVGENA3_PSPACE=0\r\n"
    "VGENA4_MAXCOL=8\r\nVGENA4_MAXROW=20\r\nVGENA4_PSPACE=1\r\n";

// OZ=001 is the code behind the key prefix "oxDiag_001" and the one the fake generation step
// expects. The DIAG_SPLITUV value 2 has to turn up in the generator as _XISPLITUV.
const char* const kDiagOutOxcmIni =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=001\r\nDescr=Strom\r\nLevels=2\r\nOZMask=111222\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=DIAG_SPLITUV\r\nAPPDATA1VAL=2\r\n";

// What the fake steps of the generator were given.
struct DiagOutCalls {
    // The counters go up even when the fake step answers with a failure, so a count of 1 means
    // "was reached", not "succeeded". Tests that loop over cases clear the whole struct with calls
    // = {} before each one.
    int initData = 0;
    std::vector<std::string> prepared;   // "depth/root handle/limit"
    std::vector<std::string> generated;  // "depth/prototype"
    int sortDialogs = 0;
    int logs = 0;
    std::string statusAtLog;
};

// Root "UV1" with one line whose object carries a sub-diagram ("SW-1").
class SchematicOutDialog : public SchematicEnv {
protected:
    // The INI files must be written before the system is read from OXCM.INI, and the root must be
    // registered in g->uvs before its line can be added. A failing ASSERT in here keeps the test
    // body from running, so the bodies may dereference system and g without a check.
    void SetUp() override {
        SchematicEnv::SetUp();
        gt::reset();
        if (!setup->_XODEFAULTS) setup->_XODEFAULTS = std::make_unique<tamo::app::OYDEFAULTS>(setup.get());
        writeZones(3);
        // Each master data file is written under its plain name and under the name with the .R4.3
        // suffix, with the same content, so the tests do not depend on which of the two is picked
        // up.
        for (const char* n : {"DWGMAN.INI", "DWGMAN.INI.R4.3"}) lang_test::writeAll(md / n, kDiagOutDwgmanIni);
        for (const char* n : {"OXCM.INI", "OXCM.INI.R4.3"}) lang_test::writeAll(md / n, kDiagOutOxcmIni);
        system = tamo::classification::OYOSYSTEMS(tamo::app::masterDataFile("OXCM.INI")).GETOSYSTEMBYINDEX(1);
        ASSERT_TRUE(system);

        g = generator();
        g->log = std::make_unique<sch::OXDIAGLOG>(true);
        g->uvs = std::make_unique<sch::OXDIAGUVS>();
        rootObj = object("R1", "UV1");
        ASSERT_TRUE(g->uvs->ADDUV(rootObj->GETUNIQUEHANDLE(), rootObj));
        auto uv = g->uvs->GETUV(rootObj->GETUNIQUEHANDLE());
        uv->_XILEVEL = 1;
        subObj = object("S1", "SW-1");
        // The cable to S2 gives the sub object something behind it. BUILDSUBDIAG can then build a
        // sub-diagram for the line, and this is what puts "SW-1" into the root list as its second
        // entry.
        subObj->ADDCONNECTION(std::make_shared<sch::OXDIAGCABLE>("K2", "NYM"), object("S2"));
        auto line = std::make_shared<sch::OXDIAGLINE>(1, "L1", "Text1", uv->_XCHANDLE);
        line->_XCOZ = "01";
        line->_XACABLES.push_back(std::make_shared<sch::OXDIAGCABLE>("K1", "NYM"));
        line->_XAOBJECTS.push_back(subObj);
        uv->ADDLINE(line);
        // Must come after the cable and the object were pushed to the line, since the sub-diagram
        // is built from what the line holds at this moment.
        ASSERT_TRUE(line->BUILDSUBDIAG(10));
    }
    void TearDown() override {
        gt::reset();
        SchematicEnv::TearDown();
    }

    // Slot 2 of the cargo holds the address the root list shows: "UV1" for the root and "SW-1" for
    // the sub object. Without an address the slot is left as READFROMOBJECTDATA made it, as for
    // S2, which only serves as the far end of a cable.
    static sch::OXDIAGOBJECTPTR object(const std::string& handle, const std::string& swAddress = {}) {
        auto o = std::make_shared<sch::OXDIAGOBJECT>();
        o->READFROMOBJECTDATA(objectMemo(handle, "00201010001"), "DWG1");
        if (!swAddress.empty()) o->setCargo(2, swAddress);
        return o;
    }
    // Can be called again within a test to change the zones; a dialog opened afterwards offers the
    // new set.
    void writeZones(int n) {
        for (const char* f : {"OXI.INI", "OXI.INI.R4.3"}) lang_test::writeAll(md / f, diagOutZonesIni(n));
    }
    tamo::app::OYDEFAULTS& store() { return *setup->_XODEFAULTS; }
    void put(const std::string& suffix, const Value& v) { store().SETDEFAULT(prefix + suffix, v); }
    // The stored value as text ("" when the key does not exist).
    std::string stored(const std::string& key) {
        if (store().SEEKDEFAULT(key) == 0) return "";
        const Value v = store().GETDEFAULT(key, Value(""));
        return v.isNumber() ? std::to_string(static_cast<int>(v.number())) : v.textOr();
    }

    // Fake steps that record what they get; each answers as told.
    sch::OXDIAGOUTDIALOG::Steps steps(bool init = true, bool prepare = true, bool gen = true, int sortCode = 0) {
        sch::OXDIAGOUTDIALOG::Steps s;
        s.initData = [this, init](sch::OXDIAG&) {
            ++calls.initData;
            return init;
        };
        // One text per call keeps all arguments comparable at once: depth 10, root R1 and limit 11
        // give "10/R1/11" if R1 is the unique handle. A null root is recorded as "-" instead of
        // being dereferenced. On failure the message is left in the generator, where the line
        // order command picks it up for the status line.
        s.prepareGen = [this, prepare](sch::OXDIAG& d, int depth, const sch::OXDIAGOBJECTPTR& root, int limit) {
            calls.prepared.push_back(std::to_string(depth) + "/" + (root ? root->GETUNIQUEHANDLE() : "-") + "/" +
                                     std::to_string(limit));
            if (!prepare) d._XCERRMSG = "Analyse fehlgeschlagen";
            return prepare;
        };
        s.gen = [this, gen](sch::OXDIAG&, const tamo::classification::OYOSYSTEM& sys, int depth, QWidget* owner,
                            const std::string& proto) {
            EXPECT_EQ(sys._XCOZ, "001");
            EXPECT_NE(owner, nullptr);
            calls.generated.push_back(std::to_string(depth) + "/" + proto);
            return gen;
        };
        // Comparing addresses makes sure the sort dialog works on the generator the dialog was
        // given, not on a copy; a copy would lose the new order.
        s.sortDialog = [this, sortCode](QWidget* owner, sch::OXDIAG& d) {
            EXPECT_NE(owner, nullptr);
            EXPECT_EQ(&d, g.get());
            ++calls.sortDialogs;
            return sortCode;
        };
        s.launchLog = [this](QWidget* owner) {
            EXPECT_NE(owner, nullptr);
            ++calls.logs;
        };
        return s;
    }

    // Opens the dialog with these steps and runs `act` while it is shown; its result code.
    int run(const std::function<void(sch::OXDIAGOUTDIALOG&)>& act, sch::OXDIAGOUTDIALOG::Steps s) {
        bool seen = false;
        gt::onDialog("OXDIAGOUTDIALOG", [&](tamo::gui::Dialog& d) {
            seen = true;
            act(dynamic_cast<sch::OXDIAGOUTDIALOG&>(d));
            if (!d.isEnded()) d.endDialog(2);
        });
        sch::OXDIAGOUTDIALOG dlg(nullptr, false, *g, *system, std::move(s));
        dlg.SHOW();
        EXPECT_TRUE(seen);
        return dlg.endCode();
    }
    int run(const std::function<void(sch::OXDIAGOUTDIALOG&)>& act) { return run(act, steps()); }

    static bool on(sch::OXDIAGOUTDIALOG& d, const char* name) { return d.get<tamo::gui::Button>(name).isChecked(); }
    static bool enabled(sch::OXDIAGOUTDIALOG& d, const char* name) { return d.control(name)->isEnabled(); }
    // A hidden line that still has text counts as well, so "" comes back only when the caption
    // itself is empty.
    static std::string status(tamo::gui::Dialog& d) {
        auto* line = d.control("ERRMSG");
        return line->isVisible() || !line->caption().empty() ? line->caption() : std::string();
    }
    // Returns the value behind the entry, not the text on show: for the zone list "0344" rather
    // than "Zone 1".
    static std::string value(sch::OXDIAGOUTDIALOG& d, const char* list) {
        return d.get<tamo::gui::ComboBox>(list).currentValue();
    }
    // Items count from 1, with the root first. The selection event is sent by hand after the item
    // is set, so that the dialog runs its reaction to a new root, which enables or disables the
    // modes.
    static void choose(sch::OXDIAGOUTDIALOG& d, int no) {
        auto& lb = d.get<tamo::gui::ListBox>("LBUV");
        lb.setCurrentItemNo(no);
        d.controlEvent(lb, tamo::gui::Event::SelectionChanged);
    }
    static void press(sch::OXDIAGOUTDIALOG& d, const char* name) { d.get<tamo::gui::Button>(name).press(); }

    const std::string prefix = "oxDiag_001";
    tamo::classification::OYOSYSTEMPTR system;
    std::unique_ptr<sch::OXDIAG> g;
    sch::OXDIAGOBJECTPTR rootObj, subObj;
    DiagOutCalls calls;
};

TEST_F(SchematicOutDialog, OpensWithTheDefaultsAndHandsTheChoicesToTheGenerator) {
    // Filled while the dialog is open and compared after it has closed, since the controls belong
    // to a dialog that no longer exists once run returns.
    struct {
        std::string caption, roots, depth, texts, protos, zones;
        bool details = false, cableNo = false, zonesOn = false, single = false, onChange = false;
        bool depthEnabled = true, optionsEnabled = true;
    } seen;
    EXPECT_EQ(run([&](sch::OXDIAGOUTDIALOG& d) {
                  seen.caption = d.window()->windowTitle().toStdString();
                  auto& lb = d.get<tamo::gui::ListBox>("LBUV");
                  for (int i = 1; i <= lb.itemCount(); ++i) seen.roots += lb.itemText(i) + ";";
                  seen.details = on(d, "RBDETAILS");
                  seen.depth = d.get<tamo::gui::Edit>("SLEDEPTH").text();
                  seen.depthEnabled = enabled(d, "SLEDEPTH");
                  for (const char* t : {"CBTEXT1", "CBTEXT2", "CBTEXT3", "CBTEXT4"}) seen.texts += value(d, t) + ";";
                  seen.cableNo = on(d, "CBCABLENO");
                  seen.zonesOn = on(d, "CBZONES");
                  seen.zones = d.get<tamo::gui::ComboBox>("LBZONES").currentText() + "=" + value(d, "LBZONES");
                  seen.protos = d.get<tamo::gui::ComboBox>("CBPROTO").currentText();
                  seen.single = on(d, "RBSINGLELINE");
                  seen.optionsEnabled = enabled(d, "PBWIRINGOPTIONS");
                  seen.onChange = on(d, "RBCABLEONCHANGE");
                  // Taken before "> CAD" is pressed, because that ends the dialog.
                  diagOutShot(d, "OXDIAGOUTWIN");
                  press(d, "PBCAD");
              }),
              0);
    EXPECT_NE(seen.caption.find("Diagramm-Ausgabe"), std::string::npos) << seen.caption;
    EXPECT_EQ(seen.roots, "UV1 <Root>;SW-1;");
    EXPECT_TRUE(seen.details);
    EXPECT_EQ(seen.depth, "10");
    // The depth shows 10 but cannot be edited, even in the details mode.
    EXPECT_FALSE(seen.depthEnabled);
    EXPECT_EQ(seen.texts, "4;3;0;0;");
    EXPECT_TRUE(seen.cableNo);
    EXPECT_TRUE(seen.zonesOn);
    EXPECT_EQ(seen.zones, "Zone 1=0344");
    EXPECT_EQ(seen.protos, "VGENA3");
    EXPECT_TRUE(seen.single);
    EXPECT_FALSE(seen.optionsEnabled);
    EXPECT_TRUE(seen.onChange);

    // The three phases in order: the analysis with the prototype's columns less one.
    EXPECT_EQ(calls.initData, 1);
    // VGENA3 has 12 columns, hence the limit 11. The depth 10 comes from the edit and is handed to
    // the analysis and the generation alike.
    EXPECT_EQ(calls.prepared, std::vector<std::string>{"10/" + rootObj->GETUNIQUEHANDLE() + "/11"});
    EXPECT_EQ(calls.generated, std::vector<std::string>{"10/VGENA3"});
    EXPECT_EQ(calls.logs, 0);
    EXPECT_EQ(g->_XCZONEPROP, "0344");
    EXPECT_FALSE(g->_XLCUM);
    EXPECT_FALSE(g->_XLCUMZONE);
    // This value comes from the application data of the system in OXCM.INI, not from a control or
    // a stored option.
    EXPECT_EQ(g->_XISPLITUV, 2);
    EXPECT_EQ(g->_XSITEXT1, 4);
    EXPECT_EQ(g->_XSITEXT2, 3);
    EXPECT_EQ(g->_XSICABLETEXTMODE, sch::OXDIAG::KCABLETEXTONCHANGE);
    EXPECT_TRUE(g->_XLCABLENO);
    EXPECT_TRUE(g->_XLZONES);
    EXPECT_FALSE(g->_XLWIRING);
    EXPECT_TRUE(g->_XLADERCOLOR);
    EXPECT_FALSE(g->_XLSKIPNONEXTERN);
    EXPECT_FALSE(g->_XLSCALA);
    EXPECT_EQ(g->_XCTEMPLATE, "VGENA3");
    EXPECT_EQ(g->_XIMAXCOLS, 12);
    EXPECT_EQ(g->_XIMAXROWS, 30);
    EXPECT_DOUBLE_EQ(g->_XFTEMPLATEOFFSETX, 1.5);
    EXPECT_DOUBLE_EQ(g->_XFTEMPLATEOFFSETY, 2.25);
    EXPECT_FALSE(g->_XLPSPACE);

    // Every option is stored under the system's prefix.
    std::string keys;
    // The zone and the prototype are stored as positions in their lists, not as "0344" or
    // "VGENA3". The cable text mode is a number too: 2 stands for the "on change" radio, and 3 for
    // "none" in the test with stored choices.
    for (const char* k : {"_CurrentZone", "_Depth", "_Cum", "_CumZone", "_Text1", "_Text2", "_Text3", "_Text4",
                          "_CableNo", "_Zones", "_PROTO", "_Wiring", "_CABLETEXTMODE"})
        keys += std::string(k) + "=" + stored(prefix + k) + ";";
    EXPECT_EQ(keys,
              "_CurrentZone=1;_Depth=10;_Cum=0;_CumZone=0;_Text1=4;_Text2=3;_Text3=0;_Text4=0;_CableNo=1;_Zones=1;"
              "_PROTO=1;_Wiring=0;_CABLETEXTMODE=2;");
    // The line order of the root was stored after the analysis.
    EXPECT_TRUE(stdfs::exists(proj + "/OXDIAGSORT.INI"));
}

// The window the output was opened from stays in the topmost band no
// longer: the drawing being generated must come to the front.
TEST_F(SchematicOutDialog, DrawingTakesTheOwnerOutOfTheTopmostBand) {
    // The dialog is built by hand here because run passes no owner window, and the owner's flag is
    // what is being tested. The fake generation step does not touch the flag, so the dialog itself
    // must have cleared it.
    QWidget owner;
    owner.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    gt::onDialog("OXDIAGOUTDIALOG", [&](tamo::gui::Dialog& d) {
        EXPECT_EQ(d.ownerWindow(), &owner);
        press(dynamic_cast<sch::OXDIAGOUTDIALOG&>(d), "PBCAD");
        if (!d.isEnded()) d.endDialog(2);
    });
    sch::OXDIAGOUTDIALOG dlg(&owner, false, *g, *system, steps());
    dlg.SHOW();
    EXPECT_EQ(dlg.endCode(), 0);
    EXPECT_EQ(calls.generated.size(), 1u);
    EXPECT_FALSE(owner.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(SchematicOutDialog, StoredChoicesShowAndCumulatedValuesStillReachTheGenerator) {
    // Nearly every value differs from its default, so a control that ignored its key would be
    // noticed. The stored depth 7 is the exception to the rule: the dialog still opens with 10 and
    // writes 10 back.
    put("_Depth", Value(7));
    put("_Cum", Value(1));
    put("_CurrentZone", Value(3));
    put("_Text1", Value(6));
    put("_Text3", Value(2));
    put("_CableNo", Value(0));
    put("_PROTO", Value(2));
    put("_Wiring", Value(1));
    put("_CABLETEXTMODE", Value(3));
    put("_Wiring_AderColor", Value(0));
    put("_Wiring_SkipNonExtern", Value(1));
    std::string disabled, depth;
    bool cum = false, none = false, wiring = false, options = false;
    EXPECT_EQ(run([&](sch::OXDIAGOUTDIALOG& d) {
                  depth = d.get<tamo::gui::Edit>("SLEDEPTH").text();
                  cum = on(d, "RBCUM");
                  none = on(d, "RBCABLENONE");
                  wiring = on(d, "RBWIRING");
                  options = enabled(d, "PBWIRINGOPTIONS");
                  // Collects the names in the order of this list, so the expected text below has
                  // to keep the same order.
                  for (const char* c :
                       {"CBTEXT1", "CBTEXT2", "CBTEXT3", "CBTEXT4", "CBCABLENO", "CBZONES", "RBCABLEALWAYS",
                        "RBCABLEONCHANGE", "RBCABLENONE", "LBZONES", "CBPROTO", "RBSINGLELINE", "RBWIRING"})
                      if (!enabled(d, c)) disabled += std::string(c) + " ";
                  press(d, "PBCAD");
              }),
              0);
    EXPECT_EQ(depth, "10");
    EXPECT_TRUE(cum);
    EXPECT_TRUE(none);
    EXPECT_TRUE(wiring);
    EXPECT_TRUE(options);
    // The cumulated mode locks the texts, the cable number, the zone switch and the cable text
    // radios. The zone list, the prototype and the wiring radios stay usable.
    EXPECT_EQ(disabled, "CBTEXT1 CBTEXT2 CBTEXT3 CBTEXT4 CBCABLENO CBZONES RBCABLEALWAYS RBCABLEONCHANGE RBCABLENONE ");
    EXPECT_EQ(stored(prefix + "_Depth"), "10");
    // The 7 is the limit from VGENA4, 8 columns less one. It only happens to equal the depth put
    // into the store above; the depth handed over is 10.
    EXPECT_EQ(calls.prepared, std::vector<std::string>{"10/" + rootObj->GETUNIQUEHANDLE() + "/7"});
    EXPECT_EQ(calls.generated, std::vector<std::string>{"10/VGENA4"});
    EXPECT_TRUE(g->_XLCUM);
    // The text choices are locked in this mode but are still read from their controls, so the
    // generator gets 6 and 2 and the same values go back into the store.
    EXPECT_EQ(g->_XSITEXT1, 6);
    EXPECT_EQ(g->_XSITEXT3, 2);
    EXPECT_FALSE(g->_XLCABLENO);
    EXPECT_EQ(g->_XSICABLETEXTMODE, sch::OXDIAG::KCABLETEXTNONE);
    // Position 3 in the zone list is "Zone 3", whose value is 0346.
    EXPECT_EQ(g->_XCZONEPROP, "0346");
    EXPECT_TRUE(g->_XLWIRING);
    EXPECT_FALSE(g->_XLADERCOLOR);
    EXPECT_TRUE(g->_XLSKIPNONEXTERN);
    EXPECT_TRUE(g->_XLPSPACE);
    EXPECT_EQ(g->_XIMAXROWS, 20);
    EXPECT_EQ(stored(prefix + "_Text1"), "6");
    EXPECT_EQ(stored(prefix + "_CableNo"), "0");
    EXPECT_EQ(stored(prefix + "_Cum"), "1");
    // Another system keeps its own keys.
    EXPECT_EQ(stored("oxDiag_002_Cum"), "");
}

TEST_F(SchematicOutDialog, AtMostFiveZonesAndNoneSavesPositionZero) {
    struct Case {
        int zones;
        std::string offered;
        std::string saved, property;
    };
    // The store and the generator live on through all three cases. The last case therefore shows
    // more than an empty list: the position 1 and the property "0344" left by the case before must
    // be overwritten with 0 and "". With seven zones in the file the list stops after the fifth.
    for (const Case& c : {Case{7, "Zone 1=0344;Zone 2=0345;Zone 3=0346;Zone 4=0347;Zone 5=0348;", "1", "0344"},
                          Case{2, "Zone 1=0344;Zone 2=0345;", "1", "0344"}, Case{0, "", "0", ""}}) {
        writeZones(c.zones);
        std::string offered;
        EXPECT_EQ(run([&](sch::OXDIAGOUTDIALOG& d) {
                      auto& z = d.get<tamo::gui::ComboBox>("LBZONES");
                      for (int i = 1; i <= z.itemCount(); ++i) offered += z.itemText(i) + "=" + z.itemValue(i) + ";";
                      press(d, "PBCAD");
                  }),
                  0);
        EXPECT_EQ(offered, c.offered) << c.zones;
        EXPECT_EQ(stored(prefix + "_CurrentZone"), c.saved) << c.zones;
        EXPECT_EQ(g->_XCZONEPROP, c.property) << c.zones;
    }
}

TEST_F(SchematicOutDialog, ASubDiagramRootAllowsOnlyDetails) {
    put("_CumZone", Value(1));
    std::vector<std::string> states;
    // Each snapshot is five characters: D details chosen, Z cumulated by zone chosen, then in
    // small letters what is enabled: z cumulated by zone, c cumulated, t the first text. A "-"
    // means off.
    auto snap = [&](sch::OXDIAGOUTDIALOG& d) {
        states.push_back(std::string(on(d, "RBDETAILS") ? "D" : "-") + (on(d, "RBCUMZONE") ? "Z" : "-") +
                         (enabled(d, "RBCUMZONE") ? "z" : "-") + (enabled(d, "RBCUM") ? "c" : "-") +
                         (enabled(d, "CBTEXT1") ? "t" : "-"));
    };
    EXPECT_EQ(run([&](sch::OXDIAGOUTDIALOG& d) {
                  snap(d);
                  choose(d, 2);
                  snap(d);
                  EXPECT_EQ(d.selectedRoot(), subObj);
                  choose(d, 1);
                  snap(d);
                  press(d, "PBCAD");
              }),
              0);
    // The stored mode is cumulated by zone, so it opens as "-Zzc-". Choosing the sub-diagram
    // forces details and locks both cumulated modes: "D---t". Going back to the root unlocks them,
    // but the earlier mode does not return: "D-zct".
    EXPECT_EQ(states, (std::vector<std::string>{"-Zzc-", "D---t", "D-zct"}));
    EXPECT_EQ(calls.prepared.back(), "10/" + rootObj->GETUNIQUEHANDLE() + "/11");
}

TEST_F(SchematicOutDialog, RadiosSwitchTheirControls) {
    std::vector<std::string> states;
    // The letters stand for what is enabled: o the wiring options button, t the second text, z the
    // zone switch, r the cable text radios.
    auto snap = [&](sch::OXDIAGOUTDIALOG& d) {
        states.push_back(std::string(enabled(d, "PBWIRINGOPTIONS") ? "o" : "-") + (enabled(d, "CBTEXT2") ? "t" : "-") +
                         (enabled(d, "CBZONES") ? "z" : "-") + (enabled(d, "RBCABLENONE") ? "r" : "-"));
    };
    run([&](sch::OXDIAGOUTDIALOG& d) {
        press(d, "RBWIRING");
        snap(d);
        press(d, "RBSINGLELINE");
        snap(d);
        press(d, "RBCUMZONE");
        snap(d);
        press(d, "RBCUM");
        snap(d);
        press(d, "RBDETAILS");
        snap(d);
    });
    // Wiring enables its options button and single line takes it away again. Cumulated by zone
    // leaves only the zone switch of the four, cumulated leaves none, and details brings the
    // texts, zones and radios back.
    EXPECT_EQ(states, (std::vector<std::string>{"otzr", "-tzr", "--z-", "----", "-tzr"}));
}

TEST_F(SchematicOutDialog, AFailingPhaseOpensTheLogAndKeepsItsText) {
    struct Case {
        bool init, prepare, gen;
        std::string status;
        int prepared, generated;
    };
    // The counts show where the chain stops: a failing phase is itself recorded, but no later one
    // is. If the analysis fails, the status keeps the phase 2 text and does not show the
    // generator's own message, unlike the line order command.
    for (const Case& c : {Case{false, true, true, "Schema-Generierung Phase 1 ...", 0, 0},
                          Case{true, false, true, "Schema-Generierung Phase 2 ...", 1, 0},
                          Case{true, true, false, "Schema-Generierung Phase 3 ...", 1, 1}}) {
        calls = {};
        // Put back to 1 for every case, because the case before has stored 0. The change from 1 to
        // 0 is what proves that the options were written although a phase failed.
        store().SETDEFAULT(prefix + "_Cum", Value(1));
        std::string shown;
        bool open = false;
        // The 2 comes from run, which closes the dialog because the failed command left it open.
        EXPECT_EQ(run(
                      [&](sch::OXDIAGOUTDIALOG& d) {
                          press(d, "RBDETAILS");
                          press(d, "PBCAD");
                          shown = status(d);
                          open = !d.isEnded();
                      },
                      steps(c.init, c.prepare, c.gen)),
                  2);
        EXPECT_EQ(shown, c.status);
        EXPECT_TRUE(open);
        EXPECT_EQ(calls.logs, 1) << c.status;
        EXPECT_EQ(static_cast<int>(calls.prepared.size()), c.prepared) << c.status;
        EXPECT_EQ(static_cast<int>(calls.generated.size()), c.generated) << c.status;
        // The options were stored before the phases ran.
        EXPECT_EQ(stored(prefix + "_Cum"), "0") << c.status;
    }
}

TEST_F(SchematicOutDialog, TheDepthIsCheckedBeforeAnythingRuns) {
    struct Case {
        std::string text;
        bool ok;
    };
    // Covers both ends of the range, the values just outside, and text that is empty, not a number
    // or not a whole number.
    for (const Case& c : {Case{"10", true}, Case{"1", true}, Case{"0", false}, Case{"11", false}, Case{"", false},
                          Case{"x", false}, Case{"2.5", false}}) {
        calls = {};
        std::string shown;
        bool accepted = false;
        run([&](sch::OXDIAGOUTDIALOG& d) {
            // The edit is locked for the user, so the text is set directly. CHECKINPUT is called
            // on its own first to get its answer and message, then "> CAD" is pressed for the
            // refused values to show that the command stops at the same check.
            d.get<tamo::gui::Edit>("SLEDEPTH").setText(c.text);
            accepted = d.CHECKINPUT();
            shown = status(d);
            if (!accepted) {
                press(d, "PBCAD");
                EXPECT_FALSE(d.isEnded());
            }
        });
        EXPECT_EQ(accepted, c.ok) << c.text;
        EXPECT_EQ(shown, c.ok ? "" : "Ungültiger Wert für Diagrammtiefe (1-10).") << c.text;
        if (!c.ok) {
            EXPECT_EQ(calls.initData, 0) << c.text;
        }
    }
}

TEST_F(SchematicOutDialog, LineOrderAnalysesWithTheWideLimitAndOpensTheSortDialog) {
    struct Case {
        bool prepare;
        int sortCode;
        int sortDialogs;
        std::string status;
        bool saved;
    };
    // Only an accepted sort dialog, code 0, writes the order. Code 2 leaves no file and no
    // message, and a failed analysis never gets as far as the dialog and shows the generator's
    // message instead.
    for (const Case& c : {Case{true, 0, 1, "", true}, Case{true, 2, 1, "", false},
                          Case{false, 0, 0, "Analyse fehlgeschlagen", false}}) {
        calls = {};
        // A file left by the case before would make the check on saving meaningless. Removing a
        // file that does not exist is no error.
        stdfs::remove(proj + "/OXDIAGSORT.INI");
        std::string shown;
        run(
            [&](sch::OXDIAGOUTDIALOG& d) {
                press(d, "PBSORT");
                shown = status(d);
            },
            steps(true, c.prepare, true, c.sortCode));
        EXPECT_EQ(calls.initData, 0);
        // The limit is 1000 instead of the 11 from the prototype's columns, so the page width does
        // not restrict the analysis used for sorting. The first phase is not run for this command.
        EXPECT_EQ(calls.prepared, std::vector<std::string>{"10/" + rootObj->GETUNIQUEHANDLE() + "/1000"});
        EXPECT_EQ(calls.sortDialogs, c.sortDialogs);
        EXPECT_EQ(shown, c.status);
        EXPECT_EQ(stdfs::exists(proj + "/OXDIAGSORT.INI"), c.saved) << c.sortCode;
    }
}

TEST_F(SchematicOutDialog, ALineOrderThatCannotBeStoredIsSaid) {
    // A folder where the order file goes: the write fails.
    stdfs::create_directories(proj + "/OXDIAGSORT.INI");
    std::string afterSort;
    // The result 0 belongs to "> CAD", which closes the dialog even though the order could not be
    // written this time either.
    EXPECT_EQ(run([&](sch::OXDIAGOUTDIALOG& d) {
                  press(d, "PBSORT");
                  afterSort = status(d);
                  press(d, "PBCAD");
              }),
              0);
    EXPECT_EQ(afterSort, "Die Linien-Sortierung konnte nicht gespeichert werden.");
    // "> CAD" still draws; the log keeps the note.
    EXPECT_EQ(calls.generated.size(), 1u);
    EXPECT_NE(tamo::fs::readFile(logFile()).value_or("").find("Die Linien-Sortierung konnte nicht gespeichert werden."),
              std::string::npos);
}

// ---- wiring options

class SchematicWiringOptions : public SchematicOutDialog {
protected:
    // Unlike run, this does not close the dialog by itself, so act must end it with PBOK or
    // PBCANCEL.
    int open(const std::function<void(sch::OXWIRINGOPTIONSDIALOG&)>& act) {
        bool seen = false;
        gt::onDialog("OXWIRINGOPTIONSDIALOG", [&](tamo::gui::Dialog& d) {
            seen = true;
            act(dynamic_cast<sch::OXWIRINGOPTIONSDIALOG&>(d));
        });
        sch::OXWIRINGOPTIONSDIALOG dlg(nullptr, false, prefix);
        dlg.SHOW();
        EXPECT_TRUE(seen);
        return dlg.endCode();
    }
    // Only the first two keys carry the system's prefix. The other five have none and are thus
    // shared by all systems. The order here fixes the order in the expected texts.
    std::string keys() {
        std::string out;
        for (const std::string& k :
             {prefix + "_Wiring_SkipNonExtern", prefix + "_Wiring_AderColor", std::string("Wiring_Descr_Shield"),
              std::string("Wiring_Zone_Always"), std::string("Wiring_HWGroup"), std::string("Wiring_Descr_PEDist"),
              std::string("Wiring_Descr_PESub")})
            out += stored(k) + ";";
        return out;
    }
};

TEST_F(SchematicWiringOptions, OkWritesTheSevenKeysAndCancelNone) {
    std::string shown;
    EXPECT_EQ(
        open([&](sch::OXWIRINGOPTIONSDIALOG& d) {
            // One digit per button, in this order. The expected "010100" means: colour chosen
            // instead of number, RBZONE2 instead of RBZONE1, and both check boxes off.
            for (const char* c : {"CBSKIPNONEXTERN", "RBADERCOLOR", "RBADERNR", "RBZONE2", "RBZONE1", "CBHWGROUP"})
                shown += d.get<tamo::gui::Button>(c).isChecked() ? "1" : "0";
            for (const char* e : {"SLESHIELD", "SLEPEDIST", "SLEPESUB"})
                shown += " " + d.get<tamo::gui::Edit>(e).text();
            diagOutShot(d, "OXWIRINGOPTIONSWIN");
            d.get<tamo::gui::Button>("CBSKIPNONEXTERN").press();
            d.get<tamo::gui::Button>("RBADERNR").press();
            d.get<tamo::gui::Button>("RBZONE1").press();
            d.get<tamo::gui::Button>("CBHWGROUP").press();
            // The blanks around the text test the trimming: "  Schirm " is stored as "Schirm", and
            // " PE2" as "PE2".
            d.get<tamo::gui::Edit>("SLESHIELD").setText("  Schirm ");
            d.get<tamo::gui::Edit>("SLEPEDIST").setText("PE1");
            d.get<tamo::gui::Edit>("SLEPESUB").setText(" PE2");
            d.get<tamo::gui::Button>("PBOK").press();
        }),
        0);
    EXPECT_EQ(shown, "010100 shield PE PE");
    // Pressing RBADERNR turns the colour key to 0 and RBZONE1 turns Wiring_Zone_Always to 0, while
    // the two check boxes go from 0 to 1.
    EXPECT_EQ(keys(), "1;0;Schirm;0;1;PE1;PE2;");

    // "Abbruch" writes nothing, and opening shows what was stored.
    shown.clear();
    EXPECT_EQ(open([&](sch::OXWIRINGOPTIONSDIALOG& d) {
                  for (const char* c : {"CBSKIPNONEXTERN", "RBADERCOLOR", "RBZONE2", "CBHWGROUP"})
                      shown += d.get<tamo::gui::Button>(c).isChecked() ? "1" : "0";
                  shown += " " + d.get<tamo::gui::Edit>("SLESHIELD").text();
                  // Changes a box and a text before cancelling. Without these changes the
                  // unchanged keys below would prove nothing.
                  d.get<tamo::gui::Button>("CBSKIPNONEXTERN").press();
                  d.get<tamo::gui::Edit>("SLESHIELD").setText("x");
                  d.get<tamo::gui::Button>("PBCANCEL").press();
              }),
              2);
    EXPECT_EQ(shown, "1001 Schirm");
    EXPECT_EQ(keys(), "1;0;Schirm;0;1;PE1;PE2;");
}

TEST_F(SchematicWiringOptions, TheOutputDialogOpensItWithItsPrefixAndReadsTheSystemKeys) {
    int opened = 0;
    // Registered under its own dialog name beside the one from run, so the inner dialog is
    // answered while the outer one is still open.
    gt::onDialog("OXWIRINGOPTIONSDIALOG", [&](tamo::gui::Dialog& d) {
        ++opened;
        d.get<tamo::gui::Button>("RBADERNR").press();
        d.get<tamo::gui::Button>("PBOK").press();
    });
    run([&](sch::OXDIAGOUTDIALOG& d) {
        // Needed first, because the options button is locked while single line is chosen.
        press(d, "RBWIRING");
        press(d, "PBWIRINGOPTIONS");
        press(d, "PBCAD");
    });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(stored(prefix + "_Wiring_AderColor"), "0");
    // The colour switch is on by default, so false here means that "> CAD" read the key the inner
    // dialog had just stored.
    EXPECT_FALSE(g->_XLADERCOLOR);
    EXPECT_TRUE(g->_XLWIRING);
}

// ---- page set-up

TEST_F(SchematicOutDialog, PageSetUpShowsAtLeastTheMatrixFitsAndStores) {
    // Three rows, the widest four cells.
    g->fieldMatrix.resize(3);
    // Only the middle row gets cells, so the width has to come from the widest row and not from
    // the first or last one, which are empty. The matrix needs 3 x 4.
    for (int c = 0; c < 4; ++c) g->fieldMatrix[1].push_back(std::make_shared<sch::OXDIAGFIELD>());
    // One stored value is above what the matrix needs and one below. The 10 rows are kept, while
    // the 2 columns are raised to 4, which gives "10x4" on opening.
    put("_Rows", Value(10));
    put("_Cols", Value(2));
    std::vector<std::string> fields;
    gt::onDialog("OXDIAGPAGEDIALOG", [&](tamo::gui::Dialog& d) {
        auto text = [&] {
            fields.push_back(d.get<tamo::gui::Edit>("SLEROWS").text() + "x" + d.get<tamo::gui::Edit>("SLECOLS").text());
        };
        text();
        diagOutShot(d, "OXDIAGPAGEWIN");
        // Fit drops the spare rows and goes down to exactly the matrix, "3x4".
        d.get<tamo::gui::Button>("PBFIT").press();
        text();
        d.get<tamo::gui::Edit>("SLEROWS").setText("12");
        d.get<tamo::gui::Edit>("SLECOLS").setText("6");
        d.get<tamo::gui::Button>("PBOK").press();
    });
    sch::OXDIAGPAGEDIALOG dlg(nullptr, false, *g, prefix);
    dlg.SHOW();
    EXPECT_EQ(dlg.endCode(), 0);
    EXPECT_NE(dlg.window()->windowTitle().toStdString().find("Seite einrichten"), std::string::npos);
    EXPECT_EQ(fields, (std::vector<std::string>{"10x4", "3x4"}));
    EXPECT_EQ(stored(prefix + "_Rows"), "12");
    EXPECT_EQ(stored(prefix + "_Cols"), "6");
    // OK writes the numbers to the store and also straight into the generator, so they hold
    // without the dialog being opened again.
    EXPECT_EQ(g->_XIMAXROWS, 12);
    EXPECT_EQ(g->_XIMAXCOLS, 6);
}

}  // namespace
}  // namespace schematic_test
