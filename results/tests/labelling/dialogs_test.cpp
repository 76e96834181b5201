// The labelling dialogs: the run dialog over the cabling systems with its
// write-back, the settings dialog with its rule and symbol lists, and the
// rule editor with its input checks.
#include <gtest/gtest.h>

#include <QImage>
#include <any>
#include <map>

#include "app/ui/laterdialog.h"
#include "app/values/appvalues.h"
#include "app/values/exchangefile.h"
#include "app/values/oydefaults.h"
#include "app/values/oysetup.h"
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

// Runs the labelling dialogs over INI files, DBF tables and a real drawing and checks what they
// write. In the run dialog, a chosen cabling system leads to its structure tree, a fake evaluation
// writes the run list, and the labels end up in the exchange file. In the settings dialog, rules
// go to the INI file when the editor accepts them, while symbol lists wait for OK. INI files are
// cached, so the cache is emptied after each rewrite. Both fixtures install hooks that point into
// themselves and take them out in TearDown.
class LabelDlgNames : public objects::IDrawingListLink {
public:
    // Whatever database is asked about, the answer is the drawing that SetUp creates and that the
    // run list names.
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

// One rule for the given system, counting from 1 and covering symbol 00100, which both boxes in
// the drawing carry. The macro makes the label: L-($N3) gives L-001 for the first number, =A($N2)
// gives =A01.
std::string labelDlgRule(int system, const std::string& macro) {
    return "[OSYSTEM" + std::to_string(system) +
           "]\r\nRules=1\r\nRULE1_Descr=Kasten\r\nRULE1_Method=1\r\nRULE1_StartVal=1\r\nRULE1_Macro=" + macro +
           "\r\nRULE1_Syms=1\r\nRULE1_Sym1=00100\r\n";
}

// Gives the run dialog everything one run needs: systems, rules, structure, a drawing opened
// through the installed manager, and a replacement for the cable evaluation.
class LabellingRunDialog : public OxmEnv {
protected:
    // The files are written and closed before the manager opens the drawing, and the evaluation
    // hook is set last because it works on that manager.
    void SetUp() override {
        OxmEnv::SetUp();
        lbt::reset();
        lbt::setActive(true);
        objects::setDrawingListLink(&names);
        // Both file names get the same systems, so the tests do not depend on which one is read.
        for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"}) testsupport::writeAll(master / name, kLabelDlgSystems);
        std::string rules = "[SUBSYSTEM]\r\nAdrIndexProp=\r\n";
        // System 3 gets no rule; its tests look at the empty tree alone.
        for (int s : {1, 2, 4}) rules += labelDlgRule(s, "L-($N3)");
        testsupport::writeAll(master / "AUTOADR.INI", rules);
        // The plant and location labels have a rule file of their own, filled for system 2 only.
        // That system has no address property, which shows that these labels do without one.
        testsupport::writeAll(master / "AUTOAOK.INI", "[SUBSYSTEM]\r\n" + labelDlgRule(2, "=A($N2)"));
        profile::clearCache();
        dbf::Table t;
        ASSERT_TRUE(
            t.create(file("CMSTRUCT.DBF"), {{"OZ", 'C', 23, 0}, {"DESCR", 'C', 60, 0}, {"SHORTCUT", 'C', 35, 0}}));
        // The first three digits are a system's OZ: 005 is "Bus", 001 is "Starkstrom". 0050101
        // lies one level below 00501. Nothing starts with 007 or 009, so systems 3 and 4 have an
        // empty tree.
        for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{
                 {"00501", "UV 1"}, {"0050101", "L1"}, {"00502", "UV 2"}, {"00101", "HV"}}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
            ASSERT_TRUE(t.commit());
        }
        // Closed here so that the dialogs find the table free.
        t.close();
        // The drawing with its settings record and two boxes of the rule.
        {
            // The inner block ends the writing access to the drawing before the manager opens the
            // same file.
            objects::OXIDOC doc(file("IN-0001"));
            ASSERT_EQ(doc._XSIRC, 0);
            // Property 2 tells the two boxes apart, and property 3 is the symbol number by which
            // the rule finds them.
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
        AUTOADRDIALOG::setCableRunListStep([this](QWidget* owner, const std::shared_ptr<classification::OYOBS>& tree) {
            // Notes the OZ of the system whose tree was handed over, or "-" when there is none, so
            // a test sees both that the evaluation ran and for which system.
            evaluated.push_back(tree && tree->_XOOSYSTEM ? tree->_XOOSYSTEM->_XCOZ : "-");
            // The list is written before the drawings are closed; the dialog then has to open its
            // drawing again by itself to set the labels.
            writeRunList();
            manager->CLOSEDOCS();
            return true;
        });
    }
    // The evaluation hook captures this fixture, and the manager and the names link are held as
    // plain pointers, so each is withdrawn before its object goes away.
    void TearDown() override {
        AUTOADRDIALOG::setCableRunListStep(nullptr);
        objects::installDocManager(nullptr);
        manager.reset();
        objects::setDrawingListLink(nullptr);
        lbt::reset();
        OxmEnv::TearDown();
    }
    // Writes the run list with a single cable. As the ASSERTs leave this helper alone, a failure
    // here is reported while the run carries on.
    void writeRunList() {
        app::OXDBSERVERPTR t;
        ASSERT_TRUE(CREATEOXKL(t, proj.string()));
        ASSERT_TRUE(t->appendBlank());
        EXPECT_TRUE(t->putLogical("KUM", true));
        EXPECT_TRUE(t->putString("DWG", "IN-0001"));
        // 0050101 is "L1" below "UV 1" in the structure table, so the cable belongs to system 1.
        EXPECT_TRUE(t->putString("LINEOZ", "0050101"));
        // Each memo line is a four-digit property number, a bar and the value. The values repeat
        // those of the drawing's boxes, so both cable ends can be matched to them.
        EXPECT_TRUE(t->putMemo("VONOBJ", "0001|oxISym\r\n0002|U1\r\n0003|00100\r\n"));
        EXPECT_TRUE(t->putMemo("NACHOBJ", "0001|oxISym\r\n0002|A\r\n0003|00100\r\n"));
        ASSERT_TRUE(t->commit());
        // Releases the table, which the dialog reads once the evaluation returns.
        app::CLOSEDB(t.get());
    }
    app::OYDEFAULTS& store() { return *app::appObject()->_XODEFAULTS; }
    // Setting the item does not count as a user's choice, so the handler is called as well to make
    // the dialog load the system.
    void choose(AUTOADRDIALOG& d, int system) {
        d.get<gui::ComboBox>("CBOSYSTEM").setCurrentItemNo(system);
        d.LISTBOXSELECT("CBOSYSTEM");
    }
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

    // Handed out by address, so it has to live until TearDown withdraws it.
    LabelDlgNames names;
    std::unique_ptr<objects::OXIDOCMANAGER> manager;
    // One entry per evaluation; empty means that the dialog did not ask for one.
    std::vector<std::string> evaluated;
};

}  // namespace

TEST_F(LabellingRunDialog, OkRebuildsTheRunListReopensTheDrawingAndTerminates) {
    AUTOADRDIALOG d(nullptr, false);
    EXPECT_EQ(d.caption(), "Automatische Beschriftung");
    // The first level of system 1 is listed: "L1" is a level deeper and "HV" belongs to system 2.
    EXPECT_EQ(listed(d), (std::vector<std::string>{"UV 1", "UV 2"}));
    ASSERT_TRUE(d.control("PBOK")->isEnabled());
    d.PBOK();
    // One evaluation, with the tree of the system that was chosen.
    EXPECT_EQ(evaluated, std::vector<std::string>{"005"});
    // The drawing closed by the evaluation is open again and took the labels.
    ASSERT_NE(manager->_XODOC, nullptr);
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
    EXPECT_EQ(d.endCode(), 0);
    // The rule counts from 1 with three digits, so the two boxes get L-001 and L-002, written to
    // property 0073 as system 1 demands.
    EXPECT_NE(cadText().find("0073|L-001"), std::string::npos) << cadText();
    EXPECT_NE(cadText().find("0073|L-002"), std::string::npos);
    // The position of the chosen system is remembered for the next opening.
    EXPECT_EQ(store().GETDEFAULT("AUTOADR_OSYSTEM", Value(0)).numberOr(0), 1);
}

TEST_F(LabellingRunDialog, WithoutAddressPropertyTheConfigurationErrorKeepsItOpen) {
    AUTOADRDIALOG d(nullptr, false);
    choose(d, 2);
    // Queued ahead of PBOK because the box is shown and answered inside that call.
    lbt::queueAnswer(gui::IDOK);
    d.PBOK();
    ASSERT_EQ(lbt::shownBoxes().size(), 1u);
    EXPECT_EQ(lbt::shownBoxes()[0].text, "Konfigurationsfehler beim Übertragen der Adressen.");
    EXPECT_NE(lbt::shownBoxes()[0].caption.find("Fehler"), std::string::npos);
    // The error comes up during OK, yet the dialog stays, so the user can choose another system or
    // cancel.
    EXPECT_FALSE(d.isGone());
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    d.PBCANCEL();
    EXPECT_EQ(d.statusToSend(), "CANCEL");
    EXPECT_EQ(d.endCode(), 2);
}

TEST_F(LabellingRunDialog, PlantAndLocationWritesProperty82) {
    AUTOADRDIALOG d(nullptr, false, true);
    // System 2 has no address property: these labels do not need one.
    choose(d, 2);
    d.PBOK();
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
    // The first number from =A($N2) is =A01.
    EXPECT_NE(cadText().find("0082|=A01"), std::string::npos) << cadText();
    // No address is written alongside.
    EXPECT_EQ(cadText().find("0073|"), std::string::npos);
}

TEST_F(LabellingRunDialog, DrawingDatabaseModeListsNothingAndEvaluatesNothing) {
    AUTOADRDIALOG d(nullptr, false);
    choose(d, 4);
    // The system's value is " 1 " with blanks around it and still switches the mode on.
    EXPECT_TRUE(d.GETEDBMODE());
    EXPECT_TRUE(listed(d).empty());
    // An empty list does not disable OK here, because the labels come from the drawing's own
    // objects; system 3 shows the opposite case.
    EXPECT_TRUE(d.control("PBOK")->isEnabled());
    d.PBOK();
    EXPECT_TRUE(evaluated.empty());
    EXPECT_EQ(d.statusToSend(), "TERMINATE");
    EXPECT_NE(cadText().find("0073|L-001"), std::string::npos);
}

TEST_F(LabellingRunDialog, EmptyTreeDisablesOk) {
    AUTOADRDIALOG d(nullptr, false);
    choose(d, 3);
    // Without the drawing mode an empty tree leaves nothing to label, so OK is off.
    EXPECT_FALSE(d.GETEDBMODE());
    EXPECT_TRUE(listed(d).empty());
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
}

TEST_F(LabellingRunDialog, StoredPositionBeyondTheSystemsChoosesTheLast) {
    // Only four systems exist, so the remembered position 9 falls back to 4 instead of leaving the
    // box without a choice.
    store().SETDEFAULT("AUTOADR_OSYSTEM", Value(9));
    AUTOADRDIALOG d(nullptr, false);
    EXPECT_EQ(d.get<gui::ComboBox>("CBOSYSTEM").currentItemNo(), 4);
    EXPECT_EQ(d.get<gui::ComboBox>("CBOSYSTEM").currentText(), "Datenbank");
}

TEST_F(LabellingRunDialog, WithoutCablingSystemsNothingCanBeStarted) {
    for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"})
        testsupport::writeAll(master / name, "[OSYSTEMDEF]\r\nHowMany=0\r\n");
    profile::clearCache();
    AUTOADRDIALOG d(nullptr, false);
    EXPECT_EQ(d.get<gui::ComboBox>("CBOSYSTEM").itemCount(), 0);
    EXPECT_FALSE(d.control("PBOK")->isEnabled());
    // Called although the button is disabled: the handler must refuse by itself, since a direct
    // call does not pass the button.
    d.PBOK();
    EXPECT_TRUE(evaluated.empty());
    EXPECT_EQ(cadText(), "<none>");
}

// A number the result table cannot hold: the reason in place of the
// configuration message, and the dialog stays open.
TEST_F(LabellingRunDialog, NumberTooLargeIsShownAndTheDialogStaysOpen) {
    // Creates the result table, so that a used number can be put into it before the run.
    ASSERT_TRUE(CHECKLABELDB(proj.string()));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(oxlabelTable(proj.string()), dbf::Share::Exclusive));
        ASSERT_TRUE(t.appendBlank());
        EXPECT_TRUE(t.putString("LRULE", "001"));
        // The highest number the table can hold is already taken for rule 1; the next one would be
        // 100000.
        EXPECT_TRUE(t.putString("LINDEX", "99999"));
        ASSERT_TRUE(t.commit());
    }
    AUTOADRDIALOG d(nullptr, false);
    // System 4 labels without the evaluation, so the number is the one thing that can go wrong.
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

// ---- settings dialog and rule editor

namespace {

// System 1 holds three rules, the first with start value 100 and five
// symbols; system 2 one rule.
const char* kLabelSetRules =
    "[SUBSYSTEM]\r\n"
    "[OSYSTEM1]\r\nRules=3\r\n"
    "RULE1_Descr=Eins\r\nRULE1_Method=1\r\nRULE1_Macro=E-($N)\r\nRULE1_StartVal=100\r\nRULE1_Dist=1\r\n"
    "RULE1_Syms=5\r\nRULE1_Sym1=00101010001\r\nRULE1_Sym2=00101010002\r\nRULE1_Sym3=00101010003\r\n"
    "RULE1_Sym4=00101010004\r\nRULE1_Sym5=00101010005\r\n"
    "RULE2_Descr=Zwei\r\nRULE2_Method=2\r\nRULE2_Macro=Z-($N)\r\nRULE2_Syms=1\r\nRULE2_Sym1=00101010001\r\n"
    "RULE3_Descr=Drei\r\nRULE3_Method=5\r\nRULE3_Macro=D-($N)\r\nRULE3_Syms=0\r\n"
    "[OSYSTEM2]\r\nRules=1\r\nRULE1_Descr=Vier\r\nRULE1_Method=1\r\nRULE1_Macro=V\r\nRULE1_Syms=0\r\n";

// Its members are public because the table-driven cases reach them through a
// LabellingSettingsDialog reference, which C++ would refuse for protected ones.
class LabellingSettingsDialog : public OxmEnv {
public:
    // The symbol settings must be installed and the symbol table filled and closed before the
    // symbol list is opened on it.
    void SetUp() override {
        OxmEnv::SetUp();
        lbt::reset();
        lbt::setActive(true);
        writeSystems(kLabelDlgSystems);
        testsupport::writeAll(master / "AUTOADR.INI", kLabelSetRules);
        profile::clearCache();
        settings.master = master.string();
        settings.symbols = (root / "SYMLIBS").string();
        stdfs::create_directories(settings.symbols);
        symbols::setSymbolSettings(&settings);
        dbf::Table t;
        ASSERT_TRUE(t.create(master.string() + "/OXSL.DBF", symbols::OXSLSYMS::newTableStructure()));
        // Six symbols: the first five are those of rule 1, the sixth is in no rule and so can be
        // added in the tests.
        for (const auto& [oz, descr] : std::vector<std::pair<std::string, std::string>>{{"00101010001", "Melder"},
                                                                                        {"00101010002", "Taster"},
                                                                                        {"00101010003", "Kasten"},
                                                                                        {"00101010004", "Sirene"},
                                                                                        {"00101010005", "Blitz"},
                                                                                        {"00101010006", "Tafel"}}) {
            ASSERT_TRUE(t.appendBlank());
            EXPECT_TRUE(t.putString("OZ", oz));
            EXPECT_TRUE(t.putString("DESCR", descr));
            ASSERT_TRUE(t.commit());
        }
        t.close();
        table = std::make_unique<symbols::OXSLSYMS>(mask, true);
        ASSERT_EQ(table->_XSIRC, 0);
        // The chooser answers the queued OZs and records what it was given.
        app::registerLaterDialog("OXSLPICKDIALOG", [this](app::WindowHandle, const std::vector<Value>& args) {
            pickerArgs.push_back(args);
            app::DialogOutcome out;
            if (picks.empty()) return out;
            out.status = 0;
            out.results["_XCOZ"] = Value(picks.front());
            picks.erase(picks.begin());
            return out;
        });
    }
    void TearDown() override {
        app::unregisterLaterDialog("OXSLPICKDIALOG");
        // Lets go of the symbol table before the base fixture ends.
        table.reset();
        symbols::setSymbolSettings(nullptr);
        lbt::reset();
        OxmEnv::TearDown();
    }
    void writeSystems(const std::string& text) {
        for (const char* name : {"OXCM.INI", "OXCM.INI.R4.3"}) testsupport::writeAll(master / name, text);
        profile::clearCache();
    }
    // Opens the dialog on the current state of the INI files. It gets the symbol list as a plain
    // pointer, so the fixture's table has to outlive it.
    std::unique_ptr<AUTOADRSETTINGSDIALOG> open(bool plantAndLocation = false) {
        return std::make_unique<AUTOADRSETTINGSDIALOG>(nullptr, false, plantAndLocation,
                                                       AUTOADRCONF::Library{table.get(), "001"});
    }
    // The handler call is needed besides the new item, since it is what makes the dialog show the
    // rule's symbols.
    static void chooseRule(AUTOADRSETTINGSDIALOG& d, int no) {
        d.get<gui::ListBox>("LBRULE").setCurrentItemNo(no);
        d.LISTBOXSELECT("LBRULE");
    }
    // Replaces the selection instead of adding to it, then reports it once.
    static void chooseSymbols(AUTOADRSETTINGSDIALOG& d, const std::vector<int>& items) {
        auto& lv = d.get<gui::ListView>("LVSYM");
        lv.deselectAll();
        for (int no : items) lv.selectItem(no);
        d.DISPATCHLVS("LVSYM");
    }
    static std::vector<std::string> rulesShown(const AUTOADRSETTINGSDIALOG& d) {
        std::vector<std::string> out;
        const auto& lb = d.get<gui::ListBox>("LBRULE");
        for (int i = 1; i <= lb.itemCount(); ++i) out.push_back(lb.itemText(i));
        return out;
    }
    // Shows the symbols by their last four digits: the mask covers the first seven, so 00101010006
    // becomes "0006". A row without a value gives "?".
    static std::vector<std::string> symbolsShown(const AUTOADRSETTINGSDIALOG& d) {
        std::vector<std::string> out;
        const auto& lv = d.get<gui::ListView>("LVSYM");
        for (int i = 1; i <= lv.itemCount(); ++i) {
            const auto* v = lv.itemRef(i)->columnValue("SYM_NR");
            out.push_back(v ? std::any_cast<symbols::OXSLSYMPTR>(*v)->_XCOZ.substr(7) : "?");
        }
        return out;
    }
    std::string key(const std::string& section, const std::string& name) const {
        profile::clearCache();
        return profile::getString((master / "AUTOADR.INI").string(), section, name, "<none>");
    }
    // The editor answers with this description (and the fields it was shown are kept).
    void answerEditor(const std::string& description, bool cancel = false) {
        // The arguments are copied into the handler because it runs later, when the dialog opens
        // its editor. The caption and the two fields are recorded before anything is changed, and
        // they show what the editor was given.
        lbt::onDialog("AUTOADREDITRULEDIALOG", [this, description, cancel](gui::Dialog& dlg) {
            auto& e = static_cast<AUTOADREDITRULEDIALOG&>(dlg);
            editorShown = {e.caption(), e.get<gui::Edit>("EDESCRIPTION").text(), e.get<gui::Edit>("SLESTART").text()};
            if (cancel) {
                e.PBCANCEL();
                return;
            }
            // The description is the one field changed, so macro, method and start value go
            // through as the dialog preset them.
            e.get<gui::Edit>("EDESCRIPTION").setText(description);
            EXPECT_TRUE(e.PBOK()) << e.get<gui::FixedText>("ERRMSG").caption();
        });
    }

    symbols::testing::FakeSettings settings;
    // Three, two and two digits: the seven places that come before a symbol's own four.
    std::shared_ptr<classification::OYOSYSTEMOZMASK> mask = std::make_shared<classification::OYOSYSTEMOZMASK>(
        "1112233");
    std::unique_ptr<symbols::OXSLSYMS> table;
    std::vector<std::vector<Value>> pickerArgs;
    // Positions the chooser will answer with, taken from the front.
    std::vector<std::string> picks;
    std::vector<std::string> editorShown;
};

}  // namespace

TEST_F(LabellingSettingsDialog, RulesAndSymbols) {
    // Each case acts on a freshly opened dialog and then names the full visible state: rules,
    // chosen rule, symbols and selected symbols. Positions count from 1, and a chosen rule of 0
    // means none.
    struct Case {
        const char* name;
        std::function<void(LabellingSettingsDialog&, AUTOADRSETTINGSDIALOG&)> act;
        std::vector<std::string> rules;
        int chosenRule;
        std::vector<std::string> symbols;
        std::vector<int> selected;
        // Optional, for what the visible state does not show, such as the file or the boxes.
        std::function<void(LabellingSettingsDialog&, AUTOADRSETTINGSDIALOG&)> check = nullptr;
    };
    const Case cases[] = {
        {"opening: rule 1 and its symbols",
         [](auto&, auto&) {},
         {"Eins", "Zwei", "Drei"},
         1,
         {"0001", "0002", "0003", "0004", "0005"},
         {1}},
        {"new after rule 2 of 3 becomes rule 3",
         [](auto& f, auto& d) {
             // The new rule goes behind the chosen one: "Neu" takes place 3 and "Drei" moves to 4.
             chooseRule(d, 2);
             f.answerEditor("Neu");
             d.PBNEWRULE();
         },
         {"Eins", "Zwei", "Neu", "Drei"},
         3,
         {},
         {},
         [](auto& f, auto&) {
             // The file already holds four rules although OK was not pressed in the settings
             // dialog.
             EXPECT_EQ(f.key("OSYSTEM1", "Rules"), "4");
             EXPECT_EQ(f.key("OSYSTEM1", "RULE4_Descr"), "Drei");
         }},
        {"new before rule 2 becomes rule 2",
         [](auto& f, auto& d) {
             chooseRule(d, 2);
             // The word template is needed because the type of d is a template parameter of the
             // generic lambda.
             d.template get<gui::CheckBox>("CBINSERT").setChecked(true);
             f.answerEditor("Neu");
             d.PBNEWRULE();
         },
         {"Eins", "Neu", "Zwei", "Drei"},
         2,
         {},
         {}},
        {"a copy of rule 1 starts at 1 without symbols",
         [](auto& f, auto& d) {
             // Rule 1 is chosen from the opening, so it serves as the pattern for the new rule.
             f.answerEditor("Eins B");
             d.PBNEWRULE();
         },
         {"Eins", "Eins B", "Zwei", "Drei"},
         2,
         {},
         {},
         [](auto& f, auto&) {
             // The description is taken over, but the start value 100 is reset to 1.
             EXPECT_EQ(f.editorShown, (std::vector<std::string>{"Neue Regel anlegen", "Eins", "1"}));
             EXPECT_EQ(f.key("OSYSTEM1", "RULE2_Macro"), "E-($N)");
             // The macro is copied and the five symbols are not.
             EXPECT_EQ(f.key("OSYSTEM1", "RULE2_Syms"), "0");
         }},
        {"cancelled editor changes nothing",
         [](auto& f, auto& d) {
             chooseRule(d, 3);
             // The editor does open, but Cancel keeps rule 3 chosen and the list as it was.
             f.answerEditor("", true);
             d.PBNEWRULE();
         },
         {"Eins", "Zwei", "Drei"},
         3,
         {},
         {}},
        {"deleting rule 1 chooses rule 1",
         [](auto&, auto& d) {
             // The next rule moves up: "Zwei" is now rule 1 and brings its single symbol.
             lbt::queueAnswer(gui::IDYES);
             d.PBDELETERULE();
         },
         {"Zwei", "Drei"},
         1,
         {"0001"},
         {1}},
        {"deleting rule 3 chooses rule 2",
         [](auto&, auto& d) {
             // No rule follows the last one, so the choice moves back to rule 2.
             chooseRule(d, 3);
             lbt::queueAnswer(gui::IDYES);
             d.PBDELETERULE();
         },
         {"Eins", "Zwei"},
         2,
         {"0001"},
         {1}},
        {"No keeps the rule",
         [](auto&, auto& d) {
             lbt::queueAnswer(gui::IDNO);
             d.PBDELETERULE();
         },
         {"Eins", "Zwei", "Drei"},
         1,
         {"0001", "0002", "0003", "0004", "0005"},
         {1},
         [](auto&, auto&) {
             ASSERT_EQ(lbt::shownBoxes().size(), 1u);
             EXPECT_EQ(lbt::shownBoxes()[0].text, "Markierte Regel löschen ?");
             // The second button is the default, so a hasty Enter does not delete.
             EXPECT_TRUE(lbt::shownBoxes()[0].flags & gui::MB_DEFBUTTON2);
         }},
        {"removing positions 4 and 5 chooses 3",
         [](auto&, auto& d) {
             // Five symbols less two leaves three; position 4 no longer exists, so the last
             // remaining one is selected.
             chooseSymbols(d, {4, 5});
             lbt::queueAnswer(gui::IDYES);
             d.PBDEL();
         },
         {"Eins", "Zwei", "Drei"},
         1,
         {"0001", "0002", "0003"},
         {3},
         [](auto&, auto&) {
             EXPECT_EQ(lbt::shownBoxes().at(0).text, "Wollen Sie diese(s) Symbol(e) wirklich entfernen ?");
         }},
        {"removing position 1 chooses 1",
         [](auto&, auto& d) {
             // The second symbol moves up to position 1 and is selected there.
             chooseSymbols(d, {1});
             lbt::queueAnswer(gui::IDYES);
             d.PBDEL();
         },
         {"Eins", "Zwei", "Drei"},
         1,
         {"0002", "0003", "0004", "0005"},
         {1}},
        {"removing all leaves nothing to remove",
         [](auto&, auto& d) {
             chooseSymbols(d, {1, 2, 3, 4, 5});
             lbt::queueAnswer(gui::IDYES);
             d.PBDEL();
         },
         {"Eins", "Zwei", "Drei"},
         1,
         {},
         {},
         [](auto&, auto& d) { EXPECT_FALSE(d.control("PBDEL")->isEnabled()); }},
        {"a symbol chosen twice is listed once, the last one preselected",
         [](auto& f, auto& d) {
             chooseRule(d, 2);
             // The same symbol is chosen twice. Rule 2 starts with 0001, so the first pick adds
             // 0006 as row 2, and the second one finds it there and adds no row.
             f.picks = {"00101010006", "00101010006"};
             d.PBADD();
             d.PBADD();
         },
         {"Eins", "Zwei", "Drei"},
         2,
         {"0001", "0006"},
         {2},
         [](auto& f, auto&) {
             ASSERT_EQ(f.pickerArgs.size(), 2u);
             // The first call has no earlier choice to offer; the second is given the symbol
             // picked just before.
             EXPECT_TRUE(f.pickerArgs[0][2].isNil());
             EXPECT_EQ(f.pickerArgs[1][2].textOr(), "00101010006");
             EXPECT_TRUE(f.pickerArgs[1][3].logicalOr(false));
             // Not written before OK.
             EXPECT_EQ(f.key("OSYSTEM1", "RULE2_Syms"), "1");
         }},
        {"a remembered position beyond the rules chooses none",
         [](auto& f, auto& d) {
             // Position 3 is chosen in system 1, while system 2 has one rule, so no rule is chosen
             // after the change. This differs from the system list in the run dialog, which falls
             // back to the last entry.
             chooseRule(d, 3);
             f.answerEditor("", true);
             d.PBEDITRULE();
             d.template get<gui::ComboBox>("CBOSYSTEM").setCurrentItemNo(2);
             d.LISTBOXSELECT("CBOSYSTEM");
         },
         {"Vier"},
         0,
         {},
         {},
         [](auto& f, auto& d) {
             // These four need a chosen rule; "Neu" does not.
             for (const char* name : {"PBEDITRULE", "PBDELETERULE", "PBADD", "PBDEL"})
                 EXPECT_FALSE(d.control(name)->isEnabled()) << name;
             EXPECT_TRUE(d.control("PBNEWRULE")->isEnabled());
             // "Neu" then appends an empty rule after the last.
             f.answerEditor("Fünf");
             // Replaces the handler that answerEditor has just registered: a rule made from
             // nothing has no macro, and the editor refuses an empty one, so both fields are
             // filled.
             lbt::onDialog("AUTOADREDITRULEDIALOG", [](gui::Dialog& dlg) {
                 auto& e = static_cast<AUTOADREDITRULEDIALOG&>(dlg);
                 EXPECT_EQ(e.get<gui::Edit>("EDESCRIPTION").text(), "");
                 e.get<gui::Edit>("EDESCRIPTION").setText("Fünf");
                 e.get<gui::Edit>("EMACRO").setText("F");
                 EXPECT_TRUE(e.PBOK());
             });
             d.PBNEWRULE();
             EXPECT_EQ(rulesShown(d), (std::vector<std::string>{"Vier", "Fünf"}));
             EXPECT_EQ(f.key("OSYSTEM2", "RULE2_Descr"), "Fünf");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases have changed the rules in the file, so each one starts from the same text.
        testsupport::writeAll(master / "AUTOADR.INI", kLabelSetRules);
        profile::clearCache();
        // Drops the boxes of the case before, so that counts and the first box refer to this one;
        // the test driver is then switched on again.
        lbt::reset();
        lbt::setActive(true);
        pickerArgs.clear();
        editorShown.clear();
        auto d = open();
        c.act(*this, *d);
        EXPECT_EQ(rulesShown(*d), c.rules);
        EXPECT_EQ(d->get<gui::ListBox>("LBRULE").currentItemNo(), c.chosenRule);
        EXPECT_EQ(symbolsShown(*d), c.symbols);
        EXPECT_EQ(d->get<gui::ListView>("LVSYM").selectedItems(), c.selected);
        // Runs last because some checks go on working with the dialog and change the state
        // compared above.
        if (c.check) c.check(*this, *d);
    }
}

// Symbols added to a rule stay pending through a new rule elsewhere in the
// list and reach the file at OK, never at Cancel.
TEST_F(LabellingSettingsDialog, PendingSymbolsSurviveANewRuleUntilOk) {
    // The same steps are ended once by OK and once by Cancel; only the pending symbols may differ
    // in the file.
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        testsupport::writeAll(master / "AUTOADR.INI", kLabelSetRules);
        profile::clearCache();
        auto d = open();
        // Rule 2 and rule 1 each get symbol 0006, with a change of rule between them, so the
        // dialog has to keep pending lists for two rules at once.
        chooseRule(*d, 2);
        picks = {"00101010006"};
        d->PBADD();
        chooseRule(*d, 1);
        picks = {"00101010006"};
        d->PBADD();
        // The new rule goes behind rule 3 and becomes rule 4. Saving it writes to the same section
        // in which the two pending lists are still missing.
        chooseRule(*d, 3);
        answerEditor("Neu");
        d->PBNEWRULE();
        chooseRule(*d, 1);
        // The pending symbol is still shown after the rule list was rebuilt around it.
        EXPECT_EQ(symbolsShown(*d), (std::vector<std::string>{"0001", "0002", "0003", "0004", "0005", "0006"}));
        if (ok) {
            d->PBOK();
        } else {
            d->PBCANCEL();
        }
        // With OK rule 1 goes from five to six symbols and rule 2 from one to two; with Cancel the
        // file keeps the old counts.
        EXPECT_EQ(key("OSYSTEM1", "RULE1_Syms"), ok ? "6" : "5");
        EXPECT_EQ(key("OSYSTEM1", "RULE1_Sym6"), ok ? "00101010006" : "<none>");
        EXPECT_EQ(key("OSYSTEM1", "RULE2_Syms"), ok ? "2" : "1");
        // "Neu" is there in both runs, since the editor's own OK has written it and Cancel in the
        // settings dialog does not take it back.
        EXPECT_EQ(key("OSYSTEM1", "RULE4_Descr"), "Neu");
    }
}

TEST_F(LabellingSettingsDialog, PlantAndLocationShowsItsDescription) {
    auto d = open(true);
    EXPECT_EQ(d->caption(), "Automatische Beschriftung < Anlagen- und Ortskennzeichnung >");
    auto a = open(false);
    EXPECT_EQ(a->caption(), "Automatische Beschriftung < Adressen >");
}

TEST_F(LabellingSettingsDialog, WithoutCablingSystemsNoRuleCanBeMade) {
    writeSystems("[OSYSTEMDEF]\r\nHowMany=0\r\n");
    auto d = open();
    EXPECT_EQ(d->get<gui::ComboBox>("CBOSYSTEM").itemCount(), 0);
    EXPECT_FALSE(d->control("PBNEWRULE")->isEnabled());
    // Called past the disabled button; with no system to hold the rule, the editor must not open.
    d->PBNEWRULE();
    EXPECT_TRUE(lbt::shownDialogs().empty());
}

TEST_F(LabellingSettingsDialog, Screenshots) {
    auto d = open();
    const std::string dir = std::string(TAMO_BINARY_DIR) + "/screenshots/";
    stdfs::create_directories(dir);
    EXPECT_TRUE(d->savePng(dir + "AUTOADRSETTINGSWIN.png"));
    // The editor works on the dialog's chosen rule and configuration, so it is built while that
    // dialog is open.
    AUTOADREDITRULEDIALOG e(*d, false, d->chosenRule(), d->OCONF(), 1);
    EXPECT_TRUE(e.savePng(dir + "AUTOADREDITRULEWIN.png"));
}

// ---- rule editor

TEST_F(LabellingSettingsDialog, EditorChecksItsInputOneAtATime) {
    // The table fixes the order of the checks through inputs with several errors: the start value
    // comes first, then a missing description, then a duplicate one, and the macro last. " zwei "
    // with an empty macro therefore reports the duplicate.
    struct Case {
        std::string start, descr, macro;
        std::string message;
    };
    // 0 and 999999 are the accepted limits, as those rows get on to a later message. Duplicates
    // are found regardless of case and outer blanks: " zwei " meets "Zwei" and "DREI" meets
    // "Drei".
    const Case cases[] = {
        {"12a", "", "", "Ungültiger Wert für Startwert (0-999999)."},
        {"-1", "X", "Y", "Ungültiger Wert für Startwert (0-999999)."},
        {"1000000", "X", "Y", "Ungültiger Wert für Startwert (0-999999)."},
        {"", "X", "Y", "Ungültiger Wert für Startwert (0-999999)."},
        {"0", "   ", "", "Beschreibung eingeben"},
        {"999999", "Neu", " ", "Makro eingeben"},
        {"5", " zwei ", "", "Beschreibung bereits vorhanden"},
        {"5", "DREI", "", "Beschreibung bereits vorhanden"},  // the system's last rule
    };
    auto d = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start + "|" + c.descr + "|" + c.macro);
        // An empty rule assigned to system 1, offered as a new rule at place 4 behind the three
        // existing ones.
        auto rule = std::make_shared<AUTOADRRULE>();
        rule->_XCOSYSTEMTAG = "OSYSTEM1";
        AUTOADREDITRULEDIALOG e(*d, false, rule, d->OCONF(), 4, true);
        e.get<gui::Edit>("SLESTART").setText(c.start);
        e.get<gui::Edit>("EDESCRIPTION").setText(c.descr);
        e.get<gui::Edit>("EMACRO").setText(c.macro);
        EXPECT_FALSE(e.PBOK());
        EXPECT_EQ(e.get<gui::FixedText>("ERRMSG").caption(), c.message);
        // A refused input leaves the file at three rules.
        EXPECT_EQ(key("OSYSTEM1", "Rules"), "3");
    }
}

TEST_F(LabellingSettingsDialog, EditorStoresTrimmedFieldsAndMethods) {
    struct Case {
        const char* method;
        const char* stored;
    };
    // The method is chosen by its text and stored as a number: "<ohne>" as 0 and "Eindeutig in
    // DWG" as 5.
    for (const auto& c : {Case{"<ohne>", "0"}, Case{"Eindeutig in DWG", "5"}}) {
        SCOPED_TRACE(c.method);
        testsupport::writeAll(master / "AUTOADR.INI", kLabelSetRules);
        profile::clearCache();
        auto d = open();
        auto rule = d->chosenRule();
        AUTOADREDITRULEDIALOG e(*d, false, rule, d->OCONF(), 1);
        EXPECT_EQ(e.caption(), "Regel editieren");
        // Editing shows the rule's own start value; the reset to 1 seen above applies to a new
        // rule.
        EXPECT_EQ(e.get<gui::Edit>("SLESTART").text(), "100");
        // 0 passes the range check but is stored as 1, as the checks below show.
        e.get<gui::Edit>("SLESTART").setText(" 0 ");
        // The rule keeps its own description.
        e.get<gui::Edit>("EDESCRIPTION").setText("  Eins  ");
        e.get<gui::Edit>("EMACRO").setText(" M-($N2) ");
        ASSERT_TRUE(e.get<gui::ComboBox>("CBMETHOD").selectText(c.method));
        ASSERT_TRUE(e.PBOK()) << e.get<gui::FixedText>("ERRMSG").caption();
        EXPECT_EQ(key("OSYSTEM1", "RULE1_Descr"), "Eins");
        EXPECT_EQ(key("OSYSTEM1", "RULE1_Macro"), "M-($N2)");
        EXPECT_EQ(key("OSYSTEM1", "RULE1_StartVal"), "1");
        EXPECT_EQ(key("OSYSTEM1", "RULE1_Method"), c.stored);
        // The symbol list is written with the rule.
        EXPECT_EQ(key("OSYSTEM1", "RULE1_Syms"), "5");
        // A second editor on the same rule object shows 1, so the corrected start value has
        // reached the rule in memory and not just the file.
        AUTOADREDITRULEDIALOG again(*d, false, rule, d->OCONF(), 1);
        EXPECT_EQ(again.get<gui::Edit>("SLESTART").text(), "1");
    }
}
