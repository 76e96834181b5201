// The labelling dialogs: the run dialog over the cabling systems with its
// write-back, the settings dialog with its rule and symbol lists, and the
// rule editor with its input checks.
#include <gtest/gtest.h>

#include <QImage>
#include <any>
#include <map>

#include "app/appvalues.h"
#include "app/exchangefile.h"
#include "app/laterdialog.h"
#include "app/oydefaults.h"
#include "app/oysetup.h"
#include "classification/oyobs.h"
#include "classification/oyosystem.h"
#include "common/strings.h"
#include "objects/oxi.h"
#include "objects/oxidataipc.h"
#include "objects/oxidoc.h"
#include "objects/oxidocmanager.h"
#include "objects/oxiobject.h"
#include "platform/dbf/dbf.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/messagebox.h"
#include "platform/gui/testdriver.h"
#include "platform/profile/profile.h"
#include "results/labelling/autoadr.h"
#include "results/labelling/autoadrdialog.h"
#include "results/labelling/autoadrsettings.h"
#include "results/oxkltables.h"
#include "results/tests/oxm_fixture.h"
#include "symbols/oxslsyms.h"
#include "symbols/tests/symfixture.h"
#include "testsupport/testsupport.h"

using namespace tamo;
using namespace tamo::results;
using namespace oxm_test;
using objects::OXI;
namespace lbt = tamo::gui::test;

namespace {

// Gives the same logical name for any database path. It matches the DWG value that writeRunList
// stores, so the run list and the open drawing agree without a drawing list in the project.
class LabelDlgNames : public objects::IDrawingListLink {
public:
    std::string logicalNameForDb(const std::string&) override { return "IN-0001"; }
};

// Cabling systems: 1 "Bus" (address property 0073), 2 "Starkstrom" without
// address property, 3 "Leer" without items, 4 "Datenbank" labelling from the
// drawing's objects alone.
const char* kLabelDlgSystems =
    "[OSYSTEMDEF]\r\nHowMany=4\r\n"
    "[OSYSTEM1]\r\nOZ=005\r\nDescr=Bus\r\nLevels=2\r\nOZMask=1122\r\n"
    "APPDATACOUNT=1\r\nAPPDATA1KEY=OXCM_SWADRPROP\r\nAPPDATA1VAL=0073\r\n"
    "[OSYSTEM2]\r\nOZ=001\r\nDescr=Starkstrom\r\nLevels=2\r\nOZMask=1122\r\n"
    "[OSYSTEM3]\r\nOZ=007\r\nDescr=Leer\r\nLevels=2\r\nOZMask=1122\r\n"
    "[OSYSTEM4]\r\nOZ=009\r\nDescr=Datenbank\r\nLevels=2\r\nOZMask=1122\r\n"
    "APPDATACOUNT=2\r\nAPPDATA1KEY=AUTOADR_EDBMODE\r\nAPPDATA1VAL= 1 \r\n"
    "APPDATA2KEY=OXCM_SWADRPROP\r\nAPPDATA2VAL=0073\r\n";

// Builds one rule section that differs only in system number and macro. Numbering starts at 1, so
// "L-($N3)" is expected to give L-001 and L-002 for the two boxes, and "=A($N2)" starts with =A01.
std::string labelDlgRule(int system, const std::string& macro) {
    return "[OSYSTEM" + std::to_string(system) +
           "]\r\nRules=1\r\nRULE1_Descr=Kasten\r\nRULE1_Method=1\r\nRULE1_StartVal=1\r\nRULE1_Macro=" + macro +
           "\r\nRULE1_Syms=1\r\nRULE1_Sym1=00100\r\n";
}

// Each test gets a project with four cabling systems, their rules, a small structure table and one
// open drawing. The application-wide hooks set here point into the fixture, so TearDown has to
// take them out again.
class LabellingRunDialog : public OxmEnv {
protected:
    void SetUp() override {
        OxmEnv::SetUp();
        lbt::reset();
        lbt::setActive(true);
        objects::setDrawingListLink(&names);
        // Both names carry the same text, so the systems are the same whichever of the two is
        // read.
        for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"}) testsupport::writeAll(master / name, kLabelDlgSystems);
        std::string rules = "[SUBSYSTEM]\r\nAdrIndexProp=\r\n";
        // System 3 gets no rule. The two rule files use different macros, so the text of a label
        // shows which file it came from.
        for (int s : {1, 2, 4}) rules += labelDlgRule(s, "L-($N3)");
        testsupport::writeAll(master / "AUTOADR.INI", rules);
        testsupport::writeAll(master / "AUTOAOK.INI", "[SUBSYSTEM]\r\n" + labelDlgRule(2, "=A($N2)"));
        // The INI files were written directly, so values cached from an earlier read have to go
        // before a dialog asks for them.
        profile::clearCache();
        dbf::Table t;
        ASSERT_TRUE(t.create(file("CMSTRUCT.DBF"), {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}, {"SHORTCUT", 'C', 35, 0}}));
        // The leading digits tie an entry to its system: 005 to system 1, 001 to system 2. Nothing
        // starts with 007 or 009, so systems 3 and 4 have no entries. L1 lies one level below UV 1
        // and is not expected in the dialog's list.
        for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{
                 {"00501", "UV 1"}, {"0050101", "L1"}, {"00502", "UV 2"}, {"00101", "HV"}}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
            ASSERT_TRUE(t.commit());
        }
        t.close();
        // The drawing with its settings record and two boxes of the rule.
        {
            // The block ends the life of this document before the manager opens the same file
            // below.
            objects::OXIDOC doc(file("IN-0001"));
            ASSERT_EQ(doc._XSIRC, 0);
            // Property 3 of both boxes equals RULE1_Sym1 (00100), which is what makes the rule
            // apply to them.
            for (const auto& [type, props] : std::vector<std::pair<std::string_view, std::map<int, std::string>>>{
                     {OXI::KOBJECTTYPESETTINGS, {}},
                     {OXI::KOBJECTTYPESYM, {{2, "U1"}, {3, "00100"}}},
                     {OXI::KOBJECTTYPESYM, {{2, "A"}, {3, "00100"}}}}) {
                objects::OXIOBJECT o;
                o.SETUPOBJECT(type).SETUPPROPS();
                for (const auto& [id, value] : props) o.SETPROPVALUE(id, value);
                ASSERT_TRUE(doc.SAVEOBJECT(o, true));
            }
        }
        manager = std::make_unique<objects::OXIDOCMANAGER>();
        ASSERT_TRUE(manager->OPENDOC(file("IN-0001")));
        objects::installDocManager(manager.get());
        // The manager brings its own drawing names; these tests name the drawing themselves.
        objects::setDrawingListLink(&names);
        // The evaluation in place of the result manager's: records its
        // structure tree, writes the cable from U1 to A and, as the real one
        // does, leaves another drawing's database open.
        AUTOADRDIALOG::setCableRunListStep([this](QWidget* owner, std::shared_ptr<classification::OYOBS> tree) {
            // Records "-" when the tree or its system is missing, so a test sees that case as a
            // wrong entry and not as a crash.
            evaluated.push_back(tree && tree->_XOOSYSTEM ? tree->_XOOSYSTEM->_XCOZ : "-");
            writeRunList();
            manager->CLOSEDOCS();
            return true;
        });
    }
    void TearDown() override {
        // The step holds a pointer to this fixture, so it is cleared before anything it uses is
        // gone. The manager is likewise taken out of its global place before it is destroyed.
        AUTOADRDIALOG::setCableRunListStep(nullptr);
        objects::installDocManager(nullptr);
        manager.reset();
        objects::setDrawingListLink(nullptr);
        lbt::reset();
        OxmEnv::TearDown();
    }
    void writeRunList() {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(CREATEOXKL(t, proj.string()));
        ASSERT_TRUE(t->appendBlank());
        EXPECT_TRUE(t->putLogical("KUM", true));
        EXPECT_TRUE(t->putString("DWG", "IN-0001"));
        EXPECT_TRUE(t->putString("LINEOZ", "0050101"));
        EXPECT_TRUE(t->putMemo("VONOBJ", "0001|oxISym\r\n0002|U1\r\n0003|00100\r\n"));
        EXPECT_TRUE(t->putMemo("NACHOBJ", "0001|oxISym\r\n0002|A\r\n0003|00100\r\n"));
        ASSERT_TRUE(t->commit());
        app::CLOSEDB(t.get());
    }
    app::OYDEFAULTS& store() { return *app::appObject()->_XODEFAULTS; }
    // Sets the item and then runs the dialog's selection handler explicitly, so that the list and
    // PBOK follow the new system.
    void choose(AUTOADRDIALOG& d, int system) {
        d.get<gui::ComboBox>("CBOSYSTEM").setCurrentItemNo(system);
        d.LISTBOXSELECT("CBOSYSTEM");
    }
    // List items count from 1.
    std::vector<std::string> listed(const AUTOADRDIALOG& d) const {
        std::vector<std::string> out;
        const auto& lb = d.get<gui::ListBox>("LBOSYSTEM");
        for (int i = 1; i <= lb.itemCount(); ++i) out.push_back(lb.itemText(i));
        return out;
    }
    std::string cadText() const {
        const auto f = temp / objects::OXIDATAIPC::FILE_CAD;
        return stdfs::exists(f) ? testsupport::readAll(f) : "<none>";
    }

    LabelDlgNames names;
    std::unique_ptr<objects::OXIDOCMANAGER> manager;
    std::vector<std::string> evaluated;
};

}  // namespace

// Nothing is stored yet, so the dialog starts on the first system; the list with UV 1 and UV 2 and
// the stored position 1 at the end both show it.
TEST_F(LabellingRunDialog, OkRebuildsTheRunListReopensTheDrawingAndTerminates) {
    AUTOADRDIALOG d(nullptr, false);
    EXPECT_EQ(d.caption(), "Automatische Beschriftung");
    EXPECT_EQ(listed(d), (std::vector<std::string>{"UV 1", "UV 2"}));
    ASSERT_TRUE(d.control("PBOK")->isEnabled());
    d.PBOK();
    // One entry means that the evaluation ran once, and 005 that it was given the tree of the
    // chosen system.
    EXPECT_EQ(evaluated, std::vector<std::string>{"005"});
    // The drawing closed by the evaluation is open again and took the labels.
    ASSERT_NE(manager->_XODOC, nullptr);
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
    EXPECT_EQ(d.endCode(), 0);
    EXPECT_NE(cadText().find("0073|L-001"), std::string::npos) << cadText();
    EXPECT_NE(cadText().find("0073|L-002"), std::string::npos);
    EXPECT_EQ(store().GETDEFAULT("AUTOADR_OSYSTEM", Value(0)).numberOr(0), 1);
}

TEST_F(LabellingRunDialog, WithoutAddressPropertyTheConfigurationErrorKeepsItOpen) {
    AUTOADRDIALOG d(nullptr, false);
    choose(d, 2);
    // Queued beforehand because PBOK returns only after its message box has been answered.
    lbt::queueAnswer(gui::IDOK);
    d.PBOK();
    ASSERT_EQ(lbt::shownBoxes().size(), 1u);
    EXPECT_EQ(lbt::shownBoxes()[0].text, "Konfigurationsfehler beim Übertragen der Adressen.");
    EXPECT_NE(lbt::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    EXPECT_FALSE(d.isGone());
    // The status to send stays CANCEL while the dialog is still open after a failed run, so
    // closing it then reports no success.
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    d.PBCANCEL();
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    EXPECT_EQ(d.endCode(), 2);
}

// The third constructor argument switches to the rules of AUTOAOK.INI. Its macro "=A($N2)" with
// start value 1 gives =A01, and no label may reach property 0073.
TEST_F(LabellingRunDialog, PlantAndLocationWritesProperty82) {
    AUTOADRDIALOG d(nullptr, false, true);
    // System 2 has no address property: these labels do not need one.
    choose(d, 2);
    d.PBOK();
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
    EXPECT_NE(cadText().find("0082|=A01"), std::string::npos) << cadText();
    EXPECT_EQ(cadText().find("0073|"), std::string::npos);
}

// The mode is stored as " 1 " with blanks around it and still counts as on. The list is empty as
// with system 3, but here PBOK stays enabled because the labels need no structure tree.
TEST_F(LabellingRunDialog, DrawingDatabaseModeListsNothingAndEvaluatesNothing) {
    AUTOADRDIALOG d(nullptr, false);
    choose(d, 4);
    EXPECT_TRUE(d.GETEDBMODE());
    EXPECT_TRUE(listed(d).empty());
    EXPECT_TRUE(d.control("PBOK")->isEnabled());
    d.PBOK();
    EXPECT_TRUE(evaluated.empty());
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
    EXPECT_NE(cadText().find("0073|L-001"), std::string::npos);
}

TEST_F(LabellingRunDialog, EmptyTreeDisablesOk) {
    AUTOADRDIALOG d(nullptr, false);
    choose(d, 3);
    EXPECT_FALSE(d.GETEDBMODE());
    EXPECT_TRUE(listed(d).empty());
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
}

// Position 9 with four systems falls back to 4, so an old setting cannot leave the box without a
// selection.
TEST_F(LabellingRunDialog, StoredPositionBeyondTheSystemsChoosesTheLast) {
    store().SETDEFAULT("AUTOADR_OSYSTEM", Value(9));
    AUTOADRDIALOG d(nullptr, false);
    EXPECT_EQ(d.get<gui::ComboBox>("CBOSYSTEM").currentItemNo(), 4);
    EXPECT_EQ(d.get<gui::ComboBox>("CBOSYSTEM").currentText(), "Datenbank");
}

TEST_F(LabellingRunDialog, WithoutCablingSystemsNothingCanBeStarted) {
    for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"}) testsupport::writeAll(master / name, "[OSYSTEMDEF]\r\nHowMany=0\r\n");
    profile::clearCache();
    AUTOADRDIALOG d(nullptr, false);
    EXPECT_EQ(d.get<gui::ComboBox>("CBOSYSTEM").itemCount(), 0);
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
    // Called directly although the button is disabled: the handler itself has to do nothing
    // without a system.
    d.PBOK();
    EXPECT_TRUE(evaluated.empty());
    EXPECT_EQ(cadText(), "<none>");
}

// A number the result table cannot hold: the reason in place of the
// configuration message, and the dialog stays open.
TEST_F(LabellingRunDialog, NumberTooLargeIsShownAndTheDialogStaysOpen) {
    ASSERT_TRUE(CHECKLABELDB(proj.string()));
    {
        // The exclusive open ends with this block, before the dialog needs the table.
        dbf::Table t;
        ASSERT_TRUE(t.open(oxlabelTable(proj.string()), dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("LRULE", "001"));
        // The highest number is already taken for rule 001, so the next one would be 100000, which
        // is above the maximum named in the message.
        EXPECT_TRUE(t.putString("LINDEX", "99999"));
        ASSERT_TRUE(t.commit());
    }
    AUTOADRDIALOG d(nullptr, false);
    // System 4 labels from the drawing alone, so the evaluation step has no part in this failure.
    choose(d, 4);
    lbt::queueAnswer(gui::IDOK);
    d.PBOK();
    ASSERT_EQ(lbt::shownBoxes().size(), 1u);
    EXPECT_EQ(lbt::shownBoxes()[0].text, "Laufende Nummer zu groß (max. 99999).");
    EXPECT_FALSE(d.isGone());
    EXPECT_EQ(d.statusToSend(), "CANCEL");
}

TEST_F(LabellingRunDialog, Screenshot) {
    AUTOADRDIALOG d(nullptr, false);
    const std::string png = std::string(TAMO_BINARY_DIR) + "/screenshots/AUTOADRWIN.png";
    stdfs::create_directories(stdfs::path(png).parent_path());
    EXPECT_TRUE(d.savePng(png));
}
