// The older overview-schematic way: its dialog (root item of one level, the
// labels shared with the output dialog) and the older grid preparation with
// line rows, loop marks, point frames and the feeds of further points.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/values/oydefaults.h"
#include "boards/schematic/oxdiagdialog.h"
#include "boards/tests/schematic_fixture.h"
#include "classification/oyob.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "objects/oxi.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testdriver.h"

namespace schematic_test {
namespace {

namespace gt = tamo::gui::test;
namespace cls = tamo::classification;
using tamo::Value;
using tamo::objects::OXI;

// The numbers used below follow this definition: 003 is the system, 010 a first-level item of
// three digits, and 010001 an item of the second level with three digits more.
const char* const kOverviewOxcmIni =
    "[OSYSTEMDEF]\r\nHowMany=1\r\n"
    "[OSYSTEM1]\r\nOZ=003\r\nDescr=Strom\r\nLevels=2\r\nOZMask=111222\r\n";

class SchematicOverviewDialog : public SchematicEnv {
protected:
    // The order counts: the INI files are written before the systems are read from them, and the
    // tree and the generator come last. If the system is missing, the ASSERT leaves here, the tree
    // and the generator stay null, and gtest does not run the test body.
    void SetUp() override {
        SchematicEnv::SetUp();
        gt::reset();
        if (!setup->_XODEFAULTS) setup->_XODEFAULTS = std::make_unique<tamo::app::OYDEFAULTS>(setup.get());
        // Both names get the same text, so the definition read is the same whichever of the two
        // masterDataFile yields.
        for (const char* n : {"OXCM.INI", "OXCM.INI.R4.3"}) lang_test::writeAll(md / n, kOverviewOxcmIni);
        system = cls::OYOSYSTEMS(tamo::app::masterDataFile("OXCM.INI")).GETOSYSTEMBYINDEX(1);
        ASSERT_TRUE(system);
        tree = std::make_unique<cls::OYOBS>("", system);
        g = generator();
    }
    // open() registers a handler that refers to its own locals, which are gone once it returns, so
    // the dialog driver is reset before the environment goes down.
    void TearDown() override {
        gt::reset();
        SchematicEnv::TearDown();
    }
    void items() {
        for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{
                 {"003010", "UV1"}, {"003020", "UV2"}, {"003010001", "Sub"}})
            ASSERT_TRUE(tree->INSERTOB(std::make_shared<cls::OYOB>(system, oz, descr)));
    }
    tamo::app::OYDEFAULTS& store() { return *setup->_XODEFAULTS; }
    std::string stored(const std::string& key) {
        const Value v = store().GETDEFAULT(key, Value("<none>"));
        return v.isNumber() ? std::to_string(static_cast<int>(v.number())) : v.textOr();
    }
    // Opens the dialog and runs `act` while shown; its result code.
    int open(const std::function<void(sch::OXDIAGDIALOG&)>& act, std::string* chosen = nullptr) {
        // The handler has to be registered before SHOW, since `act` runs from inside it while the
        // dialog is up. The reference cast throws if another kind of dialog arrives under this
        // name.
        gt::onDialog("OXDIAGDIALOG", [&](tamo::gui::Dialog& d) {
            act(dynamic_cast<sch::OXDIAGDIALOG&>(d));
            // An `act` that presses no closing button leaves the dialog open; it is then ended
            // with 2 so that SHOW returns. Pressing PBOK ends it with 0 instead.
            if (!d.isEnded()) d.endDialog(2);
        });
        sch::OXDIAGDIALOG dlg(nullptr, false, *g, *tree);
        dlg.SHOW();
        if (chosen) *chosen = dlg._XCOB;
        return dlg.endCode();
    }
    // Lists the entries in order, counted from 1, with "*" before the current one: "UV1;*UV2;"
    // means two entries with the second selected.
    static std::string listed(sch::OXDIAGDIALOG& d) {
        auto& lb = d.get<tamo::gui::ListBox>("LBOBS");
        std::string out;
        for (int i = 1; i <= lb.itemCount(); ++i) out += (i == lb.currentItemNo() ? "*" : "") + lb.itemText(i) + ";";
        return out;
    }

    const std::string prefix = "oxDiag_003";
    // Members are destroyed in reverse order, so the generator goes first, then the tree, then the
    // system the tree was built with.
    cls::OYOSYSTEMPTR system;
    std::unique_ptr<cls::OYOBS> tree;
    std::unique_ptr<sch::OXDIAG> g;
};

// The stored root is an item's number without the system's 003. The dialog lists the level that
// item is on and selects it; OK writes the choice and the labels to the store and to the
// generator.
TEST_F(SchematicOverviewDialog, TheStoredRootPicksItsLevelAndOkStoresTheChoice) {
    items();
    struct Case {
        std::string uv, shown;
    };
    // "010001" is the item 003010001, so its own level with "Sub" is listed. An empty number and
    // the unknown "099" both fall back to the first level with its first item selected.
    for (const Case& c :
         {Case{"", "*UV1;UV2;"}, Case{"020", "UV1;*UV2;"}, Case{"010001", "*Sub;"}, Case{"099", "*UV1;UV2;"}}) {
        store().SETDEFAULT(prefix + "_UV", Value(c.uv));
        std::string shown;
        open([&](sch::OXDIAGDIALOG& d) {
            shown = listed(d);
            d.get<tamo::gui::Button>("PBCANCEL").press();
        });
        EXPECT_EQ(shown, c.shown) << c.uv;
    }

    // The labels start from the keys the output dialog shares.
    store().SETDEFAULT(prefix + "_UV", Value(""));
    // Text2 and CableNo are stored beforehand, while the other three labels have no key yet. The
    // combo boxes therefore show the default 4, the stored 5, then twice the default 0:
    // "4;5;0;0;".
    store().SETDEFAULT(prefix + "_Text2", Value(5));
    store().SETDEFAULT(prefix + "_CableNo", Value(0));
    std::string chosen, texts, caption;
    bool cableNo = true;
    EXPECT_EQ(open(
                  [&](sch::OXDIAGDIALOG& d) {
                      caption = d.window()->windowTitle().toStdString();
                      for (const char* t : {"CBTEXT1", "CBTEXT2", "CBTEXT3", "CBTEXT4"})
                          texts += d.get<tamo::gui::ComboBox>(t).currentValue() + ";";
                      cableNo = d.get<tamo::gui::Button>("CBCABLENO").isChecked();
                      // The picture is taken before the choices below change the dialog. Whether
                      // it could be saved is not checked, so it has no effect on the result.
                      const QString dir = QString::fromStdString(std::string(TAMO_BINARY_DIR) + "/screenshots");
                      QDir().mkpath(dir);
                      d.window()->grab().save(dir + "/OXDIAGWIN.png");
                      d.get<tamo::gui::ListBox>("LBOBS").setCurrentItemNo(2);
                      d.get<tamo::gui::ComboBox>("CBTEXT4").selectValue("6");
                      // The box starts unchecked from the stored 0, so one press turns it on and 1
                      // is expected in the store.
                      d.get<tamo::gui::Button>("CBCABLENO").press();
                      d.get<tamo::gui::Button>("PBOK").press();
                  },
                  &chosen),
              0);
    EXPECT_NE(caption.find("Übersichts-Schema"), std::string::npos) << caption;
    EXPECT_EQ(texts, "4;5;0;0;");
    EXPECT_FALSE(cableNo);
    EXPECT_EQ(chosen, "020");
    EXPECT_EQ(stored(prefix + "_UV"), "020");
    EXPECT_EQ(stored(prefix + "_Text4"), "6");
    EXPECT_EQ(stored(prefix + "_CableNo"), "1");
    // The generator must receive the labels as well, including the untouched ones: 4 from the
    // default and 5 from the store.
    EXPECT_EQ(g->_XSITEXT1, 4);
    EXPECT_EQ(g->_XSITEXT2, 5);
    EXPECT_EQ(g->_XSITEXT4, 6);
    EXPECT_TRUE(g->_XLCABLENO);
}

// items() is not called, so the tree has nothing to choose from. The result 2 comes from open()
// ending the dialog itself.
TEST_F(SchematicOverviewDialog, AnEmptyStructureDisablesOk) {
    bool ok = true;
    EXPECT_EQ(open([&](sch::OXDIAGDIALOG& d) { ok = d.control("PBOK")->isEnabled(); }), 2);
    EXPECT_FALSE(ok);
}

// ---- the older grid preparation

sch::OXDIAGOBJECTPTR oldGridObj(const std::string& handle, const std::string& boardName = {}) {
    auto o = std::make_shared<sch::OXDIAGOBJECT>();
    std::vector<std::pair<int, std::string>> props;
    if (!boardName.empty()) props.emplace_back(OXI::KPROPCMUV, boardName);
    o->READFROMOBJECTDATA(objectMemo(handle, "00201010001", props), "DWG1");
    return o;
}

sch::OXDIAGLINEPTR oldGridLine(sch::OXDIAGUV& uv, int row, const std::vector<sch::OXDIAGOBJECTPTR>& chain,
                               bool loop = false) {
    // Cable i and object i share an index, so both lists have the same length; in row 1 the second
    // object is reached by "K1.2". The point holds the same line that is returned, so a caller can
    // still set its flags after this.
    auto line = std::make_shared<sch::OXDIAGLINE>(row, "L" + std::to_string(row), "T" + std::to_string(row),
                                                  uv._XCHANDLE);
    line->_XILINE = row;
    line->_XLLOOP = loop;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        line->_XACABLES.push_back(
            std::make_shared<sch::OXDIAGCABLE>("K" + std::to_string(row) + "." + std::to_string(i + 1), "NYM"));
        line->_XAOBJECTS.push_back(chain[i]);
    }
    uv.ADDLINE(line);
    return line;
}

class SchematicOldGrid : public SchematicEnv {
protected:
    void SetUp() override {
        SchematicEnv::SetUp();
        g = generator();
        g->uvs = std::make_unique<sch::OXDIAGUVS>();
    }
    // The reference stays good as long as the generator's point list holds the point. The level is
    // also its column in the matrix: level 4 puts the frame in column 4.
    sch::OXDIAGUV& point(const sch::OXDIAGOBJECTPTR& o, int level) {
        EXPECT_TRUE(g->uvs->ADDUV(o->GETUNIQUEHANDLE(), o));
        auto uv = g->uvs->GETUV(o->GETUNIQUEHANDLE());
        uv->_XILEVEL = level;
        return *uv;
    }
    // "S<handle>" symbol, "C<knr>" cable, "B<knr>" return cable, "l" loop, "e" loop end,
    // "s" loop start, "F" frame with "^"/"v" for its ends, "N<name>" point name, "D<line>" line text.
    std::string cell(int row, int col) const {
        // "-" is a place without a cell and "." a cell without marks. The parts are added in a
        // fixed order, which the expected texts rely on.
        const auto f = g->fieldAt(row, col);
        if (!f) return "-";
        std::string out;
        if (f->_XOSYM) out += "S" + f->_XOSYM->GETPROPVALUE(OXI::KPROPCADHANDLE);
        if (f->_XOCABLE) out += "C" + f->_XOCABLE->_XCKNR;
        if (f->_XOCABLEBACK) out += "B" + f->_XOCABLEBACK->_XCKNR;
        if (f->_XLLOOP) out += "l";
        if (f->_XLENDLOOP) out += "e";
        if (f->_XLSTARTLOOP) out += "s";
        if (f->_XLUVFRAME) out += "F";
        if (f->_XLUVFRAMESTART) out += "^";
        if (f->_XLUVFRAMEEND) out += "v";
        if (!f->_XCUVNAME.empty()) out += "N" + f->_XCUVNAME;
        if (!f->_XCLINE.empty()) out += "D" + f->_XCLINE + "/" + f->_XCLINETEXT;
        return out.empty() ? "." : out;
    }
    std::string row(int r, int cols) const {
        std::string out;
        for (int c = 1; c <= cols; ++c) out += (c > 1 ? " " : "") + cell(r, c);
        return out;
    }
    std::unique_ptr<sch::OXDIAG> g;
};

TEST_F(SchematicOldGrid, LinesLoopsFramesAndFeeds) {
    auto mainObj = oldGridObj("M1", "UV1");
    auto subObj = oldGridObj("U2", "UV2");
    auto& main = point(mainObj, 1);
    auto& sub = point(subObj, 4);
    auto& onlyFeeds = point(oldGridObj("U3", "UV3"), 6);
    oldGridLine(main, 1, {oldGridObj("A"), oldGridObj("B")}, true);
    // This line leads into the second point, so row 2 of the main point shows just the frame. X is
    // not drawn; the line's text and its first cable K2.1 appear in row 4, where the fed point
    // begins.
    oldGridLine(main, 2, {oldGridObj("X"), subObj})->_XLUVCONNECTION = true;
    oldGridLine(main, 3, {oldGridObj("C")}, true);
    oldGridLine(sub, 4, {oldGridObj("D")});
    oldGridLine(sub, 5, {oldGridObj("E")});
    // A feed of a point nobody knows adds nothing.
    oldGridLine(onlyFeeds, 9, {oldGridObj("Z")})->_XLUVCONNECTION = true;

    EXPECT_EQ(&g->PREPAREGENOLD(), g.get());
    // In a loop of two objects the first gets the last cable K1.2 as its return cable and the end
    // mark, the last gets the start mark. The one-object loop in row 3 has the end mark alone and
    // no return cable.
    EXPECT_EQ(row(1, 4), "F^NUV1DL1/T1 SACK1.1BK1.2le SBCK1.2ls -");
    EXPECT_EQ(row(2, 3), "F - -");
    EXPECT_EQ(row(3, 3), "FDL3/T3 SCCK3.1le -");
    // The feed: line text in the feeding column, its first cable, then a bare
    // connection up to the fed point's frame.
    EXPECT_EQ(row(4, 5), "FDL2/T2 CK2.1 C F^NUV2DL4/T4 SDCK4.1");
    // The main frame runs on to row 5, past its own last line in row 3, to take in the rows of the
    // point it feeds.
    EXPECT_EQ(row(5, 5), "Fv - - FvDL5/T5 SECK5.1");
    EXPECT_EQ(main._XIMINROW, 1);
    EXPECT_EQ(main._XIMAXROW, 5);
    EXPECT_EQ(sub._XIMINROW, 4);
    EXPECT_EQ(sub._XIMAXROW, 5);
    // Without a line of its own the third point gets no rows, and its line number 9 does not
    // lengthen the matrix, which ends at row 5.
    EXPECT_EQ(onlyFeeds._XIMINROW, 0);
    EXPECT_EQ(onlyFeeds._XIMAXROW, 0);
    EXPECT_EQ(g->fieldMatrix.size(), 5u);

    // Again from the start: the matrix is built anew.
    EXPECT_EQ(g->PREPAREGENOLD().fieldMatrix.size(), 5u);
    EXPECT_EQ(row(1, 1), "F^NUV1DL1/T1");
}

}  // namespace
}  // namespace schematic_test
